#pragma once
// The camera: a scene node that looks along its Direction with its Up.
//
// Projection model (stored documents depend on it, keep it): a world unit at
// distance d in front of the camera covers
//     FocalLength * 2 * (96 / 25.4) * SceneScale / d   pixels,
// independent of the viewport size. The default 2D view (focal length 500,
// scene scale 1, camera 70 units from the drawing plane) therefore shows
// 54.0 pixels per unit.

#include "scene/GLSceneObject.h"

enum class TGLCameraStyle { Perspective, InfinitePerspective };

class TGLCamera : public TGLBaseSceneObject {
public:
    using TGLBaseSceneObject::TGLBaseSceneObject;

    float FocalLength = 500.0f;
    float SceneScale = 1.0f;
    float DepthOfView = 300.0f;
    float NearPlaneBias = 0.2f;
    TGLCameraStyle CameraStyle = TGLCameraStyle::Perspective;

    // Pixels per world unit at unit distance from the eye.
    float PixelsPerUnitAtUnitDistance() const;
    float NearPlane() const;
};
