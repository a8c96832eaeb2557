/*
 * Tests the line-style, plane and colour-grid dialogs without a real window. Each test builds a
 * small page through a fixture and opens a dialog through the fixture's THeadlessDialogServices.
 * It then sets fields in the dialog's State and commits, applies or cancels. Results are checked
 * on the objects, on the page serialized as XML, and on the window's history count, notes and
 * messages. That shows whether a change became one undo step, no step, or left the page exactly as
 * it was.
 */
#include "dialogs/AppearanceDialogs.h"
#include "document/History.h"
#include "objects/curves/Axes.h"
#include "objects/curves/Circle.h"
#include "objects/points/Line2P.h"
#include "objects/points/TextOnObj.h"
#include "objects/solids/Planes.h"
#include "support/HeadlessDialogs.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Owns a headless window and its dialog services. Services is declared after W, so member order
// constructs it from an already built window.
struct TLookFixture {
    // A base snapshot exists before any object is added, so later Restore calls always have
    // something to return to.
    TLookFixture() { W.History.Backup("start", true); }

    // The fourth vector component is passed as 0. The name goes through fromUtf8 so non-ASCII
    // labels survive.
    TDPoint* Point(const char* name, float x, float y, float z = 0)
    {
        TDPoint* p = Add<TDPoint>(TVector4f(x, y, z, 0));
        p->SetText(QString::fromUtf8(name));
        return p;
    }
    // Builds T on this window's page, passing the page first and then any extra constructor
    // arguments.
    template <class T, class... Args>
    T* Add(Args&&... args)
    {
        auto* obj = new T(&W.Page, std::forward<Args>(args)...);
        // The guard lives until the function returns, so the page addition happens under it. The
        // single "built" snapshot from Built() is what tests count from.
        THistory::TSuspend suspend(W.History);
        W.Page.Add(obj);
        return obj;
    }
    // Serializes the whole page to native XML text. Tests compare two such strings to prove a
    // refused or cancelled dialog left every object untouched.
    std::string PageText()
    {
        pugi::xml_document doc;
        W.Page.SaveToNativeXml(doc);
        std::ostringstream out;
        doc.save(out);
        return out.str();
    }
    // Called once a fixture has finished building. History counts taken afterwards measure only
    // what a dialog records.
    void Built() { W.History.Backup("built", true); }

    THeadlessWindow W;
    THeadlessDialogServices Services{W};
};

// Two segments and a circle.
struct TLinesFixture : TLookFixture {
    // A is at the origin, B at (3,0) and C at (0,3). AB and AC are segments, and the circle is
    // built from A and B.
    TLinesFixture()
    {
        A = Point("A", 0, 0);
        B = Point("B", 3, 0);
        C = Point("C", 0, 3);
        AB = Add<TDLine2P>(A, B);
        AC = Add<TDLine2P>(A, C);
        Circle = Add<TDCircle2P>(A, B);
        // Properties are updated and the page drawn before Built(), so the snapshot and the
        // dialogs see computed geometry.
        W.Page.UpdateProperty();
        W.Page.Draw();
        Built();
    }
    TDPoint *A, *B, *C;
    TDLine2P *AB, *AC;
    TDCircle2P* Circle;
};

} // namespace

// --- the line-style dialog

TEST(TraceDialog, ADashedLineShowsDashedAndOkWithoutChangesKeepsIt)
{
    TLinesFixture f;
    f.AB->SetPenStyle(TPenStyle::psDash);
    f.AB->SetPenWidth(3);
    f.AB->SetLineType("射线→");
    f.AB->EndPenColor = -1;
    f.AB->SetSelected(true);
    TTraceDialog d(f.Services);
    d.EditTrace(f.AB);
    EXPECT_EQ(d.State.Caption, "编辑线条");
    EXPECT_EQ(d.State.ComboBox1, "虚线");
    EXPECT_EQ(d.State.ComboBoxPenWidth, "3");
    EXPECT_EQ(d.State.ComboBox2, "射线→");
    EXPECT_TRUE(d.State.LineRowsVisible);
    EXPECT_FALSE(d.State.EndColorVisible);
    // "No colour" shows black (and is drawn black); the line keeps it through a commit that
    // leaves the black shown, so its stored text stays as it was read.
    EXPECT_EQ(d.State.ColorBox2, clBlack);
    EXPECT_EQ(f.AB->EndPenColor, TColor(-1));
    // The count is taken after EditTrace, so anything loading does to the dialog is outside the
    // comparison.
    const int steps = f.W.History.Count();
    ASSERT_TRUE(d.Commit());
    EXPECT_TRUE(d.Closed());
    EXPECT_EQ(f.AB->EndPenColor, TColor(-1));
    EXPECT_EQ(f.W.History.Count(), steps) << "确定 without a change recorded a step";
    EXPECT_EQ(f.AB->PenStyle(), TPenStyle::psDash);
    EXPECT_DOUBLE_EQ(f.AB->PenWidth(), 3);
    EXPECT_EQ(f.AB->LineType(), "射线→");

    // Another end colour chosen is written, as the step "修改线条".
    TTraceDialog again(f.Services);
    again.EditTrace(f.AB);
    // Only the end colour moves away from the loaded black, which is enough to make Commit write
    // and record a step.
    again.State.ColorBox2 = clRed;
    ASSERT_TRUE(again.Commit());
    EXPECT_EQ(f.AB->EndPenColor, clRed);
    EXPECT_EQ(f.W.History.Count(), steps + 1);
    EXPECT_EQ(f.W.Ui.Notes.last(), "修改线条");
}

// Apply writes the dialog's values to every selected object but keeps the dialog open and adds no
// history snapshot. Traces get both colours, the single-colour flag, the width and the style; the
// point C gets only pen colour and width; the line type reaches only the selected segment.
TEST(TraceDialog, ApplyStylesEverySelectedObjectWithoutASnapshot)
{
    TLinesFixture f;
    for (TShapeObj* obj : {static_cast<TShapeObj*>(f.AB), static_cast<TShapeObj*>(f.Circle),
                           static_cast<TShapeObj*>(f.C)})
        obj->SetSelected(true);
    TTraceDialog d(f.Services);
    d.EditTrace(nullptr); // the first selected line
    ASSERT_FALSE(d.Closed());
    EXPECT_EQ(d.Trace(), f.AB);
    // Turning single colour off is what makes the end-colour row visible and lets ColorBox2 be
    // applied.
    d.SetSingleColor(false);
    EXPECT_TRUE(d.State.EndColorVisible);
    d.State.ColorBox1 = clRed;
    d.State.ColorBox2 = clBlue;
    d.State.ComboBoxPenWidth = "4";
    d.State.ComboBox1 = "虚线";
    d.State.ComboBox2 = "直线";
    const int snapshots = f.W.History.Count();
    ASSERT_TRUE(d.Apply());
    EXPECT_FALSE(d.Closed());
    EXPECT_EQ(f.W.History.Count(), snapshots);
    for (TDTrace* trace : {static_cast<TDTrace*>(f.AB), static_cast<TDTrace*>(f.Circle)}) {
        EXPECT_FALSE(trace->singleColor);
        EXPECT_EQ(trace->PenColor(), clRed);
        EXPECT_EQ(trace->EndPenColor, clBlue);
        EXPECT_DOUBLE_EQ(trace->PenWidth(), 4);
        EXPECT_EQ(trace->PenStyle(), TPenStyle::psDash);
    }
    EXPECT_EQ(f.AB->LineType(), "直线");
    EXPECT_EQ(f.C->PenColor(), clRed); // any other object: pen only
    EXPECT_DOUBLE_EQ(f.C->PenWidth(), 4);
    EXPECT_EQ(f.AC->PenColor(), clBlack); // not selected
    EXPECT_EQ(f.AC->LineType(), "线段");
}

// A width that does not parse fails the whole Commit. It shows one message quoting the text, keeps
// the dialog open and leaves the red pen colour unapplied. BackupEnable staying true shows the
// failed commit left history recording switched on.
TEST(TraceDialog, AWidthThatIsNoNumberChangesNothing)
{
    TLinesFixture f;
    f.AB->SetSelected(true);
    f.AC->SetSelected(true);
    TTraceDialog d(f.Services);
    d.EditTrace(nullptr); // (loading turns "no end colour" into black)
    // The page text is taken after EditTrace, so the comparison covers only what Commit might
    // write.
    const std::string before = f.PageText();
    d.State.ColorBox1 = clRed;
    d.State.ComboBoxPenWidth = "2,5x";
    EXPECT_FALSE(d.Commit());
    EXPECT_FALSE(d.Closed());
    EXPECT_EQ(f.W.Ui.Messages, QStringList{"“2,5x”不是有效的数值"});
    EXPECT_EQ(f.PageText(), before);
    EXPECT_TRUE(f.W.History.BackupEnable());
}

TEST(TraceDialog, ShowsACurveOrNothingAndMarksALineAtOnce)
{
    TLinesFixture f;
    TTraceDialog none(f.Services);
    // With neither an argument nor a selected trace, the dialog closes immediately.
    none.EditTrace(nullptr); // nothing selected
    EXPECT_TRUE(none.Closed());

    f.Circle->SetSelected(true);
    TTraceDialog curve(f.Services);
    curve.EditTrace(nullptr);
    EXPECT_EQ(curve.Trace(), f.Circle);
    // A curve hides the rows that only make sense for straight lines, and its label object is
    // offered for editing.
    EXPECT_FALSE(curve.State.LineRowsVisible);
    EXPECT_EQ(curve.LabelToEdit(), f.Circle->LabObj());

    TTraceDialog line(f.Services);
    line.EditTrace(f.AC); // a given line wins over the selection
    EXPECT_EQ(line.Trace(), f.AC);
    line.SetShowMask(true);
    EXPECT_TRUE(f.AC->ShowMask());
    line.Cancel();
    EXPECT_TRUE(f.AC->ShowMask()); // Cancel keeps what acted at once
}

// Restoring one step after Commit brings back the exact page text from before the dialog opened,
// so Commit recorded exactly one step.
TEST(TraceDialog, OkIsOneUndoStep)
{
    TLinesFixture f;
    f.AB->SetSelected(true);
    const std::string before = f.PageText();
    TTraceDialog d(f.Services);
    d.EditTrace(nullptr);
    d.State.ComboBoxPenWidth = "0.5";
    ASSERT_TRUE(d.Commit());
    EXPECT_DOUBLE_EQ(f.AB->PenWidth(), 0.5);
    f.W.History.Restore(-1);
    EXPECT_EQ(f.PageText(), before);
}

// --- the plane dialog

struct TPlaneFixture : TLookFixture {
    // D lies above the x-y plane, and the plane runs through D and segment AB. The Y scales are
    // made equal to Scale0 while X0 is 80% and X1 is 100% of it, so only the Y pair starts locked.
    // A three-point polygon plane is added alongside.
    TPlaneFixture()
    {
        TDPoint* a = Point("A", 0, 0);
        TDPoint* b = Point("B", 3, 0);
        TDPoint* d = Point("D", 0, 0, 2);
        TDLine2P* ab = Add<TDLine2P>(a, b);
        Plane = Add<TDPlanePointLine>(d, ab);
        Plane->ScaleY0 = Plane->ScaleY1 = Plane->Scale0;
        Plane->ScaleX0 = Plane->Scale0 * 0.8;
        Plane->ScaleX1 = Plane->Scale0;
        Plane->SetAlpha(0.5);
        Polygon = Add<TDPlaneNPoint>(std::vector<TDPoint*>{a, b, d});
        W.Page.UpdateProperty();
        W.Page.Draw();
        Built();
    }
    TDPlane* Plane;
    TDPlaneNPoint* Polygon;
};

// Each scale is shown as a percentage of Scale0, for example ScaleX0 = 0.8 × Scale0 gives "80%".
// CheckBox1 is set because Y0 equals Y1, CheckBox2 is clear because X0 and X1 differ, and alpha
// 0.5 shows as "50%". The polygon plane has its scale fields disabled.
TEST(PlaneDialog, LoadsPercentagesAndLocksEqualPairs)
{
    TPlaneFixture f;
    TPlaneDialog d(f.Services);
    d.Show(f.Plane);
    EXPECT_EQ(d.State.Caption, "调整平面显示");
    EXPECT_TRUE(d.State.ScaleEnabled);
    EXPECT_EQ(d.State.ComboBoxY1, "100%");
    EXPECT_EQ(d.State.ComboBoxY0, "100%");
    EXPECT_EQ(d.State.ComboBoxX0, "80%");
    EXPECT_EQ(d.State.ComboBoxX1, "100%");
    EXPECT_TRUE(d.State.CheckBox1);
    EXPECT_FALSE(d.State.CheckBox2);
    EXPECT_EQ(d.State.ComboBox2, "50%");

    TPlaneDialog polygon(f.Services);
    polygon.Show(f.Polygon);
    EXPECT_FALSE(polygon.State.ScaleEnabled);
}

TEST(PlaneDialog, ScalesTransparencyAndColourActAtOnce)
{
    TPlaneFixture f;
    const double base = f.Plane->Scale0;
    TPlaneDialog d(f.Services);
    d.Show(f.Plane);
    d.SetScale(TPlaneSide::Top, "120%"); // locked: the bottom follows
    EXPECT_DOUBLE_EQ(f.Plane->ScaleY1, 1.2 * base);
    EXPECT_DOUBLE_EQ(f.Plane->ScaleY0, 1.2 * base);
    EXPECT_EQ(d.State.ComboBoxY0, "120%");
    // Only the right side changes. ScaleX0 keeps its 0.8 × Scale0 because the X pair was not
    // locked.
    d.SetScale(TPlaneSide::Right, "50"); // not locked, no "%"
    EXPECT_DOUBLE_EQ(f.Plane->ScaleX1, 0.5 * base);
    EXPECT_DOUBLE_EQ(f.Plane->ScaleX0, 0.8 * base);

    // The transparency text maps to alpha as 1 minus the fraction, clamped to 0..1. So "30%" gives
    // 0.7, "-20" clamps to alpha 1, and "150%" clamps to alpha 0.
    const struct {
        const char* text;
        double alpha;
    } alphas[] = {{"30%", 0.7}, {"100%", 0}, {"-20", 1}, {"150%", 0}};
    for (const auto& c : alphas) {
        d.SetTransparency(QString::fromUtf8(c.text));
        EXPECT_NEAR(f.Plane->Alpha(), c.alpha, 1e-9) << c.text;
    }
    d.SetColor(clYellow);
    EXPECT_EQ(f.Plane->BrushColor(), clYellow);
    // Scale, transparency and colour were already applied one by one. Commit closes the dialog and
    // records the note shown.
    d.Commit();
    EXPECT_TRUE(d.Closed());
    EXPECT_EQ(f.W.Ui.Notes.last(), "修改平面");
}

// Empty texts are ignored without any message. Texts that do not parse are reported with their
// trailing "%" removed, so "1x0%" appears as "1x0". In neither case does anything reach the page.
TEST(PlaneDialog, TextsThatAreNoNumbersOrEmptyChangeNothing)
{
    TPlaneFixture f;
    const std::string before = f.PageText();
    TPlaneDialog d(f.Services);
    d.Show(f.Plane);
    d.SetScale(TPlaneSide::Left, "");
    d.SetTransparency("");
    EXPECT_TRUE(f.W.Ui.Messages.isEmpty());
    d.SetScale(TPlaneSide::Left, "1x0%");
    d.SetTransparency("abc");
    EXPECT_EQ(f.W.Ui.Messages, QStringList({"“1x0”不是有效的数值", "“abc”不是有效的数值"}));
    EXPECT_EQ(f.PageText(), before);
}

TEST(PlaneDialog, APlaneUndoneAwayClosesTheDialog)
{
    TLookFixture f;
    // The plane belongs to another fixture's page, so showing it here closes the dialog.
    TPlaneDialog d(f.Services);
    {
        TPlaneFixture g; // another window's plane: not on this page
        d.Show(g.Plane);
    }
    EXPECT_TRUE(d.Closed());

    TPlaneFixture p;
    TPlaneDialog e(p.Services);
    e.Show(p.Plane);
    // After this undo the shown plane is no longer the one on the page. Refresh therefore reports
    // false, and the later SetColor and Commit record nothing.
    p.W.History.Restore(-1);
    EXPECT_FALSE(e.Refresh());
    const int snapshots = p.W.History.Count();
    e.SetColor(clRed); // nothing to colour
    e.Commit();
    EXPECT_EQ(p.W.History.Count(), snapshots);
}

// --- the colour grid

TEST(ColorGrid, ColoursTheSelectionByTargetAndClosesAsOneStep)
{
    // Each colour target is paired with a reader for the property it should change.
    const struct {
        TColorTarget target;
        TColor (*read)(const TShapeObj&);
    } cases[] = {
        {TColorTarget::Brush, [](const TShapeObj& o) { return o.BrushColor(); }},
        {TColorTarget::Font, [](const TShapeObj& o) { return o.Font().Color; }},
        {TColorTarget::Pen, [](const TShapeObj& o) { return o.PenColor(); }},
    };
    for (const auto& c : cases) {
        // A fresh fixture per case keeps one target's colouring and history step from affecting
        // the next case.
        TLinesFixture f;
        f.A->SetSelected(true);
        f.AB->SetSelected(true);
        const TColor before = c.read(*f.AC);
        const int snapshots = f.W.History.Count();
        TColorGrid grid(f.Services);
        grid.ShowColorForm(c.target);
        const TColor green = TColorGrid::Colors()[2];
        // Take colours every selected object for the target, closes the popup and records exactly
        // one step. The unselected AC keeps its colour.
        grid.Take(green);
        EXPECT_TRUE(grid.Closed());
        EXPECT_EQ(grid.AColor, green);
        EXPECT_EQ(c.read(*f.A), green);
        EXPECT_EQ(c.read(*f.AB), green);
        EXPECT_EQ(c.read(*f.AC), before);
        EXPECT_EQ(f.W.History.Count(), snapshots + 1);
    }
}

TEST(ColorGrid, AnAxisTakesTheTextColourOnItsNumbers)
{
    TLookFixture f;
    // The axis gets ticks and tick values made visible. The axis object built on it then creates
    // its labels, and the test checks there are some so the loop below is not vacuous.
    auto* o = f.Add<TDAxe>(QString());
    o->KeDuVisible = o->KeDuValueVisible = true;
    auto* x = f.Add<TD3X>(o);
    x->CreateLabel(true);
    ASSERT_FALSE(x->LabList.empty());
    x->SetSelected(true);
    TColorGrid grid(f.Services);
    grid.ShowColorForm(TColorTarget::Font);
    grid.Take(clRed);
    EXPECT_EQ(x->Font().Color, clRed);
    ASSERT_FALSE(x->LabList.empty());
    // The font colour also reaches each number label's own text font, converted to a QColor.
    for (const TD3X::TAxeLabel& label : x->LabList)
        EXPECT_EQ(label.Text->Font.Color, ToQColor(clRed));
}

TEST(ColorGrid, ACancelledOtherColourChangesNothing)
{
    TLinesFixture f;
    f.AB->SetSelected(true);
    const std::string before = f.PageText();
    TColorGrid grid(f.Services);
    grid.ShowColorForm(TColorTarget::Pen);
    // After Cancel the popup is closed, and a later Take finds nothing to colour.
    grid.Cancel();
    EXPECT_TRUE(grid.Closed());
    grid.Take(clRed); // a closed popup takes nothing
    EXPECT_EQ(f.PageText(), before);
}
