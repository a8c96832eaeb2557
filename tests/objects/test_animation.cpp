/*
 * Tests the animation controller, the variables and animations it drives, the buttons that start
 * or set it, and how a page of them is saved and read back. The fixture gives the page's frame
 * clock a time source that reads the field Now, so each Tick adds exact seconds, runs one clock
 * step and then redraws the page. A controller moves its value inside 0..1 over its duration in a
 * loop mode. Variables, rotations, trace runs, growths and visibility animations each map that
 * value through their own Min/Max window whenever the page draws. Starting any controller enables
 * the shared clock, and stopping or deleting the last one disables it.
 */
#include "model/Page.h"
#include "objects/animation/Aminate.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/animation/Button.h"
#include "objects/curves/Curve.h"
#include "objects/panels/Caculate.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/points/Trace.h"
#include "objects/solids/Revolution.h"
#include "scene/GLSolids.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Not-a-number input, fed as durations, values, targets and button values to check that none of
// them reaches a result.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

::testing::AssertionResult Near(const TVector4f& actual, const QVector3D& expected)
{
    // Only x, y and z are compared, within 1e-4 of distance; w is ignored. On failure the actual
    // coordinates are printed.
    if ((actual.toVector3D() - expected).length() < 1e-4f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x() << ", " << actual.y() << ", " << actual.z() << ")";
}

// A page whose frame clock runs on simulated seconds.
class AnimationTest : public ::testing::Test {
protected:
    AnimationTest()
    {
        // The GUI application must exist before the page builds its scene, so it comes first in
        // the constructor.
        EnsureGuiApplication();
        // The lambda captures this, so every clock reading returns the current Now rather than a
        // copy taken here.
        Clock().SetTimeSource([this] { return Now; });
    }

    // One clock belongs to the test page's view and is shared by all controllers on the page.
    TGLCadencer& Clock() { return T.View.Parts().GLCadencer11; }
    // Advances simulated time by seconds in one tick, then runs the draw pass as the main
    // window does after the tick.
    void Tick(double seconds)
    {
        // Now must move before Progress so the clock sees the elapsed seconds; Draw comes after so
        // every animation applies the new value.
        Now += seconds;
        Clock().Progress();
        T.Page.Draw();
    }
    TDAminateCtrl* Controller(const QString& mode = TDAminateCtrl::BackAndForth)
    {
        // Each call adds a new controller to the same page; earlier ones stay there but inactive.
        auto* ctrl = T.Add<TDAminateCtrl>();
        ctrl->LoopMode = mode;
        return ctrl;
    }
    TDPoint* Point(double x, double y, const QString& name)
    {
        auto* p = T.Add<TDPoint>(x, y, 0.0);
        p->SetText(name);
        return p;
    }
    // Saves the page and reads it into a fresh page; answers both XML texts.
    std::pair<QString, QString> SaveAndReopen(TTestPage& copy)
    {
        // The first text is written from T and read into copy with true; copy is then written
        // again, so equal texts mean nothing was lost or altered on the way.
        pugi::xml_document first, second;
        T.Page.SaveToNativeXml(first);
        copy.Page.LoadFromNativeXml(first, true);
        copy.Page.SaveToNativeXml(second);
        return {TPage::XmlText(first), TPage::XmlText(second)};
    }

    // Simulated time in seconds, starting at 100; it moves only through Tick or direct additions
    // in a test.
    double Now = 100.0;
    TTestPage T;
};

// --- the controller

TEST_F(AnimationTest, LoopModesOverSimulatedTime)
{
    struct TCase {
        QString Mode;
        double Min, Max;
        std::vector<double> Expected; // after each tick of 0.25 s (duration 2 s)
    };
    // With the default duration of 2 s, a tick of 0.25 s moves an 0..1 interval by 0.25 / 2 =
    // 0.125. For 0.2..0.6 the step is 0.125 times the width 0.4, that is 0.05, and the starting
    // value 0 is first clamped to 0.2, giving 0.25 after the first tick.
    const TCase cases[] = {
        // 0.125 per tick; reaching the end turns back, the next tick clamps.
        {TDAminateCtrl::BackAndForth,
         0,
         1,
         {0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 1.0, 0.875, 0.75}},
        // Reaching the end wraps in the same tick: the end is never shown.
        {TDAminateCtrl::Forward, 0, 1, {0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 0, 0.125}},
        {TDAminateCtrl::Backward, 0, 1, {1, 0.875, 0.75}},
        // Interval 0.2..0.6: 0.05 per tick, clamped into the interval at each tick.
        {TDAminateCtrl::BackAndForth, 0.2, 0.6, {0.25, 0.3, 0.35, 0.4, 0.45, 0.5, 0.55}},
        {QStringLiteral("别的"), 0, 1, {0, 0, 0}},
    };
    // Every case uses a fresh controller that starts at value 0, so Backward's first tick steps
    // below 0 and comes back at the top end, 1.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Mode.toStdString());
        TDAminateCtrl* ctrl = Controller(c.Mode);
        ctrl->MinValue = c.Min;
        ctrl->MaxValue = c.Max;
        ctrl->SetActive(true);
        // Starting the controller enables the page's shared clock, and stopping the only playing
        // one disables it again.
        EXPECT_TRUE(Clock().Enabled());
        for (double expected : c.Expected) {
            Tick(0.25);
            EXPECT_NEAR(ctrl->value, expected, 1e-9);
            // Whatever the mode, the value must never drop below the interval's start.
            EXPECT_GE(ctrl->value, c.Min - 1e-9);
        }
        ctrl->SetActive(false);
        EXPECT_FALSE(Clock().Enabled());
    }
}

TEST_F(AnimationTest, RunOnceStopsAtEachEndAndTheNextStartRunsBack)
{
    // Three ticks of 0.5 s bring the value to 0.75. The next 0.75 s would carry it to 1.125, so it
    // stops at 1, turns its direction to -1 and deactivates, which also stops the clock.
    TDAminateCtrl* ctrl = Controller(TDAminateCtrl::RunOnce);
    ctrl->SetActive(true);
    for (int i = 0; i < 3; ++i)
        Tick(0.5);
    EXPECT_TRUE(ctrl->Active());
    Tick(0.75);
    EXPECT_EQ(ctrl->value, 1.0);
    EXPECT_EQ(ctrl->Direction, -1);
    EXPECT_FALSE(ctrl->Active());
    EXPECT_FALSE(Clock().Enabled());

    // The clock restarts its time base: the pause is not counted.
    Now += 30;
    ctrl->SetActive(true);
    Tick(0.5);
    // Only the 0.5 s tick counts, not the 30 s pause, so the value moves from 1 down to 1 - 0.25 =
    // 0.75.
    EXPECT_NEAR(ctrl->value, 0.75, 1e-9);
    // Five seconds more would pass 0, so the run stops at exactly 0 and turns its direction back
    // to 1.
    Tick(5);
    EXPECT_EQ(ctrl->value, 0.0);
    EXPECT_EQ(ctrl->Direction, 1);
    EXPECT_FALSE(Clock().Enabled());
}

TEST_F(AnimationTest, RunToTargetStopsExactlyThereAndPauseCancelsIt)
{
    TDAminateCtrl* ctrl = Controller();
    ctrl->value = 0.8;
    // From 0.8 towards 0.5 the direction becomes -1. At 0.5 per second, 0.25 s gives 0.8 - 0.125 =
    // 0.675.
    ASSERT_TRUE(ctrl->RunTo(0.5));
    Tick(0.25);
    EXPECT_NEAR(ctrl->value, 0.675, 1e-9);
    EXPECT_EQ(ctrl->Direction, -1);
    Tick(0.5); // would pass the target
    // Arriving ends the run: the controller stops, the pending target is cleared and the clock
    // goes off.
    EXPECT_EQ(ctrl->value, 0.5);
    EXPECT_FALSE(ctrl->Active());
    EXPECT_FALSE(ctrl->PauseValueEnable);
    EXPECT_FALSE(Clock().Enabled());

    // Targets are clamped into 0..1; a target that is no number is refused.
    ASSERT_TRUE(ctrl->RunTo(1.5));
    EXPECT_EQ(ctrl->PauseValue, 1.0);
    Tick(10);
    EXPECT_EQ(ctrl->value, 1.0);
    // A refused target returns false and leaves the controller stopped.
    EXPECT_FALSE(ctrl->RunTo(nan));
    EXPECT_FALSE(ctrl->Active());

    // Pausing cancels a pending run; playing again loops as usual.
    ASSERT_TRUE(ctrl->RunTo(0.0));
    ctrl->SetActive(false);
    EXPECT_FALSE(ctrl->PauseValueEnable);
    ctrl->SetActive(true);
    Tick(0.25);
    EXPECT_TRUE(ctrl->Active());

    // A target outside the loop interval is reached; an empty interval ends the run at once.
    ctrl->SetActive(false);
    ctrl->MinValue = 0.2;
    ctrl->MaxValue = 0.6;
    ctrl->value = 0.4;
    // The target 0.9 lies outside 0.2..0.6, yet the run goes on until it reaches 0.9 rather than
    // turning at the interval's end.
    ctrl->RunTo(0.9);
    Tick(5);
    EXPECT_EQ(ctrl->value, 0.9);
    EXPECT_FALSE(Clock().Enabled());
    ctrl->MaxValue = ctrl->MinValue;
    // With Max equal to Min the run from 0.9 to 0.3 completes within a single tick of 0.01 s.
    ctrl->RunTo(0.3);
    Tick(0.01);
    EXPECT_EQ(ctrl->value, 0.3);
    EXPECT_FALSE(ctrl->Active());
}

TEST_F(AnimationTest, BadDurationsPlayAtTheDefaultAndNoNumberEverReachesTheValue)
{
    // Zero, negative, not-a-number and infinite durations all play as if the duration were 2 s:
    // 0.5 s moves the value by 0.25.
    for (double duration : {0.0, -3.0, nan, std::numeric_limits<double>::infinity()}) {
        TDAminateCtrl* ctrl = Controller();
        ctrl->duration = duration;
        ctrl->SetActive(true);
        Tick(0.5);
        EXPECT_NEAR(ctrl->value, 0.25, 1e-9) << duration;
        // A value that is no number is replaced during the next tick, so it never stays in the
        // controller.
        ctrl->value = nan;
        Tick(0.5);
        EXPECT_TRUE(std::isfinite(ctrl->value));
        ctrl->SetActive(false);
    }
}

TEST_F(AnimationTest, PlayButtonAndKnobAreasAndDragging)
{
    TDAminateCtrl* ctrl = Controller();
    ctrl->SetLeft(100);
    ctrl->SetTop(50);
    ctrl->UpdateProperty();
    // With the control placed at (100, 50), the play button's area starts at x 105.
    EXPECT_FALSE(ctrl->Clicked(104, 60)); // 1 pixel left of the button
    EXPECT_FALSE(ctrl->Active());
    // A hit toggles playing and swaps the sprite's material between the play and pause images; the
    // second hit at (125, 76) lies inside the same button.
    EXPECT_TRUE(ctrl->Clicked(105, 56));
    EXPECT_TRUE(ctrl->Active());
    EXPECT_EQ(ctrl->GLHUDSprite->Material().LibMaterialName, "AminateCtrPause");
    EXPECT_TRUE(ctrl->Clicked(125, 76));
    EXPECT_FALSE(ctrl->Active());
    EXPECT_EQ(ctrl->GLHUDSprite->Material().LibMaterialName, "AminateCtrPlay");

    ctrl->value = 0.5; // knob at 133 + 78 (77.5 to even)
    // The knob reaches 8 pixels to either side of its centre at 211, and on the y axis it reaches
    // down to 73 but not 74.
    EXPECT_TRUE(ctrl->PickedPos(211 + 8, 57));
    EXPECT_FALSE(ctrl->PickedPos(211 + 9, 57));
    EXPECT_FALSE(ctrl->PickedPos(211, 74));
    EXPECT_TRUE(ctrl->PickedPos(203, 73));
    // A hit on the knob sets pickingPos, which starts dragging by PosCloseTo.
    EXPECT_TRUE(ctrl->pickingPos);

    // The track runs from 133, where the value is 0, to 288, where it is 1, and positions beyond
    // it clamp. So 164 gives (164 - 133) / 155 = 0.2, and 0.5 gives 133 + 77.5.
    ctrl->PosCloseTo(10, 0);
    EXPECT_EQ(ctrl->value, 0.0);
    ctrl->PosCloseTo(500, 0);
    EXPECT_EQ(ctrl->value, 1.0);
    EXPECT_FLOAT_EQ(ctrl->GLHUDSpritePos->Position().x(), 288.0f);
    ctrl->PosCloseTo(164, 0);
    EXPECT_NEAR(ctrl->value, 0.2, 1e-12);
    // Playing clamps a dragged value into the loop interval.
    ctrl->MinValue = 0.3;
    ctrl->SetActive(true);
    // A tick of zero seconds is enough to clamp the dragged 0.2 up to the new Min 0.3.
    Tick(0.0);
    EXPECT_EQ(ctrl->value, 0.3);
}

TEST_F(AnimationTest, NewControllersAnimationsAndVariablesGoWhereThePageWantsThem)
{
    Point(0, 0, "A");
    TDAminateCtrl* c1 = Controller();
    // The controller goes to index 0 ahead of point A, which was added first.
    EXPECT_EQ(c1->Index(), 0);
    auto* r1 = new TDAminateRotate(&T.Page);
    r1->AminateCtrl.Reset(c1);
    T.Page.Add(r1);
    // The rotation is placed directly after its controller.
    EXPECT_EQ(r1->Index(), 1);
    auto* v = new TDVar(&T.Page, c1, "a");
    T.Page.Add(v);
    EXPECT_EQ(v->Index(), 2);
    auto* r2 = new TDAminateRotate(&T.Page);
    r2->AminateCtrl.Reset(c1);
    T.Page.Add(r2);
    // The second rotation goes to index 2, ahead of the variable, which moves to 3.
    EXPECT_EQ(r2->Index(), 2);
    auto* vis = new TDAminateVisible(&T.Page);
    vis->AminateCtrl.Reset(c1);
    T.Page.Add(vis);
    EXPECT_EQ(vis->Index(), T.Page.Count() - 1);
    TDAminateCtrl* c2 = Controller();
    // With the items c1, r1, r2 and v in front, the new controller lands at index 3, just before
    // the variable.
    EXPECT_EQ(c2->Index(), 3);
    // The page's Param list holds the one variable.
    ASSERT_EQ(T.Page.Param.size(), 1u);

    // Deleting a controller removes what it drives in the same deletion.
    r1->AminateObj.emplace_back(T.Page.Items(T.Page.Count() - 2));
    c1->SetSelected(true);
    T.Page.DeleteSelected();
    EXPECT_EQ(T.Page.Count(), 2);
    EXPECT_TRUE(T.Page.Param.empty());
}

TEST_F(AnimationTest, TheClockStopsWhenThePlayingControllerGoes)
{
    // Deleting the playing controller alone and clearing the whole page must both turn the clock
    // off.
    for (bool wholePage : {false, true}) {
        TDAminateCtrl* ctrl = Controller();
        ctrl->SetActive(true);
        ASSERT_TRUE(Clock().Enabled());
        if (wholePage) {
            T.Page.DeleteALL();
        } else {
            ctrl->SetSelected(true);
            T.Page.DeleteSelected();
        }
        EXPECT_FALSE(Clock().Enabled()) << wholePage;
    }
}

TEST_F(AnimationTest, GetLastAminateMaxValueProposesTheWindowBehindTheLastAnimation)
{
    TDAminateCtrl* ctrl = Controller();
    double start = -1, length = -1;
    // With no animation on the controller the proposal is a window of length 0.1 starting at 0.
    ctrl->GetLastAminateMaxValue(start, length);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(length, 0.1);
    for (auto [lo, hi] : {std::pair{0.0, 0.3}, std::pair{0.3, 0.5}}) {
        auto* a = new TDAminateVisible(&T.Page);
        a->AminateCtrl.Reset(ctrl);
        a->MinValue = lo;
        a->MaxValue = hi;
        T.Page.Add(a);
    }
    ctrl->GetLastAminateMaxValue(start, length);
    // The proposed start follows the last window's end, 0.5. The length 0.2 matches that last
    // window's width.
    EXPECT_EQ(start, 0.5);
    EXPECT_NEAR(length, 0.2, 1e-12);
}

TEST_F(AnimationTest, SelectToListTakesAndDropsTheSelectedObjects)
{
    TDAminateCtrl* ctrl = Controller();
    TDPoint* a = Point(0, 0, "A");
    TDPoint* b = Point(1, 0, "B");
    auto* segment = T.Add<TDLine2P>(a, b);
    auto* vis = T.Add<TDAminateVisible>();
    for (TShapeObj* obj : std::initializer_list<TShapeObj*>{ctrl, a, segment, vis})
        obj->SetSelected(true);
    // The list starts with b, which is not selected.
    std::vector<TShapeRef<TShapeObj>> list{b};
    // Of the four selected objects only a and segment are appended; the controller and the
    // animation itself are not.
    vis->SelectToList(list, false, 1, false);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].Get(), a);
    EXPECT_EQ(list[2].Get(), segment);
    vis->SelectToList(list, false, 1, false); // nothing twice
    EXPECT_EQ(list.size(), 3u);
    // With these arguments the list is rebuilt and holds the single selected object a, replacing b
    // and segment.
    vis->SelectToList(list, true, 1, true);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Get(), a);
    list.emplace_back(b);
    // With -1 the selected object a is taken out, which leaves only the unselected b.
    vis->SelectToList(list, false, -1, false);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Get(), b);
}

// --- variables

TEST_F(AnimationTest, VariableFollowsItsWindowAndDrivesFormulas)
{
    TDAminateCtrl* ctrl = Controller();
    auto* a = T.Add<TDVar>(ctrl, QStringLiteral("a"));
    a->tMinValue = 0.2;
    a->tMaxValue = 0.6;
    a->MinValue = 10;
    a->MaxValue = 20;
    // The window 0.2..0.6 maps onto 10..20, so 0.4 gives 10 + (0.4 - 0.2) / 0.4 * 10 = 15. Values
    // outside clamp to the ends, and not-a-number reads as the top end, 20.
    for (auto [v, expected] : {std::pair{0.1, 10.0}, {0.4, 15.0}, {0.9, 20.0}, {nan, 20.0}}) {
        ctrl->value = v;
        EXPECT_NEAR(a->DataValue(), expected, 1e-9) << v;
    }
    // The inverse mapping takes 15 back to 0.4.
    EXPECT_NEAR(a->DataValueToAminateValue(15), 0.4, 1e-12);
    ctrl->value = 0.25;
    a->tMinValue = 0;
    a->tMaxValue = 1;
    a->MinValue = 0;
    a->MaxValue = 10;
    a->Draw();
    // The value 0.25 maps to 2.5 within 0..10, and that number is shown in the caption, while Text
    // keeps the fixed label.
    EXPECT_EQ(a->DisplayText(), "a=2.5");
    EXPECT_EQ(a->Text(), "变量a");

    double result = 0;
    // The variable's name works inside formulas, evaluated through the page: 2.5 * 2 = 5.
    ASSERT_TRUE(TDCaculate::CaculateALLParam(T.Page, "a*2", result));
    EXPECT_NEAR(result, 5, 1e-9);

    // An empty window is a step at its value.
    a->tMinValue = a->tMaxValue = 0.5;
    // With an empty window, values below 0.5 give Min and values at or above it give Max, with no
    // division by the zero width.
    for (auto [v, expected] : {std::pair{0.4, 0.0}, {0.5, 10.0}, {0.7, 10.0}}) {
        ctrl->value = v;
        EXPECT_EQ(a->DataValue(), expected) << v;
    }
}

TEST_F(AnimationTest, GraphWithAVariableMovesAsTheControllerPlays)
{
    // The 2D view is chosen before the graph is created.
    T.View.D2D3Switch(TD2D3ViewMode::vD2);
    TDAminateCtrl* ctrl = Controller();
    auto* a = T.Add<TDVar>(ctrl, QStringLiteral("a"));
    // The window 0..1 maps onto 0..2, so a = 2 * value; at value 0 the graph is flat.
    a->tMaxValue = 1;
    a->MaxValue = 2;
    auto* graph = T.Add<TD2Curve>(QStringLiteral("a*x"));
    graph->funtype = QStringLiteral("直角坐标方程1");
    graph->SelfvarName = QStringLiteral("x");
    graph->xMinS = QStringLiteral("0");
    graph->xMaxS = QStringLiteral("2");
    T.Page.UpdateProperty();
    T.Page.Draw();
    // pv holds the graph's computed points, and its last point is the one at x = 2.
    ASSERT_FALSE(graph->pv.empty());
    EXPECT_NEAR(graph->pv.back().y(), 0, 1e-6);
    ctrl->SetActive(true);
    Tick(1.0); // value 0.5: a = 1
    // Each tick redraws the page, so the graph's points are recomputed with the new a.
    EXPECT_NEAR(graph->pv.back().x(), 2, 1e-6);
    EXPECT_NEAR(graph->pv.back().y(), 2, 1e-6);
    Tick(0.5); // value 0.75: a = 1.5
    EXPECT_NEAR(graph->pv.back().y(), 3, 1e-6);
}

// --- animations

TEST_F(AnimationTest, RotationTurnsASegmentByTheAngleOfItsWindow)
{
    TDAminateCtrl* ctrl = Controller();
    TDPoint* a = Point(1, 0, "A");
    TDPoint* b = Point(2, 0, "B");
    auto* segment = T.Add<TDLine2P>(a, b);
    auto* rotate = new TDAminateRotate(&T.Page);
    rotate->AminateCtrl.Reset(ctrl);
    rotate->AminateObj = {a, b};
    rotate->AxisXYZ = QStringLiteral("Z轴");
    rotate->MaxAng = 90;
    rotate->MinValue = 0.5;
    rotate->MaxValue = 1;
    T.Page.Add(rotate);
    T.Page.UpdateProperty();
    // The caption lists the driven points, the axis, the angle and the window.
    EXPECT_EQ(rotate->DisplayText(), "AB绕Z轴旋转90°(0.5,1)");

    // Value 0.75 lies halfway through the window 0.5..1, so the angle is 45 degrees and A at (1,
    // 0) moves to (cos 45°, sin 45°).
    const double c = std::cos(std::numbers::pi / 4), s = std::sin(std::numbers::pi / 4);
    ctrl->value = 0.75;
    T.Page.Draw();
    EXPECT_TRUE(Near(a->Position(), {float(c), float(s), 0}));
    EXPECT_TRUE(Near(b->Position(), {float(2 * c), float(2 * s), 0}));
    // The segment's end follows B, because the segment is built on the rotated point.
    EXPECT_TRUE(Near(segment->Vb(), {float(2 * c), float(2 * s), 0}));
    T.Page.Draw(); // a second drawing at the same value changes nothing
    EXPECT_TRUE(Near(a->Position(), {float(c), float(s), 0}));
    ctrl->value = 0.2; // before the window
    T.Page.Draw();
    // Before its window the angle is 0, and the points return to where they started.
    EXPECT_TRUE(Near(a->Position(), {1, 0, 0}));
    EXPECT_EQ(rotate->CurrentAng, 0);

    // About a point: the z direction through it.
    TDPoint* centre = Point(1, 1, "O");
    // With a point as the axis, A at (1, 0) is (0, -1) from O at (1, 1). A turn of 90 degrees
    // makes that (1, 0), so A lands at (2, 1).
    rotate->SetAxis(centre);
    ctrl->value = 1;
    T.Page.Draw();
    EXPECT_TRUE(Near(a->Position(), {2, 1, 0}));
    // Deleting the axis point removes the rotation, which then turns nothing further.
    const TShapeRef<TShapeObj> watch(rotate);
    centre->SetSelected(true);
    T.Page.DeleteSelected();
    // The reference reports false once its object has been deleted.
    EXPECT_FALSE(watch);
}

TEST_F(AnimationTest, RotationShowsTurnedCopiesOfTracesAtEveryDrawing)
{
    TDAminateCtrl* ctrl = Controller();
    auto* trace = T.Add<TDTrace>();
    trace->AddNode(TVector4f(1, 0, 0, 1));
    trace->AddNode(TVector4f(2, 0, 0, 0));
    auto* rotate = new TDAminateRotate(&T.Page);
    rotate->AminateCtrl.Reset(ctrl);
    // A driven trace is not moved itself; the rotation draws a turned copy of it in RotateLine.
    rotate->AminateObj = {trace};
    rotate->AxisXYZ = QStringLiteral("Z轴");
    T.Page.Add(rotate);
    ctrl->value = 1;
    T.Page.Draw();
    T.Page.Draw();
    // Two drawings still give two nodes, so the copy is rebuilt and not appended to. At value 1
    // the angle is 90 degrees, taking (2, 0) to (0, 2).
    ASSERT_EQ(rotate->RotateLine->Nodes().size(), 2u);
    EXPECT_NEAR(rotate->RotateLine->Nodes()[1].Position.y(), 2, 1e-5);
    EXPECT_NEAR(rotate->RotateLine->Nodes()[1].Position.x(), 0, 1e-5);
    ctrl->value = 0;
    T.Page.Draw();
    // At angle 0 no copy is shown.
    EXPECT_TRUE(rotate->RotateLine->Nodes().empty());
}

TEST_F(AnimationTest, TraceAnimationRunsAPointAlongATraceAndGrowthDrawsAFraction)
{
    TDAminateCtrl* ctrl = Controller();
    auto* trace = T.Add<TDTrace>();
    trace->SetText("c");
    for (int i = 0; i <= 4; ++i)
        trace->AddNode(TVector4f(float(i), float(i * i), 0, i == 0 ? 1.0f : 0.0f));
    TDPoint* p = Point(9, 9, "P");
    auto* run = new TDAminateTrace(&T.Page, trace);
    run->AminateCtrl.Reset(ctrl);
    run->SetPoint(p);
    T.Page.Add(run);
    auto* grow = new TDAminateRotateCube(&T.Page, trace, ctrl);
    T.Page.Add(grow);
    T.Page.UpdateProperty();
    EXPECT_EQ(run->DisplayText(), "P沿c作轨迹运动(0,1)");
    EXPECT_EQ(grow->DisplayText(), "c线动动画(0,1)");

    struct TCase {
        double Value;
        bool Reverse;
        QVector3D Expected;
    };
    // The position goes linearly by node index: 0.375 * 4 = 1.5, halfway between (1, 1) and (2,
    // 4), that is (1.5, 2.5). Reversed, the value 1 maps to the first node.
    const TCase cases[] = {
        {0, false, {0, 0, 0}}, {0.375, false, {1.5, 2.5, 0}}, {1, false, {4, 16, 0}},
        {1, true, {0, 0, 0}},  {0, true, {4, 16, 0}},
    };
    for (const TCase& c : cases) {
        ctrl->value = c.Value;
        run->TraceReverse = c.Reverse;
        T.Page.Draw();
        EXPECT_TRUE(Near(p->Position(), c.Expected)) << c.Value;
        // The growth writes the trace's Aminatek, here equal to the value because its window is
        // 0..1.
        EXPECT_EQ(trace->Aminatek, c.Value);
    }
    // Outside its window the point stays where it is.
    run->MinValue = 0.5;
    ctrl->value = 0.2;
    T.Page.Draw();
    // With a window of 0.5..1, the value 0.2 is outside it and P keeps (4, 16) from the last case.
    EXPECT_TRUE(Near(p->Position(), {4, 16, 0}));
    // An empty window is a step, never a number that is none.
    grow->MinValue = grow->MaxValue = 0.5;
    ctrl->value = 0.5;
    T.Page.Draw();
    EXPECT_EQ(trace->Aminatek, 1.0);

    // Removing the growth shows the whole curve again.
    ctrl->value = 0.25;
    grow->MinValue = 0;
    grow->MaxValue = 1;
    T.Page.Draw();
    EXPECT_EQ(trace->Aminatek, 0.25);
    grow->SetSelected(true);
    T.Page.DeleteSelected();
    // Deleting the growth resets Aminatek to 1 right away, without a drawing.
    EXPECT_EQ(trace->Aminatek, 1.0);
}

TEST_F(AnimationTest, GrowthSweepsASolidOfRevolutionByItsProgress)
{
    TDAminateCtrl* ctrl = Controller();
    std::vector<TDPoint*> profile{Point(1, 0, "P"), Point(2, 1, "Q"), Point(1, 2, "R")};
    auto* solid = T.Add<TDRotateCubeByPoints>(T.Page.PointArrayToString(profile, "-"));
    auto* grow = new TDAminateRotateCube(&T.Page, solid, ctrl);
    T.Page.Add(grow);
    grow->MinValue = 0.2;
    grow->MaxValue = 0.6;
    // A reference to the solid's scene node, whose start and stop angles show the sweep.
    TGLRevolutionSolid& node = *solid->RevolutionSolid;

    struct TCase {
        double Value, RotateAng, StarAng;
        bool Reverse;
        float Start, Stop;
    };
    // The window 0.2..0.6 gives k = (value - 0.2) / 0.4 clamped to 0..1, and reversing uses 1 - k.
    // Value 0.4 gives k 0.5, so the sweep is 10 to 10 + 180 = 190. For a negative angle the sweep
    // ends at the start angle: -120 at k 0.75 gives -60 to 30, and reversed, with k 0.25, gives 0
    // to 30.
    const TCase cases[] = {
        {0.0, 360, 0, false, 0, 0},   {0.3, 360, 0, false, 0, 90}, {0.4, 360, 10, false, 10, 190},
        {0.9, 360, 0, false, 0, 360}, {0.3, 360, 0, true, 0, 270}, {0.5, -120, 30, false, -60, 30},
        {0.5, -120, 30, true, 0, 30}, {0.2, 360, 0, false, 0, 0},
    };
    for (const TCase& c : cases) {
        ctrl->value = c.Value;
        solid->RotateAng = c.RotateAng;
        solid->StarAng = c.StarAng;
        grow->rotateValueReverse = c.Reverse;
        // A property pass shows the whole sweep; the drawing after it grows it again.
        T.Page.UpdateProperty();
        T.Page.Draw();
        EXPECT_FLOAT_EQ(node.StartAngle(), c.Start) << c.Value << " " << c.RotateAng;
        EXPECT_FLOAT_EQ(node.StopAngle(), c.Stop) << c.Value << " " << c.RotateAng;
        // The solid's RotateK always follows the growth's progress after a drawing.
        EXPECT_DOUBLE_EQ(solid->RotateK, grow->RotateK());
    }
    // Played on the clock, the sweep follows the controller.
    solid->RotateAng = 360;
    solid->StarAng = 0;
    grow->rotateValueReverse = false;
    ctrl->value = 0;
    ctrl->SetActive(true);
    Tick(0.5);
    // The same k formula as in the cases, computed from wherever the clock left the value.
    const double k = std::clamp((ctrl->value - 0.2) / 0.4, 0.0, 1.0);
    EXPECT_GT(ctrl->value, 0);
    EXPECT_NEAR(node.StopAngle(), 360 * k, 1e-3);
    ctrl->SetActive(false);

    // Removing the animation shows the whole solid at its next drawing.
    ctrl->value = 0.3;
    T.Page.Draw();
    grow->SetSelected(true);
    T.Page.DeleteSelected();
    // Deleting the growth sets RotateK back to 1 at once; the node shows the full 360 degrees from
    // the next drawing on.
    EXPECT_EQ(solid->RotateK, 1.0);
    T.Page.Draw();
    EXPECT_FLOAT_EQ(node.StopAngle(), 360);
    // Deleting the solid takes its animation with it.
    T.Page.Add(grow = new TDAminateRotateCube(&T.Page, solid, ctrl));
    T.Page.UnSelectALL();
    solid->SetSelected(true);
    const int before = T.Page.Count();
    T.Page.DeleteSelected();
    // The solid and its growth go together, which removes two items and leaves the last profile
    // point R at the end.
    EXPECT_EQ(T.Page.Count(), before - 2);
    EXPECT_EQ(T.Page.Items(T.Page.Count() - 1), profile.back());
}

TEST_F(AnimationTest, VisibilityWindowsIncludeBothEnds)
{
    TDAminateCtrl* ctrl = Controller();
    TDPoint* a = Point(0, 0, "A");
    TDPoint* b = Point(1, 0, "B");
    auto* vis = T.Add<TDAminateVisible>();
    vis->AminateCtrl.Reset(ctrl);
    vis->AminateObj = {a, b};
    vis->MinValue = 0.25;
    vis->MaxValue = 0.5;
    T.Page.UpdateProperty();
    EXPECT_EQ(vis->DisplayText(), "显示(A,B)(0.25,0.5)");
    for (bool visibleIn : {true, false})
        for (auto [v, inside] :
             {std::pair{0.2, false}, {0.25, true}, {0.4, true}, {0.5, true}, {0.51, false}}) {
            vis->visibleIn = visibleIn;
            ctrl->value = v;
            T.Page.Draw();
            EXPECT_EQ(a->Visible(), inside == visibleIn) << v;
            EXPECT_EQ(b->Visible(), inside == visibleIn) << v;
        }
    vis->visibleIn = false;
    vis->showTime = false;
    vis->UpdateProperty();
    // With showTime off, the window is left out of the caption and the word changes to match
    // visibleIn.
    EXPECT_EQ(vis->DisplayText(), "隐藏(A,B)");
}

// --- buttons

TEST_F(AnimationTest, ShowHideButtonTogglesItsObjectsAndCaption)
{
    TDPoint* a = Point(0, 0, "A");
    a->SetSelected(true);
    auto* button = T.Add<TDButtonVisible>();
    // The button takes the selected point A as the object it shows and hides; its caption names
    // what a click will do.
    button->SaveSelectObjToList();
    button->SetLeft(300);
    button->SetTop(100);
    button->UpdateProperty();
    EXPECT_EQ(button->DisplayText(), "隐藏A");
    EXPECT_TRUE(a->Visible());
    // The cap and the border are no hit.
    EXPECT_FALSE(button->Clicked(300 + 15, 110));
    EXPECT_FALSE(button->Clicked(300 + button->Width, 110));
    EXPECT_FALSE(button->Clicked(320, 100));
    EXPECT_FALSE(button->Down);
    // At x 316 and y 110, the first position inside the button, a click sets Down, hides A and
    // turns the caption to show.
    EXPECT_TRUE(button->Clicked(316, 110));
    EXPECT_TRUE(button->Down);
    EXPECT_EQ(button->GLHUDSprite->Material().LibMaterialName, "BottonDown");
    EXPECT_FALSE(a->Visible());
    EXPECT_EQ(button->DisplayText(), "显示A");
    // unDown only resets the sprite's material; A stays hidden.
    button->unDown();
    EXPECT_EQ(button->GLHUDSprite->Material().LibMaterialName, "BottonUp");
    // UserText replaces the object names in the caption.
    button->UserText = QStringLiteral("答案");
    EXPECT_TRUE(button->Clicked(316, 110));
    EXPECT_TRUE(a->Visible());
    EXPECT_EQ(button->DisplayText(), "隐藏答案");

    a->SetSelected(true);
    T.Page.DeleteSelected();
    // Deleting the button's only object deletes the button too, which empties the page.
    EXPECT_EQ(T.Page.Count(), 0);
}

TEST_F(AnimationTest, StartStopButtonStartsAndStopsItsControllers)
{
    TDAminateCtrl* c1 = Controller();
    TDAminateCtrl* c2 = Controller();
    Point(0, 0, "A")->SetSelected(true);
    c1->SetSelected(true);
    c2->SetSelected(true);
    auto* button = T.Add<TDButtonAminateCtrl>();
    button->SaveSelectObjToList();
    // The selected point is ignored: the button keeps only the two controllers, and its caption
    // counts them.
    EXPECT_EQ(button->DisplayText(), "启动2个");
    EXPECT_FALSE(c1->Active());
    const int x = button->Left() + 40, y = button->Top() + 10;
    // One click starts every listed controller and the clock; the next click stops them all.
    ASSERT_TRUE(button->Clicked(x, y));
    EXPECT_TRUE(c1->Active() && c2->Active());
    EXPECT_TRUE(Clock().Enabled());
    EXPECT_EQ(button->DisplayText(), "停止2个");
    ASSERT_TRUE(button->Clicked(x, y));
    EXPECT_FALSE(c1->Active() || c2->Active());
    EXPECT_FALSE(Clock().Enabled());
}

TEST_F(AnimationTest, ValueButtonSetsAControllerOrAVariable)
{
    TDAminateCtrl* ctrl = Controller();
    auto* var = T.Add<TDVar>(ctrl, QStringLiteral("a"));
    var->MinValue = 0;
    var->MaxValue = 10;
    var->tMinValue = 0.2;
    var->tMaxValue = 0.6;
    auto* button = T.Add<TDButtonValue>();
    button->UpdateProperty();
    const int x = button->Left() + 40, y = button->Top() + 10;

    struct TCase {
        TShapeObj* Target;
        double Value;
        bool Run;
        double Stored, ValueAfter;
    };
    // Columns: target, value entered, run or jump, value stored after the click, controller value
    // at the end. Controller values clamp to 0..1. A variable's value clamps to 0..10 and then
    // maps into the window 0.2..0.6, so 5 gives 0.4 and -1 gives 0.2.
    const TCase cases[] = {
        {ctrl, 1.5, true, 1, 1},  {ctrl, nan, false, 1, 1},  {ctrl, -2, false, 0, 0},
        {var, 5, true, 5, 0.4},   {var, 15, false, 10, 0.6}, {var, nan, true, 10, 0.6},
        {var, -1, false, 0, 0.2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Value);
        ctrl->SetActive(false);
        // Each case starts from a stopped controller at 0.5. Running only starts when the target
        // differs from 0.5, and otherwise the value jumps at once.
        ctrl->value = 0.5;
        button->SetButtonCtrl(c.Target);
        button->Value = c.Value;
        button->AminateSetValue = c.Run;
        ASSERT_TRUE(button->Clicked(x, y));
        EXPECT_EQ(button->Value, c.Stored);
        EXPECT_EQ(ctrl->Active(), c.Run && c.ValueAfter != 0.5);
        // Ten seconds is enough to finish any run, after which the controller must have stopped.
        Tick(10);
        EXPECT_NEAR(ctrl->value, c.ValueAfter, 1e-12);
        EXPECT_FALSE(ctrl->Active());
    }
    // A variable whose range is empty targets the start of its window.
    var->MaxValue = var->MinValue;
    button->SetButtonCtrl(var);
    button->AminateSetValue = false;
    button->Clicked(x, y);
    EXPECT_NEAR(ctrl->value, 0.2, 1e-12);

    // Only controllers and variables are targets.
    button->SetButtonCtrl(Point(0, 0, "A"));
    // A point is no target: the button keeps none and reports itself invalid.
    EXPECT_EQ(button->ButtonCtrl(), nullptr);
    EXPECT_FALSE(button->Valid());
}

TEST_F(AnimationTest, CaptionFontDecidesTheButtonWidth)
{
    auto* button = T.Add<TDButtonValue>();
    button->SetDisplayText(QStringLiteral("到终点"));
    TFont font = button->Font();
    font.Name = QStringLiteral("Times New Roman");
    button->SetFont(font);
    button->UpdateProperty();
    const int roman = button->Width;
    font.Name = QStringLiteral("宋体");
    button->SetFont(font);
    button->UpdateProperty();
    // The width follows the caption as measured in the font, here 20 pixels more in the second
    // font, while the height stays 30.
    EXPECT_EQ(button->Width, roman + 20);
    EXPECT_EQ(button->Height, 30);
}

// --- files

TEST_F(AnimationTest, APagePlayingEverythingSavesAndReopensWithEveryKey)
{
    TDAminateCtrl* ctrl = Controller(TDAminateCtrl::RunOnce);
    ctrl->MinValue = 0.25;
    ctrl->MaxValue = 0.75;
    // Every setting below differs from its default, so the saved text must carry all of them.
    ctrl->duration = 2;
    ctrl->Retrorse = true;
    ctrl->AminateMode = QStringLiteral("m");
    TDPoint* a = Point(1, 0, "A");
    TDPoint* b = Point(2, 0, "B");
    auto* trace = T.Add<TDTrace>();
    trace->AddNode(TVector4f(0, 0, 0, 1));
    trace->AddNode(TVector4f(1, 1, 0, 0));
    auto* var = T.Add<TDVar>(ctrl, QStringLiteral("a"));
    var->MinValue = -1;
    var->MaxValue = 5;
    var->tMinValue = 0.25;
    var->tMaxValue = 0.75;
    auto* rotate = new TDAminateRotate(&T.Page);
    rotate->AminateCtrl.Reset(ctrl);
    rotate->AminateObj = {a, b};
    rotate->SetAxis(a);
    rotate->MaxAng = 45;
    T.Page.Add(rotate);
    auto* run = new TDAminateTrace(&T.Page, trace);
    run->AminateCtrl.Reset(ctrl);
    run->SetPoint(b);
    run->TraceReverse = true;
    run->MinValue = 0.2;
    T.Page.Add(run);
    auto* grow = new TDAminateRotateCube(&T.Page, trace, ctrl);
    grow->rotateValueReverse = true;
    T.Page.Add(grow);
    auto* vis = T.Add<TDAminateVisible>();
    vis->AminateCtrl.Reset(ctrl);
    vis->AminateObj = {a};
    vis->visibleIn = false;
    vis->MaxValue = 0.3;
    a->SetSelected(true);
    auto* show = T.Add<TDButtonVisible>();
    show->SaveSelectObjToList();
    show->UserText = QStringLiteral("点");
    T.Page.UnSelectALL();
    ctrl->SetSelected(true);
    auto* start = T.Add<TDButtonAminateCtrl>();
    start->SaveSelectObjToList();
    auto* value = T.Add<TDButtonValue>();
    value->SetButtonCtrl(var);
    value->Value = 2.5;
    value->AminateSetValue = false;
    T.Page.UnSelectALL();
    ctrl->SetActive(true);
    // A tick before saving makes the stored value and the rotation's angle something other than
    // their starting ones.
    Tick(0.5);
    T.Page.UpdateProperty();

    TTestPage copy;
    const auto [saved, resaved] = SaveAndReopen(copy);
    EXPECT_EQ(saved.toStdString(), resaved.toStdString());
    // Flags are written as the words 是 and 否, and the loop mode as its own text.
    for (const char* key : {"LoopMode=\"运行一次\"", "Retrorse=\"是\"", "Duration=\"2\"",
                            "tMaxValue=\"0.75\"", "AminateSetValue=\"否\"", "UserText=\"点\"",
                            "TraceReverse=\"是\"", "rotateValueReverse=\"是\"", "visibleIn=\"否\"",
                            "MaxAng=\"45\"", "<TDButtonAminateCtrl", "<TDVar"})
        EXPECT_TRUE(saved.contains(QString::fromUtf8(key))) << key;
    // Reading never starts a controller.
    auto* readCtrl = dynamic_cast<TDAminateCtrl*>(copy.Page.Items(ctrl->Index()));
    ASSERT_TRUE(readCtrl);
    EXPECT_FALSE(readCtrl->Active());
    EXPECT_NEAR(readCtrl->value, ctrl->value, 1e-12);
    auto* readRotate = dynamic_cast<TDAminateRotate*>(copy.Page.Items(rotate->Index()));
    ASSERT_TRUE(readRotate);
    // The axis is stored by reference and resolves to the point at the same index in the copy.
    EXPECT_EQ(readRotate->Axis(), copy.Page.Items(a->Index()));
    EXPECT_EQ(readRotate->CurrentAng, rotate->CurrentAng);
}

TEST_F(AnimationTest, OlderAndForeignKeysReadAsTheirDefaults)
{
    pugi::xml_document doc;
    // References in the file are item indices: 0 is the point, 1 the controller and 2 the first
    // variable.
    TPage::ParseXml(QByteArrayLiteral(
                        "<Korvex><TDPoint/><TDAminateCtrl/><TDVar AminateCtrl=\"1\" VarName=\"t\"/>"
                        "<TDAminateRotate AminatePoint=\"0\" AminateCtrl=\"0\"/>"
                        "<TDButton ButtonCtrl=\"2\"/><TDVar AminateCtrl=\"0\"/></Korvex>"),
                    doc);
    T.Page.LoadFromNativeXml(doc, false);
    auto* ctrl = dynamic_cast<TDAminateCtrl*>(T.Page.Items(1));
    ASSERT_TRUE(ctrl);
    // Keys that are missing read as defaults: back-and-forth looping, direction -1 and a stored
    // duration of 0, which plays as 2 s.
    EXPECT_EQ(ctrl->LoopMode, TDAminateCtrl::BackAndForth);
    EXPECT_EQ(ctrl->Direction, -1);
    EXPECT_EQ(ctrl->duration, 0);
    auto* var = dynamic_cast<TDVar*>(T.Page.Items(2));
    ASSERT_TRUE(var);
    EXPECT_EQ(var->tMaxValue, 1);
    EXPECT_EQ(var->AminateCtrl.Get(), ctrl);
    // A reference to an object of the wrong class counts as none, so reading drops the
    // rotation and the second variable, whose controller "0" is a point.
    ASSERT_EQ(T.Page.Count(), 4);
    // A plain TDButton element is read as a value button, which references the variable at index 2
    // and runs to its value by default.
    auto* button = dynamic_cast<TDButtonValue*>(T.Page.Items(3));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->ButtonCtrl(), var);
    EXPECT_TRUE(button->AminateSetValue);
}

} // namespace
