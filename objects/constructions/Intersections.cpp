/*
 * Builds four kinds of dependent points: the crossing of two lines, the point where a tangent from
 * a point touches a circle, and the crossings of a circle with a line or with another circle. Each
 * class holds references to its sources and recomputes on Draw and on every OnProgress tick. It
 * passes the result, or nothing, to PlaceConstructedPoint, so a lost crossing makes the point
 * cease to exist while it keeps its last place. Circle results are computed in the xy plane only.
 * Where two answers exist, an index picks one: 2 gives the second, and any other value gives the
 * first.
 */
#include "objects/constructions/Intersections.h"

#include "model/Page.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/Geometry.h"
#include "objects/curves/Circle.h"
#include "objects/points/Line.h"

#include <cmath>

namespace {

const QString kPointIndex = QStringLiteral("PointIndex");
const QString kCircle = QStringLiteral("Circle");
const QString kLine = QStringLiteral("Line");
// The index read back when a file lacks the key; since it is not 2, such a point takes the first
// of two answers.
constexpr int kNoIndex = -1;

// A new intersection or tangent point is named from "E".
void NameNewPoint(TDPoint& point, TPage& page)
{
    point.SetText(page.GiveName(QStringLiteral("E"), QStringLiteral("ABC")));
}

// The circle's centre and radius, when it exists.
bool CircleData(const TDCircle* circle, TVec3d& centre, double& r)
{
    // A missing circle and a radius that is zero, negative, NaN or infinite all fail here, because
    // !(R > 0) is also true for NaN; the centre's finiteness is checked last.
    if (!SourcesExist({circle}) || !(circle->R > 0) || !std::isfinite(circle->R))
        return false;
    centre = TVec3d(circle->Position);
    r = circle->R;
    return centre.IsFinite();
}

// The planar result for a point that keeps its z (and w).
TVector4f InPlane(const TVector4f& xy, const TVector4f& keep)
{
    // Circle results carry no usable z, so the point keeps its own current z and w and only moves
    // in x and y.
    return TVector4f(xy.x(), xy.y(), keep.z(), keep.w());
}

// Nothing when there is no crossing; otherwise index 2 takes the second answer and every other
// index the first, placed in the plane of keep.
std::optional<TVector4f> Pick(const std::optional<std::pair<TVector4f, TVector4f>>& both, int index,
                              const TVector4f& keep)
{
    if (!both)
        return std::nullopt;
    return InPlane(index == 2 ? both->second : both->first, keep);
}

} // namespace

// --- TDPointLineLine

TDPointLineLine::TDPointLineLine(TPage* owner, TDLine* pLine1, int pPointIndex, TDLine* pLine2,
                                 const std::type_info& cls)
    : TDPoint(owner, cls), Line1(pLine1), Line2(pLine2), PointIndex(pPointIndex)
{
    if (pLine1 && pLine2) {
        NameNewPoint(*this, *owner);
        Draw();
    }
}

// Finds the closest points of two infinite lines, pv1 on the first and pv2 on the second, both
// with w 0. With e and f as the directions and g = e x f, m = |g|^2 is zero for parallel lines or
// a zero-length line, which returns false. Example: a1 (0,0,0), a2 (1,0,0), b1 (0,1,1), b2 (0,2,1)
// gives t 0 and s -1. So pv1 is (0,0,0) and pv2 is (0,0,1), one apart. Skew lines still succeed,
// so callers judge the gap themselves.
bool TDPointLineLine::CalculateCrossPoint(const TVector4f& a1, const TVector4f& a2,
                                          const TVector4f& b1, const TVector4f& b2, TVector4f& pv1,
                                          TVector4f& pv2)
{
    const TVec3d A1(a1), B1(b1);
    const TVec3d e = TVec3d(a2) - A1;
    const TVec3d f = TVec3d(b2) - B1;
    const TVec3d g = e.Cross(f);
    const double m = g.Dot(g);
    if (!(m > 0) || !std::isfinite(m))
        return false;
    const TVec3d w = B1 - A1;
    const double t = w.Cross(f).Dot(g) / m;
    const double s = w.Cross(e).Dot(g) / m;
    pv1 = (A1 + e * t).ToVector4f(0);
    pv2 = (B1 + f * s).ToVector4f(0);
    return true;
}

bool TDPointLineLine::CalculateCrossPoint(const TDLine& pLine1, const TDLine& pLine2,
                                          TVector4f& pv1, TVector4f& pv2)
{
    return CalculateCrossPoint(pLine1.Va(), pLine1.Vb(), pLine2.Va(), pLine2.Vb(), pv1, pv2);
}

bool TDPointLineLine::HasIntersectPoint(const TDLine& pLine1, const TDLine& pLine2)
{
    TVector4f pv1, pv2;
    // Lines only meet when their closest points lie within IntersectDistance; parallel lines never
    // do.
    return CalculateCrossPoint(pLine1, pLine2, pv1, pv2) &&
           (TVec3d(pv2) - TVec3d(pv1)).Length() < IntersectDistance;
}

bool TDPointLineLine::HasInnerIntersectPoint(const TVector4f& a1, const TVector4f& a2,
                                             const TVector4f& b1, const TVector4f& b2)
{
    TVector4f pv1, pv2;
    // Uses the stricter InnerDistance, then also requires both closest points to fall on the
    // segments themselves.
    if (!CalculateCrossPoint(a1, a2, b1, b2, pv1, pv2) ||
        !((TVec3d(pv2) - TVec3d(pv1)).Length() < InnerDistance))
        return false;
    // Between the ends: the point's projection on the segment lies within it.
    const auto within = [](const TVector4f& p, const TVector4f& e1, const TVector4f& e2) {
        const TVec3d d = TVec3d(e2) - TVec3d(e1);
        // Comparing the projection with |d|^2 avoids a division: t runs from 0 at e1 to d.d at e2.
        const double t = (TVec3d(p) - TVec3d(e1)).Dot(d);
        return t >= 0 && t <= d.Dot(d);
    };
    return within(pv1, a1, a2) && within(pv2, b1, b2);
}

void TDPointLineLine::Draw()
{
    TDLine* a = Line1.Get();
    TDLine* b = Line2.Get();
    if (a && b) {
        TVector4f pv1, pv2;
        std::optional<TVector4f> pos;
        // Skew lines whose gap reaches ExistDistance give no point; otherwise the point sits on
        // Line1 at pv1.
        if (SourcesExist({a, b}) && CalculateCrossPoint(*a, *b, pv1, pv2) &&
            (TVec3d(pv2) - TVec3d(pv1)).Length() < ExistDistance)
            pos = pv1;
        PlaceConstructedPoint(*this, pos);
    }
    TDPoint::Draw();
}

void TDPointLineLine::OnProgress(double, double)
{
    Draw();
}

bool TDPointLineLine::PointOnLine(TDLine* pLine)
{
    // The point lies on both of its source lines; a null line never matches.
    return pLine && (pLine == Line1.Get() || pLine == Line2.Get());
}

bool TDPointLineLine::Valid()
{
    return TDPoint::Valid() && Valid(Line1) && Valid(Line2);
}

void TDPointLineLine::XMLWrite(pugi::xml_node root)
{
    TDPoint::XMLWrite(root);
    WriteReference(QStringLiteral("Line1"), Line1.Get());
    WriteReference(QStringLiteral("Line2"), Line2.Get());
    // Keys are matched by name on reading, so XMLRead need not follow this order.
    WriteInteger(kPointIndex, PointIndex);
}

void TDPointLineLine::XMLRead()
{
    TDPoint::XMLRead();
    Line1.Reset(ReadPointerKey<TDLine>(QStringLiteral("Line1")));
    Line2.Reset(ReadPointerKey<TDLine>(QStringLiteral("Line2")));
    PointIndex = ReadInteger(kPointIndex, kNoIndex);
}

// --- TDPointCircleQie

TDPointCircleQie::TDPointCircleQie(TPage* owner, TDPoint* pPoint, int pindex, TDCircle* pCircle,
                                   const std::type_info& cls)
    : TDPoint(owner, cls), Point(pPoint), Circle(pCircle), Index(pindex)
{
    if (pPoint && pCircle) {
        NameNewPoint(*this, *owner);
        Draw();
    }
}

std::optional<TVector4f> TDPointCircleQie::TangentPoint(const TVector4f& p, const TVector4f& c,
                                                        double r, int index)
{
    // Works in the xy plane around the centre. A point inside the circle or on it (d <= r), or a
    // NaN distance, has no tangent point.
    const double px = double(p.x()) - c.x();
    const double py = double(p.y()) - c.y();
    const double d = std::hypot(px, py);
    if (!(d > r) || !std::isfinite(d))
        return std::nullopt;
    // theta is the angle at the centre between the point and the touching point, since cos theta =
    // r/d in the right triangle. Index 2 turns the other way and gives the second tangent.
    double theta = SafeAcos(r / d);
    if (index == 2)
        theta = -theta;
    const double k = r / d;
    // Rotates the centre-to-point vector by theta and shortens it by r/d to the radius. Example:
    // centre (0,0), r 1, p (2,0) gives d 2 and theta 60 degrees. That yields (0.5, 0.866), and
    // (0.5, 0.866) . (1.5, -0.866) = 0 shows it is tangent. The result's z and w are 0.
    const double x = c.x() + k * (px * std::cos(theta) - py * std::sin(theta));
    const double y = c.y() + k * (px * std::sin(theta) + py * std::cos(theta));
    return TVector4f(float(x), float(y), 0, 0);
}

void TDPointCircleQie::Draw()
{
    TDPoint* point = Point.Get();
    TDCircle* circle = Circle.Get();
    if (point && circle) {
        TVec3d centre;
        double r = 0;
        std::optional<TVector4f> pos;
        // Only the point is checked here; CircleData checks the circle.
        if (SourcesExist({point}) && CircleData(circle, centre, r))
            pos = TangentPoint(point->Position(), centre.ToVector4f(0), r, Index);
        PlaceConstructedPoint(*this, pos);
    }
    TDPoint::Draw();
}

void TDPointCircleQie::OnProgress(double, double)
{
    Draw();
}

bool TDPointCircleQie::Valid()
{
    return TDPoint::Valid() && Valid(Point) && Valid(Circle);
}

void TDPointCircleQie::XMLWrite(pugi::xml_node root)
{
    TDPoint::XMLWrite(root);
    WriteReference(kCircle, Circle.Get());
    WriteReference(QStringLiteral("Point"), Point.Get());
    WriteInteger(QStringLiteral("Index"), Index);
}

void TDPointCircleQie::XMLRead()
{
    TDPoint::XMLRead();
    Circle.Reset(ReadPointerKey<TDCircle>(kCircle));
    Point.Reset(ReadPointerKey<TDPoint>(QStringLiteral("Point")));
    Index = ReadInteger(QStringLiteral("Index"), kNoIndex);
}

// --- TD2PointCircleLine

TD2PointCircleLine::TD2PointCircleLine(TPage* owner, TDCircle* pCircle, TDLine* pLine,
                                       int pPointIndex, const std::type_info& cls)
    : TDPoint(owner, cls), Circle(pCircle), Line(pLine), PointIndex(pPointIndex)
{
    if (pCircle && pLine) {
        NameNewPoint(*this, *owner);
        Draw();
    }
}

std::optional<std::pair<TVector4f, TVector4f>>
TD2PointCircleLine::Intersect(const TVector4f& c, double r, const TVector4f& a, const TVector4f& b)
{
    // In the plane: the foot F of the centre on the line, then half the chord either way.
    const TVec3d A(a.x(), a.y(), 0);
    const TVec3d C(c.x(), c.y(), 0);
    const auto d = (TVec3d(b.x(), b.y(), 0) - A).Unit();
    if (!d || !(r > 0))
        return std::nullopt;
    // foot is the projection of the centre on the line. Example: centre (0,0), r 5, a (-10,3), b
    // (10,3) gives foot (0,3) and dist 3. Then half is 4, and the points are (4,3) and (-4,3).
    const TVec3d foot = A + *d * (C - A).Dot(*d);
    const double dist = (foot - C).Length();
    double half = 0;
    // Within TangentTolerance the line counts as tangent: half stays 0 and both answers are the
    // foot.
    if (std::abs(dist - r) > TangentTolerance) {
        if (dist > r)
            return std::nullopt;
        half = std::sqrt(r * r - dist * dist);
    }
    // Point 1 has the greater x; on a vertical line it lies further along from a to b.
    const double sign = d->x >= 0 ? 1 : -1;
    const TVec3d p1 = foot + *d * (sign * half);
    const TVec3d p2 = foot - *d * (sign * half);
    if (!p1.IsFinite() || !p2.IsFinite())
        return std::nullopt;
    return std::pair(p1.ToVector4f(0), p2.ToVector4f(0));
}

void TD2PointCircleLine::Draw()
{
    TDCircle* circle = Circle.Get();
    TDLine* line = Line.Get();
    if (circle && line) {
        TVec3d centre;
        double r = 0;
        std::optional<TVector4f> pos;
        // Position() is passed so the result keeps this point's z and w.
        if (SourcesExist({line}) && CircleData(circle, centre, r))
            pos = Pick(Intersect(centre.ToVector4f(0), r, line->Va(), line->Vb()), PointIndex,
                       Position());
        PlaceConstructedPoint(*this, pos);
    }
    TDPoint::Draw();
}

void TD2PointCircleLine::OnProgress(double, double)
{
    Draw();
}

bool TD2PointCircleLine::Valid()
{
    return TDPoint::Valid() && Valid(Circle) && Valid(Line);
}

void TD2PointCircleLine::XMLWrite(pugi::xml_node root)
{
    TDPoint::XMLWrite(root);
    WriteReference(kCircle, Circle.Get());
    WriteReference(kLine, Line.Get());
    WriteInteger(kPointIndex, PointIndex);
}

void TD2PointCircleLine::XMLRead()
{
    TDPoint::XMLRead();
    Circle.Reset(ReadPointerKey<TDCircle>(kCircle));
    Line.Reset(ReadPointerKey<TDLine>(kLine));
    PointIndex = ReadInteger(kPointIndex, kNoIndex);
}

// --- TD2PointCircleCircle

TD2PointCircleCircle::TD2PointCircleCircle(TPage* owner, TDCircle* pCircle1, TDCircle* pCircle2,
                                           int pPointIndex, const std::type_info& cls)
    : TDPoint(owner, cls), Circle1(pCircle1), Circle2(pCircle2), PointIndex(pPointIndex)
{
    if (pCircle1 && pCircle2) {
        NameNewPoint(*this, *owner);
        Draw();
    }
}

std::optional<std::pair<TVector4f, TVector4f>>
TD2PointCircleCircle::Intersect(const TVector4f& c1, double r1, const TVector4f& c2, double r2)
{
    const TVec3d C1(c1.x(), c1.y(), 0);
    const TVec3d between = TVec3d(c2.x(), c2.y(), 0) - C1;
    const double d = between.Length();
    // Concentric circles, including identical ones, have no unit direction between centres and
    // give nothing.
    const auto u = between.Unit();
    if (!u || !(r1 > 0) || !(r2 > 0))
        return std::nullopt;
    // The radical line crosses the line of centres at distance a from the first centre.
    const double a = (d * d + r1 * r1 - r2 * r2) / (2 * d);
    // Contact counts when the centre distance is within tolerance of r1 + r2 (outside each other)
    // or |r1 - r2| (one inside the other). The inner case applies only when the radii differ by
    // more than the tolerance.
    const bool touching = std::abs(d - (r1 + r2)) <= TangentTolerance ||
                          (std::abs(r1 - r2) > TangentTolerance &&
                           std::abs(d - std::abs(r1 - r2)) <= TangentTolerance);
    double half = 0;
    if (!touching) {
        // hh not positive outside the contact tolerance means the circles are apart or nested, so
        // there is no crossing.
        const double hh = r1 * r1 - a * a;
        if (!(hh > 0))
            return std::nullopt;
        half = std::sqrt(hh);
    }
    // At contact the point lies on the line of centres, on the first circle.
    const TVec3d middle = touching ? C1 + *u * (a >= 0 ? r1 : -r1) : C1 + *u * a;
    const TVec3d left(-u->y, u->x, 0);
    // Point 1 has the greater y; with the centres on one vertical line, it is the left one.
    const double sign = u->x >= 0 ? 1 : -1;
    // Example: c1 (0,0) r 5 and c2 (8,0) r 5 give d 8, a 4, hh 9 and half 3. The points are (4,3)
    // and (4,-3).
    const TVec3d p1 = middle + left * (sign * half);
    const TVec3d p2 = middle - left * (sign * half);
    if (!p1.IsFinite() || !p2.IsFinite())
        return std::nullopt;
    return std::pair(p1.ToVector4f(0), p2.ToVector4f(0));
}

void TD2PointCircleCircle::Draw()
{
    TDCircle* one = Circle1.Get();
    TDCircle* two = Circle2.Get();
    if (one && two) {
        TVec3d c1, c2;
        double r1 = 0, r2 = 0;
        std::optional<TVector4f> pos;
        // CircleData checks that each circle exists and has a usable radius, so no separate
        // SourcesExist is needed.
        if (CircleData(one, c1, r1) && CircleData(two, c2, r2))
            pos =
                Pick(Intersect(c1.ToVector4f(0), r1, c2.ToVector4f(0), r2), PointIndex, Position());
        PlaceConstructedPoint(*this, pos);
    }
    TDPoint::Draw();
}

void TD2PointCircleCircle::OnProgress(double, double)
{
    Draw();
}

bool TD2PointCircleCircle::Valid()
{
    return TDPoint::Valid() && Valid(Circle1) && Valid(Circle2);
}

void TD2PointCircleCircle::XMLWrite(pugi::xml_node root)
{
    TDPoint::XMLWrite(root);
    WriteReference(QStringLiteral("Circle1"), Circle1.Get());
    WriteReference(QStringLiteral("Circle2"), Circle2.Get());
    WriteInteger(kPointIndex, PointIndex);
}

void TD2PointCircleCircle::XMLRead()
{
    TDPoint::XMLRead();
    Circle1.Reset(ReadPointerKey<TDCircle>(QStringLiteral("Circle1")));
    Circle2.Reset(ReadPointerKey<TDCircle>(QStringLiteral("Circle2")));
    // Circles are read by name; a missing index becomes kNoIndex, which selects the first
    // crossing.
    PointIndex = ReadInteger(kPointIndex, kNoIndex);
}
