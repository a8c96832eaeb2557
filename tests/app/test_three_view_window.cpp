// "三视图" and "三视图设置" through the real window: the settings window shows the page's
// planes, a change moves them, and closing only hides the window, which comes back.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "app/views/ThreeViewDialogView.h"
#include "model/Page.h"
#include "model/ViewScene.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/points/Trace.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QSpinBox>

#include <cmath>
#include <cstdlib>

namespace {

// Drives the three-view commands through the shown main window. One test opens the settings window
// from action N178, checks its three spin boxes against the page's plane offsets, changes one and
// sees the page follow at once, then closes and reopens it to find the same window with the value
// kept. The other builds a 3D figure of a segment and a curve, grabs the view before and after
// action N165, and checks the projection parts and the changed pixels.
class ThreeViewWindowTest : public ::testing::Test, private TWithApp {
protected:
    ThreeViewWindowTest()
    {
        Form.resize(800, 600);
        Form.show();
        QCoreApplication::processEvents();
    }

    TMainForm Form;
};

TEST_F(ThreeViewWindowTest, SettingsWindowMovesThePlanesAndIsKeptWhenClosed)
{
    QAction* settings = Form.Action("N178");
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->isEnabled());
    ASSERT_TRUE(Form.Action("N165")->isEnabled());
    settings->trigger();
    QCoreApplication::processEvents();
    auto* view = Form.findChild<TThreeViewDialogView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->windowTitle(), "三视图显示调整");
    // The three boxes start at the page's plane offsets, the same values xyzView holds after the
    // change below except for y.
    EXPECT_EQ(view->SpinEdit1->value(), -10); // 主视图: z
    EXPECT_EQ(view->SpinEdit2->value(), -6);  // 俯视图: y
    EXPECT_EQ(view->SpinEdit3->value(), -10); // 左视图: x

    view->SpinEdit2->setValue(-2);
    // setValue alone moves the page's y plane, with no confirming step: (-10, -6, -10) becomes
    // (-10, -2, -10).
    EXPECT_EQ(Form.Page().xyzView, TVector4f(-10, -2, -10, 0));

    view->close();
    QCoreApplication::processEvents();
    settings->trigger();
    QCoreApplication::processEvents();
    // A single dialog, the same pointer visible again and -2 kept show that close only hid it.
    EXPECT_EQ(Form.findChildren<TThreeViewDialogView*>().size(), 1u);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->SpinEdit2->value(), -2);
}

TEST_F(ThreeViewWindowTest, TheViewsShowTheShadowsInTheirColours)
{
    TPage& page = Form.Page();
    Form.Action("D3zUpN")->trigger();
    auto* a = new TDPoint(&page, TVector4f(-3, -2, 1, 0));
    page.Add(a);
    auto* b = new TDPoint(&page, TVector4f(3, 2, 4, 0));
    page.Add(b);
    page.Add(new TDLine2P(&page, a, b));
    auto* curve = new TDTrace(&page);
    page.Add(curve);
    // With k * 0.157 over 41 nodes the angle reaches about 6.28, one turn of radius 2 climbing z
    // from 2 to 4.
    for (int k = 0; k <= 40; ++k)
        curve->AddNode(2 * std::cos(k * 0.157), 2 * std::sin(k * 0.157), 2 + k * 0.05);
    curve->Rebuild();
    page.UpdateProperty();
    page.Draw();
    // Grabbed before N165 so the pixel count below reflects only what the projections add.
    const QImage without = Form.GLSceneViewer1().grabFramebuffer();
    Form.Action("N165")->trigger();
    TViewScene& parts = Form.GLSceneViewer1().Scene();
    ASSERT_TRUE(parts.GLDummyPrj->Visible);
    EXPECT_EQ(parts.ProjectLinesX->Nodes().size(), 2u);
    EXPECT_EQ(parts.GLDummyPrjTrace->Count(), 3);
    const QImage with = Form.GLSceneViewer1().grabFramebuffer();
    if (std::getenv("KORVEX_SHOTS"))
        with.save(QStringLiteral("/tmp/korvex_three_views.png"));
    int changed = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            changed += with.pixel(x, y) != without.pixel(x, y) ? 1 : 0;
    EXPECT_GT(changed, 200) << "the shadows are drawn";
}

} // namespace
