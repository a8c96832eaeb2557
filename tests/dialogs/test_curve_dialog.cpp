/*
 * Drives the curve dialog and its calculated-value mode without a real window. Each test builds a
 * fresh headless window, opens a dialog on a new or existing object, types into its fields and
 * calls Commit. It then inspects the page, the undo history, and the messages, questions and notes
 * the headless services record as string lists. Questions are answered from a queue in
 * Services.Answers, so a test decides in advance whether a question is accepted. The curve tests
 * cover the rows and range each kind shows, range parsing, examples, symbol buttons, refused and
 * accepted commits, 3D switching, implicit curves and undo. The calculated-value tests cover name
 * and self-reference checks.
 */
#include "dialogs/CurveDialog.h"
#include "document/History.h"
#include "formula/FormulaCheck.h"
#include "objects/curves/Curve.h"
#include "objects/curves/FormulaPanel.h"
#include "objects/curves/Implicit.h"
#include "objects/panels/Caculate.h"
#include "support/HeadlessDialogs.h"
#include "support/PageObjects.h"

#include <gtest/gtest.h>

namespace {

// Each fixture owns its own window and services, so a case built inside a loop starts from an
// empty page and its own history.
struct TCurveFixture {
    // Taking a backup before anything is added gives Restore(-1) an empty page to return to, which
    // the undo checks rely on.
    TCurveFixture() { W.History.Backup("start", true); }

    // A dialog shown to create a curve (or on curve).
    std::unique_ptr<TCurveDialog> Curve(TD2Curve* curve = nullptr)
    {
        auto dialog = std::make_unique<TCurveDialog>(Services);
        dialog->showCurve(curve);
        return dialog;
    }
    // The same as Curve, but in calculated-value mode: null opens an empty dialog that creates a
    // value, and a value opens the dialog to edit it.
    std::unique_ptr<TCurveDialog> Caculate(TDCaculate* value = nullptr)
    {
        auto dialog = std::make_unique<TCurveDialog>(Services);
        dialog->ShowCaculate(value);
        return dialog;
    }

    // W is declared before Services, and members are built in declaration order, so W exists by
    // the time Services takes it.
    THeadlessWindow W;
    THeadlessDialogServices Services{W};
};

} // namespace

TEST(CurveDialog, EachKindShowsItsRowsAndSetsItsRange)
{
    TCurveFixture f;
    auto d = f.Curve();
    EXPECT_EQ(d->State.Caption, "自定义曲线");
    EXPECT_EQ(d->State.EditselfVar->Text, "-5<x<5");
    EXPECT_FALSE(d->State.LabelLinkEnabled); // a new curve has no label yet
    EXPECT_EQ(d->LabelToEdit(), nullptr);
    // The y formula is typed once, before the loop, so every kind switch can be checked to leave
    // it alone.
    d->State.Edity->SetText("x^2");
    // One row per kind: which formula rows are visible, the y row's label, the default range the
    // kind writes into the range field, and the funtype stored on commit.
    const struct {
        TCurveKind kind;
        bool x, y, z, fxy;
        const char* label;
        const char* range;
        const char* funtype;
    } cases[] = {
        {TCurveKind::XofY, false, true, false, false, "x=", "-5<y<5", "直角坐标方程2"},
        {TCurveKind::Polar, false, true, false, false, "ρ=", "-2π<θ<2π", "极坐标方程"},
        {TCurveKind::Parametric2D, true, true, false, false, "y=", "0<θ<2π", "参数方程2D"},
        {TCurveKind::Parametric3D, true, true, true, false, "y=", "0<t<10", "参数方程3D"},
        {TCurveKind::Implicit, false, false, false, true, "y=", "-10<x<10", "隐函数"},
        {TCurveKind::YofX, false, true, false, false, "y=", "-5<x<5", "直角坐标方程1"},
    };
    // YofX is the last row, so the loop ends on the default kind; each row also shows that a
    // switch overwrites the range the previous kind wrote.
    for (const auto& c : cases) {
        d->SelectKind(c.kind);
        const TCurveDialogState& s = d->State;
        EXPECT_EQ(s.XRow, c.x);
        EXPECT_EQ(s.YRow, c.y);
        EXPECT_EQ(s.ZRow, c.z);
        EXPECT_EQ(s.FxyRow, c.fxy);
        EXPECT_EQ(s.YLabel, QString::fromUtf8(c.label));
        EXPECT_EQ(s.EditselfVar->Text, QString::fromUtf8(c.range));
        EXPECT_EQ(s.funtype, QString::fromUtf8(c.funtype));
        // Only the implicit kind moves the dialog to the Edge class; every other kind stays Curve.
        EXPECT_EQ(s.AClass, c.kind == TCurveKind::Implicit ? TCurveDialogClass::Edge
                                                           : TCurveDialogClass::Curve);
        // The first visible formula field takes the focus; the formulas are kept.
        EXPECT_EQ(s.EditingBox, c.x ? s.Editx.get() : c.y ? s.Edity.get() : s.EditFxy.get());
        EXPECT_EQ(s.Edity->Text, "x^2");
    }
    // On the polar kind, Numeric writes -5<x<5 and drops θ. After 0<t<1 is typed, Trig keeps t and
    // replaces only the bounds, giving -2π and 2π.
    d->SelectKind(TCurveKind::Polar);
    d->Numeric();
    EXPECT_EQ(d->State.EditselfVar->Text, "-5<x<5");
    d->State.EditselfVar->SetText("0<t<1");
    d->Trig();
    EXPECT_EQ(d->State.EditselfVar->Text, "-2π<t<2π");
}

TEST(CurveDialog, TheRangeTextSplitsIntoVariableAndBounds)
{
    TCurveFixture f;
    auto d = f.Curve();
    // Worked rows. "-5<=x<=5" gives x, -5 and 5, and is shown again with plain <. "x<5" has one <
    // and no variable, so its two sides become min x and max 5. "abc" has no <, so the whole text
    // is both bounds. In "-2π< t <a+1" the spaces are trimmed from the name but kept in the shown
    // text. Empty text gives all empty.
    const struct {
        const char* typed;
        const char* shown;
        const char* var;
        const char* min;
        const char* max;
    } cases[] = {
        {"-5<=x<=5", "-5<x<5", "x", "-5", "5"},
        {"x<5", "x<5", "", "x", "5"},
        {"abc", "abc", "", "abc", "abc"},
        {"-2π< t <a+1", "-2π< t <a+1", "t", "-2π", "a+1"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        d->State.EditselfVar->SetText(QString::fromUtf8(c.typed));
        // The typed text is streamed on failure, so a failing row names itself.
        EXPECT_EQ(d->GetVarNameS(), QString::fromUtf8(c.var)) << c.typed;
        EXPECT_EQ(d->State.EditselfVar->Text, QString::fromUtf8(c.shown));
        EXPECT_EQ(d->GetMinS(), QString::fromUtf8(c.min));
        EXPECT_EQ(d->GetMaxS(), QString::fromUtf8(c.max));
    }
}

TEST(CurveDialog, ExamplesFillTheFieldsOfTheKind)
{
    TCurveFixture f;
    auto d = f.Curve();
    // Example numbers are counted per kind: example 2 of the 3D parametric kind fills the range
    // and all three of x, y and z.
    d->SelectKind(TCurveKind::Parametric3D);
    d->Example(2);
    EXPECT_EQ(d->State.EditselfVar->Text, "0<t<10π");
    EXPECT_EQ(d->State.Editx->Text, "0.1t*cos(t/2)");
    EXPECT_EQ(d->State.Edity->Text, "0.1t");
    EXPECT_EQ(d->State.Editz->Text, "0.1t*sin(t/2)");
    // Polar example 1 writes only the y field, so x keeps the text the 3D example left.
    d->SelectKind(TCurveKind::Polar);
    d->Example(1);
    EXPECT_EQ(d->State.Edity->Text, "sin(θ)+sin(5θ/2)^3");
    EXPECT_EQ(d->State.Editx->Text, "0.1t*cos(t/2)"); // untouched
    // The implicit example goes into the F(x,y) field, which only the implicit kind shows.
    d->SelectKind(TCurveKind::Implicit);
    d->Example(1);
    EXPECT_EQ(d->State.EditFxy->Text, "(x+1)^2+(y-1)^2=9");
}

TEST(CurveDialog, SymbolButtonsFollowTheFieldWithTheFocus)
{
    TCurveFixture f;
    // A page variable a is added so that its letter button is accepted.
    f.W.Page.Add(new TDCaculate(&f.W.Page, "a", "2", 2));
    auto d = f.Curve();
    TCurveDialogState& s = d->State;
    d->Focus(s.Edity.get());
    // x is the curve's variable, a is defined on the page and π is a constant, so all three are
    // inserted. t is none of these, so it is dropped with exactly one message, leaving "xaπ".
    for (const char* c : {"x", "a", "t", "π"})
        d->SymbolButton(QString::fromUtf8(c));
    EXPECT_EQ(s.Edity->Text, "xaπ");
    EXPECT_EQ(f.W.Ui.Messages, QStringList{"变量未定义，请变量菜单添加再输入"});
    // The range field takes any letter, at its caret.
    d->Focus(s.EditselfVar.get());
    // Caret 0 puts the inserted letter in front of the existing range text.
    s.EditselfVar->Caret = 0;
    d->SymbolButton("t");
    EXPECT_EQ(s.EditselfVar->Text, "t-5<x<5");

    // In calculated-value mode, the name being typed cannot be inserted into its own formula. The
    // name field accepts any letter, θ included, while the formula stays empty.
    auto c = f.Caculate();
    c->State.EditVarName->SetText("b");
    c->Focus(c->State.EditFormu.get());
    c->SymbolButton("b");
    EXPECT_EQ(f.W.Ui.Messages.last(), "变量不允许引用自身");
    c->Focus(c->State.EditVarName.get());
    c->SymbolButton("θ");
    EXPECT_EQ(c->State.EditVarName->Text, "bθ");
    EXPECT_TRUE(c->State.EditFormu->Text.isEmpty());
}

TEST(CurveDialog, ANewGraphComesWithItsPanelAndOneUndoStep)
{
    TCurveFixture f;
    auto d = f.Curve();
    d->State.Edity->SetText("x^2");
    // The range is typed with <=, so the commit has to normalise it before the bounds -5 and 5 are
    // stored.
    d->State.EditselfVar->SetText("-5<=x<=5");
    ASSERT_TRUE(d->Commit());
    EXPECT_TRUE(d->Closed());
    EXPECT_EQ(d->State.EditselfVar->Text, "-5<x<5");
    const auto curves = AllOf<TD2Curve>(f.W.Page);
    ASSERT_EQ(curves.size(), 1u);
    TD2Curve* curve = curves[0];
    EXPECT_EQ(curve->xMinS, "-5");
    EXPECT_EQ(curve->xMaxS, "5");
    EXPECT_EQ(curve->SelfvarName, "x");
    EXPECT_EQ(curve->funtype, "直角坐标方程1");
    // A plane curve is stored with z expression 0.
    EXPECT_EQ(curve->zExpression, "0");
    // A non-empty pv shows that the commit also computed the curve's nodes.
    EXPECT_FALSE(curve->pv.empty());
    // Commit also creates a formula panel whose DCurve points back to the curve.
    ASSERT_NE(curve->FunPanel.Get(), nullptr);
    EXPECT_EQ(curve->FunPanel->DCurve.Get(), curve);
    // Creating a curve asks no question, unlike editing a curve that has no panel.
    EXPECT_TRUE(f.Services.Questions.isEmpty());
    EXPECT_EQ(f.W.Ui.Notes.last(), "添加曲线");
    // History stays enabled, and one Restore(-1) removes both the curve and its panel, so they
    // were recorded as a single step.
    EXPECT_TRUE(f.W.History.BackupEnable());
    f.W.History.Restore(-1);
    EXPECT_EQ(f.W.Page.Count(), 0);
}

TEST(CurveDialog, ARefusedCommitChangesNothing)
{
    // One row per refusal: an empty x, or an empty z on the 3D kind; an empty range; then, with
    // automatic sample count off, an empty count, a count containing a letter, a lone space, and
    // zero.
    const struct {
        TCurveKind kind;
        const char* x;
        const char* y;
        const char* range;
        bool autoCount;
        const char* samples;
        const char* message;
    } cases[] = {
        {TCurveKind::Parametric3D, "", "t", "0<t<1", true, "", "未输入公式"},
        {TCurveKind::Parametric3D, "t", "t", "0<t<1", true, "", "未输入公式"}, // z empty
        {TCurveKind::YofX, "", "x", "", true, "", "未输入自变量取值范围"},
        {TCurveKind::YofX, "", "x", "0<x<1", false, "", "未输入样本数"},
        {TCurveKind::YofX, "", "x", "0<x<1", false, "12a", "“12a”不是有效的整数"},
        {TCurveKind::YofX, "", "x", "0<x<1", false, " ", "“ ”不是有效的整数"},
        {TCurveKind::YofX, "", "x", "0<x<1", false, "0", "样本数至少为1"},
    };
    for (const auto& c : cases) {
        // A fresh fixture per row with one page variable, so a page count still at 1 and D2D3
        // still at 2 show that nothing was added and the page was not switched to 3D.
        TCurveFixture f;
        f.W.Page.Add(new TDCaculate(&f.W.Page, "k", "1", 2));
        auto d = f.Curve();
        d->SelectKind(c.kind);
        d->State.Editx->SetText(c.x);
        d->State.Edity->SetText(c.y);
        d->State.EditselfVar->SetText(c.range);
        d->SetSampleText(c.samples);
        d->State.PointCountAuto = c.autoCount;
        EXPECT_FALSE(d->Commit());
        EXPECT_FALSE(d->Closed());
        EXPECT_EQ(f.W.Ui.Messages, QStringList{QString::fromUtf8(c.message)}) << c.message;
        EXPECT_EQ(f.W.Page.Count(), 1);
        EXPECT_EQ(f.W.Page.D2D3, 2);
        EXPECT_TRUE(f.W.History.BackupEnable());
    }
}

TEST(CurveDialog, AFreeVariableNamedLikeAPageVariableAsksFirst)
{
    TCurveFixture f;
    // The page variable t clashes with the parametric variable t, which triggers the ambiguity
    // question.
    f.W.Page.Add(new TDCaculate(&f.W.Page, "t", "1", 2));
    auto d = f.Curve();
    d->SelectKind(TCurveKind::Parametric2D);
    d->State.EditselfVar->SetText("0<t<1");
    d->State.Editx->SetText("4*cos(t)");
    d->State.Edity->SetText("3*sin(t)");
    // No answer is queued, so the commit stops after asking, returns false and adds nothing.
    EXPECT_FALSE(d->Commit());
    EXPECT_EQ(
        f.Services.Questions,
        QStringList{"变量名有歧义: 自变量名“t”已作为变量名存在，此处将不引用变量值，是否继续？"});
    EXPECT_EQ(f.W.Page.Count(), 1);
    // Queuing a yes lets the same open dialog commit the curve on its second try.
    f.Services.Answers = {true};
    EXPECT_TRUE(d->Commit());
    EXPECT_EQ(AllOf<TD2Curve>(f.W.Page).size(), 1u);
}

TEST(CurveDialog, EditingAsksForAMissingPanelAndKeepsTheCurve)
{
    TCurveFixture f;
    // The curve is built directly, without a formula panel, so editing it triggers the
    // missing-panel question.
    auto* curve = new TD2Curve(&f.W.Page, QStringLiteral("x"));
    curve->funtype = "直角坐标方程1";
    curve->SelfvarName = "x";
    curve->PointCountAuto = false;
    curve->PointCount = 40;
    f.W.Page.Add(curve);
    auto d = f.Curve(curve);
    // The dialog opens on -10<x<10 for this curve, not on the -5<x<5 a new curve gets.
    EXPECT_EQ(d->State.EditselfVar->Text, "-10<x<10");
    EXPECT_EQ(d->State.Edity->Text, "x");
    EXPECT_EQ(d->State.PointCountText, "40");
    EXPECT_FALSE(d->State.PointCountAuto);
    // "标签设置" opens on the curve's own label.
    EXPECT_TRUE(d->State.LabelLinkEnabled);
    EXPECT_EQ(d->LabelToEdit(), curve->LabObj());
    d->State.Edity->SetText("x/2");
    // Declining the question still commits: the curve takes the new formula, keeps its sample
    // count of 40, and gets no panel.
    f.Services.Answers = {false};
    ASSERT_TRUE(d->Commit());
    EXPECT_EQ(f.Services.Questions, QStringList{"提醒: 是否显示公式？"});
    EXPECT_EQ(f.W.Page.Count(), 1);
    EXPECT_EQ(curve->Expression, "x/2");
    EXPECT_EQ(curve->PointCount, 40);
    EXPECT_FALSE(curve->FunPanel);
}

TEST(CurveDialog, ASpaceCurveSwitchesThePageTo3DUnlessThePageWasEmpty)
{
    // On an empty page the 3D kind leaves D2D3 at 2 and records one switch request. With one
    // object already on the page, D2D3 becomes 3 and no switch is recorded.
    for (bool empty : {true, false}) {
        TCurveFixture f;
        if (!empty)
            f.W.Page.Add(new TDCaculate(&f.W.Page, "k", "1", 2));
        auto d = f.Curve();
        d->SelectKind(TCurveKind::Parametric3D);
        d->Example(1);
        ASSERT_TRUE(d->Commit());
        EXPECT_EQ(f.W.Page.D2D3, empty ? 2 : 3);
        EXPECT_EQ(f.Services.Switches.size(), empty ? 1 : 0);
        // Example 1 of the 3D kind sets z to 2*sin(t/2).
        EXPECT_EQ(AllOf<TD2Curve>(f.W.Page)[0]->zExpression, "2*sin(t/2)");
    }
}

TEST(CurveDialog, ImplicitCurvesAreCreatedAndEditedInTheSameDialog)
{
    TCurveFixture f;
    auto d = f.Curve();
    d->SelectKind(TCurveKind::Implicit);
    d->State.EditFxy->SetText("x^2+y^2=4");
    ASSERT_TRUE(d->Commit());
    // Implicit curves are stored as TD2Edge objects, not TD2Curve.
    const auto edges = AllOf<TD2Edge>(f.W.Page);
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_EQ(edges[0]->funtype, "隐函数");
    EXPECT_FALSE(edges[0]->L.empty());

    // Opened on the edge, the dialog is in the Edge class with the kind menu disabled and the
    // label link hidden, so the kind cannot be changed.
    auto e = f.Curve(edges[0]);
    EXPECT_EQ(e->State.AClass, TCurveDialogClass::Edge);
    EXPECT_FALSE(e->State.KindMenuEnabled);
    EXPECT_FALSE(e->State.LabelLinkVisible);
    EXPECT_TRUE(e->State.FxyRow);
    EXPECT_EQ(e->State.EditFxy->Text, "x^2+y^2=4");
    e->State.EditFxy->SetText("x^2+y^2=9");
    // The commit rewrites the same edge in place instead of adding a second one.
    ASSERT_TRUE(e->Commit());
    EXPECT_EQ(AllOf<TD2Edge>(f.W.Page).size(), 1u);
    EXPECT_EQ(edges[0]->Expression, "x^2+y^2=9");
}

TEST(CurveDialog, AnEditDialogWhoseCurveIsUndoneAwayCloses)
{
    TCurveFixture f;
    auto d = f.Curve();
    d->State.Edity->SetText("x");
    ASSERT_TRUE(d->Commit());
    TD2Curve* curve = AllOf<TD2Curve>(f.W.Page)[0];
    auto edit = f.Curve(curve);
    // Undoing the creation removes the curve while its edit dialog is still open.
    f.W.History.Restore(-1);
    edit->State.Edity->SetText("2x");
    // The commit then fails and closes the dialog, and no curve comes back on the page.
    EXPECT_FALSE(edit->Commit());
    EXPECT_TRUE(edit->Closed());
    EXPECT_EQ(f.W.Page.Count(), 0);
}

// A formula is drawn as the evaluator reads it: the curve's own variable wherever the
// evaluator comes to it ("sinx" is sin x, "X^2" is x^2), and a formula that uses a name
// nobody defined (the evaluator's X where x is not the curve's variable) is refused.
TEST(CurveDialog, WhatIsTypedIsWhatIsDrawn)
{
    const auto sine = [](double u) { return std::sin(u); };
    const auto square = [](double u) { return u * u; };
    // Refused rows name the part that fails: "x^2" when y is the variable, the whole formula for
    // "x2" and "xsinx", and only x for a range whose lower bound is x.
    const struct {
        TCurveKind Kind;
        const char* Range;
        const char* Formula;
        double (*f)(double); // the graph drawn; null: refused
        const char* Refused; // the text the message names
    } cases[] = {
        {TCurveKind::YofX, "-3<x<3", "sinx", sine, nullptr},
        {TCurveKind::YofX, "-3<x<3", "SIN X", sine, nullptr},
        {TCurveKind::YofX, "-3<x<3", "X^2", square, nullptr},
        {TCurveKind::YofX, "-3<x<3", "x^2/2+sqrt(X^2)",
         [](double u) { return u * u / 2 + std::abs(u); }, nullptr},
        {TCurveKind::XofY, "-3<y<3", "Y^2", square, nullptr},
        {TCurveKind::Polar, "0<θ<6", "2+sinθ", [](double u) { return 2 + std::sin(u); }, nullptr},
        {TCurveKind::XofY, "-3<y<3", "x^2", nullptr, "x^2"},
        {TCurveKind::YofX, "-3<x<3", "x2", nullptr, "x2"},
        {TCurveKind::YofX, "-3<x<3", "xsinx", nullptr, "xsinx"},
        {TCurveKind::YofX, "x<x<3", "x^2", nullptr, "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Formula);
        TCurveFixture f;
        auto d = f.Curve();
        d->SelectKind(c.Kind);
        d->State.EditselfVar->SetText(QString::fromUtf8(c.Range));
        d->State.Edity->SetText(QString::fromUtf8(c.Formula));
        if (!c.f) {
            EXPECT_FALSE(d->Commit());
            EXPECT_EQ(f.W.Ui.Messages, QStringList{NotAFormulaText(QString::fromUtf8(c.Refused))});
            EXPECT_EQ(f.W.Page.Count(), 0);
            continue;
        }
        ASSERT_TRUE(d->Commit());
        const TD2Curve* curve = AllOf<TD2Curve>(f.W.Page).at(0);
        // At least 101 nodes are required before each one is compared.
        ASSERT_GT(curve->pv.size(), 100u);
        for (const TVector4f& node : curve->pv) {
            double u = node.x(), value = node.y();
            // For XofY the node holds the formula's value in x and the variable in y, so the two
            // are swapped.
            if (c.Kind == TCurveKind::XofY)
                std::swap(u, value);
            // Polar nodes are Cartesian, so the angle comes back through atan2 and the radius
            // through hypot. atan2 returns angles in (-π, π], so for 0<θ<6 any angle past π comes
            // back 2π lower. sin is unchanged by that shift, and 2+sinθ is at least 1, so the
            // radius is never negative.
            if (c.Kind == TCurveKind::Polar) {
                u = std::atan2(node.y(), node.x());
                value = std::hypot(node.x(), node.y());
            }
            ASSERT_NEAR(value, c.f(u), 1e-4) << "at " << u;
        }
    }
}

TEST(CaculateDialog, NamesAreCheckedBeforeAValueIsMade)
{
    // Rows: the constant names π and e, an empty name, the name k already on the page, and a valid
    // name with an empty formula.
    const struct {
        const char* name;
        const char* formula;
        const char* message;
    } cases[] = {
        {"π", "1", "不允许用常量名\"π\"、\"e\"作为变量名"},
        {"e", "1", "不允许用常量名\"π\"、\"e\"作为变量名"},
        {"", "1", "请输入变量名称"},
        {"k", "1", "该变量名已经使用，请重新输入"},
        {"m", "", "未输入公式"},
    };
    for (const auto& c : cases) {
        TCurveFixture f;
        // k is added first so the duplicate-name row has a name to clash with.
        f.W.Page.Add(new TDCaculate(&f.W.Page, "k", "1", 2));
        auto d = f.Caculate();
        d->State.EditVarName->SetText(QString::fromUtf8(c.name));
        d->State.EditFormu->SetText(c.formula);
        EXPECT_FALSE(d->Commit());
        EXPECT_EQ(f.W.Ui.Messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(f.W.Page.Count(), 1);
    }
}

TEST(CaculateDialog, CreatesAndEditsACalculatedValue)
{
    TCurveFixture f;
    auto d = f.Caculate();
    EXPECT_EQ(d->State.Caption, "计算");
    // Calculated-value mode hides the range rows and shows the expression rows, and focus starts
    // in the name field.
    EXPECT_FALSE(d->State.RangeRowsVisible);
    EXPECT_TRUE(d->State.ExpressionRowsVisible);
    EXPECT_EQ(d->State.EditingBox, d->State.EditVarName.get());
    d->State.EditVarName->SetText("s");
    d->State.EditFormu->SetText("1+2");
    d->State.Digit = 3;
    ASSERT_TRUE(d->Commit());
    const auto values = AllOf<TDCaculate>(f.W.Page);
    ASSERT_EQ(values.size(), 1u);
    TDCaculate* s = values[0];
    EXPECT_EQ(s->VarName, "s");
    EXPECT_EQ(s->Digit(), 3);
    // StoredValue is the evaluated 1+2.
    EXPECT_DOUBLE_EQ(s->StoredValue, 3);
    EXPECT_EQ(f.W.Ui.Notes.last(), "添加计算表达式1+2");

    // Its own name may stay; the expression may not name it, by its old name or its new one
    // (it would have no value).
    auto e = f.Caculate(s);
    EXPECT_EQ(e->State.EditFormu->Text, "1+2");
    e->State.EditFormu->SetText("s*2");
    e->State.ShowFormu = false;
    // Three refusals: the old name s in the formula; the new name u while the formula still reads
    // s; and the new name u in the formula. Each adds one message, and s keeps 1+2.
    EXPECT_FALSE(e->Commit());
    e->State.EditVarName->SetText("u");
    EXPECT_FALSE(e->Commit());
    e->State.EditFormu->SetText("u*2");
    EXPECT_FALSE(e->Commit());
    EXPECT_EQ(f.W.Ui.Messages, QStringList(3, QStringLiteral("变量不允许引用自身")));
    EXPECT_EQ(s->Formu, "1+2");
    // Back to its own name, a formula that does not read s is accepted. The same value is updated,
    // so there is still only one.
    e->State.EditVarName->SetText("s");
    e->State.EditFormu->SetText("2*3");
    ASSERT_TRUE(e->Commit());
    EXPECT_EQ(s->Formu, "2*3");
    EXPECT_FALSE(s->ShowFormu);
    EXPECT_EQ(AllOf<TDCaculate>(f.W.Page).size(), 1u);
}

// A calculated value never reads itself: its name is refused in its formula wherever a
// variable of that name would be read, in any letter case, also where the evaluator would
// read a name of its own there ("e7" in "sine7", whose E would be e). A name nobody defined
// is refused as in every formula.
TEST(CaculateDialog, AValueNeverReadsItselfInAnySpelling)
{
    const QString self = QStringLiteral("变量不允许引用自身");
    // Value is checked only for accepted rows. e+7 is e plus 7, about 9.72, and tan(1)+abs(-1) is
    // about 2.56, both within the 0.005 tolerance below. Refused rows must leave no value on the
    // page.
    const struct {
        const char* Name;
        const char* Formula;
        QString Message; // empty: accepted
        double Value;
    } cases[] = {
        {"e7", "e7+1", self, 0},
        {"e7", "E7+1", self, 0},
        {"e7", "2e7", self, 0},
        {"e7", "sine7", self, 0},
        {"a", "A+1", self, 0},
        {"x", "sinx", self, 0},
        {"s", "x+1", NotAFormulaText("x+1"), 0},
        {"e7", "e+7", {}, 9.72},
        {"a", "tan(1)+abs(-1)", {}, 2.56},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + ": " + c.Formula);
        TCurveFixture f;
        auto d = f.Caculate();
        d->State.EditVarName->SetText(QString::fromUtf8(c.Name));
        d->State.EditFormu->SetText(QString::fromUtf8(c.Formula));
        EXPECT_EQ(d->Commit(), c.Message.isEmpty());
        EXPECT_EQ(f.W.Ui.Messages, c.Message.isEmpty() ? QStringList() : QStringList{c.Message});
        const auto values = AllOf<TDCaculate>(f.W.Page);
        ASSERT_EQ(values.size(), c.Message.isEmpty() ? 1u : 0u);
        if (!values.empty()) {
            EXPECT_NEAR(values[0]->StoredValue, c.Value, 0.005);
        }
    }
}
