/*
 * Appends triangles with per-corner normals and computes the bounding sphere of everything stored.
 * AddQuad and the normal-less AddTriangle both end in the six-argument AddTriangle, which keeps
 * TrianglePositions and TriangleNormals the same length.
 */
#include "scene/GLGeometry.h"

#include <algorithm>

void TGLGeometry::AddTriangle(const QVector3D& a, const QVector3D& b, const QVector3D& c)
{
    const QVector3D n = QVector3D::normal(a, b, c);
    AddTriangle(a, b, c, n, n, n);
}

void TGLGeometry::AddTriangle(const QVector3D& a, const QVector3D& b, const QVector3D& c,
                              const QVector3D& na, const QVector3D& nb, const QVector3D& nc)
{
    TrianglePositions.insert(TrianglePositions.end(), {a, b, c});
    TriangleNormals.insert(TriangleNormals.end(), {na, nb, nc});
}

void TGLGeometry::AddQuad(const QVector3D& a, const QVector3D& b, const QVector3D& c,
                          const QVector3D& d)
{
    // The quad is split along its diagonal a-c.
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void TGLGeometry::UpdateBounds()
{
    bool any = false;
    QVector3D lo, hi;
    auto take = [&](const QVector3D& p) {
        if (!any) {
            lo = hi = p;
            any = true;
            return;
        }
        lo = QVector3D(std::min(lo.x(), p.x()), std::min(lo.y(), p.y()), std::min(lo.z(), p.z()));
        hi = QVector3D(std::max(hi.x(), p.x()), std::max(hi.y(), p.y()), std::max(hi.z(), p.z()));
    };
    for (const QVector3D& p : TrianglePositions)
        take(p);
    for (const TGLPolyline& l : Lines)
        for (const QVector3D& p : l.Points)
            take(p);
    // The centre is that of the box of all points and the radius is half its diagonal: points
    // (0,0,0) and (2,2,1) give centre (1,1,0.5) and radius 1.5. With no points the sphere sits at
    // the origin with radius 0.
    BoundsCenter = any ? (lo + hi) * 0.5f : QVector3D();
    BoundsRadius = any ? (hi - lo).length() * 0.5f : 0.0f;
}
