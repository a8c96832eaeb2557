/*
 * Three constructions that rebuild their geometry from their sources each time they are drawn: the
 * bisector ray of an angle, a line of given slope across the view, and a coil spring between two
 * points. The bisector and the spring first set their existence through SourcesExist, then compute
 * their nodes and hand drawing to the base class. The bisector caches its three source positions
 * so that OnProgress can skip unchanged frames, while the spring rebuilds on every step. The
 * spring also keeps a cross vector between frames so that its coil keeps its orientation.
 */
#include "objects/constructions/ConstructedLines.h"

#include "model/Page.h"
#include "model/ViewContext.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/Geometry.h"

#include <cmath>
#include <numbers>

namespace {

// The ratio taken when the first arm has no length: the foot then lies at Point1.
constexpr double kNoArmRatio = 1e11;
// The drawn bisector reaches this many times the distance from the vertex to its foot.
constexpr double kBisectorReach = 2.5;
// The turn count a stored spring without one reads.
constexpr int kStoredCircleCount = -1;

} // namespace

// --- TDLinePenFen

TDLinePenFen::TDLinePenFen(TPage* owner, TDPoint* pPoint1, TDPoint* pAngPoint, TDPoint* pPoint2,
                           const std::type_info& cls)
    : TDLine(owner, cls), Point1(pPoint1), AngPoint(pAngPoint), Point2(pPoint2)
{
    SetLineType(QStringLiteral("射线→"));
    // The name and the first Draw happen only when all three points are given; a loaded page fills
    // the references through XMLRead instead.
    if (pPoint1 && pAngPoint && pPoint2) {
        SetText(QStringLiteral("角平分线") + pPoint1->Text() + pAngPoint->Text() + pPoint2->Text());
        Draw();
    }
}

// The foot D splits P1P2 so that |P1D| : |DP2| = |VP1| : |VP2|, which gives D = (P2 + P1 q) / (q +
// 1) with q = |VP2| / |VP1|. With V = (0,0), P1 = (1,0) and P2 = (0,2): q = 2 and D = (2/3, 2/3),
// on the line y = x. The w of the result is 0.
TVector4f TDLinePenFen::BisectorFoot(const TVector4f& p1, const TVector4f& v, const TVector4f& p2)
{
    const TVec3d a(p1), c(v), b(p2);
    const double m = (c - a).Length();
    const double s = (c - b).Length();
    // If P2 lies on the vertex while P1 does not, q = 0 and the foot is P2 itself.
    const double q = m == 0 ? kNoArmRatio : s / m;
    return ((b + a * q) / (q + 1)).ToVector4f(0);
}

void TDLinePenFen::Draw()
{
    TDPoint* a = Point1.Get();
    TDPoint* v = AngPoint.Get();
    TDPoint* b = Point2.Get();
    if (!a || !v || !b)
        return;
    // These cached positions let OnProgress skip a redraw when nothing has moved.
    p1 = a->Position();
    p2 = v->Position();
    p3 = b->Position();
    const bool exists = SourcesExist({a, v, b});
    if (exists != Exists())
        SetExists(exists);
    const TVec3d vertex(p2);
    const TVec3d foot(BisectorFoot(p1, p2, p3));
    SetVa(vertex.ToVector4f(0));
    // The ray ends at 2.5 times the vertex-to-foot distance: the foot (2/3, 2/3) above gives the
    // end (5/3, 5/3). A foot on the vertex leaves the line with no length.
    SetVb((vertex + (foot - vertex) * kBisectorReach).ToVector4f(0));
    TDLine::Draw();
}

void TDLinePenFen::OnProgress(double, double)
{
    TDPoint* a = Point1.Get();
    TDPoint* v = AngPoint.Get();
    TDPoint* b = Point2.Get();
    if (!a || !v || !b)
        return;
    // Positions are compared exactly, so any change, however small, triggers a redraw.
    if (a->Position() == p1 && v->Position() == p2 && b->Position() == p3 &&
        Exists() == SourcesExist({a, v, b}))
        return;
    Draw();
}

TShapeObj* TDLinePenFen::Ownered(TShapeObj* subObj)
{
    // Only the vertex is answered here; the other two points are left to TDLine.
    if (subObj && subObj == AngPoint.Get())
        return subObj;
    return TDLine::Ownered(subObj);
}

bool TDLinePenFen::Valid()
{
    return TDLine::Valid() && Valid(Point1) && Valid(AngPoint) && Valid(Point2);
}

void TDLinePenFen::XMLWrite(pugi::xml_node root)
{
    TDLine::XMLWrite(root);
    WriteReference(QStringLiteral("Point1"), Point1.Get());
    WriteReference(QStringLiteral("Point2"), Point2.Get());
    WriteReference(QStringLiteral("AngPoint"), AngPoint.Get());
}

void TDLinePenFen::XMLRead()
{
    TDLine::XMLRead();
    Point1.Reset(ReadPointerKey<TDPoint>(QStringLiteral("Point1")));
    Point2.Reset(ReadPointerKey<TDPoint>(QStringLiteral("Point2")));
    AngPoint.Reset(ReadPointerKey<TDPoint>(QStringLiteral("AngPoint")));
}

// --- TD2LineK

TD2LineK::TD2LineK(TPage* owner, double px0, double py0, double pk, const std::type_info& cls)
    : TDLine(owner, cls), Fk(pk), x0(px0), y0(py0)
{
    SetLineType(QStringLiteral("线段"));
    SetText(QStringLiteral("直线"));
}

void TD2LineK::SetEnds(double xLeft, double xRight, double yBottom, double yTop)
{
    // A stored line that is no line (not a number anywhere) keeps its ends.
    if (!std::isfinite(Fk) || !std::isfinite(x0) || !std::isfinite(y0))
        return;
    // Each end solves the line equation at a view edge. With k = 0.5 through (0,0) and x from -10
    // to 10, the ends are (-10,-5) and (10,5).
    if (std::abs(Fk) < 1) {
        SetVa(TVec3d(xLeft, y0 + Fk * (xLeft - x0), 0).ToVector4f(0));
        SetVb(TVec3d(xRight, y0 + Fk * (xRight - x0), 0).ToVector4f(0));
    } else {
        // Here |k| ≥ 1, so the division is never by zero. With k = 2 through (0,0) and y from -5
        // to 5, the ends are (-2.5,-5) and (2.5,5), both within the view's height.
        SetVa(TVec3d((yBottom - y0) / Fk + x0, yBottom, 0).ToVector4f(0));
        SetVb(TVec3d((yTop - y0) / Fk + x0, yTop, 0).ToVector4f(0));
    }
}

void TD2LineK::Draw()
{
    // The visible part of the view.
    TViewContext& view = View();
    // Taking the edges on every draw keeps the line spanning the view after a pan or a zoom.
    SetEnds(view.EdgeLeftX(), view.EdgeRightX(), view.EdgeBottomY(), view.EdgeTopY());
    TDLine::Draw();
}

void TD2LineK::XMLWrite(pugi::xml_node root)
{
    TDLine::XMLWrite(root);
    WriteFloat(QStringLiteral("k"), Fk, 0);
    WriteFloat(QStringLiteral("x0"), x0, 0);
    WriteFloat(QStringLiteral("y0"), y0, 0);
}

void TD2LineK::XMLRead()
{
    TDLine::XMLRead();
    Fk = ReadFloat(QStringLiteral("k"), 0);
    x0 = ReadFloat(QStringLiteral("x0"), 0);
    y0 = ReadFloat(QStringLiteral("y0"), 0);
}

// --- TDSpring

TDSpring::TDSpring(TPage* owner, TDPoint* pStarPoint, TDPoint* pEndPoint, int pCircleCount,
                   double pR, const std::type_info& cls)
    : TDTrace(owner, cls), StarPoint(pStarPoint), EndPoint(pEndPoint), R(pR)
{
    SetCircleCount(pCircleCount);
    if (pStarPoint && pEndPoint) {
        SetText(QStringLiteral("弹簧") + pStarPoint->Text() + pEndPoint->Text());
        Draw();
    }
}

void TDSpring::SetCircleCount(int value)
{
    // Out-of-range counts are pulled in: -1 gives 0 turns and 5000 gives 1000.
    FCircleCount = std::clamp(value, 0, MaxCircleCount);
}

// Lays the nodes along a frame on the segment from the end point to the start point: a straight
// lead, the coil, then a straight head.
void TDSpring::Rebuild()
{
    TDPoint* start = StarPoint.Get();
    TDPoint* end = EndPoint.Get();
    if (!start || !end)
        return;
    const bool exists = SourcesExist({start, end});
    if (exists != Exists())
        SetExists(exists);
    const TVec3d s(start->Position());
    const TVec3d e(end->Position());
    const double length = (s - e).Length();
    const TVec3d middle = (s + e) / 2;
    // The axis from the end to the start, and two unit vectors across it. With both ends
    // on one point the spring keeps its orientation.
    TVec3d axis(0, 0, 1);
    TVec3d across(Across);
    const TVec3d lastAcross = across;
    if (const auto u = (s - e).Unit()) {
        axis = *u;
        // Removing the axis component from the previous Across keeps the new cross vector as close
        // as possible to the last one.
        across = across - axis * across.Dot(axis);
        auto unitAcross = across.Unit();
        if (!unitAcross) {
            // If Across lies along the axis nothing is left, so a helper axis that is not nearly
            // parallel (|x| < 0.9) supplies the direction.
            const TVec3d helper = std::abs(axis.x) < 0.9 ? TVec3d(1, 0, 0) : TVec3d(0, 1, 0);
            unitAcross = (helper - axis * helper.Dot(axis)).Unit();
        }
        across = *unitAcross;
        Across = across.ToVector4f(0);
    } else if (const auto kept = lastAcross.Unit()) {
        across = *kept;
        axis = TVec3d(0, 0, 1);
        if (std::abs(across.z) > 0.9)
            axis = TVec3d(1, 0, 0);
        axis = (axis - across * axis.Dot(across)).Unit().value_or(TVec3d(0, 0, 1));
    }
    // side completes the frame, so at(x, y, z) places a point x along across, y along side and z
    // along the axis, measured from the middle.
    const TVec3d side = axis.Cross(across);
    const auto at = [&](double x, double y, double z) {
        return (middle + across * x + side * y + axis * z).ToVector4f(0);
    };

    // Ten turns give 720 coil nodes, plus 4 for the straight pieces.
    const int coils = NodesPerTurn * FCircleCount;
    const double half = length / 2;
    pv.clear();
    pv.reserve(std::size_t(coils) + 4);
    // z = -half is on the end point's side, because the axis points from the end to the start.
    pv.push_back(at(0, 0, -half));
    pv.push_back(at(0, 0, -half + EndL));
    for (int i = 0; i < coils; ++i) {
        // Five degrees per node, so 72 nodes make one full turn.
        const double theta = i * 5.0 * std::numbers::pi / 180;
        // The coil climbs evenly from -half + EndL to half - HeadL; with length 10, EndL 0.7 and
        // HeadL 0.3 it runs from -4.3 to 4.7. The max keeps the divisor at 1 or more when there is
        // a single coil node.
        const double z =
            -half + EndL + (length - HeadL - EndL) * i / double(std::max(coils - 1, 1));
        pv.push_back(at(R * std::cos(theta), R * std::sin(theta), z));
    }
    pv.push_back(at(0, 0, half - HeadL));
    pv.push_back(at(0, 0, half));
    // The two ends are exactly the points, whatever rounding the frame brings.
    pv.front() = TVector4f(end->Position().toVector3D(), 0);
    pv.back() = TVector4f(start->Position().toVector3D(), 0);
    TDTrace::Rebuild();
}

void TDSpring::Draw()
{
    Rebuild();
    TDTrace::Draw();
}

// Unlike the bisector, the spring rebuilds on every progress step without checking for movement.
void TDSpring::OnProgress(double, double)
{
    Draw();
}

TShapeObj* TDSpring::Ownered(TShapeObj* subObj)
{
    if (subObj && (subObj == StarPoint.Get() || subObj == EndPoint.Get()))
        return subObj;
    return TDTrace::Ownered(subObj);
}

bool TDSpring::Valid()
{
    return TDTrace::Valid() && Valid(StarPoint) && Valid(EndPoint);
}

void TDSpring::XMLWrite(pugi::xml_node root)
{
    TDTrace::XMLWrite(root);
    WriteInteger(QStringLiteral("CircleCount"), FCircleCount);
    WriteFloat(QStringLiteral("R"), R, 0);
    WriteFloat(QStringLiteral("HeadL"), HeadL, 0);
    WriteFloat(QStringLiteral("EndL"), EndL, 0);
    WriteReference(QStringLiteral("EndPoint"), EndPoint.Get());
    WriteReference(QStringLiteral("StarPoint"), StarPoint.Get());
}

void TDSpring::XMLRead()
{
    TDTrace::XMLRead();
    // A page without the key reads -1, which the clamp turns into 0 turns.
    SetCircleCount(ReadInteger(QStringLiteral("CircleCount"), kStoredCircleCount));
    // Lengths that are no finite numbers would put every node out of reach.
    const auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
    R = finite(ReadFloat(QStringLiteral("R"), 0));
    HeadL = finite(ReadFloat(QStringLiteral("HeadL"), 0));
    EndL = finite(ReadFloat(QStringLiteral("EndL"), 0));
    EndPoint.Reset(ReadPointerKey<TDPoint>(QStringLiteral("EndPoint")));
    StarPoint.Reset(ReadPointerKey<TDPoint>(QStringLiteral("StarPoint")));
}
