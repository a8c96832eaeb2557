/*
 * Tests the solids of revolution: an axis line, a profile of points or trace samples, and the
 * surface they sweep. TCupPage builds an axis from two points, hands a three-point profile to a
 * TDRotateCubeByPoints as a page-index string and attaches the axis; Passes runs the page's
 * property pass and then its draw, and the tests call it after each change. The tests check the
 * profile nodes in the axis frame, the sweep angles from RotateAng, StarAng and RotateK, the
 * closing faces, how the solid reacts when its axis or its points are deleted, rebuilds of a trace
 * sweep, and the XML round trip with an older key.
 */
#include "model/Page.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/points/Trace.h"
#include "objects/solids/Revolution.h"
#include "scene/GLSolids.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace {

// Only the first three components are compared, each reported by its index on failure.
void ExpectNear(const TVector3f& a, const TVector3f& b, float tolerance = 1e-4f)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

// A cup: the profile (0,1,0), (2,1,0), (2,3,0) about the y axis through the origin.
struct TCupPage {
    TCupPage()
    {
        O = t.Add<TDPoint>(0.0, 0.0, 0.0);
        Y = t.Add<TDPoint>(0.0, 5.0, 0.0);
        Axis = t.Add<TDLine2P>(O, Y);
        Axis->Draw();
        P.push_back(t.Add<TDPoint>(0.0, 1.0, 0.0));
        P.push_back(t.Add<TDPoint>(2.0, 1.0, 0.0));
        P.push_back(t.Add<TDPoint>(2.0, 3.0, 0.0));
        // The points sit at page indexes 3, 4 and 5 (after O, Y and the axis), so the string holds
        // those indexes, each followed by "-", as the reloaded PointData "3-4-5-" shows.
        Cup = t.Add<TDRotateCubeByPoints>(t.Page.PointArrayToString(P, QStringLiteral("-")));
        Cup->Axis.Reset(Axis);
    }
    void Passes()
    {
        t.Page.UpdateProperty();
        t.Page.Draw();
    }
    std::vector<TVector3f> Nodes() const { return Cup->RevolutionSolid->Nodes(); }

    TTestPage t;
    TDPoint *O, *Y;
    TDLine2P* Axis;
    std::vector<TDPoint*> P;
    TDRotateCubeByPoints* Cup;
};

} // namespace

TEST(RevolutionByPoints, ProfileInTheAxisFrameAndTheSweep)
{
    TCupPage s;
    s.Passes();
    // The axis runs along the world y axis through the origin, so the axis frame matches the world
    // and the nodes keep the profile's own coordinates.
    ASSERT_EQ(s.Nodes().size(), 3u);
    ExpectNear(s.Nodes()[0], {0, 1, 0});
    ExpectNear(s.Nodes()[1], {2, 1, 0});
    ExpectNear(s.Nodes()[2], {2, 3, 0});
    EXPECT_EQ(s.Cup->Text(), "旋转体1");
    EXPECT_EQ(s.Cup->PointsText(), s.P[0]->Text() + s.P[1]->Text() + s.P[2]->Text());
    // The sweep starts at the farthest point: local x runs from the axis towards it.
    const TMatrix4f frame = s.Cup->RevolutionSolid->AbsoluteMatrix();
    // The solid's matrix maps (2,3,0) onto itself, so the sweep frame places that profile point
    // where the world has it.
    ExpectNear(frame.map(TVector3f(2, 3, 0)), {2, 3, 0});
    EXPECT_EQ(s.Cup->RevolutionSolid->Parts(), unsigned(rspOutside));

    struct TCase {
        double RotateAng, StarAng, RotateK;
        float Start, Stop;
    } cases[] = {
        {360, 0, 1, 0, 360}, {-90, 30, 1, -60, 30}, {-90, 30, 0.5, -15, 30}, {90, 10, 0.5, 10, 55}};
    for (const TCase& c : cases) {
        s.Cup->RotateAng = c.RotateAng;
        s.Cup->StarAng = c.StarAng;
        s.Cup->RotateK = c.RotateK;
        s.Cup->Draw();
        EXPECT_FLOAT_EQ(s.Cup->RevolutionSolid->StartAngle(), c.Start) << c.RotateAng;
        EXPECT_FLOAT_EQ(s.Cup->RevolutionSolid->StopAngle(), c.Stop) << c.RotateAng;
    }
    // Turning a face: the start and stop faces close the sweep.
    s.Cup->RotateFace = false;
    // The property pass puts RotateK back to 1, so the sweep is whole again when the faces are
    // counted.
    s.Passes();
    EXPECT_EQ(s.Cup->RevolutionSolid->Parts(), unsigned(rspOutside | rspStartFace | rspStopFace));
    EXPECT_EQ(s.Cup->RotateK, 1); // a property pass shows the full sweep
    EXPECT_FALSE(s.Cup->RevolutionSolid->Geometry().Empty());
}

TEST(RevolutionByPoints, DeletedAxisAndDeletedPoints)
{
    TCupPage s;
    // The circle follows P[1] round the cup's axis: its centre is the axis point at P[1]'s height,
    // (0,1,0), its radius P[1]'s distance 2 from the axis, and its direction the axis direction.
    auto* circle = s.t.Add<TDCircleRotate>(s.P[1], s.Cup);
    s.Passes();
    ExpectNear(circle->Position.toVector3D(), {0, 1, 0});
    EXPECT_NEAR(circle->R, 2, 1e-5);
    ExpectNear(circle->Direction().toVector3D(), {0, 1, 0});
    EXPECT_TRUE(circle->Exists());
    EXPECT_EQ(circle->Text(), "圆1");

    s.Y->SetSelected(true); // the axis goes with its end point
    // Deleting Y takes the axis line with it, while the cup itself stays on the page.
    s.t.Page.DeleteSelected();
    ASSERT_GE(s.t.Page.IndexOf(s.Cup), 0);
    s.Passes();
    // The raw positions, about the world's y axis.
    ExpectNear(s.Nodes()[1], {2, 1, 0});
    ExpectNear(s.Cup->RevolutionSolid->AbsoluteMatrix().map(TVector3f(2, 1, 0)), {2, 1, 0});
    ExpectNear(circle->Position.toVector3D(), {0, 1, 0});
    EXPECT_NEAR(circle->R, 2, 1e-5);

    s.P[0]->SetSelected(true);
    s.P[2]->SetSelected(true);
    // Two of the three profile points go at once, leaving a single point.
    s.t.Page.DeleteSelected();
    // One point left: the solid goes, and with it its circle.
    EXPECT_EQ(s.t.Page.ObjCount<TDRotateCubeByPoints>(), 0);
    EXPECT_EQ(s.t.Page.ObjCount<TDCircleRotate>(), 0);
}

TEST(RevolutionByPoints, ProfileOnTheAxisDrawsNothingAndKeepsItsDirection)
{
    TCupPage s;
    s.Passes();
    const TVector4f direction = s.Cup->RevolutionSolid->Direction();
    for (TDPoint* p : s.P)
        p->SetPosition({0, p->Position().y() + 0.5f, 0, 0});
    s.Passes();
    EXPECT_TRUE(s.Cup->RevolutionSolid->Geometry().Empty());
    EXPECT_EQ(s.Cup->RevolutionSolid->Direction(), direction);
}

TEST(RevolutionByTrace, SweepsTheCurveSamples)
{
    TTestPage t;
    auto* o = t.Add<TDPoint>(0.0, 0.0, 0.0);
    auto* e = t.Add<TDPoint>(0.0, 0.0, 4.0);
    auto* axis = t.Add<TDLine2P>(o, e);
    axis->Draw();
    auto* curve = t.Add<TDTrace>();
    for (int i = 0; i <= 10; ++i)
        curve->AddNode(1 + i * 0.1, 0, i * 0.4);
    auto* solid = t.Add<TDRotateCubeByTrace>(curve);
    solid->Axis.Reset(axis);
    t.Page.UpdateProperty();
    t.Page.Draw();
    const auto& nodes = solid->RevolutionSolid->Nodes();
    ASSERT_EQ(nodes.size(), 11u);
    ExpectNear(nodes[0], {1, 0, 0});
    ExpectNear(nodes[10], {2, 4, 0});
    EXPECT_EQ(solid->RevolutionSolid->Parts(), unsigned(rspOutside));
    // A tick without a change does not rebuild the surface.
    const int builds =
        (solid->RevolutionSolid->Geometry(), solid->RevolutionSolid->GeometryBuilds());
    solid->RevolutionSolid->OnProgress()(0.02, 1);
    EXPECT_EQ((solid->RevolutionSolid->Geometry(), solid->RevolutionSolid->GeometryBuilds()),
              builds);
    // Changing the last sample makes the next tick rebuild exactly once.
    curve->pv.back() = TVector4f(3, 0, 4, 0);
    solid->RevolutionSolid->OnProgress()(0.02, 2);
    EXPECT_EQ((solid->RevolutionSolid->Geometry(), solid->RevolutionSolid->GeometryBuilds()),
              builds + 1);
    curve->SetSelected(true);
    // Deleting the trace removes the solid swept from it.
    t.Page.DeleteSelected();
    EXPECT_EQ(t.Page.ObjCount<TDRotateCubeByTrace>(), 0);
}

TEST(RevolutionXml, EveryClassRoundTripsAndTheOlderSweepKey)
{
    TCupPage s;
    s.Cup->RotateAng = 0; // no sweep: written, not read back as a full turn
    s.Cup->StarAng = 15;
    s.Cup->SmoothNode = true;
    s.Cup->SetAlpha(0.37);
    auto* circle = s.t.Add<TDCircleRotate>(s.P[2], s.Cup);
    auto* curve = s.t.Add<TDTrace>();
    curve->AddNode(1, 0, 0);
    curve->AddNode(1, 1, 0);
    auto* byTrace = s.t.Add<TDRotateCubeByTrace>(curve);
    byTrace->RotateAng = -120;
    byTrace->RotateFace = false;
    s.Passes();

    pugi::xml_document doc;
    s.t.Page.SaveToNativeXml(doc);
    TTestPage copy;
    copy.Page.LoadFromNativeXml(doc, false);
    // After the cup at index 6 come the circle (7), the trace (8) and the trace solid (9).
    auto* cup = dynamic_cast<TDRotateCubeByPoints*>(copy.Page.Items(6));
    ASSERT_NE(cup, nullptr);
    EXPECT_EQ(cup->RotateAng, 0);
    EXPECT_EQ(cup->StarAng, 15);
    EXPECT_TRUE(cup->SmoothNode);
    // The cup never turned RotateFace off, and it reads back set.
    EXPECT_TRUE(cup->RotateFace);
    EXPECT_DOUBLE_EQ(cup->Alpha(), 0.37);
    EXPECT_EQ(cup->Axis.Get(), copy.Page.Items(2));
    EXPECT_EQ(cup->PointData, "3-4-5-");
    EXPECT_EQ(cup->Text(), s.Cup->Text());
    auto* circle2 = dynamic_cast<TDCircleRotate*>(copy.Page.Items(7));
    ASSERT_NE(circle2, nullptr);
    EXPECT_EQ(circle2->ControlPoint.Get(), copy.Page.Items(5));
    EXPECT_EQ(circle2->CtrlObj.Get(), cup);
    EXPECT_EQ(circle2->BrushStyle, TBrushStyle::bsClear);
    EXPECT_NEAR(circle2->R, circle->R, 1e-5);
    auto* byTrace2 = dynamic_cast<TDRotateCubeByTrace*>(copy.Page.Items(9));
    ASSERT_NE(byTrace2, nullptr);
    EXPECT_EQ(byTrace2->Trace.Get(), copy.Page.Items(8));
    EXPECT_EQ(byTrace2->RotateAng, -120);
    EXPECT_FALSE(byTrace2->RotateFace);
    // The trace solid was given no axis and reads back with none.
    EXPECT_EQ(byTrace2->Axis.Get(), nullptr);

    // The older key "MaxAng" stands in for a missing "RotateAng"; neither gives a full turn.
    pugi::xml_document old;
    // Two bare points take indexes 0 and 1 for both profiles; the first solid has only the older
    // MaxAng key, the second no sweep key at all.
    TPage::ParseXml(QByteArray("<Korvex><TDPoint/><TDPoint x=\"1\"/>"
                               "<TDRotateCubeByPoints PointData=\"0-1-\" MaxAng=\"180\"/>"
                               "<TDRotateCubeByPoints PointData=\"0-1-\"/></Korvex>"),
                    old);
    TTestPage older;
    older.Page.LoadFromNativeXml(old, false);
    ASSERT_EQ(older.Page.Count(), 4);
    EXPECT_EQ(dynamic_cast<TDRotateCube*>(older.Page.Items(2))->RotateAng, 180);
    // With no sweep key of either kind, RotateAng reads as 360.
    EXPECT_EQ(dynamic_cast<TDRotateCube*>(older.Page.Items(3))->RotateAng, 360);
}
