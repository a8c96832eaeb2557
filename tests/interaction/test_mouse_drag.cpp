// Drags of the select tool, headless: what follows the mouse for each kind of object,
// what a drag of the selection moves, and that every drag that changes the page marks
// the document modified. The view is 800 x 600 pixels; in the default 2D view the world
// origin is at the centre pixel (400, 300) and one world unit is 54 pixels.

#include "SelectDragFixture.h"
#include "objects/animation/Aminate.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/calculus/Intervals.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/SpacePoints.h"
#include "objects/curves/Axes.h"
#include "objects/curves/Circle.h"
#include "objects/measures/AngleMeasures.h"
#include "objects/panels/Panel.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/points/TextOnObj.h"
#include "objects/solids/Solids.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class MouseDragTest : public TSelectDragFixture {
protected:
    MouseDragTest() { W.History.Clear(); }

    // Press, a first step at the press pixel, a step to the end; the release is left to
    // the test.
    void DragTo(QPoint from, QPoint to, const THeldKeys& keys = {})
    {
        Press(from, keys);
        Move(from, keys);
        Move(to, keys);
    }
    void Drag(QPoint from, QPoint to, const THeldKeys& keys = {})
    {
        DragTo(from, to, keys);
        Release(to);
    }

    void Switch(TD2D3ViewMode mode)
    {
        W.View.D2D3Switch(mode);
        W.View.PixPerUnitCaculate();
        W.Page.UpdateProperty();
        W.Page.Draw();
    }

    // The document as a file just opened or saved leaves it.
    void Saved() { W.Doc.Modified = false; }
};

// --- objects that follow the mouse along what they stand on

TEST_F(MouseDragTest, ConstrainedPointsFollowTheMouseAndWhatHangsOnThemAtOnce)
{
    struct TCase {
        const char* Name;
        // Builds the point on the segment from (0, 0) to (4, 0), or on a circle of its own;
        // answers it.
        std::function<TDPoint*(TDLine2P*)> Make;
        QVector3D To;       // where the mouse goes, in world units
        QVector3D Expected; // where the point comes to stand
        std::function<double(TDPoint*)> Parameter;
        double ExpectedParameter;
    };
    const auto onLineK = [](TDPoint* p) { return static_cast<TDPointOnLine*>(p)->k; };
    const auto footK = [](TDPoint* p) { return static_cast<TDPointChuiZuOnLine*>(p)->K; };
    const TCase cases[] = {
        {"on a segment",
         [this](TDLine2P* line) { return Add<TDPointOnLine>(line); },
         {3, 0.5f, 0},
         {3, 0, 0},
         onLineK,
         0.75},
        {"on a segment, past its end",
         [this](TDLine2P* line) { return Add<TDPointOnLine>(line); },
         {6, -0.5f, 0},
         {6, 0, 0},
         onLineK,
         1.5},
        {"first of a perpendicular pair",
         [this](TDLine2P* line) { return Add<TDPointChuiZuOnLine>(line->StarPoint(), line, 0); },
         {0.3f, -3, 0},
         {0, -3, 0},
         footK,
         3},
        {"first of a perpendicular pair, to the other side",
         [this](TDLine2P* line) { return Add<TDPointChuiZuOnLine>(line->StarPoint(), line, 0); },
         {0, 1, 0},
         {0, -1, 0},
         footK,
         1},
        {"second of a perpendicular pair",
         [this](TDLine2P* line) { return Add<TDPointChuiZuOnLine>(line->StarPoint(), line, 1); },
         {0, 3.5f, 0},
         {0, 3.5f, 0},
         footK,
         -3.5},
        {"on a circle",
         [this](TDLine2P*) {
             auto* circle = Add<TDCircle2P>(AddPoint(0, 0), AddPoint(2, 0));
             return Add<TDPointOnTrace>(static_cast<TDTrace*>(circle));
         },
         {0, -2.5f, 0},
         {0, -2, 0},
         nullptr,
         0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        W.Page.DeleteALL();
        TDLine2P* line = Add<TDLine2P>(AddPoint(0, 0), AddPoint(4, 0));
        TDPoint* free = AddPoint(-3, 3);
        TDPoint* point = c.Make(line);
        // A segment from the dragged point: it shows the page was drawn after the step.
        TDLine2P* hanging = Add<TDLine2P>(point, AddPoint(-4, -2));
        free->SetSelected(true); // selected before: it must stay where it is
        Saved();
        const QVector3D before = point->Position().toVector3D();

        DragTo(Pixel(point->Position()), Pixel(c.To.x(), c.To.y()));
        const QVector3D at = point->Position().toVector3D();
        if (c.Parameter) {
            EXPECT_TRUE(Near(at, c.Expected, 0.03f));
            EXPECT_NEAR(c.Parameter(point), c.ExpectedParameter, 0.01);
        } else {
            // On the circle's polygon: near the circle, below the centre.
            EXPECT_NEAR(at.length(), 2, 0.01);
            EXPECT_TRUE(Near(at, c.Expected, 0.05f));
        }
        EXPECT_NE(at, before);
        EXPECT_EQ(hanging->Va().toVector3D(), at) << "drawn at once";
        EXPECT_EQ(free->Position().toVector3D(), QVector3D(-3, 3, 0));
        EXPECT_TRUE(W.Doc.Modified);
        Release(Pixel(c.To.x(), c.To.y()));
    }
}

TEST_F(MouseDragTest, AngleMarkRadiusFollowsTheMouseButNotBelowItsLeast)
{
    TDPoint* a = AddPoint(3, 0);
    TDPoint* c = AddPoint(0, 0);
    TDPoint* b = AddPoint(0, 3);
    auto* mark = Add<TDAngLab>(a, c, b);
    TDPoint* free = AddPoint(-3, -3);
    free->SetSelected(true);
    Saved();
    const float r = float(mark->Radious) - 0.01f;
    const QPoint onRing = Pixel(r * 0.7071f, r * 0.7071f);
    DragTo(onRing, Pixel(1.5f, 1.5f));
    ASSERT_EQ(Mouse.MouseDownPickedObj(), mark);
    EXPECT_NEAR(mark->Radious, std::sqrt(4.5) + 0.02, 0.03);
    EXPECT_TRUE(W.Doc.Modified);
    Move(Pixel(0.1f, 0.1f));
    EXPECT_EQ(mark->Radious, TDAngLab::MinRadious);
    EXPECT_EQ(free->Position().toVector3D(), QVector3D(-3, -3, 0));
    EXPECT_EQ(a->Position().toVector3D(), QVector3D(3, 0, 0));
    Release(Pixel(0.1f, 0.1f));

    // The radius is the mark's own: a dialog that holds drags does not hold it.
    Window.Blocked = true;
    Drag(Pixel(0.3f, 0.3f), Pixel(1, 1));
    EXPECT_NEAR(mark->Radious, std::sqrt(2.0) + 0.02, 0.03);
}

TEST_F(MouseDragTest, IntervalMarkDragsAloneAndAPanelDragLeavesItAlone)
{
    auto* mark = Add<TDInEqu>();
    mark->RightInfinite = true;
    mark->UpdateProperty();
    auto* panel = Add<TDPanel>();
    panel->SetDisplayText(QStringLiteral("面板"));
    panel->SetLeft(100);
    panel->SetTop(100);
    panel->UpdateProperty();
    panel->SetSelected(true);
    Saved();
    const double height = mark->HeightValue;
    const double width = mark->WidthValue;

    const QPoint onBar = Pixel(0, float(height));
    DragTo(onBar, onBar + QPoint(27, -54));
    ASSERT_EQ(Mouse.MouseDownPickedObj(), mark);
    EXPECT_NEAR(mark->HeightValue, height + 1, 1e-3) << "one unit up";
    EXPECT_NEAR(mark->WidthValue, width + 0.5, 1e-3) << "the infinite arm stretched";
    EXPECT_EQ(QPoint(panel->Left(), panel->Top()), QPoint(100, 100));
    EXPECT_TRUE(W.Doc.Modified);
    // Far to the left the arm stops at 1; it grows again once the mouse is back past the
    // place where it stopped.
    Move(onBar + QPoint(27 - 54 * 10, -54));
    EXPECT_EQ(mark->WidthValue, 1.0);
    Move(onBar + QPoint(27 - 54, -54));
    EXPECT_EQ(mark->WidthValue, 1.0);
    Move(onBar + QPoint(27 + 27, -54));
    EXPECT_NEAR(mark->WidthValue, 1.5, 1e-3);
    Release(onBar);

    // A drag of the panel moves the panel only, though the mark is selected too.
    ASSERT_TRUE(mark->Selected());
    const double h = mark->HeightValue;
    Drag({110, 105}, {130, 145});
    EXPECT_EQ(QPoint(panel->Left(), panel->Top()), QPoint(120, 140));
    EXPECT_EQ(mark->HeightValue, h);
}

TEST_F(MouseDragTest, AxisEndLengthensTheAxisAndItsBodyMovesNothing)
{
    W.View.PixPerUnitCaculate();
    auto* axes = Add<TDAxe>();
    auto* x = Add<TD3X>(axes);
    x->CreateLabel(true);
    TDPoint* free = AddPoint(-2, 3);
    free->SetSelected(true);
    Saved();
    const float end = x->GetVb().x();

    DragTo(Pixel(end - 0.2f, 0), Pixel(end + 2, 0.3f));
    ASSERT_EQ(Mouse.MouseDownPickedObj(), x);
    EXPECT_TRUE(x->pickingEnd);
    EXPECT_NEAR(x->GetVb().x(), end + 2, 0.05);
    EXPECT_TRUE(W.Doc.Modified);
    Release(Pixel(end + 2, 0.3f));

    // Grabbed between its ends, the axis neither moves nor moves what is selected.
    const QVector3D origin = axes->Position().toVector3D();
    Drag(Pixel(3, 0), Pixel(4, 2));
    EXPECT_FALSE(x->pickingEnd || x->pickingStar);
    EXPECT_NEAR(x->GetVb().x(), end + 2, 0.05);
    EXPECT_EQ(axes->Position().toVector3D(), origin);
    EXPECT_EQ(free->Position().toVector3D(), QVector3D(-2, 3, 0));
}

// --- moving the selection

TEST_F(MouseDragTest, SelectionMovesCirclePointsAndAnAxisSystemEachOnceIn2D)
{
    TDPoint* centre = AddPoint(0, 0);
    TDPoint* through = AddPoint(2, 0);
    TDPoint* other = AddPoint(-3, -2);
    auto* twoPoint = Add<TDCircle2P>(centre, through);
    auto* onePoint = Add<TDCircle1P>(centre, 1.0, 360, 0);
    auto* segment = Add<TDLine2P>(through, other);
    auto* axes = Add<TDAxe>();
    axes->SetPosition(TVector4f(-5, 2, 0, 1));
    auto* y = Add<TD3Y>(axes);
    TDPoint* grabbed = AddPoint(4, -3);
    for (TShapeObj* obj : std::initializer_list<TShapeObj*>{twoPoint, onePoint, segment, y, centre,
                                                            through, grabbed})
        obj->SetSelected(true);
    Saved();
    Drag(Pixel(4, -3), Pixel(5, -1));
    const QVector3D d(1, 2, 0);
    EXPECT_TRUE(Near(grabbed->Position().toVector3D(), QVector3D(4, -3, 0) + d));
    EXPECT_TRUE(Near(centre->Position().toVector3D(), d));
    EXPECT_TRUE(Near(through->Position().toVector3D(), QVector3D(2, 0, 0) + d));
    EXPECT_TRUE(Near(other->Position().toVector3D(), QVector3D(-3, -2, 0) + d));
    EXPECT_TRUE(Near(axes->Position().toVector3D(), QVector3D(-5, 2, 0) + d));
    EXPECT_EQ(W.Ui.Notes.last(), "移动对象");
    EXPECT_TRUE(W.Doc.Modified);

    // The world axes stay where they are.
    axes->WorldAxe = true;
    Drag(Pixel(5, -1), Pixel(6, -1));
    EXPECT_TRUE(Near(axes->Position().toVector3D(), QVector3D(-5, 2, 0) + d));
    EXPECT_TRUE(Near(grabbed->Position().toVector3D(), QVector3D(6, -1, 0)));
}

TEST_F(MouseDragTest, In3DSolidsMoveWithTheKeysAndAnAxisSystemWithTheMouse)
{
    Switch(TD2D3ViewMode::vD3yUp);
    auto* cube = Add<TDCube>();
    cube->SetPosition(TVector4f(0, 0, 0, 0));
    auto* axes = Add<TDAxe>();
    auto* x = Add<TD3X>(axes);
    x->SetSelected(true);
    W.Page.UpdateProperty();
    W.Page.Draw();

    struct TCase {
        const char* Keys;
        THeldKeys Held;
        bool X, Y, Z; // which coordinates of the cube change
    };
    const TCase cases[] = {
        {"none", {}, false, false, false},
        {"Ctrl", {.Ctrl = true}, true, false, true},
        {"Y", {.Y = true}, false, true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Keys);
        cube->SetPosition(TVector4f(0, 0, 0, 0));
        axes->SetPosition(TVector4f(0, 0, 0, 1));
        W.Page.Draw();
        Saved();
        Drag(Pixel(0, 0, 0), Pixel(0, 0, 0) + QPoint(30, -20), c.Held);
        ASSERT_EQ(Mouse.MouseDownPickedObj(), cube);
        const QVector3D p = cube->Position().toVector3D();
        EXPECT_EQ(p.x() != 0, c.X);
        EXPECT_EQ(p.y() != 0, c.Y);
        EXPECT_EQ(p.z() != 0, c.Z);
        EXPECT_NE(axes->Position().toVector3D(), QVector3D(0, 0, 0))
            << "an axis system takes the whole step";
        EXPECT_TRUE(W.Doc.Modified);
    }
}

// --- the document notes every change the mouse makes

TEST_F(MouseDragTest, EveryDragThatChangesThePageMarksTheDocumentModified)
{
    struct TCase {
        const char* Name;
        // Builds the page; answers where the drag starts and ends.
        std::function<std::pair<QPoint, QPoint>()> Make;
    };
    const TCase cases[] = {
        {"free point",
         [this] {
             return std::pair{Pixel(AddPoint(1, 1)->Position()), Pixel(2, 2)};
         }},
        {"segment",
         [this] {
             Add<TDLine2P>(AddPoint(0, 0), AddPoint(4, 0));
             return std::pair{Pixel(2, 0), Pixel(2, 2)};
         }},
        {"label",
         [this] {
             TDPoint* a = AddPoint(0, 0);
             const QPoint label = a->LabObj->DLabel->Position().toPoint();
             return std::pair{label, label + QPoint(-30, -10)};
         }},
        {"panel",
         [this] {
             auto* panel = Add<TDPanel>();
             panel->SetDisplayText(QStringLiteral("面板"));
             panel->SetLeft(100);
             panel->SetTop(100);
             panel->UpdateProperty();
             return std::pair{QPoint(110, 105), QPoint(150, 125)};
         }},
        {"animation line, which records no undo step",
         [this] {
             auto* ctrl = Add<TDAminateCtrl>();
             auto* shown = Add<TDAminateVisible>();
             shown->AminateCtrl.Reset(ctrl);
             shown->AminateObj.emplace_back(AddPoint(0, 0));
             W.Page.UpdateProperty();
             const QPoint on(shown->Left() + 5, shown->Top() + shown->Height / 2);
             return std::pair{on, on + QPoint(20, 10)};
         }},
        {"controller knob",
         [this] {
             auto* ctrl = Add<TDAminateCtrl>();
             ctrl->SetLeft(100);
             ctrl->SetTop(50);
             ctrl->UpdateProperty();
             return std::pair{QPoint(133, 60), QPoint(180, 60)};
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        W.Page.DeleteALL();
        const auto [from, to] = c.Make();
        W.Page.UnSelectALL();
        Saved();
        Press(from);
        Release(from);
        ASSERT_NE(Mouse.FocusObj(), nullptr) << "the drag starts on the object";
        EXPECT_FALSE(W.Doc.Modified) << "a click changes nothing";
        Drag(from, to);
        EXPECT_TRUE(W.Doc.Modified);
    }
}

TEST_F(MouseDragTest, TextToolShowingOrHidingANameMarksTheDocumentModified)
{
    TDPoint* a = AddPoint(0, 0);
    Mouse.SetTools({.Tool = TMouseTool::Text});
    Saved();
    Press(Pixel(0, 0));
    Release(Pixel(0, 0));
    EXPECT_FALSE(a->ShowText());
    EXPECT_TRUE(W.Doc.Modified);
}

} // namespace
