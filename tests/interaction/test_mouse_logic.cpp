// The mouse as a state machine, without a window: a headless page and view fed with
// event records. The view is 800 x 600 pixels; in the default 2D view the world origin
// is at the centre pixel (400, 300) and one world unit is 54 pixels.

#include "interaction/MouseInteraction.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/curves/Circle.h"
#include "objects/panels/Panel.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/points/TextOnObj.h"
#include "support/HeadlessUi.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

// Records what the mouse asks of the window.
class TRecordingWindow : public TMouseWindow {
public:
    // Each override only records what was asked, with no window behind it, so a test can read
    // afterwards which menu, cursor, status text, property request, text request or pen picture
    // the mouse produced.
    void RefreshMenus() override { ++Refreshes; }
    void SetStatusText(const QString& text) override { Status = text; }
    void SetViewCursor(Qt::CursorShape shape) override { Cursor = shape; }
    void ShowPopupMenu(const TPopupRequest& request) override { Popups.push_back(request); }
    void ShowProperty(TShapeObj* obj) override { Properties.push_back(obj); }
    void ShowAddText(const QPoint& at) override { AddTexts.push_back(at); }
    void AddPicture(const TPenPicture& picture) override { Pictures.push_back(picture); }

    // Counts the menu refreshes; Status, Cursor and the vectors below keep only the most recent
    // value or the full sequence of requests, in the order they arrived.
    int Refreshes = 0;
    QString Status;
    Qt::CursorShape Cursor = Qt::ArrowCursor;
    std::vector<TPopupRequest> Popups;
    std::vector<TShapeObj*> Properties;
    std::vector<QPoint> AddTexts;
    std::vector<TPenPicture> Pictures;
};

// The held-buttons mask passed with moves inside a drag; a move sent without it is a plain hover.
constexpr Qt::MouseButtons kLeft = Qt::LeftButton;
// Default for every helper below, so a gesture carries no held letter or Ctrl key unless a test
// passes one.
const THeldKeys kNoKeys{};

::testing::AssertionResult Near(const QVector3D& actual, const QVector3D& expected)
{
    // Compares by the distance between the two vectors, so rounding in projection and
    // unprojection, well below a thousandth of a unit, still passes; on failure only the actual
    // vector is printed.
    if ((actual - expected).length() < 1e-3f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x() << ", " << actual.y() << ", " << actual.z() << ")";
}

class MouseLogicTest : public ::testing::Test {
protected:
    // Every test starts from an 800 x 600 view in 2D mode with an empty undo history, so setup
    // leaves no step to undo and the first step a test sees is its own.
    MouseLogicTest()
    {
        W.View.SetViewportSize(800, 600);
        W.View.D2D3Switch(TD2D3ViewMode::vD2); // an empty page gets the snapping grid
        W.History.Clear();
        // The page is handed over last, once the view and history it uses are in their starting
        // state.
        Mouse.SetPage(&W.Page);
    }

    static TMouseRecord Record(QPoint p, Qt::MouseButton button, Qt::MouseButtons held,
                               const THeldKeys& keys, Qt::KeyboardModifiers mods = {})
    {
        // The field order follows TMouseRecord: position, the button that changed, the buttons
        // held, Qt modifiers, and the held letter keys.
        return {p.x(), p.y(), button, held, mods, keys};
    }
    void Press(QPoint p, const THeldKeys& keys = kNoKeys, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers mods = {})
    {
        // The pressed button also goes in as the only held button, as a real press would report.
        Mouse.MouseDown(Record(p, button, button, keys, mods));
    }
    void Move(QPoint p, Qt::MouseButtons held = {}, const THeldKeys& keys = kNoKeys)
    {
        // No button changes on a move; whether it counts as a drag depends only on the held mask.
        Mouse.MouseMove(Record(p, Qt::NoButton, held, keys));
    }
    void Release(QPoint p, Qt::MouseButton button = Qt::LeftButton)
    {
        // After a release no button is held any more, so the held mask is empty.
        Mouse.MouseUp(Record(p, button, {}, kNoKeys));
    }
    void Click(QPoint p, const THeldKeys& keys = kNoKeys, Qt::KeyboardModifiers mods = {})
    {
        // Press and release at the same pixel with no move between, so the mouse never sees a
        // drag.
        Press(p, keys, Qt::LeftButton, mods);
        Release(p);
    }
    // Press, a first drag step at the press pixel (which only fixes where the drag
    // starts), a step to the end, release.
    void Drag(QPoint from, QPoint to, const THeldKeys& keys = kNoKeys)
    {
        Press(from, keys);
        Move(from, kLeft, keys);
        Move(to, kLeft, keys);
        Release(to);
    }

    // Maps a world point to its view pixel: through the grid object's local-to-absolute transform,
    // then the view projection. If the projection fails the test is marked failed and (0, 0) comes
    // back. In the default 2D view, Pixel(2, 1) is (400 + 2*54, 300 - 54) = (508, 246).
    QPoint Pixel(const TVector4f& world)
    {
        const TVector4f absolute =
            W.View.Parts().GLXYZGrid1->LocalToAbsolute(TVector4f(world.toVector3D(), 1.0f));
        int x = 0, y = 0;
        EXPECT_TRUE(W.View.WordToScreen(absolute, x, y));
        return {x, y};
    }
    // The z defaults to 0, the plane of the 2D page.
    QPoint Pixel(float x, float y, float z = 0) { return Pixel(TVector4f(x, y, z, 1)); }

    TDPoint* AddPoint(float x, float y, float z = 0)
    {
        // Built and added straight to the page, bypassing the mouse, so it records no note and no
        // undo step.
        auto* point = new TDPoint(&W.Page, TVector4f(x, y, z, 1));
        W.Page.Add(point);
        return point;
    }
    TDLine2P* AddSegment(TDPoint* a, TDPoint* b)
    {
        // The segment is updated and drawn at once so its geometry is current before any mouse
        // event reaches it.
        auto* line = new TDLine2P(&W.Page, a, b);
        W.Page.Add(line);
        line->UpdateProperty();
        line->Draw();
        return line;
    }
    TDPanel* AddPanel(int left, int top)
    {
        // Text and position are set before UpdateProperty, so the panel's size and place are
        // computed from them.
        auto* panel = new TDPanel(&W.Page);
        panel->SetDisplayText(QStringLiteral("面板"));
        panel->SetLeft(left);
        panel->SetTop(top);
        panel->UpdateProperty();
        W.Page.Add(panel);
        return panel;
    }
    // Looks a point up by its name; tests compare against null to tell whether it exists.
    TDPoint* Point(const char* name) { return W.Page.HasObj<TDPoint>(QLatin1String(name)); }
    // The first click of a line or circle: with which tool, where, and how many objects it
    // makes.
    struct TFirstClick {
        const char* Name;
        TMouseTools Tools;
        QPoint First;
        // How many objects the first click adds to the page: 1 when it makes a new point, 0 when
        // it lands on a point that already exists.
        int Made;
    };
    void Use(TMouseTool tool, TPenMode pen = TPenMode::Free)
    {
        // Only the tool and the pen mode are set; every other member of the tool set takes its
        // default, so no circle mode is chosen.
        Mouse.SetTools({.Tool = tool, .Pen = pen});
    }
    void Switch(TD2D3ViewMode mode)
    {
        // After a mode switch the pixels per unit are recomputed and the page is updated and
        // drawn, so objects' screen places match the new view before any hit test.
        W.View.D2D3Switch(mode);
        W.View.PixPerUnitCaculate();
        W.Page.UpdateProperty();
        W.Page.Draw();
    }

    THeadlessWindow W;
    TRecordingWindow Window;
    TMouseInteraction Mouse{W.View, W.History, Window};
};

// --- the point tool

TEST_F(MouseLogicTest, PointToolNearTheCentreMakesOneSnappedPoint)
{
    Use(TMouseTool::Point);
    // (403, 297) is 3 pixels right of and above the centre, about (0.056, 0.056) in world units,
    // which the grid snaps to the origin.
    Move({403, 297});
    EXPECT_EQ(Window.Status, "x:0.00 y:0.00 z:0.00") << "snapped in the status bar too";
    Click({403, 297});
    ASSERT_EQ(W.Page.ObjCount<TDPoint>(), 1);
    EXPECT_EQ(Point("A")->Position().toVector3D(), QVector3D(0, 0, 0));
    EXPECT_EQ(W.Ui.Notes.last(), "添加点“A”");
    // A completed point leaves snapshots enabled, unlike the first click of a line.
    EXPECT_TRUE(W.History.BackupEnable());
}

TEST_F(MouseLogicTest, PointToolCopiesAPickedPointAndReusesOneAtTheSnappedSpot)
{
    struct TCase {
        const char* Grid;
        QPoint Offset; // from the point's pixel
        int Points;    // afterwards
        const char* NewName;
    };
    const TCase cases[] = {
        {"ShowAndAlign", {0, 0}, 2, "A'"},  // on the point: a copy at the same place
        {"ShowAndAlign", {-10, 10}, 1, ""}, // off it, snapping to it: the point itself
        {"Show", {-10, 10}, 2, "B"},        // off it, without snapping: a new point there
    };
    for (const TCase& c : cases) {
        // Each case starts on an empty page, so the fixed point is always A and the name of the
        // next new point is predictable.
        W.Page.DeleteALL();
        W.Page.GridMode = QLatin1String(c.Grid);
        TDPoint* a = AddPoint(2, 1);
        const int notes = W.Ui.Notes.size();
        Use(TMouseTool::Point);
        // An offset of (-10, 10) is about 0.19 units from the point on each axis: near enough to
        // snap to it when the grid aligns, far enough to make a new point when it only shows.
        Click(Pixel(2, 1) + c.Offset);
        EXPECT_EQ(W.Page.ObjCount<TDPoint>(), c.Points) << c.Grid;
        EXPECT_TRUE(W.History.BackupEnable());
        if (c.Points == 1) {
            EXPECT_EQ(W.Ui.Notes.size(), notes) << "nothing made, nothing recorded";
            continue;
        }
        // Read as the object made by the click, the second on the page after A.
        const auto* made = static_cast<TDPoint*>(W.Page.Items(1));
        EXPECT_EQ(made->Text(), c.NewName);
        const float distance = (made->Position() - a->Position()).toVector3D().length();
        // The distance is exactly zero only for the copy A' made on top of A; the new point B lies
        // off it.
        EXPECT_EQ(distance == 0.0f, QLatin1String(c.NewName) == "A'") << c.NewName;
    }
}

// A click of the point tool that makes nothing (it falls on the snapped spot of a point,
// on the point's name or beside it) records no undo step: the steps before it stay
// undoable and a redo stays possible.
TEST_F(MouseLogicTest, PointToolClickThatMakesNothingRecordsNothing)
{
    W.Page.GridMode = QStringLiteral("ShowAndAlign");
    // Forty named points in 8 columns and 5 rows, x from -4 to 3 and y from -2 to 2; point 20 sits
    // at the origin that the clicks circle around.
    for (int i = 0; i < 40; ++i)
        AddPoint(float(i % 8) - 4, float(i / 8) - 2)->SetShowText(true);
    W.Page.UpdateProperty();
    W.Page.Draw();
    // A recorded step before the clicks, so the step ID and the redo state have something fixed to
    // compare against.
    W.History.Backup(QStringLiteral("start"), true);
    Use(TMouseTool::Point);
    const QPoint at = Pixel(0, 0);
    int clicks = 0;
    // Steps of 3 from -20 to 19 on each axis: 14 by 14 = 196 clicks around the origin point.
    for (int dy = -20; dy <= 20; dy += 3)
        for (int dx = -20; dx <= 20; dx += 3) {
            const int objects = W.Page.Count();
            const int step = W.History.CurrentID();
            const bool redo = W.History.CanRedo();
            const int notes = W.Ui.Notes.size();
            Click(at + QPoint(dx, dy));
            if (W.Page.Count() != objects) {
                // A click that did make a point is undone at once, so each following click starts
                // from the same page and history.
                W.History.Restore(-1);
                ASSERT_EQ(W.Page.Count(), objects) << dx << "," << dy;
                continue;
            }
            ++clicks;
            EXPECT_EQ(W.History.CurrentID(), step) << "at " << dx << "," << dy;
            EXPECT_EQ(W.History.CanRedo(), redo) << "at " << dx << "," << dy;
            EXPECT_EQ(W.Ui.Notes.size(), notes) << "at " << dx << "," << dy;
            EXPECT_TRUE(W.History.BackupEnable());
        }
    EXPECT_GT(clicks, 0) << "some clicks fall on the snapped spot or a name";
}

// --- the line tool

TEST_F(MouseLogicTest, LineToolTwoClicksMakeASegmentWithOneSnapshot)
{
    Use(TMouseTool::Line);
    // The first click makes point A and waits; nothing is built yet.
    Click(Pixel(0, 0));
    EXPECT_FALSE(W.History.BackupEnable()) << "suspended while the line is unfinished";
    Move(Pixel(1, 1));
    EXPECT_TRUE(W.View.Parts().GLLinesPublic->Visible) << "the preview follows the mouse";
    const int notes = W.Ui.Notes.size();
    Click(Pixel(3, 2));

    ASSERT_EQ(W.Page.ObjCount<TDLine2P>(), 1);
    // The first segment on the page; false is passed as in every lookup of this kind here.
    const auto* line = W.Page.HasObj<TDLine2P>(1, false);
    EXPECT_EQ(line->StarPoint(), Point("A"));
    EXPECT_TRUE(Near(line->EndPoint()->Position().toVector3D(), QVector3D(3, 2, 0)));
    // Only one note comes with the second click, though it made point B and the segment AB
    // together.
    EXPECT_EQ(W.Ui.Notes.mid(notes), QStringList{"添加线段AB"});
    EXPECT_TRUE(W.History.BackupEnable());
    // After the segment is built no first point is held any more.
    EXPECT_EQ(Mouse.AddPoint1(), nullptr);
    EXPECT_FALSE(W.View.Parts().GLLinesPublic->Visible);
}

TEST_F(MouseLogicTest, PointToolOnASegmentPlacesAPointThatStaysOnIt)
{
    TDPoint* a = AddPoint(0, 0);
    TDPoint* b = AddPoint(4, 0);
    AddSegment(a, b);
    Use(TMouseTool::Point);
    const int notes = W.Ui.Notes.size();
    // The click is a quarter of the way along AB from (0, 0) to (4, 0), so the new point gets k =
    // 1 / 4 = 0.25.
    Click(Pixel(1, 0));

    ASSERT_EQ(W.Page.ObjCount<TDPointOnLine>(), 1);
    auto* on = W.Page.HasObj<TDPointOnLine>(1, false);
    EXPECT_NEAR(on->k, 0.25, 1e-3);
    EXPECT_TRUE(Near(on->Position().toVector3D(), QVector3D(1, 0, 0)));
    EXPECT_EQ(W.Ui.Notes.mid(notes), QStringList{QStringLiteral("添加点") + on->Text()});
    EXPECT_TRUE(W.History.BackupEnable());

    // Moving B to (4, 4) makes the point, still at k = 0.25, follow to (0.25 * 4, 0.25 * 4) = (1,
    // 1).
    b->SetPosition(TVector4f(4, 4, 0, 1));
    W.Page.Draw();
    EXPECT_TRUE(Near(on->Position().toVector3D(), QVector3D(1, 1, 0))) << "it follows its line";
    EXPECT_TRUE(on->PointOnLine(W.Page.HasObj<TDLine2P>(1, false)));
}

TEST_F(MouseLogicTest, CircleToolBuildsByCentreAndPointOrByCentreAndRadius)
{
    Mouse.SetTools({.Tool = TMouseTool::Circle, .Circle = TCircleMode::CentreAndPoint});
    Click(Pixel(0, 0));
    EXPECT_FALSE(W.History.BackupEnable()) << "suspended while the circle is unfinished";
    Move(Pixel(0, 2));
    const TGLLines& preview = *W.View.Parts().GLLinesPublic;
    ASSERT_TRUE(preview.Visible);
    // 61 nodes close the circle in 60 steps of 6 degrees, so node 15 lies at 15 * 6 = 90 degrees:
    // (0, 2) for radius 2 about the origin.
    ASSERT_EQ(preview.Nodes().size(), 61u);
    EXPECT_TRUE(Near(preview.Nodes()[15].Position, QVector3D(0, 2, 0))) << "radius 2 at 90 degrees";
    int notes = W.Ui.Notes.size();
    Click(Pixel(0, 2));
    ASSERT_EQ(W.Page.ObjCount<TDCircle2P>(), 1);
    const auto* c2 = W.Page.HasObj<TDCircle2P>(1, false);
    // The second click made point B, which the circle passes through.
    EXPECT_EQ(c2->ControlPoint(), Point("B"));
    EXPECT_EQ(W.Ui.Notes.mid(notes), QStringList{QStringLiteral("添加") + c2->Text()});
    EXPECT_TRUE(W.History.BackupEnable());
    EXPECT_FALSE(preview.Visible);

    Mouse.SetTools({.Tool = TMouseTool::Circle, .Circle = TCircleMode::CentreAndRadius});
    Click(Pixel(-3, 0));
    Move(Pixel(0, 4));
    notes = W.Ui.Notes.size();
    const int points = W.Page.ObjCount<TDPoint>();
    // The radius is the distance from the centre (-3, 0) to the click (0, 4): sqrt(3*3 + 4*4) = 5.
    Click(Pixel(0, 4));
    ASSERT_EQ(W.Page.ObjCount<TDCircle1P>(), 1);
    const auto* c1 = W.Page.HasObj<TDCircle1P>(1, false);
    EXPECT_NEAR(c1->R, 5, 1e-3);
    EXPECT_EQ(W.Page.ObjCount<TDPoint>(), points) << "the radius needs no second point";
    EXPECT_EQ(W.Ui.Notes.mid(notes), QStringList{QStringLiteral("添加") + c1->Text()});
    EXPECT_TRUE(W.History.BackupEnable());

    // A drag builds a circle through the release point in either mode.
    Drag(Pixel(2, 2), Pixel(3, 2));
    EXPECT_EQ(W.Page.ObjCount<TDCircle2P>(), 2);
    EXPECT_EQ(W.Page.ObjCount<TDCircle1P>(), 1);

    // No circle item checked: the circle tool builds nothing.
    Mouse.SetTools({.Tool = TMouseTool::Circle});
    const int count = W.Page.Count();
    Click(Pixel(-2, -2));
    EXPECT_EQ(W.Page.Count(), count);
}

TEST_F(MouseLogicTest, SecondClickOnTheFirstPointBuildsNothing)
{
    Use(TMouseTool::Line);
    Click(Pixel(1, 1));
    // The same pixel hits point A again, which cannot close a line on itself.
    Click(Pixel(1, 1));
    EXPECT_EQ(W.Page.ObjCount<TDPoint>(), 1);
    EXPECT_EQ(W.Page.ObjCount<TDLine2P>(), 0);
    EXPECT_EQ(Mouse.AddPoint1(), Point("A")) << "still waiting for the second point";

    // A click on a different spot ends the wait with the segment.
    Click(Pixel(-2, 1));
    EXPECT_EQ(W.Page.ObjCount<TDLine2P>(), 1);
}

TEST_F(MouseLogicTest, LineToolDragMakesBothPointsAndTheSegmentInOneGesture)
{
    Use(TMouseTool::Line);
    Drag(Pixel(0, 0), Pixel(2, -1));
    EXPECT_EQ(W.Page.ObjCount<TDPoint>(), 2);
    ASSERT_EQ(W.Page.ObjCount<TDLine2P>(), 1);
    EXPECT_EQ(W.Page.HasObj<TDLine2P>(1, false)->Text(), "AB");
    EXPECT_TRUE(W.History.BackupEnable());

    // A twitch of at most 3 pixels is a click: the line waits for a second click.
    Drag(Pixel(0, 2), Pixel(0, 2) + QPoint(2, 2));
    EXPECT_EQ(W.Page.ObjCount<TDLine2P>(), 1);
    EXPECT_NE(Mouse.AddPoint1(), nullptr);
}

TEST_F(MouseLogicTest, AnUnfinishedLineIsForgottenWithItsSuspendedSnapshots)
{
    struct TWay {
        const char* Name;
        std::function<void()> Forget;
    };
    // Two ways to drop a line that is waiting: change the tool, or empty the page and move the
    // mouse.
    const TWay ways[] = {
        {"tool change", [this] { Use(TMouseTool::Select); }},
        {"page emptied",
         [this] {
             W.Page.DeleteALL();
             Move({10, 10});
         }},
    };
    for (const TWay& way : ways) {
        Use(TMouseTool::Line);
        Click(Pixel(0, 0));
        ASSERT_FALSE(W.History.BackupEnable()) << way.Name;
        // Whichever way is taken, the first point must be forgotten and snapshots turned back on.
        way.Forget();
        EXPECT_EQ(Mouse.AddPoint1(), nullptr) << way.Name;
        EXPECT_TRUE(W.History.BackupEnable()) << way.Name;
    }
}

// Cancelling a line or circle that waits for its second click takes back that first click
// only: the point it made goes, a point it found stays, what was there before stays,
// snapshots are on again and nothing is recorded; the next two clicks build as usual.
TEST_F(MouseLogicTest, CancellingAWaitingConstructionTakesBackItsFirstClickOnly)
{
    // Segment from A at (-2, 0) to B at (2, 0): a click at (-2, 0) finds A, while a click at (1,
    // 0) makes a new point on the segment.
    AddSegment(AddPoint(-2, 0), AddPoint(2, 0));
    W.History.Backup(QStringLiteral("segment"), true);
    const TFirstClick cases[] = {
        {"line on empty space", {.Tool = TMouseTool::Line}, Pixel(1, 2), 1},
        {"circle about a point",
         {.Tool = TMouseTool::Circle, .Circle = TCircleMode::CentreAndPoint},
         Pixel(-2, 0),
         0},
        {"circle by radius about a point on the segment",
         {.Tool = TMouseTool::Circle, .Circle = TCircleMode::CentreAndRadius},
         Pixel(1, 0),
         1},
    };
    for (const TFirstClick& t : cases) {
        SCOPED_TRACE(t.Name);
        const int count = W.Page.Count();
        const int step = W.History.CurrentID();
        // Cancel returns false when no construction is waiting, and returns true after a first
        // click below.
        EXPECT_FALSE(Mouse.CancelConstruction()) << "nothing waits";
        Mouse.SetTools(t.Tools);
        Click(t.First);
        ASSERT_EQ(W.Page.Count(), count + t.Made);
        EXPECT_TRUE(Mouse.ConstructionWaiting());

        EXPECT_TRUE(Mouse.CancelConstruction());
        EXPECT_EQ(W.Page.Count(), count);
        EXPECT_NE(Point("A"), nullptr);
        EXPECT_FALSE(Mouse.ConstructionWaiting());
        EXPECT_EQ(Mouse.AddPoint1(), nullptr);
        EXPECT_FALSE(W.View.Parts().GLLinesPublic->Visible) << "no preview left";
        EXPECT_TRUE(W.History.BackupEnable());
        // The step ID is unchanged: neither the first click nor the cancel added a step.
        EXPECT_EQ(W.History.CurrentID(), step) << "nothing recorded";

        // After the cancel, two clicks build from scratch: at least two new points plus the line
        // or circle, hence more than count + 1 objects.
        Click(Pixel(3, 3));
        Move(Pixel(4, 3));
        Click(Pixel(4, 3));
        EXPECT_GT(W.Page.Count(), count + 1);
        EXPECT_EQ(W.History.CurrentID(), step + 1) << "the construction is one step";
        // That construction is undone so the next case starts from the same page.
        W.History.Restore(-1);
        EXPECT_EQ(W.Page.Count(), count);
    }

    // With Ctrl held the selection stays through the first click, and through the cancel.
    TDLine2P* ab = W.Page.HasObj<TDLine2P>(1, false);
    ab->SetSelected(true);
    Use(TMouseTool::Line);
    // Ctrl travels as a Qt modifier here rather than as a held key.
    Click(Pixel(1, 2), kNoKeys, Qt::ControlModifier);
    ASSERT_TRUE(Mouse.ConstructionWaiting());
    EXPECT_TRUE(Mouse.CancelConstruction());
    EXPECT_EQ(W.Page.SelectList, std::vector<TShapeObj*>{ab});
}

// A line or circle left after its first click (another tool taken, the page switched, a
// redo) keeps the point that click made as a step of its own: undo takes back that point
// only, and redo brings it back. A first click on a point that was there records nothing.
TEST_F(MouseLogicTest, AConstructionLeftAfterItsFirstClickKeepsItsPointAsAStep)
{
    AddSegment(AddPoint(-2, 0), AddPoint(2, 0));
    W.History.Backup(QStringLiteral("segment"), true);
    const TFirstClick cases[] = {
        {"line on empty space", {.Tool = TMouseTool::Line}, Pixel(1, 2), 1},
        {"circle on the segment",
         {.Tool = TMouseTool::Circle, .Circle = TCircleMode::CentreAndPoint},
         Pixel(1, 0),
         1},
        {"line from a point", {.Tool = TMouseTool::Line}, Pixel(-2, 0), 0},
    };
    for (const TFirstClick& t : cases) {
        SCOPED_TRACE(t.Name);
        // The page is compared as saved text, so any stored change, not only the object count,
        // would show.
        const QByteArray before = W.Page.SavePageToString();
        const int step = W.History.CurrentID();
        Mouse.SetTools(t.Tools);
        Click(t.First);
        ASSERT_TRUE(Mouse.ConstructionWaiting());
        const QByteArray waiting = W.Page.SavePageToString();
        // Switching tools leaves the construction that is waiting.
        Use(TMouseTool::Select);
        EXPECT_FALSE(Mouse.ConstructionWaiting());
        EXPECT_TRUE(W.History.BackupEnable());
        EXPECT_EQ(W.Page.SavePageToString(), waiting) << "the point is kept on the page";
        if (t.Made == 0) {
            EXPECT_EQ(W.History.CurrentID(), step) << "nothing was made: no step";
            continue;
        }
        // A kept point becomes exactly one step, with nothing after it left to redo.
        ASSERT_EQ(W.History.CurrentID(), step + 1) << "the point is no step of its own";
        EXPECT_FALSE(W.History.CanRedo());
        // Undo takes the page back to before the first click; redo restores the point.
        W.History.Restore(-1);
        EXPECT_EQ(W.Page.SavePageToString(), before);
        W.History.Restore(+1);
        EXPECT_EQ(W.Page.SavePageToString(), waiting) << "redo lost the point";
        W.History.Restore(-1);
    }
}

// A turn of the view while a line waits is no step: left (by an undo, another tool or a
// redo) the line records nothing but what its first click made, and a redo still redoes.
TEST_F(MouseLogicTest, ALineLeftAfterATurnOfTheViewRecordsNoStepForTheTurn)
{
    // A 3D view, so that turning it changes what the page stores, which the check after the turn
    // relies on.
    W.View.D2D3Switch(TD2D3ViewMode::vD3zUp);
    enum class TLeave { Undo, OtherTool, Redo };
    const struct {
        const char* Name;
        bool OnAPoint; // the first click is on a point that was there
        TLeave Leave;
    } cases[] = {
        {"undo, first click on a point", true, TLeave::Undo},
        {"undo, first click made a point", false, TLeave::Undo},
        {"another tool, first click on a point", true, TLeave::OtherTool},
        {"redo, first click on a point", true, TLeave::Redo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        W.Page.DeleteALL();
        W.History.Clear();
        AddPoint(0, 0);
        W.History.Backup(QStringLiteral("A"), true);
        if (c.Leave == TLeave::Redo) {
            // An extra step is added and undone, leaving one redo available that the Redo case
            // must not lose.
            AddPoint(2, 2);
            W.History.Backup(QStringLiteral("B"), true);
            W.History.Restore(-1);
        }
        const int step = W.History.CurrentID();
        const int count = W.Page.Count();
        Mouse.SetTools({.Tool = TMouseTool::Line});
        Click(c.OnAPoint ? Pixel(0, 0) : Pixel(1, 2));
        ASSERT_TRUE(Mouse.ConstructionWaiting());
        const QByteArray before = W.Page.SavePageToString();
        // A turn of 5 degrees while the line waits for its second click.
        W.View.RotateGlobal(QStringLiteral("左"), 5.0);
        ASSERT_NE(W.Page.SavePageToString(), before) << "the turn changed nothing stored";
        switch (c.Leave) {
        case TLeave::Undo:
            EXPECT_TRUE(Mouse.CancelConstruction());
            break;
        case TLeave::OtherTool:
            Use(TMouseTool::Select);
            break;
        case TLeave::Redo:
            // The first point is dropped before the redo, in the same order the redo command uses.
            Mouse.ForgetFirstPoint(); // as 重做 leaves the line first
            W.History.Restore(+1);
            break;
        }
        EXPECT_TRUE(W.History.BackupEnable());
        if (c.Leave == TLeave::Redo) {
            EXPECT_EQ(W.History.CurrentID(), step + 1) << "the redo was lost";
            EXPECT_EQ(W.Page.Count(), count + 1);
        } else {
            // Apart from the redo case, no step and no object are left behind: the turn adds no
            // step, and a point made by the first click is taken back too.
            EXPECT_EQ(W.History.CurrentID(), step) << "a step of the turn alone";
            EXPECT_EQ(W.Page.Count(), count);
        }
    }
}

TEST_F(MouseLogicTest, HandlesForgetObjectsOfAnEmptiedPage)
{
    AddPoint(1, 1);
    Move(Pixel(1, 1));
    // The hover and then the press at A make it both the focused object and the object picked on
    // press.
    Press(Pixel(1, 1));
    ASSERT_EQ(Mouse.FocusObj(), Point("A"));
    ASSERT_EQ(Mouse.MouseDownPickedObj(), Point("A"));
    W.Page.DeleteALL();
    EXPECT_EQ(Mouse.FocusObj(), nullptr);
    // Emptying the page clears both, so neither refers to a deleted object.
    EXPECT_EQ(Mouse.MouseDownPickedObj(), nullptr);
    // The held left button turns this move into a drag, but there is nothing left to drag.
    Move(Pixel(1, 2), kLeft); // a drag of nothing moves nothing
    Release(Pixel(1, 2));
    EXPECT_EQ(W.Page.Count(), 0);
}

TEST_F(MouseLogicTest, ClickWhoseRayMissesThePlaneCreatesNothing)
{
    Switch(TD2D3ViewMode::vD3yUp);
    // Turned until the ground is nearly edge-on: the top row looks over its horizon.
    const QPoint sky(400, 0);
    // Turns 1 degree upward at a time, at most 360 times, until the ray through the top-centre
    // pixel no longer meets the plane.
    for (int i = 0; i < 360 && W.View.ScreenVectorIntersectWithPlane(sky.x(), sky.y(), false); ++i)
        W.View.RotateGlobal(QStringLiteral("上"), 1.0);
    ASSERT_FALSE(W.View.ScreenVectorIntersectWithPlane(sky.x(), sky.y(), false));
    for (TMouseTool tool : {TMouseTool::Point, TMouseTool::Line}) {
        Use(tool);
        // A click whose ray finds no point on the plane creates no point and no line, and starts
        // no wait.
        Click(sky);
        EXPECT_EQ(W.Page.Count(), 0);
        EXPECT_EQ(Mouse.AddPoint1(), nullptr);
        EXPECT_TRUE(W.History.BackupEnable());
    }
}

// --- dragging

TEST_F(MouseLogicTest, DraggingAPointMovesItAndItsSegmentFollowsUntilUndone)
{
    TDPoint* a = AddPoint(0, 0);
    TDLine2P* ab = AddSegment(a, AddPoint(2, 0));
    Use(TMouseTool::Select);
    // A drag from A's pixel by one unit right and two up moves A to (1, 2).
    Drag(Pixel(0, 0), Pixel(1, 2));
    EXPECT_TRUE(Near(a->Position().toVector3D(), QVector3D(1, 2, 0)));
    // The segment's first end reads the moved position at once.
    EXPECT_TRUE(Near(ab->Va().toVector3D(), QVector3D(1, 2, 0)));
    EXPECT_EQ(W.Ui.Notes.last(), "移动对象");

    // Undo puts back both A and the segment's end, found again by name and index.
    W.History.Restore(-1);
    ASSERT_NE(Point("A"), nullptr);
    EXPECT_EQ(Point("A")->Position().toVector3D(), QVector3D(0, 0, 0));
    EXPECT_EQ(W.Page.HasObj<TDLine2P>(1, false)->Va().toVector3D(), QVector3D(0, 0, 0));
}

TEST_F(MouseLogicTest, In3DWithYUpTheHeldKeysChooseTheAxes)
{
    Switch(TD2D3ViewMode::vD3yUp);
    struct TCase {
        const char* Keys;
        THeldKeys Held;
        bool X, Y, Z; // which coordinates change
    };
    // With no key the point stays put; Ctrl changes x and z; Y changes only y; X changes only x.
    const TCase cases[] = {
        {"none", {}, false, false, false},
        {"Ctrl", {.Ctrl = true}, true, false, true},
        {"Y", {.Y = true}, false, true, false},
        {"X", {.X = true}, true, false, false},
    };
    for (const TCase& c : cases) {
        W.Page.DeleteALL();
        TDPoint* a = AddPoint(0, 0, 0);
        Use(TMouseTool::Select);
        // The same drag of 30 pixels right and 20 up for every case; only the held keys differ.
        Drag(Pixel(0, 0), Pixel(0, 0) + QPoint(30, -20), c.Held);
        const QVector3D p = a->Position().toVector3D();
        EXPECT_EQ(p.x() != 0, c.X) << c.Keys;
        EXPECT_EQ(p.y() != 0, c.Y) << c.Keys;
        EXPECT_EQ(p.z() != 0, c.Z) << c.Keys;
    }
}

TEST_F(MouseLogicTest, DraggingASelectedSegmentMovesEachEndOnce)
{
    TDPoint* a = AddPoint(0, 0);
    TDPoint* b = AddPoint(2, 0);
    AddSegment(a, b);
    a->SetSelected(true);
    b->SetSelected(true);
    Use(TMouseTool::Select);
    // The press falls between the ends; the drag of one unit right and one up moves A from (0, 0)
    // to (1, 1) and B from (2, 0) to (3, 1), and each end moves by that one offset only.
    Drag(Pixel(1.5f, 0), Pixel(2.5f, 1)); // grabs the segment between its ends
    EXPECT_TRUE(Near(a->Position().toVector3D(), QVector3D(1, 1, 0)));
    EXPECT_TRUE(Near(b->Position().toVector3D(), QVector3D(3, 1, 0)));
}

TEST_F(MouseLogicTest, DraggingAPanelMovesEverySelectedPanelByThePixelsMoved)
{
    TDPanel* first = AddPanel(100, 100);
    TDPanel* second = AddPanel(300, 100);
    first->SetSelected(true);
    Use(TMouseTool::Select);
    // The press falls on the second panel and the drag moves it by (+20, -10); the first panel,
    // selected beforehand, moves by the same amount: (100, 100) becomes (120, 90) and (300, 100)
    // becomes (320, 90).
    Drag({305, 110}, {325, 100});
    EXPECT_EQ(QPoint(first->Left(), first->Top()), QPoint(120, 90));
    EXPECT_EQ(QPoint(second->Left(), second->Top()), QPoint(320, 90));
    EXPECT_EQ(W.Ui.Notes.last(), "移动对象");
}

TEST_F(MouseLogicTest, DraggingALabelMovesOnlyTheLabel)
{
    TDPoint* a = AddPoint(0, 0);
    // The pixel where the name of A is drawn, which is off the point itself.
    const QPoint label = a->LabObj->DLabel->Position().toPoint();
    Move(label);
    ASSERT_EQ(Mouse.FocusObj(), a->LabObj) << "the label, where no point is";
    Use(TMouseTool::Select);
    Drag(label, label + QPoint(-40, -10));
    EXPECT_EQ(a->Position().toVector3D(), QVector3D(0, 0, 0));
    // The point does not move; only the label's stored offset changes, and it becomes negative in
    // x.
    EXPECT_LT(a->LabPos.x(), 0.0f) << "the label went to the left of its point";
}

TEST_F(MouseLogicTest, LabelsDraggedOnA2DPageStayInItsPlane)
{
    // Names of points and of segments at several places, dragged by several steps: the
    // offset they store has no part across the page.
    Use(TMouseTool::Select);
    // 3 positions by 3 drag steps make 9 setups, each with a point label and a segment label: 18
    // drags in all.
    for (const float x : {1.0f, -2.5f, 3.3f})
        for (const QPoint step : {QPoint(-37, -11), QPoint(13, -11), QPoint(50, 7)}) {
            TDPoint* a = AddPoint(x, 1.7f);
            TDLine2P* line = AddSegment(AddPoint(x - 1, -1), AddPoint(x + 2, -2.5f));
            line->SetShowText(true);
            W.Page.UpdateProperty();
            W.Page.Draw();
            for (TShapeObj* parent : {static_cast<TShapeObj*>(a), static_cast<TShapeObj*>(line)}) {
                // A point keeps its label in LabObj, while a segment supplies the one it uses.
                TDTextOnObj* label = parent == a ? a->LabObj : line->LabelInUse();
                ASSERT_NE(label, nullptr);
                const QPoint at = label->DLabel->Position().toPoint();
                Drag(at, at + step);
                // The stored offset keeps z at exactly zero, so the label stays in the plane of
                // the 2D page.
                EXPECT_EQ(parent->LabPos.z(), 0.0f)
                    << parent->ClassName() << " at x " << x << ", step " << step.x();
            }
            W.Page.DeleteALL();
        }
}

TEST_F(MouseLogicTest, HandToolPansIn2DAndTurnsIn3D)
{
    TGLCamera& camera = *W.View.Parts().GLCamera1;
    Mouse.SetTools({.Tool = TMouseTool::Select, .Hand = true});
    // A drag of 54 pixels right and 27 down is (1, -0.5) in world units; the camera moves the
    // opposite way, to x -1, y 0.5, and keeps the expected z of 70.
    Drag({400, 300}, {454, 327});
    EXPECT_TRUE(Near(camera.Position().toVector3D(), QVector3D(-1, 0.5f, 70)))
        << "the picture follows the mouse";

    Switch(TD2D3ViewMode::vD3zUp);
    const QPoint before = Pixel(3, 0);
    // The same kind of drag in 3D turns the view, so a fixed world point lands on a different
    // pixel.
    Drag({400, 300}, {440, 300});
    EXPECT_NE(Pixel(3, 0), before) << "turned about the up axis";
}

// --- hover and selection

TEST_F(MouseLogicTest, HoverFocusesAPointBeforeTheNearerSegmentInFrontOfIt)
{
    TDPoint* behind = AddPoint(0, 0, -1);
    TDLine2P* front = AddSegment(AddPoint(-1, 0), AddPoint(1, 0));
    // Looking straight down z in 2D, (0, 0, -1) and (0, 0, 0) project to the same pixel, so both
    // candidates lie under the mouse.
    ASSERT_EQ(Pixel(0, 0, -1), Pixel(0, 0));
    Move(Pixel(0, 0));
    EXPECT_EQ(Mouse.FocusObj(), behind);
    EXPECT_TRUE(behind->Focused());
    EXPECT_EQ(Window.Cursor, Qt::PointingHandCursor);
    // At 0.8 units along the segment only the segment is under the mouse, and the labels are out
    // of the way.
    Move(Pixel(0.8f, 0)); // clear of the labels
    EXPECT_EQ(Mouse.FocusObj(), front);
    EXPECT_FALSE(behind->Focused());
    // Nothing lies at (1, 3), so focus and the pointing cursor are cleared.
    Move(Pixel(1, 3));
    EXPECT_EQ(Mouse.FocusObj(), nullptr);
    EXPECT_FALSE(front->Focused());
    EXPECT_EQ(Window.Cursor, Qt::ArrowCursor);
}

TEST_F(MouseLogicTest, PressesSelectAndClearAsTheToolAndCtrlSay)
{
    TDPoint* a = AddPoint(0, 0);
    TDPoint* b = AddPoint(2, 0);
    Use(TMouseTool::Select);
    Click(Pixel(0, 0));
    Click(Pixel(2, 0));
    // The select tool adds each clicked point to the selection, in the order they were clicked.
    EXPECT_EQ(W.Page.SelectList, (std::vector<TShapeObj*>{a, b}));

    // (-3, 3) is empty space; with Ctrl held the miss leaves the selection as it was.
    Click(Pixel(-3, 3), {.Ctrl = true});
    EXPECT_EQ(W.Page.SelectedCount(), 2) << "Ctrl keeps the selection";
    Click(Pixel(-3, 3));
    EXPECT_EQ(W.Page.SelectedCount(), 0);

    a->SetSelected(true);
    Use(TMouseTool::Point);
    Click(Pixel(-3, 3));
    EXPECT_FALSE(a->Selected()) << "the point tool on empty space clears it too";
}

TEST_F(MouseLogicTest, RubberBandSelectsThePointsAndPanelsInside)
{
    TDPoint* inside = AddPoint(-2, 2);
    TDPoint* outside = AddPoint(5, -3);
    TDPanel* panel = AddPanel(100, 100);
    Use(TMouseTool::Select);
    // The band covers x from (40 - 400) / 54 = -6.7 to -0.7 and y from 1.1 to 4.8, which takes in
    // (-2, 2) and leaves out (5, -3); the panel at (100, 100) also falls inside.
    Drag({40, 40}, {360, 240});
    EXPECT_TRUE(inside->Selected());
    EXPECT_TRUE(panel->Selected());
    EXPECT_FALSE(outside->Selected());
    // The press began on empty space, which is why a band was drawn.
    EXPECT_TRUE(Mouse.SelectMissed());
}

// --- the pen

TEST_F(MouseLogicTest, PenMakesPicturesOfWhatWasDrawn)
{
    Use(TMouseTool::Pen);
    // A stroke is a press at (100, 100), one move per point alternating between 0 and 6 pixels
    // down, and a release on the last x.
    const auto stroke = [this](int points) {
        Press({100, 100});
        for (int i = 1; i <= points; ++i)
            Move({100 + 10 * i, 100 + (i % 2) * 6}, kLeft);
        Release({100 + 10 * points, 100});
    };
    stroke(3);
    // A stroke of 3 points gives no picture.
    EXPECT_TRUE(Window.Pictures.empty()) << "too few points";
    stroke(4);
    ASSERT_EQ(Window.Pictures.size(), 1u);
    // The 4-point stroke spans x 100 to 140 and y 100 to 106; one pixel of margin on every side
    // gives (99, 99) and a size of 42 x 8.
    EXPECT_EQ(Window.Pictures[0].TopLeft, QPoint(99, 99));
    EXPECT_EQ(Window.Pictures[0].Image.size(), QSize(40 + 2, 6 + 2));

    struct TCase {
        TPenMode Mode;
        QPoint To;
        QSize Size; // empty: no picture
    };
    // Line to (130, 100) is 30 wide and gets 2 rows despite being flat; Rect to (70, 60) is 30 x
    // 40; Ellipse to (103, 102) moves too little to give any picture.
    const TCase shapes[] = {
        {TPenMode::Line, {130, 100}, {30, 2}}, // a flat line still gets 2 rows
        {TPenMode::Rect, {70, 60}, {30, 40}},
        {TPenMode::Ellipse, {103, 102}, {}}, // dragged too little
    };
    for (const TCase& c : shapes) {
        Window.Pictures.clear();
        Use(TMouseTool::Pen, c.Mode);
        Drag({100, 100}, c.To);
        if (c.Size.isEmpty()) {
            EXPECT_TRUE(Window.Pictures.empty());
            continue;
        }
        ASSERT_EQ(Window.Pictures.size(), 1u);
        EXPECT_EQ(Window.Pictures[0].Image.size(), c.Size);
        // The picture starts at the smaller corner of the drag, whichever way the drag went.
        EXPECT_EQ(Window.Pictures[0].TopLeft,
                  QPoint(std::min(100, c.To.x()), std::min(100, c.To.y())));
    }
}

// --- menus, dialogs and the overlay

TEST_F(MouseLogicTest, RightPressChoosesTheMenuAndDoubleClickTheProperties)
{
    TDPoint* a = AddPoint(0, 0);
    // A set trace flag shows up as a checked entry in the point's menu.
    a->DrawTailAsLine = true;
    Press(Pixel(0, 0), kNoKeys, Qt::RightButton);
    Release(Pixel(0, 0), Qt::RightButton);
    // The menu opens on the press itself: this second popup comes with no release.
    Press(Pixel(3, 3), kNoKeys, Qt::RightButton);
    ASSERT_EQ(Window.Popups.size(), 2u);
    EXPECT_EQ(Window.Popups[0].Menu, "PopupMenuPoint");
    // The first entry of the point menu is the trace-as-line item, and it is checked.
    EXPECT_EQ(Window.Popups[0].Checks[0], std::make_pair(QString("轨迹跟踪(连线)"), true));
    EXPECT_EQ(Window.Popups[1].Menu, "PopupMenuEmpty");

    Press(Pixel(0, 0));
    // A left press on A followed by a double-click asks for A's properties.
    Mouse.DoubleClick();
    EXPECT_EQ(Window.Properties, std::vector<TShapeObj*>{a});
}

TEST_F(MouseLogicTest, ASegmentHasTheLineMenuAndTheTextToolShowsItsLabelAboveTheClick)
{
    TDLine2P* ab = AddSegment(AddPoint(-3, 0), AddPoint(3, 0));
    ab->DrawTail = true;
    const QPoint on = Pixel(1, 0);
    Press(on, kNoKeys, Qt::RightButton);
    Release(on, Qt::RightButton);
    ASSERT_EQ(Window.Popups.size(), 1u);
    EXPECT_EQ(Window.Popups[0].Menu, "PopupMenuLine");
    // The line menu holds one checked entry, for the trace flag set above.
    EXPECT_EQ(Window.Popups[0].Checks,
              (std::vector<std::pair<QString, bool>>{{QString("轨迹跟踪"), true}}));

    Use(TMouseTool::Text);
    ASSERT_FALSE(ab->ShowText());
    // The text tool on the segment turns its label on, with the text "A", just above the clicked
    // pixel.
    Click(on);
    ASSERT_TRUE(ab->ShowText());
    EXPECT_EQ(ab->LabObj()->DisplayText(), "A");
    const QPoint label = ab->LabObj()->DLabel->Position().toPoint();
    EXPECT_LT(label.y(), on.y()) << "the label stands above the click";
    EXPECT_NEAR(label.x(), on.x(), 1);
    Click(on);
    EXPECT_FALSE(ab->ShowText());
    // Both clicks fell on the segment, so no request to add a text was made.
    EXPECT_TRUE(Window.AddTexts.empty());
}

TEST_F(MouseLogicTest, TextToolTogglesAPointsNameAndAsksForATextElsewhere)
{
    TDPoint* a = AddPoint(0, 0);
    Use(TMouseTool::Text);
    // A point shows its name at first, so the first click hides it and the second brings it back.
    Click(Pixel(0, 0));
    EXPECT_FALSE(a->ShowText());
    Click(Pixel(0, 0));
    EXPECT_TRUE(a->ShowText());
    // On empty space the text tool asks the window for a new text at that exact pixel.
    Click({50, 60});
    EXPECT_EQ(Window.AddTexts, std::vector<QPoint>{QPoint(50, 60)});
}

TEST_F(MouseLogicTest, OverlayShowsTheToolDotAndTheRubberBand)
{
    AddPoint(0, 0);
    QImage image(800, 600, QImage::Format_RGB32);
    const auto paint = [&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        Mouse.PaintMouseDrag(painter);
        Mouse.PaintToolDot(painter);
    };
    Use(TMouseTool::Point);
    // The mouse is on the point but 2 pixels right of its centre; the dot drawn there is green 4
    // pixels left of the centre.
    Move(Pixel(0, 0) + QPoint(2, 0)); // on the point, off its centre
    paint();
    EXPECT_EQ(image.pixelColor(Pixel(0, 0) + QPoint(-4, 0)), QColor(Qt::green));
    Move({100, 100});
    paint();
    // Over empty space the dot is red in the middle and yellow 4 pixels out.
    EXPECT_EQ(image.pixelColor(104, 100), QColor(Qt::yellow));
    EXPECT_EQ(image.pixelColor(100, 100), QColor(Qt::red));

    Use(TMouseTool::Select);
    Press({100, 100});
    // A drag from (100, 100) to (200, 150) with the select tool draws a band between those
    // corners.
    Move({200, 150}, kLeft);
    paint();
    EXPECT_EQ(image.pixelColor(150, 100), QColor(Qt::black)) << "the band's top edge";
    // Only the border is drawn; the inside of the band stays white.
    EXPECT_EQ(image.pixelColor(150, 125), QColor(Qt::white));
}

} // namespace
