#pragma once
// The projection of a scene through a camera onto a viewport of Width x Height
// pixels: the matrices the renderer uses and the conversions between window
// pixels (x right, y down, origin top-left) and absolute scene coordinates.
// Pure math: nothing is rendered.

#include "scene/GLCamera.h"

#include <QColor>
#include <QPointF>

#include <optional>

struct TGLRay {
    TVector3f Origin;
    TVector3f Direction; // unit length
};

class TGLSceneBuffer {
public:
    TGLCamera* Camera = nullptr;
    int Width = 1;
    int Height = 1;
    QColor BackgroundColor = QColor(255, 251, 240);

    TMatrix4f ViewMatrix() const;
    TMatrix4f ProjectionMatrix() const;

    // Window pixel of an absolute point, unrounded, with its distance in front of the
    // eye as z; nothing when the point is not in front of the eye.
    std::optional<TVector3f> WorldToScreen(const TVector3f& absolute) const;
    // Unit direction, in absolute coordinates, of the eye ray through a window pixel.
    TVector3f ScreenToVector(float x, float y) const;
    // The eye ray through a window pixel.
    TGLRay EyeRay(float x, float y) const;
    // Pixels per world unit at the given distance in front of the eye.
    float PixelsPerUnitAt(float distance) const;
};

// The point where a ray meets a plane in front of its origin; nothing when the ray
// is parallel to the plane or the plane lies behind the origin.
std::optional<TVector3f> RayIntersectPlane(const TGLRay& ray, const TVector3f& planePoint,
                                           const TVector3f& planeNormal);
