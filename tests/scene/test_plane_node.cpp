// The flat rectangle node: two triangles facing +z, its texture once across it with the
// image's top row at +y, and nothing while a side is zero.

#include "scene/GLPrimitives.h"

#include <gtest/gtest.h>

namespace {

TEST(PlaneNodeTest, TwoTrianglesFacingZWithTheTextureOnce)
{
    TGLPlane plane;
    plane.SetWidth(4);
    plane.SetHeight(2);
    const TGLGeometry& g = plane.Geometry();
    ASSERT_EQ(g.TrianglePositions.size(), 6u);
    ASSERT_EQ(g.TriangleTexCoords.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        const QVector3D p = g.TrianglePositions[i];
        EXPECT_EQ(std::abs(p.x()), 2.0f);
        EXPECT_EQ(std::abs(p.y()), 1.0f);
        EXPECT_EQ(p.z(), 0.0f);
        EXPECT_EQ(g.TriangleNormals[i], QVector3D(0, 0, 1));
        // Texture u runs with x, v with y.
        EXPECT_EQ(g.TriangleTexCoords[i], QVector2D(p.x() > 0 ? 1 : 0, p.y() > 0 ? 1 : 0));
    }
    for (std::size_t i = 0; i < 6; i += 3) {
        const QVector3D n =
            QVector3D::crossProduct(g.TrianglePositions[i + 1] - g.TrianglePositions[i],
                                    g.TrianglePositions[i + 2] - g.TrianglePositions[i]);
        EXPECT_GT(n.z(), 0.0f) << "counter-clockwise seen from +z";
    }

    plane.SetHeight(0);
    EXPECT_TRUE(plane.Geometry().Empty());
}

} // namespace
