// A numeric coordinate system rendered as the teacher sees it: the axis lines in their
// pen colours through the origin, tick marks and numbers along them.

#include "RenderFixture.h"
#include "app/GLSceneViewer.h"
#include "model/Page.h"
#include "model/SceneViewContext.h"
#include "objects/curves/Axes.h"

#include <gtest/gtest.h>

namespace {

class AxesRenderTest : public TRenderPageTest {
protected:
    AxesRenderTest() : TRenderPageTest(QSize(500, 400), true) {}

    // Whether some pixel within two of p is mostly of the colour's dominant channel.
    static bool Tinted(const QImage& image, QPoint p, int channel)
    {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QColor c = image.pixelColor(p + QPoint(dx, dy));
                const int v[3] = {c.red(), c.green(), c.blue()};
                if (v[channel] > 90 && v[channel] > 2 * v[(channel + 1) % 3] &&
                    v[channel] > 2 * v[(channel + 2) % 3])
                    return true;
            }
        return false;
    }
};

TEST_F(AxesRenderTest, NumericSystemShowsColouredAxesWithTicks)
{
    auto* o = new TDAxe(&Page);
    Page.Add(o);
    o->KeDuVisible = o->KeDuValueVisible = true;
    auto* x = new TD3X(&Page, o);
    Page.Add(x);
    auto* y = new TD3Y(&Page, o);
    Page.Add(y);
    Page.Add(new TD3Z(&Page, o));
    Page.UpdateProperty();
    Page.Draw();
    EXPECT_FALSE(View.Parts().GLLinesXYZ->Visible);

    const QImage image = Viewer.grabFramebuffer();
    image.save(QStringLiteral("/tmp/korvex_axes.png"));
    const double u = x->iUnit;
    EXPECT_TRUE(Tinted(image, Pixel({float(1.5 * u), 0, 0, 0}), 0)); // red x axis
    EXPECT_TRUE(Tinted(image, Pixel({0, float(1.5 * u), 0, 0}), 1)); // green y axis
    EXPECT_FALSE(x->LabList.empty());
    EXPECT_FALSE(y->LabList.empty());
}

} // namespace
