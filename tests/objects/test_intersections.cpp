/*
 * Tests the intersection and tangent point constructions on a test page: where two lines meet,
 * whether two segments cross inside, the tangent points from a point to a circle, and where a
 * circle meets a line or another circle. The helper pages add parent points, circles and lines
 * first and the intersection points last, then Draw, so each point is computed from parents
 * already in place. Tests then move parents with SetPosition and draw again, checking that points
 * vanish, come back and keep a fixed rule that tells point 1 from point 2.
 */
#include "objects/constructions/Intersections.h"
#include "objects/curves/Circle.h"
#include "objects/points/Line2P.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// sqrt(3)/2: two unit circles with centres 1 apart cross at x = 0.5, and 1 - 0.25 = 0.75 under the
// root gives this y.
constexpr float kHalfRoot3 = 0.8660254f;

// w is always 0 and z defaults to 0, so cases stay in the plane unless a z is given.
TVector4f P(float x, float y, float z = 0)
{
    return TVector4f(x, y, z, 0);
}

// Asserts existence before reading the position, so a missing point fails with its class name
// instead of a coordinate mismatch; each axis is checked separately, to 1e-4 by default.
void ExpectAt(const TDPoint* p, const TVector3f& expected, float tolerance = 1e-4f)
{
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->Exists()) << p->ClassName();
    const TVector4f v = p->Position();
    EXPECT_NEAR(v.x(), expected.x(), tolerance);
    EXPECT_NEAR(v.y(), expected.y(), tolerance);
    EXPECT_NEAR(v.z(), expected.z(), tolerance);
}

// A page with two movable points, the line through them and a circle about a movable centre.
struct TCircleLinePage {
    // Members are initialised in declaration order, so t exists first and each Add can use the
    // parents added before it; the closing Draw places One and Two.
    TCircleLinePage(TVector4f centre, double r, TVector4f a, TVector4f b)
        : C(t.Add<TDPoint>(centre)), Circle(t.Add<TDCircle1P>(C, r)), A(t.Add<TDPoint>(a)),
          B(t.Add<TDPoint>(b)), Line(t.Add<TDLine2P>(A, B)),
          One(t.Add<TD2PointCircleLine>(Circle, Line, 1)),
          Two(t.Add<TD2PointCircleLine>(Circle, Line, 2))
    {
        t.Page.Draw();
    }
    TTestPage t;
    TDPoint* C;
    TDCircle1P* Circle;
    TDPoint *A, *B;
    TDLine2P* Line;
    TD2PointCircleLine *One, *Two;
};

struct TTwoCirclePage {
    // Same pattern as TCircleLinePage; the index 1 or 2 chooses which crossing each point takes.
    TTwoCirclePage(TVector4f c1, double r1, TVector4f c2, double r2)
        : C1(t.Add<TDPoint>(c1)), C2(t.Add<TDPoint>(c2)), Circle1(t.Add<TDCircle1P>(C1, r1)),
          Circle2(t.Add<TDCircle1P>(C2, r2)), One(t.Add<TD2PointCircleCircle>(Circle1, Circle2, 1)),
          Two(t.Add<TD2PointCircleCircle>(Circle1, Circle2, 2))
    {
        t.Page.Draw();
    }
    TTestPage t;
    TDPoint *C1, *C2;
    TDCircle1P *Circle1, *Circle2;
    TD2PointCircleCircle *One, *Two;
};

} // namespace

TEST(PointLineLine, MeetsWhereTheLinesComeWithinReach)
{
    struct TCase {
        TVector4f A1, A2, B1, B2;
        bool Intersect; // for the intersection command
        bool Exists;    // for the point
        TVector3f At;
    };
    const TCase cases[] = {
        {P(-2, 0), P(3, 0), P(1, -1), P(1, 4), true, true, {1, 0, 0}}, // y = 0 and x = 1
        {P(0, 0), P(1, 1), P(0, 2), P(1, 1), true, true, {1, 1, 0}},   // beyond the ends
        {P(0, 0), P(1, 0), P(0, 0, 0.03f), P(0, 1, 0.03f), false, true, {0, 0, 0}}, // skew
        {P(0, 0), P(1, 0), P(0, 0, 0.2f), P(0, 1, 0.2f), false, false, {}},         // skew
        {P(0, 0), P(1, 0), P(0, 1), P(1, 1), false, false, {}},                     // parallel
    };
    for (const TCase& c : cases) {
        TTestPage t;
        auto* l1 = t.Add<TDLine2P>(t.Add<TDPoint>(c.A1), t.Add<TDPoint>(c.A2));
        auto* l2 = t.Add<TDLine2P>(t.Add<TDPoint>(c.B1), t.Add<TDPoint>(c.B2));
        auto* x = t.Add<TDPointLineLine>(l1, 1, l2);
        EXPECT_EQ(TDPointLineLine::HasIntersectPoint(*l1, *l2), c.Intersect);
        EXPECT_EQ(x->Exists(), c.Exists);
        // A point that does not exist must still report a finite position.
        EXPECT_TRUE(std::isfinite(x->Position().x()));
        if (c.Exists)
            ExpectAt(x, c.At);
        // PointOnLine with the second line must hold even where the point does not exist.
        EXPECT_TRUE(x->PointOnLine(l2));
    }
}

TEST(PointLineLine, ParallelLinesHideThePointUntilTheyTurn)
{
    TTestPage t;
    auto* l1 = t.Add<TDLine2P>(t.Add<TDPoint>(P(0, 0)), t.Add<TDPoint>(P(1, 0)));
    auto* b1 = t.Add<TDPoint>(P(0, 1));
    auto* b2 = t.Add<TDPoint>(P(1, 1));
    auto* l2 = t.Add<TDLine2P>(b1, b2);
    auto* x = t.Add<TDPointLineLine>(l1, 1, l2);
    EXPECT_FALSE(x->Exists());
    EXPECT_FALSE(x->p->Visible);
    // The second line now runs through (0, 1) and (1, 2), i.e. y = x + 1, which meets y = 0 at x =
    // -1; OnProgress recomputes the point without a Draw.
    b2->SetPosition(P(1, 2));
    x->OnProgress(0.02, 1);
    ExpectAt(x, {-1, 0, 0});
    EXPECT_TRUE(x->p->Visible);
}

TEST(PointLineLine, InnerIntersectionIsJudgedAlongBothSegments)
{
    struct TCase {
        TVector4f A1, A2, B1, B2;
        bool Inner;
    };
    // The horizontal segment at y = 5 lies above the vertical segment's top at y = 2 even though
    // its x range contains 0; the fourth case meets at (3, 0), outside the first segment's 0..1.
    const TCase cases[] = {
        {P(0, 0), P(2, 2), P(0, 2), P(2, 0), true},
        {P(0, 0), P(0, 2), P(-1, 5), P(1, 5), false}, // vertical segment: x alone would pass
        {P(0, 0), P(0, 2), P(-1, 1), P(1, 1), true},
        {P(0, 0), P(1, 0), P(3, -1), P(3, 1), false},
        {P(0, 0), P(1, 0), P(0, 1), P(1, 1), false}, // parallel
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TDPointLineLine::HasInnerIntersectPoint(c.A1, c.A2, c.B1, c.B2), c.Inner);
}

TEST(PointCircleQie, TangentPointsFromAnOutsidePoint)
{
    TTestPage t;
    auto* c = t.Add<TDPoint>(P(0, 0));
    auto* circle = t.Add<TDCircle1P>(c, 1.0);
    auto* p = t.Add<TDPoint>(P(2, 0));
    auto* one = t.Add<TDPointCircleQie>(p, 1, circle);
    auto* two = t.Add<TDPointCircleQie>(p, 2, circle);
    t.Page.Draw();
    // From (2, 0) the unit circle's tangent points have x = r^2/d = 1/2 and y = ±sqrt(1 - 1/4);
    // index 1 takes the positive y here.
    ExpectAt(one, {0.5f, kHalfRoot3, 0});
    ExpectAt(two, {0.5f, -kHalfRoot3, 0});
    EXPECT_TRUE(one->Text().startsWith("E"));

    // Inside or on the circle there is no tangent; outside again, they come back.
    for (const TVector4f& inside : {P(0.5f, 0), P(1, 0)}) {
        p->SetPosition(inside);
        t.Page.Draw();
        EXPECT_FALSE(one->Exists());
        EXPECT_FALSE(two->Exists());
    }
    // Turning the setup by 90 degrees maps (0.5, 0.866) to (-0.866, 0.5), so index 1 keeps its
    // side relative to the direction from centre to point.
    p->SetPosition(P(0, 2));
    t.Page.Draw();
    ExpectAt(one, {-kHalfRoot3, 0.5f, 0});
    ExpectAt(two, {kHalfRoot3, 0.5f, 0});
}

TEST(PointCircleLine, IntersectionsInEveryOrientation)
{
    struct TCase {
        TVector4f A, B;
        TVector3f One, Two;
    };
    const TCase cases[] = {
        {P(-5, 0), P(5, 0), {1, 0, 0}, {-1, 0, 0}},
        {P(5, 0), P(-5, 0), {1, 0, 0}, {-1, 0, 0}}, // point 1 has the greater x
        {P(0.5f, -5), P(0.5f, 5), {0.5f, kHalfRoot3, 0}, {0.5f, -kHalfRoot3, 0}}, // vertical
        {P(0.5f, 5), P(0.5f, -5), {0.5f, -kHalfRoot3, 0}, {0.5f, kHalfRoot3, 0}}, // further along
        {P(-1, -1), P(1, 1), {0.70710678f, 0.70710678f, 0}, {-0.70710678f, -0.70710678f, 0}},
        {P(-3, 1), P(3, 1), {0, 1, 0}, {0, 1, 0}}, // tangent: both at the point of contact
        {P(1, -3), P(1, 3), {1, 0, 0}, {1, 0, 0}}, // tangent vertical line
        {P(-3, 1.01f), P(3, 1.01f), {0, 1.01f, 0}, {0, 1.01f, 0}}, // within the tolerance
    };
    for (const TCase& c : cases) {
        TCircleLinePage s(P(0, 0), 1, c.A, c.B);
        ExpectAt(s.One, c.One);
        ExpectAt(s.Two, c.Two);
    }
}

TEST(PointCircleLine, AMissingLineHidesBothPointsUntilItCutsAgainAndZStays)
{
    TCircleLinePage s(P(0, 0), 1, P(-3, 2), P(3, 2));
    EXPECT_FALSE(s.One->Exists());
    EXPECT_FALSE(s.Two->Exists());
    EXPECT_TRUE(std::isfinite(s.One->Position().x()));
    EXPECT_NE(s.One->Position().x(), 1000000.0f) << "no longer parked far out";
    s.One->Reset_xyz(2, 0.5); // a plane point keeps its own z
    s.A->SetPosition(P(-3, 0));
    s.B->SetPosition(P(3, 0));
    s.t.Page.Draw();
    // The line moved to y = 0 brings the points back at x = ±1; One keeps the z of 0.5 from
    // Reset_xyz while Two stays at 0.
    ExpectAt(s.One, {1, 0, 0.5f});
    ExpectAt(s.Two, {-1, 0, 0});
    // A circle that does not exist takes its points with it.
    s.Circle->RStr = "0";
    s.t.Page.Draw();
    EXPECT_FALSE(s.One->Exists());
}

TEST(PointCircleCircle, IntersectionsInEveryOrientation)
{
    struct TCase {
        TVector4f C1;
        double R1;
        TVector4f C2;
        double R2;
        TVector3f One, Two;
    };
    // When the centres differ in x, point 1 is the crossing with the greater y, whichever circle
    // comes first; touching circles put both points at the contact.
    const TCase cases[] = {
        {P(0, 0), 1, P(1, 0), 1, {0.5f, kHalfRoot3, 0}, {0.5f, -kHalfRoot3, 0}},
        {P(1, 0), 1, P(0, 0), 1, {0.5f, kHalfRoot3, 0}, {0.5f, -kHalfRoot3, 0}}, // greater y first
        // Centres on one vertical line: point 1 lies to the left, seen from the first centre.
        {P(0, 0), 1, P(0, 1), 1, {-kHalfRoot3, 0.5f, 0}, {kHalfRoot3, 0.5f, 0}},
        {P(0, 1), 1, P(0, 0), 1, {kHalfRoot3, 0.5f, 0}, {-kHalfRoot3, 0.5f, 0}},
        {P(0, 0), 1, P(2, 0), 1, {1, 0, 0}, {1, 0, 0}}, // touching outside
        {P(0, 0), 2, P(1, 0), 1, {2, 0, 0}, {2, 0, 0}}, // touching inside
        {P(1, 0), 1, P(0, 0), 2, {2, 0, 0}, {2, 0, 0}}, // the same, smaller first
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const TCase& c = cases[i];
        TTwoCirclePage s(c.C1, c.R1, c.C2, c.R2);
        SCOPED_TRACE(i);
        ExpectAt(s.One, c.One);
        ExpectAt(s.Two, c.Two);
    }
    // Circles about (0, 0) and (4, 4) of radius 4 meet at (4, 0) and (0, 4).
    TTwoCirclePage s(P(0, 0), 4, P(4, 4), 4);
    // The centres differ in x, so point 1 is (0, 4), the crossing with the greater y.
    ExpectAt(s.One, {0, 4, 0});
    ExpectAt(s.Two, {4, 0, 0});
}

TEST(PointCircleCircle, ApartOrConcentricCirclesHaveNoPointUntilTheyMeetAgain)
{
    TTwoCirclePage s(P(0, 0), 1, P(5, 0), 1);
    EXPECT_FALSE(s.One->Exists());
    EXPECT_FALSE(s.Two->Exists());
    // Equal concentric circles are one circle twice and give no point.
    s.C2->SetPosition(P(0, 0));
    s.t.Page.Draw();
    EXPECT_FALSE(s.One->Exists()) << "one circle twice";
    // Equal circles barely apart still cross, far from the centres (no contact snapping).
    s.C2->SetPosition(P(0.1f, 0));
    s.t.Page.Draw();
    // With centres 0.1 apart, the crossings sit halfway at x = 0.05 with y = sqrt(1 - 0.0025),
    // close to 1.
    ExpectAt(s.One, {0.05f, std::sqrt(1 - 0.05f * 0.05f), 0});
    // Centres 1 apart reproduce the first crossing case above.
    s.C2->SetPosition(P(1, 0));
    s.t.Page.Draw();
    ExpectAt(s.One, {0.5f, kHalfRoot3, 0});
    ExpectAt(s.Two, {0.5f, -kHalfRoot3, 0});
}
