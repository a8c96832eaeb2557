// The mouse over a 3D page of many points: hovering finds the point under the mouse and
// the rubber band the points inside it, and only the points near the mouse or the band
// build triangles of their own (the view draws every point from shared spheres, so a
// page's points hold none). The view is 800 x 600 pixels, headless.

#include "interaction/MouseInteraction.h"
#include "interaction/MousePicking.h"
#include "objects/points/Point.h"
#include "scene/GLPrimitives.h"
#include "support/HeadlessUi.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class TQuietWindow : public TMouseWindow {
public:
    void RefreshMenus() override {}
    void SetStatusText(const QString&) override {}
    void SetViewCursor(Qt::CursorShape) override {}
    void ShowPopupMenu(const TPopupRequest&) override {}
    void ShowProperty(TShapeObj*) override {}
    void ShowAddText(const QPoint&) override {}
    void AddPicture(const TPenPicture&) override {}
};

class PickingManyPointsTest : public ::testing::Test {
protected:
    // 24 x 24 points a third of a unit apart on the plane z = 0, their names shown.
    PickingManyPointsTest()
    {
        W.View.SetViewportSize(800, 600);
        for (int i = 0; i < kSide * kSide; ++i) {
            auto* point =
                new TDPoint(&W.Page, TVector4f(float(i % kSide - kSide / 2) / 3.0f,
                                               float(i / kSide - kSide / 2) / 3.0f, 0, 1));
            W.Page.Add(point);
            Points.push_back(point);
        }
        W.View.D2D3Switch(TD2D3ViewMode::vD3zUp);
        W.View.PixPerUnitCaculate();
        W.Page.UpdateProperty();
        W.Page.Draw();
        W.History.Clear();
        Mouse.SetPage(&W.Page);
    }

    QPoint Pixel(const TDPoint& point)
    {
        int x = 0, y = 0;
        EXPECT_TRUE(W.View.WordToScreen(point.p->AbsolutePosition(), x, y));
        return {x, y};
    }
    long Built() const
    {
        return std::ranges::count_if(Points,
                                     [](const TDPoint* p) { return p->p->GeometryBuilds() > 0; });
    }

    static constexpr int kSide = 24;
    THeadlessWindow W;
    TQuietWindow Window;
    TMouseInteraction Mouse{W.View, W.History, Window};
    std::vector<TDPoint*> Points;
};

TEST_F(PickingManyPointsTest, HoverAndBandBuildTrianglesOnlyNearTheMouse)
{
    ASSERT_EQ(Built(), 0);
    TDPoint* target = Points[std::size_t(kSide * kSide / 2 + kSide / 2)];
    const QPoint at = Pixel(*target);
    // Two moves: the second one picks through the index the first one left.
    for (int move = 0; move < 2; ++move)
        Mouse.MouseMove({at.x(), at.y() + move, Qt::NoButton, {}, {}, {}});
    EXPECT_EQ(Mouse.FocusObj(), target);
    EXPECT_TRUE(target->Focused());
    EXPECT_LE(Built(), 4);

    const std::vector<TShapeObj*> inBand =
        PickObjectsInRect(W.View, QRect(at - QPoint(3, 3), QSize(7, 7)), 64);
    EXPECT_EQ(std::ranges::count(inBand, target), 1);
    EXPECT_LE(Built(), 8);
}

} // namespace
