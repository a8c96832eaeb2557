// The scene of the view as built before any page is shown.

#include "model/ViewScene.h"

#include <gtest/gtest.h>

// Each parent check climbs one link, so whatever is put under GLDummy3D, such as the grid, lies
// below GLDummyBase, GLDummyJin and GLDummyWei before it reaches the scene root.
TEST(ViewScene, PageObjectsHangBelowTheRotationAndHandednessNodes)
{
    TViewScene s;
    EXPECT_EQ(s.GLDummy3D->Parent(), s.GLDummyBase);
    EXPECT_EQ(s.GLDummyBase->Parent(), s.GLDummyJin);
    EXPECT_EQ(s.GLDummyJin->Parent(), s.GLDummyWei);
    EXPECT_EQ(s.GLDummyWei->Parent(), s.GLScene1.Objects());
    EXPECT_EQ(s.GLXYZGrid1->Parent(), s.GLDummy3D);
    // The eye light hangs under the camera, and the offscreen buffer renders through that same
    // camera at 800 by 600.
    EXPECT_EQ(s.GLLightEye->Parent(), s.GLCamera1);
    EXPECT_EQ(s.Buffer.Camera, s.GLCamera1);
    EXPECT_EQ(s.Buffer.Width, 800);
    EXPECT_EQ(s.Buffer.Height, 600);
    EXPECT_FALSE(s.GLDummyPrj->Visible);
    EXPECT_FALSE(s.GLDummyPrjTrace->Visible);
    EXPECT_FALSE(s.GLDummyXYZ->Visible);
    // Scene furniture is never picked, so a click finds page objects only.
    EXPECT_FALSE(s.GLXYZGrid1->Pickable);
    EXPECT_FALSE(s.GLLinesXYZ->Pickable);
    EXPECT_FALSE(s.GLLinesPublic->Pickable);
    EXPECT_FALSE(s.GLConexx->Pickable);
}

TEST(ViewScene, ArrowheadsPointAlongTheirAxes)
{
    TViewScene s;
    struct Case {
        TGLCone* cone;
        TVector3f axis;
    };
    for (const Case& c :
         {Case{s.GLConexx, {1, 0, 0}}, Case{s.GLConeyy, {0, 1, 0}}, Case{s.GLConezz, {0, 0, 1}}}) {
        // The apex sits half the height up the cone's local y axis. Mapped to world space it must
        // lie on the cone's axis at 10 plus that half, so a cone of height 2 puts its tip at 11.
        const float half = c.cone->Height() / 2;
        const TVector4f apex = c.cone->LocalToAbsolute(TVector4f(0, half, 0, 1));
        EXPECT_TRUE(qFuzzyCompare(apex.toVector3D(), c.axis * (10 + half)))
            << apex.x() << "," << apex.y() << "," << apex.z();
    }
    // Of the three arrowheads the z one starts hidden while the x one is shown.
    EXPECT_FALSE(s.GLConezz->Visible);
    EXPECT_TRUE(s.GLConexx->Visible);
}
