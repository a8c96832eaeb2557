// Function graphs rendered as the teacher sees them: a parabola, a polar rose and a
// parametric ellipse, each in its own colour, drawn through the points they pass.

#include "RenderFixture.h"
#include "app/GLSceneViewer.h"
#include "model/Page.h"
#include "model/SceneViewContext.h"
#include "objects/curves/Curve.h"
#include "objects/curves/FormulaPanel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class GraphsRenderTest : public TRenderPageTest {
protected:
    TD2Curve* Curve(const QString& funtype, const QString& var, const QString& y, const QString& lo,
                    const QString& hi, TColor colour)
    {
        auto* curve = new TD2Curve(&Page, y);
        curve->funtype = funtype;
        curve->SelfvarName = var;
        curve->xMinS = lo;
        curve->xMaxS = hi;
        curve->SetPenColor(colour);
        Page.Add(curve);
        return curve;
    }
};

TEST_F(GraphsRenderTest, ParabolaRoseAndEllipseAppear)
{
    // The parabola y = x²/4 − 1 passes through (0, −1) and (2, 0), since 4/4 − 1 = 0; both points
    // are checked in red below.
    Curve(QStringLiteral("直角坐标方程1"), "x", "x^2/4-1", "-10", "10", clRed);
    // The rose r = 1.5 sin 3θ reaches its full length 1.5 at θ = π/6, where sin(π/2) = 1, which
    // gives the blue point checked below.
    Curve(QStringLiteral("极坐标方程"), "θ", "1.5*SIN(3*θ)", "0", "2*PI", clBlue);
    TD2Curve* ellipse =
        Curve(QStringLiteral("参数方程2D"), "t", "1.8*SIN(t)", "0", "2*PI", 0x008000);
    // With y = 1.8 sin t, the ellipse gives (0, 1.8) at t = π/2 and (−2.5, 0) at t = π, the two
    // green points checked.
    ellipse->xExpression = QStringLiteral("2.5*COS(t)");
    auto* panel = new TDPanelFormu(&Page);
    Page.Add(panel);
    // The panel is bound to the ellipse, so its two equations are what the panel draws.
    ellipse->FunPanel.Reset(panel);
    ellipse->FunPanelReSet();
    Page.UpdateProperty();
    Page.Draw();

    const QImage image = Viewer.grabFramebuffer();
    image.save(QStringLiteral("/tmp/korvex_graphs.png"));
    EXPECT_TRUE(Drawn(image, 0, -1, qRgb(255, 0, 0)));
    EXPECT_TRUE(Drawn(image, 2, 0, qRgb(255, 0, 0)));
    const double petal = M_PI / 6;
    EXPECT_TRUE(Drawn(image, 1.5 * std::cos(petal), 1.5 * std::sin(petal), qRgb(0, 0, 255)));
    EXPECT_TRUE(Drawn(image, 0, 1.8, qRgb(0, 128, 0)));
    EXPECT_TRUE(Drawn(image, -2.5, 0, qRgb(0, 128, 0)));
    // The panel's two equations: ink below its corner.
    int ink = 0;
    // Counts dark pixels, grey below 100, over the panel's full height and its first 100 columns.
    for (int y = panel->Top(); y < panel->Top() + panel->Height; ++y)
        for (int x = panel->Left(); x < panel->Left() + 100; ++x)
            ink += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(ink, 50);
}

} // namespace
