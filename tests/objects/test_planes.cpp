/*
 * Checks the plane objects on a test page: a plane through N points, through two lines, through a
 * point and a line, and through a point perpendicular to a line. Each test builds named points and
 * segments, adds planes that refer to them, and runs the page's property and draw passes. It then
 * reads the plane's normal N, its centre P, its corner list vList, its mesh vertices and its
 * outline nodes. Later tests cover reversing, deleting source points, saving to and loading from
 * native XML, free copies, redraw counting on a timer tick, and picking the face in the 3D view.
 */
#include "model/Page.h"
#include "model/ViewScene.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/solids/Planes.h"
#include "scene/GLLines.h"
#include "scene/GLMesh.h"
#include "scene/GLPicker.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>

namespace {

// Compares the x, y and z components one at a time, so a failure names the component that is off.
void ExpectNear(const TVector3f& a, const TVector3f& b, float tolerance = 1e-4f)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

// The normal up to its sign.
void ExpectAxis(const TVector3f& n, const TVector3f& axis)
{
    // Takes the absolute dot product of the normalized normal with the axis. For a unit axis this
    // is 1 whichever way the normal points along it.
    EXPECT_NEAR(std::abs(TVector3f::dotProduct(n.normalized(), axis)), 1, 1e-4)
        << n.x() << " " << n.y() << " " << n.z();
}

// Wraps a test page with helpers that add named points and drawn segments and run both page
// passes.
struct TPlanePage {
    TDPoint* Point(const char* name, float x, float y, float z)
    {
        auto* p = t.Add<TDPoint>(TVector4f(x, y, z, 0));
        // The name feeds the plane names checked later, such as 平面ABC from the points A, B and C.
        p->SetText(QString::fromUtf8(name));
        return p;
    }
    TDLine2P* Line(TDPoint* a, TDPoint* b)
    {
        auto* l = t.Add<TDLine2P>(a, b);
        // The segment is drawn as soon as it is added, so its geometry is in place before the
        // first page pass.
        l->Draw();
        return l;
    }
    void Passes()
    {
        t.Page.UpdateProperty();
        t.Page.Draw();
    }
    TTestPage t;
};

std::size_t Corners(const TDPlaneDrawer& plane)
{
    // Corners are counted from the mesh vertices, so a plane with no face reads 0 and a triangle
    // reads 3.
    return plane.Mesh->Vertices().size();
}

} // namespace

TEST(PlaneNPoint, TwoPointsDrawNothingThreeATriangle)
{
    TPlanePage s;
    auto* a = s.Point("A", 0, 0, 0);
    auto* b = s.Point("B", 2, 0, 0);
    // With only A and B the plane has no face, but it is still added to the page and takes an
    // index.
    auto* two = s.t.Add<TDPlaneNPoint>(std::vector<TDPoint*>{a, b});
    auto* c = s.Point("C", 0, 2, 0);
    auto* three = s.t.Add<TDPlaneNPoint>(std::vector<TDPoint*>{a, b, c});
    s.Passes();
    EXPECT_EQ(Corners(*two), 0u);
    EXPECT_FALSE(two->EdgeLine->Visible);
    EXPECT_FALSE(two->Valid());
    EXPECT_EQ(Corners(*three), 3u);
    EXPECT_EQ(three->Text(), "平面ABC");
    // The page indices are A 0, B 1, the two-point plane 2 and C 3, so the three points are stored
    // as "0-1-3-".
    EXPECT_EQ(three->PointData, "0-1-3-");
    ExpectNear(three->NormalVector(), {0, 0, 1});
    // The centre is the mean of the corners: ((0+2+0)/3, (0+0+2)/3, 0).
    ExpectNear(three->CenterPosition(), {2.0f / 3, 2.0f / 3, 0});
    // The outline closes at the first corner.
    ASSERT_EQ(three->EdgeLine->Nodes().size(), 4u);
    ExpectNear(three->EdgeLine->Nodes().back().Position, {0, 0, 0});
    EXPECT_TRUE(three->EdgeLine->Visible);
    EXPECT_EQ(three->Mesh->ShapeItem, three);
    // The outline alternates the pen colour with EndPenColor (black) node by node, and is
    // dotted for a dotted pen.
    three->SetPenColor(clRed);
    three->SetPenStyle(TPenStyle::psDot);
    three->Draw();
    const auto& nodes = three->EdgeLine->Nodes();
    EXPECT_EQ(nodes[0].Color, ToVector(clRed));
    EXPECT_EQ(nodes[1].Color, ToVector(clBlack));
    EXPECT_TRUE(three->EdgeLine->UseNodeColorForLines());
    EXPECT_EQ(three->EdgeLine->LinePattern, 0x00FF);
}

TEST(PlaneNPoint, FaceLiesBehindItsCornersByItsTransparency)
{
    TPlanePage s;
    auto* a = s.Point("A", 0, 0, 0);
    auto* b = s.Point("B", 2, 0, 0);
    auto* c = s.Point("C", 0, 2, 0);
    auto* plane = s.t.Add<TDPlaneNPoint>(std::vector<TDPoint*>{a, b, c});
    // The camera position is read once, so each distance in the loop is measured from the same
    // eye.
    const TVector3f eye = s.t.View.Parts().GLCamera1->AbsolutePosition().toVector3D();
    struct TCase {
        double Alpha;
        float Behind;
    } cases[] = {{0.2, 0.16f}, {1, 0}};
    for (const TCase& k : cases) {
        plane->SetAlpha(k.Alpha);
        plane->Draw();
        const TVector3f corner = plane->Mesh->Vertices().front().Position;
        // This is the distance from the eye to the first vertex (A, at the origin) minus the eye's
        // distance to the origin. It is 0.16 at alpha 0.2 and 0 when the face is opaque, so only a
        // see-through face is pushed away from the camera.
        EXPECT_NEAR((corner - eye).length() - eye.length(), k.Behind, 1e-3) << k.Alpha;
    }
    // A face at or below 0.05 is hidden; the selection outline still follows the selection.
    plane->SetAlpha(0.05);
    plane->SetSelected(true);
    // The property pass alone is enough to apply the face's visibility and the selection outline.
    plane->UpdateProperty();
    EXPECT_FALSE(plane->Mesh->Visible);
    EXPECT_TRUE(plane->EdgeSelect->Visible);
    plane->SetSelected(false);
    plane->UpdateProperty();
    EXPECT_FALSE(plane->EdgeSelect->Visible);
}

TEST(PlaneNPoint, DeletingPointsKeepsThePlaneWhileThreeRemain)
{
    TPlanePage s;
    // The page indices are A 0, B 1, C 2, D 3 and the plane 4.
    std::vector<TDPoint*> p = {s.Point("A", 0, 0, 0), s.Point("B", 1, 0, 0), s.Point("C", 1, 1, 0),
                               s.Point("D", 0, 1, 0)};
    auto* plane = s.t.Add<TDPlaneNPoint>(p);
    p[1]->SetSelected(true);
    s.t.Page.DeleteSelected();
    // Deleting B moves the plane down to index 3 and renumbers its points as A 0, C 1, D 2.
    ASSERT_EQ(s.t.Page.IndexOf(plane), 3);
    EXPECT_EQ(plane->PointD.size(), 3u);
    EXPECT_EQ(plane->PointData, "0-1-2-");
    s.Passes();
    EXPECT_EQ(plane->Text(), "平面ACD");
    p[0]->SetSelected(true);
    // With A also gone only C and D would remain, so the plane is deleted along with A, and the
    // two points are all that is left.
    s.t.Page.DeleteSelected();
    EXPECT_EQ(s.t.Page.Count(), 2);
}

TEST(Plane, ReversingTurnsTheFaceOnceAndIsSaved)
{
    TPlanePage s;
    auto* a = s.Point("A", 0, 0, 0);
    auto* b = s.Point("B", 1, 0, 0);
    auto* c = s.Point("C", 0, 1, 0);
    auto* d = s.Point("D", 0, 0, 1);
    // The page indices are A 0, B 1, C 2, D 3, the segment 4, poly 5 and rect 6; these are the
    // items read back from the copy below.
    auto* l = s.Line(a, b);
    auto* poly = s.t.Add<TDPlaneNPoint>(std::vector<TDPoint*>{a, b, c});
    auto* rect = s.t.Add<TDPlanePointLine>(d, l);
    // The N-point plane reverses by turning its stored point order around. The point-and-line
    // plane reverses by setting its Reversed flag instead.
    poly->Reverse();
    rect->Reverse();
    EXPECT_EQ(poly->PointData, "2-1-0-");
    EXPECT_FALSE(poly->Reversed);
    EXPECT_TRUE(rect->Reversed);
    s.Passes();
    const TVector3f first = rect->EdgeLine->Nodes().back().Position;
    s.Passes(); // drawing again does not turn the corners back
    ExpectNear(rect->EdgeLine->Nodes().back().Position, first);
    // After both passes the closing outline node sits on the last corner in vList.
    ExpectNear(first, rect->vList.back());

    pugi::xml_document doc;
    s.t.Page.SaveToNativeXml(doc);
    TTestPage copy;
    copy.Page.LoadFromNativeXml(doc, false);
    EXPECT_EQ(dynamic_cast<TDPlaneNPoint*>(copy.Page.Items(5))->PointData, "2-1-0-");
    EXPECT_TRUE(dynamic_cast<TDPlanePointLine*>(copy.Page.Items(6))->Reversed);
}

TEST(PlaneLineLine, ParallelAndMeetingLinesGiveAPlaneSkewLinesNone)
{
    TPlanePage s;
    // A parallelogram ABCD: AB and DC run the same way, AB and CD opposite ways.
    auto* a = s.Point("A", 0, 0, 0);
    auto* b = s.Point("B", 4, 0, 0);
    auto* c = s.Point("C", 5, 2, 0);
    auto* d = s.Point("D", 1, 2, 0);
    auto* ab = s.Line(a, b);
    auto* cd = s.Line(c, d);
    auto* ad = s.Line(a, d);
    auto* parallel = s.t.Add<TDPlaneLineLine>(ab, cd);
    auto* meeting = s.t.Add<TDPlaneLineLine>(ab, ad);
    s.Passes();
    // IsPingxing and HasIntersectPoint are static tests on a pair of segments.
    EXPECT_TRUE(TDPlaneLineLine::IsPingxing(*ab, *cd));
    ExpectAxis(parallel->N, {0, 0, 1});
    // The centre of the parallel plane is the mean of A, B, C and D: ((0+4+5+1)/4, (0+0+2+2)/4, 0)
    // = (2.5, 1, 0).
    ExpectNear(parallel->P, {2.5f, 1, 0});
    EXPECT_EQ(Corners(*parallel), 4u);
    ExpectAxis(meeting->N, {0, 0, 1});
    EXPECT_EQ(parallel->Text(), QStringLiteral("平面") + ab->Text() + "-" + cd->Text());

    // D lifted: AD and AB still meet; CD no longer lies in the plane of AB.
    d->SetPosition({1, 2, 3, 0});
    s.Passes();
    EXPECT_FALSE(TDPlaneLineLine::IsPingxing(*ab, *cd));
    EXPECT_FALSE(TDPlaneLineLine::HasIntersectPoint(*ab, *cd));
    // Skew lines leave the plane with no corners and hide its outline, while the meeting plane
    // keeps its four.
    EXPECT_EQ(Corners(*parallel), 0u);
    EXPECT_FALSE(parallel->EdgeLine->Visible);
    EXPECT_EQ(Corners(*meeting), 4u);
    // Putting D back restores the parallel plane on the next pass.
    d->SetPosition({1, 2, 0, 0});
    s.Passes();
    EXPECT_EQ(Corners(*parallel), 4u);

    // Directions about 8 degrees apart count as parallel; 9 degrees do not.
    for (const auto& [degrees, expected] : {std::pair{8.0, true}, std::pair{9.0, false}}) {
        // D is placed 4 away from C, at r below the negative x axis, so CD turns r radians away
        // from AB.
        const double r = degrees * 3.14159265358979 / 180;
        d->SetPosition({float(5 - 4 * std::cos(r)), float(2 - 4 * std::sin(r)), 0, 0});
        s.Passes();
        EXPECT_EQ(TDPlaneLineLine::IsPingxing(*ab, *cd), expected) << degrees;
    }
    // Coincident lines give no plane.
    c->SetPosition({6, 0, 0, 0});
    d->SetPosition({7, 0, 0, 0});
    s.Passes();
    EXPECT_EQ(Corners(*parallel), 0u);
}

TEST(Plane, PointAndLineConstructions)
{
    TPlanePage s;
    auto* a = s.Point("A", 0, 0, 0);
    auto* b = s.Point("B", 0, 0, 2);
    auto* p = s.Point("P", 3, 0, 1);
    auto* ab = s.Line(a, b);
    // A and B lie along the z axis, and P is at (3, 0, 1), off the line.
    auto* chui = s.t.Add<TDPlanePointChuiLine>(p, ab);
    auto* through = s.t.Add<TDPlanePointLine>(p, ab);
    s.Passes();
    // The perpendicular plane passes through P with its normal along AB, so all of its corners
    // have z = 1.
    ExpectNear(chui->P, {3, 0, 1});
    ExpectAxis(chui->N, {0, 0, 1});
    EXPECT_EQ(Corners(*chui), 4u);
    for (const TVector3f& v : chui->vList)
        EXPECT_NEAR(v.z(), 1, 1e-5);
    // The plane through P and AB is y = 0, centred on the mean of A, B and P: ((0+0+3)/3, 0,
    // (0+2+1)/3) = (1, 0, 1).
    ExpectNear(through->P, {1, 0, 1});
    ExpectAxis(through->N, {0, 1, 0});
    ExpectAxis(through->NormalVector(), {0, 1, 0});
    // The rectangle reaches 3 each way from the centre.
    EXPECT_NEAR((through->vList[0] - through->vList[2]).length(), std::sqrt(72.0), 1e-4);
    // A point on the line gives no plane, until it leaves the line.
    p->SetPosition({0, 0, 5, 0});
    s.Passes();
    EXPECT_EQ(Corners(*through), 0u);
    // The normal stays finite even while the plane has no face.
    EXPECT_TRUE(std::isfinite(through->NormalVector().x()));
    p->SetPosition({0, 1, 5, 0});
    s.Passes();
    EXPECT_EQ(Corners(*through), 4u);
}

TEST(Plane, TickRedrawsOnlyWhenSourcesOrCameraMoved)
{
    TPlanePage s;
    // The scene is switched to the y-up 3D view before anything is added.
    s.t.View.D2D3Switch(TD2D3ViewMode::vD3yUp);
    auto* a = s.Point("A", 0, 0, 0);
    auto* b = s.Point("B", 1, 0, 0);
    auto* c = s.Point("C", 0, 1, 0);
    auto* plane = s.t.Add<TDPlaneNPoint>(std::vector<TDPoint*>{a, b, c});
    s.Passes();
    auto tick = [&] {
        // Runs the mesh's progress callback once, as a single timer tick.
        plane->Mesh->OnProgress()(0.02, 1);
        // Geometry() is called for its effect; the comma operator discards its result and returns
        // only the build count.
        return plane->Mesh->Geometry(), plane->Mesh->GeometryBuilds();
    };
    const int builds = tick();
    // A tick with nothing moved builds nothing.
    EXPECT_EQ(tick(), builds);
    c->SetPosition({0, 2, 0, 0});
    // Moving C, with no page pass, is enough for the next tick to rebuild once.
    EXPECT_EQ(tick(), builds + 1);
    EXPECT_NEAR(plane->Mesh->Vertices()[2].Position.y(), 2, 0.2);
    s.t.View.Parts().GLCamera1->SetPosition(5, 5, 50);
    // A moved camera causes one rebuild; the next tick, with the camera still, builds nothing.
    EXPECT_EQ(tick(), builds + 2);
    EXPECT_EQ(tick(), builds + 2);
    s.t.View.RotateGlobal(QStringLiteral("左"), 10); // the view turns
    EXPECT_EQ(tick(), builds + 3);
}

TEST(PlaneXml, EveryClassRoundTripsWithItsKeysAndReferences)
{
    TPlanePage s;
    // The page indices are A 0, B 1, C 2, ab 3, ac 4, then poly 5, chui 6, ll 7 and pl 8; these
    // are the positions the loaded copy is read at.
    auto* a = s.Point("A", 0, 0, 0);
    auto* b = s.Point("B", 2, 0, 0);
    auto* c = s.Point("C", 0, 2, 0);
    auto* ab = s.Line(a, b);
    auto* ac = s.Line(a, c);
    auto* poly = s.t.Add<TDPlaneNPoint>(std::vector<TDPoint*>{a, b, c});
    poly->ShowEdgeLine = false;
    poly->SetLabText(QStringLiteral("底面"));
    auto* chui = s.t.Add<TDPlanePointChuiLine>(c, ab);
    chui->ScaleX0 = 1.5;
    auto* ll = s.t.Add<TDPlaneLineLine>(ab, ac);
    auto* pl = s.t.Add<TDPlanePointLine>(c, ab);
    s.Passes();

    pugi::xml_document doc;
    s.t.Page.SaveToNativeXml(doc);
    TTestPage copy;
    copy.Page.LoadFromNativeXml(doc, false);
    auto* poly2 = dynamic_cast<TDPlaneNPoint*>(copy.Page.Items(5));
    ASSERT_NE(poly2, nullptr);
    EXPECT_EQ(poly2->PointD.size(), 3u);
    // References are restored to the loaded page's own objects, not to the objects they were saved
    // from.
    EXPECT_EQ(poly2->PointD[2].Get(), copy.Page.Items(2));
    EXPECT_FALSE(poly2->ShowEdgeLine);
    EXPECT_EQ(poly2->LabText(), "底面");
    ASSERT_NE(poly2->Lab, nullptr);
    EXPECT_EQ(Corners(*poly2), 3u);
    auto* chui2 = dynamic_cast<TDPlanePointChuiLine*>(copy.Page.Items(6));
    ASSERT_NE(chui2, nullptr);
    EXPECT_EQ(chui2->FPoint.Get(), copy.Page.Items(2));
    EXPECT_EQ(chui2->FLine.Get(), copy.Page.Items(3));
    EXPECT_EQ(chui2->ScaleX0, 1.5);
    // ScaleY1 was never set, and it reads back as its default of 3.
    EXPECT_EQ(chui2->ScaleY1, 3);
    EXPECT_TRUE(chui2->ShowEdgeLine);
    auto* ll2 = dynamic_cast<TDPlaneLineLine*>(copy.Page.Items(7));
    ASSERT_NE(ll2, nullptr);
    EXPECT_EQ(ll2->Line2.Get(), copy.Page.Items(4));
    ExpectNear(ll2->N, ll->N);
    auto* pl2 = dynamic_cast<TDPlanePointLine*>(copy.Page.Items(8));
    ASSERT_NE(pl2, nullptr);
    EXPECT_EQ(pl2->Text(), pl->Text());
    ExpectNear(pl2->vList[0], pl->vList[0]);
    (void)chui;
}

TEST(PlaneNPoint, FreeCopyGoesThroughCopiesOfItsPoints)
{
    TPlanePage s;
    auto* a = s.Point("A", 0, 0, 0);
    auto* b = s.Point("B", 2, 0, 0);
    auto* c = s.Point("C", 0, 2, 0);
    auto* ab = s.Line(a, b);
    auto* plane = s.t.Add<TDPlaneNPoint>(std::vector<TDPoint*>{a, b, c});
    // Clearing the clone references first lets the second AddCloneObj call reuse the point copies
    // made by the first.
    s.t.Page.ClearCloneObjRefer();
    s.t.Page.AddCloneObj(ab, 1, 1, 1, false); // copies A and B first
    auto* copy = dynamic_cast<TDPlaneNPoint*>(s.t.Page.AddCloneObj(plane, 1, 1, 1, false));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(plane->CloneObj.Get(), copy);
    ASSERT_EQ(copy->PointD.size(), 3u);
    EXPECT_EQ(copy->PointD[0].Get(), a->CloneObj.Get()); // the copy made for the segment
    EXPECT_EQ(copy->PointD[2]->Text(), "C'");
    s.Passes();
    // The copies are offset by (1, 1, 1), so C at (0, 2, 0) becomes C' at (1, 3, 1).
    ExpectNear(copy->vList[2], {1, 3, 1});
    // There are six points: A, B and C, and their copies A', B' and C'. The plane made no second
    // copies of A and B.
    EXPECT_EQ(s.t.Page.ObjCount<TDPoint>(), 6);
}

TEST(Plane, PickingTheFaceInTheThreeDView)
{
    TPlanePage s;
    s.t.View.D2D3Switch(TD2D3ViewMode::vD3yUp);
    // A 4 by 4 square in the plane y = 0, centred on the origin.
    auto* a = s.Point("A", -2, 0, -2);
    auto* b = s.Point("B", 2, 0, -2);
    auto* c = s.Point("C", 2, 0, 2);
    auto* d = s.Point("D", -2, 0, 2);
    auto* plane = s.t.Add<TDPlaneNPoint>(std::vector<TDPoint*>{a, b, c, d});
    s.Passes();
    TViewScene& scene = s.t.View.Parts();
    int x = 0, y = 0;
    // A point inside the square is projected to screen coordinates for the picker.
    ASSERT_TRUE(s.t.View.WordToScreen(TVector4f(0.5f, 0, 0.5f, 1), x, y));
    const auto hits =
        TGLPicker(scene.Buffer).PickAll(*scene.GLScene1.Objects(), float(x), float(y));
    ASSERT_FALSE(hits.empty());
    // The face's mesh, not a corner sphere or the outline, is the first hit, and it points back to
    // the plane.
    EXPECT_EQ(hits.front().Node, plane->Mesh);
    EXPECT_EQ(hits.front().Node->ShapeItem, plane);
}
