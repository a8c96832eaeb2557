#pragma once
// A scene: the root of a node tree. Cameras and lights are nodes in it.

#include "scene/GLSceneObject.h"

#include <QColor>

class TGLScene;

// The root node of a scene; it knows the scene it belongs to.
class TGLSceneRoot : public TGLBaseSceneObject {
public:
    explicit TGLSceneRoot(TGLScene* owner) : FOwner(owner) {}
    TGLScene* Owner() const { return FOwner; }

private:
    TGLScene* FOwner;
};

class TGLScene {
public:
    TGLScene() : FObjects(this) {}
    TGLBaseSceneObject* Objects() { return &FObjects; }
    const TGLBaseSceneObject* Objects() const { return &FObjects; }

private:
    TGLSceneRoot FObjects;
};
