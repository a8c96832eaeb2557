#pragma once
// Picking by eye ray: which nodes lie under a window pixel.
// Only visible (with all ancestors) and pickable nodes count. Triangles are hit
// by the ray; lines and line-node markers within TolerancePixels of the pixel on
// screen; screen sprites by their pixel rectangle (in front of everything). Screen
// texts are never picked. Nodes whose frame is degenerate (a zero scale) or not
// finite are never picked. Hits are ordered nearest to the eye first, one per node.

#include "scene/GLScene.h"
#include "scene/GLSceneBuffer.h"

#include <vector>

struct TGLPickHit {
    TGLBaseSceneObject* Node = nullptr;
    float Distance = 0.0f; // from the eye to the hit point; 0 for screen-space nodes
};

class TGLPicker {
public:
    explicit TGLPicker(const TGLSceneBuffer& buffer) : FBuffer(buffer) {}
    float TolerancePixels = 4.0f;

    std::vector<TGLPickHit> PickAll(const TGLBaseSceneObject& root, float x, float y) const;
    // The nearest hit node, or null.
    TGLBaseSceneObject* Pick(const TGLBaseSceneObject& root, float x, float y) const;
    // How many nodes the last pick tested against their own geometry: a leaf whose
    // bounding sphere stays clear of the ray is passed over (tests check it is).
    int NodesTested() const { return FNodesTested; }

private:
    const TGLSceneBuffer& FBuffer;
    mutable int FNodesTested = 0;
};
