#pragma once
// A page drawn by the real renderer into a window of a fixed size, in the default 2D view
// with the grid hidden (and the axis lines unless asked for), so that pixel checks see
// only the objects under test.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "model/Page.h"
#include "model/SceneViewContext.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Whether two colours differ by at most tolerance in every channel.
inline bool Near(const QColor& a, const QColor& b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The view and the page (with Add) are the headless test page's; the viewer draws them.
class TRenderPageTest : public ::testing::Test, private TWithApp, protected TTestPage {
protected:
    explicit TRenderPageTest(QSize size = QSize(400, 300), bool axisLines = false)
    {
        View.ViewerSet(2, true);
        View.Parts().GLXYZGrid1->Visible = false;
        View.Parts().GLLinesXYZ->Visible = axisLines;
        Viewer.resize(size);
        Viewer.show(); // a hidden widget gets its size only when shown
        View.PixPerUnitCaculate();
    }

    // The window pixel of a world point.
    QPoint Pixel(const TVector3f& world)
    {
        TGLBaseSceneObject* root = View.Parts().GLDummy3D;
        const TVector4f absolute = root->LocalToAbsolute(TVector4f(world, 1.0f));
        const auto screen = View.Parts().Buffer.WorldToScreen(absolute.toVector3D());
        EXPECT_TRUE(screen.has_value());
        return screen ? screen->toPoint() : QPoint();
    }
    QPoint Pixel(const TVector4f& world) { return Pixel(world.toVector3D()); }

    // Whether some pixel within 2 of the world point (x, y) has about the colour.
    bool Drawn(const QImage& image, double x, double y, QRgb colour)
    {
        const QPoint at = Pixel(TVector3f(float(x), float(y), 0));
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (Near(image.pixelColor(at + QPoint(dx, dy)), QColor(colour), 59))
                    return true;
        return false;
    }

    TGLSceneViewer Viewer{View.Parts()};
};
