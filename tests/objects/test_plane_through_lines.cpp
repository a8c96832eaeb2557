// A plane through two lines that meet, standing upright (its normal along the y axis, the
// up vector of a node's frame): the face spans its reach about the lines' centre also when
// a point carries a rounding error (a point run along a line), which tilts the normal by
// far less than a degree.

#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/solids/Planes.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

TEST(PlaneThroughLines, AnUprightPlaneKeepsItsWholeFaceWhenItsNormalCarriesRounding)
{
    // P above O, A beside O: the plane POA is the plane y = 0, but for A's rounding.
    for (const float rounding : {0.0f, 5e-8f, -3e-7f}) {
        SCOPED_TRACE(rounding);
        TTestPage t;
        auto* p = t.Add<TDPoint>(TVector4f(0, 0, 1.8f, 0));
        auto* o = t.Add<TDPoint>(TVector4f(0, 0, -1.2f, 0));
        auto* a = t.Add<TDPoint>(TVector4f(2, rounding, -1.2f, 0));
        auto* po = t.Add<TDLine2P>(p, o);
        auto* pa = t.Add<TDLine2P>(p, a);
        auto* plane = t.Add<TDPlaneLineLine>(po, pa);
        plane->ScaleX0 = plane->ScaleX1 = plane->ScaleY0 = plane->ScaleY1 = 2.2;
        t.Page.UpdateProperty();
        t.Page.Draw();
        ASSERT_EQ(plane->vList.size(), 4u);
        // The corners lie in the plane y = 0, 4.4 apart along both of its axes.
        for (const TVector3f& corner : plane->vList)
            EXPECT_NEAR(corner.y(), 0, 1e-4);
        EXPECT_NEAR((plane->vList[0] - plane->vList[1]).length(), 4.4, 1e-3);
        EXPECT_NEAR((plane->vList[1] - plane->vList[2]).length(), 4.4, 1e-3);
    }
}
