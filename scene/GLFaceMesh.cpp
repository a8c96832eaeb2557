/*
 * Turns the vertex list into flat-shaded triangles according to the current mode. The setters call
 * StructureChanged only when something really changes. BuildGeometry passes each face to AddFace,
 * which drops a face with a non-finite corner and gives all three corners one face normal.
 */
#include "scene/GLFaceMesh.h"

#include <cmath>

namespace {

bool IsFinite(const TVector3f& v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

} // namespace

void TGLFaceMesh::SetMode(TGLFaceMode mode)
{
    if (FMode == mode)
        return;
    FMode = mode;
    StructureChanged();
}

void TGLFaceMesh::AddVertex(const TVector3f& p, const QVector4D& color)
{
    FVertices.push_back({p, color});
    StructureChanged();
}

void TGLFaceMesh::ClearVertices()
{
    if (FVertices.empty())
        return;
    FVertices.clear();
    StructureChanged();
}

void TGLFaceMesh::AddFace(TGLGeometry& geometry, const TVector3f& a, const TVector3f& b,
                          const TVector3f& c) const
{
    // A corner that is no number leaves out its face.
    if (!IsFinite(a) || !IsFinite(b) || !IsFinite(c))
        return;
    TVector3f n = TVector3f::crossProduct(b - a, c - a).normalized();
    // A face with no area yields a null normal, and +z is used instead.
    if (n.isNull())
        n = TVector3f(0, 0, 1);
    geometry.AddTriangle(a, b, c, n, n, n);
}

void TGLFaceMesh::BuildGeometry(TGLGeometry& geometry) const
{
    const auto& v = FVertices;
    switch (FMode) {
    case TGLFaceMode::Quads:
        // Each full group of four makes triangles 0-1-2 and 0-2-3, and leftover vertices are
        // ignored, so 10 vertices give two quads.
        for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
            AddFace(geometry, v[i].Position, v[i + 1].Position, v[i + 2].Position);
            AddFace(geometry, v[i].Position, v[i + 2].Position, v[i + 3].Position);
        }
        break;
    case TGLFaceMode::TriangleFan:
        // n vertices give n-2 triangles, and none when there are fewer than three.
        for (std::size_t i = 1; i + 1 < v.size(); ++i)
            AddFace(geometry, v[0].Position, v[i].Position, v[i + 1].Position);
        break;
    case TGLFaceMode::TriangleStrip:
        // Every other triangle is turned round so all face the same side.
        for (std::size_t i = 0; i + 2 < v.size(); ++i) {
            if (i % 2 == 0)
                AddFace(geometry, v[i].Position, v[i + 1].Position, v[i + 2].Position);
            else
                AddFace(geometry, v[i + 1].Position, v[i].Position, v[i + 2].Position);
        }
        break;
    }
}
