#pragma once
// CPU-side geometry of a scene node, in the node's local coordinates.
// Nodes build it when one of their parameters changes; the renderer draws it
// and picking tests rays against it.

#include <QVector2D>
#include <QVector3D>
#include <QVector4D>

#include <vector>

// A connected run of line vertices, drawn as a strip (or a loop when Closed).
// Colors is either empty (the node's line colour) or one colour per vertex.
struct TGLPolyline {
    std::vector<QVector3D> Points;
    std::vector<QVector4D> Colors;
    bool Closed = false;
};

struct TGLGeometry {
    // Triangles: three consecutive entries make one face, counter-clockwise seen from the front.
    std::vector<QVector3D> TrianglePositions;
    std::vector<QVector3D> TriangleNormals;   // one per position
    std::vector<QVector2D> TriangleTexCoords; // empty or one per position
    std::vector<QVector4D> TriangleColors;    // empty or one per position (node markers of lines)
    std::vector<TGLPolyline> Lines;

    // Local bounding sphere, filled by UpdateBounds().
    QVector3D BoundsCenter;
    float BoundsRadius = 0.0f;

    bool Empty() const { return TrianglePositions.empty() && Lines.empty(); }
    void Clear() { *this = TGLGeometry(); }
    void AddTriangle(const QVector3D& a, const QVector3D& b, const QVector3D& c);
    void AddTriangle(const QVector3D& a, const QVector3D& b, const QVector3D& c,
                     const QVector3D& na, const QVector3D& nb, const QVector3D& nc);
    void AddQuad(const QVector3D& a, const QVector3D& b, const QVector3D& c, const QVector3D& d);
    void UpdateBounds();
};
