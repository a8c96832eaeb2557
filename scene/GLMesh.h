#pragma once
// A filled polygon given by its vertices, each with a colour: the area under a curve
// or inside a closed trace. It is drawn as a fan of triangles from the first vertex,
// facing the side from which the vertices run counter-clockwise.

#include "scene/GLSceneObject.h"

#include <vector>

struct TGLMeshVertex {
    TVector3f Position;
    QVector4D Color{1, 1, 1, 1};
};

class TGLMesh : public TGLBaseSceneObject {
public:
    using TGLBaseSceneObject::TGLBaseSceneObject;

    const std::vector<TGLMeshVertex>& Vertices() const { return FVertices; }
    void AddVertex(const TVector3f& p, const QVector4D& color);
    void ClearVertices();
    void SetVertices(std::vector<TGLMeshVertex> vertices);

protected:
    void BuildGeometry(TGLGeometry& geometry) const override;

private:
    std::vector<TGLMeshVertex> FVertices;
};
