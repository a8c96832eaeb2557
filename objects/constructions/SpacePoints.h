#pragma once
// More points built from other objects: the centroid of several points, a point given by
// three coordinate formulas, the pair of points that span a perpendicular through a point
// of a line, the intersection of a line with a plane, of a line with a curve and of two
// curves, and the image of a point turned (and scaled) about a point or a line.
//
// Like the other constructed points they recompute their position whenever they are
// drawn and on ticks of the frame clock, exist only while their sources exist, and are
// hidden (not existing) while their figure has no answer (a line parallel to the plane,
// a crossing that is not there); they come back when it has one again. References are
// stored as page indexes.

#include "objects/points/Point.h"

#include <optional>
#include <vector>

class TDLine;
class TDPlaneDrawer;
class TDTrace;

// --- the centroid (mean of the positions) of the points PointD
class TDPointZhongXing : public TDPoint {
public:
    explicit TDPointZhongXing(TPage* owner, const std::type_info& cls = typeid(TDPointZhongXing));
    ~TDPointZhongXing() override;
    const char* ClassName() const override { return "TDPointZhongXing"; }

    // Moves to the centroid; a centroid equal to the current position draws nothing.
    void Draw() override;
    void OnProgress(double deltaTime, double newTime) override;
    // Drops the points no longer on the page; valid while at least two remain.
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // Appends the point to PointData and PointD.
    void AddPoint(TDPoint* Point);
    // The mean of the positions (w = 0); nothing for no points.
    static std::optional<TVector4f> Centroid(const std::vector<TDPoint*>& points);

    std::vector<TShapeRef<TDPoint>> PointD;
    // The page indexes of the points, each followed by "-".
    QString PointData;
};

// --- the point (xFormu, yFormu, zFormu), the formulas over the page's variables and
// measurements; relative to Refer unless AbsoluteXYZ
class TDPointCaculate : public TDPoint {
public:
    explicit TDPointCaculate(TPage* owner, const QString& AxFormu = {}, const QString& AyFormu = {},
                             const QString& AzFormu = {},
                             const std::type_info& cls = typeid(TDPointCaculate));
    const char* ClassName() const override { return "TDPointCaculate"; }

    // Evaluates the formulas and moves there; while a formula fails the point does not exist.
    void Draw() override;
    void OnProgress(double deltaTime, double newTime) override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // The position the formulas give now; nothing when one fails.
    std::optional<TVector4f> Evaluate() const;

    bool AbsoluteXYZ = false;
    TShapeRef<TDPoint> Refer;
    QString xFormu, yFormu, zFormu;
};

// --- one of the two points spanning the perpendicular to a line through a point of it,
// at the signed distance K on the line's right (PointIndex 0) or left (PointIndex 1)
class TDPointChuiZuOnLine : public TDPoint {
public:
    explicit TDPointChuiZuOnLine(TPage* owner, TDPoint* pPoint = nullptr, TDLine* pLine = nullptr,
                                 int APointIndex = 0,
                                 const std::type_info& cls = typeid(TDPointChuiZuOnLine));
    const char* ClassName() const override { return "TDPointChuiZuOnLine"; }

    // Slides the point along its perpendicular to where the eye ray through (mx, my)
    // comes nearest; it keeps to its own side of the line.
    void CloseTo(int mx, int my) override;
    TDragKind DragKind() const override { return TDragKind::Itself; }
    void Draw() override;
    // Redraws only when the base point or an end of the line moved.
    void OnProgress(double deltaTime, double newTime) override;
    bool PointOnLine(TDLine* pLine) override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // The unit vector across the line direction d in the x-y plane (d turned by -90
    // degrees); nothing for a direction without x and y.
    static std::optional<TVector4f> Across(const TVector4f& d);

    TVector4f va, vb, vp;
    double K = 0;
    TShapeRef<TDLine> Line;
    TShapeRef<TDPoint> Point;
    int PointIndex = 0;
};

// --- the intersection of a line (the infinite line) with a plane
class TDPointLinePlane : public TDPoint {
public:
    explicit TDPointLinePlane(TPage* owner, TDLine* pLine = nullptr,
                              TDPlaneDrawer* pPLane = nullptr,
                              const std::type_info& cls = typeid(TDPointLinePlane));
    const char* ClassName() const override { return "TDPointLinePlane"; }

    // Recomputes when the line or the plane changed; a line parallel to the plane (or in
    // it), and a plane of fewer than three corners, give no point.
    void Draw() override;
    void OnProgress(double deltaTime, double newTime) override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // The plane through q0, q1, q2 as (unit normal, offset): n.p + offset = 0.
    static std::optional<TVector4f> PlaneEquation(const TVector4f& q0, const TVector4f& q1,
                                                  const TVector4f& q2);
    // Where the line through a along d meets the plane; nothing when it runs parallel.
    static std::optional<TVector4f> Intersect(const TVector4f& a, const TVector4f& d,
                                              const TVector4f& plane);

    TShapeRef<TDLine> FLine;
    TShapeRef<TDPlaneDrawer> FPlane;
    // The line's direction and Va and the plane's equation at the last computation.
    TVector4f Ld, Lv, planeV;

private:
    bool FComputed = false;
};

// --- the crossing number PointIndex (from 1) of a line with a curve, both in the plane
// z = 0
class TDPointLineTrace : public TDPoint {
public:
    explicit TDPointLineTrace(TPage* owner, const std::type_info& cls = typeid(TDPointLineTrace));
    const char* ClassName() const override { return "TDPointLineTrace"; }

    void Draw() override;
    void OnProgress(double deltaTime, double newTime) override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // The crossings of the line through a and b with the samples, in the samples' order.
    static std::vector<TVector4f> Crossings(const TVector4f& a, const TVector4f& b,
                                            const std::vector<TVector4f>& samples);

    TShapeRef<TDLine> Line;
    TShapeRef<TDTrace> Trace;
    // -1: not chosen yet; the first drawing takes the last crossing.
    int PointIndex = -1;
};

// --- the crossing number PointIndex (from 1) of two curves
class TDPoint2Trace : public TDPoint {
public:
    explicit TDPoint2Trace(TPage* owner, TDTrace* ATrace1 = nullptr, TDTrace* ATRace2 = nullptr,
                           int APointIndex = -1, const std::type_info& cls = typeid(TDPoint2Trace));
    ~TDPoint2Trace() override;
    const char* ClassName() const override { return "TDPoint2Trace"; }

    void Draw() override;
    // Walks the curves again only when their samples changed.
    void OnProgress(double deltaTime, double newTime) override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // The crossings of two sample lists: each segment of the first in order against each of
    // the second; segments that start a new piece (w = 1 at their end) do not count.
    static std::vector<TVector4f> Crossings(const std::vector<TVector4f>& s1,
                                            const std::vector<TVector4f>& s2);
    // How many crossings the two curves have; 0 when either is a fitted curve.
    static int IntersectPointCount(const TDTrace* ATrace1, const TDTrace* ATrace2);

    int PointIndex = -1;
    TShapeRef<TDTrace> Trace1;
    TShapeRef<TDTrace> Trace2;

private:
    // The samples at the last walk.
    std::vector<TVector4f> FSamples1, FSamples2;
    bool FWalked = false;
    bool FSourcesExisted = false;
};

// --- the source turned by Ang degrees and scaled by k about a point (in the x-y plane)
// or about a line (right-handed about its direction)
class TDPointRotate : public TDPoint {
public:
    explicit TDPointRotate(TPage* owner, TDPoint* pSourse = nullptr, TShapeObj* pCenter = nullptr,
                           double pAng = 0, double pk = 0,
                           const std::type_info& cls = typeid(TDPointRotate));
    const char* ClassName() const override { return "TDPointRotate"; }

    void Draw() override;
    void OnProgress(double deltaTime, double newTime) override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    bool IsRotatedImageOf(const TShapeObj& source, double pAng, double pk) const override;

    // p turned about the point c in the x-y plane (z kept).
    static TVector4f RotateAboutPoint(const TVector4f& p, const TVector4f& c, double ang, double k);
    // p scaled towards the line through a and b and turned about it; p itself when a and
    // b coincide.
    static TVector4f RotateAboutLine(const TVector4f& p, const TVector4f& a, const TVector4f& b,
                                     double ang, double k);

    double Ang = 0;
    TShapeRef<TShapeObj> Center;
    bool DrawLine = false;
    double k = 0;
    TGLLines* Line = nullptr;
    int N = 0;
    TShapeRef<TDPoint> Sourse;
};
