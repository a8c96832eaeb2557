#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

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

std::vector<QString> Letters(const QString& alphabet, std::vector<QString> more = {})
{
    for (QChar c : alphabet)
        more.emplace_back(c);
    return more;
}

const QString Greek = QStringLiteral("αβγθφω");

TEST(Naming, GiveNameFindsAFreeObjectName)
{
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
    TNamedPage()
    {
        for (int i = 0; i < 30; ++i)
            Name();
    }
    QString Name()
    {
        const QString name = Page.GiveName(QStringLiteral("A"), QStringLiteral("ABC"));
        Add<TShapeObj>()->SetText(name);
        return name;
    }
    TShapeObj* Named(const char* name) const
    {
        return Page.Items(Page.IndexStrof(QString::fromLatin1(name)));
    }
    void Delete(const char* name)
    {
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
             EXPECT_EQ(p.Page.GiveName(QStringLiteral("A1"), QStringLiteral("A1A2A3")),
                       QStringLiteral("A14"));
             p.Delete("A12");
             EXPECT_EQ(p.Page.GiveName(QStringLiteral("A1"), QStringLiteral("A1A2A3")),
                       QStringLiteral("A12"));
         },
         "A5"},
    };
    for (const TCase& c : cases) {
        TNamedPage page;
        c.change(page);
        EXPECT_EQ(page.Page.GiveName(QStringLiteral("A"), QStringLiteral("ABC")),
                  QString::fromLatin1(c.expected))
            << c.what;
    }
}

TEST(Naming, GiveTraceNameAvoidsOnlyTheNamesTracesShow)
{
    TTestPage t;
    for (const char* shown : {"l", "m"})
        t.Add<TTestTrace>()->SetDisplayText(QString::fromLatin1(shown));
    t.Add<TShapeObj>()->SetText(QStringLiteral("n"));
    t.Add<TShapeObj>()->SetDisplayText(QStringLiteral("o"));
    EXPECT_EQ(t.Page.GiveTraceName(QStringLiteral("l"), QStringLiteral("abc")),
              QStringLiteral("n"));
    EXPECT_EQ(t.Page.GiveTraceName(QStringLiteral("l"), QStringLiteral("A/")),
              QStringLiteral("l'"));
    EXPECT_EQ(t.Page.IndexofTrace(QStringLiteral("m")), 1);
    EXPECT_EQ(t.Page.IndexofTrace(QStringLiteral("o")), -1);
}

TEST(Naming, GiveVarNameFindsAFreeVariableName)
{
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
    TTestPage t;
    t.Add<TTestPoint>()->SetText(QStringLiteral("x"));
    t.Add<TTestMeasure>()->VarName = QStringLiteral("x");
    auto* y = t.Add<TTestMeasure>();
    y->VarName = QStringLiteral("y");
    EXPECT_EQ(t.Page.IndexofParam(QStringLiteral("y")), 1);
    EXPECT_TRUE(t.Page.VarNameExists(QStringLiteral("y")));
    y->SetSelected(true);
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
    a->CloneObj = b;
    ab->CloneObj = a;
    t.Page.ClearCloneObjRefer();
    EXPECT_FALSE(a->CloneObj);
    EXPECT_EQ(ab->CloneObj.Get(), a);
}

} // namespace
