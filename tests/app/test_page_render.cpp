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

// What an object looks like depends on itself alone, not on what the page drew before it:
// points stored without a brush colour (grey by default) stay grey behind filled graphs,
// and the page read in the reverse order draws the same picture.
TEST_F(PageRenderTest, APageAndItsReversedOrderDrawTheSamePixels)
{
    // A filled sine graph and a filled y = f(x) graph (no brush style stored: filled), and
    // two points without a brush colour, apart from each other.
    const QByteArrayList objects = {
        R"(<TDSin Text="s" A="1" w="1" />)",
        R"(<TD2Curve Text="c" funtype="直角坐标方程1" SelfvarName="x" Expression="x^2/4-2.5" xMinS="-1" xMaxS="1" />)",
        R"(<TDPoint Text="P" x="-2" y="2.3" PointSize="4" />)",
        R"(<TDPoint Text="Q" x="2" y="2.3" PointSize="4" />)",
    };
    const auto draw = [&](bool reversed) {
        QByteArray xml = R"(<?xml version="1.0" encoding="utf-8"?><Korvex D2D3="2">)";
        for (qsizetype i = 0; i < objects.size(); ++i)
            xml += objects[reversed ? objects.size() - 1 - i : i];
        xml += "</Korvex>";
        Page.DeleteALL();
        Page.LoadPageFromXmlBytes(xml, false);
        Page.UpdateProperty();
        Page.Draw();
        const QImage image = Viewer.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        KeepShot(image, reversed ? "page_reversed" : "page_in_order");
        return image;
    };
    const QImage inOrder = draw(false);
    const QImage reversed = draw(true);
    for (const QImage* image : {&inOrder, &reversed})
        for (const float x : {-2.0f, 2.0f}) {
            const QColor centre = image->pixelColor(Pixel(TVector3f(x, 2.3f, 0)));
            EXPECT_LT(std::abs(centre.red() - centre.blue()), 24)
                << "a grey point at " << x << ": " << centre.red() << ", " << centre.green() << ", "
                << centre.blue() << (image == &inOrder ? " in order" : " reversed");
        }
    ASSERT_EQ(inOrder.size(), reversed.size());
    int differing = 0;
    for (int y = 0; y < inOrder.height(); ++y)
        for (int x = 0; x < inOrder.width(); ++x)
            differing += Near(inOrder.pixelColor(x, y), reversed.pixelColor(x, y), 8) ? 0 : 1;
    EXPECT_EQ(differing, 0);
}

} // namespace
