// Elementary graphs rendered as the teacher sees them: the tangent's branches without
// connectors across its poles, and the exponential through (0, 1) and (1, 2).

#include "RenderFixture.h"
#include "app/GLSceneViewer.h"
#include "model/Page.h"
#include "model/SceneViewContext.h"
#include "objects/curves/ElementaryGraphs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

class ElementaryRenderTest : public TRenderPageTest {
protected:
};

TEST_F(ElementaryRenderTest, TangentBranchesAndExponentialAppear)
{
    // The checks below expect this graph to be 0.5·tan(x): it passes through (0, 0) and through
    // (1, 0.5·tan 1).
    auto* tan = new TDTan(&Page, 0.5);
    tan->SetPenColor(clRed);
    Page.Add(tan);
    // The checks below expect this graph through (0, 1) and (1, 2).
    auto* exp = new TDExpLine(&Page, 2);
    exp->SetPenColor(clBlue);
    Page.Add(exp);
    Page.UpdateProperty();
    Page.Draw();
    exp->Rebuild();

    const QImage image = Viewer.grabFramebuffer();
    // Each run also writes the frame to this fixed file, whether or not the test passes.
    image.save(QStringLiteral("/tmp/korvex_elementary.png"));
    EXPECT_TRUE(Drawn(image, 0, 0, qRgb(255, 0, 0)));
    EXPECT_TRUE(Drawn(image, 1, 0.5 * std::tan(1.0), qRgb(255, 0, 0)));
    // Branches of 0.5·tan(x) run off to ±infinity on either side of x = π/2. Any segment joining
    // them there would cross y = 0, so a red pixel at (π/2, 0) would mean a connector.
    EXPECT_FALSE(Drawn(image, std::numbers::pi / 2, 0, qRgb(255, 0, 0)))
        << "no connector across the pole";
    EXPECT_TRUE(Drawn(image, 0, 1, qRgb(0, 0, 255)));
    EXPECT_TRUE(Drawn(image, 1, 2, qRgb(0, 0, 255)));
}

} // namespace
