#pragma once
// A surface given as a list of vertices grouped into faces by a mode: separate quads
// (four vertices each), a fan of triangles from the first vertex, or a strip of
// triangles over consecutive pairs. Each face faces the side from which its vertices run
// counter-clockwise. The vertices keep a colour, but the faces are shaded with the
// node's material, so front and back may look different.

#include "scene/GLSceneObject.h"

#include <vector>

enum class TGLFaceMode { Quads, TriangleFan, TriangleStrip };

struct TGLFaceVertex {
    TVector3f Position;
    QVector4D Color{1, 1, 1, 1};
};

class TGLFaceMesh : public TGLBaseSceneObject {
public:
    using TGLBaseSceneObject::TGLBaseSceneObject;

    TGLFaceMode Mode() const { return FMode; }
    void SetMode(TGLFaceMode mode);
    const std::vector<TGLFaceVertex>& Vertices() const { return FVertices; }
    void AddVertex(const TVector3f& p, const QVector4D& color);
    void ClearVertices();

protected:
    void BuildGeometry(TGLGeometry& geometry) const override;

private:
    void AddFace(TGLGeometry& geometry, const TVector3f& a, const TVector3f& b,
                 const TVector3f& c) const;

    TGLFaceMode FMode = TGLFaceMode::Quads;
    std::vector<TGLFaceVertex> FVertices;
};
