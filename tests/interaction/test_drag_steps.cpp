// Drags and the undo history, headless: every drag that changes the page is one undo
// step, recorded on release, and a drag takes the mouse's whole way from the press pixel
// to the release pixel, whatever move events came in between. The view is 800 x 600
// pixels; in the default 2D view the world origin is at the centre pixel (400, 300).

#include "SelectDragFixture.h"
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

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

class DragStepsTest : public TSelectDragFixture {
protected:
    DragStepsTest() { W.View.PixPerUnitCaculate(); }

    // A drag as the window system delivers it: the first move event comes a few pixels
    // away from the press, the last one a few pixels before the release.
    void Drag(QPoint from, QPoint to, const THeldKeys& keys = {})
    {
        Press(from, keys);
        Move(from + QPoint(3, 2), keys);
        Move((from + to) / 2, keys);
        Move(to - QPoint(4, -3), keys);
        Release(to, keys);
    }

    // The world point under a pixel on the plane through a point with the normal given.
    QVector3D Under(QPoint p, const TVector4f& through, const TVector4f& normal)
    {
        const auto hit =
            W.View.ScreenVectorIntersectWithPlane(p.x(), p.y(), through, normal, false);
        EXPECT_TRUE(hit);
        return hit ? hit->toVector3D() : QVector3D();
    }
    QVector3D UnderOnDrawingPlane(QPoint p)
    {
        return Under(p, TVector4f(0, 0, 0, 1), TVector4f(0, 0, 1, 0));
    }

    // The page as built so far is where the history starts.
    void Start()
    {
        W.Page.UpdateProperty();
        W.Page.Draw();
        W.History.Clear();
        W.Doc.Modified = false;
    }
};

// --- one drag, one undo step

TEST_F(DragStepsTest, EachDragIsOneUndoStepAndUndoTakesBackOnlyTheLast)
{
    TDPoint* free = AddPoint(-3, 2);
    TDLine2P* segment = Add<TDLine2P>(AddPoint(0, 0), AddPoint(4, 0));
    auto* c = Add<TDPointOnLine>(segment); // D, in the middle
    Start();
    const int notes = W.Ui.Notes.size();

    Drag(Pixel(-3, 2), Pixel(-1, 3));
    ASSERT_TRUE(Near(free->Position().toVector3D(), QVector3D(-1, 3, 0), 0.03f));
    EXPECT_EQ(W.History.CurrentID(), 1);
    Drag(Pixel(2, 0), Pixel(3, 0.5f));
    ASSERT_NEAR(c->k, 0.75, 0.01);
    EXPECT_EQ(W.History.CurrentID(), 2);
    EXPECT_EQ(W.Ui.Notes.mid(notes), (QStringList{"移动对象", "移动对象"}));

    W.History.Restore(-1);
    c = W.Page.HasObj<TDPointOnLine>(QLatin1String("D"));
    free = W.Page.HasObj<TDPoint>(QLatin1String("A"));
    ASSERT_TRUE(c && free);
    EXPECT_NEAR(c->k, 0.5, 1e-6) << "the slide is taken back";
    EXPECT_TRUE(Near(free->Position().toVector3D(), QVector3D(-1, 3, 0), 0.03f))
        << "the drag before it stays";

    W.History.Restore(-1);
    free = W.Page.HasObj<TDPoint>(QLatin1String("A"));
    ASSERT_TRUE(free);
    EXPECT_EQ(free->Position().toVector3D(), QVector3D(-3, 2, 0));
}

TEST_F(DragStepsTest, EveryKindOfDragRecordsOneStepAndAClickNone)
{
    struct TCase {
        const char* Name;
        // Builds the page; answers where the drag starts and ends, and what the drag
        // changes (read again after an undo, which builds the page anew).
        std::function<std::tuple<QPoint, QPoint, std::function<double()>>()> Make;
    };
    const auto point = [this](const char* name) {
        return W.Page.HasObj<TDPoint>(QLatin1String(name));
    };
    const TCase cases[] = {
        {"point on a segment",
         [&] {
             Add<TDPointOnLine>(Add<TDLine2P>(AddPoint(0, 0), AddPoint(4, 0)));
             return std::tuple{Pixel(2, 0), Pixel(3, 1), std::function<double()>([&] {
                                   return W.Page.HasObj<TDPointOnLine>(QLatin1String("C"))->k;
                               })};
         }},
        {"foot of a perpendicular",
         [&] {
             TDLine2P* line = Add<TDLine2P>(AddPoint(0, 0), AddPoint(4, 0));
             Add<TDPointChuiZuOnLine>(line->StarPoint(), line, 0);
             const auto* foot = W.Page.HasObj<TDPointChuiZuOnLine>(1, false);
             return std::tuple{Pixel(foot->Position()), Pixel(0.2f, -3),
                               std::function<double()>([&] {
                                   return W.Page.HasObj<TDPointChuiZuOnLine>(1, false)->K;
                               })};
         }},
        {"point on a circle",
         [&] {
             auto* circle = Add<TDCircle2P>(AddPoint(0, 0), AddPoint(2, 0));
             auto* on = Add<TDPointOnTrace>(static_cast<TDTrace*>(circle));
             return std::tuple{Pixel(on->Position()), Pixel(0, -2.5f), std::function<double()>([&] {
                                   return W.Page.HasObj<TDPointOnTrace>(1, false)->Position().y();
                               })};
         }},
        {"a point's name",
         [&] {
             TDPoint* a = AddPoint(0, 0);
             const QPoint label = a->LabObj->DLabel->Position().toPoint();
             return std::tuple{label, label + QPoint(-40, 30),
                               std::function<double()>([&] { return point("A")->LabPos.x(); })};
         }},
        {"an axis end",
         [&] {
             auto* x = Add<TD3X>(Add<TDAxe>());
             x->CreateLabel(true);
             const float end = x->GetVb().x();
             return std::tuple{Pixel(end - 0.2f, 0), Pixel(end + 2, 0.3f),
                               std::function<double()>(
                                   [&] { return W.Page.HasObj<TD3X>(1, false)->GetVb().x(); })};
         }},
        {"an angle mark's radius",
         [&] {
             auto* mark = Add<TDAngLab>(AddPoint(3, 0), AddPoint(0, 0), AddPoint(0, 3));
             const float r = float(mark->Radious) - 0.01f;
             return std::tuple{Pixel(r * 0.7071f, r * 0.7071f), Pixel(1.5f, 1.5f),
                               std::function<double()>(
                                   [&] { return W.Page.HasObj<TDAngLab>(1, false)->Radious; })};
         }},
        {"an interval mark",
         [&] {
             auto* mark = Add<TDInEqu>();
             mark->RightInfinite = true;
             mark->UpdateProperty();
             const QPoint onBar = Pixel(0, float(mark->HeightValue));
             return std::tuple{onBar, onBar + QPoint(27, -54), std::function<double()>([&] {
                                   return W.Page.HasObj<TDInEqu>(1, false)->HeightValue;
                               })};
         }},
        {"a controller's knob",
         [&] {
             auto* ctrl = Add<TDAminateCtrl>();
             ctrl->SetLeft(100);
             ctrl->SetTop(50);
             ctrl->UpdateProperty();
             return std::tuple{QPoint(133, 60), QPoint(180, 60), std::function<double()>([&] {
                                   return W.Page.HasObj<TDAminateCtrl>(1, false)->value;
                               })};
         }},
        {"a panel",
         [&] {
             auto* panel = Add<TDPanel>();
             panel->SetDisplayText(QStringLiteral("面板"));
             panel->SetLeft(100);
             panel->SetTop(100);
             panel->UpdateProperty();
             return std::tuple{QPoint(110, 105), QPoint(150, 125), std::function<double()>([&] {
                                   return W.Page.HasObj<TDPanel>(1, false)->Left();
                               })};
         }},
        {"a free point",
         [&] {
             AddPoint(1, 1);
             return std::tuple{Pixel(1, 1), Pixel(2, -2),
                               std::function<double()>([&] { return point("A")->Position().y(); })};
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        W.Page.DeleteALL();
        const auto [from, to, value] = c.Make();
        Start();
        const double before = value();

        Press(from);
        Release(from);
        EXPECT_EQ(W.History.CurrentID(), 0) << "a click records nothing";
        EXPECT_FALSE(W.Doc.Modified);
        ASSERT_EQ(value(), before);

        Drag(from, to);
        EXPECT_GT(std::abs(value() - before), 0.01) << "the drag changed the page";
        EXPECT_EQ(W.History.CurrentID(), 1) << "one step";
        EXPECT_EQ(W.Ui.Notes.last(), "移动对象");
        W.History.Restore(-1);
        // (as the page stores it: some values in single precision)
        EXPECT_NEAR(value(), before, 1e-5) << "one undo takes the drag back";
    }
}

// --- the drag ends where the mouse is released

TEST_F(DragStepsTest, ADraggedPointEndsUnderTheReleasePixel)
{
    TDPoint* a = AddPoint(1, 1);
    TDPoint* b = AddPoint(-2, -1);
    b->SetSelected(true);
    Start();
    const QPoint from = Pixel(1, 1) + QPoint(2, -1); // grabbed off its centre
    const QPoint to = Pixel(3.3f, -1.6f);
    const QVector3D grab = UnderOnDrawingPlane(from);

    // One move event only, away from both the press and the release.
    Press(from);
    Move(from + QPoint(10, 6));
    Release(to);
    const QVector3D d = UnderOnDrawingPlane(to) - grab;
    EXPECT_TRUE(Near(a->Position().toVector3D(), QVector3D(1, 1, 0) + d));
    EXPECT_TRUE(Near(b->Position().toVector3D(), QVector3D(-2, -1, 0) + d)) << "the selection too";

    // No move event at all: the release alone moves it.
    const QPoint again = Pixel(a->Position());
    const QVector3D start = a->Position().toVector3D();
    Press(again);
    Release(again + QPoint(-30, 20));
    EXPECT_TRUE(
        Near(a->Position().toVector3D(),
             start + UnderOnDrawingPlane(again + QPoint(-30, 20)) - UnderOnDrawingPlane(again)));
    EXPECT_EQ(W.History.CurrentID(), 2);
}

TEST_F(DragStepsTest, In3DTheDragPlaneIsMeasuredFromThePress)
{
    W.View.D2D3Switch(TD2D3ViewMode::vD3yUp);
    W.View.PixPerUnitCaculate();
    TDPoint* a = AddPoint(1, 2, -1);
    Start();
    // Ctrl moves the point in its horizontal plane (y up), Y held along the up axis.
    struct TCase {
        const char* Keys;
        THeldKeys Held;
        TVector4f Normal;
        QVector3D Mask;
    };
    const TCase cases[] = {
        {"Ctrl", {.Ctrl = true}, {0, 1, 0, 0}, {1, 0, 1}},
        {"Y", {.Y = true}, {0, 0, 1, 0}, {0, 1, 0}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Keys);
        const QVector3D start = a->Position().toVector3D();
        const QPoint from = Pixel(a->Position());
        const QPoint to = from + QPoint(40, -25);
        const TVector4f through(start, 1);
        const QVector3D d = Under(to, through, c.Normal) - Under(from, through, c.Normal);
        Press(from, c.Held);
        Move(from + QPoint(8, -5), c.Held);
        Move(to + QPoint(-6, 4), c.Held);
        Release(to, c.Held);
        EXPECT_TRUE(Near(a->Position().toVector3D(), start + d * c.Mask, 2e-3f));
    }
}

TEST_F(DragStepsTest, ThingsThatFollowTheMouseThemselvesTakeTheReleasePixel)
{
    TDLine2P* segment = Add<TDLine2P>(AddPoint(0, 0), AddPoint(4, 0));
    auto* c = Add<TDPointOnLine>(segment);
    auto* panel = Add<TDPanel>();
    panel->SetDisplayText(QStringLiteral("面板"));
    panel->SetLeft(100);
    panel->SetTop(100);
    panel->UpdateProperty();
    Start();

    Press(Pixel(2, 0));
    Move(Pixel(2.5f, 0.2f));
    Release(Pixel(3.5f, -0.4f));
    EXPECT_NEAR(c->k, 0.875, 0.01);

    Press({110, 105});
    Move({115, 108});
    Release({150, 125});
    EXPECT_EQ(QPoint(panel->Left(), panel->Top()), QPoint(140, 120));
    EXPECT_EQ(W.History.CurrentID(), 2);
}

} // namespace
