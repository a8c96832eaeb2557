/*
 * Exercises constructed points and lines (TDPointMiddle, TDPointTranslate, TDPointChuiZuToLine,
 * TDPointChuiZuToFace, TDPointReflect, TDPointOnTrace, TDLinePenFen, TD2LineK, TDSpring) and
 * intersections. These are built on TDPoint, TDLine2P, TDTrace and circle sources on a TTestPage.
 * Tests move a source and check that the dependent follows after OnProgress or Page.Draw. They
 * feed degenerate input, such as zero-length lines, collinear plane points, parallel lines and
 * NaN, and check that positions stay finite and existence follows the sources. The XML tests store
 * every class, check attributes by page index, load into a fresh page and save again for identical
 * text.
 */
#include "objects/constructions/ConstructedLines.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/Intersections.h"
#include "objects/curves/Circle.h"
#include "objects/points/Line2P.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <limits>

namespace {

// ASSERT_NE in a void helper only returns from the helper, so a null point skips its coordinate
// checks while the test goes on; each message names the class.
void ExpectAt(const TDPoint* p, const TVector3f& expected, float tolerance = 1e-4f)
{
    ASSERT_NE(p, nullptr);
    const TVector4f v = p->Position();
    EXPECT_NEAR(v.x(), expected.x(), tolerance) << p->ClassName();
    EXPECT_NEAR(v.y(), expected.y(), tolerance) << p->ClassName();
    EXPECT_NEAR(v.z(), expected.z(), tolerance) << p->ClassName();
}

void ExpectNear(const TVector4f& v, const TVector3f& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(v.x(), expected.x(), tolerance);
    EXPECT_NEAR(v.y(), expected.y(), tolerance);
    EXPECT_NEAR(v.z(), expected.z(), tolerance);
}

// w is 0 in every position built here, and z defaults to 0 for the flat cases.
TVector4f P(float x, float y, float z = 0)
{
    return TVector4f(x, y, z, 0);
}

} // namespace

// A plane fixed by three positions, standing for the plane objects.
class TTestPlane : public TShapeObj {
public:
    // Registers under its own typeid. PlaneVertices returns the three fixed positions and reports
    // success in every call, so a foot can stand on this plane with no points on the page.
    TTestPlane(TPage* page, TVector4f a, TVector4f b, TVector4f c)
        : TShapeObj(page, typeid(TTestPlane)), Q{a, b, c}
    {
    }
    const char* ClassName() const override { return "TTestPlane"; }
    bool PlaneVertices(TVector4f& q1, TVector4f& q2, TVector4f& q3) const override
    {
        q1 = Q[0];
        q2 = Q[1];
        q3 = Q[2];
        return true;
    }
    TVector4f Q[3];
};

// From (0, 0) to (4, 0), ratio 0.25 gives (1, 0) and the line's midpoint is (2, 0). After b moves
// to (4, 8, 4) the quarter point is recomputed by its tick and the midpoint by the page draw,
// giving (1, 2, 1) and (2, 4, 2).
TEST(PointMiddle, DividesInItsRatioAndFollowsAnEnd)
{
    TTestPage t;
    auto* a = t.Add<TDPoint>(P(0, 0));
    auto* b = t.Add<TDPoint>(P(4, 0));
    auto* quarter = t.Add<TDPointMiddle>(a, 0.25, b);
    auto* ab = t.Add<TDLine2P>(a, b);
    auto* middle = t.Add<TDPointMiddle>(ab, 0.5);
    ExpectAt(quarter, {1, 0, 0});
    ExpectAt(middle, {2, 0, 0});
    EXPECT_EQ(quarter->BrushColor(), 128);
    b->SetPosition(P(4, 8, 4));
    quarter->OnProgress(0.02, 1);
    t.Page.Draw();
    ExpectAt(quarter, {1, 2, 1});
    ExpectAt(middle, {2, 4, 2});
}

TEST(PointMiddle, ReadsBackItsRatioAndPlace)
{
    // The division commands hold their ratio in single precision; other ratios are numbers
    // of a few digits. Read back, each point has its ratio and its place to the last digit:
    // the third of the way from -4 to 2, on a single-precision tie, lands on -2 again.
    for (const double k :
         {double(1.0f / 3.0f), double(2.0f / 3.0f), double(0.1f), 0.3, 0.25, 1.5}) {
        TTestPage t;
        auto* a = t.Add<TDPoint>(P(-4, 1));
        auto* b = t.Add<TDPoint>(P(2, 1));
        const auto* written = t.Add<TDPointMiddle>(a, k, b);
        pugi::xml_document doc;
        t.Page.SaveToNativeXml(doc);

        TTestPage r;
        r.Page.LoadFromNativeXml(doc, false);
        const auto* read = dynamic_cast<const TDPointMiddle*>(r.Page.Items(2));
        ASSERT_NE(read, nullptr);
        // Exact equality: the stored ratio must read back as the very same double and the position
        // must match bit for bit.
        EXPECT_EQ(read->k, k);
        EXPECT_EQ(read->Position(), written->Position()) << k;
    }
}

// From s at (1, 1), the numbers (1, 2, 0) give (2, 3, 0). The line from o to up, (0, 0, 2), gives
// (1, 1, 2), and the vector from up to o, (0, 0, -2), gives (1, 1, -2).
TEST(PointTranslate, MovesByItsNumbersALineOrTwoPoints)
{
    TTestPage t;
    auto* s = t.Add<TDPoint>(P(1, 1));
    auto* o = t.Add<TDPoint>(P(0, 0));
    auto* up = t.Add<TDPoint>(P(0, 0, 2));
    auto* line = t.Add<TDLine2P>(o, up);
    auto* byNumbers = t.Add<TDPointTranslate>(s, 1.0, 2.0, 0.0);
    auto* byLine = t.Add<TDPointTranslate>(s);
    byLine->SetVector1(line);
    auto* byPoints = t.Add<TDPointTranslate>(s);
    byPoints->SetVector1(up);
    byPoints->Vector2.Reset(o);
    t.Page.Draw();
    EXPECT_EQ(byNumbers->Text(), s->Text() + "'");
    ExpectAt(byNumbers, {2, 3, 0});
    ExpectAt(byLine, {1, 1, 2});
    ExpectAt(byPoints, {1, 1, -2});
    EXPECT_TRUE(byLine->isVectorMove);

    // The vector's end is required once the vector starts at a point.
    byPoints->Vector2.Reset();
    EXPECT_FALSE(byPoints->Valid());
}

// The foot is the projection onto the whole line: (2, 0) onto the line along (1, 1) through the
// origin gives (1, 1), and (3, 1) onto the line through (4, 0) and (6, 0) gives (3, 0), outside
// the segment.
TEST(PointChuiZuToLine, FeetOnLinesInEveryOrientation)
{
    struct TCase {
        TVector4f Point, A, B;
        TVector3f Foot;
    };
    const TCase cases[] = {
        {P(1, 1), P(0, 0), P(2, 0), {1, 0, 0}},
        {P(3, 7), P(1, -5), P(1, 5), {1, 7, 0}}, // vertical line
        {P(2, 0), P(0, 0), P(1, 1), {1, 1, 0}},
        {P(5, 5, 5), P(0, 0, 0), P(0, 0, 1), {0, 0, 5}},
        {P(3, 1), P(4, 0), P(6, 0), {3, 0, 0}}, // beyond the segment's ends
    };
    for (const TCase& c : cases) {
        TTestPage t;
        auto* p = t.Add<TDPoint>(c.Point);
        auto* line = t.Add<TDLine2P>(t.Add<TDPoint>(c.A), t.Add<TDPoint>(c.B));
        auto* foot = t.Add<TDPointChuiZuToLine>(p, line);
        ExpectAt(foot, c.Foot);
        EXPECT_TRUE(foot->PointOnLine(line));
    }
}

// With b moved onto a the line has no length, so the foot keeps (1, 0, 0), still exists and holds
// no NaN. With b at (0, 2) the line becomes x = 0, putting the foot of (1, 1) at (0, 1).
TEST(PointChuiZuToLine, ZeroLengthLineKeepsTheLastFootAndTicksRecomputeOnlyOnMoves)
{
    TTestPage t;
    auto* p = t.Add<TDPoint>(P(1, 1));
    auto* a = t.Add<TDPoint>(P(0, 0));
    auto* b = t.Add<TDPoint>(P(2, 0));
    auto* line = t.Add<TDLine2P>(a, b);
    auto* foot = t.Add<TDPointChuiZuToLine>(p, line);
    b->SetPosition(P(0, 0));
    foot->OnProgress(0.02, 1);
    ExpectAt(foot, {1, 0, 0});
    EXPECT_TRUE(foot->Exists());
    EXPECT_TRUE(std::isfinite(foot->Position().x()));

    b->SetPosition(P(0, 2));
    foot->OnProgress(0.02, 1);
    ExpectAt(foot, {0, 1, 0});
    // Nothing moved: a tick leaves a position set from outside alone.
    foot->SetPosition(P(9, 9));
    foot->OnProgress(0.02, 1);
    ExpectAt(foot, {9, 9, 0});
}

// The plane through (0, 0), (1, 0) and (0, 1) is z = 0, so (1, 2, 3) drops to (1, 2, 0).
TEST(PointChuiZuToFace, FootOnThreePointsOrAPlaneObject)
{
    TTestPage t;
    auto* p = t.Add<TDPoint>(P(1, 2, 3));
    auto* q1 = t.Add<TDPoint>(P(0, 0, 0));
    auto* q2 = t.Add<TDPoint>(P(1, 0, 0));
    auto* q3 = t.Add<TDPoint>(P(0, 1, 0));
    auto* foot = t.Add<TDPointChuiZuToFace>(p, q1, q2, q3);
    ExpectAt(foot, {1, 2, 0});
    EXPECT_EQ(foot->BrushColor(), 33023);

    // Collinear plane points keep the last foot, never a position that is not a number.
    q3->SetPosition(P(2, 0, 0));
    t.Page.Draw();
    ExpectAt(foot, {1, 2, 0});

    auto* plane = t.Add<TTestPlane>(P(0, 0, 1), P(1, 0, 1), P(0, 0, 2)); // the plane y = 0
    auto* onPlane = t.Add<TDPointChuiZuToFace>(p, static_cast<TShapeObj*>(plane));
    // A foot on y = 0 keeps x and z, giving (1, 0, 3).
    ExpectAt(onPlane, {1, 0, 3});
    EXPECT_EQ(onPlane->Text(), "O");
    // No third and fourth point needed: deleting others leaves it on the page.
    q3->SetSelected(true);
    // Deleting q3 removes the foot built on it, but not the one on the plane.
    t.Page.DeleteSelected();
    EXPECT_TRUE(t.Page.ObjIsValid(onPlane));
    EXPECT_EQ(t.Page.ObjCount<TDPointChuiZuToFace>(), 1) << "the foot on the three points went";
}

// (3, 1) mirrored in y = x is (1, 3), and in the point (1, 1) it is 2·(1, 1) - (3, 1) = (-1, 1).
// (-2, 5) in x = 1 is (4, 5). A line of no length at (2, 2) mirrors as that point: 2·(2, 2) - (3,
// 1) = (1, 3).
TEST(PointReflect, MirrorsInAPointAndInALine)
{
    struct TCase {
        TVector4f Source;
        bool InLine;
        TVector4f M1, M2;
        TVector3f Image;
    };
    const TCase cases[] = {
        {P(3, 1), true, P(0, 0), P(1, 1), {1, 3, 0}},
        {P(3, 1), false, P(1, 1), {}, {-1, 1, 0}},
        {P(-2, 5), true, P(1, -4), P(1, 4), {4, 5, 0}}, // vertical mirror
        {P(3, 1), true, P(2, 2), P(2, 2), {1, 3, 0}},   // no length: the point's mirror
    };
    for (const TCase& c : cases) {
        TTestPage t;
        auto* s = t.Add<TDPoint>(c.Source);
        auto* m1 = t.Add<TDPoint>(c.M1);
        TShapeObj* mirror = m1;
        if (c.InLine)
            mirror = t.Add<TDLine2P>(m1, t.Add<TDPoint>(c.M2));
        auto* image = t.Add<TDPointReflect>(mirror, s);
        t.Page.Draw();
        ExpectAt(image, c.Image);
        EXPECT_EQ(image->Text(), s->Text() + "'");
    }
}

// k counts along the nodes, not the length. With two pieces, 0.25 is halfway along the first, (1,
// 0), and 0.75 halfway along the second, (2, 2). Values above 1, below 0 or NaN are clamped into 0
// to 1, with NaN going to 0.
TEST(PointOnTrace, FractionOfTheNodesClampedAndFollowingTheTrace)
{
    TTestPage t;
    auto* trace = t.Add<TDTrace>();
    for (const TVector3f& v : {TVector3f(0, 0, 0), TVector3f(2, 0, 0), TVector3f(2, 4, 0)})
        trace->AddNode(v.x(), v.y(), v.z());
    auto* on = t.Add<TDPointOnTrace>(trace);
    EXPECT_TRUE(on->Text().startsWith("E"));
    struct TCase {
        double K;
        TVector3f At;
    };
    const TCase cases[] = {
        {0.25, {1, 0, 0}}, {0.75, {2, 2, 0}}, {1, {2, 4, 0}},
        {7, {2, 4, 0}},    {-1, {0, 0, 0}},   {std::numeric_limits<double>::quiet_NaN(), {0, 0, 0}},
    };
    for (const TCase& c : cases) {
        on->k = c.K;
        on->Draw();
        ExpectAt(on, c.At);
        EXPECT_TRUE(on->k >= 0 && on->k <= 1);
    }
    // With pv cleared the point keeps its last place, (0, 0, 0) from the NaN case.
    trace->pv.clear();
    on->Draw();
    ExpectAt(on, {0, 0, 0}); // no nodes: stays
}

// The screen point of (1.2, 0.5) goes to CloseTo, which must snap onto the vertical trace at x = 1
// despite its zero x extent. With nodes from y = -5 to 5, y 0.5 is (0.5 + 5) / 10 = 0.55 of the
// way, and a later Draw keeps that place.
TEST(PointOnTrace, DraggedOntoAVerticalPieceWithoutDividingByZero)
{
    TTestPage t;
    t.View.ViewerSet(2, true);
    t.View.PixPerUnitCaculate();
    auto* trace = t.Add<TDTrace>();
    for (int i = 0; i <= 10; ++i)
        trace->AddNode(1, -5 + i, 0); // the vertical line x = 1
    auto* on = t.Add<TDPointOnTrace>(trace);
    int mx = 0, my = 0;
    ASSERT_TRUE(
        t.View.WordToScreen(t.View.Parts().GLDummy3D->LocalToAbsolute({1.2f, 0.5f, 0, 1}), mx, my));
    on->CloseTo(mx, my);
    ExpectAt(on, {1, 0.5f, 0}, 0.05f);
    EXPECT_NEAR(on->k, 0.55, 0.01);
    on->Draw();
    ExpectAt(on, {1, 0.5f, 0}, 0.05f);
}

// From (0, 0) with arms to (2, 0) and (0, 1), the bisector passes (2/3, 2/3), where the arm
// lengths split the segment from a to b 2 to 1. From (1, 1) with arms along x and y it passes (2,
// 2).
TEST(LinePenFen, BisectsTheAngleAtItsVertex)
{
    struct TCase {
        TVector4f P1, V, P2;
        TVector3f Through; // a point of the bisector beyond the vertex
    };
    const TCase cases[] = {
        {P(2, 0), P(0, 0), P(0, 1), {2.0f / 3, 2.0f / 3, 0}},
        {P(5, 1), P(1, 1), P(1, 3), {2, 2, 0}},
    };
    for (const TCase& c : cases) {
        TTestPage t;
        auto* a = t.Add<TDPoint>(c.P1);
        auto* v = t.Add<TDPoint>(c.V);
        auto* b = t.Add<TDPoint>(c.P2);
        auto* bisector = t.Add<TDLinePenFen>(a, v, b);
        EXPECT_EQ(bisector->LineType(), "射线→");
        EXPECT_EQ(bisector->Text(), "角平分线" + a->Text() + v->Text() + b->Text());
        ExpectNear(bisector->Va(), c.V.toVector3D());
        // Va, Vb and the expected point are collinear, Vb beyond on the same side.
        const TVector3f d = (bisector->Vb() - bisector->Va()).toVector3D();
        const TVector3f e = c.Through - c.V.toVector3D();
        EXPECT_NEAR(TVector3f::crossProduct(d, e).length(), 0, 1e-4f);
        EXPECT_GT(TVector3f::dotProduct(d, e), 0);
        EXPECT_EQ(bisector->Ownered(v), v);
    }
    TTestPage t;
    auto* a = t.Add<TDPoint>(P(2, 0));
    auto* v = t.Add<TDPoint>(P(0, 0));
    auto* b = t.Add<TDPoint>(P(0, 1));
    auto* bisector = t.Add<TDLinePenFen>(a, v, b);
    // The expected values are 2.5 times the foot on a to b: (2/3, 2/3) gives (5/3, 5/3), and the
    // foot (1, 1) gives (2.5, 2.5). With a on the vertex the foot is (0, 0), and so is the value.
    ExpectNear(bisector->Vb(), {2.5f * 2 / 3, 2.5f * 2 / 3, 0});
    // The first arm without length: the foot is at Point1, the vertex; nothing is NaN.
    a->SetPosition(P(0, 0));
    bisector->OnProgress(0.02, 1);
    ExpectNear(bisector->Vb(), {0, 0, 0});
    a->SetPosition(P(2, 0));
    b->SetPosition(P(0, 2));
    bisector->OnProgress(0.02, 1);
    ExpectNear(bisector->Vb(), {2.5f, 2.5f, 0});
}

// TD2LineK(1, 2, 0.5) is checked against y = 2 + 0.5(x - 1). The shallow line is cut at the view's
// left and right edges, while the steep one, slope -3 through the origin, is cut at the bottom and
// top.
TEST(Line2K, EndsAcrossTheVisibleView)
{
    TTestPage t;
    t.View.ViewerSet(2, true);
    t.View.PixPerUnitCaculate();
    auto* flat = t.Add<TD2LineK>(1.0, 2.0, 0.5);
    flat->Draw();
    EXPECT_EQ(flat->Text(), "直线");
    EXPECT_NEAR(flat->Va().x(), t.View.EdgeLeftX(), 1e-3);
    EXPECT_NEAR(flat->Vb().x(), t.View.EdgeRightX(), 1e-3);
    EXPECT_NEAR(flat->Va().y(), 2 + 0.5 * (flat->Va().x() - 1), 1e-3);
    auto* steep = t.Add<TD2LineK>(0.0, 0.0, -3.0);
    steep->Draw();
    EXPECT_NEAR(steep->Va().y(), t.View.EdgeBottomY(), 1e-3);
    EXPECT_NEAR(steep->Vb().y(), t.View.EdgeTopY(), 1e-3);
    EXPECT_NEAR(steep->Vb().x(), steep->Vb().y() / -3, 1e-3);
    EXPECT_GT(steep->GetLength(), 1) << "a steep line is not one point";
}

// Nodes run from e at (0, 0) to s at (0, 4), 724 in all. The straight piece at e ends at y 0.7,
// and the one at s starts at 3.7, which is 0.3 short of s, the HeadL read back in the XML test.
TEST(Spring, NodesFromTheEndToTheStart)
{
    TTestPage t;
    auto* s = t.Add<TDPoint>(P(0, 4));
    auto* e = t.Add<TDPoint>(P(0, 0));
    auto* spring = t.Add<TDSpring>(s, e, 10, 1.0);
    EXPECT_EQ(spring->Text(), "弹簧" + s->Text() + e->Text());
    ASSERT_EQ(spring->pv.size(), 724u);
    ExpectNear(spring->pv.front(), {0, 0, 0});
    ExpectNear(spring->pv[1], {0, 0.7f, 0});
    ExpectNear(spring->pv[spring->pv.size() - 2], {0, 3.7f, 0});
    ExpectNear(spring->pv.back(), {0, 4, 0});
    // The coil keeps radius R about the axis x = 0, z = 0.
    const TVector4f coil = spring->pv[100];
    EXPECT_NEAR(std::hypot(coil.x(), coil.z()), 1, 1e-4);

    // Both ends on one point: no NaN, the orientation stays.
    const TVector4f across = spring->Across;
    s->SetPosition(P(0, 0));
    spring->Draw();
    EXPECT_EQ(spring->Across, across);
    for (const TVector4f& v : spring->pv)
        ASSERT_TRUE(std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()));

    // Turn counts are kept within 0 .. the cap.
    spring->SetCircleCount(-1);
    spring->Draw();
    // Zero turns leave only 4 nodes.
    EXPECT_EQ(spring->pv.size(), 4u);
    spring->SetCircleCount(1 << 30);
    EXPECT_EQ(spring->CircleCount(), TDSpring::MaxCircleCount);
}

// ab at y = 0 and cd at y = 1 are parallel, so x does not exist and neither do the points built on
// it. With d at (2, 3), cd becomes y = x + 1 and meets ab at (-1, 0). The midpoint with a is then
// (-0.5, 0), x mirrored in a is (1, 0), and x's foot on ab is x itself.
TEST(Constructions, DependentsOfAMissingPointDoNotExistUntilItComesBack)
{
    TTestPage t;
    auto* a = t.Add<TDPoint>(P(0, 0));
    auto* b = t.Add<TDPoint>(P(2, 0));
    auto* c = t.Add<TDPoint>(P(0, 1));
    auto* d = t.Add<TDPoint>(P(2, 1));
    auto* ab = t.Add<TDLine2P>(a, b);
    auto* cd = t.Add<TDLine2P>(c, d);
    auto* x = t.Add<TDPointLineLine>(ab, 1, cd);
    auto* mid = t.Add<TDPointMiddle>(x, 0.5, a);
    auto* image = t.Add<TDPointReflect>(a, x);
    auto* foot = t.Add<TDPointChuiZuToLine>(x, ab);
    t.Page.Draw();
    EXPECT_FALSE(x->Exists());
    EXPECT_FALSE(x->p->Visible);
    for (TDPoint* p : std::initializer_list<TDPoint*>{mid, image, foot})
        EXPECT_FALSE(p->Exists()) << p->ClassName();
    d->SetPosition(P(2, 3));
    t.Page.Draw();
    ExpectAt(x, {-1, 0, 0}, 1e-3f);
    ExpectAt(mid, {-0.5f, 0, 0}, 1e-3f);
    ExpectAt(image, {1, 0, 0}, 1e-3f);
    for (TDPoint* p : std::initializer_list<TDPoint*>{x, mid, image, foot})
        EXPECT_TRUE(p->Exists()) << p->ClassName();
}

// The numbered comments give page indexes, which the stored references use: Point2 1 is b, Trace 4
// the trace, Line and Reflect 3 the line ab, Point4 5 the midpoint, Line2 12 the bisector, and
// Circle2 16 the second circle.
TEST(ConstructionsXml, EveryClassRoundTripsWithItsKeysAndReferences)
{
    TTestPage t;
    auto* a = t.Add<TDPoint>(P(0, 0)); // 0
    auto* b = t.Add<TDPoint>(P(4, 0)); // 1
    auto* c = t.Add<TDPoint>(P(1, 3)); // 2
    auto* ab = t.Add<TDLine2P>(a, b);  // 3
    auto* trace = t.Add<TDTrace>();    // 4
    trace->AddNode(0, 0, 0);
    trace->AddNode(1, 1, 0);
    auto* mid = t.Add<TDPointMiddle>(a, 0.25, b); // 5
    auto* on = t.Add<TDPointOnTrace>(trace);      // 6
    on->k = 0.5;
    auto* move = t.Add<TDPointTranslate>(c, 1.0, 2.0, 3.0); // 7
    auto* moveBy = t.Add<TDPointTranslate>(c);              // 8
    moveBy->SetVector1(a);
    moveBy->Vector2.Reset(b);
    auto* foot = t.Add<TDPointChuiZuToLine>(c, ab);           // 9
    auto* face = t.Add<TDPointChuiZuToFace>(c, a, b, mid);    // 10
    auto* image = t.Add<TDPointReflect>(ab, c);               // 11
    auto* bisector = t.Add<TDLinePenFen>(a, c, b);            // 12
    auto* lineK = t.Add<TD2LineK>(1.0, 2.0, 0.5);             // 13
    auto* spring = t.Add<TDSpring>(c, a, 3, 0.5);             // 14
    auto* circle = t.Add<TDCircle1P>(a, 2.0);                 // 15
    auto* other = t.Add<TDCircle1P>(b, 3.0);                  // 16
    auto* ll = t.Add<TDPointLineLine>(ab, 1, bisector);       // 17
    auto* qie = t.Add<TDPointCircleQie>(b, 2, circle);        // 18
    auto* cl = t.Add<TD2PointCircleLine>(circle, ab, 2);      // 19
    auto* cc = t.Add<TD2PointCircleCircle>(circle, other, 1); // 20
    (void)mid, (void)on, (void)move, (void)foot, (void)face, (void)image, (void)lineK;
    (void)spring, (void)ll, (void)qie, (void)cl, (void)cc;
    t.Page.Draw();
    pugi::xml_document doc;
    t.Page.SaveToNativeXml(doc);

    const pugi::xml_node root = doc.document_element();
    const auto element = [&](const char* name) { return root.child(name); };
    EXPECT_STREQ(element("TDPointMiddle").attribute("Point2").value(), "1");
    EXPECT_STREQ(element("TDPointMiddle").attribute("k").value(), "0.25");
    EXPECT_STREQ(element("TDPointOnTrace").attribute("Trace").value(), "4");
    EXPECT_STREQ(element("TDPointTranslate").attribute("dz").value(), "3");
    EXPECT_FALSE(element("TDPointTranslate").attribute("Vector1")) << "only when set";
    EXPECT_STREQ(element("TDPointChuiZuToLine").attribute("Line").value(), "3");
    EXPECT_STREQ(element("TDPointChuiZuToFace").attribute("Point4").value(), "5");
    EXPECT_STREQ(element("TDPointReflect").attribute("Reflect").value(), "3");
    EXPECT_STREQ(element("TDLinePenFen").attribute("AngPoint").value(), "2");
    EXPECT_STREQ(element("TD2LineK").attribute("x0").value(), "1");
    EXPECT_STREQ(element("TDSpring").attribute("CircleCount").value(), "3");
    EXPECT_STREQ(element("TDSpring").attribute("StarPoint").value(), "2");
    EXPECT_STREQ(element("TDPointLineLine").attribute("Line2").value(), "12");
    EXPECT_STREQ(element("TDPointCircleQie").attribute("Index").value(), "2");
    EXPECT_STREQ(element("TD2PointCircleLine").attribute("PointIndex").value(), "2");
    EXPECT_STREQ(element("TD2PointCircleCircle").attribute("Circle2").value(), "16");

    TTestPage r;
    r.Page.LoadFromNativeXml(doc, false);
    ASSERT_EQ(r.Page.Count(), t.Page.Count());
    // Each loaded object must match its source's class and be Valid; points must also match
    // position to 1e-3 and match Exists.
    for (int i = 0; i < t.Page.Count(); ++i) {
        TShapeObj* read = r.Page.Items(i);
        EXPECT_STREQ(read->ClassName(), t.Page.Items(i)->ClassName());
        EXPECT_TRUE(read->Valid()) << read->ClassName();
        if (auto* p = dynamic_cast<TDPoint*>(t.Page.Items(i))) {
            ExpectAt(dynamic_cast<TDPoint*>(read), p->Position().toVector3D(), 1e-3f);
            EXPECT_EQ(read->Exists(), p->Exists()) << read->ClassName();
        }
    }
    const auto item = [&](int i) { return r.Page.Items(i); };
    auto* mid2 = dynamic_cast<TDPointMiddle*>(item(5));
    EXPECT_EQ(mid2->FPoint1.Get(), item(0));
    EXPECT_DOUBLE_EQ(mid2->k, 0.25);
    EXPECT_EQ(dynamic_cast<TDPointOnTrace*>(item(6))->Trace.Get(), item(4));
    auto* moveBy2 = dynamic_cast<TDPointTranslate*>(item(8));
    EXPECT_TRUE(moveBy2->isVectorMove);
    EXPECT_EQ(moveBy2->Vector1(), item(0));
    EXPECT_EQ(moveBy2->Vector2.Get(), item(1));
    EXPECT_FALSE(dynamic_cast<TDPointTranslate*>(item(7))->isVectorMove);
    EXPECT_EQ(dynamic_cast<TDPointChuiZuToFace*>(item(10))->Point4.Get(), item(5));
    EXPECT_EQ(dynamic_cast<TDPointReflect*>(item(11))->FReflect.Get(), item(3));
    auto* bisector2 = dynamic_cast<TDLinePenFen*>(item(12));
    EXPECT_EQ(bisector2->AngPoint.Get(), item(2));
    EXPECT_EQ(bisector2->LineType(), "射线→");
    auto* lineK2 = dynamic_cast<TD2LineK*>(item(13));
    EXPECT_DOUBLE_EQ(lineK2->Fk, 0.5);
    EXPECT_DOUBLE_EQ(lineK2->y0, 2);
    auto* spring2 = dynamic_cast<TDSpring*>(item(14));
    EXPECT_EQ(spring2->CircleCount(), 3);
    EXPECT_DOUBLE_EQ(spring2->R, 0.5);
    EXPECT_DOUBLE_EQ(spring2->HeadL, 0.3);
    EXPECT_EQ(spring2->pv.size(), spring->pv.size());
    EXPECT_EQ(dynamic_cast<TDPointCircleQie*>(item(18))->Index, 2);
    EXPECT_EQ(dynamic_cast<TD2PointCircleLine*>(item(19))->Line.Get(), item(3));
    EXPECT_EQ(dynamic_cast<TD2PointCircleCircle*>(item(20))->Circle1.Get(), item(15));

    // Saving the read page gives the same document.
    pugi::xml_document again;
    r.Page.SaveToNativeXml(again);
    EXPECT_EQ(TPage::XmlText(again), TPage::XmlText(doc));
}

// The spring has no CircleCount attribute, so it loads with 0 turns and 4 nodes. The midpoint's
// Point2 7 names no object, so that midpoint alone is dropped, leaving 3 objects.
TEST(ConstructionsXml, AStoredSpringWithoutTurnsAndADeletedSourceRemoveNothingElse)
{
    TTestPage t;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<Page>
        <TDPoint Text="A" x="0" y="0"/>
        <TDPoint Text="B" x="0" y="2"/>
        <TDSpring StarPoint="1" EndPoint="0" R="1" HeadL="0.3" EndL="0.7"/>
        <TDPointMiddle Point1="0" Point2="7" k="0.5"/>
    </Page>)"));
    t.Page.LoadFromNativeXml(doc, false);
    ASSERT_EQ(t.Page.Count(), 3) << "the midpoint names no second point: it is dropped";
    auto* spring = dynamic_cast<TDSpring*>(t.Page.Items(2));
    ASSERT_NE(spring, nullptr);
    EXPECT_EQ(spring->CircleCount(), 0);
    EXPECT_EQ(spring->pv.size(), 4u);
}

// NaN and infinite attributes, and a turn count beyond the cap, must still load into objects whose
// positions are finite, with the count clamped to MaxCircleCount.
TEST(ConstructionsXml, StoredNumbersThatAreNoNumbersLeaveEverythingFinite)
{
    TTestPage t;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<Page>
        <TDPoint Text="A" x="0" y="0"/>
        <TDPoint Text="B" x="0" y="2"/>
        <TDSpring StarPoint="1" EndPoint="0" CircleCount="99999999" R="nan" HeadL="inf" EndL="-inf"/>
        <TD2LineK k="nan" x0="inf" y0="1"/>
        <TDPointMiddle Point1="0" Point2="1" k="nan"/>
    </Page>)"));
    t.Page.LoadFromNativeXml(doc, false);
    ASSERT_EQ(t.Page.Count(), 5);
    auto* spring = dynamic_cast<TDSpring*>(t.Page.Items(2));
    EXPECT_EQ(spring->CircleCount(), TDSpring::MaxCircleCount);
    for (const TVector4f& v : spring->pv)
        ASSERT_TRUE(std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()));
    auto* line = dynamic_cast<TD2LineK*>(t.Page.Items(3));
    EXPECT_TRUE(std::isfinite(line->Va().x()) && std::isfinite(line->Vb().y()));
    auto* mid = dynamic_cast<TDPointMiddle*>(t.Page.Items(4));
    EXPECT_TRUE(std::isfinite(mid->Position().x()));
}
