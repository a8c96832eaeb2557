/*
 * Checks how TGLMesh turns its list of coloured vertices into triangle geometry. The polygon is
 * fanned from its first vertex and each corner keeps its own colour. Every triangle carries a
 * normal on the counter-clockwise side, and triangles with a NaN corner are dropped. The mesh
 * builds its geometry again only after its vertices change. Polygon builds the meshes, Area sums
 * the triangle areas, and ExpectNormals checks one normal per position.
 */
#include "scene/GLMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const QVector4D Red(1, 0, 0, 1);
const QVector4D Blue(0, 0, 1, 0.5f);

// A mesh of the given corners, coloured red and blue by turns.
std::unique_ptr<TGLMesh> Polygon(std::initializer_list<QVector3D> corners)
{
    auto mesh = std::make_unique<TGLMesh>();
    // The index decides the colour: even corners are Red and odd corners are Blue, so corner 0 is
    // always Red.
    int i = 0;
    for (const QVector3D& c : corners)
        mesh->AddVertex(c, i++ % 2 ? Blue : Red);
    return mesh;
}

float Area(const TGLGeometry& g)
{
    float area = 0;
    const auto& p = g.TrianglePositions;
    // The positions are read in triples, one triangle each, so the list is expected to hold a
    // multiple of three.
    for (std::size_t i = 0; i < p.size(); i += 3)
        area += QVector3D::crossProduct(p[i + 1] - p[i], p[i + 2] - p[i]).length() / 2;
    return area;
}

void ExpectNormals(const TGLGeometry& g, const QVector3D& normal)
{
    // ASSERT leaves the function, so the loop never indexes normals that are missing.
    ASSERT_EQ(g.TriangleNormals.size(), g.TrianglePositions.size());
    for (const QVector3D& n : g.TriangleNormals)
        EXPECT_TRUE(qFuzzyCompare(n, normal)) << n.x() << " " << n.y() << " " << n.z();
}

} // namespace

TEST(MeshGeometry, FansThePolygonFromItsFirstVertex)
{
    const auto square = Polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    const TGLGeometry& g = square->Geometry();
    // A fan of corners 0..3 gives the triangles (0,1,2) and (0,2,3).
    ASSERT_EQ(
        g.TrianglePositions,
        (std::vector<QVector3D>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
    // The corner colours R,B,R,B give (R,B,R) for the first triangle and (R,R,B) for the second.
    EXPECT_EQ(g.TriangleColors, (std::vector<QVector4D>{Red, Blue, Red, Red, Red, Blue}));
    EXPECT_TRUE(g.Lines.empty());
    // Each of the two triangles covers 0.5 of the unit square.
    EXPECT_FLOAT_EQ(Area(g), 1.0f);
}

TEST(MeshGeometry, NormalsFaceTheCounterClockwiseSide)
{
    struct TCase {
        const char* Name;
        std::unique_ptr<TGLMesh> Mesh;
        QVector3D Normal;
    };
    // The concave, collinear and zero-area cases expect a single normal for the whole polygon, not
    // one per fan triangle. "no area" also passes if no triangle is kept, because an empty normal
    // list makes the loop run zero times.
    TCase cases[] = {
        {"counter-clockwise", Polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), {0, 0, 1}},
        {"clockwise", Polygon({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}), {0, 0, -1}},
        // A concave polygon, one of whose fan triangles winds the other way.
        {"concave", Polygon({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 0.5f, 0}, {0, 2, 0}}), {0, 0, 1}},
        // Collinear leading vertices, as a curve's samples give.
        {"collinear start", Polygon({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}}), {0, 0, 1}},
        {"in the x-z plane", Polygon({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}), {0, 1, 0}},
        {"no area", Polygon({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), {0, 0, 1}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectNormals(c.Mesh->Geometry(), c.Normal);
    }
}

TEST(MeshGeometry, SkipsTrianglesWithCornersThatAreNoNumber)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Corner 3 is NaN, so the fan triangles (0,2,3) and (0,3,4) both touch it and are skipped.
    const auto mesh = Polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {nan, 1, 0}, {0, 1, 0}});
    const TGLGeometry& g = mesh->Geometry();
    EXPECT_EQ(g.TrianglePositions.size(), 3u); // (0, 1, 2) only
    ExpectNormals(g, {0, 0, 1});
    // Two corners make no triangle at all.
    EXPECT_TRUE(Polygon({{0, 0, 0}, {1, 0, 0}})->Geometry().Empty());
}

TEST(MeshGeometry, RebuildsOnlyAfterTheVerticesChanged)
{
    TGLMesh mesh;
    mesh.Geometry();
    // Clearing an empty list and changing the material must not count as a change, so the count
    // stays at 1.
    mesh.ClearVertices(); // already empty
    mesh.EditMaterial().SetAlpha(0.5f);
    mesh.Geometry();
    EXPECT_EQ(mesh.GeometryBuilds(), 1);
    // The builds counted here are the one on the first Geometry call, then AddVertex, then
    // SetVertices, then a clear of a list that is not empty: four in all.
    mesh.AddVertex({}, Red);
    mesh.Geometry();
    // Three corners make a single triangle.
    mesh.SetVertices({{{1, 0, 0}, Red}, {{0, 1, 0}, Red}, {{0, 0, 0}, Red}});
    EXPECT_EQ(mesh.Geometry().TrianglePositions.size(), 3u);
    mesh.ClearVertices();
    EXPECT_TRUE(mesh.Geometry().Empty());
    EXPECT_EQ(mesh.GeometryBuilds(), 4);
}
