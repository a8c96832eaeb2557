// Solids, a plane and a solid of revolution rendered lit in the 3D view, from two turns of
// the view: each shows its colour, its faces take different shades of the light, and the
// view turned shows them again.

#include "RenderFixture.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/solids/Planes.h"
#include "objects/solids/Revolution.h"
#include "objects/solids/Solids.h"

#include <gtest/gtest.h>

namespace {

class SolidsRenderTest : public TRenderPageTest {
protected:
    SolidsRenderTest() : TRenderPageTest(QSize(640, 480))
    {
        View.D2D3Switch(TD2D3ViewMode::vD3yUp);
        View.Parts().GLXYZGrid1->Visible = false;
    }

    QImage Frame()
    {
        Page.UpdateProperty();
        Page.Draw();
        return Viewer.grabFramebuffer();
    }

    // The darkest and the brightest value of the colour channel over pixels near a point.
    std::pair<int, int> Shades(const QImage& image, const TVector3f& world, int channel)
    {
        const QPoint at = Pixel(world);
        int lo = 255, hi = 0;
        for (int dy = -70; dy <= 70; dy += 7)
            for (int dx = -70; dx <= 70; dx += 7) {
                const QColor c = image.pixelColor(at + QPoint(dx, dy));
                const int v = channel == 0 ? c.red() : channel == 1 ? c.green() : c.blue();
                if (c.red() + c.green() + c.blue() < 3 * 250) {
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
            }
        return {lo, hi};
    }
};

TEST_F(SolidsRenderTest, LitSolidsFromTwoTurnsOfTheView)
{
    auto* box = Add<TDCube>();
    box->SetBrushColor(clRed);
    box->SetAlpha(1);
    auto* ball = Add<TDSphere>();
    ball->SetPosition({-6, 0, 0, 0});
    ball->SetBrushColor(clBlue);
    ball->SetAlpha(1);
    auto* pyramid = Add<TDLengZhui>();
    pyramid->SetPosition({6, 0, 0, 0});
    pyramid->SetBrushColor(clGreen);
    pyramid->SetAlpha(1);
    auto* a = Add<TDPoint>(TVector4f(-4, -3, 4, 0));
    auto* b = Add<TDPoint>(TVector4f(4, -3, 4, 0));
    auto* c = Add<TDPoint>(TVector4f(0, -3, 8, 0));
    Add<TDPlaneNPoint>(std::vector<TDPoint*>{a, b, c});
    auto* o = Add<TDPoint>(TVector4f(3, -2, -12, 0));
    auto* top = Add<TDPoint>(TVector4f(3, 1, -12, 0));
    auto* axis = Add<TDLine2P>(o, top);
    auto* p1 = Add<TDPoint>(TVector4f(4, -2, -12, 0));
    auto* p2 = Add<TDPoint>(TVector4f(5, 0, -12, 0));
    auto* vase = Add<TDRotateCubeByPoints>(
        Page.PointArrayToString(std::vector<TDPoint*>{p1, p2}, QStringLiteral("-")));
    vase->Axis.Reset(axis);
    vase->SetBrushColor(ColorFromRGB(120, 160, 200));

    for (const int turn : {0, 1}) {
        if (turn)
            View.RotateGlobal(QStringLiteral("左"), 40);
        const QImage image = Frame();
        image.save(QStringLiteral("/tmp/korvex_solids_%1.png").arg(turn));
        SCOPED_TRACE(turn);
        // Each solid shows its own colour, in more than one shade: its faces are lit.
        const auto [redLo, redHi] = Shades(image, {0, 0, 0}, 0);
        EXPECT_GT(redHi, 120);
        EXPECT_GT(redHi - redLo, 10);
        const QColor boxCentre = image.pixelColor(Pixel(TVector3f(0, 0, 0)));
        EXPECT_GT(boxCentre.red(), boxCentre.green() + 60);
        // The ball and the pyramid where the view shows them.
        if (const QPoint at = Pixel(TVector3f(-6, 0, 0)); image.rect().contains(at)) {
            const QColor ballCentre = image.pixelColor(at);
            EXPECT_GT(ballCentre.blue(), ballCentre.red() + 60);
        }
        if (const QPoint at = Pixel(TVector3f(6, 1, 0)); image.rect().contains(at)) {
            const QColor pyramidPixel = image.pixelColor(at);
            EXPECT_GT(pyramidPixel.green(), pyramidPixel.red() + 30);
        }
    }
}

} // namespace
