// The page's three views: the shadows of straight lines and curves on the three projection
// planes, made again on every draw while the views are shown, and nothing in 2D.

#include "model/Page.h"
#include "model/ViewScene.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/points/Trace.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

namespace {

std::vector<TVector3f> Positions(const TGLLines& lines)
{
    std::vector<TVector3f> out;
    for (const TGLLinesNode& node : lines.Nodes())
        out.push_back(node.Position);
    return out;
}

class ThreeViewsTest : public ::testing::Test {
protected:
    ThreeViewsTest()
    {
        EnsureGuiApplication();
        // The switch to the 3D z-up view comes before any draw, because in the 2D view Draw clears
        // the shadows instead of making them, as the last test shows.
        t.View.D2D3Switch(TD2D3ViewMode::vD3zUp);
        // xyzView gives the place of each projection plane: the x plane at x = -10, the y plane at
        // y = -6 and the z plane at z = -8.
        t.Page.xyzView = TVector4f(-10, -6, -8, 0);
        auto* a = t.Add<TDPoint>(TVector4f(1, 2, 3, 0));
        auto* b = t.Add<TDPoint>(TVector4f(4, 5, 6, 0));
        Segment = t.Add<TDLine2P>(a, b);
        Curve = t.Add<TDTrace>();
        Curve->AddNode(1, 1, 1);
        Curve->AddNode(2, 3, 4);
        Curve->AddNode(3, 5, 2);
        Curve->Rebuild();
        // Both shadow groups are shown here, because Draw leaves the shadows of a hidden group as
        // they are.
        Parts().GLDummyPrj->Visible = true;
        Parts().GLDummyPrjTrace->Visible = true;
        t.Page.Draw();
    }

    TViewScene& Parts() { return t.View.Parts(); }
    // dynamic_cast yields null for a child that is not a TGLLines, so the test asserts each entry
    // before using it.
    std::vector<TGLLines*> CurveShadows()
    {
        std::vector<TGLLines*> out;
        for (TGLBaseSceneObject* child : Parts().GLDummyPrjTrace->Children())
            out.push_back(dynamic_cast<TGLLines*>(child));
        return out;
    }

    TTestPage t;
    TDLine2P* Segment;
    TDTrace* Curve;
};

TEST_F(ThreeViewsTest, LinesCastTheirEndsOntoEachPlane)
{
    t.Page.DrawXYZView(); // the segment's ends are known after the first draw
    using V = std::vector<TVector3f>;
    // Each end keeps two of its coordinates and takes the plane's value for the third: the end
    // (1,2,3) cast onto the x plane becomes (-10,2,3).
    EXPECT_EQ(Positions(*Parts().ProjectLinesX), (V{{-10, 2, 3}, {-10, 5, 6}}));
    EXPECT_EQ(Positions(*Parts().ProjectLinesY), (V{{1, -6, 3}, {4, -6, 6}}));
    EXPECT_EQ(Positions(*Parts().ProjectLinesZ), (V{{1, 2, -8}, {4, 5, -8}}));
}

TEST_F(ThreeViewsTest, CurvesCastThreeColouredFlatCopiesMadeAfresh)
{
    t.Page.Draw();
    // After three draws there are still exactly three shadows, so each draw replaces the shadows
    // rather than adding to them.
    t.Page.Draw(); // no copies pile up
    const std::vector<TGLLines*> shadows = CurveShadows();
    ASSERT_EQ(shadows.size(), 3u);
    // The shadows on the x, y and z planes are red, green at 128/255 and blue.
    const QVector4D colours[] = {{1, 0, 0, 1}, {0, 128.0f / 255.0f, 0, 1}, {0, 0, 1, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        ASSERT_TRUE(shadows[axis]);
        EXPECT_FALSE(shadows[axis]->Pickable);
        EXPECT_EQ(shadows[axis]->LineColor, colours[axis]) << axis;
        ASSERT_EQ(shadows[axis]->Nodes().size(), 3u);
        for (const TGLLinesNode& node : shadows[axis]->Nodes())
            EXPECT_FLOAT_EQ(node.Position[axis], t.Page.xyzView[axis]) << axis;
        // The middle node (2,3,4) keeps its next coordinate: on the x plane it keeps y = 3, on the
        // y plane z = 4, and on the z plane x = 2.
        EXPECT_FLOAT_EQ(shadows[axis]->Nodes()[1].Position[(axis + 1) % 3],
                        TVector3f(2, 3, 4)[(axis + 1) % 3]);
    }
}

TEST_F(ThreeViewsTest, HiddenObjectsHiddenViewsAnd2DCastNothing)
{
    Segment->SetVisible(false);
    Curve->SetVisible(false);
    // With both objects hidden, one draw empties the segment's line and removes every curve
    // shadow.
    t.Page.Draw();
    EXPECT_TRUE(Parts().ProjectLinesX->Nodes().empty());
    EXPECT_TRUE(CurveShadows().empty());

    Segment->SetVisible(true);
    Curve->SetVisible(true);
    t.Page.Draw();
    EXPECT_EQ(Parts().ProjectLinesZ->Nodes().size(), 2u);
    // In 2D both kinds of shadow are cleared, even though both objects are shown again.
    t.View.D2D3Switch(TD2D3ViewMode::vD2);
    t.Page.Draw();
    EXPECT_TRUE(Parts().ProjectLinesZ->Nodes().empty());
    EXPECT_TRUE(CurveShadows().empty());

    // Hidden views are left as they are.
    t.View.D2D3Switch(TD2D3ViewMode::vD3zUp);
    t.Page.Draw();
    // With the line shadow group hidden, the draw leaves ProjectLinesZ untouched, so its two nodes
    // stay although the segment is now hidden.
    Parts().GLDummyPrj->Visible = false;
    Segment->SetVisible(false);
    t.Page.Draw();
    EXPECT_EQ(Parts().ProjectLinesZ->Nodes().size(), 2u);
}

} // namespace
