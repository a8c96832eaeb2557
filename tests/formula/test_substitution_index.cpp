// Formulas substituted through an index of names give what the list of names gives: the
// index is how a page's variables reach thousands of formulas without a pass over all of
// them for each.

#include "formula/Substitution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// The parameter list and an index of its names in the same order, so a number the index passes to
// its callback is a position in Params.
struct TNamed {
    QList<TFormulaParam> Params;
    TFormulaNames Index;
};

TNamed Named(const QList<TFormulaParam>& params)
{
    TNamed named{params, {}};
    // Every name is added, duplicates and the empty one included, so index numbers and list
    // positions stay aligned.
    for (const TFormulaParam& p : params)
        named.Index.Add(p.Name);
    return named;
}

// The index's substitution with the names of leftOut left out of both.
void ExpectSameAsList(const QString& expression, const TNamed& named,
                      const QStringList& leftOut = {})
{
    // The list side drops the left-out names, while the index side keeps them and its callback
    // answers nullopt. The two results must match, so a nullopt must act as if the name were
    // absent.
    QList<TFormulaParam> kept;
    for (const TFormulaParam& p : named.Params)
        if (!leftOut.contains(p.Name))
            kept.append(p);
    int asked = 0;
    const QString indexed = TFormulaText::SubstituteAll(
        expression, named.Index, [&](int number) -> std::optional<double> {
            ++asked;
            const TFormulaParam& p = named.Params[number];
            return leftOut.contains(p.Name) ? std::nullopt : std::optional<double>(p.Value);
        });
    EXPECT_EQ(indexed, TFormulaText::SubstituteAll(expression, kept))
        << expression.toStdString() << " left out: " << leftOut.join(',').toStdString();
    EXPECT_LE(asked, expression.size()) << "a value is asked for only where its name stands";
    bool uses = false;
    for (const TFormulaParam& p : named.Params)
        uses = uses || TFormulaText::ExpressionUsesParam(expression, p.Name);
    // ExpressionUsesAny over the index must agree with ExpressionUsesParam tried on each listed
    // name.
    EXPECT_EQ(TFormulaText::ExpressionUsesAny(expression, named.Index), uses)
        << expression.toStdString();
}

} // namespace

TEST(SubstitutionIndex, GivesWhatTheListGives)
{
    const QString pi = TFormulaText::PiName;
    const TNamed named = Named({{pi, 3.14159265358979},
                                {U("a"), 1},
                                {U("ab"), 2},
                                {U("a"), 7}, // the first of equal names stands
                                {U("E"), 5},
                                {U("2"), 9},
                                {U(""), 4},
                                {U("a-b"), -3}, // a name holding a delimiter
                                {U("x1"), 1e-7},
                                {U("长度AB"), 0.5},
                                {pi, 8}});
    // Names next to digits, inside longer names, holding a delimiter (a-b), written in CJK, or
    // absent altogether; each text is run in full, then with a, with ab and E, and with π left
    // out.
    const char* expressions[] = {
        "ab+a",     "a+ab",    "abc+ab", "a+E",   "2a",     "2(a)",   "(a+1)(a-1)",
        "a(b)",     "2π+a",    "πr",     "a-b+a", "a-b",    "x1E",    "x1+E-2",
        "长度AB*2", "2长度AB", "",       "2",     "22+2",   "a^ab/E", "(ab)a",
        ")(",       "sin(a)",  "a-b-b",  "1.5a",  "(a)(b)", "-a",     "x1x1",
    };
    for (const char* e : expressions) {
        ExpectSameAsList(U(e), named);
        ExpectSameAsList(U(e), named, {U("a")});
        ExpectSameAsList(U(e), named, {U("ab"), U("E")});
        ExpectSameAsList(U(e), named, {pi});
    }
}

TEST(SubstitutionIndex, RandomFormulasGiveWhatTheListGives)
{
    const TNamed named = Named({{U("a"), 2},
                                {U("b"), -1},
                                {U("ab"), 3},
                                {U("b2"), 0.25},
                                {U("a+b"), 6},
                                {U("2"), 4},
                                {TFormulaText::PiName, 3.14159265358979}});
    const QStringList pieces = {U("a"), U("b"), U("2"), U("+"), U("-"), U("*"),
                                U("("), U(")"), U("^"), U("π"), U("."), U("x")};
    std::mt19937 random(11);
    for (int round = 0; round < 2000; ++round) {
        QString expression;
        // Lengths from 0 to 11, from pieces that make up the listed names, their neighbours and
        // broken syntax; the fixed seed repeats the same texts on each run.
        const int length = int(random() % 12);
        for (int i = 0; i < length; ++i)
            expression += pieces[qsizetype(random() % unsigned(pieces.size()))];
        ExpectSameAsList(expression, named);
        ExpectSameAsList(expression, named, {U("ab")});
    }
}
