/*
 * Converts between window pixels and absolute scene coordinates through a camera, and builds the
 * view and projection matrices. Each method reads the camera's absolute matrix: column 3 is the
 * eye, column 2 is forward, and right and up are re-orthogonalised from column 1. The pixel scale
 * comes from Width, Height and the camera's pixels per unit at unit distance. Camera must be set
 * before any call, since every method dereferences it.
 */
#include "scene/GLSceneBuffer.h"

#include <cmath>

namespace {
constexpr float kEpsilon = 1e-6f;

struct TEyeFrame {
    TVector3f Eye, Forward, Up, Right;
};

TEyeFrame EyeFrame(const TGLCamera& camera)
{
    const TMatrix4f m = camera.AbsoluteMatrix();
    TEyeFrame f;
    f.Eye = m.column(3).toVector3D();
    f.Forward = m.column(2).toVector3D().normalized();
    f.Right = QVector3D::crossProduct(f.Forward, m.column(1).toVector3D()).normalized();
    // Forward and Right are unit and perpendicular, so Up comes out unit without normalising.
    f.Up = QVector3D::crossProduct(f.Right, f.Forward);
    return f;
}
} // namespace

TMatrix4f TGLSceneBuffer::ViewMatrix() const
{
    const TEyeFrame f = EyeFrame(*Camera);
    TMatrix4f view;
    view.lookAt(f.Eye, f.Eye + f.Forward, f.Up);
    return view;
}

TMatrix4f TGLSceneBuffer::ProjectionMatrix() const
{
    const float n = Camera->NearPlane();
    const float p = Camera->PixelsPerUnitAtUnitDistance();
    // Near-plane half-width in world units, e.g. Width 800, 400 pixels per unit, near 0.1 gives
    // 400/400*0.1 = 0.1.
    const float hw = Width * 0.5f / p * n;
    const float hh = Height * 0.5f / p * n;
    TMatrix4f proj;
    if (Camera->CameraStyle == TGLCameraStyle::Perspective) {
        proj.frustum(-hw, hw, -hh, hh, n, n + Camera->DepthOfView);
        return proj;
    }
    // Far plane at infinity; the small epsilon keeps far points inside the depth range.
    const float e = 1e-6f;
    proj = TMatrix4f(n / hw, 0, 0, 0, 0, n / hh, 0, 0, 0, 0, e - 1.0f, (e - 2.0f) * n, 0, 0, -1, 0);
    return proj;
}

std::optional<TVector3f> TGLSceneBuffer::WorldToScreen(const TVector3f& absolute) const
{
    const TEyeFrame f = EyeFrame(*Camera);
    const TVector3f rel = absolute - f.Eye;
    const float depth = TVector3f::dotProduct(rel, f.Forward);
    // Points on or behind the eye plane get no pixel, which also keeps the division below finite.
    if (depth <= kEpsilon)
        return std::nullopt;
    // At depth 2 a unit spans half the pixels it spans at depth 1.
    const float p = Camera->PixelsPerUnitAtUnitDistance() / depth;
    return TVector3f(Width * 0.5f + p * TVector3f::dotProduct(rel, f.Right),
                     Height * 0.5f - p * TVector3f::dotProduct(rel, f.Up), depth);
}

TVector3f TGLSceneBuffer::ScreenToVector(float x, float y) const
{
    const TEyeFrame f = EyeFrame(*Camera);
    const float p = Camera->PixelsPerUnitAtUnitDistance();
    // The pixel's offset from the centre, divided by p, is its point on the plane one unit ahead;
    // this inverts WorldToScreen at depth 1.
    return (f.Forward + f.Right * ((x - Width * 0.5f) / p) + f.Up * ((Height * 0.5f - y) / p))
        .normalized();
}

TGLRay TGLSceneBuffer::EyeRay(float x, float y) const
{
    return {Camera->AbsolutePosition().toVector3D(), ScreenToVector(x, y)};
}

float TGLSceneBuffer::PixelsPerUnitAt(float distance) const
{
    return Camera->PixelsPerUnitAtUnitDistance() / distance;
}

std::optional<TVector3f> RayIntersectPlane(const TGLRay& ray, const TVector3f& planePoint,
                                           const TVector3f& planeNormal)
{
    const float d = TVector3f::dotProduct(ray.Direction, planeNormal);
    if (std::fabs(d) <= kEpsilon)
        return std::nullopt;
    const float t = TVector3f::dotProduct(planePoint - ray.Origin, planeNormal) / d;
    // Rejects hits behind or at the origin, NaN and infinite t.
    if (!(t > 0.0f) || !std::isfinite(t))
        return std::nullopt;
    return ray.Origin + ray.Direction * t;
}
