#include "scene/GLCamera.h"

namespace {
// A 96 dpi screen: pixels per millimetre of focal length.
constexpr float kPixelsPerMillimetre = 96.0f / 25.4f;
} // namespace

float TGLCamera::PixelsPerUnitAtUnitDistance() const
{
    return FocalLength * 2.0f * kPixelsPerMillimetre * SceneScale;
}

float TGLCamera::NearPlane() const
{
    return NearPlaneBias;
}
