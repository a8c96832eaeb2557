// Grid snapping of the world point under a pixel: each coordinate goes to the nearest
// multiple of the grid's step on its axis, and a half to the even multiple, on either
// side of zero.

#include "support/TestObjects.h"

#include <gtest/gtest.h>

namespace {

constexpr int kCentreX = TSceneViewContext::DefaultWidth / 2;
constexpr int kCentreY = TSceneViewContext::DefaultHeight / 2;

// The z coordinate snapped, for the plane z = height under a few pixels: in the 2D view
// the eye ray meets that plane at exactly that height, so the halves are exact. (The
// drawing plane's x and y under a pixel are never exact halves: a unit is 53.99 pixels.)
TEST(GridSnap, HalvesGoToTheEvenMultipleOnEitherSide)
{
    struct TCase {
        float Height, Step, Snapped;
    };
    const TCase cases[] = {
        {4.5f, 1, 4},       {2.5f, 1, 2},       {3.5f, 1, 4},     {0.5f, 1, 0},
        {-0.5f, 1, 0},      {-1.5f, 1, -2},     {-2.5f, 1, -2},   {-4.5f, 1, -4},
        {2.49f, 1, 2},      {-2.51f, 1, -3},    {0.25f, 0.5f, 0}, {0.75f, 0.5f, 1},
        {-0.75f, 0.5f, -1}, {-1.25f, 0.5f, -1}, {3, 2, 4},        {-3, 2, -4},
    };
    for (const TCase& c : cases) {
        TTestPage t;
        TGLXYZGrid& grid = *t.View.Parts().GLXYZGrid1;
        TGLSamplingScale z = grid.ZSamplingScale();
        z.Step = c.Step;
        grid.SetZSamplingScale(z);
        for (const QPoint pixel :
             {QPoint(kCentreX, kCentreY), QPoint(kCentreX + 243, kCentreY - 135),
              QPoint(kCentreX - 170, kCentreY + 90)}) {
            const auto p = t.View.ScreenVectorIntersectWithPlane(
                pixel.x(), pixel.y(), TVector4f(0, 0, c.Height, 1), TVector4f(0, 0, 1, 0), true);
            ASSERT_TRUE(p);
            EXPECT_EQ(p->z(), c.Snapped) << c.Height << " step " << c.Step;
            EXPECT_EQ(p->w(), 1.0f);
        }
    }
}

} // namespace
