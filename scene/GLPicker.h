#pragma once
// Picking by eye ray: which nodes lie under a window pixel.
// Only visible (with all ancestors) and pickable nodes count. Triangles are hit
// by the ray; lines and line nodes within TolerancePixels of the pixel on screen;
// screen sprites and texts by their pixel rectangle (in front of everything).
// Hits are ordered nearest to the eye first.

#include "GLSceneBuffer.h"
#include "GLScene.h"

#include <vector>

struct TGLPickHit {
    TGLBaseSceneObject* Node = nullptr;
    float Distance = 0.0f; // from the eye along the ray; 0 for screen-space nodes
};

class TGLPicker {
public:
    explicit TGLPicker(const TGLSceneBuffer& buffer) : FBuffer(buffer) {}
    float TolerancePixels = 4.0f;

    std::vector<TGLPickHit> PickAll(const TGLBaseSceneObject& root, float x, float y) const;
    // The nearest hit node, or null.
    TGLBaseSceneObject* Pick(const TGLBaseSceneObject& root, float x, float y) const;

private:
    const TGLSceneBuffer& FBuffer;
};
