/*
 * Tests TDCaculate, a measure whose value comes from a formula over the page's variables. Formulas
 * are checked in two ways: evaluated directly through the static CaculateALLParam and
 * CaculateALLParamStr, and run inside calculated objects that are drawn, ticked, saved and
 * reloaded. Each test gets a fresh TTestPage, so variables never carry over between tests. The
 * cases cover implicit multiplication, name substitution by whole token only, zero on failure,
 * one-draw lag between values that name each other, and reading only the named variables.
 */
#include "objects/panels/Caculate.h"
#include "support/TestObjects.h"
#include "support/ValueMeasure.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class CaculateTest : public ::testing::Test {
protected:
    // Returned so a test can change Value later and see calculated values follow.
    TValueMeasure* Var(const QString& name, double value)
    {
        return T.Add<TValueMeasure>(name, value);
    }
    // digit is passed through unchanged and read back by Digit(); the default of 2 still shows
    // whole results without decimals, as "b=4".
    TDCaculate* Caculate(const QString& name, const QString& formula, int digit = 2)
    {
        return T.Add<TDCaculate>(name, formula, digit);
    }
    // The value of a formula over the page's variables; NaN when it fails.
    double Eval(const QString& formula)
    {
        // On failure NaN is returned, and NaN compares equal to nothing, so a failed formula can
        // never match an expected number.
        double value = -1;
        return TDCaculate::CaculateALLParam(T.Page, formula, value) ? value : std::nan("");
    }
    // Calls the callback returned by OnProgress with 0.02 and 1.0, standing in for one frame so
    // the measure recomputes from current variable values.
    void Tick(TDMeasure* m) { m->GLHUDSprite->OnProgress()(0.02, 1.0); }

    TTestPage T;
};

TEST_F(CaculateTest, FormulasUseThePagesVariables)
{
    TValueMeasure* a = Var("a", 3);
    Var("ab", 5);
    Var("r", 0.5);
    struct TCase {
        double A;
        QString Formula;
        double Value;
    };
    // With a=3, "2a+1" is 2·3+1=7 and "(a+1)(a-1)" is 4·2=8. With a=-2, "a^2" gives 4, so the sign
    // stays with the value. "ab" resolves to the variable ab (5), not a times b, so "ab+a" is 8.
    // "2π*r" with r=0.5 is π.
    const TCase cases[] = {
        {3, "2a+1", 7},         {3, "a(2)", 6},       {3, "2π", 6.2831853}, {3, "(a+1)(a-1)", 8},
        {-2, "a^2", 4},         {-2, "2a", -4},       {3, "ab+a", 8},       {3, "a*ab-ab", 10},
        {3, "2π*r", 3.1415927}, {3, "sqrt(ab-1)", 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Formula.toStdString());
        a->Value = c.A;
        EXPECT_DOUBLE_EQ(Eval(c.Formula), c.Value);
    }
}

TEST_F(CaculateTest, NamesAreReplacedOnlyWhereTheyStandAsTokens)
{
    Var("a", 3);
    Var("ab", 5);
    const QString pi = QStringLiteral("3.14159265358979");
    struct TCase {
        QString Formula, Excluded, Substituted;
    };
    // Only whole names are replaced: "ba", "abc" and "aa" stay as text, an Excluded name is kept,
    // and π becomes its literal only where it stands alone.
    const TCase cases[] = {
        {"a+ab", "", "3+5"},  {"ba+a", "", "ba+3"},   {"abc+aa", "", "abc+aa"},
        {"a+ab", "a", "a+5"}, {"a+ab", "ab", "3+ab"}, {"πr+π", "", "πr+" + pi},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TDCaculate::CaculateALLParamStr(T.Page, c.Formula, c.Excluded), c.Substituted)
            << c.Formula.toStdString();
    EXPECT_TRUE(std::isnan(Eval("ba+a"))) << "an unknown name fails";
}

TEST_F(CaculateTest, ACalculatedValueFollowsItsVariableOnTheNextTick)
{
    TValueMeasure* a = Var("a", 3);
    TDCaculate* b = Caculate("b", "a+1");
    b->Draw();
    EXPECT_EQ(b->StoreDisplaytext, QStringLiteral("b=4"));
    EXPECT_EQ(b->StoredValue, 4);

    // The new value shows only after Tick: 4.5+1 gives "b=5.5".
    a->Value = 4.5;
    Tick(b);
    EXPECT_EQ(b->StoreDisplaytext, QStringLiteral("b=5.5"));
}

TEST_F(CaculateTest, FailingFormulasGiveZero)
{
    Var("a", 0);
    // Each formula must fail and drive StoredValue from the planted 9 back to 0. Among them are
    // division by a=0, the root of -1, a dangling operator and empty text.
    const char* formulas[] = {"c+1", "1/a", "sqrt(a-1)", "2+", ""};
    for (const char* formula : formulas) {
        TDCaculate* c = Caculate("c", QString::fromUtf8(formula));
        c->StoredValue = 9;
        c->Draw();
        EXPECT_EQ(c->StoredValue, 0) << formula;
        EXPECT_EQ(c->StoreDisplaytext, QStringLiteral("c=0")) << formula;
    }
}

TEST_F(CaculateTest, CalculatedValuesSeeEachOthersLastValue)
{
    Var("a", 3);
    TDCaculate* c1 = Caculate("c1", "a+1");
    TDCaculate* c2 = Caculate("c2", "c1*2");
    EXPECT_EQ(c2->DataValue(), 0) << "c1 has not been computed yet";
    // One draw is enough because c1 is computed before c2 reads it: 3+1=4, then 4·2=8.
    T.Page.Draw();
    EXPECT_EQ(c1->StoredValue, 4);
    EXPECT_EQ(c2->StoredValue, 8);

    // Two values naming each other each take the other's last value, without recursion.
    TDCaculate* p = Caculate("p", "q+1");
    TDCaculate* q = Caculate("q", "p+1");
    // Trace from zero: the first draw gives p=0+1=1, then q=1+1=2; the second gives p=2+1=3, then
    // q=3+1=4.
    T.Page.Draw();
    T.Page.Draw();
    EXPECT_EQ(p->StoredValue, 3);
    EXPECT_EQ(q->StoredValue, 4);
}

TEST_F(CaculateTest, ShowsItsFormulaInItsName)
{
    Var("a", 3);
    TDCaculate* b = Caculate("b", "a*2", 1);
    b->UpdateProperty();
    EXPECT_EQ(b->Text(), QStringLiteral("计算b=a*2"));
    EXPECT_EQ(b->Digit(), 1);
    EXPECT_EQ(b->DisplayText(), QStringLiteral("b=6")) << "the shown text is built from the value";
    EXPECT_EQ(b->AddNote(), QStringLiteral("添加变量计算b=a*2"));
}

TEST_F(CaculateTest, HasAminateVarTellsWhetherAFormulaNamesAVariable)
{
    Var("a", 3);
    Caculate("len", "a");
    struct TCase {
        QString Formula;
        bool Uses;
    };
    // A calculated value's name such as len counts as a variable. Here b and ab name nothing on
    // the page, and π is a constant.
    const TCase cases[] = {{"2a+1", true}, {"len*2", true}, {"2b", false},
                           {"ab", false},  {"π", false},    {"", false}};
    for (const TCase& c : cases)
        EXPECT_EQ(TDCaculate::HasAminateVar(T.Page, c.Formula), c.Uses) << c.Formula.toStdString();
}

TEST_F(CaculateTest, TheFormulaReadsBackAndFollowsTheReadVariables)
{
    // Digit 0 and formula 2+1, so after the draw b stores 3·2=6.
    auto* a = T.Add<TDCaculate>("a", "2+1", 0);
    Caculate("b", "a*2");
    T.Page.Draw();
    // Changed only to show it is not saved: the reloaded object has true again.
    a->ShowFormu = false;

    pugi::xml_document doc;
    T.Page.SaveToNativeXml(doc);
    TTestPage copy;
    copy.Page.LoadFromNativeXml(doc, true);
    ASSERT_EQ(copy.Page.Count(), 2);
    auto* readA = dynamic_cast<TDCaculate*>(copy.Page.Items(0));
    auto* readB = dynamic_cast<TDCaculate*>(copy.Page.Items(1));
    ASSERT_TRUE(readA && readB);
    EXPECT_EQ(readA->Formu, QStringLiteral("2+1"));
    EXPECT_EQ(readA->Digit(), 0);
    EXPECT_TRUE(readA->ShowFormu) << "not stored";
    EXPECT_EQ(readB->Formu, QStringLiteral("a*2"));
    EXPECT_EQ(readB->StoreDisplaytext, QStringLiteral("b=6"));
    EXPECT_EQ(readB->Text(), QStringLiteral("计算b=a*2"));
}

} // namespace

// A formula reads the values only of the variables it names: a page of thousands of
// calculated values would otherwise compute every variable for every formula.
TEST_F(CaculateTest, AFormulaReadsOnlyTheVariablesItNames)
{
    std::vector<TValueMeasure*> vars;
    for (int i = 1; i <= 50; ++i)
        vars.push_back(Var(QStringLiteral("v%1").arg(i), i));
    TDCaculate* c = Caculate("c", "v3*2+v30");
    for (TValueMeasure* v : vars)
        v->Readings = 0;
    EXPECT_DOUBLE_EQ(c->DataValue(), 36);
    EXPECT_DOUBLE_EQ(Eval("v1+v1"), 2);
    for (std::size_t i = 0; i < vars.size(); ++i) {
        // Indices are zero-based. v1 (index 0) is read once though named twice, and v3 and v30 are
        // read once each; every other variable stays at zero reads.
        const int expected = i == 2 || i == 29 || i == 0 ? 1 : 0;
        EXPECT_EQ(vars[i]->Readings, expected) << vars[i]->VarName.toStdString();
    }
}
