/*
 * Tests the integral-region, ruled-surface, interval and computed-point dialogs, run headlessly in
 * a 2D view. The fixture adds curves built from expressions and free points, replaces the
 * selection, and reads the window's latest message. Each test fills a dialog's State, binds rows
 * from picks or the current selection, and commits. A refused commit must leave a message and an
 * unchanged page. An accepted one adds or edits objects and must be undoable as one step with the
 * note shown.
 */
#include "dialogs/FormulaDialogs.h"
#include "dialogs/SurfaceDialogs.h"
#include "document/History.h"
#include "objects/calculus/Integrals.h"
#include "objects/calculus/Intervals.h"
#include "objects/constructions/SpacePoints.h"
#include "objects/curves/Curve.h"
#include "objects/panels/Caculate.h"
#include "objects/panels/Panel.h"
#include "objects/points/Point.h"
#include "scene/GLFaceMesh.h"
#include "support/HeadlessDialogs.h"
#include "support/PageObjects.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

namespace {

struct TFixture {
    TFixture()
    {
        // The view switches to 2D before the base snapshot, so every restore lands in 2D.
        W.View.D2D3Switch(TD2D3ViewMode::vD2);
        W.History.Backup("start", true);
    }
    // Each curve is an explicit equation in x. It is rebuilt right after being added so it has
    // computed geometry before any dialog reads it.
    TD2Curve* Graph(const char* expression)
    {
        auto* curve = new TD2Curve(&W.Page, QString::fromUtf8(expression));
        curve->funtype = QStringLiteral("直角坐标方程1");
        curve->SelfvarName = QStringLiteral("x");
        W.Page.Add(curve);
        curve->Rebuild();
        return curve;
    }
    TDPoint* Point(double x, double y)
    {
        auto* p = new TDPoint(&W.Page, x, y, 0.0);
        W.Page.Add(p);
        return p;
    }
    // Previous selections are cleared first, so Bind and other selection-driven calls see exactly
    // the listed objects.
    void Select(std::initializer_list<TShapeObj*> objs)
    {
        W.Page.UnSelectALL();
        for (TShapeObj* obj : objs)
            obj->SetSelected(true);
    }
    // Returns an empty string when no message has been shown.
    QString LastMessage() const
    {
        return W.Ui.Messages.isEmpty() ? QString() : W.Ui.Messages.last();
    }

    THeadlessWindow W;
    THeadlessDialogServices Services{W};
};

} // namespace

// --- integral region

TEST(IntegralRegionDialog, PicksGoToTheFocusedRowAndTheCommitShadesOneUndoStep)
{
    TFixture f;
    TD2Curve* line = f.Graph("x");
    TD2Curve* square = f.Graph("x^2");
    TDPoint* a = f.Point(0, 0);
    TDPoint* b = f.Point(1, 1);
    const int before = f.W.Page.Count();

    TIntegralRegionDialog d(f.Services);
    d.Show(nullptr);
    d.Visible = true;
    // A new region defaults to 40 divisions with automatic count, and each row starts with its
    // prompt text.
    EXPECT_EQ(d.State.NText, "40");
    EXPECT_TRUE(d.State.AutoN);
    EXPECT_EQ(d.State.Fields[0], "在画板中选择上界曲线");
    // Nothing has the focus: picks are ignored.
    d.SetSelectObj(line);
    EXPECT_EQ(d.State.Fields[0], "在画板中选择上界曲线");
    const std::pair<TRegionRow, TShapeObj*> picks[] = {{TRegionRow::Top, line},
                                                       {TRegionRow::Bottom, square},
                                                       {TRegionRow::Left, a},
                                                       {TRegionRow::Right, b}};
    // For each row the focus is set and two picks are made, and the later pick replaces the
    // earlier. Top gets point a and then the line. Left gets the line and then a. Right gets a and
    // then b, so only b remains.
    for (const auto& [row, obj] : picks) {
        d.State.Focus = row;
        d.SetSelectObj(a == obj ? static_cast<TShapeObj*>(line) : a); // the wrong class first
        d.SetSelectObj(obj);
    }
    EXPECT_EQ(d.State.Fields[0], line->Text());
    EXPECT_EQ(d.State.Fields[3], b->Text());
    EXPECT_EQ(d.Resolve(d.Point1), a);
    // With automatic count off, the typed 20 becomes the region's n. Fill makes the brush solid.
    d.State.AutoN = false;
    d.State.NText = "20";
    d.State.Fill = true;
    ASSERT_TRUE(d.Commit());
    EXPECT_TRUE(d.Closed());
    const auto regions = AllOf<TDPlaneJiFen>(f.W.Page);
    ASSERT_EQ(regions.size(), 1u);
    TDPlaneJiFen* region = regions[0];
    EXPECT_EQ(region->n, 20);
    EXPECT_EQ(region->BrushStyle, TBrushStyle::bsSolid);
    // Shaded at once, not only at the next property pass.
    EXPECT_EQ(region->Mesh->Vertices().size(), 80u);
    EXPECT_EQ(f.W.Ui.Notes.last(), "添加积分区域积分阴影");
    EXPECT_TRUE(f.W.History.BackupEnable());
    // Undoing one step after Commit brings the page back to its count before the region, so
    // creation was a single step.
    f.W.History.Restore(-1);
    EXPECT_EQ(f.W.Page.Count(), before);
}

TEST(IntegralRegionDialog, ChecksInOrderAndARefusalChangesNothing)
{
    TFixture f;
    TD2Curve* line = f.Graph("x");
    TDPoint* a = f.Point(0, 0);
    TIntegralRegionDialog d(f.Services);
    d.Show(nullptr);
    // The left-right mode's prompts.
    d.ChooseMode(false);
    EXPECT_EQ(d.State.Fields[0], "在画板中选择左界曲线");
    EXPECT_EQ(d.State.Fields[1], "在画板中选择右界曲线");
    EXPECT_EQ(d.State.Fields[2], "在画板中选择上起点");
    EXPECT_EQ(d.State.Fields[3], "在画板中选择下终点");
    const int before = f.W.Page.Count();
    // Each refused Commit must show the given message, add nothing and keep the dialog open. The
    // checks run in order: top, bottom, left, right, then an empty count, then a count that is not
    // an integer.
    const auto refuse = [&](const char* message) {
        EXPECT_FALSE(d.Commit());
        EXPECT_EQ(f.LastMessage(), QString::fromUtf8(message));
        EXPECT_EQ(f.W.Page.Count(), before);
        EXPECT_FALSE(d.Closed());
    };
    refuse("请在画板中选择上(右)界曲线");
    // Binding from the selection, with the messages of nothing fitting.
    f.Select({a});
    // A point alone cannot bind the top row, and the message asks for a line or curve instead.
    d.Bind(TRegionRow::Top);
    EXPECT_EQ(f.LastMessage(), "请选择一条直线(或曲线)作为上界");
    f.Select({line, a});
    d.Bind(TRegionRow::Top);
    refuse("请在画板中选择下(左)界曲线");
    d.Bind(TRegionRow::Bottom);
    refuse("请在画板中选择左(下)起点");
    d.Bind(TRegionRow::Left);
    refuse("请在画板中选择右(上)终点 ");
    d.Bind(TRegionRow::Right);
    d.State.NText = "";
    refuse("未输入等分数");
    d.State.NText = "x";
    refuse("“x”不是有效的整数");
    d.State.NText = "5";
    EXPECT_TRUE(d.Commit());
    // Built in left-right mode, the region stores UpDown as false.
    EXPECT_FALSE(AllOf<TDPlaneJiFen>(f.W.Page)[0]->UpDown);
}

TEST(IntegralRegionDialog, EditsItsRegionAndClosesWhenItIsGone)
{
    TFixture f;
    TD2Curve* line = f.Graph("x");
    TD2Curve* square = f.Graph("x^2");
    auto* region = new TDPlaneJiFen(&f.W.Page);
    region->CurveTop.Reset(line);
    region->CurveBottom.Reset(square);
    region->PointL.Reset(f.Point(0, 0));
    region->PointR.Reset(f.Point(1, 1));
    region->n = 7;
    f.W.Page.Add(region);
    TIntegralRegionDialog d(f.Services);
    // A hand-built region loads its own n as text and turns the automatic count off. The bottom
    // row shows the square curve's name.
    d.Show(region);
    EXPECT_EQ(d.State.NText, "7");
    EXPECT_FALSE(d.State.AutoN);
    EXPECT_EQ(d.State.Fields[1], square->Text());
    d.State.NText = "3";
    ASSERT_TRUE(d.Commit());
    EXPECT_EQ(region->n, 3);
    EXPECT_EQ(f.W.Ui.Notes.last(), "编辑积分区域积分阴影");

    TIntegralRegionDialog gone(f.Services);
    gone.Show(region);
    // After restoring two steps back, the region this dialog was shown for is gone, so Commit
    // fails and closes the dialog.
    f.W.History.Restore(-2);
    EXPECT_FALSE(gone.Commit());
    EXPECT_TRUE(gone.Closed());
}

// --- ruled surface

TEST(RuledSurfaceDialog, BindsInSelectionOrderAndRefusesNoSteps)
{
    TFixture f;
    TD2Curve* c1 = f.Graph("x");
    TD2Curve* c2 = f.Graph("x^2");
    TRuledSurfaceDialog d(f.Services);
    d.Show(nullptr);
    // Each bind with an empty selection and the commit before binding give their own messages.
    EXPECT_FALSE(d.Commit());
    EXPECT_EQ(f.LastMessage(), "请在画板中选择曲线1（或点）");
    d.BindFirst();
    EXPECT_EQ(f.LastMessage(), "请选择一条线(或点)");
    d.BindSecond();
    EXPECT_EQ(f.LastMessage(), "请选择一条线");
    // With both curves selected, the first binding takes c1 and the second takes c2, following the
    // selection order.
    f.Select({c1, c2});
    d.BindFirst();
    d.BindSecond();
    EXPECT_EQ(d.State.EditTop, c1->Text());
    EXPECT_EQ(d.State.EditBottom, c2->Text());
    const int before = f.W.Page.Count();
    // Zero and negative division counts are refused with the same message and add nothing.
    for (const char* n : {"0", "-3"}) {
        d.State.NText = n;
        EXPECT_FALSE(d.Commit());
        EXPECT_EQ(f.LastMessage(), "等分数至少为1");
        EXPECT_EQ(f.W.Page.Count(), before);
    }
    d.State.NText = "10";
    ASSERT_TRUE(d.Commit());
    const auto surfaces = AllOf<TDPlaneCurve>(f.W.Page);
    ASSERT_EQ(surfaces.size(), 1u);
    // The mesh is already built right after Commit, and the surface is unfilled.
    EXPECT_EQ(surfaces[0]->Mesh->Vertices().size(), 22u);
    EXPECT_EQ(surfaces[0]->BrushStyle, TBrushStyle::bsClear);
    EXPECT_EQ(f.W.Ui.Notes.last(), "添加曲面曲面");
}

// --- interval

TEST(IntervalDialog, CreatesTheMarkWithItsPanelInOneUndoStep)
{
    TFixture f;
    EnsureGuiApplication();
    TIntervalDialog d(f.Services);
    d.Show(nullptr);
    // A new interval defaults to the bounds -2 and 2.
    EXPECT_EQ(d.State.x1Edit->Text, "-2");
    EXPECT_EQ(d.State.x2Edit->Text, "2");
    d.State.x1Edit->SetText("-1");
    // A strict left relation with the interval option on gives the text "(-1,2]", open at -1 and
    // closed at 2.
    d.State.RelationL = "<";
    d.State.QiJian = true;
    ASSERT_TRUE(d.Commit());
    const auto marks = AllOf<TDInEqu>(f.W.Page);
    ASSERT_EQ(marks.size(), 1u);
    TDPanel* panel = marks[0]->ListedPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->Text(), "区间文字标记1");
    EXPECT_EQ(panel->DisplayText(), "(-1,2]");
    EXPECT_EQ(f.W.Ui.Notes.last(), "修改区间区间图形标记1");
    // One restore removes both the mark and its text panel, so they were added in the same step.
    f.W.History.Restore(-1);
    EXPECT_EQ(f.W.Page.Count(), 0);
}

TEST(IntervalDialog, InfiniteEndsNeedNoBoundAndEditingKeepsThePanel)
{
    TFixture f;
    EnsureGuiApplication();
    TIntervalDialog d(f.Services);
    d.Show(nullptr);
    // An empty minimum is refused unless that end is infinite. Then an empty maximum is refused in
    // turn.
    d.State.x1Edit->SetText("");
    EXPECT_FALSE(d.Commit());
    EXPECT_EQ(f.LastMessage(), "请输入最小值");
    d.State.LeftInfinite = true;
    d.State.x2Edit->SetText("");
    EXPECT_FALSE(d.Commit());
    EXPECT_EQ(f.LastMessage(), "请输入最大值");
    EXPECT_EQ(f.W.Page.Count(), 0);
    d.State.x2Edit->SetText("3");
    ASSERT_TRUE(d.Commit());
    TDInEqu* mark = AllOf<TDInEqu>(f.W.Page)[0];
    EXPECT_EQ(mark->ListedPanel()->DisplayText(), "x≤3");

    TIntervalDialog edit(f.Services);
    // Editing reloads the infinite left end and the bound. Making the right end infinite as well
    // rewrites the same panel to "x∈R" instead of adding a second panel.
    edit.Show(mark);
    EXPECT_TRUE(edit.State.LeftInfinite);
    EXPECT_EQ(edit.State.x2Edit->Text, "3");
    edit.State.RightInfinite = true;
    ASSERT_TRUE(edit.Commit());
    EXPECT_EQ(AllOf<TDPanel>(f.W.Page).size(), 1u);
    EXPECT_EQ(mark->ListedPanel()->DisplayText(), "x∈R");
}

// --- computed point

TEST(ComputedPointDialog, InsertsSymbolsAndFunctionsAtTheCaret)
{
    TFixture f;
    TComputedPointDialog d(f.Services);
    d.ShowCaculatePoint(nullptr);
    // The x field starts as "0" and is the box that inserts go to.
    EXPECT_EQ(d.State.Editx->Text, "0");
    EXPECT_EQ(d.State.EditingBox, d.State.Editx.get());
    d.State.Editx->SetText("2*");
    // An undefined variable symbol is refused with a message and leaves the text unchanged.
    d.SymbolButton("x");
    EXPECT_EQ(f.LastMessage(), "变量未定义，请变量菜单添加再输入");
    EXPECT_EQ(d.State.Editx->Text, "2*");
    // A function is inserted at the caret with "x" as its argument. The caret lands at 7, between
    // "x" and ")", so the next symbol lands inside the call.
    d.FunctionItem("sin");
    EXPECT_EQ(d.State.Editx->Text, "2*sin(x)");
    EXPECT_EQ(d.State.Editx->Caret, 7);
    d.SymbolButton("π");
    EXPECT_EQ(d.State.Editx->Text, "2*sin(xπ)");
    d.Focus(d.State.Edity.get());
    d.State.Edity->SetText("");
    // The random item inserts "random(100)" with the caret at 10, just before the closing
    // parenthesis.
    d.FunctionItem("random(随机函数)");
    EXPECT_EQ(d.State.Edity->Text, "random(100)");
    EXPECT_EQ(d.State.Edity->Caret, 10);
}

TEST(ComputedPointDialog, FollowsAVariableAndRefusesAReferenceLeadingBackToItself)
{
    TFixture f;
    // Variable t has the value 2, so x = t and y = t^2 place the point at (2, 4, 0).
    auto* t = new TDCaculate(&f.W.Page, QStringLiteral("t"), QStringLiteral("2"), 2);
    f.W.Page.Add(t);
    TComputedPointDialog d(f.Services);
    d.ShowCaculatePoint(nullptr);
    d.State.Editx->SetText("t");
    d.State.Edity->SetText("t^2");
    // An empty field makes the input incomplete. Relative placement without a bound point is
    // refused separately.
    d.State.Editz->SetText("");
    EXPECT_FALSE(d.Commit());
    EXPECT_EQ(f.LastMessage(), "输入不完整");
    d.State.Editz->SetText("0");
    d.State.Absolute = false;
    EXPECT_FALSE(d.Commit());
    EXPECT_EQ(f.LastMessage(), "请绑定一点");
    d.State.Absolute = true;
    ASSERT_TRUE(d.Commit());
    TDPointCaculate* p = AllOf<TDPointCaculate>(f.W.Page)[0];
    EXPECT_EQ(p->Position().toVector3D(), QVector3D(2, 4, 0));
    EXPECT_EQ(f.W.Ui.Notes.last(), "添加动态点" + p->Text());

    // q is placed relative to p; p may not then be placed relative to q.
    auto* q = new TDPointCaculate(&f.W.Page, "1", "0", "0");
    q->Refer.Reset(p);
    f.W.Page.Add(q);
    TComputedPointDialog edit(f.Services);
    edit.ShowCaculatePoint(p);
    f.Select({p});
    edit.Bind();
    EXPECT_EQ(f.LastMessage(), "不能绑定自身");
    f.Select({q});
    edit.Bind();
    EXPECT_EQ(f.LastMessage(), "不能绑定自身");
    EXPECT_TRUE(edit.State.Absolute);
    // With nothing selected, Bind asks for a point to be chosen.
    f.Select({});
    edit.Bind();
    EXPECT_EQ(f.LastMessage(), "请在画板选定一点");
}
