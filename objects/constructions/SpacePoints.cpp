/*
 * Computes points from other objects: the centroid of listed points, a point given by coordinate
 * formulas, a point set off sideways from a line in the xy plane, where a line meets a plane,
 * numbered crossings of a line with a curve and of two curves, and the image of a point rotated
 * and scaled about a point or a line. Each Draw works out an optional position and hands it to
 * PlaceConstructedPoint, passing nothing when the sources do not exist or the construction fails.
 * Some types cache their inputs so that OnProgress redraws only after a change; the rest call Draw
 * on every progress step. References are saved and read back under shared XML keys.
 */
#include "objects/constructions/SpacePoints.h"

#include "model/Page.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/Geometry.h"
#include "objects/constructions/Intersections.h"
#include "objects/constructions/SpaceLines.h"
#include "objects/panels/Caculate.h"
#include "objects/points/Line.h"
#include "objects/points/Trace.h"
#include "objects/solids/Planes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// $0080FF: orange.
constexpr TColor kComputedBrush = 0x0080FF;
// The distance of a perpendicular's point from the line when it is made.
constexpr double kStartDistance = 2;
// Samples and line ends this close to z = 0 lie in the plane of a 2D figure.
constexpr double kInPlane = 1e-4;
// A line whose direction makes a smaller sine than this with the plane runs parallel.
constexpr double kParallelSine = 1e-9;
// Crossings of two curves closer than this (relative to their distance from the origin)
// are one crossing met by neighbouring pairs of segments.
constexpr double kSameCrossing = 1e-5;

// XML keys shared by the writers and readers below; a renamed key would stop older files from
// loading their references.
const QString kLine = QStringLiteral("Line");
const QString kPoint = QStringLiteral("Point");
const QString kPointIndex = QStringLiteral("PointIndex");
const QString kPointData = QStringLiteral("PointData");
const QString kK = QStringLiteral("k");

// Converts degrees to radians: 90 gives π/2.
double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

// The point of the line through q0, q1 nearest to the line through a, b; q0 itself when
// the lines run parallel.
TVector4f ClosestPoint(const TVector4f& q0, const TVector4f& q1, const TVector4f& a,
                       const TVector4f& b)
{
    // With e along the first line, f along the second and g = e × f, the parameter ((a − q0) ×
    // f)·g / |g|² locates the nearest point on q0q1. For q0 (0,0,0), q1 (2,0,0), a (1,−1,5), b
    // (1,1,5): g = (0,0,4), the parameter is 8/16 = 0.5, and the point is (1,0,0).
    const TVec3d p0(q0);
    const TVec3d e = TVec3d(q1) - p0;
    const TVec3d f = TVec3d(b) - TVec3d(a);
    const TVec3d g = e.Cross(f);
    const double gg = g.Dot(g);
    // The negated test also sends a NaN length back to q0.
    if (!(gg > 0))
        return p0.ToVector4f(0);
    return (p0 + e * ((TVec3d(a) - p0).Cross(f).Dot(g) / gg)).ToVector4f(0);
}

// The crossing number index (from 1) of a list; nothing when there is none such.
std::optional<TVector4f> Numbered(const std::vector<TVector4f>& crossings, int index)
{
    // Indexes count from 1; zero, negatives and numbers past the end give nothing: with three
    // crossings, index 4 finds none.
    if (index < 1 || std::size_t(index) > crossings.size())
        return std::nullopt;
    return crossings[std::size_t(index) - 1];
}

} // namespace

// --- TDPointZhongXing

TDPointZhongXing::TDPointZhongXing(TPage* owner, const std::type_info& cls) : TDPoint(owner, cls) {}

TDPointZhongXing::~TDPointZhongXing()
{
    PointD.clear();
}

// The page index and a '-' are appended, then PointD is parsed again from the whole string, so
// both always hold the same points.
void TDPointZhongXing::AddPoint(TDPoint* Point)
{
    if (!Point)
        return;
    PointData += QString::number(Point->Index()) + QLatin1Char('-');
    Owner()->PointStringToArray(PointData, PointD);
}

// Averages the positions with w set to 0: (0,0,0), (2,0,0) and (1,3,0) give (1,1,0). An empty list
// has no centroid.
std::optional<TVector4f> TDPointZhongXing::Centroid(const std::vector<TDPoint*>& points)
{
    if (points.empty())
        return std::nullopt;
    TVec3d sum;
    for (const TDPoint* p : points)
        sum = sum + TVec3d(p->Position());
    return (sum / double(points.size())).ToVector4f(0);
}

void TDPointZhongXing::Draw()
{
    std::vector<TDPoint*> points;
    bool exist = true;
    for (const auto& p : PointD)
        if (TDPoint* point = p.Get()) {
            points.push_back(point);
            exist = exist && point->Exists();
        }
    const auto centre = Centroid(points);
    // With no live references the point is left untouched and not redrawn.
    if (!centre)
        return;
    // One missing source hides the centroid.
    if (!exist) {
        PlaceConstructedPoint(*this, std::nullopt);
        return;
    }
    // Points that did not move leave the centroid as it is.
    if (*centre == Position() && Exists())
        return;
    // Only a new position reaches PlaceConstructedPoint and the base redraw.
    PlaceConstructedPoint(*this, centre);
    TDPoint::Draw();
}

void TDPointZhongXing::OnProgress(double, double)
{
    // Draw runs on every step; its own position check keeps a still centroid from redrawing.
    Draw();
}

bool TDPointZhongXing::Valid()
{
    // Prunes invalid references from PointD as a side effect; a centroid needs two or more points
    // left.
    Owner()->DeleteUnValidFromList(PointD);
    return TDPoint::Valid() && PointD.size() >= 2;
}

void TDPointZhongXing::XMLWrite(pugi::xml_node root)
{
    TDPoint::XMLWrite(root);
    // PointData is rebuilt from the pruned list so dropped points are not saved.
    PointData = Owner()->PointArrayToString(PointD, QStringLiteral("-"));
    WriteString(kPointData, PointData);
}

void TDPointZhongXing::XMLRead()
{
    TDPoint::XMLRead();
    PointData = ReadKey(kPointData);
    Owner()->PointStringToArray(PointData, PointD);
}

// --- TDPointCaculate

TDPointCaculate::TDPointCaculate(TPage* owner, const QString& AxFormu, const QString& AyFormu,
                                 const QString& AzFormu, const std::type_info& cls)
    : TDPoint(owner, cls), xFormu(AxFormu), yFormu(AyFormu), zFormu(AzFormu)
{
    SetBrushColor(kComputedBrush);
}

// Evaluates each coordinate formula through TDCaculate::CaculateALLParam; a blank formula leaves
// that coordinate at 0, and a failed or non-finite result makes the whole point absent.
std::optional<TVector4f> TDPointCaculate::Evaluate() const
{
    double xyz[3] = {0, 0, 0};
    const QString* formulas[3] = {&xFormu, &yFormu, &zFormu};
    for (int i = 0; i < 3; ++i) {
        // An empty formula is 0.
        if (formulas[i]->trimmed().isEmpty())
            continue;
        if (!TDCaculate::CaculateALLParam(*Owner(), *formulas[i], xyz[i]) || !std::isfinite(xyz[i]))
            return std::nullopt;
    }
    TVec3d pos(xyz[0], xyz[1], xyz[2]);
    // In relative mode the values are offsets from Refer's position, and an absent Refer hides the
    // point; with no Refer set, the values are used as they stand.
    if (!AbsoluteXYZ) {
        if (TDPoint* refer = Refer.Get()) {
            if (!refer->Exists())
                return std::nullopt;
            pos = pos + TVec3d(refer->Position());
        }
    }
    return pos.ToVector4f(0);
}

void TDPointCaculate::Draw()
{
    // The formulas are evaluated again on every draw, so values they read from the page are picked
    // up each time.
    PlaceConstructedPoint(*this, Evaluate());
    TDPoint::Draw();
}

void TDPointCaculate::OnProgress(double, double)
{
    Draw();
}

void TDPointCaculate::XMLWrite(pugi::xml_node root)
{
    TDPoint::XMLWrite(root);
    WriteString(QStringLiteral("xFormu"), xFormu);
    WriteString(QStringLiteral("yFormu"), yFormu);
    WriteString(QStringLiteral("zFormu"), zFormu);
    WriteBool(QStringLiteral("AbsoluteXYZ"), AbsoluteXYZ, true);
    // Refer is saved only in relative mode; XMLRead clears it in absolute mode, so the two stay
    // matched.
    if (!AbsoluteXYZ && Refer)
        WriteReference(QStringLiteral("Refer"), Refer.Get());
}

void TDPointCaculate::XMLRead()
{
    TDPoint::XMLRead();
    xFormu = ReadKey(QStringLiteral("xFormu"));
    yFormu = ReadKey(QStringLiteral("yFormu"));
    zFormu = ReadKey(QStringLiteral("zFormu"));
    AbsoluteXYZ = ReadBool(QStringLiteral("AbsoluteXYZ"), true);
    Refer.Reset(AbsoluteXYZ ? nullptr : ReadPointerKey<TDPoint>(QStringLiteral("Refer")));
}

// --- TDPointChuiZuOnLine

TDPointChuiZuOnLine::TDPointChuiZuOnLine(TPage* owner, TDPoint* pPoint, TDLine* pLine,
                                         int APointIndex, const std::type_info& cls)
    : TDPoint(owner, cls), Line(pLine), Point(pPoint), PointIndex(APointIndex)
{
    SetBrushColor(kComputedBrush);
    // Index 0 starts on the positive side and every other index on the negative, kStartDistance
    // from the base point.
    K = APointIndex == 0 ? kStartDistance : -kStartDistance;
    if (pPoint && pLine) {
        SetText(owner->GiveName(QStringLiteral("E"), QStringLiteral("ABC")));
        Draw();
    }
}

// d × (0,0,1) = (dy, −dx, 0) is horizontal and at right angles to d; made unit, it is the sideways
// direction. d (1,0,0) gives (0,−1,0), so K = 2 places the point at base + (0,−2,0). A direction
// along z or of no length gives nothing.
std::optional<TVector4f> TDPointChuiZuOnLine::Across(const TVector4f& d)
{
    const auto u = TVec3d(d).Cross(TVec3d(0, 0, 1)).Unit();
    if (!u)
        return std::nullopt;
    return u->ToVector4f(0);
}

void TDPointChuiZuOnLine::Draw()
{
    TDPoint* base = Point.Get();
    TDLine* line = Line.Get();
    if (base && line) {
        // The inputs are recorded before any early outcome, so OnProgress compares against this
        // draw.
        vp = base->Position();
        va = line->Va();
        vb = line->Vb();
        const auto u = Across(line->Direction());
        if (!SourcesExist({base, line}))
            PlaceConstructedPoint(*this, std::nullopt);
        else if (u && std::isfinite(K))
            PlaceConstructedPoint(*this, (TVec3d(vp) + TVec3d(*u) * K).ToVector4f(0));
        // A line of no length (or along z) keeps the last place.
    }
    TDPoint::Draw();
}

// Turns a mouse position into a new K: the sideways ray from the base point is taken into absolute
// coordinates of the current frame and intersected with the eye line at (mx, my), and the hit is
// brought back to local coordinates. Its distance from the base point becomes |K|. Only K changes
// here; the point moves at the next Draw.
void TDPointChuiZuOnLine::CloseTo(int mx, int my)
{
    TDPoint* base = Point.Get();
    TDLine* line = Line.Get();
    if (!base || !line)
        return;
    const auto u = Across(line->Direction());
    if (!u)
        return;
    const TGLBaseSceneObject& frame = *CurrentDummy();
    const TVec3d p(base->Position());
    const TVector4f from = frame.LocalToAbsolute(TVector4f(base->Position().toVector3D(), 1));
    const TVector4f to = frame.LocalToAbsolute(
        TVector4f((p + TVec3d(*u) * kStartDistance).ToVector4f(0).toVector3D(), 1));
    const auto hit = EyeLineIntersetWithVector(from, to, mx, my);
    if (!hit || !std::isfinite(hit->x()) || !std::isfinite(hit->y()) || !std::isfinite(hit->z()))
        return;
    const TVector4f local = frame.AbsoluteToLocal(TVector4f(hit->toVector3D(), 1));
    const double distance = (TVec3d(local) - p).Length();
    // The distance is never negative, so the side is fixed by PointIndex: 1 keeps the negative
    // side and any other index the positive one.
    K = PointIndex == 1 ? -distance : distance;
}

void TDPointChuiZuOnLine::OnProgress(double, double)
{
    TDPoint* base = Point.Get();
    TDLine* line = Line.Get();
    if (!base || !line)
        return;
    // Redraws only when the base point, either line end or the existence of the sources has
    // changed since the last Draw.
    if (base->Position() == vp && line->Va() == va && line->Vb() == vb &&
        Exists() == SourcesExist({base, line}))
        return;
    Draw();
}

bool TDPointChuiZuOnLine::PointOnLine(TDLine* pLine)
{
    return pLine && pLine == Line.Get();
}

bool TDPointChuiZuOnLine::Valid()
{
    return TDPoint::Valid() && Valid(Point) && Valid(Line);
}

void TDPointChuiZuOnLine::XMLWrite(pugi::xml_node root)
{
    TDPoint::XMLWrite(root);
    WriteReference(kPoint, Point.Get());
    WriteReference(kLine, Line.Get());
    WriteFloat(kK, K, 0);
    WriteInteger(kPointIndex, PointIndex);
}

void TDPointChuiZuOnLine::XMLRead()
{
    TDPoint::XMLRead();
    Point.Reset(ReadPointerKey<TDPoint>(kPoint));
    Line.Reset(ReadPointerKey<TDLine>(kLine));
    K = ReadFloat(kK, 0);
    PointIndex = ReadInteger(kPointIndex, -1);
}

// --- TDPointLinePlane

TDPointLinePlane::TDPointLinePlane(TPage* owner, TDLine* pLine, TDPlaneDrawer* pPLane,
                                   const std::type_info& cls)
    : TDPoint(owner, cls), FLine(pLine), FPlane(pPLane)
{
    // The point starts at the origin until a draw places it.
    SetPosition(TVector4f(0, 0, 0, 0));
    if (pLine && pPLane) {
        SetText(owner->GiveName(QStringLiteral("E"), QStringLiteral("ABC")));
        Draw();
    }
}

// Returns the plane as (n, −n·q0), so n·p + w = 0 for every point p of the plane; nothing when
// PlaneNormal finds no normal for the three vertices.
std::optional<TVector4f> TDPointLinePlane::PlaneEquation(const TVector4f& q0, const TVector4f& q1,
                                                         const TVector4f& q2)
{
    const TVec3d c0(q0);
    const auto n = PlaneNormal(c0, TVec3d(q1), TVec3d(q2));
    if (!n)
        return std::nullopt;
    return TVector4f(float(n->x), float(n->y), float(n->z), float(-n->Dot(c0)));
}

// Solves n·(a + d·s) + w = 0 for s and returns a + d·s. For the plane z = 1, that is (0,0,1,−1), a
// at the origin and d (0,0,2), this gives (0,0,1).
std::optional<TVector4f> TDPointLinePlane::Intersect(const TVector4f& a, const TVector4f& d,
                                                     const TVector4f& plane)
{
    const TVec3d n(plane);
    const TVec3d va(a);
    const TVec3d vd(d);
    const double nd = n.Dot(vd);
    // A line at a smaller sine than kParallelSine with the plane, or with a zero or NaN vector,
    // has no single crossing.
    if (!(std::abs(nd) > kParallelSine * vd.Length() * n.Length()))
        return std::nullopt;
    const TVec3d p = va - vd * ((n.Dot(va) + plane.w()) / nd);
    if (!p.IsFinite())
        return std::nullopt;
    return p.ToVector4f(0);
}

void TDPointLinePlane::Draw()
{
    TDLine* line = FLine.Get();
    TDPlaneDrawer* plane = FPlane.Get();
    if (line && plane) {
        TVector4f q0, q1, q2;
        std::optional<TVector4f> equation;
        // When the plane yields no three vertices the equation stays empty and the point is
        // hidden.
        if (plane->PlaneVertices(q0, q1, q2))
            equation = PlaneEquation(q0, q1, q2);
        const TVector4f d = line->DirectionUnNormal();
        const TVector4f a = line->Va();
        const bool exist = SourcesExist({line, plane});
        // An absent equation is cached as a default vector, so a plane that stays degenerate still
        // compares equal.
        const TVector4f eq = equation.value_or(TVector4f());
        // Nothing changed since the last time: the point stays as it is.
        if (!FComputed || a != Lv || d != Ld || eq != planeV || exist != Exists()) {
            FComputed = true;
            Lv = a;
            Ld = d;
            planeV = eq;
            // Recomputes only when the line, the plane or the existence of the sources changed, or
            // after a load.
            PlaceConstructedPoint(*this,
                                  exist && equation ? Intersect(a, d, *equation) : std::nullopt);
        }
    }
    TDPoint::Draw();
}

void TDPointLinePlane::OnProgress(double, double)
{
    Draw();
}

bool TDPointLinePlane::Valid()
{
    return TDPoint::Valid() && Valid(FLine) && Valid(FPlane);
}

void TDPointLinePlane::XMLWrite(pugi::xml_node root)
{
    TDPoint::XMLWrite(root);
    WriteReference(QStringLiteral("Plane"), FPlane.Get());
    WriteReference(kLine, FLine.Get());
}

void TDPointLinePlane::XMLRead()
{
    TDPoint::XMLRead();
    FPlane.Reset(ReadPointerKey<TDPlaneDrawer>(QStringLiteral("Plane")));
    FLine.Reset(ReadPointerKey<TDLine>(kLine));
    // The cached line and plane belong to the object before loading, so the next Draw recomputes.
    FComputed = false;
}

// --- TDPointLineTrace

TDPointLineTrace::TDPointLineTrace(TPage* owner, const std::type_info& cls) : TDPoint(owner, cls) {}

// Works in the plane z = 0 only: the line's ends and both samples of a segment must lie within
// kInPlane of it. n = (b − a) × (0,0,1) is normal to the line in that plane, so opposite signs of
// s0 and s1 mean the segment crosses it. For a (0,0,0), b (4,0,0): n = (0,−4,0), and samples
// (1,1,0), (1,−1,0) give −4 and 4, a crossing at (1,0,0).
std::vector<TVector4f> TDPointLineTrace::Crossings(const TVector4f& a, const TVector4f& b,
                                                   const std::vector<TVector4f>& samples)
{
    std::vector<TVector4f> found;
    if (std::abs(a.z()) > kInPlane || std::abs(b.z()) > kInPlane)
        return found;
    const TVec3d va(a);
    const TVec3d n = (TVec3d(b) - va).Cross(TVec3d(0, 0, 1));
    // The crossing must lie between the ends, judged on the axis along which the line runs
    // farther (x on equal extents), so a vertical line finds its crossings too.
    const int axis = std::abs(b.y() - a.y()) > std::abs(b.x() - a.x()) ? 1 : 0;
    const double lo = std::min(a[axis], b[axis]);
    const double hi = std::max(a[axis], b[axis]);
    const auto inPlane = [](const TVector4f& q) { return std::abs(q.z()) <= kInPlane; };
    // Both samples must lie strictly between the line's ends on the chosen axis, so crossings past
    // the ends are not counted.
    const auto between = [&](const TVector4f& q) { return q[axis] > lo && q[axis] < hi; };
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const TVector4f& q0 = samples[i - 1];
        const TVector4f& q1 = samples[i];
        if (!inPlane(q0) || !inPlane(q1))
            continue;
        const double s0 = (TVec3d(q0) - va).Dot(n);
        const double s1 = (TVec3d(q1) - va).Dot(n);
        if (s0 * s1 < 0 && between(q0) && between(q1))
            found.push_back(ClosestPoint(q0, q1, a, b));
    }
    return found;
}

void TDPointLineTrace::Draw()
{
    TDLine* line = Line.Get();
    TDTrace* trace = Trace.Get();
    if (line && trace) {
        std::optional<TVector4f> pos;
        if (SourcesExist({line, trace})) {
            const auto crossings = Crossings(line->Va(), line->Vb(), trace->pv);
            // An unset index takes the last crossing then found and keeps that number: three
            // crossings fix PointIndex at 3 for later draws.
            if (PointIndex == -1)
                PointIndex = int(crossings.size());
            pos = Numbered(crossings, PointIndex);
        }
        PlaceConstructedPoint(*this, pos);
    }
    TDPoint::Draw();
}

void TDPointLineTrace::OnProgress(double, double)
{
    // Every step walks all samples again; this type keeps no cache.
    Draw();
}

bool TDPointLineTrace::Valid()
{
    return TDPoint::Valid() && Valid(Line) && Valid(Trace);
}

void TDPointLineTrace::XMLWrite(pugi::xml_node root)
{
    TDPoint::XMLWrite(root);
    WriteReference(kLine, Line.Get());
    WriteReference(QStringLiteral("Trace"), Trace.Get());
    WriteInteger(kPointIndex, PointIndex);
}

void TDPointLineTrace::XMLRead()
{
    TDPoint::XMLRead();
    Line.Reset(ReadPointerKey<TDLine>(kLine));
    Trace.Reset(ReadPointerKey<TDTrace>(QStringLiteral("Trace")));
    PointIndex = ReadInteger(kPointIndex, -1);
}

// --- TDPoint2Trace

TDPoint2Trace::TDPoint2Trace(TPage* owner, TDTrace* ATrace1, TDTrace* ATRace2, int APointIndex,
                             const std::type_info& cls)
    : TDPoint(owner, cls), PointIndex(APointIndex), Trace1(ATrace1), Trace2(ATRace2)
{
    // The name is given even when a trace is missing, though drawing waits for both.
    SetText(owner->GiveName(QStringLiteral("E"), QStringLiteral("ABC")));
    if (ATrace1 && ATRace2)
        Draw();
}

TDPoint2Trace::~TDPoint2Trace()
{
    FSamples1.clear();
    FSamples2.clear();
}

// Tries every segment of one curve against every segment of the other, so the cost grows with the
// product of their sample counts. A segment ending on a sample whose w equals 1 is skipped.
std::vector<TVector4f> TDPoint2Trace::Crossings(const std::vector<TVector4f>& s1,
                                                const std::vector<TVector4f>& s2)
{
    std::vector<TVector4f> found;
    for (std::size_t i = 1; i < s1.size(); ++i) {
        if (s1[i].w() == 1)
            continue;
        for (std::size_t j = 1; j < s2.size(); ++j) {
            if (s2[j].w() == 1)
                continue;
            if (!TDPointLineLine::HasInnerIntersectPoint(s1[i - 1], s1[i], s2[j - 1], s2[j]))
                continue;
            // A crossing on a sample both curves share is met by up to four pairs of
            // segments; it is one crossing, numbered where it is first met.
            const TVector4f p = ClosestPoint(s1[i - 1], s1[i], s2[j - 1], s2[j]);
            const auto same = [&](const TVector4f& q) {
                // The tolerance grows with the distance from the origin: near (100,0,0) crossings
                // within about 0.00101 count as one.
                return (TVec3d(q) - TVec3d(p)).Length() <= kSameCrossing * (1 + TVec3d(p).Length());
            };
            if (std::none_of(found.begin(), found.end(), same))
                found.push_back(p);
        }
    }
    return found;
}

int TDPoint2Trace::IntersectPointCount(const TDTrace* ATrace1, const TDTrace* ATrace2)
{
    // Counts nothing when either curve is missing or is a fitted Bezier curve.
    if (!ATrace1 || !ATrace2 || dynamic_cast<const TDTraceBezier*>(ATrace1) ||
        dynamic_cast<const TDTraceBezier*>(ATrace2))
        return 0;
    return int(Crossings(ATrace1->pv, ATrace2->pv).size());
}

void TDPoint2Trace::Draw()
{
    TDTrace* t1 = Trace1.Get();
    TDTrace* t2 = Trace2.Get();
    if (t1 && t2) {
        // The samples and the existence of the sources are cached here for OnProgress.
        FWalked = true;
        FSamples1 = t1->pv;
        FSamples2 = t2->pv;
        FSourcesExisted = SourcesExist({t1, t2});
        std::optional<TVector4f> pos;
        if (FSourcesExisted)
            pos = Numbered(Crossings(FSamples1, FSamples2), PointIndex);
        PlaceConstructedPoint(*this, pos);
    }
    TDPoint::Draw();
}

void TDPoint2Trace::OnProgress(double, double)
{
    TDTrace* t1 = Trace1.Get();
    TDTrace* t2 = Trace2.Get();
    if (!t1 || !t2)
        return;
    // Walking two long curves against each other is costly: only when they changed.
    if (FWalked && FSourcesExisted == SourcesExist({t1, t2}) && t1->pv == FSamples1 &&
        t2->pv == FSamples2)
        return;
    Draw();
}

bool TDPoint2Trace::Valid()
{
    return TDPoint::Valid() && Valid(Trace1) && Valid(Trace2);
}

void TDPoint2Trace::XMLWrite(pugi::xml_node root)
{
    TDPoint::XMLWrite(root);
    WriteReference(QStringLiteral("Trace2"), Trace2.Get());
    WriteReference(QStringLiteral("Trace1"), Trace1.Get());
    WriteInteger(kPointIndex, PointIndex);
}

void TDPoint2Trace::XMLRead()
{
    TDPoint::XMLRead();
    Trace2.Reset(ReadPointerKey<TDTrace>(QStringLiteral("Trace2")));
    Trace1.Reset(ReadPointerKey<TDTrace>(QStringLiteral("Trace1")));
    PointIndex = ReadInteger(kPointIndex, -1);
    // The cached samples predate the load, so the next OnProgress walks the curves again.
    FWalked = false;
}

// --- TDPointRotate

TDPointRotate::TDPointRotate(TPage* owner, TDPoint* pSourse, TShapeObj* pCenter, double pAng,
                             double pk, const std::type_info& cls)
    : TDPoint(owner, cls), Ang(pAng), Center(pCenter), k(pk), Sourse(pSourse)
{
    if (pSourse) {
        // The image takes the source's text with a prime added.
        SetText(pSourse->Text() + u'\'');
        Draw();
    }
}

// Rotates counter-clockwise by ang degrees about c in the xy plane and scales the offset by k,
// keeping p's z: p (2,0,5), c (1,0,0), 90° and k = 2 give (1,2,5).
TVector4f TDPointRotate::RotateAboutPoint(const TVector4f& p, const TVector4f& c, double ang,
                                          double k)
{
    const double a = Radians(ang);
    const double dx = double(p.x()) - c.x();
    const double dy = double(p.y()) - c.y();
    return TVec3d(c.x() + k * (dx * std::cos(a) - dy * std::sin(a)),
                  c.y() + k * (dx * std::sin(a) + dy * std::cos(a)), p.z())
        .ToVector4f(0);
}

// Scales p's offset from its foot on the axis by k, then turns it about the axis through a and b
// by ang degrees. For the axis from (0,0,0) to (0,0,3), p (1,0,2), 90° and k = 1 the result is
// (0,1,2). An axis of no length returns p unchanged.
TVector4f TDPointRotate::RotateAboutLine(const TVector4f& p, const TVector4f& a, const TVector4f& b,
                                         double ang, double k)
{
    const TVec3d va(a);
    const auto u = (TVec3d(b) - va).Unit();
    if (!u)
        return p;
    const TVec3d vp(p);
    const TVec3d foot = va + *u * (vp - va).Dot(*u);
    const TVec3d v = foot + (vp - foot) * k - va;
    // Rodrigues' rotation of v about the unit axis u.
    const double t = Radians(ang);
    const TVec3d turned =
        v * std::cos(t) + u->Cross(v) * std::sin(t) + *u * (u->Dot(v) * (1 - std::cos(t)));
    return (va + turned).ToVector4f(0);
}

void TDPointRotate::Draw()
{
    TDPoint* source = Sourse.Get();
    TShapeObj* centre = Center.Get();
    if (source && centre) {
        // A point centre rotates in the xy plane, a line centre about that line in space; absent
        // sources hide the image either way.
        const bool exist = SourcesExist({source, centre});
        if (auto* c = dynamic_cast<TDPoint*>(centre))
            PlaceConstructedPoint(*this, exist ? std::optional(RotateAboutPoint(
                                                     source->Position(), c->Position(), Ang, k))
                                               : std::nullopt);
        else if (auto* line = dynamic_cast<TDLine*>(centre))
            PlaceConstructedPoint(
                *this, exist ? std::optional(RotateAboutLine(source->Position(), line->Va(),
                                                             line->Vb(), Ang, k))
                             : std::nullopt);
        // Any other centre leaves the point where it is.
    }
    TDPoint::Draw();
}

void TDPointRotate::OnProgress(double, double)
{
    // Recomputes on every step; no inputs are cached.
    Draw();
}

bool TDPointRotate::Valid()
{
    return TDPoint::Valid() && Valid(Sourse) && Valid(Center);
}

// Matches only the very same source object, with angle and factor equal exactly, not within a
// tolerance.
bool TDPointRotate::IsRotatedImageOf(const TShapeObj& source, double pAng, double pk) const
{
    return Sourse.Get() == &source && Ang == pAng && k == pk;
}

void TDPointRotate::XMLWrite(pugi::xml_node root)
{
    TDPoint::XMLWrite(root);
    WriteReference(QStringLiteral("Sourse"), Sourse.Get());
    WriteReference(QStringLiteral("Center"), Center.Get());
    WriteFloat(QStringLiteral("Ang"), Ang, 0);
    WriteFloat(kK, k, 0);
}

void TDPointRotate::XMLRead()
{
    TDPoint::XMLRead();
    Sourse.Reset(ReadPointerKey<TDPoint>(QStringLiteral("Sourse")));
    Center.Reset(ReadPointerKey<TShapeObj>(QStringLiteral("Center")));
    Ang = ReadFloat(QStringLiteral("Ang"), 0);
    k = ReadFloat(kK, 0);
}
