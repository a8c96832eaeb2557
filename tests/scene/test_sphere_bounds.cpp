// Spheres answer their bounds from their radius, so that picking among many of them (a
// page of points) builds the triangles only of the few near the pixel. Seen through the
// default 2D view (54 px per unit, origin at the centre of an 800 x 600 viewport).

#include "TopViewScene.h"
#include "scene/GLPicker.h"
#include "scene/GLPrimitives.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(SphereBounds, HoldEveryVertexAndTellASphereWithoutFaces)
{
    struct TCase {
        float Radius;
        int Slices, Stacks;
    };
    const TCase cases[] = {{0.5f, 16, 16},    {0.08f, 10, 10}, {3.0f, 3, 3},
                           {1e-3f, 128, 128}, {250.0f, 7, 5},  {0.0f, 10, 10}};
    for (const TCase& c : cases) {
        TGLSphere sphere;
        sphere.SetRadius(c.Radius);
        sphere.SetSlices(c.Slices);
        sphere.SetStacks(c.Stacks);
        const TGLBounds bounds = sphere.Bounds();
        EXPECT_EQ(sphere.GeometryBuilds(), 0) << c.Radius;
        EXPECT_EQ(bounds.Empty, sphere.Geometry().Empty()) << c.Radius;
        EXPECT_EQ(bounds.Center, QVector3D());
        for (const QVector3D& p : sphere.Geometry().TrianglePositions)
            ASSERT_LE(p.length(), bounds.Radius) << c.Radius << " " << c.Slices;
        // No looser than the radius needs.
        EXPECT_LE(bounds.Radius, c.Radius * 1.001f);
    }
}

class SpherePickingTest : public ::testing::TestWithParam<int>, protected TTopViewScene {};

// Small spheres half a unit apart on a square grid round the origin, as many as the
// parameter (fewer than 64 children are looked at one by one, more through the group's
// index). Picking one twice (the second pick uses the index) finds it and builds the
// triangles of the spheres near the ray only.
TEST_P(SpherePickingTest, BuildsTheTrianglesOnlyOfSpheresNearThePixel)
{
    const int count = GetParam();
    const int side = int(std::ceil(std::sqrt(double(count))));
    std::vector<TGLSphere*> spheres;
    for (int i = 0; i < count; ++i) {
        auto* sphere = new TGLSphere(Root);
        sphere->SetRadius(0.1f);
        sphere->SetPosition(0.5f * float(i % side - side / 2), 0.5f * float(i / side - side / 2),
                            0);
        spheres.push_back(sphere);
    }
    TGLSphere* target = spheres[std::size_t(count / 2)];
    const QPointF at = Pixel(target->Position().toVector3D());
    const TGLPicker picker(Buffer);
    for (int pick = 0; pick < 2; ++pick)
        EXPECT_EQ(picker.Pick(*Root, float(at.x()), float(at.y())), target) << pick;
    const auto built =
        std::ranges::count_if(spheres, [](const TGLSphere* s) { return s->GeometryBuilds() > 0; });
    EXPECT_GE(built, 1);
    EXPECT_LE(built, 4);
}

INSTANTIATE_TEST_SUITE_P(FewAndMany, SpherePickingTest, ::testing::Values(30, 400));

} // namespace
