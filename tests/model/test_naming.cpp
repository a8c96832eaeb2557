/*
 * Tests how a page picks free names: GiveName for objects, GiveTraceName for traces and
 * GiveVarName for variables, plus the TNameIndex they rest on. Each call takes a start name and a
 * mode string, and the cases show that mode choosing letters, primes or numbers. Each case builds
 * a fresh TTestPage, fills it with taken names and compares the given name. TNamedPage runs naming
 * thirty times first, so the later cases show that names freed or taken after a naming still
 * count.
 */
#include "model/NameIndex.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// taken is set as object text (or variable name) before the call. start and mode go to the call,
// and expected is compared as is, including the empty result some cases expect.
struct TNameCase {
    std::vector<QString> taken;
    QString start;
    QString mode;
    QString expected;
};

QString Capitals()
{
    return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

// more is taken by value and each character is appended after it, so Letters("AB", {"A1"}) gives
// A1, A, B.
std::vector<QString> Letters(const QString& alphabet, std::vector<QString> more = {})
{
    for (QChar c : alphabet)
        more.emplace_back(c);
    return more;
}

// With mode 角 the cases expect α first, then β and γ, and α1 once all six letters are taken.
const QString Greek = QStringLiteral("αβγθφω");

TEST(Naming, GiveNameFindsAFreeObjectName)
{
    // Traces: with A, B, D taken, A gives C. With X, Y, Z taken, X gives X1 even though A to W are
    // free, so the letters never wrap round. Mode A/ adds primes, and mode A1A2A3 numbers the
    // start.
    const TNameCase cases[] = {
        {{"A", "B", "D"}, "A", "ABC", "C"},
        {Letters(Capitals()), "A", "ABC", "A1"},
        {Letters(Capitals(), {"A1"}), "A", "ABC", "A2"},
        {{"X", "Y", "Z"}, "X", "ABC", "X1"},
        {{"A"}, "A", "", "B"},
        {{"P", "P'"}, "P", "A/", "P''"},
        {{}, "P", "A/", "P"},
        {{"a", "b"}, "a", "abc", "c"},
        {{}, "A", "A1A2A3", "A1"},
        {{"P1"}, "P", "A1A2A3", "P2"},
        // Only a number without a leading zero counts; a start ending in a digit
        // numbers on after it.
        {{"P01", "P1", "P001"}, "P", "A1A2A3", "P2"},
        {{"P01"}, "P", "A1A2A3", "P1"},
        {{"71", "72", "7"}, "7", "A1A2A3", "73"},
        {{"Q1", "Q11", "Q12"}, "Q1", "A1A2A3", "Q13"},
        // A start name outside the alphabet starts at its first letter.
        {{"A"}, "7", "ABC", "B"},
        {{}, "", "ABC", "A"},
        {{"a"}, "Q", "abc", "b"},
        {{}, "AB", "ABC", "A"},
        {{}, "A", "a1a2a3", ""},
    };
    // A fresh page per case keeps one case's names out of the next.
    for (const auto& c : cases) {
        TTestPage t;
        for (const QString& name : c.taken)
            t.Add<TShapeObj>()->SetText(name);
        EXPECT_EQ(t.Page.GiveName(c.start, c.mode), c.expected)
            << c.start.toStdString() << " " << c.mode.toStdString();
    }
}

// A page whose objects were named one after another: A to Z, then A1 to A4. Naming
// has run, so the page keeps its names from here on.
struct TNamedPage : TTestPage {
    // 30 namings give the 26 capitals and then A1 to A4, so the next free name is A5 unless a
    // change frees or takes one.
    TNamedPage()
    {
        for (int i = 0; i < 30; ++i)
            Name();
    }
    // The given name is set on a new object before returning, so the next call sees it taken.
    QString Name()
    {
        const QString name = Page.GiveName(QStringLiteral("A"), QStringLiteral("ABC"));
        Add<TShapeObj>()->SetText(name);
        return name;
    }
    TShapeObj* Named(const char* name) const
    {
        // Goes through IndexStrof, so with a name held twice this is the first object holding it.
        return Page.Items(Page.IndexStrof(QString::fromLatin1(name)));
    }
    void Delete(const char* name)
    {
        // Deletion goes through the selection, as a user's delete would.
        Named(name)->SetSelected(true);
        Page.DeleteSelected();
    }
};

TEST(Naming, NamesFreedOrTakenAfterANamingAreSeenByTheNext)
{
    struct TCase {
        const char* what;
        std::function<void(TNamedPage&)> change;
        const char* expected;
    };
    // Traces: deleting A4 and then A1 gives A1, the lowest freed number whatever the order.
    // Renaming B to A5 frees B, and a free letter comes before a number. The shared-name case
    // leaves one A2 standing, so only A4 is free. Assign copies A5 into A1's object, freeing A1.
    const TCase cases[] = {
        {"nothing changed", [](TNamedPage&) {}, "A5"},
        {"a numbered name deleted", [](TNamedPage& p) { p.Delete("A2"); }, "A2"},
        {"two deleted, the higher first",
         [](TNamedPage& p) {
             p.Delete("A4");
             p.Delete("A1");
         },
         "A1"},
        {"a letter deleted", [](TNamedPage& p) { p.Delete("C"); }, "C"},
        {"renamed away", [](TNamedPage& p) { p.Named("A3")->SetText(QStringLiteral("X7")); }, "A3"},
        {"renamed to the next number",
         [](TNamedPage& p) { p.Named("B")->SetText(QStringLiteral("A5")); }, "B"},
        {"renamed to the next number, then the letter taken again",
         [](TNamedPage& p) {
             p.Named("B")->SetText(QStringLiteral("A5"));
             p.Name();
         },
         "A6"},
        {"a name shared by two keeps it taken when one goes",
         [](TNamedPage& p) {
             p.Named("A4")->SetText(QStringLiteral("A2"));
             p.Delete("A2"); // the first object named A2
         },
         "A4"},
        {"given through Assign",
         [](TNamedPage& p) {
             TShapeObj source(&p.Page);
             source.SetText(QStringLiteral("A5"));
             p.Named("A1")->Assign(source);
         },
         "A1"},
        {"emptied and filled again",
         [](TNamedPage& p) {
             p.Page.DeleteALL();
             p.Add<TShapeObj>()->SetText(QStringLiteral("A"));
         },
         "B"},
        // A12 read as A1 numbered 2: freeing it makes A12 the next name after A1.
        {"a number freed behind a numbered prefix",
         [](TNamedPage& p) {
             for (const char* name : {"A11", "A12", "A13"})
                 p.Add<TShapeObj>()->SetText(QString::fromLatin1(name));
             // A11 to A13 sit under the head A1, so the next is A14. They are also A numbered 11
             // to 13, which is why the case still ends at A5.
             EXPECT_EQ(p.Page.GiveName(QStringLiteral("A1"), QStringLiteral("A1A2A3")),
                       QStringLiteral("A14"));
             p.Delete("A12");
             EXPECT_EQ(p.Page.GiveName(QStringLiteral("A1"), QStringLiteral("A1A2A3")),
                       QStringLiteral("A12"));
         },
         "A5"},
    };
    // Each case changes its own freshly named page.
    for (const TCase& c : cases) {
        TNamedPage page;
        c.change(page);
        EXPECT_EQ(page.Page.GiveName(QStringLiteral("A"), QStringLiteral("ABC")),
                  QString::fromLatin1(c.expected))
            << c.what;
    }
}

// The names a page of n named points in a row, each joined to the next by a segment,
// holds: A to Z, A1 to An, and the segments' A1A2, A2A3, ... Each segment name is a head
// ("A12A") and a number (13) of its own.
std::vector<QString> PointAndSegmentNames(int n)
{
    std::vector<QString> names = Letters(Capitals());
    for (int i = 1; i <= n; ++i)
        names.push_back(QStringLiteral("A%1").arg(i));
    // i < n gives n - 1 segments, so n = 3000 gives 26 + 3000 + 2999 = 6025 names.
    for (int i = 1; i < n; ++i)
        names.push_back(QStringLiteral("A%1A%2").arg(i).arg(i + 1));
    return names;
}

TEST(NameIndex, WhatItHoldsGrowsWithTheNamesNotWithTheirNumbers)
{
    const std::vector<QString> names = PointAndSegmentNames(3000);
    TNameIndex index;
    for (const QString& name : names)
        index.Add(name);
    // The bound is four counts per name. Holding every number up to 3000 for each head would far
    // exceed it.
    EXPECT_LE(index.HeldCounts(), 4 * qsizetype(names.size()));
    for (const QString& name : names)
        EXPECT_TRUE(index.Contains(name)) << name.toStdString();
    // The head A holds 1 to 3000, so the first free number is 3001.
    EXPECT_EQ(index.FreeNumber(QStringLiteral("A")), 3001);
    // The head A2998A holds only 2999, so 1 is free.
    EXPECT_EQ(index.FreeNumber(QStringLiteral("A2998A")), 1);
    for (int i = 1; i < 3000; ++i)
        index.Remove(QStringLiteral("A%1A%2").arg(i).arg(i + 1));
    // Only segment names were removed, so the points from A1 to A3000 stay.
    EXPECT_FALSE(index.Contains(QStringLiteral("A2999A3000")));
    EXPECT_TRUE(index.Contains(QStringLiteral("A3000")));
}

// Names whose number lies far past the other names of their head are kept whole; they
// are taken and freed like every other name, also when the same name is counted again
// once the head's row has grown past it.
TEST(NameIndex, NamesWithLargeNumbersAreTakenAndFreed)
{
    struct TCase {
        const char* what;
        std::vector<QString> steps; // "+name" adds, "-name" removes
        std::vector<QString> taken;
        std::vector<QString> free;
        // The number FreeNumber("B") is expected to give after the steps.
        int freeNumberOfB;
    };
    std::vector<QString> fill; // B1 .. B39, which make the row of "B" reach past 40
    for (int i = 1; i < 40; ++i)
        fill.push_back(QStringLiteral("+B%1").arg(i));
    // Builds before, then the fill, then after, so a name can be added both while B's row is short
    // and after it has grown.
    const auto then = [&fill](std::vector<QString> before, std::vector<QString> after) {
        before.insert(before.end(), fill.begin(), fill.end());
        before.insert(before.end(), after.begin(), after.end());
        return before;
    };
    // Trace of the grown-row cases: B40 is first added while the row ends near 0, then B1 to B39,
    // then B40 again. It is now counted twice, so one removal leaves it taken and FreeNumber stays
    // 41. A second removal frees it, and FreeNumber drops to 40.
    const TCase cases[] = {
        {"alone", {"+B9000"}, {"B9000"}, {"B8999", "B90", "B"}, 1},
        {"freed", {"+B9000", "-B9000"}, {}, {"B9000"}, 1},
        {"beside small numbers", {"+B1", "+B2", "+B9000"}, {"B1", "B2", "B9000"}, {"B3"}, 3},
        {"twice, freed once", {"+B9000", "+B9000", "-B9000"}, {"B9000"}, {}, 1},
        {"whole, then in the grown row", then({"+B40"}, {"+B40"}), {"B40", "B39"}, {"B41"}, 41},
        {"whole and in the row, freed once", then({"+B40"}, {"+B40", "-B40"}), {"B40"}, {}, 41},
        {"whole and in the row, freed twice",
         then({"+B40"}, {"+B40", "-B40", "-B40"}),
         {"B39"},
         {"B40"},
         40},
        {"an unknown name freed", {"+B9000", "-B9001", "-B7"}, {"B9000"}, {"B9001"}, 1},
    };
    for (const TCase& c : cases) {
        TNameIndex index;
        for (const QString& step : c.steps) {
            // The first character picks add or remove, and mid(1) is the name.
            if (step[0] == u'+')
                index.Add(step.mid(1));
            else
                index.Remove(step.mid(1));
        }
        for (const QString& name : c.taken)
            EXPECT_TRUE(index.Contains(name)) << c.what << ": " << name.toStdString();
        for (const QString& name : c.free)
            EXPECT_FALSE(index.Contains(name)) << c.what << ": " << name.toStdString();
        EXPECT_EQ(index.FreeNumber(QStringLiteral("B")), c.freeNumberOfB) << c.what;
    }
}

TEST(Naming, GiveTraceNameAvoidsOnlyTheNamesTracesShow)
{
    TTestPage t;
    // Traces show l and m. The plain objects below hold n as text and o as display text.
    for (const char* shown : {"l", "m"})
        t.Add<TTestTrace>()->SetDisplayText(QString::fromLatin1(shown));
    t.Add<TShapeObj>()->SetText(QStringLiteral("n"));
    t.Add<TShapeObj>()->SetDisplayText(QStringLiteral("o"));
    // Skips l and m but gives n, so text held by a non-trace object does not count.
    EXPECT_EQ(t.Page.GiveTraceName(QStringLiteral("l"), QStringLiteral("abc")),
              QStringLiteral("n"));
    EXPECT_EQ(t.Page.GiveTraceName(QStringLiteral("l"), QStringLiteral("A/")),
              QStringLiteral("l'"));
    // o is shown only by a non-trace object, so no trace index is found.
    EXPECT_EQ(t.Page.IndexofTrace(QStringLiteral("m")), 1);
    EXPECT_EQ(t.Page.IndexofTrace(QStringLiteral("o")), -1);
}

TEST(Naming, GiveVarNameFindsAFreeVariableName)
{
    // Once all letters of the alphabet from the start on are taken, the start is numbered: z in
    // abc gives z1. With β to ω taken, β gives β1 though α is free, so naming never goes back
    // before the start.
    const TNameCase cases[] = {
        {{}, "r", "a1a2a3", "r"},
        {{"r"}, "r", "a1a2a3", "r1"},
        {{"r", "r1"}, "r", "a1a2a3", "r2"},
        {{"a"}, "a", "", "b"},
        {{"z"}, "z", "abc", "z1"},
        {{"x"}, "x", "a/", "x'"},
        {{}, "", "角", "α"},
        {{"α", "β"}, "", "角", "γ"},
        {Letters(Greek), "", "角", "α1"},
        {Letters(Greek, {"α1"}), "", "角", "α2"},
        {Letters(Greek.mid(1)), "β", "角", "β1"},
        {{}, "a", "ABC", ""},
    };
    for (const auto& c : cases) {
        TTestPage t;
        for (const QString& name : c.taken)
            t.Add<TTestMeasure>()->VarName = name;
        EXPECT_EQ(t.Page.GiveVarName(c.start, c.mode), c.expected)
            << c.start.toStdString() << " " << c.mode.toStdString();
    }
}

TEST(Naming, VariableNamesAreLookedUpInParam)
{
    // A point's text x and a variable x can stand side by side. y is the second measure, at index
    // 1 in Param.
    TTestPage t;
    t.Add<TTestPoint>()->SetText(QStringLiteral("x"));
    t.Add<TTestMeasure>()->VarName = QStringLiteral("x");
    auto* y = t.Add<TTestMeasure>();
    y->VarName = QStringLiteral("y");
    EXPECT_EQ(t.Page.IndexofParam(QStringLiteral("y")), 1);
    EXPECT_TRUE(t.Page.VarNameExists(QStringLiteral("y")));
    y->SetSelected(true);
    // Deleting the measure also drops it from Param and from the variable-name lookup.
    t.Page.DeleteSelected();
    EXPECT_EQ(t.Page.IndexofParam(QStringLiteral("y")), -1);
    EXPECT_FALSE(t.Page.VarNameExists(QStringLiteral("y")));
}

TEST(Naming, ClearCloneObjReferForgetsOnlyTheCopiesOfPoints)
{
    TTestPage t;
    auto* a = t.Add<TTestPoint>();
    auto* b = t.Add<TTestPoint>();
    auto* ab = t.Add<TTestSegment>(a, b);
    // A point and a segment each get a clone reference, and only the point's is expected to be
    // cleared.
    a->CloneObj = b;
    ab->CloneObj = a;
    t.Page.ClearCloneObjRefer();
    EXPECT_FALSE(a->CloneObj);
    EXPECT_EQ(ab->CloneObj.Get(), a);
}

} // namespace
