// A 3D page of many points in the main window, turned with the turn button and then
// hovered, as a teacher turns a large figure and points at it: the point under the mouse
// is highlighted, and only the points near the mouse build triangles of their own (the
// view draws every point from shared spheres). Time comes from a test clock.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "commands/ViewCommands.h"
#include "document/History.h"
#include "model/Page.h"
#include "objects/points/Point.h"
#include "scene/GLPrimitives.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class TurnedPointsWindowTest : public ::testing::Test, private TWithApp {
protected:
    TurnedPointsWindowTest()
    {
        Clock().SetTimeSource([this] { return Now; });
        Form.resize(1024, 768);
    }
    ~TurnedPointsWindowTest() override { Clock().SetTimeSource(nullptr); }

    TGLCadencer& Clock() { return Form.ViewContext().Parts().GLCadencer11; }
    TGLSceneViewer& View() { return Form.GLSceneViewer1(); }

    // 30 x 30 points half a unit apart on the plane z = 0 of a z-up 3D page, names hidden.
    void ShowPage()
    {
        ShowActive(Form);
        SetViewMode(Form.Commands(), TD2D3ViewMode::vD3zUp);
        THistory::TSuspend quiet(Form.History());
        for (int i = 0; i < kSide * kSide; ++i) {
            auto* point =
                new TDPoint(&Form.Page(), TVector4f(float(i % kSide - kSide / 2) / 2.0f,
                                                    float(i / kSide - kSide / 2) / 2.0f, 0, 1));
            Form.Page().Add(point);
            point->SetShowText(false);
            Points.push_back(point);
        }
        Form.Page().UpdateProperty();
        Form.Page().Draw();
        QCoreApplication::processEvents();
    }
    // Frames of the clock a tenth of a second apart, each drawn.
    void Tick(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            Now += 0.1;
            Clock().Progress();
            QCoreApplication::processEvents();
        }
    }
    // The view drawn anew.
    QImage Shot(const char* name)
    {
        View().update();
        return ViewShot(View(), name);
    }
    QPoint Pixel(const TDPoint& point)
    {
        int x = 0, y = 0;
        EXPECT_TRUE(Form.ViewContext().WordToScreen(point.p->AbsolutePosition(), x, y));
        return {x, y};
    }
    // The point at (x, y), in half units.
    TDPoint* At(int x, int y)
    {
        return Points[std::size_t((y + kSide / 2) * kSide + x + kSide / 2)];
    }
    long Built() const
    {
        return std::ranges::count_if(Points,
                                     [](const TDPoint* p) { return p->p->GeometryBuilds() > 0; });
    }

    static constexpr int kSide = 30;
    double Now = 100.0;
    TMainForm Form;
    std::vector<TDPoint*> Points;
};

TEST_F(TurnedPointsWindowTest, HoverAfterTurningHighlightsThePointBuildingFewTriangles)
{
    ShowPage();
    Form.TurnLeftBtn->click();
    Tick(5);
    Form.TurnLeftBtn->click();
    ASSERT_FALSE(Form.ViewContext().ClockRunning());
    const QImage turned = Shot("turned_points");

    // Off the axes, which cross near the middle of the view.
    TDPoint* target = At(4, 3);
    const QPoint at = Pixel(*target);
    // The second move picks through the index the first one left.
    SendMouseMove(View(), at);
    SendMouseMove(View(), at + QPoint(0, 1));
    EXPECT_TRUE(target->Focused());
    EXPECT_LE(Built(), 8);

    // Highlighted: larger, so it covers more pixels round its centre than it did (its
    // neighbours lie further off than the box reaches).
    const QImage hovered = Shot("turned_points_hovered");
    const auto covered = [&](const QImage& image) {
        int pixels = 0;
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx) {
                const QColor c = image.pixelColor(at + QPoint(dx, dy));
                pixels += c.green() > c.red() + 20 && c.green() > c.blue() + 20;
            }
        return pixels;
    };
    EXPECT_GT(covered(turned), 10);
    EXPECT_GT(covered(hovered), covered(turned) * 3 / 2);
}

} // namespace
