#pragma once
// A grid of lines over the planes chosen by Parts, sampled from Min to Max by Step
// on each axis. Each line spans the first to the last sample of its axis; an axis
// whose scale cannot be sampled (Step <= 0, Max < Min, not finite) has no samples,
// and the planes through it show no lines.

#include "scene/GLSceneObject.h"

struct TGLSamplingScale {
    float Min = -10.0f;
    float Max = 10.0f;
    float Step = 1.0f;
    bool operator==(const TGLSamplingScale&) const = default;
};

enum TGLXYZGridPart : unsigned { gpXY = 1, gpXZ = 2, gpYZ = 4 };

class TGLXYZGrid : public TGLBaseSceneObject {
public:
    using TGLBaseSceneObject::TGLBaseSceneObject;
    const TGLSamplingScale& XSamplingScale() const { return FX; }
    const TGLSamplingScale& YSamplingScale() const { return FY; }
    const TGLSamplingScale& ZSamplingScale() const { return FZ; }
    void SetXSamplingScale(const TGLSamplingScale& s);
    void SetYSamplingScale(const TGLSamplingScale& s);
    void SetZSamplingScale(const TGLSamplingScale& s);
    unsigned Parts() const { return FParts; }
    void SetParts(unsigned parts);
    QVector4D LineColor{0.91f, 0.76f, 0.65f, 1.0f};
    float LineWidth = 0.5f;
    bool AntiAliased = true;

protected:
    void BuildGeometry(TGLGeometry& geometry) const override;

private:
    TGLSamplingScale FX, FY, FZ;
    unsigned FParts = gpXY;
};
