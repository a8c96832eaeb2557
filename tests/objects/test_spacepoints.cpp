/*
 * Tests constructed points, lines and traces in space: where a line meets a plane, feet on planes
 * and lines, rotation about a point or a line, centroids, points from formulas, crossings of
 * traces and lines, parallels, mirrored traces, fitted curves, the XML round trip, translated
 * copies and the search for an existing mirror image. TSpacePage wraps a TTestPage with helpers
 * that add points and lines already drawn, and Passes runs the page's property pass and then its
 * draw. Many tests move a source and call the dependent's OnProgress once to show that it follows
 * on the next tick; Curve sets a trace's samples and rebuilds it.
 */
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/SpaceLines.h"
#include "objects/constructions/SpacePoints.h"
#include "objects/curves/Circle.h"
#include "objects/points/Line2P.h"
#include "objects/solids/Planes.h"
#include "support/TestObjects.h"
#include "support/ValueMeasure.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>

namespace {

// w is left at 0, so samples built here never mark a piece break in a trace.
TVector4f P(float x, float y, float z = 0)
{
    return TVector4f(x, y, z, 0);
}

void ExpectNear(const TVector4f& v, const TVector3f& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(v.x(), expected.x(), tolerance);
    EXPECT_NEAR(v.y(), expected.y(), tolerance);
    EXPECT_NEAR(v.z(), expected.z(), tolerance);
}

// Beyond the position this needs the object to exist, and names its class on failure.
void ExpectAt(const TDPoint* p, const TVector3f& expected, float tolerance = 1e-4f)
{
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->Exists()) << p->ClassName();
    ExpectNear(p->Position(), expected, tolerance);
}

// A curve of given samples (z = 0).
TDTrace* Curve(TTestPage& t, std::vector<TVector4f> samples)
{
    auto* trace = t.Add<TDTrace>();
    trace->pv = std::move(samples);
    // Rebuild runs after pv is replaced, so the trace's derived state matches the new samples.
    trace->Rebuild();
    return trace;
}

struct TSpacePage {
    TDPoint* Point(float x, float y, float z = 0) { return t.Add<TDPoint>(P(x, y, z)); }
    TDLine2P* Line(TDPoint* a, TDPoint* b)
    {
        auto* l = t.Add<TDLine2P>(a, b);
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

} // namespace

TEST(PointLinePlane, MeetsThePlaneIsHiddenWhileParallelAndComesBack)
{
    TSpacePage s;
    // The plane z = 1 through three points.
    auto* a = s.Point(0, 0, 1);
    auto* b = s.Point(1, 0, 1);
    auto* c = s.Point(0, 1, 1);
    // The three points all have z = 1, so they span the plane z = 1.
    auto* plane = s.t.Add<TDPlaneNPoint>(std::vector<TDPoint*>{a, b, c});
    // A segment below the plane: its infinite line meets it above its end.
    auto* e = s.Point(2, 3, -1);
    auto* f = s.Point(3, 5, 0);
    auto* ef = s.Line(e, f);
    s.Passes();
    // The line through e (2,3,−1) and f (3,5,0) has direction (1,2,1) and reaches z = 1 after two
    // steps from e: (2,3,−1) + 2 (1,2,1) = (4,7,1).
    auto* cross = s.t.Add<TDPointLinePlane>(ef, plane);
    // Looking the name up gives this object's own index, so no earlier object shares it.
    EXPECT_EQ(s.t.Page.IndexStrof(cross->Text()), s.t.Page.IndexOf(cross)) << "a name of its own";
    ExpectAt(cross, {4, 7, 1});

    // Parallel to the plane: no point, not at the origin.
    f->SetPosition(P(3, 5, -1));
    s.Passes();
    EXPECT_FALSE(cross->Exists());
    // Lying in it: none either.
    e->SetPosition(P(2, 3, 1));
    f->SetPosition(P(3, 5, 1));
    s.Passes();
    EXPECT_FALSE(cross->Exists());
    // Meeting it again.
    f->SetPosition(P(2, 3, 3));
    e->SetPosition(P(2, 3, 2));
    s.Passes();
    ExpectAt(cross, {2, 3, 1});
    // The plane tilts: the point follows on the next tick.
    c->SetPosition(P(0, 1, 2)); // the plane z = 1 + y
    s.Passes();
    cross->OnProgress(0.02, 1);
    ExpectAt(cross, {2, 3, 4});
}

TEST(PointLinePlane, RectanglePlanesGiveTheirCornersToConstructions)
{
    TSpacePage s;
    // The plane through A perpendicular to the z axis, a rectangle of the plane z = 2.
    auto* o = s.Point(0, 0, 0);
    auto* z = s.Point(0, 0, 1);
    auto* axis = s.Line(o, z);
    auto* a = s.Point(1, 1, 2);
    // The plane through A (1,1,2) perpendicular to the z axis is z = 2, and its rectangle corners
    // lie at that height.
    auto* plane = s.t.Add<TDPlanePointChuiLine>(a, axis);
    s.Passes();
    TVector4f q1, q2, q3;
    ASSERT_TRUE(plane->PlaneVertices(q1, q2, q3));
    EXPECT_NEAR(q1.z(), 2, 1e-5);
    EXPECT_NEAR(q3.z(), 2, 1e-5);

    auto* p = s.Point(5, -3, 7);
    // The foot from (5,−3,7) onto z = 2 drops straight down to (5,−3,2).
    auto* foot = s.t.Add<TDPointChuiZuToFace>(p, plane);
    ExpectAt(foot, {5, -3, 2});
    auto* pq = s.Line(p, s.Point(6, -3, 6));
    // From (5,−3,7) towards (6,−3,6) the direction is (1,0,−1); z falls to 2 after five steps, at
    // (10,−3,2).
    auto* cross = s.t.Add<TDPointLinePlane>(pq, plane);
    ExpectAt(cross, {10, -3, 2});

    // With fewer than three points the polygon is no plane: nothing to stand on.
    auto* two = s.t.Add<TDPlaneNPoint>(std::vector<TDPoint*>{o, z});
    two->Draw();
    EXPECT_FALSE(two->PlaneVertices(q1, q2, q3));
}

TEST(PointRotate, AboutAPointAndAboutALine)
{
    struct TCase {
        TVector4f Source, Centre;
        double Ang, K;
        TVector3f Expected;
    } cases[] = {
        {P(2, 0), P(0, 0), 90, 1, {0, 2, 0}},
        {P(2, 0), P(0, 0), 90, 0.5, {0, 1, 0}},
        {P(3, 1, 4), P(1, 1), 180, 2, {-3, 1, 4}}, // z is kept
        {P(1, 1), P(0, 0), -90, 1, {1, -1, 0}},
    };
    for (const TCase& c : cases) {
        TSpacePage s;
        auto* image = s.t.Add<TDPointRotate>(s.Point(c.Source.x(), c.Source.y(), c.Source.z()),
                                             s.Point(c.Centre.x(), c.Centre.y()), c.Ang, c.K);
        ExpectAt(image, c.Expected);
    }

    TSpacePage s;
    auto* source = s.Point(1, 0, 5);
    auto* zAxis = s.Line(s.Point(0, 0, 0), s.Point(0, 0, 1));
    auto* xAxis = s.Line(s.Point(0, 0, 0), s.Point(2, 0, 0));
    auto* quarter = s.t.Add<TDPointRotate>(source, zAxis, 90, 1);
    EXPECT_EQ(quarter->Text(), source->Text() + "'");
    // About the z axis, (1,0,5) turned 90 gives (0,1,5), and K = 2 doubles its distance from the
    // axis, giving (0,2,5).
    ExpectAt(quarter, {0, 1, 5});
    ExpectAt(s.t.Add<TDPointRotate>(source, zAxis, 90, 2), {0, 2, 5});
    // Right-handed about +x: +y turns to +z.
    ExpectAt(s.t.Add<TDPointRotate>(s.Point(3, 1, 0), xAxis, 90, 1), {3, 0, 1});

    // An existing image is found only with exactly the same angle and factor.
    EXPECT_EQ(source->HasCloneObj(typeid(TDPointRotate), 90, 1), quarter);
    EXPECT_EQ(source->HasCloneObj(typeid(TDPointRotate), 90, 1.0000001), nullptr);
    EXPECT_EQ(source->HasCloneObj(typeid(TDPointRotate), 45, 1), nullptr);
    // The axis is not the rotated source, so it has no such image.
    EXPECT_EQ(zAxis->HasCloneObj(typeid(TDPointRotate), 90, 1), nullptr);

    // The source follows.
    source->SetPosition(P(0, -2, 1));
    // The source at (0,−2,1) turned 90 about the z axis lands at (2,0,1).
    quarter->OnProgress(0.02, 1);
    ExpectAt(quarter, {2, 0, 1});
}

TEST(PointZhongXing, CentroidFollowsAndNeedsTwoPoints)
{
    TSpacePage s;
    auto* a = s.Point(0, 0, 0);
    auto* b = s.Point(3, 0, 0);
    auto* c = s.Point(0, 3, 3);
    auto* g = s.t.Add<TDPointZhongXing>();
    g->AddPoint(a);
    g->AddPoint(b);
    g->AddPoint(c);
    // PointData lists the points' page indexes, each followed by "-".
    EXPECT_EQ(g->PointData, "0-1-2-");
    g->Draw();
    // (0+3+0, 0+0+3, 0+0+3) / 3 = (1,1,1); after c moves to (0,6,0) the tick gives (1,2,0).
    ExpectAt(g, {1, 1, 1});
    c->SetPosition(P(0, 6, 0));
    g->OnProgress(0.02, 1);
    ExpectAt(g, {1, 2, 0});

    a->SetSelected(true);
    s.t.Page.DeleteSelected();
    ASSERT_TRUE(s.t.Page.ObjIsValid(g));
    // With a gone the centroid of b (3,0,0) and c (0,6,0) is (1.5,3,0).
    ExpectNear(TDPointZhongXing::Centroid({b, c}).value(), {1.5f, 3, 0});
    g->Draw();
    ExpectAt(g, {1.5f, 3, 0});
    b->SetSelected(true);
    s.t.Page.DeleteSelected();
    EXPECT_EQ(s.t.Page.ObjCount<TDPointZhongXing>(), 0) << "one point left: no centroid";
}

TEST(PointCaculate, FormulasOverVariablesAbsoluteOrRelative)
{
    TSpacePage s;
    auto* a = s.t.Add<TValueMeasure>(QStringLiteral("a"), 1.5);
    // x is 2·a = 3 and y is 3; the empty z formula leaves z at 0, and when a becomes 2 the tick
    // moves x to 4.
    auto* p = s.t.Add<TDPointCaculate>(QStringLiteral("2*a"), QStringLiteral("3"), QString());
    EXPECT_EQ(p->BrushColor(), 0x0080FF);
    p->AbsoluteXYZ = true;
    p->Draw();
    ExpectAt(p, {3, 3, 0});
    // The variable plays: the point moves along x on every tick.
    a->Value = 2;
    p->OnProgress(0.02, 1);
    ExpectAt(p, {4, 3, 0});

    auto* refer = s.Point(1, 1, 1);
    p->AbsoluteXYZ = false;
    p->Refer.Reset(refer);
    p->Draw();
    // Relative to the reference (1,1,1) the values (4,3,0) place the point at (5,4,1).
    ExpectAt(p, {5, 4, 1});
    // A formula that fails hides the point; it comes back when the formula works.
    p->yFormu = QStringLiteral("3+");
    p->Draw();
    EXPECT_FALSE(p->Exists());
    // y = −1 relative to the reference's y of 1 gives 0.
    p->yFormu = QStringLiteral("-1");
    p->Draw();
    ExpectAt(p, {5, 0, 1});
}

TEST(PointChuiZuOnLine, PairAcrossTheLineKeepsItsSides)
{
    TSpacePage s;
    auto* base = s.Point(1, 0);
    auto* start = s.Point(0, 0);
    auto* line = s.Line(start, s.Point(3, 0));
    auto* first = s.t.Add<TDPointChuiZuOnLine>(base, line, 0);
    auto* second = s.t.Add<TDPointChuiZuOnLine>(base, line, 1);
    // Both points lie on the perpendicular to the line through base (1,0), 2 units away on either
    // side: index 0 at (1,−2), index 1 at (1,2).
    ExpectAt(first, {1, -2, 0});
    ExpectAt(second, {1, 2, 0});
    EXPECT_TRUE(first->PointOnLine(line));
    EXPECT_FALSE(first->PointOnLine(nullptr));
    EXPECT_NE(first->Text(), second->Text());
    // The line turns: the pair stays perpendicular on its sides.
    start->SetPosition(P(3, 3)); // the line now runs down from (3, 3) to (3, 0)
    line->Draw();
    first->OnProgress(0.02, 1);
    // The line now runs along x = 3, so its perpendicular through base is horizontal and the first
    // point lies 2 units from base, at (−1,0); which side it takes follows the line's direction.
    ExpectAt(first, {-1, 0, 0});
}

TEST(PointTraceCrossings, NumberedInWalkingOrderMissingOnesDoNotExist)
{
    TSpacePage s;
    // A zigzag crossing the x axis three times, at x = 1, 3 and 5.
    auto* zigzag = Curve(s.t, {P(0, 1), P(2, -1), P(4, 1), P(6, -1)});
    auto* axis = Curve(s.t, {P(-1, 0), P(7, 0)});
    // The zigzag's segments cross y = 0 at x = 1, 3 and 5, so crossing i lies at x = 2i − 1.
    ASSERT_EQ(TDPoint2Trace::IntersectPointCount(zigzag, axis), 3);
    for (int i = 1; i <= 3; ++i)
        ExpectAt(s.t.Add<TDPoint2Trace>(zigzag, axis, i), {2.0f * i - 1, 0, 0});
    auto* fourth = s.t.Add<TDPoint2Trace>(zigzag, axis, 4);
    EXPECT_FALSE(fourth->Exists());
    // An index past the count leaves the point absent but keeps the index it was given.
    EXPECT_EQ(fourth->PointIndex, 4);
    // A crossing on a sample both curves share is one crossing, not one per pair of
    // segments that meet there: the numbering goes on with the next real one.
    auto* diagonal = Curve(s.t, {P(-1, -1), P(0, 0), P(1, 1), P(2, 2)});
    auto* roof = Curve(s.t, {P(-1, 1), P(0, 0), P(0.5f, 1), P(1, 1), P(2, 0)});
    // The curves share the samples (0,0) and (1,1), and each shared sample counts as a single
    // crossing, giving 2.
    ASSERT_EQ(TDPoint2Trace::IntersectPointCount(diagonal, roof), 2);
    ExpectAt(s.t.Add<TDPoint2Trace>(diagonal, roof, 1), {0, 0, 0});
    ExpectAt(s.t.Add<TDPoint2Trace>(diagonal, roof, 2), {1, 1, 0});
    // A piece break (w = 1) leaves out the segment it ends.
    zigzag->pv[2].setW(1);
    // Marking the third sample takes one crossing out of the count of 3.
    EXPECT_EQ(TDPoint2Trace::IntersectPointCount(zigzag, axis), 2);

    // A line against a curve; the line's ends bound the crossings.
    auto* line = s.Line(s.Point(0, 0), s.Point(4.5f, 0));
    auto* lt = s.t.Add<TDPointLineTrace>();
    lt->Line.Reset(line);
    lt->Trace.Reset(Curve(s.t, {P(0, 1), P(2, -1), P(4, 1), P(6, -1)}));
    lt->Draw();
    // Both samples of a crossing segment lie strictly between the ends: the segment from
    // x = 0 and the one to x = 6 do not count.
    EXPECT_EQ(lt->PointIndex, 1) << "unchosen: the last crossing";
    // Of the zigzag's crossings at 1, 3 and 5, only the one at 3 has a segment lying within 0 to
    // 4.5.
    ExpectAt(lt, {3, 0, 0});
    lt->PointIndex = 2;
    lt->Draw();
    EXPECT_FALSE(lt->Exists());
    // A vertical line finds its crossings too.
    auto* vertical = s.Line(s.Point(1, -5), s.Point(1, 5));
    auto* vt = s.t.Add<TDPointLineTrace>();
    vt->Line.Reset(vertical);
    vt->Trace.Reset(zigzag);
    vt->PointIndex = 1;
    vt->Draw();
    // The vertical line x = 1 meets the zigzag's first segment at (1,0).
    ExpectAt(vt, {1, 0, 0});
    // Off the plane z = 0 nothing counts.
    EXPECT_TRUE(TDPointLineTrace::Crossings(P(1, -5, 1), P(1, 5, 1), zigzag->pv).empty());
}

TEST(LinePingXing, ThroughThePointAlongTheLine)
{
    TSpacePage s;
    auto* p = s.Point(0, 2);
    auto* line = s.Line(s.Point(0, 0), s.Point(3, 1));
    auto* parallel = s.t.Add<TDLinePingXing>(p, line);
    // The parallel runs from p along the line's direction (3,1): from (0,2) to (3,3).
    ExpectNear(parallel->Va(), {0, 2, 0});
    ExpectNear(parallel->Vb(), {3, 3, 0});
    EXPECT_EQ(parallel->LineType(), "直线");
    EXPECT_EQ(parallel->Text(), "平行线" + p->Text() + "-" + line->Text());
    EXPECT_TRUE(parallel->PointOnLine(p));
    EXPECT_EQ(parallel->Ownered(p), p);
    p->SetPosition(P(1, 1, 1));
    parallel->OnProgress(0.02, 1);
    // With p moved to (1,1,1), the tick moves the far end to (1,1,1) + (3,1,0) = (4,2,1).
    ExpectNear(parallel->Vb(), {4, 2, 1});
}

TEST(TraceReflect, MirrorsEverySampleInALineOrAPoint)
{
    TSpacePage s;
    auto* curve = Curve(s.t, {P(1, 0), P(2, 1), P(3, 5, 2)});
    curve->SetText(QStringLiteral("f"));
    auto* yAxis = s.Line(s.Point(0, 0), s.Point(0, 1));
    auto* centre = s.Point(1, 1);
    auto* inLine = s.t.Add<TDTraceReflect>(curve, yAxis);
    auto* inPoint = s.t.Add<TDTraceReflect>(curve, centre);
    // Each mirrored trace takes the source name with one more prime: the first image gets f', the
    // second f''.
    EXPECT_EQ(inLine->Text(), "f'");
    EXPECT_EQ(inPoint->Text(), "f''");
    ASSERT_EQ(inLine->pv.size(), 3u);
    ASSERT_EQ(inPoint->pv.size(), 3u);
    // Mirroring in the y axis maps (x,y,z) to (−x,y,−z): (2,1) gives (−2,1,0).
    ExpectNear(inLine->pv[1], {-2, 1, 0});
    ExpectNear(inLine->pv[2], {-3, 5, -2}); // turned half about the line in space
    // Mirroring in the point (1,1) maps p to 2 (1,1) − p: (1,0) gives (1,2), and (3,5,2) gives
    // (−1,−3,−2).
    ExpectNear(inPoint->pv[0], {1, 2, 0});
    ExpectNear(inPoint->pv[2], {-1, -3, -2});
    // The source changes: the image follows on the next tick.
    curve->pv.push_back(P(4, 0));
    inLine->OnProgress(0.02, 1);
    ASSERT_EQ(inLine->pv.size(), 4u);
    // The appended sample (4,0) mirrors to (−4,0,0) once the image ticks.
    ExpectNear(inLine->pv[3], {-4, 0, 0});
}

TEST(TraceBezier, FittedCurvesRunThroughTheirPointsAndNeedThree)
{
    TSpacePage s;
    auto* a = s.Point(0, 0);
    auto* b = s.Point(2, 2);
    auto* c = s.Point(4, 0);
    auto* spline = s.t.Add<TDTraceBezier>();
    spline->SplineMode = TDTraceBezier::SplineModeCubic;
    auto* bezier = s.t.Add<TDTraceBezier>();
    bezier->SplineMode = TDTraceBezier::BezierMode;
    for (TDTraceBezier* fitted : {spline, bezier})
        for (TDPoint* p : {a, b, c})
            fitted->AddPoint(p);
    EXPECT_EQ(spline->Text(), "拟合曲线");
    EXPECT_EQ(spline->BrushColor(), 0x0080FF);
    s.Passes();

    // The spline passes through every point, one segment of samples between two.
    const int d = TDTraceBezier::Divisions;
    // Divisions samples lie between each pair of points, so three points give 2d + 1 samples, with
    // the points at 0, d and 2d.
    ASSERT_EQ(spline->pv.size(), std::size_t(2 * d + 1));
    ExpectNear(spline->pv[0], {0, 0, 0});
    ExpectNear(spline->pv[d], {2, 2, 0});
    ExpectNear(spline->pv[2 * d], {4, 0, 0});
    // The Bezier curve starts and ends at its end points; at its middle (P0 + 2 P1 + P2) / 4.
    ASSERT_EQ(bezier->pv.size(), std::size_t(2 * d + 1));
    ExpectNear(bezier->pv.front(), {0, 0, 0});
    // (0,0) + 2 (2,2) + (4,0), divided by 4, gives (2,1).
    ExpectNear(bezier->pv[d], {2, 1, 0});
    ExpectNear(bezier->pv.back(), {4, 0, 0});

    // Consumers read the evaluated curve: a point on it at its middle.
    auto* on = s.t.Add<TDPointOnTrace>(bezier);
    // k = 0.5 on the fitted trace lands on its middle sample, (2,1).
    on->k = 0.5;
    on->Draw();
    ExpectAt(on, {2, 1, 0});

    // A moved point redraws the curve on the next tick.
    b->SetPosition(P(2, 4));
    bezier->OnProgress(0.02, 1);
    // With b at (2,4) the middle is ((0,0) + 2 (2,4) + (4,0)) / 4 = (2,2).
    ExpectNear(bezier->pv[d], {2, 2, 0});

    // Markers at the control points while focused.
    bezier->SetFocused(true);
    EXPECT_TRUE(bezier->Markers->Visible);
    // One marker for each of the three control points.
    EXPECT_EQ(bezier->Markers->Nodes().size(), 3u);
    bezier->SetFocused(false);
    EXPECT_FALSE(bezier->Markers->Visible);

    c->SetSelected(true);
    // Deleting c leaves the fitted curves with two points.
    s.t.Page.DeleteSelected();
    EXPECT_EQ(s.t.Page.ObjCount<TDTraceBezier>(), 0) << "two points left: no curve";
}

TEST(SpaceConstructionsXml, EveryClassRoundTrips)
{
    TSpacePage s;
    auto* a = s.Point(0, 0, 1);                                           // 0
    auto* b = s.Point(2, 0, 1);                                           // 1
    auto* c = s.Point(0, 2, 1);                                           // 2
    auto* d = s.Point(1, 1, -1);                                          // 3
    auto* ab = s.Line(a, b);                                              // 4
    auto* plane = s.t.Add<TDPlaneNPoint>(std::vector<TDPoint*>{a, b, c}); // 5
    auto* ad = s.Line(a, d);                                              // 6
    s.Passes();
    s.t.Add<TDPointLinePlane>(ad, plane);  // 7
    auto* g = s.t.Add<TDPointZhongXing>(); // 8
    for (TDPoint* p : {a, b, c})
        g->AddPoint(p);
    auto* calc = s.t.Add<TDPointCaculate>(QStringLiteral("1"), QStringLiteral("2"),
                                          QStringLiteral("3")); // 9
    calc->Refer.Reset(d);
    s.t.Add<TDPointChuiZuOnLine>(a, ab, 1); // 10
    auto* o = s.Point(0, 0);                // 11
    auto* q = s.Point(2, 0);                // 12
    auto* c1 = s.t.Add<TDCircle1P>(o, 2.0); // 13
    auto* c2 = s.t.Add<TDCircle1P>(q, 2.0); // 14
    s.Passes();
    // Circles of radius 2 about (0,0) and (2,0) meet at (1, ±√3); the check takes |y|, so either
    // can be crossing 2.
    auto* meet = s.t.Add<TDPoint2Trace>(c1, c2, 2); // 15
    ASSERT_TRUE(meet->Exists());
    EXPECT_NEAR(meet->Position().x(), 1, 0.01);
    EXPECT_NEAR(std::abs(meet->Position().y()), std::sqrt(3.0), 0.01);
    auto* across = s.Line(s.Point(-3, 0), s.Point(3, 0)); // 16, 17, 18
    auto* lt = s.t.Add<TDPointLineTrace>();               // 19
    lt->Line.Reset(across);
    lt->Trace.Reset(c1);
    lt->PointIndex = 1;
    s.t.Add<TDPointRotate>(b, a, 30, 0.5);   // 20
    s.t.Add<TDLinePingXing>(c, ab);          // 21
    s.t.Add<TDTraceReflect>(c1, ab);         // 22
    auto* fitted = s.t.Add<TDTraceBezier>(); // 23
    fitted->SplineMode = TDTraceBezier::BezierMode;
    for (TDPoint* p : {a, d, c})
        fitted->AddPoint(p);
    auto* bare = s.t.Add<TDTraceBezier>(); // 24
    for (TDPoint* p : {a, b, c})
        bare->AddPoint(p);
    s.Passes();
    s.Passes();

    pugi::xml_document doc;
    s.t.Page.SaveToNativeXml(doc);
    const pugi::xml_node root = doc.document_element();
    // Keys are written as page indexes: the centroid's points 0, 1 and 2, d as the reference 3,
    // the plane 5.
    EXPECT_STREQ(root.child("TDPointZhongXing").attribute("PointData").value(), "0-1-2-");
    EXPECT_STREQ(root.child("TDPointCaculate").attribute("Refer").value(), "3");
    EXPECT_STREQ(root.child("TDPointChuiZuOnLine").attribute("PointIndex").value(), "1");
    EXPECT_STREQ(root.child("TDPointChuiZuOnLine").attribute("k").value(), "-2");
    EXPECT_STREQ(root.child("TDPointLinePlane").attribute("Plane").value(), "5");
    EXPECT_STREQ(root.child("TDPointRotate").attribute("Ang").value(), "30");
    EXPECT_STREQ(root.child("TDTraceBezier").attribute("SplineMode").value(), "贝塞尔");

    TTestPage r;
    r.Page.LoadFromNativeXml(doc, false);
    // Reading gives the same count, and after a pass every object must match its source in class,
    // validity, existence, name, position and samples.
    ASSERT_EQ(r.Page.Count(), s.t.Page.Count());
    r.Page.UpdateProperty();
    r.Page.Draw();
    for (int i = 0; i < s.t.Page.Count(); ++i) {
        TShapeObj* read = r.Page.Items(i);
        TShapeObj* made = s.t.Page.Items(i);
        ASSERT_STREQ(read->ClassName(), made->ClassName());
        EXPECT_TRUE(read->Valid()) << read->ClassName();
        EXPECT_EQ(read->Exists(), made->Exists()) << read->ClassName();
        EXPECT_EQ(read->Text(), made->Text()) << read->ClassName();
        if (auto* p = dynamic_cast<TDPoint*>(made))
            ExpectNear(dynamic_cast<TDPoint*>(read)->Position(), p->Position().toVector3D(), 1e-4f);
        if (auto* t = dynamic_cast<TDTrace*>(made)) {
            auto* rt = dynamic_cast<TDTrace*>(read);
            ASSERT_EQ(rt->pv.size(), t->pv.size()) << read->ClassName();
            for (std::size_t j = 0; j < t->pv.size(); ++j)
                ExpectNear(rt->pv[j], t->pv[j].toVector3D());
        }
    }
    // The curve whose SplineMode was never set reads it back empty and is not a Bezier curve.
    EXPECT_EQ(dynamic_cast<TDTraceBezier*>(r.Page.Items(24))->SplineMode, "");
    EXPECT_FALSE(dynamic_cast<TDTraceBezier*>(r.Page.Items(24))->IsBezier());

    pugi::xml_document again;
    r.Page.SaveToNativeXml(again);
    // Writing the reloaded page gives the same text as the first write.
    EXPECT_EQ(TPage::XmlText(again), TPage::XmlText(doc));
}

TEST(PageCopies, TranslatedCopiesFollowTheirSourcesAndShareCopiedPoints)
{
    TSpacePage s;
    auto* a = s.Point(0, 0);
    auto* b = s.Point(2, 0);
    auto* c = s.Point(0, 2);
    auto* ab = s.Line(a, b);
    auto* poly = s.t.Add<TDPlaneNPoint>(std::vector<TDPoint*>{a, b, c});
    // The copy links are cleared first, and the polygon's copy then uses the translated A and B
    // made with the segment.
    s.t.Page.ClearCloneObjRefer();
    const int before = s.t.Page.Count();
    auto* segment =
        dynamic_cast<TDLine2P*>(s.t.Page.AddTranslateObj(ab, 1, 2, 3, false, nullptr, nullptr));
    auto* polygon = dynamic_cast<TDPlaneNPoint*>(
        s.t.Page.AddTranslateObj(poly, 1, 2, 3, false, nullptr, nullptr));
    ASSERT_NE(segment, nullptr);
    ASSERT_NE(polygon, nullptr);
    // Three translated points, the segment and the polygon: A and B are copied once.
    EXPECT_EQ(s.t.Page.Count(), before + 5);
    ASSERT_EQ(polygon->PointD.size(), 3u);
    EXPECT_EQ(polygon->PointD[0].Get(), segment->StarPoint());
    EXPECT_EQ(polygon->PointD[1].Get(), segment->EndPoint());
    auto* cCopy = dynamic_cast<TDPointTranslate*>(polygon->PointD[2].Get());
    ASSERT_NE(cCopy, nullptr);
    EXPECT_EQ(cCopy->Text(), c->Text() + "'");
    EXPECT_EQ(c->CloneObj.Get(), cCopy);
    EXPECT_EQ(ab->CloneObj.Get(), nullptr) << "a segment keeps its CloneObj";
    // c (0,2,0) moved by (1,2,3) gives (1,4,3); once c moves to (5,5) the copy follows to (6,7,3).
    ExpectAt(cCopy, {1, 4, 3});
    // The copies stay bound to their sources.
    c->SetPosition(P(5, 5));
    s.Passes();
    ExpectAt(cCopy, {6, 7, 3});

    // A point by the vector between two points, joined to its copy.
    s.t.Page.ClearCloneObjRefer();
    auto* from = s.Point(0, 0, 0);
    auto* to = s.Point(0, 0, 1);
    const int count = s.t.Page.Count();
    auto* moved =
        dynamic_cast<TDPointTranslate*>(s.t.Page.AddTranslateObj(a, 0, 0, 0, true, from, to));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(s.t.Page.Count(), count + 2) << "the copy and the segment joining it";
    EXPECT_TRUE(moved->isVectorMove);
    ExpectAt(moved, {0, 0, 1});
    // Other objects have no bound copy.
    EXPECT_EQ(s.t.Page.AddTranslateObj(poly->CloneObj.Get(), 0, 0, 0, false, nullptr, nullptr),
              nullptr);
    auto* circle = s.t.Add<TDCircle1P>(a, 1.0);
    EXPECT_EQ(s.t.Page.AddTranslateObj(circle, 1, 0, 0, false, nullptr, nullptr), nullptr);
}

TEST(PageCopies, AnExistingMirrorImageIsFound)
{
    TSpacePage s;
    auto* a = s.Point(0, 0);
    auto* b = s.Point(2, 0);
    auto* p = s.Point(1, 1);
    auto* ab = s.Line(a, b);
    // Asked for a point's image in itself, the lookup returns that same point.
    EXPECT_EQ(s.t.Page.HasReflectObj(p, p), p);
    EXPECT_EQ(s.t.Page.HasReflectObj(a, ab), a) << "an end of the mirror is its own image";
    EXPECT_EQ(s.t.Page.HasReflectObj(p, ab), nullptr);
    // The constructor takes the mirror before the source, while HasReflectObj takes the source
    // first.
    auto* image = s.t.Add<TDPointReflect>(ab, p);
    auto* inPoint = s.t.Add<TDPointReflect>(a, p);
    EXPECT_EQ(s.t.Page.HasReflectObj(p, ab), image);
    EXPECT_EQ(s.t.Page.HasReflectObj(p, a), inPoint);
    // b has no image in a yet, and a null source finds none.
    EXPECT_EQ(s.t.Page.HasReflectObj(b, a), nullptr);
    EXPECT_EQ(s.t.Page.HasReflectObj(nullptr, a), nullptr);
}
