#pragma once
// Intersection and tangent points: of two lines in space, of a circle and a line and of
// two circles in the plane (these set x and y and leave z), and the tangent points from a
// point to a circle. Two intersection points of the same sources are told apart by their
// number (PointIndex or Index: 1 or 2).
//
// Where the sources do not meet (parallel or skew lines, a line missing the circle, two
// circles apart, a point inside the circle) the point does not exist: it is hidden, what
// is built on it is not drawn, and it comes back where it belongs when the sources meet
// again.

#include "objects/points/Point.h"

#include <optional>
#include <utility>

class TDCircle;
class TDLine;

// --- the intersection of two lines in space (the closest point of the first line to the
// second, when the two lines come closer than ExistDistance)
class TDPointLineLine : public TDPoint {
public:
    // Lines closer than this meet for the point.
    static constexpr double ExistDistance = 0.05;
    // ... and for the intersection command.
    static constexpr double IntersectDistance = 0.01;
    // ... and for the curve intersections, which also need the point within both segments.
    static constexpr double InnerDistance = 1e-4;

    explicit TDPointLineLine(TPage* owner, TDLine* pLine1 = nullptr, int pPointIndex = -1,
                             TDLine* pLine2 = nullptr,
                             const std::type_info& cls = typeid(TDPointLineLine));
    const char* ClassName() const override { return "TDPointLineLine"; }

    void Draw() override;
    void OnProgress(double deltaTime, double newTime) override;
    bool PointOnLine(TDLine* pLine) override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // The closest points of the infinite lines a1a2 and b1b2: pv1 on the first, pv2 on the
    // second. False for parallel lines (and lines of no length), leaving pv1, pv2 unset.
    static bool CalculateCrossPoint(const TVector4f& a1, const TVector4f& a2, const TVector4f& b1,
                                    const TVector4f& b2, TVector4f& pv1, TVector4f& pv2);
    static bool CalculateCrossPoint(const TDLine& pLine1, const TDLine& pLine2, TVector4f& pv1,
                                    TVector4f& pv2);
    // The lines come within IntersectDistance of each other.
    static bool HasIntersectPoint(const TDLine& pLine1, const TDLine& pLine2);
    // The segments a1a2 and b1b2 meet: within InnerDistance, each point between the ends
    // of its segment (judged along the segment).
    static bool HasInnerIntersectPoint(const TVector4f& a1, const TVector4f& a2,
                                       const TVector4f& b1, const TVector4f& b2);

    TShapeRef<TDLine> Line1;
    TShapeRef<TDLine> Line2;
    int PointIndex = -1;
};

// --- the tangent point (Index 1 or 2) from a point to a circle, in the plane
class TDPointCircleQie : public TDPoint {
public:
    explicit TDPointCircleQie(TPage* owner, TDPoint* pPoint = nullptr, int pindex = -1,
                              TDCircle* pCircle = nullptr,
                              const std::type_info& cls = typeid(TDPointCircleQie));
    const char* ClassName() const override { return "TDPointCircleQie"; }

    void Draw() override;
    void OnProgress(double deltaTime, double newTime) override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // The tangent point from p to the circle about c of radius r (x and y; z = 0): index 1
    // turns the direction to p counter-clockwise, 2 clockwise. Nothing from a point inside
    // or on the circle.
    static std::optional<TVector4f> TangentPoint(const TVector4f& p, const TVector4f& c, double r,
                                                 int index);

    TShapeRef<TDPoint> Point;
    TShapeRef<TDCircle> Circle;
    int Index = -1;
};

// --- an intersection point (PointIndex 1 or 2) of a circle and a line, in the plane
class TD2PointCircleLine : public TDPoint {
public:
    // A line this close to touching the circle touches it: both points at the tangent point.
    static constexpr double TangentTolerance = 0.02;

    explicit TD2PointCircleLine(TPage* owner, TDCircle* pCircle = nullptr, TDLine* pLine = nullptr,
                                int pPointIndex = -1,
                                const std::type_info& cls = typeid(TD2PointCircleLine));
    const char* ClassName() const override { return "TD2PointCircleLine"; }

    void Draw() override;
    void OnProgress(double deltaTime, double newTime) override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // The two points (x, y) where the line through a and b meets the circle about c of
    // radius r: point 1 has the greater x; for a vertical line point 1 lies further along
    // from a to b. Nothing when they do not meet.
    static std::optional<std::pair<TVector4f, TVector4f>>
    Intersect(const TVector4f& c, double r, const TVector4f& a, const TVector4f& b);

    TShapeRef<TDCircle> Circle;
    TShapeRef<TDLine> Line;
    int PointIndex = -1;
};

// --- an intersection point (PointIndex 1 or 2) of two circles, in the plane
class TD2PointCircleCircle : public TDPoint {
public:
    // Circles this close to touching touch: both points at the point of contact.
    static constexpr double TangentTolerance = 0.02;

    explicit TD2PointCircleCircle(TPage* owner, TDCircle* pCircle1 = nullptr,
                                  TDCircle* pCircle2 = nullptr, int pPointIndex = -1,
                                  const std::type_info& cls = typeid(TD2PointCircleCircle));
    const char* ClassName() const override { return "TD2PointCircleCircle"; }

    void Draw() override;
    void OnProgress(double deltaTime, double newTime) override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // The two points (x, y) where the circles meet, found on their radical line: point 1
    // has the greater y; when the centres lie on one vertical line, point 1 lies to the
    // left seen from the first centre to the second. Nothing when they do not meet
    // (or are one circle).
    static std::optional<std::pair<TVector4f, TVector4f>> Intersect(const TVector4f& c1, double r1,
                                                                    const TVector4f& c2, double r2);

    TShapeRef<TDCircle> Circle1;
    TShapeRef<TDCircle> Circle2;
    int PointIndex = -1;
};
