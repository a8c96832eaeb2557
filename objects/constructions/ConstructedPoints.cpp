/*
 * Points constructed from other objects: a point at a ratio between two points, points sliding on
 * a trace or on a line, a translated point, the foot of a perpendicular on a line or on a plane,
 * and a reflection in a point or a line. Each Draw reads its sources, computes an optional
 * position and hands it to PlaceConstructedPoint, then calls TDPoint::Draw. SourcesExist makes a
 * construction vanish when a source is null or does not exist, and the vanished point keeps its
 * last position. For the sliding points, CloseTo turns a mouse pixel into the stored parameter k,
 * and later draws place the point from k.
 */
#include "objects/constructions/ConstructedPoints.h"

#include "codec/ValueText.h"
#include "model/Page.h"
#include "model/ViewContext.h"
#include "objects/constructions/Geometry.h"
#include "objects/points/Line.h"
#include "objects/points/Line2P.h"
#include "objects/points/Trace.h"

#include <cmath>
#include <limits>

namespace {

// 128: dark red.
constexpr TColor kMiddleBrush = 128;
// 33023: orange.
constexpr TColor kFaceBrush = 33023;
// Screen bounds of the nearest and the next nearest node (squared pixels).
constexpr double kNearestBound = 1e11;
constexpr double kSecondBound = 1e8;
// The second node must lie this far (world units) from the nearest one.
constexpr double kMinPieceLength = 0.0001;

const QString kPoint1 = QStringLiteral("Point1");
const QString kPoint2 = QStringLiteral("Point2");
const QString kPoint3 = QStringLiteral("Point3");
const QString kPoint4 = QStringLiteral("Point4");
const QString kK = QStringLiteral("k");

// The w component is left out of the check.
bool IsFinite(const TVector4f& v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// The comparison is exact and covers w too, so any change at all counts as a move.
bool SameXYZW(const TVector4f& a, const TVector4f& b)
{
    return a == b;
}

} // namespace

// An empty or non-finite position leaves the point where it was and marks it as not existing;
// SetExists is called only when the state changes.
void PlaceConstructedPoint(TDPoint& point, const std::optional<TVector4f>& pos)
{
    const bool exists = pos && IsFinite(*pos);
    if (exists)
        point.SetPosition(*pos);
    if (exists != point.Exists())
        point.SetExists(exists);
}

// A null source counts as missing; an empty list yields true.
bool SourcesExist(std::initializer_list<const TShapeObj*> sources)
{
    for (const TShapeObj* source : sources)
        if (!source || !source->Exists())
            return false;
    return true;
}

// --- TDPointMiddle

TDPointMiddle::TDPointMiddle(TPage* owner, TDPoint* pPoint1, double Ak, TDPoint* pPoint2,
                             const std::type_info& cls)
    : TDPoint(owner, cls), FPoint1(pPoint1), FPoint2(pPoint2), k(Ak)
{
    SetBrushColor(kMiddleBrush);
    // With either point absent nothing is placed here; XMLRead fills the references of a loaded
    // page.
    if (pPoint1 && pPoint2)
        Draw();
}

// A null line passes on two null points, so no Draw happens.
TDPointMiddle::TDPointMiddle(TPage* owner, TDLine2P* Line, double Ak)
    : TDPointMiddle(owner, Line ? Line->StarPoint() : nullptr, Ak,
                    Line ? Line->EndPoint() : nullptr)
{
}

void TDPointMiddle::Draw()
{
    TDPoint* a = FPoint1.Get();
    TDPoint* b = FPoint2.Get();
    if (a && b) {
        std::optional<TVector4f> pos;
        if (SourcesExist({a, b})) {
            // k = 0 gives Point1, k = 1 gives Point2 and 0.5 the midpoint; with (0,0,0), (3,6,0)
            // and k = 1/3 the point is (1,2,0). k is not clamped, so points beyond either end can
            // be reached. The w comes from Point1.
            const TVec3d p1(a->Position());
            pos = (p1 + (TVec3d(b->Position()) - p1) * k).ToVector4f(a->Position().w());
        }
        PlaceConstructedPoint(*this, pos);
    }
    TDPoint::Draw();
}

void TDPointMiddle::OnProgress(double, double)
{
    Draw();
}

bool TDPointMiddle::Valid()
{
    return TDPoint::Valid() && Valid(FPoint1) && Valid(FPoint2);
}

void TDPointMiddle::XMLWrite(pugi::xml_node root)
{
    TDPoint::XMLWrite(root);
    WriteReference(kPoint1, FPoint1.Get());
    WriteReference(kPoint2, FPoint2.Get());
    WriteFloat(kK, k, 0);
}

void TDPointMiddle::XMLRead()
{
    TDPoint::XMLRead();
    FPoint1.Reset(ReadPointerKey<TDPoint>(kPoint1));
    FPoint2.Reset(ReadPointerKey<TDPoint>(kPoint2));
    k = ReadFloat(kK, 0);
    // The division commands hold their ratio in single precision (a third is stored as
    // 0.333333343267441): a ratio stored as the text of a single-precision value reads
    // back as that very value, so the point is computed again exactly where the command
    // placed it. Any other ratio stays as read.
    if (const float single = float(k); FloatToText(single) == FloatToText(k))
        k = single;
}

// --- TDPointOnTrace

TDPointOnTrace::TDPointOnTrace(TPage* owner, TDTrace* pTrace, const std::type_info& cls)
    : TDPoint(owner, cls), Trace(pTrace)
{
    if (pTrace)
        SetText(owner->GiveName(QStringLiteral("E"), QStringLiteral("ABC")));
}

TDPointOnTrace::TDPointOnTrace(TPage* owner, TDTrace* pTrace, int mx, int my)
    : TDPointOnTrace(owner, pTrace)
{
    // CloseTo picks k from the mouse, and Draw then places the point from that k.
    CloseTo(mx, my);
    Draw();
}

// k maps onto node indices, not arc length: d = k (n - 1), and the result is interpolated between
// nodes floor(d) and floor(d) + 1. With 5 nodes and k = 0.6, d = 2.4, so the point lies 40% of the
// way from node 2 to node 3. Unevenly spaced nodes therefore move the point unevenly along the
// curve.
std::optional<TVector4f> TDPointOnTrace::PositionAt(const TDTrace& trace, double k)
{
    const std::size_t n = trace.pv.size();
    if (n == 0)
        return std::nullopt;
    if (std::isnan(k))
        k = 0;
    k = std::clamp(k, 0.0, 1.0);
    const double d = k * double(n - 1);
    const auto i = std::size_t(std::floor(d));
    // k = 1 gives d = n - 1 with no next node, and a single node gives d = 0; both cases return a
    // node itself.
    if (i + 1 >= n)
        return trace.pv[n - 1];
    const TVec3d a(trace.pv[i]);
    const TVec3d b(trace.pv[i + 1]);
    return (a + (b - a) * (d - double(i))).ToVector4f(trace.pv[i].w());
}

void TDPointOnTrace::Draw()
{
    if (TDTrace* trace = Trace.Get()) {
        // The clamped k is stored back, so a NaN or out-of-range value read from a page is
        // corrected on the first draw.
        if (std::isnan(k))
            k = 0;
        k = std::clamp(k, 0.0, 1.0);
        // PositionAt fails only on an empty trace, and then the point is left as it was, existence
        // included.
        if (!SourcesExist({trace}))
            PlaceConstructedPoint(*this, std::nullopt);
        else if (const auto pos = PositionAt(*trace, k))
            PlaceConstructedPoint(*this, pos);
    }
    TDPoint::Draw();
}

void TDPointOnTrace::CloseTo(int mx, int my)
{
    TDTrace* trace = Trace.Get();
    if (!trace)
        return;
    const std::size_t n = trace->pv.size();
    // With fewer than two nodes there is no piece to choose: k goes to the middle and the point is
    // not moved.
    if (n < 2) {
        k = 0.5;
        return;
    }
    const TGLBaseSceneObject& frame = *CurrentDummy();
    // Because second starts below nearest, only nodes closer than 10000 pixels (1e8 squared) can
    // become the second end.
    double nearest = kNearestBound;
    double second = kSecondBound;
    std::size_t a = n, b = n;
    for (std::size_t i = 0; i < n; ++i) {
        // w = 1 makes the frame's translation apply in the conversion to world coordinates.
        const TVector4f local(trace->pv[i].toVector3D(), 1.0f);
        if (!IsFinite(local))
            continue;
        int sx = 0, sy = 0;
        // Nodes that do not map to a screen pixel are skipped.
        if (!View().WordToScreen(frame.LocalToAbsolute(local), sx, sy))
            continue;
        const double dx = double(sx) - mx;
        const double dy = double(sy) - my;
        const double dist = dx * dx + dy * dy;
        // A node that is not the nearest can still become the second end, but only if it lies
        // farther than kMinPieceLength from the nearest, so that the piece has length.
        if (dist < nearest) {
            // The former nearest node is the best candidate for the other end.
            if (a != n &&
                (TVec3d(trace->pv[a]) - TVec3d(trace->pv[i])).Length() > kMinPieceLength &&
                nearest < second) {
                second = nearest;
                b = a;
            }
            nearest = dist;
            a = i;
        } else if (dist < second &&
                   (TVec3d(trace->pv[i]) - TVec3d(trace->pv[a])).Length() > kMinPieceLength) {
            second = dist;
            b = i;
        }
    }
    // Without a usable pair, k and the position stay as they were.
    if (a == n || b == n)
        return;
    // Both nodes go to world coordinates for the ray test, and the hit is brought back into the
    // frame's local coordinates.
    const TVector4f absA = frame.LocalToAbsolute(TVector4f(trace->pv[a].toVector3D(), 1.0f));
    const TVector4f absB = frame.LocalToAbsolute(TVector4f(trace->pv[b].toVector3D(), 1.0f));
    // A ray that gives no finite answer (parallel to the piece) leaves the point alone.
    const auto hit = EyeLineIntersetWithVector(absA, absB, mx, my);
    if (!hit || !IsFinite(*hit))
        return;
    const TVector4f local = frame.AbsoluteToLocal(TVector4f(hit->toVector3D(), 1.0f));
    // The fraction along the piece, projected in 3D (so a vertical piece needs no x).
    const std::size_t lo = std::min(a, b);
    const std::size_t hi = std::max(a, b);
    const TVec3d vlo(trace->pv[lo]);
    const TVec3d piece = TVec3d(trace->pv[hi]) - vlo;
    // t is the hit's projection onto the piece, clamped to its ends.
    const double t = std::clamp((TVec3d(local) - vlo).Dot(piece) / piece.Dot(piece), 0.0, 1.0);
    // The nodes between lo and hi (only when a and b are not neighbours) count as a line.
    const double along = double(lo) + t * double(hi - lo);
    k = std::clamp(along / double(n - 1), 0.0, 1.0);
    // The position is set straight from the piece here; later draws place the point from k through
    // PositionAt.
    SetPosition(TVector4f((vlo + piece * t).ToVector4f(Position().w())));
}

void TDPointOnTrace::OnProgress(double, double)
{
    Draw();
}

bool TDPointOnTrace::Valid()
{
    return TDPoint::Valid() && Valid(Trace);
}

void TDPointOnTrace::XMLWrite(pugi::xml_node root)
{
    TDPoint::XMLWrite(root);
    WriteReference(QStringLiteral("Trace"), Trace.Get());
    WriteFloat(kK, k, 0);
}

void TDPointOnTrace::XMLRead()
{
    TDPoint::XMLRead();
    Trace.Reset(ReadPointerKey<TDTrace>(QStringLiteral("Trace")));
    k = ReadFloat(kK, 0);
}

// --- TDPointTranslate

TDPointTranslate::TDPointTranslate(TPage* owner, TDPoint* pSourse, double px, double py, double pz,
                                   const std::type_info& cls)
    : TDPoint(owner, cls), Sourse(pSourse), dx(px), dy(py), dz(pz)
{
    // The name is the source's name with a prime appended.
    if (pSourse) {
        SetText(pSourse->Text() + u'\'');
        Draw();
    }
}

void TDPointTranslate::SetVector1(TShapeObj* value)
{
    // isVectorMove follows whether a vector object is set, so XMLRead restores the mode without a
    // stored flag.
    FVector1.Reset(value);
    isVectorMove = value != nullptr;
}

void TDPointTranslate::Draw()
{
    if (TDPoint* source = Sourse.Get()) {
        std::optional<TVec3d> move;
        TShapeObj* v1 = FVector1.Get();
        // Three modes: the fixed (dx, dy, dz); a line's vector Vb - Va; or the vector from the
        // point FVector1 to Vector2. A source at (1,1,0) moved by a line from (0,0,0) to (2,1,0)
        // lands on (3,2,0).
        if (!isVectorMove) {
            move = TVec3d(dx, dy, dz);
        } else if (auto* line = dynamic_cast<TDLine*>(v1)) {
            if (SourcesExist({line}))
                move = TVec3d(line->Vb()) - TVec3d(line->Va());
        } else if (auto* start = dynamic_cast<TDPoint*>(v1)) {
            // A null Vector2 fails SourcesExist, so move stays empty.
            if (TDPoint* end = Vector2.Get(); SourcesExist({start, end}))
                move = TVec3d(end->Position()) - TVec3d(start->Position());
        }
        std::optional<TVector4f> pos;
        // An empty move, for instance from a vector object that is neither a line nor a point,
        // makes the point not exist.
        if (move && SourcesExist({source}))
            pos = (TVec3d(source->Position()) + *move).ToVector4f(source->Position().w());
        PlaceConstructedPoint(*this, pos);
    }
    TDPoint::Draw();
}

void TDPointTranslate::OnProgress(double, double)
{
    Draw();
}

bool TDPointTranslate::Valid()
{
    if (!TDPoint::Valid() || !Valid(Sourse))
        return false;
    if (!isVectorMove)
        return true;
    if (!Valid(FVector1))
        return false;
    // Vector2 is required only when the vector starts at a point.
    return !dynamic_cast<TDPoint*>(FVector1.Get()) || Valid(Vector2);
}

void TDPointTranslate::XMLWrite(pugi::xml_node root)
{
    TDPoint::XMLWrite(root);
    WriteFloat(QStringLiteral("dx"), dx, 0);
    WriteFloat(QStringLiteral("dy"), dy, 0);
    WriteFloat(QStringLiteral("dz"), dz, 0);
    WriteReference(QStringLiteral("Sourse"), Sourse.Get());
    WriteReference(QStringLiteral("Vector1"), FVector1.Get());
    WriteReference(QStringLiteral("Vector2"), Vector2.Get());
}

void TDPointTranslate::XMLRead()
{
    TDPoint::XMLRead();
    dx = ReadFloat(QStringLiteral("dx"), 0);
    dy = ReadFloat(QStringLiteral("dy"), 0);
    dz = ReadFloat(QStringLiteral("dz"), 0);
    Sourse.Reset(ReadPointerKey<TDPoint>(QStringLiteral("Sourse")));
    Vector2.Reset(ReadPointerKey<TDPoint>(QStringLiteral("Vector2")));
    // Vector1 is read last through SetVector1, which also sets isVectorMove.
    SetVector1(ReadPointerKey<TShapeObj>(QStringLiteral("Vector1")));
}

// --- TDPointChuiZuToLine

TDPointChuiZuToLine::TDPointChuiZuToLine(TPage* owner, TDPoint* pPoint, TDLine* pLine,
                                         const std::type_info& cls)
    : TDPoint(owner, cls), FPoint(pPoint), FLine(pLine)
{
    if (pPoint && pLine) {
        SetText(owner->GiveName(QStringLiteral("E"), QStringLiteral("ABC")));
        Draw();
    }
}

// Projects p onto the infinite line through a and b, with no clamping to the segment: a = (0,0,0),
// b = (4,0,0) and p = (1,3,0) give t = 4 / 16 = 0.25 and the foot (1,0,0). A zero or non-finite
// squared length returns nothing. The result's w is 0.
std::optional<TVector4f> TDPointChuiZuToLine::Foot(const TVector4f& p, const TVector4f& a,
                                                   const TVector4f& b)
{
    const TVec3d va(a);
    const TVec3d d = TVec3d(b) - va;
    const double dd = d.Dot(d);
    if (!(dd > 0) || !std::isfinite(dd))
        return std::nullopt;
    return (va + d * ((TVec3d(p) - va).Dot(d) / dd)).ToVector4f(0);
}

void TDPointChuiZuToLine::Draw()
{
    TDPoint* point = FPoint.Get();
    TDLine* line = FLine.Get();
    if (point && line) {
        // The cached source positions let OnProgress skip a redraw when nothing has changed.
        vp = point->Position();
        va = line->Va();
        vb = line->Vb();
        if (!SourcesExist({point, line}))
            PlaceConstructedPoint(*this, std::nullopt);
        else if (const auto foot = Foot(vp, va, vb))
            PlaceConstructedPoint(*this, foot);
        // A zero-length line keeps the last foot.
    }
    TDPoint::Draw();
}

// Redraws only when the point, an end of the line or the existence of the sources has changed.
void TDPointChuiZuToLine::OnProgress(double, double)
{
    TDPoint* point = FPoint.Get();
    TDLine* line = FLine.Get();
    if (!point || !line)
        return;
    if (SameXYZW(point->Position(), vp) && SameXYZW(line->Va(), va) && SameXYZW(line->Vb(), vb) &&
        Exists() == SourcesExist({point, line}))
        return;
    Draw();
}

bool TDPointChuiZuToLine::PointOnLine(TDLine* pLine)
{
    // True only for the line the foot is dropped onto.
    return pLine && pLine == FLine.Get();
}

bool TDPointChuiZuToLine::Valid()
{
    return TDPoint::Valid() && Valid(FPoint) && Valid(FLine);
}

void TDPointChuiZuToLine::XMLWrite(pugi::xml_node root)
{
    TDPoint::XMLWrite(root);
    WriteReference(QStringLiteral("Point"), FPoint.Get());
    WriteReference(QStringLiteral("Line"), FLine.Get());
}

void TDPointChuiZuToLine::XMLRead()
{
    TDPoint::XMLRead();
    FPoint.Reset(ReadPointerKey<TDPoint>(QStringLiteral("Point")));
    FLine.Reset(ReadPointerKey<TDLine>(QStringLiteral("Line")));
}

// --- TDPointChuiZuToFace

TDPointChuiZuToFace::TDPointChuiZuToFace(TPage* owner, TDPoint* pPoint1, TDPoint* pPoint2,
                                         TDPoint* pPoint3, TDPoint* pPoint4,
                                         const std::type_info& cls)
    : TDPoint(owner, cls), Point1(pPoint1), Point2(pPoint2), Point3(pPoint3), Point4(pPoint4)
{
    SetBrushColor(kFaceBrush);
    // Point3 and Point4 are not needed here; the face form of the constructor passes only Point1
    // and sets Point2 afterwards.
    if (pPoint1 && pPoint2)
        Draw();
}

// Point2 holds the face object instead of a point, and Point3 and Point4 stay null.
TDPointChuiZuToFace::TDPointChuiZuToFace(TPage* owner, TDPoint* pPoint1, TShapeObj* pDFace)
    : TDPointChuiZuToFace(owner, pPoint1)
{
    Point2.Reset(pDFace);
    SetText(QStringLiteral("O"));
    Draw();
}

// With a point in Point2, the plane is Point2, Point3 and Point4, and both of the last two must be
// set. Any other object is asked for three of its vertices, and a null Point2 gives false.
bool TDPointChuiZuToFace::PlanePoints(TVector4f& q1, TVector4f& q2, TVector4f& q3) const
{
    TShapeObj* second = Point2.Get();
    if (auto* p2 = dynamic_cast<TDPoint*>(second)) {
        TDPoint* p3 = Point3.Get();
        TDPoint* p4 = Point4.Get();
        if (!p3 || !p4)
            return false;
        q1 = p2->Position();
        q2 = p3->Position();
        q3 = p4->Position();
        return true;
    }
    return second && second->PlaneVertices(q1, q2, q3);
}

std::optional<TVector4f> TDPointChuiZuToFace::Foot(const TVector4f& p, const TVector4f& q1,
                                                   const TVector4f& q2, const TVector4f& q3)
{
    const TVec3d a(q1);
    // n is the normal from two edge vectors, and the foot removes the component of p - q1 along n.
    // With q1 = (0,0,0), q2 = (1,0,0) and q3 = (0,1,0), n = (0,0,1) and p = (2,3,5) gives (2,3,0).
    // Collinear points give n = 0 and no foot.
    const TVec3d n = (TVec3d(q2) - a).Cross(TVec3d(q3) - a);
    const double nn = n.Dot(n);
    if (!(nn > 0) || !std::isfinite(nn))
        return std::nullopt;
    const TVec3d vp(p);
    return (vp - n * (n.Dot(vp - a) / nn)).ToVector4f(0);
}

void TDPointChuiZuToFace::Draw()
{
    TDPoint* point = Point1.Get();
    TVector4f q1, q2, q3;
    // If the plane cannot be found, the point is left untouched, existence included.
    if (point && PlanePoints(q1, q2, q3)) {
        // Point3 and Point4 count only when Point2 is a point.
        const bool sourcesExist =
            SourcesExist({point, Point2.Get()}) &&
            (!dynamic_cast<TDPoint*>(Point2.Get()) || SourcesExist({Point3.Get(), Point4.Get()}));
        if (!sourcesExist)
            PlaceConstructedPoint(*this, std::nullopt);
        else if (const auto foot = Foot(point->Position(), q1, q2, q3))
            PlaceConstructedPoint(*this, foot);
        // Collinear plane points keep the last foot.
    }
    TDPoint::Draw();
}

void TDPointChuiZuToFace::OnProgress(double, double)
{
    Draw();
}

bool TDPointChuiZuToFace::Valid()
{
    if (!TDPoint::Valid() || !Valid(Point1) || !Valid(Point2))
        return false;
    // A face object in Point2 needs neither Point3 nor Point4.
    if (!dynamic_cast<TDPoint*>(Point2.Get()))
        return true;
    return Valid(Point3) && Valid(Point4);
}

void TDPointChuiZuToFace::XMLWrite(pugi::xml_node root)
{
    TDPoint::XMLWrite(root);
    WriteReference(kPoint1, Point1.Get());
    WriteReference(kPoint2, Point2.Get());
    // Point3 and Point4 are written only in the three-point form, when Point3 is set.
    if (Point3) {
        WriteReference(kPoint3, Point3.Get());
        WriteReference(kPoint4, Point4.Get());
    }
}

void TDPointChuiZuToFace::XMLRead()
{
    TDPoint::XMLRead();
    Point1.Reset(ReadPointerKey<TDPoint>(kPoint1));
    Point2.Reset(ReadPointerKey<TShapeObj>(kPoint2));
    Point3.Reset(ReadPointerKey<TDPoint>(kPoint3));
    Point4.Reset(ReadPointerKey<TDPoint>(kPoint4));
}

// --- TDPointReflect

TDPointReflect::TDPointReflect(TPage* owner, TShapeObj* pReflect, TDPoint* pSourse,
                               const std::type_info& cls)
    : TDPoint(owner, cls), FReflect(pReflect), FSourse(pSourse)
{
    if (pSourse) {
        SetText(pSourse->Text() + u'\'');
        Draw();
    }
}

// Reflection in a point is 2c - s: the centre (1,1,0) and the source (3,2,0) give (-1,0,0). The w
// is 0.
TVector4f TDPointReflect::CaculatePointReflectPoint(const TVector4f& ACenterPoint,
                                                    const TVector4f& sPosition)
{
    const TVec3d c(ACenterPoint);
    return (c * 2 - TVec3d(sPosition)).ToVector4f(0);
}

// h is the part of p - a that lies across the line, and subtracting it twice mirrors p. With a =
// (0,0,0), b = (1,0,0) and p = (2,3,0), h = (0,3,0) and the result is (2,-3,0). The source's w is
// kept.
TVector4f TDPointReflect::CaculateLineReflectPoint(const TVector4f& a, const TVector4f& b,
                                                   const TVector4f& sPosition)
{
    const TVec3d va(a);
    const TVec3d p(sPosition);
    const TVec3d v = p - va;
    const auto u = (TVec3d(b) - va).Unit();
    // A line of no length mirrors in its one point.
    const TVec3d h = u ? v - *u * v.Dot(*u) : v;
    return (p - h * 2).ToVector4f(sPosition.w());
}

TVector4f TDPointReflect::CaculateLineReflectPoint(const TDLine& ACenterLine,
                                                   const TVector4f& sPosition)
{
    return CaculateLineReflectPoint(ACenterLine.Va(), ACenterLine.Vb(), sPosition);
}

void TDPointReflect::Draw()
{
    TDPoint* source = FSourse.Get();
    TShapeObj* mirror = FReflect.Get();
    if (source && mirror) {
        const bool sourcesExist = SourcesExist({source, mirror});
        // A mirror that is neither a point nor a line places nothing, so the point keeps its
        // position and existence.
        if (auto* centre = dynamic_cast<TDPoint*>(mirror))
            PlaceConstructedPoint(*this, sourcesExist ? std::optional(CaculatePointReflectPoint(
                                                            centre->Position(), source->Position()))
                                                      : std::nullopt);
        else if (auto* line = dynamic_cast<TDLine*>(mirror))
            PlaceConstructedPoint(*this, sourcesExist ? std::optional(CaculateLineReflectPoint(
                                                            *line, source->Position()))
                                                      : std::nullopt);
    }
    TDPoint::Draw();
}

void TDPointReflect::OnProgress(double, double)
{
    Draw();
}

bool TDPointReflect::Valid()
{
    return TDPoint::Valid() && Valid(FReflect) && Valid(FSourse);
}

void TDPointReflect::XMLWrite(pugi::xml_node root)
{
    TDPoint::XMLWrite(root);
    WriteReference(QStringLiteral("Reflect"), FReflect.Get());
    WriteReference(QStringLiteral("Sourse"), FSourse.Get());
}

void TDPointReflect::XMLRead()
{
    TDPoint::XMLRead();
    FReflect.Reset(ReadPointerKey<TShapeObj>(QStringLiteral("Reflect")));
    FSourse.Reset(ReadPointerKey<TDPoint>(QStringLiteral("Sourse")));
}

// --- TDPointOnLine

TDPointOnLine::TDPointOnLine(TPage* owner, TDLine* pLine, const std::type_info& cls)
    : TDPoint(owner, cls), FLine(pLine)
{
    if (pLine)
        Draw();
}

TDPointOnLine::TDPointOnLine(TPage* owner, TDLine* pLine, int x1, int y1)
    : TDPoint(owner, typeid(TDPointOnLine)), FLine(pLine), k(2)
{
    CloseTo(x1, y1);
    Draw();
}

void TDPointOnLine::Draw()
{
    if (TDLine* line = FLine.Get()) {
        std::optional<TVector4f> pos;
        if (SourcesExist({line})) {
            const TVec3d a(line->Va());
            // k is not clamped: 0 is Va, 1 is Vb, and other values run past the ends.
            pos = (a + (TVec3d(line->Vb()) - a) * k).ToVector4f(Position().w());
        }
        PlaceConstructedPoint(*this, pos);
    }
    TDPoint::Draw();
}

void TDPointOnLine::CloseTo(int mx, int my)
{
    TDLine* line = FLine.Get();
    if (!line)
        return;
    const TGLBaseSceneObject& frame = *CurrentDummy();
    const TVector4f a = frame.LocalToAbsolute(TVector4f(line->Va().toVector3D(), 1.0f));
    const TVector4f b = frame.LocalToAbsolute(TVector4f(line->Vb().toVector3D(), 1.0f));
    const auto hit = EyeLineIntersetWithVector(a, b, mx, my);
    if (!hit || !IsFinite(*hit))
        return;
    // The axis of the largest extent, so a line parallel to an axis still has a measure.
    const TVector3f extent = (b - a).toVector3D();
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(extent[i]) > std::abs(extent[axis]))
            axis = i;
    if (extent[axis] == 0)
        return; // a line of no length has no place to slide to
    // The hit lies on the line, so one coordinate fixes the ratio: a = (0,0,0), b = (1,4,0) and
    // the hit (0.5,2,0) give axis y and k = 2 / 4 = 0.5. The largest extent keeps the divisor as
    // far from zero as possible.
    k = double((*hit)[axis] - a[axis]) / double(extent[axis]);
    Draw();
}

void TDPointOnLine::OnProgress(double, double)
{
    Draw();
}

bool TDPointOnLine::PointOnLine(TDLine* pLine)
{
    return pLine && pLine == FLine.Get();
}

bool TDPointOnLine::Valid()
{
    return TDPoint::Valid() && Valid(FLine);
}

void TDPointOnLine::XMLWrite(pugi::xml_node root)
{
    TDPoint::XMLWrite(root);
    WriteReference(QStringLiteral("Line"), FLine.Get());
    WriteFloat(kK, k, 0);
}

void TDPointOnLine::XMLRead()
{
    TDPoint::XMLRead();
    FLine.Reset(ReadPointerKey<TDLine>(QStringLiteral("Line")));
    k = ReadFloat(kK, 0);
}
