#include "scene/GLMesh.h"

#include <cmath>

namespace {

bool IsFinite(const TVector3f& v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// The normal of the polygon's counter-clockwise side (Newell's method), which stays
// sound for concave polygons and collinear runs; +z when the polygon has no area.
TVector3f PolygonNormal(const std::vector<TGLMeshVertex>& vertices)
{
    TVector3f sum;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const TVector3f& a = vertices[i].Position;
        const TVector3f& b = vertices[(i + 1) % vertices.size()].Position;
        if (IsFinite(a) && IsFinite(b))
            sum += TVector3f((a.y() - b.y()) * (a.z() + b.z()), (a.z() - b.z()) * (a.x() + b.x()),
                             (a.x() - b.x()) * (a.y() + b.y()));
    }
    const TVector3f normal = sum.normalized();
    return normal.isNull() ? TVector3f(0, 0, 1) : normal;
}

} // namespace

void TGLMesh::AddVertex(const TVector3f& p, const QVector4D& color)
{
    FVertices.push_back({p, color});
    StructureChanged();
}

void TGLMesh::ClearVertices()
{
    if (FVertices.empty())
        return;
    FVertices.clear();
    StructureChanged();
}

void TGLMesh::SetVertices(std::vector<TGLMeshVertex> vertices)
{
    FVertices = std::move(vertices);
    StructureChanged();
}

void TGLMesh::BuildGeometry(TGLGeometry& geometry) const
{
    if (FVertices.size() < 3)
        return;
    const TVector3f normal = PolygonNormal(FVertices);
    const TGLMeshVertex& first = FVertices.front();
    for (std::size_t i = 1; i + 1 < FVertices.size(); ++i) {
        const TGLMeshVertex& b = FVertices[i];
        const TGLMeshVertex& c = FVertices[i + 1];
        // A corner that is no number (a curve's asymptote) leaves out its triangles.
        if (!IsFinite(first.Position) || !IsFinite(b.Position) || !IsFinite(c.Position))
            continue;
        geometry.AddTriangle(first.Position, b.Position, c.Position, normal, normal, normal);
        geometry.TriangleColors.insert(geometry.TriangleColors.end(),
                                       {first.Color, b.Color, c.Color});
    }
}
