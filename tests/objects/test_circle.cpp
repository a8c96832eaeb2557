/*
 * Exercises the circle classes TDCircle1P, TDCircle2P, TDCircle3P and TDCircleM on a TTestPage.
 * Each test adds TDPoint or measurement sources and a circle on them, then calls Draw,
 * UpdateProperty or OnProgress and checks R, CenterAng, the pv entries, visibility and the fill
 * ring. TArcPage sets up an arc on three points that has already been drawn. DiskPoint maps a
 * fill-disk angle into the disk's parent frame so it can be compared with the outline. Later tests
 * save to native XML and load into a fresh page, or clone each circle by an offset through
 * AddCloneObj and reload the saved string, then compare keys, references and positions with the
 * source.
 */
#include "model/Page.h"
#include "objects/curves/Circle.h"
#include "objects/panels/Caculate.h"
#include "scene/GLLines.h"
#include "scene/GLPrimitives.h"
#include "support/TestObjects.h"
#include "support/ValueMeasure.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Checks each coordinate on its own against the same tolerance, so the bound applies per axis
// rather than to the distance, and a failure names the axis that is off.
void ExpectNear(const TVector3f& v, const TVector3f& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(v.x(), expected.x(), tolerance);
    EXPECT_NEAR(v.y(), expected.y(), tolerance);
    EXPECT_NEAR(v.z(), expected.z(), tolerance);
}

// at() throws on an index past the end, which fails the test instead of reading out of range; the
// fourth component is dropped before comparing.
TVector3f At(const std::vector<TVector4f>& nodes, std::size_t i)
{
    return nodes.at(i).toVector3D();
}

// A page with the three points of an arc.
struct TArcPage {
    // Members initialise in declaration order with t first, so the points can be added to it in
    // the initialiser list and the arc built on them; the single Draw fills the arc's fields
    // before any check reads them.
    TArcPage(TVector4f a, TVector4f b, TVector4f c)
        : P1(t.Add<TDPoint>(a)), P2(t.Add<TDPoint>(b)), P3(t.Add<TDPoint>(c)),
          Arc(t.Add<TDCircle3P>(P1, P2, P3))
    {
        Arc->Draw();
    }
    TTestPage t;
    TDPoint *P1, *P2, *P3;
    TDCircle3P* Arc;
};

// The point of the fill disk at a disk angle, in the disk's parent frame.
TVector3f DiskPoint(const TGLDisk& disk, double degrees)
{
    // Converts degrees to radians, then builds a rim point in the disk's own plane at z 0 with w
    // 1, so the local matrix applies its translation as well as its turn; at 90 degrees and outer
    // radius 2 the local point is (0, 2, 0, 1).
    const double a = degrees * std::numbers::pi / 180;
    const TVector4f local(float(disk.OuterRadius() * std::cos(a)),
                          float(disk.OuterRadius() * std::sin(a)), 0, 1);
    return (disk.LocalMatrix() * local).toVector3D();
}

} // namespace

// P1 at (1, 0), P3 at (-1, 0) and P2 at (0, ±1) all lie on the unit circle, so the centre is the
// origin and R is 1 in both cases; the arc from P1 to P3 through P2 is a half turn of 180, and its
// middle entry sits on P2's side of the chord.
TEST(Circle3P, CircumcircleAndArcThroughTheMiddlePoint)
{
    struct TCase {
        TVector4f P2;
        double CenterAng;
        float MidY; // the side of the chord the middle node lies on
    };
    const TCase cases[] = {
        {{0, 1, 0, 0}, 180, 1},
        {{0, -1, 0, 0}, 180, -1},
    };
    for (const TCase& c : cases) {
        TArcPage s({1, 0, 0, 0}, c.P2, {-1, 0, 0, 0});
        ExpectNear(s.Arc->Position.toVector3D(), {0, 0, 0});
        EXPECT_NEAR(s.Arc->R, 1, 1e-5);
        EXPECT_NEAR(s.Arc->CenterAng, c.CenterAng, 1e-4);
        const auto& pv = s.Arc->pv;
        ExpectNear(At(pv, 0), {1, 0, 0});
        ExpectNear(At(pv, pv.size() - 1), {-1, 0, 0});
        ExpectNear(At(pv, pv.size() / 2), {0, c.MidY, 0});
    }
}

// P1 lies at angle 0, P2 at 270 and P3 at 90. The arc from P1 through P2 to P3 therefore covers
// 270 degrees and ends on P3, and a third of the way along it is 90 degrees from P1, which is P2.
// The 0.05 tolerance allows for pv.size() / 3 not falling exactly on that node.
TEST(Circle3P, MiddlePointOnTheLongSideSweepsOverHalfATurn)
{
    // P2 lies beyond the centre, seen from the chord P1P3: the arc takes the long way.
    TArcPage s({1, 0, 0, 0}, {0, -1, 0, 0}, {0, 1, 0, 0});
    EXPECT_NEAR(s.Arc->CenterAng, 270, 1e-3);
    ExpectNear(At(s.Arc->pv, s.Arc->pv.size() - 1), {0, 1, 0});
    ExpectNear(At(s.Arc->pv, s.Arc->pv.size() / 3), {0, -1, 0}, 0.05f);
}

// With P2 at the origin all three points lie on the x axis and no circle passes through them. The
// arc must then report not existing, hide its outline and fill, keep its previous CenterAngStr and
// store no NaN for R. Moving P2 back to (0, 1) and drawing restores it.
TEST(Circle3P, CollinearPointsHideTheCircleUntilTheyFormOneAgain)
{
    TArcPage s({1, 0, 0, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0});
    ASSERT_TRUE(s.Arc->Exists());
    const QString angle = s.Arc->CenterAngStr;
    s.P2->SetPosition({0, 0, 0, 0});
    s.Arc->Draw();
    EXPECT_FALSE(s.Arc->Exists());
    EXPECT_FALSE(s.Arc->LineDummy->Visible);
    EXPECT_FALSE(s.Arc->ring->Visible);
    EXPECT_EQ(s.Arc->CenterAngStr, angle) << "no NaN reaches a key";

    pugi::xml_document doc;
    // Saves the page while the arc is hidden so the stored R attribute can be checked; the
    // case-insensitive match catches nan, NaN and -nan alike.
    s.t.Page.SaveToNativeXml(doc);
    const pugi::xml_node node = doc.document_element().child("TDCircle3P");
    EXPECT_FALSE(QString(node.attribute("R").value()).contains("nan", Qt::CaseInsensitive));

    s.P2->SetPosition({0, 1, 0, 0});
    s.Arc->Draw();
    EXPECT_TRUE(s.Arc->Exists());
    EXPECT_TRUE(s.Arc->LineDummy->Visible);
}

// FHasAminateVar is cleared, so an animated variable gives the tick no reason to redraw. The first
// tick settles the arc. The second must notice that P3 moved without a redraw and rebuild, so the
// last entry reaches P3's new place, (-3, 0, 0).
TEST(Circle3P, RedrawsOnATickOnlyWhenAPointMoved)
{
    TArcPage s({1, 0, 0, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0});
    s.Arc->FHasAminateVar = false;
    s.Arc->OnProgress(0.02, 1);
    s.P3->Reset_xyz(0, -3); // moves without redrawing anything
    s.Arc->OnProgress(0.02, 1);
    ExpectNear(At(s.Arc->pv, s.Arc->pv.size() - 1), {-3, 0, 0});
}

// CenterAngStr above 360 is folded: 400 gives 40 and 720.5 gives 0.5, but a whole multiple such as
// 720 gives 360, not 0, so a full turn stays full. The expected node counts grow with the radius
// (51 for radii 1 and 2, 101 for 5, 3601 for a million) but not with the sweep, since 40 degrees
// at radius 1 still gives 51.
TEST(Circle, NodeCountsAndFoldedSweeps)
{
    TTestPage t;
    auto* centre = t.Add<TDPoint>(0.0, 0.0, 0.0);
    struct TCase {
        double R;
        const char* CenterAng;
        double Folded;
        std::size_t Nodes;
    };
    const TCase cases[] = {
        {2, "360", 360, 51},   {5, "360", 360, 101}, {1, "400", 40, 51},
        {1, "720.5", 0.5, 51}, {1, "720", 360, 51},  {1e6, "360", 360, 3601},
    };
    for (const TCase& c : cases) {
        auto* circle = t.Add<TDCircle1P>(centre, c.R);
        circle->CenterAngStr = c.CenterAng;
        circle->Draw();
        EXPECT_DOUBLE_EQ(circle->CenterAng, c.Folded) << c.CenterAng;
        EXPECT_EQ(circle->pv.size(), c.Nodes) << c.R << " " << c.CenterAng;
    }
}

// The expected name is a fixed prefix followed by the centre's Text. The first entry is the centre
// (1, 2) moved 1.5 along x, giving (2.5, 2). Zero, a negative value, a division by zero and text
// that is no number must each make Exists false; setting 2 and drawing brings the circle back with
// R 2.
TEST(Circle1P, ZeroOrFailedRadiusHidesTheCircle)
{
    TTestPage t;
    auto* centre = t.Add<TDPoint>(1.0, 2.0, 0.0);
    auto* circle = t.Add<TDCircle1P>(centre, 1.5);
    EXPECT_EQ(circle->Text(), QString("圆") + centre->Text());
    ExpectNear(At(circle->pv, 0), {2.5, 2, 0});
    for (const char* radius : {"0", "-1", "1/0", "nonsense"}) {
        circle->RStr = radius;
        circle->Draw();
        EXPECT_FALSE(circle->Exists()) << radius;
    }
    circle->RStr = "2";
    circle->Draw();
    EXPECT_TRUE(circle->Exists());
    EXPECT_DOUBLE_EQ(circle->R, 2);
}

// The radius formula refers to the page variable a. UpdateProperty runs after RStr is set, then a
// changes to 3 with no draw, so the tick alone must re-evaluate a+1 to give 4.
TEST(Circle1P, RadiusFollowsAPageVariableOnEveryTick)
{
    TTestPage t;
    auto* a = t.Add<TValueMeasure>("a", 1.0);
    auto* centre = t.Add<TDPoint>(0.0, 0.0, 0.0);
    auto* circle = t.Add<TDCircle1P>(centre, 1.0);
    circle->RStr = "a+1";
    circle->UpdateProperty();
    a->Value = 3;
    circle->OnProgress(0.02, 1);
    EXPECT_DOUBLE_EQ(circle->R, 4);
}

// SetVector1 with a point starts a normal given by two points, so Valid stays false until Vector2
// names the second. From (0, 0, 0) to (1, 0, 0) the normal lies along x, and after the second Draw
// every node has x 0, placing the circle in the y-z plane.
TEST(Circle1P, NormalFromTwoPointsTakesEffectOnTheNextDraw)
{
    TTestPage t;
    auto* centre = t.Add<TDPoint>(0.0, 0.0, 0.0);
    auto* from = t.Add<TDPoint>(0.0, 0.0, 0.0);
    auto* to = t.Add<TDPoint>(1.0, 0.0, 0.0);
    auto* circle = t.Add<TDCircle1P>(centre, 1.0);
    circle->SetUp({0, 1, 0, 0});
    circle->SetVector1(from);
    EXPECT_FALSE(circle->Valid()) << "a point normal needs its second point";
    circle->Vector2.Reset(to);
    EXPECT_TRUE(circle->Valid());
    circle->Draw();
    circle->Draw();
    for (const TVector4f& node : circle->pv)
        EXPECT_NEAR(node.x(), 0, 1e-4);
}

TEST(Circle, SectorFillMatchesTheOutline)
{
    TTestPage t;
    auto* centre = t.Add<TDPoint>(1.0, 1.0, 0.0);
    auto* sector = t.Add<TDCircle1P>(centre, 2.0, 90.0, 30.0);
    sector->InnerRadiusStr = "0.5";
    sector->BrushStyle = TBrushStyle::bsSolid;
    sector->UpdateProperty();
    sector->Draw();
    EXPECT_TRUE(sector->ring->Visible);
    EXPECT_FLOAT_EQ(sector->ring->InnerRadius(), 0.5f);
    const TGLDisk& disk = *sector->ring;
    // The disk's ends are the outline's ends, seen from the centres (the fill lies 0.1
    // behind the outline, away from the camera).
    const TVector3f diskCentre = disk.Position().toVector3D();
    const TVector3f centreOf = sector->Position.toVector3D();
    // Start plus sweep is the disk's end angle. It is compared with the outline's first node, and
    // the disk's start with the outline's last, so the disk's angles run opposite to the node
    // order. Each point is taken relative to its own centre, which cancels the 0.1 offset between
    // them.
    const float end = disk.StartAngle() + disk.SweepAngle();
    ExpectNear(DiskPoint(disk, end) - diskCentre, At(sector->pv, 0) - centreOf);
    ExpectNear(DiskPoint(disk, disk.StartAngle()) - diskCentre,
               At(sector->pv, sector->pv.size() - 1) - centreOf);
    EXPECT_NEAR((diskCentre - centreOf).length(), 0.1, 1e-4);
}

// Alpha 0.8 must give an opaque fill and 0.7 a transparent one, so the switch lies between them;
// UpdateProperty runs before each material read. A clear brush hides the ring.
TEST(Circle, FillOpacityByAlpha)
{
    TTestPage t;
    auto* centre = t.Add<TDPoint>(0.0, 0.0, 0.0);
    auto* circle = t.Add<TDCircle1P>(centre, 1.0);
    circle->BrushStyle = TBrushStyle::bsSolid;
    const std::pair<double, TGLBlendingMode> cases[] = {{0.8, TGLBlendingMode::Opaque},
                                                        {0.7, TGLBlendingMode::Transparency}};
    for (const auto& [alpha, mode] : cases) {
        circle->SetAlpha(alpha);
        circle->UpdateProperty();
        EXPECT_EQ(circle->ring->Material().BlendingMode, mode) << alpha;
    }
    circle->BrushStyle = TBrushStyle::bsClear;
    circle->UpdateProperty();
    EXPECT_FALSE(circle->ring->Visible);
}

// No Draw follows either SetPosition, so R and the first node must follow the control point at
// once: 2, then 3 at (0, 3). A control point on the centre leaves radius 0, and the circle stops
// existing.
TEST(Circle2P, FollowsItsControlPointAtOnce)
{
    TTestPage t;
    auto* centre = t.Add<TDPoint>(0.0, 0.0, 0.0);
    auto* control = t.Add<TDPoint>(2.0, 0.0, 0.0);
    auto* circle = t.Add<TDCircle2P>(centre, control);
    circle->Draw();
    EXPECT_DOUBLE_EQ(circle->R, 2);
    ExpectNear(At(circle->pv, 0), {2, 0, 0});
    control->SetPosition({0, 3, 0, 0});
    EXPECT_DOUBLE_EQ(circle->R, 3);
    ExpectNear(At(circle->pv, 0), {0, 3, 0});
    for (const TVector4f& node : circle->pv)
        EXPECT_NEAR(node.z(), 0, 1e-4) << "stays in the page plane";

    control->SetPosition({0, 0, 0, 0});
    EXPECT_FALSE(circle->Exists());
}

// R is read from the measurement (1.5) and read again on a tick after the value changes (2.5),
// moving the first node to (2.5, 0, 0). A TDCircleM built on the first circle takes that circle's
// R, and deleting the measurement removes both, the second through the first.
TEST(CircleM, RadiusComesFromTheMeasurementOrCircle)
{
    TTestPage t;
    auto* m = t.Add<TValueMeasure>("m", 1.5);
    auto* centre = t.Add<TDPoint>(0.0, 0.0, 0.0);
    auto* circle = t.Add<TDCircleM>(centre, m);
    circle->Draw();
    EXPECT_DOUBLE_EQ(circle->R, 1.5);
    m->Value = 2.5;
    circle->OnProgress(0.02, 1);
    EXPECT_DOUBLE_EQ(circle->R, 2.5);
    ExpectNear(At(circle->pv, 0), {2.5, 0, 0});

    auto* copy = t.Add<TDCircleM>(centre, circle);
    copy->Draw();
    EXPECT_DOUBLE_EQ(copy->R, 2.5);
    m->SetSelected(true);
    t.Page.DeleteSelected();
    EXPECT_EQ(t.Page.ObjCount<TDCircleM>(), 0) << "both circles hang on the measurement";
}

// One object of each circle class, with keys set away from their defaults, is drawn, saved and
// loaded into a fresh page. References are compared by page index: item 0 is m, and items 1 to 3
// are a, b and c in the order they were added.
TEST(CircleXml, KeysOfEveryCircleRoundTrip)
{
    TTestPage t;
    auto* m = t.Add<TDCaculate>("m", "1.5", 2);
    auto* a = t.Add<TDPoint>(0.0, 0.0, 0.0);
    auto* b = t.Add<TDPoint>(1.0, 0.0, 0.0);
    auto* c = t.Add<TDPoint>(0.0, 2.0, 0.0);
    auto* one = t.Add<TDCircle1P>(a, 1.25, 120.0, 15.0);
    one->InnerRadiusStr = "0.5";
    one->SetVector1(b);
    one->Vector2.Reset(c);
    auto* two = t.Add<TDCircle2P>(a, b);
    two->TurnAngStr = "30";
    auto* three = t.Add<TDCircle3P>(a, b, c);
    three->DefaultCenterAng = false;
    t.Add<TDCircleM>(a, m);
    for (TShapeObj* obj : t.Page.Objects())
        obj->Draw();
    pugi::xml_document doc;
    t.Page.SaveToNativeXml(doc);

    TTestPage to;
    to.Page.LoadFromNativeXml(doc, false);
    auto* one2 = to.Page.HasObj<TDCircle1P>(1, false);
    ASSERT_NE(one2, nullptr);
    EXPECT_EQ(one2->Center(), to.Page.Items(1));
    EXPECT_EQ(one2->RStr, "1.25");
    EXPECT_EQ(one2->CenterAngStr, "120");
    EXPECT_EQ(one2->StarAngStr, "15");
    EXPECT_EQ(one2->InnerRadiusStr, "0.5");
    EXPECT_EQ(one2->Vector1(), to.Page.Items(2));
    EXPECT_EQ(one2->Vector2.Get(), to.Page.Items(3));
    EXPECT_TRUE(one2->DirectionIsLine);
    EXPECT_EQ(one2->Direction(), one->Direction());
    auto* two2 = to.Page.HasObj<TDCircle2P>(1, false);
    ASSERT_NE(two2, nullptr);
    EXPECT_EQ(two2->TurnAngStr, "30");
    EXPECT_EQ(two2->ControlPoint(), to.Page.Items(2));
    auto* three2 = to.Page.HasObj<TDCircle3P>(1, false);
    ASSERT_NE(three2, nullptr);
    EXPECT_FALSE(three2->DefaultCenterAng);
    EXPECT_EQ(three2->Point(2), to.Page.Items(3));
    EXPECT_EQ(three2->Shape, "弓形");
    auto* m2 = to.Page.HasObj<TDCircleM>(1, false);
    ASSERT_NE(m2, nullptr);
    EXPECT_EQ(m2->Refer.Get(), to.Page.Items(0));
    EXPECT_DOUBLE_EQ(m2->R, 1.5);
    for (TShapeObj* obj : to.Page.Objects())
        EXPECT_TRUE(obj->Valid()) << obj->ClassName();
}

// --- free copies

TEST(CircleCopy, EachCircleOnPointsIsCopiedAsItsClassOnMovedCopiesOfItsPoints)
{
    // A circle's copy stands where the circle stands moved by the offset, with its angles,
    // inner radius, plane and style, on new free points; the page keeps it when stored and
    // read again.
    struct TCase {
        const char* Name;
        // Builds the circle from a, b, c and m and returns it through the TDCircle base, so every
        // case is checked the same way.
        std::function<TDCircle*(TTestPage&, TDPoint*, TDPoint*, TDPoint*, TShapeObj*)> Make;
        std::vector<int> Points; // indexes of a, b, c the circle is built on
        // Text expected of the copy, with each point name primed.
        QString CopyName;
    };
    const std::vector<TCase> cases{
        {"centre and radius formula, plane from two points",
         [](TTestPage& t, TDPoint* a, TDPoint* b, TDPoint* c, TShapeObj*) -> TDCircle* {
             auto* circle = t.Add<TDCircle1P>(a, 1.5, 120.0, 30.0);
             circle->RStr = "1+0.5";
             circle->InnerRadiusStr = "0.5";
             circle->SetUp({0, 0, 1, 0});
             circle->SetVector1(b);
             circle->Vector2.Reset(c);
             return circle;
         },
         {0},
         "圆A'"},
        {"centre and a point on it, turned",
         [](TTestPage& t, TDPoint* a, TDPoint* b, TDPoint*, TShapeObj*) -> TDCircle* {
             auto* circle = t.Add<TDCircle2P>(a, b);
             circle->TurnAngStr = "30";
             circle->StarAngStr = "45";
             circle->CenterAngStr = "200";
             return circle;
         },
         {0, 1},
         "圆A'B'"},
        {"arc through three points",
         [](TTestPage& t, TDPoint* a, TDPoint* b, TDPoint* c, TShapeObj*) -> TDCircle* {
             return t.Add<TDCircle3P>(a, b, c);
         },
         {0, 1, 2},
         "弧A'B'C'"},
        {"circle through three points",
         [](TTestPage& t, TDPoint* a, TDPoint* b, TDPoint* c, TShapeObj*) -> TDCircle* {
             auto* circle = t.Add<TDCircle3P>(a, b, c);
             circle->DefaultCenterAng = false;
             circle->CenterAngStr = "360";
             return circle;
         },
         {0, 1, 2},
         "弧A'B'C'"},
        {"centre and a measured radius",
         [](TTestPage& t, TDPoint* a, TDPoint*, TDPoint*, TShapeObj* m) -> TDCircle* {
             return t.Add<TDCircleM>(a, m);
         },
         {0},
         "圆A'"},
    };
    // Non-zero on every axis, z included, so a copy that drops or swaps a coordinate fails the
    // position checks.
    const TVector4f offset(4, -1, 0.5f, 0);
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        TTestPage t;
        auto* m = t.Add<TDCaculate>("m", "1.25", 2);
        TDPoint* points[3] = {t.Add<TDPoint>(0.0, 0.0, 0.0), t.Add<TDPoint>(1.0, 0.0, 0.0),
                              t.Add<TDPoint>(0.0, 2.0, 0.0)};
        TDCircle* circle = k.Make(t, points[0], points[1], points[2], m);
        circle->SetPenColor(clRed);
        circle->SetPenWidth(3);
        circle->BrushStyle = TBrushStyle::bsSolid;
        circle->SetBrushColor(clBlue);
        circle->SetAlpha(0.6);
        circle->SetDisplayText("c");
        circle->SetShowText(true);
        t.Page.UpdateProperty();
        t.Page.Draw();
        t.Page.Draw(); // a normal given by points takes effect on the next draw
        ASSERT_TRUE(circle->Exists());
        // The clone must add one free point for each index in Points plus the circle itself, which
        // is the before + Points.size() + 1 checked below.
        const int before = t.Page.Count();

        // Clears the clone references first; AddCloneObj then records each copy in its source's
        // CloneObj, which the checks below read.
        t.Page.ClearCloneObjRefer();
        auto* copy = dynamic_cast<TDCircle*>(
            t.Page.AddCloneObj(circle, offset.x(), offset.y(), offset.z(), false));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(typeid(*copy), typeid(*circle));
        EXPECT_EQ(t.Page.Count(), before + int(k.Points.size()) + 1);
        EXPECT_EQ(circle->CloneObj.Get(), copy);
        // Each source point must have a plain TDPoint copy at its position plus the offset, and
        // the copied circle must own that copy rather than the source point.
        for (int i : k.Points) {
            auto* moved = dynamic_cast<TDPoint*>(points[i]->CloneObj.Get());
            ASSERT_NE(moved, nullptr);
            EXPECT_EQ(typeid(*moved), typeid(TDPoint));
            EXPECT_EQ(copy->Ownered(moved), moved) << "built on the copy of point " << i;
            ExpectNear(moved->Position().toVector3D(),
                       (points[i]->Position() + offset).toVector3D());
        }
        EXPECT_EQ(copy->Text(), k.CopyName);
        EXPECT_EQ(copy->DisplayText(), "c'");
        EXPECT_TRUE(copy->ShowText());
        EXPECT_EQ(copy->PenColor(), clRed);
        EXPECT_EQ(copy->PenWidth(), 3);
        EXPECT_EQ(copy->BrushStyle, TBrushStyle::bsSolid);
        EXPECT_EQ(copy->BrushColor(), clBlue);
        EXPECT_DOUBLE_EQ(copy->Alpha(), 0.6);
        t.Page.UpdateProperty();
        t.Page.Draw();
        EXPECT_TRUE(copy->ring->Visible);
        EXPECT_NEAR(copy->R, circle->R, 1e-5);
        EXPECT_NEAR(copy->CenterAng, circle->CenterAng, 1e-3);
        EXPECT_EQ(copy->StarAngStr, circle->StarAngStr);
        EXPECT_EQ(copy->InnerRadiusStr, circle->InnerRadiusStr);
        ASSERT_EQ(copy->pv.size(), circle->pv.size());
        // Compares every seventh node with the source node moved by the offset; the counts must
        // already match.
        for (std::size_t i = 0; i < circle->pv.size(); i += 7)
            ExpectNear(At(copy->pv, i), At(circle->pv, i) + offset.toVector3D());

        // Stored and read again on a fresh page, the copy is the same circle on the same
        // points.
        const int copyIndex = copy->Index();
        TTestPage reread;
        // Loads the saved string into a fresh page, then runs UpdateProperty and two draws as on
        // the source page, so a normal given by points has taken effect before anything is
        // compared.
        reread.Page.LoadPagefromString(t.Page.SavePageToString(), true, true);
        reread.Page.UpdateProperty();
        reread.Page.Draw();
        reread.Page.Draw();
        ASSERT_EQ(reread.Page.Count(), t.Page.Count());
        auto* back = dynamic_cast<TDCircle*>(reread.Page.Items(copyIndex));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(typeid(*back), typeid(*copy));
        EXPECT_TRUE(back->Valid());
        EXPECT_TRUE(back->Exists());
        EXPECT_EQ(back->Text(), copy->Text());
        EXPECT_EQ(back->PenColor(), clRed);
        ASSERT_EQ(back->pv.size(), copy->pv.size());
        for (std::size_t i = 0; i < copy->pv.size(); i += 7)
            ExpectNear(At(back->pv, i), At(copy->pv, i));
    }
}
