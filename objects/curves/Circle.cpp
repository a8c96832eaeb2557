/*
 * Draws a circle or arc two ways: as a trace of nodes for the outline, and as a TGLDisk "ring" for
 * the fill. TDCircle::Rebuild runs the steps in a set order. First the subclass's
 * CalculateDirectionPositionRadius sets Position, R, direction and up, then the base puts the ring
 * just behind the centre. Next the angle texts are evaluated, existence is decided, and the ring
 * and the nodes are built. TDCircle1P takes a centre and a radius text, TDCircle2P a centre and a
 * control point, TDCircle3P the circle through three points, and TDCircleM its radius from a
 * measure or another circle. Each subclass saves its source references and texts to XML and
 * redraws from OnProgress.
 */
#include "objects/curves/Circle.h"

#include "model/Page.h"
#include "model/ViewContext.h"
#include "objects/panels/Caculate.h"
#include "objects/panels/Measure.h"
#include "objects/points/Line.h"
#include "scene/GLCamera.h"
#include "scene/GLMesh.h"
#include "scene/GLPrimitives.h"

#include <QQuaternion>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// $4080FF: an orange brush.
constexpr TColor kCircleBrush = 0x4080FF;
// Slices the fill disk is split into around its sweep.
constexpr int kRingSlices = 60;
// A fill disk above this opacity is drawn opaque.
constexpr double kOpaqueAlpha = 0.7;
// The fill lies this far behind the outline, seen from the camera.
constexpr float kBehindOffset = 0.1f;
// Bounds the nodes of one sweep whatever the radius (about 0.1° apart at most).
constexpr int kMaxNodes = 3600;
// Two points closer than this leave the two-point circle's up direction as it was.
constexpr double kMinUpRadius = 0.1;

// w = 0, so adding the result to a point (w = 1) keeps a point.
TVector4f AsDirection(const TVector3f& v)
{
    return TVector4f(v, 0.0f);
}

TVector3f Unit(const TVector3f& v)
{
    return v.normalized();
}

// Compares x, y and z only; w is ignored.
bool Moved(const TVector4f& a, const TVector4f& b)
{
    return !TShapeObj::SameVectorXYZ(a, b);
}

// The normal of a line, or of two points when source is a point; nothing without one.
std::optional<TVector3f> DirectionOf(const TShapeObj* source, const TDPoint* second)
{
    // A line source gives its own direction, and second is then ignored.
    if (const auto* line = dynamic_cast<const TDLine*>(source))
        return line->Direction().toVector3D();
    const auto* first = dynamic_cast<const TDPoint*>(source);
    // A point source needs a second point; any other source gives no normal. Coincident points
    // normalize to a null vector, which callers reject.
    if (!first || !second)
        return std::nullopt;
    return Unit((second->Position() - first->Position()).toVector3D());
}

} // namespace

// --- TDCircle

TDCircle::TDCircle(TPage* owner, const std::type_info& cls)
    : TDTrace(owner, cls), ring(Own(new TGLDisk(CurrentDummy())))
{
    // Used only when PointCountAuto is off and PointCount is not positive (see NodeCount).
    DefaultPointCount = 361;
    PointCountAuto = true;
    BrushStyle = TBrushStyle::bsClear;
    SetBrushColor(kCircleBrush);
    SetAlpha(0.2);
    ring->SetSlices(kRingSlices);
    ring->SetOuterRadius(0.05f);
    // Transparent blending with no culling keeps the fill visible from both faces.
    ring->EditMaterial().BlendingMode = TGLBlendingMode::Transparency;
    ring->EditMaterial().FaceCulling = TGLFaceCulling::NoCull;
    ring->Pickable = false;
    // The ring is the circle's fill; the trace's polygon of the nodes would cover it.
    SetMeshVisible(false);
    // The ring starts in the circle's frame; SetDirection and SetUp keep it in step afterwards.
    ring->SetDirection(FDirection);
    ring->SetUp(FUp);
    // The default brush is bsClear, so a new circle shows no fill.
    UpdateRingVisibility();
    ReSetLineColorWidth();
}

TDCircle::~TDCircle()
{
    delete ring;
}

void TDCircle::SetDirection(const TVector4f& value)
{
    // An unchanged value skips the ring update.
    if (SameVectorXYZ(value, FDirection))
        return;
    FDirection = value;
    ring->SetDirection(value);
}

void TDCircle::SetUp(const TVector4f& value)
{
    if (SameVectorXYZ(value, FUp))
        return;
    FUp = value;
    ring->SetUp(value);
}

void TDCircle::SetExists(bool value)
{
    TDTrace::SetExists(value);
    UpdateRingVisibility();
}

void TDCircle::SetVisible(bool value)
{
    TDTrace::SetVisible(value);
    UpdateRingVisibility();
}

void TDCircle::UpdateRingVisibility()
{
    // Called after the base setters so that it reads the updated LineDummy visibility.
    ring->Visible = BrushStyle == TBrushStyle::bsSolid && LineDummy->Visible;
}

double TDCircle::EvalText(const QString& text) const
{
    double value = 0;
    // Empty, unparsable or non-finite text counts as 0, so an empty angle text gives a zero sweep.
    if (text.isEmpty() || !TDCaculate::CaculateALLParam(*Owner(), text, value) ||
        !std::isfinite(value))
        return 0;
    return value;
}

bool TDCircle::UsesPageVar(const QString& text) const
{
    return TDCaculate::HasAminateVar(*Owner(), text);
}

bool TDCircle::CalculateDirectionPositionRadius()
{
    ring->SetPosition(BehindPosition());
    // The base changes no radius; subclasses return whether R changed.
    return false;
}

TVector4f TDCircle::BehindPosition() const
{
    // Without a camera or a parent frame, the ring stays at the centre.
    const TGLCamera* camera = View().Parts().GLCamera1;
    const TGLBaseSceneObject* frame = ring->Parent();
    if (!camera || !frame)
        return Position;
    const TVector4f eye =
        frame->AbsoluteToLocal(TVector4f(camera->AbsolutePosition().toVector3D(), 1));
    // Points from the eye through the centre. If the eye is at the centre this is null and the
    // offset vanishes.
    const TVector3f away = Unit((Position - eye).toVector3D());
    return Position + AsDirection(away * kBehindOffset);
}

double TDCircle::FoldCenterAng(double value)
{
    // Values up to 360, negatives and NaN pass unchanged. Larger values are rounded to thousandths
    // and taken modulo 360. For example, 725.5 gives 5.5, and 720 gives 0, which becomes 360 so
    // that a whole number of turns stays a full circle.
    if (!(value > 360))
        return value;
    const double folded = std::fmod(std::nearbyint(1000 * value), 360000.0) / 1000;
    return folded == 0 ? 360 : folded;
}

int TDCircle::NodeCount() const
{
    // A non-positive manual count falls back to DefaultPointCount, and either count is kept within
    // 1..3600.
    if (!PointCountAuto)
        return std::clamp(PointCount > 0 ? PointCount : DefaultPointCount, 1, kMaxNodes);
    // The count is radius (at least 1) times sweep over 18, within 50..3600. For example, R 10 and
    // 360° give 200 nodes, while R 0.5 and 360° give 20, raised to 50.
    const double n = std::nearbyint(std::max(R, 1.0) * std::abs(CenterAng) / 18);
    return int(std::clamp(n, 50.0, double(kMaxNodes)));
}

void TDCircle::EvaluateAngles()
{
    // Only the centre angle is folded; the start angle and inner radius are used as evaluated.
    CenterAng = FoldCenterAng(EvalText(CenterAngStr));
    StarAng = EvalText(StarAngStr);
    InnerRadius = EvalText(InnerRadiusStr);
}

void TDCircle::PlaceRing()
{
    // The disk sweeps counter-clockwise from its x axis; the outline runs clockwise from
    // Up, so the same sector starts at 90 - StarAng - CenterAng on the disk.
    ring->SetInnerRadius(float(InnerRadius));
    ring->SetOuterRadius(float(R));
    ring->SetStartAngle(float(90 - StarAng - CenterAng));
    ring->SetSweepAngle(float(CenterAng));
}

void TDCircle::BuildNodes()
{
    const int n = NodeCount();
    if (PointCountAuto)
        PointCount = n;
    const TVector3f d = Unit(FDirection.toVector3D());
    const TVector3f u = FUp.toVector3D();
    // Up is projected into the circle's plane. When Up is along the normal or null, a
    // perpendicular taken from the x axis (or the y axis when the normal is near x) stands in for
    // it.
    TVector3f y = Unit(u - TVector3f::dotProduct(u, d) * d);
    if (y.isNull())
        y = Unit(TVector3f::crossProduct(d, std::abs(d.x()) < 0.9f ? TVector3f(1, 0, 0)
                                                                   : TVector3f(0, 1, 0)));
    const TVector3f x = TVector3f::crossProduct(y, d);
    // Degrees to radians. The step spreads the sweep over n intervals.
    const double start = StarAng * std::numbers::pi / 180;
    const double step = CenterAng / 360 * 2 * std::numbers::pi / n;
    pv.clear();
    // n + 1 nodes close both ends of the sweep. For a full circle with n 200, node 200 lands back
    // on node 0.
    for (int i = 0; i <= n; ++i) {
        // At angle 0 the offset is R along y (Up), and growing angles turn toward x.
        const double b = -(start + i * step - std::numbers::pi / 2);
        const TVector3f offset = float(R * std::cos(b)) * x + float(R * std::sin(b)) * y;
        AddNode(Position + AsDirection(offset));
    }
}

void TDCircle::Rebuild()
{
    // The geometry comes first, so that R is current when existence is tested.
    CalculateDirectionPositionRadius();
    EvaluateAngles();
    // A missing or nonexistent source, or a radius that is zero, negative or non-finite, hides the
    // circle. Its old nodes then stay untouched.
    const bool exists = SourcesExist() && std::isfinite(R) && R > 0;
    // SetExists is called only on a change, since it also refreshes the ring's visibility.
    if (exists != Exists())
        SetExists(exists);
    if (!exists)
        return;
    PlaceRing();
    BuildNodes();
    TDTrace::Rebuild();
    AddTailNodes();
}

void TDCircle::Draw()
{
    // Every draw rebuilds the geometry from the sources.
    Rebuild();
    TDTrace::Draw();
}

void TDCircle::UpdateProperty()
{
    UpdateRingVisibility();
    // Only a solid brush colours the ring. With the default alpha 0.2 it blends, and above 0.7 it
    // is drawn opaque.
    if (BrushStyle == TBrushStyle::bsSolid) {
        SetSceneObjectColor(*ring, BrushColor(), Alpha());
        ring->EditMaterial().FaceCulling = TGLFaceCulling::NoCull;
        ring->EditMaterial().BlendingMode =
            Alpha() <= kOpaqueAlpha ? TGLBlendingMode::Transparency : TGLBlendingMode::Opaque;
    }
    TDTrace::UpdateProperty();
}

void TDCircle::XMLWrite(pugi::xml_node root)
{
    TDTrace::XMLWrite(root);
    WriteString(QStringLiteral("StarAngStr"), StarAngStr);
    WriteString(QStringLiteral("CenterAngStr"), CenterAngStr);
    WriteString(QStringLiteral("InnerRadiusStr"), InnerRadiusStr);
    WriteString(QStringLiteral("Shape"), Shape);
    WriteVector4f(QStringLiteral("Position"), Position, TVector4f(0, 0, 0, 1));
    // A non-finite radius is stored as 0.
    WriteFloat(QStringLiteral("R"), std::isfinite(R) ? R : 0, 0);
}

void TDCircle::XMLRead()
{
    TDTrace::XMLRead();
    StarAngStr = ReadKey(QStringLiteral("StarAngStr"));
    CenterAngStr = ReadKey(QStringLiteral("CenterAngStr"));
    InnerRadiusStr = ReadKey(QStringLiteral("InnerRadiusStr"));
    Shape = ReadKey(QStringLiteral("Shape"));
    Position = ReadVector4f(QStringLiteral("Position"), TVector4f(0, 0, 0, 1));
    R = ReadFloat(QStringLiteral("R"), 0);
}

TShapeObj* TDCircle::AddCopy(TPage& page, TDCircle* copy)
{
    // The copy keeps its own name through Assign, which would overwrite it.
    const QString name = copy->Text();
    copy->Assign(*this);
    copy->SetText(name);
    // Assign stores these without their accessors, which show or hide the parts.
    copy->SetVisible(Visible());
    if (ShowText()) {
        if (!DisplayText().isEmpty())
            copy->SetDisplayText(page.GiveTraceName(DisplayText(), QStringLiteral("A/")));
        copy->SetShowText(true);
    }
    copy->SetAlpha(Alpha());
    copy->StarAngStr = StarAngStr;
    copy->CenterAngStr = CenterAngStr;
    copy->InnerRadiusStr = InnerRadiusStr;
    copy->DefaultCenterAng = DefaultCenterAng;
    copy->Shape = Shape;
    copy->PointCountAuto = PointCountAuto;
    copy->PointCount = PointCount;
    // Records the copy in CloneObj before it is added to the page.
    CloneObj.Reset(copy);
    return page.Add(copy);
}

// --- TDCircle1P

TDCircle1P::TDCircle1P(TPage* owner, TDPoint* pCenter, double pR, double pCentAng, double pStarAng,
                       const std::type_info& cls)
    : TDCircle(owner, cls), RStr(QString::number(std::round(pR * 1000) / 1000))
{
    // R keeps the exact radius, while RStr holds it rounded to 3 decimals. For example, 2.34567 is
    // shown as "2.346".
    R = pR;
    StarAngStr = QString::number(pStarAng);
    CenterAngStr = QString::number(pCentAng);
    // The normal is z on 2D pages and on pages without YUp; otherwise it is y.
    SetDirection(owner->is2D() || !owner->YUp ? TVector4f(0, 0, 1, 0) : TVector4f(0, 1, 0, 0));
    SetCenter(pCenter);
    // Without a centre there is nothing to draw yet.
    if (pCenter) {
        SetText(QStringLiteral("圆") + pCenter->Text());
        Draw();
    }
}

void TDCircle1P::SetCenter(TDPoint* value)
{
    FCenter.Reset(value);
    if (value)
        LastCenter = value->Position();
}

void TDCircle1P::SetVector1(TShapeObj* value)
{
    FVector1.Reset(value);
    // Any source, line or point, turns on the line-based normal. A line needs no second point, so
    // Vector2 is dropped.
    DirectionIsLine = value != nullptr;
    if (dynamic_cast<TDLine*>(value))
        Vector2.Reset();
}

bool TDCircle1P::SourcesExist() const
{
    return Center() && Center()->Exists();
}

bool TDCircle1P::CalculateDirectionPositionRadius()
{
    if (Center())
        Position = Center()->Position();
    return TDCircle::CalculateDirectionPositionRadius();
}

void TDCircle1P::UpdateRadius()
{
    if (!RStr.isEmpty())
        R = EvalText(RStr);
}

void TDCircle1P::Draw()
{
    // A valid line in VectorUp overrides Up on each draw.
    if (const auto* up = dynamic_cast<TDLine*>(VectorUp.Get()); up && Valid(up))
        SetUp(up->Direction());
    const bool centreMoved = Center() && Moved(Center()->Position(), LastCenter);
    // The radius text is re-evaluated only for animated texts or a moved centre; otherwise R keeps
    // its value.
    if (FHasAminateVar || centreMoved)
        UpdateRadius();
    // Updated after the comparison, so each move is seen exactly once.
    if (Center())
        LastCenter = Center()->Position();
    TDCircle::Draw();
    ApplyNormalSource();
}

void TDCircle1P::ApplyNormalSource()
{
    if (!DirectionIsLine)
        return;
    // A null normal (coincident points) leaves the direction as it was.
    if (const auto normal = DirectionOf(Vector1(), Vector2.Get()); normal && !normal->isNull())
        SetDirection(AsDirection(*normal));
}

void TDCircle1P::UpdateProperty()
{
    TDCircle::UpdateProperty();
    // Once set, the flag stays set; later property updates never clear it.
    FHasAminateVar =
        FHasAminateVar || UsesPageVar(RStr) || UsesPageVar(CenterAngStr) || UsesPageVar(StarAngStr);
}

void TDCircle1P::OnProgress(double, double)
{
    Draw();
}

TDCircle1P* TDCircle1P::NewAbout(TPage& page, TDPoint* centre) const
{
    // Virtual, so a clone of a TDCircleM is built as a TDCircleM.
    return new TDCircle1P(&page, centre, R);
}

TShapeObj* TDCircle1P::AddClone(TPage& page, double dx, double dy, double dz, bool)
{
    if (!Valid())
        return nullptr;
    // The centre is cloned (offset by dx, dy, dz) once per page. Angles, fill and point count
    // follow in AddCopy.
    TDCircle1P* copy = NewAbout(page, Center()->CloneOnce(page, dx, dy, dz));
    copy->RStr = RStr;
    copy->R = R;
    copy->SetDirection(Direction());
    copy->SetUp(Up());
    return AddCopy(page, copy);
}

TShapeObj* TDCircle1P::Ownered(TShapeObj* subObj)
{
    // The centre is claimed by returning it; anything else goes to the base.
    if (subObj && subObj == Center())
        return subObj;
    return TDCircle::Ownered(subObj);
}

bool TDCircle1P::Valid()
{
    if (!TDCircle::Valid() || !Valid(FCenter))
        return false;
    if (!DirectionIsLine)
        return true;
    // A point-based normal also needs its second point.
    return Valid(FVector1) && (!dynamic_cast<TDPoint*>(Vector1()) || Vector2);
}

void TDCircle1P::XMLWrite(pugi::xml_node root)
{
    TDCircle::XMLWrite(root);
    WriteReference(QStringLiteral("Center"), Center());
    WriteString(QStringLiteral("RStr"), RStr);
    WriteVector4f(QStringLiteral("Direction"), Direction(), TVector4f(0, 0, 0, 1));
    WriteVector4f(QStringLiteral("Up"), Up(), TVector4f(0, 0, 0, 1));
    WriteReference(QStringLiteral("Vector1"), Vector1());
    WriteReference(QStringLiteral("Vector2"), Vector2.Get());
    WriteReference(QStringLiteral("VectorUp"), VectorUp.Get());
}

void TDCircle1P::XMLRead()
{
    TDCircle::XMLRead();
    SetCenter(ReadPointerKey<TDPoint>(QStringLiteral("Center")));
    RStr = ReadKey(QStringLiteral("RStr"));
    SetDirection(ReadVector4f(QStringLiteral("Direction"), TVector4f(0, 0, 0, 1)));
    SetUp(ReadVector4f(QStringLiteral("Up"), TVector4f(0, 0, 0, 1)));
    Vector2.Reset(ReadPointerKey<TDPoint>(QStringLiteral("Vector2")));
    VectorUp.Reset(ReadPointerKey<TShapeObj>(QStringLiteral("VectorUp")));
    // Read last, after Vector2, so that a stored line source drops any stored Vector2 and
    // DirectionIsLine follows the source.
    SetVector1(ReadPointerKey<TShapeObj>(QStringLiteral("Vector1")));
}

// --- TDCircle2P

TDCircle2P::TDCircle2P(TPage* owner, TDPoint* pCenterPoint, TDPoint* pCtrPoint,
                       const std::type_info& cls)
    : TDCircle(owner, cls), FCenter(pCenterPoint), FControlPoint(pCtrPoint)
{
    // With Up along a radius such as (1, 0, 0), a 90° turn moves the normal from z to -y. The
    // circle then lies flat on pages where y is up.
    if (owner->is3D() && owner->YUp)
        TurnAngStr = QStringLiteral("90");
    if (pCenterPoint && pCtrPoint)
        SetText(QStringLiteral("圆") + pCenterPoint->Text() + pCtrPoint->Text());
}

bool TDCircle2P::SourcesExist() const
{
    return Center() && ControlPoint() && Center()->Exists() && ControlPoint()->Exists();
}

bool TDCircle2P::CalculateDirectionPositionRadius()
{
    // Recomputed on every call, unlike TDCircle1P's flag, which sticks once set.
    FHasAminateVar =
        UsesPageVar(CenterAngStr) || UsesPageVar(StarAngStr) || UsesPageVar(TurnAngStr);
    // An empty turn text keeps the last turn angle.
    if (!TurnAngStr.isEmpty())
        FTurnAng = EvalText(TurnAngStr);
    if (!Center() || !ControlPoint())
        return false;
    const double oldR = R;
    Position = Center()->Position();
    Ctrlpv = ControlPoint()->Position();
    const TVector3f radius = (Ctrlpv - Position).toVector3D();
    R = radius.length();
    // A control point within 0.1 of the centre leaves Up unchanged, so the frame does not flip on
    // tiny radii.
    if (R > kMinUpRadius)
        SetUp(AsDirection(Unit(radius)));
    // The plane holds the radius: the page plane's normal, turned about Up by the turn angle.
    const TVector3f up = Unit(Up().toVector3D());
    TVector3f normal(0, 0, 1);
    // The page normal is made perpendicular to Up. When Up lies along z, Up × x, which is y for Up
    // (0, 0, 1), is used instead.
    normal = normal - TVector3f::dotProduct(normal, up) * up;
    if (normal.isNull())
        normal = TVector3f::crossProduct(up, TVector3f(1, 0, 0));
    normal = QQuaternion::fromAxisAndAngle(up, float(FTurnAng)).rotatedVector(Unit(normal));
    SetDirection(AsDirection(normal));
    TDCircle::CalculateDirectionPositionRadius();
    // Reports whether the radius changed.
    return R != oldR;
}

void TDCircle2P::Draw()
{
    CalculateDirectionPositionRadius();
    if (FHasAminateVar)
        UpdateProperty();
    TDCircle::Draw();
}

void TDCircle2P::OnProgress(double, double)
{
    Draw();
}

TShapeObj* TDCircle2P::AddClone(TPage& page, double dx, double dy, double dz, bool)
{
    if (!Valid())
        return nullptr;
    TDPoint* centre = Center()->CloneOnce(page, dx, dy, dz);
    auto* copy = new TDCircle2P(&page, centre, ControlPoint()->CloneOnce(page, dx, dy, dz));
    copy->TurnAngStr = TurnAngStr;
    copy->SetUp(Up());
    return AddCopy(page, copy);
}

bool TDCircle2P::FollowsPointAtOnce(const TShapeObj& point) const
{
    // The circle depends directly on its centre and its control point.
    return Center() == &point || ControlPoint() == &point;
}

TShapeObj* TDCircle2P::Ownered(TShapeObj* subObj)
{
    if (subObj && (subObj == Center() || subObj == ControlPoint()))
        return subObj;
    return TDCircle::Ownered(subObj);
}

bool TDCircle2P::Valid()
{
    return TDCircle::Valid() && Valid(FCenter) && Valid(FControlPoint);
}

void TDCircle2P::XMLWrite(pugi::xml_node root)
{
    TDCircle::XMLWrite(root);
    WriteReference(QStringLiteral("Center"), Center());
    WriteReference(QStringLiteral("ControlPoint"), ControlPoint());
    WriteString(QStringLiteral("TurnAngStr"), TurnAngStr);
}

void TDCircle2P::XMLRead()
{
    TDCircle::XMLRead();
    SetCenter(ReadPointerKey<TDPoint>(QStringLiteral("Center")));
    SetControlPoint(ReadPointerKey<TDPoint>(QStringLiteral("ControlPoint")));
    TurnAngStr = ReadKey(QStringLiteral("TurnAngStr"));
}

// --- TDCircle3P

namespace {

const QString kPointKeys[3] = {QStringLiteral("Point1"), QStringLiteral("Point2"),
                               QStringLiteral("Point3")};

// The angle between two vectors in degrees.
double AngleDeg(const TVector3f& a, const TVector3f& b)
{
    const double c = TVector3f::dotProduct(a.normalized(), b.normalized());
    return std::acos(std::clamp(c, -1.0, 1.0)) * 180 / std::numbers::pi;
}

} // namespace

TDCircle3P::TDCircle3P(TPage* owner, TDPoint* P1, TDPoint* P2, TDPoint* P3,
                       const std::type_info& cls)
    : TDCircle(owner, cls), FPoints{P1, P2, P3}
{
    // The sweep is derived from the three points unless a stored file turns this off.
    DefaultCenterAng = true;
    if (P1 && P2 && P3)
        SetText(QStringLiteral("弧") + P1->Text() + P2->Text() + P3->Text());
    // Records the starting positions so that OnProgress sees no move at first.
    PointsMoved();
}

bool TDCircle3P::SourcesExist() const
{
    return std::ranges::all_of(FPoints, [](const auto& p) { return p && p->Exists(); });
}

bool TDCircle3P::CalculateDirectionPositionRadius()
{
    if (!Point(0) || !Point(1) || !Point(2))
        return false;
    const double oldR = R;
    const TVector3f p1 = Point(0)->Position().toVector3D();
    const TVector3f p2 = Point(1)->Position().toVector3D();
    const TVector3f p3 = Point(2)->Position().toVector3D();
    // Normal of the plane through the points. u and v lie in that plane, perpendicular to the
    // chords p1p2 and p2p3.
    const TVector3f n = Unit(TVector3f::crossProduct(p3 - p1, p2 - p1));
    const TVector3f u = TVector3f::crossProduct(n, p2 - p1);
    const TVector3f v = TVector3f::crossProduct(n, p3 - p2);
    const TVector3f w = TVector3f::crossProduct(u, v);
    const float ww = w.lengthSquared();
    // Collinear (or coincident) points have no circumcircle: the circle stops existing.
    if (n.isNull() || !(ww > 0)) {
        // A zero radius makes Rebuild mark the circle as nonexistent.
        R = 0;
        return R != oldR;
    }
    const TVector3f m12 = (p1 + p2) / 2;
    const TVector3f m23 = (p2 + p3) / 2;
    // Solves m12 + t·u = m23 + s·v, the point where the two chord bisectors meet.
    const float t = TVector3f::dotProduct(TVector3f::crossProduct(m23 - m12, v), w) / ww;
    const TVector3f c = m12 + t * u;
    Position = TVector4f(c, 1);
    R = (c - p1).length();
    SetDirection(AsDirection(n));
    SetUp(AsDirection(p1 - c));
    if (DefaultCenterAng) {
        // The angle from p1 to p3 is taken about the centre. Take p1 (1,0,0), p2 (0,1,0) and p3
        // (0,-1,0): the centre is the origin, R is 1 and alpha is 90. Here p2 lies on the centre's
        // side of chord p1p3, so the arc through it is the long one, 270.
        double alpha = AngleDeg(p1 - c, p3 - c);
        const TVector3f side = Unit(TVector3f::crossProduct(c - p1, p3 - p1));
        if (TVector3f::dotProduct(Unit(TVector3f::crossProduct(p2 - p1, p3 - p1)), side) > 0)
            alpha = 360 - alpha;
        // The sweep is stored as text with 15 significant digits, and EvaluateAngles reads it
        // back.
        CenterAngStr = QString::number(alpha, 'g', 15);
    }
    TDCircle::CalculateDirectionPositionRadius();
    return R != oldR;
}

bool TDCircle3P::PointsMoved()
{
    bool moved = false;
    for (int i = 0; i < 3; ++i) {
        if (!Point(i))
            continue;
        // The short-circuit skips later comparisons, but every point's last position is still
        // refreshed.
        moved = moved || Moved(Point(i)->Position(), FLastPositions[i]);
        FLastPositions[i] = Point(i)->Position();
    }
    return moved;
}

void TDCircle3P::OnProgress(double, double)
{
    // Redraws only when a point moved or a text uses a page variable.
    if (PointsMoved() || FHasAminateVar)
        Draw();
}

TShapeObj* TDCircle3P::AddClone(TPage& page, double dx, double dy, double dz, bool)
{
    if (!Valid())
        return nullptr;
    TDPoint* copies[3];
    for (int i = 0; i < 3; ++i)
        copies[i] = Point(i)->CloneOnce(page, dx, dy, dz);
    return AddCopy(page, new TDCircle3P(&page, copies[0], copies[1], copies[2]));
}

TShapeObj* TDCircle3P::Ownered(TShapeObj* subObj)
{
    if (subObj &&
        std::ranges::any_of(FPoints, [subObj](const auto& p) { return p.Get() == subObj; }))
        return subObj;
    return TDCircle::Ownered(subObj);
}

bool TDCircle3P::Valid()
{
    return TDCircle::Valid() &&
           std::ranges::all_of(FPoints, [this](const auto& p) { return Valid(p); });
}

void TDCircle3P::XMLWrite(pugi::xml_node root)
{
    TDCircle::XMLWrite(root);
    for (int i = 0; i < 3; ++i)
        WriteReference(kPointKeys[i], Point(i));
    WriteBool(QStringLiteral("DefaultCenterAng"), DefaultCenterAng, true);
}

void TDCircle3P::XMLRead()
{
    TDCircle::XMLRead();
    for (int i = 0; i < 3; ++i)
        SetPoint(i, ReadPointerKey<TDPoint>(kPointKeys[i]));
    DefaultCenterAng = ReadBool(QStringLiteral("DefaultCenterAng"), true);
    // Re-records the positions of the points just read, so loading does not count as a move.
    PointsMoved();
}

// --- TDCircleM

TDCircleM::TDCircleM(TPage* owner, TDPoint* pCenter, TShapeObj* pRefer, const std::type_info& cls)
    : TDCircle1P(owner, nullptr, 0, 360, 0, cls), Refer(pRefer)
{
    // The centre is set only after the base constructor, so that constructor skips its Draw.
    // Unlike TDCircle1P, the normal here ignores YUp.
    SetDirection(owner->is2D() ? TVector4f(0, 0, 1, 0) : TVector4f(0, 1, 0, 0));
    SetCenter(pCenter);
    R = ReferValue();
    RStr = QString::number(R);
    if (pCenter)
        SetText(QStringLiteral("圆") + pCenter->Text());
}

double TDCircleM::ReferValue() const
{
    // A measure gives its value and a circle its radius. Any other reference gives 0, which makes
    // the circle nonexistent.
    if (const auto* measure = dynamic_cast<const TDMeasure*>(Refer.Get()))
        return measure->DataValue();
    if (const auto* circle = dynamic_cast<const TDCircle*>(Refer.Get()))
        return circle->R;
    return 0;
}

TDCircle1P* TDCircleM::NewAbout(TPage& page, TDPoint* centre) const
{
    return new TDCircleM(&page, centre, Refer.Get());
}

void TDCircleM::UpdateRadius()
{
    // Ignores RStr: the radius always follows the reference.
    R = ReferValue();
}

bool TDCircleM::CalculateDirectionPositionRadius()
{
    // Read before the base call, then compared with the R it left, to report a change.
    const double value = ReferValue();
    TDCircle1P::CalculateDirectionPositionRadius();
    const bool changed = value != R;
    R = value;
    return changed;
}

void TDCircleM::OnProgress(double, double)
{
    const bool centreMoved = Center() && Moved(Center()->Position(), LastCenter);
    // Redraws on a centre move or a changed reference value.
    if (centreMoved || ReferValue() != R)
        Draw();
}

TShapeObj* TDCircleM::Ownered(TShapeObj* subObj)
{
    if (subObj && subObj == Refer.Get())
        return subObj;
    return TDCircle1P::Ownered(subObj);
}

bool TDCircleM::Valid()
{
    return TDCircle1P::Valid() && Valid(Refer);
}

void TDCircleM::XMLWrite(pugi::xml_node root)
{
    TDCircle1P::XMLWrite(root);
    WriteReference(QStringLiteral("Refer"), Refer.Get());
}

void TDCircleM::XMLRead()
{
    TDCircle1P::XMLRead();
    Refer.Reset(ReadPointerKey<TShapeObj>(QStringLiteral("Refer")));
}
