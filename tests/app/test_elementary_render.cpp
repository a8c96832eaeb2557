// Elementary graphs rendered as the teacher sees them: the tangent's branches without
// connectors across its poles, and the exponential through (0, 1) and (1, 2).

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "core/Page.h"
#include "core/SceneViewContext.h"
#include "objects/ElementaryGraphs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

class ElementaryRenderTest : public ::testing::Test, private TWithApp {
protected:
    ElementaryRenderTest()
    {
        View.SetPage(&Page);
        View.ViewerSet(2, true);
        View.Parts().GLXYZGrid1->Visible = false;
        View.Parts().GLLinesXYZ->Visible = false;
        Viewer.resize(400, 300);
        Viewer.show();
        View.PixPerUnitCaculate();
    }

    // Whether some pixel within 2 of the world point has the colour's hue.
    bool Drawn(const QImage& image, double x, double y, QRgb colour)
    {
        TGLBaseSceneObject* root = View.Parts().GLDummy3D;
        const TVector4f absolute = root->LocalToAbsolute(TVector4f(float(x), float(y), 0, 1));
        const auto screen = View.Parts().Buffer.WorldToScreen(absolute.toVector3D());
        if (!screen)
            return false;
        const QPoint at = screen->toPoint();
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QRgb p = image.pixel(at + QPoint(dx, dy));
                if (std::abs(qRed(p) - qRed(colour)) < 60 &&
                    std::abs(qGreen(p) - qGreen(colour)) < 60 &&
                    std::abs(qBlue(p) - qBlue(colour)) < 60)
                    return true;
            }
        return false;
    }

    TSceneViewContext View;
    TPage Page{&View};
    TGLSceneViewer Viewer{View.Parts()};
};

TEST_F(ElementaryRenderTest, TangentBranchesAndExponentialAppear)
{
    auto* tan = new TDTan(&Page, 0.5);
    tan->SetPenColor(clRed);
    Page.Add(tan);
    auto* exp = new TDExpLine(&Page, 2);
    exp->SetPenColor(clBlue);
    Page.Add(exp);
    Page.UpdateProperty();
    Page.Draw();
    exp->Rebuild();

    const QImage image = Viewer.grabFramebuffer();
    image.save(QStringLiteral("/tmp/korvex_elementary.png"));
    EXPECT_TRUE(Drawn(image, 0, 0, qRgb(255, 0, 0)));
    EXPECT_TRUE(Drawn(image, 1, 0.5 * std::tan(1.0), qRgb(255, 0, 0)));
    EXPECT_FALSE(Drawn(image, std::numbers::pi / 2, 0, qRgb(255, 0, 0)))
        << "no connector across the pole";
    EXPECT_TRUE(Drawn(image, 0, 1, qRgb(0, 0, 255)));
    EXPECT_TRUE(Drawn(image, 1, 2, qRgb(0, 0, 255)));
}

} // namespace
