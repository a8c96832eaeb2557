/*
 * Implements the view services over a TViewScene: viewport size, the pixels-per-unit measurement,
 * the visible edges, screen and world conversions, switching between the 2D and 3D views, zoom,
 * turn and pan steps, and the message log. Most methods read or change the camera GLCamera1, the
 * yaw and pitch nodes GLDummyJin and GLDummyWei and the grid node. When a page is set they keep
 * its D2D3, YUp, GridMode and LabPositionChange flags in step. Zoom and scale changes measure
 * PixPerUnit before and after the change, so the edge methods use the new scale. Page accesses are
 * guarded by null checks, so the context also works with no page set.
 */
#include "model/SceneViewContext.h"

#include "model/Page.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace {

// PixPerUnit never reaches 0: callers divide by it.
constexpr float kMinPixPerUnit = 1e-3f;
// Zooming in stops at this scene scale.
constexpr float kMaxSceneScale = 10000.0f;
// Window pixels are clamped to this before rounding, so far-off points stay representable.
constexpr float kMaxPixel = 1e9f;

// The RotateGlobal command texts that select a zoom step: kZoomIn scales the scene scale up,
// kZoomOut scales it down.
const QString kZoomIn = QStringLiteral("放大");
const QString kZoomOut = QStringLiteral("缩小");

// The four turn and pan directions. Sign is the sense of the 3D turn (about the up axis
// for horizontal directions, the pitch axis for vertical ones); a 2D pan moves the camera
// along x by Sign, along y against it.
struct TDirection {
    // Matched exactly against RotateType in RotateGlobal.
    QString Name;
    // True for the first two entries: in 3D they turn about the up axis, in 2D they pan along x.
    bool Horizontal;
    float Sign;
};
// Searched in order by RotateGlobal. Each axis has two entries of opposite Sign.
const TDirection kDirections[] = {{QStringLiteral("左"), true, 1.0f},
                                  {QStringLiteral("右"), true, -1.0f},
                                  {QStringLiteral("上"), false, 1.0f},
                                  {QStringLiteral("下"), false, -1.0f}};

// Default orientation of the yaw (Jin) and pitch (Wei) nodes of a view mode.
struct TOrientation {
    // Direction and up vectors; Orient hands them over as directions (w = 0).
    QVector3D JinDirection, JinUp, WeiDirection, WeiUp;
};
// Both nodes face +z with +y up, so the 2D view has no turn.
const TOrientation kOrientation2D{{0, 0, 1}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}};
const TOrientation kOrientationYUp{
    {-0.5f, 0, 0.87f}, {0, 1, 0}, {0, -0.37f, 0.93f}, {0, 0.93f, 0.37f}};
// The left-handed and right-handed z-up defaults differ in the sign of the yaw node's up x and in
// the sense of the pitch node's tilt.
const TOrientation kOrientationZUpLeft{
    {0, 1, 0}, {0.5f, 0, 0.87f}, {0, -0.93f, -0.37f}, {0, 0.37f, -0.93f}};
const TOrientation kOrientationZUpRight{
    {0, 1, 0}, {-0.5f, 0, 0.87f}, {0, 0.93f, 0.37f}, {0, -0.37f, 0.93f}};

// The direction and up vectors get w = 0, so the node treats them as directions rather than
// points.
void Orient(TGLBaseSceneObject& node, const QVector3D& direction, const QVector3D& up)
{
    node.SetDirection(TVector4f(direction, 0.0f));
    node.SetUp(TVector4f(up, 0.0f));
}

// Both GLDummyJin and GLDummyWei must be set in parts.
void Orient(TViewScene& parts, const TOrientation& o)
{
    Orient(*parts.GLDummyJin, o.JinDirection, o.JinUp);
    Orient(*parts.GLDummyWei, o.WeiDirection, o.WeiUp);
}

// The position gets w = 1 (a point); the direction and up vectors get w = 0.
void PlaceCamera(TGLCamera& camera, const QVector3D& position, const QVector3D& direction,
                 const QVector3D& up)
{
    camera.SetPosition(TVector4f(position, 1.0f));
    Orient(camera, direction, up);
}

// Replaces only the z scale and keeps x and y. A z scale of -1 mirrors everything under the node,
// which Set3DView uses for left-handed axes.
void SetZScale(TGLBaseSceneObject& node, float z)
{
    const TVector3f s = node.Scale();
    node.SetScale(TVector3f(s.x(), s.y(), z));
}

// Scales the camera's scene scale by factor (zooming in) or its inverse; false when the
// step is not taken (beyond the limits, or a factor that would not keep the scale
// positive and finite).
bool Zoom(TGLCamera& camera, bool zoomIn, double a)
{
    // a is a percentage. With a = 10 the factor is 1.1, so zooming in from scale 2 gives 2.2 and
    // zooming out gives about 1.818. Any a of -100 or less gives a factor of 0 or below and is
    // refused.
    const double factor = 1.0 + a / 100.0;
    if (!(std::isfinite(factor) && factor > 0.0))
        return false;
    const double scale = camera.SceneScale;
    // The limit is tested on the scale before the step, so a single step from just under
    // kMaxSceneScale can go past it. The negated comparisons also refuse a NaN scale.
    if (zoomIn ? !(scale < kMaxSceneScale) : !(scale > 0.0))
        return false;
    const float next = float(zoomIn ? scale * factor : scale / factor);
    // The result is checked after narrowing to float, because a finite double can overflow a float
    // or underflow to 0.
    if (!(std::isfinite(next) && next > 0.0f))
        return false;
    camera.SceneScale = next;
    return true;
}

int RoundPixel(float v)
{
    // Clamping before lrint keeps the result in int range. For example, 2e9 becomes 1000000000.
    return int(std::lrint(std::clamp(v, -kMaxPixel, kMaxPixel)));
}

float Snap(float v, float step)
{
    // Rounds to the nearest multiple of step, with ties going to even in the default rounding
    // mode. With step 0.5, 0.26 gives 0.5, and 0.75 gives 1.0 (1.5 rounds to 2).
    return std::nearbyint(v / step) * step;
}

} // namespace

TSceneViewContext::TSceneViewContext() = default;

// Only stores the size. PixPerUnit is not measured again here; call PixPerUnitCaculate to measure
// it.
void TSceneViewContext::SetViewportSize(int width, int height)
{
    FParts.Buffer.Width = width;
    FParts.Buffer.Height = height;
}

// Projects the origin and (1, 0, 0) and takes their distance on screen as the number of pixels one
// world unit spans. If either projection fails, the previous value is kept. A non-finite or tiny
// result is raised to kMinPixPerUnit, so the edge methods can divide by it.
void TSceneViewContext::PixPerUnitCaculate()
{
    const auto origin = FParts.Buffer.WorldToScreen(TVector3f(0, 0, 0));
    const auto unit = FParts.Buffer.WorldToScreen(TVector3f(1, 0, 0));
    float ppu = origin && unit ? (unit->toVector2D() - origin->toVector2D()).length() : FPixPerUnit;
    if (!(std::isfinite(ppu) && ppu >= kMinPixPerUnit))
        ppu = kMinPixPerUnit;
    FPixPerUnit = ppu;
    // FPixPerUnitOld takes only the first measurement: 0 marks it unset, and every measurement is
    // at least kMinPixPerUnit, so later calls leave it alone.
    if (FPixPerUnitOld == 0.0f)
        FPixPerUnitOld = ppu;
}

float TSceneViewContext::EdgeLeftX()
{
    // Half the viewport width in world units on either side of the camera's x. A width of 800 at
    // 54 pixels per unit gives 800 / 54 / 2 ≈ 7.41, so the edge is at camera x − 7.41.
    return FParts.GLCamera1->Position().x() - FParts.Buffer.Width / FPixPerUnit / 2.0f;
}

float TSceneViewContext::EdgeRightX()
{
    return FParts.GLCamera1->Position().x() + FParts.Buffer.Width / FPixPerUnit / 2.0f;
}

float TSceneViewContext::EdgeBottomY()
{
    return FParts.GLCamera1->Position().y() - FParts.Buffer.Height / FPixPerUnit / 2.0f;
}

float TSceneViewContext::EdgeTopY()
{
    return FParts.GLCamera1->Position().y() + FParts.Buffer.Height / FPixPerUnit / 2.0f;
}

bool TSceneViewContext::IsYUp3D() const
{
    // True only with a page that is 3D and Y-up.
    return FPage && FPage->is3D() && FPage->YUp;
}

std::optional<TVector4f> TSceneViewContext::ScreenVectorIntersectWithPlane(int mx, int my,
                                                                           bool Rounded)
{
    // The ground plane through the grid's local origin: y = 0 in a Y-up 3D view, otherwise z = 0.
    const TVector4f normal = IsYUp3D() ? TVector4f(0, 1, 0, 0) : TVector4f(0, 0, 1, 0);
    return ScreenVectorIntersectWithPlane(mx, my, TVector4f(0, 0, 0, 1), normal, Rounded);
}

// The plane is given in the grid's local frame and converted to absolute coordinates for the ray
// test (point with w = 1, normal with w = 0); the hit is then brought back into the local frame.
// Nothing is answered when the eye ray misses the plane.
std::optional<TVector4f>
TSceneViewContext::ScreenVectorIntersectWithPlane(int mx, int my, const TVector4f& planePoint,
                                                  const TVector4f& planeNormal, bool Rounded)
{
    const TGLXYZGrid& grid = *FParts.GLXYZGrid1;
    const TVector4f point = grid.LocalToAbsolute(TVector4f(planePoint.toVector3D(), 1.0f));
    const TVector4f normal = grid.LocalToAbsolute(TVector4f(planeNormal.toVector3D(), 0.0f));
    const auto hit = RayIntersectPlane(FParts.Buffer.EyeRay(float(mx), float(my)),
                                       point.toVector3D(), normal.toVector3D());
    if (!hit)
        return std::nullopt;
    const TVector3f world = grid.AbsoluteToLocal(TVector4f(*hit, 1.0f)).toVector3D();
    if (!Rounded)
        return TVector4f(world, 1.0f);
    // Rounded snaps each coordinate to the grid's sampling step on that axis. With an x step of 1,
    // a hit at x = 2.6 becomes 3.
    return TVector4f(Snap(world.x(), grid.XSamplingScale().Step),
                     Snap(world.y(), grid.YSamplingScale().Step),
                     Snap(world.z(), grid.ZSamplingScale().Step), 1.0f);
}

// Window pixels as the buffer gives them, rounded to int. On false, mx and my are left unchanged.
bool TSceneViewContext::WordToScreen(const TVector4f& pv, int& mx, int& my)
{
    const auto screen = FParts.Buffer.WorldToScreen(pv.toVector3D());
    if (!screen)
        return false;
    mx = RoundPixel(screen->x());
    my = RoundPixel(screen->y());
    return true;
}

bool TSceneViewContext::WordToScreen(const TVector4f& pv, TVector4f& Point2d)
{
    const auto screen = FParts.Buffer.WorldToScreen(pv.toVector3D());
    if (!screen)
        return false;
    // Unlike the int overload, y is flipped against the viewport height: screen y 100 in a
    // 600-high buffer becomes 500. z and w are 0.
    Point2d = TVector4f(screen->x(), float(FParts.Buffer.Height) - screen->y(), 0.0f, 0.0f);
    return true;
}

// D2D3 of 3 selects the 3D view; any other value selects the 2D view. The page stores D2D3 exactly
// as given.
void TSceneViewContext::ViewerSet(int D2D3, bool useDefault)
{
    if (FPage)
        FPage->D2D3 = D2D3;
    if (D2D3 == 3)
        Set3DView(useDefault);
    else
        Set2DView(useDefault);
}

void TSceneViewContext::Set3DView(bool useDefault)
{
    // Without a page, both flags read false: z up and right-handed.
    const bool yUp = FPage && FPage->YUp;
    const bool left = FPage && FPage->isLeftAxe;
    TGLCamera& camera = *FParts.GLCamera1;
    camera.CameraStyle = TGLCameraStyle::Perspective;
    FParts.GLXYZGrid1->SetParts(yUp ? gpXZ : gpXY);
    if (yUp)
        PlaceCamera(camera, {0, 0, 70}, {0, 0, -1}, {0, 1, 0});
    else
        PlaceCamera(camera, {0, -70, 0}, {0, 1, 0}, {0, 0, 1});
    SetZScale(*FParts.GLDummyBase, left ? -1.0f : 1.0f);
    // The default orientation is applied only with useDefault; otherwise the yaw and pitch nodes
    // keep their current turn.
    if (useDefault)
        Orient(FParts, yUp ? kOrientationYUp : left ? kOrientationZUpLeft : kOrientationZUpRight);
    FParts.GLPipeZ->Visible = true;
}

void TSceneViewContext::Set2DView(bool useDefault)
{
    TGLCamera& camera = *FParts.GLCamera1;
    // The 2D view always clears the z mirror, uses the XY grid, looks down −z from z = 70 with y
    // up, and hides the z pipe.
    SetZScale(*FParts.GLDummyBase, 1.0f);
    FParts.GLXYZGrid1->SetParts(gpXY);
    camera.CameraStyle = TGLCameraStyle::InfinitePerspective;
    PlaceCamera(camera, {0, 0, 70}, {0, 0, -1}, {0, 1, 0});
    if (useDefault)
        Orient(FParts, kOrientation2D);
    FParts.GLPipeZ->Visible = false;
}

void TSceneViewContext::D2D3Switch(TD2D3ViewMode mode)
{
    // The page flags are set before ViewerSet, so Set3DView reads the new YUp.
    const bool is2D = mode == TD2D3ViewMode::vD2;
    if (FPage) {
        FPage->LabPositionChange = true;
        FPage->D2D3 = is2D ? 2 : 3;
        // Switching to 2D keeps the page's YUp as it was.
        if (!is2D)
            FPage->YUp = mode == TD2D3ViewMode::vD3yUp;
    }
    Repaint();
    // The z segment of the axis lines: collapsed to the origin in 2D.
    const float z = is2D ? 0.0f : 10.0f;
    if (is2D)
        FParts.GLXYZGrid1->SetPosition(0, 0, 0);
    FParts.GLLinesXYZ->SetNode(4, TVector3f(0, 0, z));
    FParts.GLLinesXYZ->SetNode(5, TVector3f(0, 0, -z));
    // useDefault is true, so the yaw and pitch nodes go back to the mode's default orientation.
    ViewerSet(is2D ? 2 : 3, true);
    if (FPage && !FPage->Loading) {
        // A page being read runs its passes itself, once, after the whole view is set.
        FPage->UpdateProperty();
        FPage->Draw();
        // An empty page gets its grid shown, in aligning mode.
        if (FPage->Count() == 0) {
            FPage->GridMode = QStringLiteral("ShowAndAlign");
            FParts.GLXYZGrid1->Visible = true;
        }
    }
    // The z cone is shown only in 3D.
    FParts.GLConezz->Visible = !is2D;
}

// RotateType picks the step. Either zoom text zooms by deltaAng percent, each direction name turns
// or pans by deltaAng, and any other text does nothing. LabPositionChange ends false for an empty
// text or a refused zoom, and true otherwise, including for unknown non-empty texts.
void TSceneViewContext::RotateGlobal(const QString& RotateType, double deltaAng)
{
    bool stepped = true;
    if (RotateType == kZoomIn || RotateType == kZoomOut) {
        // Measuring before the step also lets a first call record the scale before the zoom in
        // PixPerUnitOld.
        PixPerUnitCaculate();
        stepped = Zoom(*FParts.GLCamera1, RotateType == kZoomIn, deltaAng);
        // The frame that follows is drawn at the new scale.
        PixPerUnitCaculate();
    } else {
        for (const TDirection& d : kDirections)
            if (RotateType == d.Name)
                Move(d.Horizontal, d.Sign, deltaAng);
    }
    if (FPage)
        FPage->LabPositionChange = stepped && !RotateType.isEmpty();
}

double TSceneViewContext::ZoomScale()
{
    return FParts.GLCamera1->SceneScale;
}

void TSceneViewContext::SetZoomScale(double scale)
{
    // Values above kMaxSceneScale are clamped, so 20000 becomes 10000. Non-finite, non-positive or
    // unchanged values return at once and leave LabPositionChange as it is.
    const float next = float(std::min(scale, double(kMaxSceneScale)));
    if (!(std::isfinite(next) && next > 0.0f) || next == FParts.GLCamera1->SceneScale)
        return;
    PixPerUnitCaculate();
    FParts.GLCamera1->SceneScale = next;
    PixPerUnitCaculate();
    if (FPage)
        FPage->LabPositionChange = true;
}

// Without a page, or in 2D, the camera pans by sign · a / 10, so a = 5 moves it 0.5 units: along x
// for horizontal steps, along y against the sign for vertical ones. In 3D the step turns by a ·
// sign degrees, horizontally on the yaw node about the up axis and vertically on the pitch node.
void TSceneViewContext::Move(bool horizontal, float sign, double a)
{
    TGLCamera& camera = *FParts.GLCamera1;
    if (!(FPage && FPage->is3D())) {
        // 2D: pan the camera.
        const float step = sign * float(a) / 10.0f;
        const TVector4f p = camera.Position();
        camera.SetPosition(horizontal ? p.x() + step : p.x(), horizontal ? p.y() : p.y() - step,
                           p.z());
        return;
    }
    const bool yUp = FPage->YUp;
    // A left-handed z-up view turns the other way, so the picture follows the buttons.
    const float degrees = sign * float(FPage->isLeftAxe && !yUp ? -a : a);
    const QVector3D up = yUp ? QVector3D(0, 1, 0) : QVector3D(0, 0, 1);
    if (horizontal) {
        FParts.GLDummyJin->RotateAboutLocalAxis(up, degrees);
        return;
    }
    const QVector3D c = camera.Position().toVector3D();
    // The pitch axis is perpendicular to both the up axis and the camera position taken from the
    // origin. The order of the cross product differs between Y-up and z-up.
    const QVector3D pitch =
        (yUp ? QVector3D::crossProduct(up, c) : QVector3D::crossProduct(c, up)).normalized();
    FParts.GLDummyWei->RotateAboutLocalAxis(pitch, degrees);
}

// The page is drawn once when the clock goes from running to stopped.
void TSceneViewContext::SetGLCadencerEnable()
{
    TGLCadencer& clock = FParts.GLCadencer11;
    const bool wasRunning = clock.Enabled();
    // The recorded flag, not ZoomMoving(): a view that also counts the hand tool as
    // moving must not run the clock for it.
    const bool run = FZoomMoving || PageAnimates();
    clock.SetEnabled(run);
    if (wasRunning && !run && FPage)
        FPage->Draw();
}

bool TSceneViewContext::PageAnimates() const
{
    // False without a page; otherwise true as soon as one object answers Animates().
    return FPage && std::ranges::any_of(FPage->Objects(),
                                        [](const TShapeObj* obj) { return obj->Animates(); });
}

void TSceneViewContext::ReportError(const QString& text)
{
    // Each error goes to three places: the kept list, the Qt warning stream without quotes, and
    // the bound service when there is one.
    FReportedErrors.append(text);
    qWarning().noquote() << text;
    if (FMessages)
        FMessages->ReportError(text);
}

void TSceneViewContext::ShowMessage(const QString& text)
{
    // The message is kept and handed on but not written to the Qt log, unlike ReportError.
    FShownMessages.append(text);
    if (FMessages)
        FMessages->ShowMessage(text);
}

void TSceneViewContext::ShowError(const QString& text)
{
    // The error is kept and handed on but not written to the Qt log, unlike ReportError.
    FShownErrors.append(text);
    if (FMessages)
        FMessages->ShowError(text);
}

void TSceneViewContext::ApplyGridMode(const QString& mode)
{
    // Every mode except "Hide" shows the grid. The page keeps "Hide" and "ShowAndAlign" as given
    // and stores any other text, including an empty one, as "Show".
    const bool hide = mode == QLatin1String("Hide");
    FParts.GLXYZGrid1->Visible = !hide;
    if (FPage)
        FPage->GridMode =
            hide || mode == QLatin1String("ShowAndAlign") ? mode : QStringLiteral("Show");
}
