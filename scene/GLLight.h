#pragma once
// A light source node: positional (w = 1 in its node frame) with attenuation and a
// spot cut-off (180 degrees: shines in every direction).

#include "scene/GLSceneObject.h"

class TGLLightSource : public TGLBaseSceneObject {
public:
    using TGLBaseSceneObject::TGLBaseSceneObject;
    bool Shining = true;
    QVector4D Ambient{0, 0, 0, 1};
    QVector4D Diffuse{1, 1, 1, 1};
    QVector4D Specular{0, 0, 0, 1};
    float ConstAttenuation = 1.0f;
    float LinearAttenuation = 0.0f;
    float QuadraticAttenuation = 0.0f;
    float SpotCutOff = 180.0f;
};
