// A three-point arc and a filled sector rendered as the teacher sees them: the arc runs
// through its middle point and not across the chord, the sector is filled inside its
// sweep and empty outside it.

#include "RenderFixture.h"
#include "app/GLSceneViewer.h"
#include "model/Page.h"
#include "model/SceneViewContext.h"
#include "objects/curves/Circle.h"

#include <gtest/gtest.h>

namespace {

class CircleRenderTest : public TRenderPageTest {
protected:
    // Whether a dark pixel of the outline lies within a few pixels of p.
    bool InkNear(const QImage& image, QPoint p)
    {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (qGray(image.pixel(p + QPoint(dx, dy))) < 110)
                    return true;
        return false;
    }
};

TEST_F(CircleRenderTest, ThreePointArcAndSector)
{
    // The arc from (-3, 0) over (-2, 1) to (-1, 0): the upper half of a circle about (-2, 0).
    auto* p1 = Add<TDPoint>(TVector4f(-3, 0, 0, 0));
    auto* p2 = Add<TDPoint>(TVector4f(-2, 1, 0, 0));
    auto* p3 = Add<TDPoint>(TVector4f(-1, 0, 0, 0));
    auto* arc = Add<TDCircle3P>(p1, p2, p3);
    arc->SetPenColor(clBlack);
    // A quarter sector about (2, -1) of radius 1.5, from Up (+x) clockwise.
    auto* centre = Add<TDPoint>(TVector4f(2, -1, 0, 0));
    auto* sector = Add<TDCircle1P>(centre, 1.5, 90.0, 0.0);
    sector->SetPenColor(clBlack);
    sector->BrushStyle = TBrushStyle::bsSolid;
    sector->SetBrushColor(ColorFromRGB(0, 0, 255));
    sector->SetAlpha(0.8);
    Page.UpdateProperty();
    Page.Draw();
    const QImage image = Viewer.grabFramebuffer();
    image.save(QStringLiteral("/tmp/korvex_circles.png"));
    const QColor background = View.Parts().Buffer.BackgroundColor;

    EXPECT_TRUE(InkNear(image, Pixel({-2.7071f, 0.7071f, 0})));
    EXPECT_TRUE(Near(image.pixelColor(Pixel({-2, -0.7f, 0})), background)) << "no lower half";
    EXPECT_TRUE(Near(image.pixelColor(Pixel({-2, 0.5f, 0})), background)) << "no fill";

    const QColor inside = image.pixelColor(Pixel({2.6f, -1.6f, 0}));
    EXPECT_GT(inside.blue(), inside.red() + 80) << "the sector is filled";
    EXPECT_TRUE(Near(image.pixelColor(Pixel({1.4f, -0.4f, 0})), background)) << "outside the sweep";
    EXPECT_TRUE(InkNear(image, Pixel({2 + 1.0607f, -1 - 1.0607f, 0})));
}

} // namespace
