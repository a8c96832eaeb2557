/*
 * Builds solids of revolution on a TGLRevolutionSolid node, and the circle that one profile point
 * traces about the solid's axis. Each derived class gathers profile positions in its Draw, either
 * the valid points of PointD or a trace's samples. It hands them to SetProfile, which rewrites
 * them as (radius, height) nodes in an axis-aligned frame, and then lets the base Draw set the
 * start and stop angles. Grow and the frame-clock handler go back through Draw, so the swept angle
 * follows RotateK. UpdateProperty pushes the spline mode, end faces and colours to the node, and
 * TDCircleRotate reads the node frame that the solid's last SetProfile left.
 */
#include "objects/solids/Revolution.h"

#include "model/Page.h"
#include "objects/points/Line.h"
#include "objects/points/Point.h"
#include "objects/points/Trace.h"
#include "scene/GLPrimitives.h"
#include "scene/GLSolids.h"

#include <cmath>
#include <random>

namespace {

// Alpha every new solid starts with; XMLRead replaces it with the stored value.
constexpr double kRevolutionAlpha = 0.8;
constexpr int kRevolutionSlices = 64;
const TVector4f kNodeDirection(0, 0, 1, 0);
const TVector4f kWorldUp(0, 1, 0, 0);

TColor RandomColour()
{
    // Seeded once per process from the system random device, so each new solid draws a random
    // colour.
    static std::mt19937 generator{std::random_device{}()};
    // Each channel ranges from 0 to 254.
    std::uniform_int_distribution<int> channel(0, 254);
    const int r = channel(generator);
    const int g = channel(generator);
    const int b = channel(generator);
    return ColorFromRGB(r, g, b);
}

} // namespace

// --- TDRotateCube

TDRotateCube::TDRotateCube(TPage* owner, const std::type_info& cls)
    : TShapeObj(owner, cls), RevolutionSolid(Own(new TGLRevolutionSolid(CurrentDummy())))
{
    BrushStyle = TBrushStyle::bsSolid;
    SetBrushColor(RandomColour());
    SetAlpha(kRevolutionAlpha);
    // Transparent blending with no face culling lets both sides of the translucent surface show.
    TGLMaterial& m = RevolutionSolid->EditMaterial();
    m.BlendingMode = TGLBlendingMode::Transparency;
    m.FaceCulling = TGLFaceCulling::NoCull;
    RevolutionSolid->SetSlices(kRevolutionSlices);
    // These parts hold only until UpdateProperty replaces them with the parts RotateFace chooses.
    RevolutionSolid->SetParts(rspOutside | rspInside);
    RevolutionSolid->SetDirection(kNodeDirection);
    RevolutionSolid->SetOnProgress([this](double dt, double t) { OnProgress(dt, t); });
    SetText(owner->GiveName(QStringLiteral("旋转体"), QStringLiteral("A1A2A3")));
}

TDRotateCube::~TDRotateCube()
{
    delete RevolutionSolid;
}

TDLine* TDRotateCube::LiveAxis() const
{
    TDLine* axis = Axis.Get();
    // A reference that is set but whose line fails Valid counts as no axis, so a deleted axis
    // falls back to the world-y sweep.
    return axis && Valid(axis) ? axis : nullptr;
}

std::optional<TVector3f> TDRotateCube::SetProfile(const std::vector<TVector3f>& points)
{
    const TDLine* axis = LiveAxis();
    if (!axis) {
        // The raw positions, swept about the world's y axis.
        RevolutionSolid->SetPosition(TVector4f(0, 0, 0, 1));
        RevolutionSolid->SetUp(kWorldUp);
        RevolutionSolid->SetDirection(kNodeDirection);
        RevolutionSolid->SetNodes(points);
        return std::nullopt;
    }
    // The node frame has its origin at the axis point Va and its y axis along the axis direction.
    const TVector3f d = axis->Direction().toVector3D();
    const TVector3f o = axis->Va().toVector3D();
    RevolutionSolid->SetUp(TVector4f(d, 0));
    RevolutionSolid->SetPosition(TVector4f(o, 1));
    std::vector<TVector3f> nodes;
    nodes.reserve(points.size());
    std::optional<TVector3f> far;
    float farthest = 0;
    for (const TVector3f& p : points) {
        // h is the signed projection onto d and rho the perpendicular distance; e.g. o=(0,0,0),
        // d=(0,1,0), p=(3,2,0) give h=2, rho=3 and node (3,2,0).
        const float h = TVector3f::dotProduct(p - o, d);
        const float rho = (p - o - h * d).length();
        nodes.emplace_back(rho, h, 0);
        // The strict comparison starting from 0 means points with rho = 0 never become far, and
        // ties keep the earlier point.
        if (rho > farthest) {
            farthest = rho;
            far = p;
        }
    }
    // A profile on the axis sweeps nothing.
    if (!far)
        nodes.clear();
    RevolutionSolid->SetNodes(std::move(nodes));
    return far;
}

void TDRotateCube::Draw()
{
    // With fewer than two nodes (no profile, or a cleared one), the node's angles are left
    // untouched.
    if (RevolutionSolid->Nodes().size() < 2)
        return;
    const double sweep = RotateAng * RotateK;
    // The start angle is the smaller one whenever RotateK >= 0; e.g. StarAng=30, RotateAng=-90,
    // RotateK=0.5 give sweep -45, start -15 and stop 30.
    if (RotateAng >= 0) {
        RevolutionSolid->SetStartAngle(float(StarAng));
        RevolutionSolid->SetStopAngle(float(StarAng + sweep));
    } else {
        RevolutionSolid->SetStartAngle(float(StarAng + sweep));
        RevolutionSolid->SetStopAngle(float(StarAng));
    }
}

void TDRotateCube::Grow(double k)
{
    RotateK = k;
    // The qualified call skips a derived Draw that would rebuild the profile, so only the angles
    // move.
    TDRotateCube::Draw();
}

void TDRotateCube::OnProgress(double, double)
{
    Draw();
}

void TDRotateCube::SetSelected(bool value)
{
    TShapeObj::SetSelected(value);
    // Selection shows as ambient light in the brush colour; deselecting returns the ambient to
    // black.
    RevolutionSolid->EditMaterial().FrontProperties.Ambient =
        value ? ToVector(BrushColor()) : QVector4D(0, 0, 0, 1);
}

void TDRotateCube::UpdateProperty()
{
    RevolutionSolid->SetSplineMode(SmoothNode ? TGLRevolutionSpline::CubicSpline
                                              : TGLRevolutionSpline::Lines);
    // RotateFace true shows the outside only; false adds the start and stop caps.
    RevolutionSolid->SetParts(RotateFace ? rspOutside : rspOutside | rspStartFace | rspStopFace);
    TGLMaterial& m = RevolutionSolid->EditMaterial();
    m.FrontProperties.Diffuse = ToVector(BrushColor(), float(Alpha()));
    // Copied after the diffuse is set, so back faces get the same colour and alpha.
    m.BackProperties = m.FrontProperties;
    // One surface seen from both sides.
    m.TwoSidedLighting = true;
    RevolutionSolid->Visible = Visible();
    TShapeObj::UpdateProperty();
}

void TDRotateCube::XMLWrite(pugi::xml_node root)
{
    TShapeObj::XMLWrite(root);
    WriteFloat(QStringLiteral("Alpha"), Alpha(), 0);
    WriteFloat(QStringLiteral("StarAng"), StarAng, 0);
    // An absent key reads as a full turn.
    WriteFloat(QStringLiteral("RotateAng"), RotateAng, 360);
    WriteBool(QStringLiteral("SmoothNode"), SmoothNode, true);
    WriteBool(QStringLiteral("RotateFace"), RotateFace, false);
    // Writing LiveAxis stores no reference once the axis has left the page.
    WriteReference(QStringLiteral("Axis"), LiveAxis());
}

void TDRotateCube::XMLRead()
{
    TShapeObj::XMLRead();
    SetAlpha(ReadFloat(QStringLiteral("Alpha"), 0));
    SmoothNode = ReadBool(QStringLiteral("SmoothNode"), true);
    Axis.Reset(ReadPointerKey<TDLine>(QStringLiteral("Axis")));
    StarAng = ReadFloat(QStringLiteral("StarAng"), 0);
    // Files without RotateAng fall back to the MaxAng key, then to 360.
    RotateAng = ReadFloat(QStringLiteral("RotateAng"), ReadFloat(QStringLiteral("MaxAng"), 360));
    RotateFace = ReadBool(QStringLiteral("RotateFace"), false);
}

// --- TDRotateCubeByPoints

TDRotateCubeByPoints::TDRotateCubeByPoints(TPage* owner, const std::type_info& cls)
    : TDRotateCube(owner, cls)
{
}

TDRotateCubeByPoints::TDRotateCubeByPoints(TPage* owner, const QString& pPointerdata)
    : TDRotateCubeByPoints(owner)
{
    PointData = pPointerdata;
    // Parsing the index list fills PointD.
    Owner()->PointStringToArray(PointData, PointD);
}

TDRotateCubeByPoints::~TDRotateCubeByPoints() = default;

void TDRotateCubeByPoints::AddPoint(TDPoint* Point)
{
    if (!Point)
        return;
    // The whole list is parsed again after appending; e.g. "0-3-" plus point 7 gives "0-3-7-".
    PointData += QString::number(Point->Index()) + QLatin1Char('-');
    Owner()->PointStringToArray(PointData, PointD);
}

QString TDRotateCubeByPoints::PointsText() const
{
    QString text;
    for (const auto& p : PointD)
        if (Valid(p))
            text += p->Text();
    return text;
}

void TDRotateCubeByPoints::Draw()
{
    // This counts references, invalid ones included; if fewer than two valid points remain, the
    // profile has fewer than two nodes and the base Draw returns early.
    if (PointD.size() < 2) {
        RevolutionSolid->ClearNodes();
        return;
    }
    std::vector<TVector3f> points;
    for (const auto& p : PointD)
        if (Valid(p))
            points.push_back(p->Position().toVector3D());
    const std::optional<TVector3f> far = SetProfile(points);
    if (far && LiveAxis()) {
        const TVector3f d = LiveAxis()->Direction().toVector3D();
        const TVector3f o = LiveAxis()->Va().toVector3D();
        // The cross product d × (o − far) is normal to the plane through the axis and the farthest
        // point. Without an axis, or with every point on it, the direction stays as SetProfile
        // left it.
        RevolutionSolid->SetDirection(TVector4f(TVector3f::crossProduct(d, o - *far), 0));
    }
    TDRotateCube::Draw();
}

void TDRotateCubeByPoints::UpdateProperty()
{
    TDRotateCube::UpdateProperty();
    // Every property update shows the full sweep again, whatever Grow last set.
    RotateK = 1;
}

bool TDRotateCubeByPoints::Valid()
{
    // Points that left the page are dropped and PointData is rewritten to match, so the stored
    // string and PointD stay in step.
    Owner()->DeleteUnValidFromList(PointD);
    PointData = Owner()->PointArrayToString(PointD, QStringLiteral("-"));
    return PointD.size() > 1;
}

void TDRotateCubeByPoints::XMLWrite(pugi::xml_node root)
{
    TDRotateCube::XMLWrite(root);
    // Rebuilt before writing so the saved list matches PointD after deletions.
    PointData = Owner()->PointArrayToString(PointD, QStringLiteral("-"));
    WriteString(QStringLiteral("PointData"), PointData);
}

void TDRotateCubeByPoints::XMLRead()
{
    TDRotateCube::XMLRead();
    PointData = ReadKey(QStringLiteral("PointData"));
    Owner()->PointStringToArray(PointData, PointD);
}

// --- TDRotateCubeByTrace

TDRotateCubeByTrace::TDRotateCubeByTrace(TPage* owner, TDTrace* ATrace, const std::type_info& cls)
    : TDRotateCube(owner, cls), Trace(ATrace)
{
    // This holds only until UpdateProperty sets the parts from RotateFace.
    RevolutionSolid->SetParts(rspOutside);
}

void TDRotateCubeByTrace::TakeProfile()
{
    TDTrace* trace = Trace.Get();
    if (!trace || !Valid(trace)) {
        RevolutionSolid->ClearNodes();
        return;
    }
    std::vector<TVector3f> points;
    points.reserve(trace->pv.size());
    for (const TVector4f& v : trace->pv)
        points.push_back(v.toVector3D());
    // The node keeps its direction: a curve's profile starts where the last one did.
    const TVector4f direction = RevolutionSolid->Direction();
    SetProfile(points);
    // SetProfile sets kNodeDirection when there is no axis and leaves the direction alone
    // otherwise; restoring it makes both cases keep the saved direction.
    RevolutionSolid->SetDirection(direction);
}

void TDRotateCubeByTrace::Draw()
{
    TakeProfile();
    TDRotateCube::Draw();
}

void TDRotateCubeByTrace::UpdateProperty()
{
    if (TDTrace* trace = Trace.Get(); trace && Valid(trace))
        trace->Rebuild();
    TakeProfile();
    TDRotateCube::UpdateProperty();
}

bool TDRotateCubeByTrace::Valid()
{
    return TDRotateCube::Valid() && Valid(Trace);
}

void TDRotateCubeByTrace::XMLWrite(pugi::xml_node root)
{
    TDRotateCube::XMLWrite(root);
    WriteReference(QStringLiteral("Trace"), Trace.Get());
}

void TDRotateCubeByTrace::XMLRead()
{
    TDRotateCube::XMLRead();
    Trace.Reset(ReadPointerKey<TDTrace>(QStringLiteral("Trace")));
}

// --- TDCircleRotate

TDCircleRotate::TDCircleRotate(TPage* owner, TDPoint* APoint, TDRotateCubeByPoints* ACtrlObj,
                               const std::type_info& cls)
    : TDCircle(owner, cls), ControlPoint(APoint), CtrlObj(ACtrlObj)
{
    SetText(owner->GiveName(QStringLiteral("圆"), QStringLiteral("A1A2A3")));
}

bool TDCircleRotate::SourcesExist() const
{
    // The point must exist on the page, while the solid only has to be set.
    return ControlPoint && ControlPoint->Exists() && CtrlObj;
}

bool TDCircleRotate::CalculateDirectionPositionRadius()
{
    const TDPoint* point = ControlPoint.Get();
    const TDRotateCubeByPoints* solid = CtrlObj.Get();
    if (!point || !solid)
        return false;
    const double oldR = R;
    const TVector3f p = point->Position().toVector3D();
    // The node's position and up vector are the ones the solid's last SetProfile gave, not the
    // axis's current state.
    const TGLRevolutionSolid& node = *solid->RevolutionSolid;
    const TVector3f o = node.Position().toVector3D();
    if (const TDLine* axis = solid->LiveAxis()) {
        const TVector3f d = node.Up().toVector3D().normalized();
        // This is the projection of p onto the line through o along d; the circle's centre is that
        // foot and its radius the distance from p.
        const TVector3f foot = o + TVector3f::dotProduct(p - o, d) * d;
        Position = TVector4f(foot, 0);
        R = (p - foot).length();
        SetDirection(TVector4f(axis->Direction().toVector3D().normalized(), 0));
    } else {
        // With o at the origin, as SetProfile sets it without an axis, the centre lies on the
        // world y axis at p's height; e.g. p=(3,2,1) gives centre (0,2,0) and R=√10≈3.16.
        Position = TVector4f(o.x(), p.y(), o.z(), 0);
        R = (p - Position.toVector3D()).length();
        SetDirection(TVector4f(0, -1, 0, 0));
    }
    TDCircle::CalculateDirectionPositionRadius();
    // Only a change of radius is reported; a move of the centre or direction alone answers false.
    return R != oldR;
}

void TDCircleRotate::OnProgress(double, double)
{
    Draw();
}

bool TDCircleRotate::Valid()
{
    // Both sources must also be valid.
    return TDCircle::Valid() && Valid(ControlPoint) && Valid(CtrlObj);
}

void TDCircleRotate::XMLWrite(pugi::xml_node root)
{
    TDCircle::XMLWrite(root);
    WriteReference(QStringLiteral("ControlPoint"), ControlPoint.Get());
    WriteReference(QStringLiteral("CtrlObj"), CtrlObj.Get());
}

void TDCircleRotate::XMLRead()
{
    TDCircle::XMLRead();
    ControlPoint.Reset(ReadPointerKey<TDPoint>(QStringLiteral("ControlPoint")));
    CtrlObj.Reset(ReadPointerKey<TDRotateCubeByPoints>(QStringLiteral("CtrlObj")));
    // The circle is always drawn unfilled, whatever brush style was stored.
    BrushStyle = TBrushStyle::bsClear;
}
