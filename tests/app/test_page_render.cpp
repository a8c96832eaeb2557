// A page built in code, rendered as the teacher sees it: point spheres where the
// points project, a dark segment between them, and the painted names next to them.

#include "RenderFixture.h"
#include "app/GLSceneViewer.h"
#include "model/Page.h"
#include "model/SceneViewContext.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/points/TextOnObj.h"

#include <gtest/gtest.h>

namespace {

// Pixels of the label image that carry ink (neither transparent nor its background).
int Ink(const QImage& image)
{
    if (image.isNull())
        return 0;
    const QRgb background = image.pixel(0, 0);
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixel(x, y) != background && qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return ink;
}

class PageRenderTest : public TRenderPageTest {
protected:
};

TEST_F(PageRenderTest, PointsSegmentAndNamesAppear)
{
    auto* a = new TDPoint(&Page, TVector4f(1, 2, 0, 0));
    Page.Add(a);
    auto* b = new TDPoint(&Page, TVector4f(-3, 1, 0, 0));
    Page.Add(b);
    Page.Add(new TDLine2P(&Page, a, b));
    auto* jia = new TDPoint(&Page, TVector4f(2, -1.5f, 0, 0));
    jia->SetText(QStringLiteral("甲"));
    Page.Add(jia);
    Page.UpdateProperty();
    Page.Draw();

    const QImage image = Viewer.grabFramebuffer();
    image.save(QStringLiteral("/tmp/korvex_page.png"));
    const QColor background = View.Parts().Buffer.BackgroundColor;
    for (TDPoint* point : {a, b, jia}) {
        const QPoint centre = Pixel(point->Position());
        EXPECT_FALSE(Near(image.pixelColor(centre), background))
            << point->Text().toStdString() << " at " << centre.x() << ", " << centre.y();
        EXPECT_GT(Ink(point->LabObj->DLabel->Image()), 20) << point->Text().toStdString();
    }
    const QPoint middle = Pixel((a->Position() + b->Position()) / 2);
    EXPECT_LT(qGray(image.pixel(middle)), 110) << middle.x() << ", " << middle.y();
    EXPECT_TRUE(Near(image.pixelColor(middle + QPoint(0, 12)), background));
}

} // namespace
