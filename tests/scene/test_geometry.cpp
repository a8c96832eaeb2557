/*
 * Each test builds scene primitives, lines, grids and screen nodes on their own and checks what
 * they produce. Most checks measure the TGLGeometry that Geometry() returns: triangle counts,
 * finite values, unit normals that agree with the winding, closed surfaces, and volumes and areas
 * compared with closed-form values. The helpers in the anonymous namespaces turn a geometry into
 * these measures. Other tests cover setter clamping, the lazy rebuild counted by GeometryBuilds,
 * shared default materials, texture images that can be made again, HUD rectangles and font
 * mapping. Geometry() is always read after the setters, because each test expects the result to
 * reflect them.
 */
#include "scene/GLBitmapFont.h"
#include "scene/GLHUD.h"
#include "scene/GLLines.h"
#include "scene/GLPrimitives.h"
#include "scene/GLXYZGrid.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// Rejects any NaN or infinite coordinate, which is how degenerate inputs would show up in the
// mesh.
bool Finite(const QVector3D& v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

bool Near(const QVector3D& a, const QVector3D& b, float eps = 1e-4f)
{
    return (a - b).length() < eps;
}

int Triangles(const TGLGeometry& g)
{
    // Positions are stored three per triangle with no index buffer, so the triangle count is the
    // size divided by three.
    return int(g.TrianglePositions.size() / 3);
}

void ExpectFinite(const TGLGeometry& g)
{
    // An ASSERT inside a void helper returns from the helper only, so the calling test goes on
    // with its own later checks.
    for (const QVector3D& p : g.TrianglePositions)
        ASSERT_TRUE(Finite(p));
    for (const QVector3D& n : g.TriangleNormals)
        ASSERT_TRUE(Finite(n));
    for (const TGLPolyline& l : g.Lines)
        for (const QVector3D& p : l.Points)
            ASSERT_TRUE(Finite(p));
}

// Vertex normals are unit length and on the side the face's winding makes its front.
void ExpectNormalsFollowWinding(const TGLGeometry& g)
{
    ASSERT_EQ(g.TriangleNormals.size(), g.TrianglePositions.size());
    int bad = 0;
    for (size_t i = 0; i < g.TrianglePositions.size(); i += 3) {
        const QVector3D* p = &g.TrianglePositions[i];
        // QVector3D::normal normalises the cross product of (p1 - p0) and (p2 - p0), so a
        // counter-clockwise triangle's normal points towards a viewer in front of it.
        const QVector3D face = QVector3D::normal(p[0], p[1], p[2]);
        for (size_t k = 0; k < 3; ++k) {
            const QVector3D& n = g.TriangleNormals[i + k];
            // A vertex is bad if its length is off by more than 1e-4 or if it lies on or behind
            // the face plane; a normal perpendicular to the face also fails.
            bad += std::abs(n.length() - 1.0f) > 1e-4f || QVector3D::dotProduct(n, face) <= 0;
        }
    }
    EXPECT_EQ(bad, 0);
}

// Every directed edge is met by exactly one edge running the other way: the mesh is a
// closed surface wound consistently.
void ExpectClosed(const TGLGeometry& g)
{
    std::vector<std::pair<QVector3D, QVector3D>> edges;
    const auto& p = g.TrianglePositions;
    for (size_t i = 0; i < p.size(); i += 3)
        for (size_t k = 0; k < 3; ++k)
            edges.emplace_back(p[i + k], p[i + (k + 1) % 3]);
    int bad = 0;
    for (const auto& [a, b] : edges) {
        int reverse = 0;
        // Every edge is compared with every edge, so the cost grows with the square of the edge
        // count; Near absorbs rounding between vertices computed separately.
        for (const auto& [c, d] : edges)
            reverse += Near(a, d) && Near(b, c);
        // A border edge finds no reverse, and an edge shared by two faces wound the same way, or
        // by more than two faces, finds zero or several; each such edge counts as bad.
        bad += reverse != 1;
    }
    EXPECT_EQ(bad, 0);
}

// Positive for a closed mesh whose faces point outwards.
float SignedVolume(const TGLGeometry& g)
{
    const auto& p = g.TrianglePositions;
    float volume = 0.0f;
    for (size_t i = 0; i < p.size(); i += 3)
        volume += QVector3D::dotProduct(p[i], QVector3D::crossProduct(p[i + 1], p[i + 2])) / 6.0f;
    return volume;
}

float Area(const TGLGeometry& g)
{
    const auto& p = g.TrianglePositions;
    float area = 0.0f;
    for (size_t i = 0; i < p.size(); i += 3)
        area += QVector3D::crossProduct(p[i + 1] - p[i], p[i + 2] - p[i]).length() / 2.0f;
    return area;
}

// Area of the regular n-gon inscribed in a circle of radius r.
float PolygonArea(float r, int n)
{
    // The n-gon splits into n triangles, each with two sides r and apex angle 2π/n. Example: n =
    // 4, r = 1 gives 0.5 · 4 · sin(π/2) = 2, the inscribed square.
    return 0.5f * float(n) * r * r * std::sin(2.0f * Pi / float(n));
}

void ExpectSolid(const TGLGeometry& g)
{
    ExpectFinite(g);
    ExpectNormalsFollowWinding(g);
    ExpectClosed(g);
}

} // namespace

// --- solids

TEST(SphereGeometry, IsAClosedUvSphereWithRadialNormalsAndTexCoords)
{
    TGLSphere sphere;
    sphere.SetRadius(2.0f);
    sphere.SetSlices(12);
    sphere.SetStacks(8);
    const TGLGeometry& g = sphere.Geometry();
    // Two triangles per quad, one per quad in the rows touching a pole.
    EXPECT_EQ(Triangles(g), 12 * 8 * 2 - 2 * 12);
    ExpectSolid(g);
    for (size_t i = 0; i < g.TrianglePositions.size(); ++i) {
        EXPECT_NEAR(g.TrianglePositions[i].length(), 2.0f, 1e-4f);
        // The normal equals the position divided by the radius 2, so it points straight out from
        // the centre.
        EXPECT_TRUE(Near(g.TriangleNormals[i], g.TrianglePositions[i] / 2.0f));
    }
    ASSERT_EQ(g.TriangleTexCoords.size(), g.TrianglePositions.size());
    for (const QVector2D& t : g.TriangleTexCoords) {
        EXPECT_TRUE(t.x() >= 0 && t.x() <= 1 && t.y() >= 0 && t.y() <= 1);
    }
    // The inscribed polyhedron lies inside the true sphere (4/3 π · 2³ ≈ 33.5). At 12 by 8 it
    // still holds more than 80 % of that volume.
    EXPECT_GT(SignedVolume(g), 0.8f * 4.0f / 3.0f * Pi * 8.0f);
    EXPECT_LT(SignedVolume(g), 4.0f / 3.0f * Pi * 8.0f);
}

TEST(CylinderGeometry, BuildsTheChosenPartsAlongY)
{
    struct TCase {
        unsigned Parts;
        int Triangles;
    };
    const int n = 10;
    // With 10 slices, the sides take 2 triangles per slice and each cap takes 1. Sides with both
    // caps give 40. ExpectClosed is left out because the cases with only some parts have open
    // borders.
    for (const TCase& c : {TCase{cySides | cyTop | cyBottom, 4 * n}, TCase{cySides, 2 * n},
                           TCase{cyTop, n}, TCase{cyBottom | cyTop, 2 * n}}) {
        SCOPED_TRACE(c.Parts);
        TGLCylinder cylinder;
        cylinder.SetSlices(n);
        cylinder.SetHeight(3.0f);
        cylinder.SetParts(c.Parts);
        const TGLGeometry& g = cylinder.Geometry();
        EXPECT_EQ(Triangles(g), c.Triangles);
        ExpectFinite(g);
        ExpectNormalsFollowWinding(g);
        for (const QVector3D& p : g.TrianglePositions)
            EXPECT_NEAR(std::abs(p.y()), 1.5f, 1e-5f);
    }
}

TEST(CylinderGeometry, FrustumIsClosedWithTiltedSideNormals)
{
    TGLCylinder cylinder;
    cylinder.SetBottomRadius(1.0f);
    cylinder.SetTopRadius(0.5f);
    cylinder.SetHeight(2.0f);
    cylinder.SetSlices(16);
    const TGLGeometry& g = cylinder.Geometry();
    ExpectSolid(g);
    const float a1 = PolygonArea(1.0f, 16), a2 = PolygonArea(0.5f, 16);
    // This is the frustum volume h/3 · (A1 + A2 + √(A1·A2)) with polygon ends; with h = 2 that
    // gives the 2/3 factor.
    EXPECT_NEAR(SignedVolume(g), 2.0f / 3.0f * (a1 + a2 + std::sqrt(a1 * a2)), 1e-4f);
    // A side normal is neither horizontal nor vertical: it leans up towards the narrow end.
    const QVector3D n = g.TriangleNormals[3 * 16]; // first side triangle, after the bottom cap
    // The profile runs from radius 1 at y = -1 to radius 0.5 at y = 1, so the smooth outward
    // normal is (2, 0.5) normalised, with y ≈ 0.24, well inside these bounds.
    EXPECT_GT(n.y(), 0.1f);
    EXPECT_LT(n.y(), 0.9f);
}

TEST(ConeGeometry, HasSideAndBaseWithApexOnTop)
{
    TGLCone cone;
    cone.SetBottomRadius(0.07f);
    cone.SetHeight(0.3f);
    cone.SetSlices(8);
    const TGLGeometry& g = cone.Geometry();
    // With 8 slices there are 8 side triangles meeting at the apex plus 8 base triangles.
    EXPECT_EQ(Triangles(g), 16);
    ExpectSolid(g);
    // Pyramid volume is base times height over 3 with an octagon base: about 0.0139 · 0.3 / 3 ≈
    // 0.0014, hence the tight tolerance.
    EXPECT_NEAR(SignedVolume(g), PolygonArea(0.07f, 8) * 0.3f / 3.0f, 1e-7f);
    float top = -1;
    for (const QVector3D& p : g.TrianglePositions)
        top = std::max(top, p.y());
    // A height of 0.3 centred on the origin puts the apex at y = 0.15.
    EXPECT_FLOAT_EQ(top, 0.15f);
    for (const QVector3D& p : g.TrianglePositions)
        if (p.y() == top) {
            EXPECT_TRUE(Near(p, QVector3D(0, 0.15f, 0), 1e-6f));
        }
}

TEST(DiskGeometry, SweepsAnnuliAndSectorsFacingZ)
{
    struct TCase {
        float Inner, Start, Sweep;
        int Triangles;
        float Area;
    };
    const int n = 12;
    const float full = PolygonArea(1.0f, n);
    // A quarter disk is 12 triangles of radius 1, each with apex angle (π/2)/12, so each has area
    // 0.5 · sin(π/24).
    const float quarter = 0.5f * n * std::sin(Pi / 2.0f / n);
    // Cases: a full disk has one triangle per slice; an annulus has two per slice, with area equal
    // to the outer polygon minus the inner one.
    for (const TCase& c : {
             TCase{0.0f, 0.0f, 360.0f, n, full},
             TCase{0.5f, 0.0f, 360.0f, 2 * n, full - PolygonArea(0.5f, n)},
             TCase{0.0f, 0.0f, 90.0f, n, quarter},
             TCase{0.0f, 90.0f, -90.0f, n, quarter}, // negative sweep: the same quarter
         }) {
        SCOPED_TRACE(testing::Message() << c.Inner << " " << c.Start << " " << c.Sweep);
        TGLDisk disk;
        disk.SetOuterRadius(1.0f);
        disk.SetInnerRadius(c.Inner);
        disk.SetStartAngle(c.Start);
        disk.SetSweepAngle(c.Sweep);
        disk.SetSlices(n);
        const TGLGeometry& g = disk.Geometry();
        EXPECT_EQ(Triangles(g), c.Triangles);
        EXPECT_NEAR(Area(g), c.Area, 1e-4f);
        ExpectFinite(g);
        ExpectNormalsFollowWinding(g);
        ASSERT_EQ(g.TriangleTexCoords.size(), g.TrianglePositions.size());
        for (size_t i = 0; i < g.TrianglePositions.size(); ++i) {
            const QVector3D& p = g.TrianglePositions[i];
            // Position z and the normal are compared exactly, not within a tolerance: a disk is
            // built flat in z = 0, facing +z.
            EXPECT_EQ(p.z(), 0.0f);
            EXPECT_EQ(g.TriangleNormals[i], QVector3D(0, 0, 1));
            EXPECT_GE(p.length(), c.Inner - 1e-5f);
            EXPECT_LE(p.length(), 1.0f + 1e-5f);
            if (c.Sweep == 90.0f || c.Sweep == -90.0f) {
                // Both quarter cases must stay in the first quadrant, which shows that a start of
                // 90 with a sweep of -90 covers the same 0 to 90 degrees.
                EXPECT_TRUE(p.x() > -1e-5f && p.y() > -1e-5f) << p.x() << "," << p.y();
            }
            const QVector2D t = g.TriangleTexCoords[i];
            EXPECT_TRUE(t.x() >= 0 && t.x() <= 1 && t.y() >= 0 && t.y() <= 1);
        }
    }
}

TEST(PipeGeometry, IsAClosedTubeAlongStraightAndBentPaths)
{
    struct TCase {
        const char* Name;
        std::vector<QVector3D> Nodes;
        int Segments;
    };
    const std::vector<TCase> cases = {
        {"along x", {{0, 0, 0}, {2, 0, 0}}, 1},
        {"along z", {{0, 0, 1}, {0, 0, -1}}, 1},
        {"right angle", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 2},
        {"gentle bend", {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}, 2},
        {"space zigzag", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}}, 3},
        {"skew", {{0, 0, 0}, {1, 0.2f, 0.1f}, {1.5f, 1, -0.3f}, {0.5f, 1.5f, 0.5f}}, 3},
        {"repeated nodes", {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 2},
    };
    // Odd, so a ring turned half a revolution does not match itself.
    const int n = 7;
    const float r = 0.1f;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TGLPipe pipe;
        pipe.SetRadius(r);
        pipe.SetSlices(n);
        float length = 0.0f;
        for (size_t i = 0; i < c.Nodes.size(); ++i) {
            pipe.AddNode(c.Nodes[i]);
            // This sums the centre-line length; repeated nodes add zero.
            length += i ? (c.Nodes[i] - c.Nodes[i - 1]).length() : 0.0f;
        }
        const TGLGeometry& g = pipe.Geometry();
        // Each segment gives 2n side triangles and each end cap gives n. The repeated-nodes case
        // counts as 2 segments, showing that duplicate nodes add no segment.
        EXPECT_EQ(Triangles(g), c.Segments * 2 * n + 2 * n);
        ExpectSolid(g);
        // Mitred joints keep the volume of a straight tube of the same centre-line length.
        EXPECT_NEAR(SignedVolume(g), PolygonArea(r, n) * length, 1e-5f);
    }
}

TEST(PipeGeometry, DegeneratePathsGiveNoNaN)
{
    TGLPipe reversal;
    for (const QVector3D& p : {QVector3D(0, 0, 0), QVector3D(1, 0, 0), QVector3D(0, 0, 0)})
        reversal.AddNode(p);
    // A path that turns fully back on itself still yields a non-empty mesh with finite values.
    EXPECT_FALSE(reversal.Geometry().Empty());
    ExpectFinite(reversal.Geometry());

    TGLPipe point;
    point.AddNode({1, 1, 1});
    point.AddNode({1, 1, 1});
    point.AddNode({NaN, 0, 0}); // ignored
    // AddNode drops a non-finite node but keeps a coincident finite one. Two coincident nodes give
    // a path of zero length and an empty geometry.
    EXPECT_EQ(point.Nodes().size(), 2u);
    EXPECT_TRUE(point.Geometry().Empty());
}

TEST(PrimitiveSetters, ClampAndIgnoreNonFiniteValues)
{
    TGLSphere sphere;
    sphere.SetSlices(1000);
    // Slices are capped at 128, stacks raised to at least 3, and a negative radius raised to 0;
    // NaN and infinite radii leave the last value, 2, in place.
    EXPECT_EQ(sphere.Slices(), 128);
    sphere.SetStacks(0);
    EXPECT_EQ(sphere.Stacks(), 3);
    sphere.SetRadius(-1.0f);
    EXPECT_EQ(sphere.Radius(), 0.0f);
    sphere.SetRadius(2.0f);
    sphere.SetRadius(NaN);
    sphere.SetRadius(Inf);
    EXPECT_EQ(sphere.Radius(), 2.0f);

    TGLDisk disk;
    disk.SetSweepAngle(720.0f);
    // A sweep over 360 clamps to 360, and a NaN start angle keeps the default 0.
    EXPECT_EQ(disk.SweepAngle(), 360.0f);
    disk.SetStartAngle(NaN);
    EXPECT_EQ(disk.StartAngle(), 0.0f);
}

// --- lines

namespace {

std::unique_ptr<TGLLines> FiveNodeLines()
{
    auto lines = std::make_unique<TGLLines>();
    for (int i = 0; i < 5; ++i)
        lines->AddNode(QVector3D(float(i), float(i * i), 0), QVector4D(0.1f * float(i), 0, 0, 1));
    // Hiding the markers leaves the geometry with polylines only, no triangles.
    lines->SetNodesAspect(TGLLineNodesAspect::Invisible);
    return lines;
}

} // namespace

TEST(LinesGeometry, JoinsNodesPerSplineMode)
{
    struct TCase {
        TGLLineSplineMode Mode;
        std::vector<std::vector<int>> Strips; // node indices of each polyline
        bool Closed;
    };
    // Segments pairs nodes 0-1 and 2-3, and the unpaired fifth node is dropped. Loop keeps five
    // points and sets Closed rather than repeating node 0.
    for (const TCase& c : {TCase{TGLLineSplineMode::Lines, {{0, 1, 2, 3, 4}}, false},
                           TCase{TGLLineSplineMode::Segments, {{0, 1}, {2, 3}}, false},
                           TCase{TGLLineSplineMode::Loop, {{0, 1, 2, 3, 4}}, true}}) {
        SCOPED_TRACE(int(c.Mode));
        auto lines = FiveNodeLines();
        lines->SetSplineMode(c.Mode);
        const TGLGeometry& g = lines->Geometry();
        EXPECT_TRUE(g.TrianglePositions.empty());
        ASSERT_EQ(g.Lines.size(), c.Strips.size());
        for (size_t s = 0; s < c.Strips.size(); ++s) {
            const TGLPolyline& line = g.Lines[s];
            EXPECT_EQ(line.Closed, c.Closed);
            // Unless node colours are requested, a polyline carries no per-point colours.
            EXPECT_TRUE(line.Colors.empty());
            ASSERT_EQ(line.Points.size(), c.Strips[s].size());
            for (size_t k = 0; k < line.Points.size(); ++k)
                EXPECT_EQ(line.Points[k], lines->Nodes()[c.Strips[s][k]].Position);
        }
    }
}

TEST(LinesGeometry, LinesTakeNodeColoursOnRequest)
{
    auto lines = FiveNodeLines();
    lines->SetSplineMode(TGLLineSplineMode::Segments);
    lines->SetUseNodeColorForLines(true);
    const TGLGeometry& g = lines->Geometry();
    ASSERT_EQ(g.Lines.size(), 2u);
    EXPECT_EQ(g.Lines[1].Colors,
              (std::vector<QVector4D>{lines->Nodes()[2].Color, lines->Nodes()[3].Color}));
}

TEST(LinesGeometry, MarkersAreColouredCubesOrSpheresAtTheNodes)
{
    auto lines = FiveNodeLines();
    lines->SetNodeSize(0.2f);
    lines->SetNodeColor(QVector4D(0, 1, 0, 1));

    lines->SetNodesAspect(TGLLineNodesAspect::Cube);
    const TGLGeometry& cubes = lines->Geometry();
    // Each cube marker is 12 triangles, or 36 vertices, so vertex i belongs to node i / 36.
    EXPECT_EQ(Triangles(cubes), 5 * 12);
    ExpectSolid(cubes);
    for (size_t i = 0; i < cubes.TrianglePositions.size(); ++i) {
        const QVector3D d = cubes.TrianglePositions[i] - lines->Nodes()[i / 36].Position;
        // The largest axis offset from the node is half of NodeSize 0.2, so each marker is a cube
        // of edge 0.2 centred on its node.
        EXPECT_NEAR(std::max({std::abs(d.x()), std::abs(d.y()), std::abs(d.z())}), 0.1f, 1e-5f);
    }
    EXPECT_EQ(cubes.TriangleColors,
              std::vector<QVector4D>(cubes.TrianglePositions.size(), QVector4D(0, 1, 0, 1)));

    lines->SetNodesAspect(TGLLineNodesAspect::Sphere);
    const TGLGeometry& spheres = lines->Geometry();
    ASSERT_FALSE(spheres.TrianglePositions.empty());
    ExpectSolid(spheres);
    EXPECT_EQ(spheres.TriangleColors.size(), spheres.TrianglePositions.size());
    // The sphere's triangle count is not fixed here. The vertices are split evenly into five
    // blocks, one block per node, in node order.
    const size_t perNode = spheres.TrianglePositions.size() / 5;
    for (size_t i = 0; i < spheres.TrianglePositions.size(); ++i)
        EXPECT_NEAR((spheres.TrianglePositions[i] - lines->Nodes()[i / perNode].Position).length(),
                    0.1f, 1e-5f);

    lines->SetNodeColor(QVector4D(1, 0, 0, 1));
    // Changing the marker colour is seen in the next geometry read.
    EXPECT_EQ(lines->Geometry().TriangleColors.front(), QVector4D(1, 0, 0, 1));

    lines->SetNodesAspect(TGLLineNodesAspect::Invisible);
    EXPECT_TRUE(lines->Geometry().TrianglePositions.empty());
    EXPECT_TRUE(lines->Geometry().TriangleColors.empty());
}

// --- grid

namespace {

// Lines of a grid running along each axis.
std::array<int, 3> CountByAxis(const TGLGeometry& g)
{
    std::array<int, 3> count{};
    for (const TGLPolyline& l : g.Lines) {
        // Only the first two points decide the direction; a line with non-zero extent along
        // several axes would count once for each of them.
        const QVector3D d = l.Points[1] - l.Points[0];
        for (int axis = 0; axis < 3; ++axis)
            count[axis] += d[axis] != 0;
    }
    return count;
}

} // namespace

TEST(GridGeometry, DrawsLinesOfEachPartAtTheSamples)
{
    struct TCase {
        unsigned Parts;
        std::array<int, 3> AlongAxis;
    };
    // x: -14..14 (29 samples), y and z: -12..12 (25 samples).
    for (const TCase& c : {TCase{gpXY, {25, 29, 0}}, TCase{gpXZ, {25, 0, 29}},
                           TCase{gpYZ, {0, 25, 25}}, TCase{gpXY | gpXZ | gpYZ, {50, 54, 54}}}) {
        SCOPED_TRACE(c.Parts);
        TGLXYZGrid grid;
        grid.SetXSamplingScale({-14, 14, 1});
        grid.SetYSamplingScale({-12, 12, 1});
        grid.SetZSamplingScale({-12, 12, 1});
        grid.SetParts(c.Parts);
        const TGLGeometry& g = grid.Geometry();
        EXPECT_EQ(CountByAxis(g), c.AlongAxis);
        for (const TGLPolyline& l : g.Lines) {
            ASSERT_EQ(l.Points.size(), 2u);
            EXPECT_TRUE(l.Colors.empty());
        }
    }
    // Only x is set here, so y and z keep the grid's default scales and parts.
    TGLXYZGrid grid;
    grid.SetXSamplingScale({-14, 14, 1});
    const TGLGeometry& g = grid.Geometry();
    // The first line runs along x at y = -10 on the z = 0 plane.
    EXPECT_EQ(g.Lines.front().Points, (std::vector<QVector3D>{{-14, -10, 0}, {14, -10, 0}}));
}

TEST(GridGeometry, UnusableStepsGiveNoLinesAndCountsAreCapped)
{
    struct TCase {
        TGLSamplingScale X;
        std::array<int, 3> AlongAxis; // with parts x-y and y-z, y and z at -1..1 step 1
    };
    for (const TCase& c : {
             // Traced: x = 0..1 in steps of 0.1 gives 11 samples, so there are 11 lines along y
             // from XY and 3 from YZ, 14 in all.
             TCase{{0, 1, 0.1f}, {3, 14, 3}}, // Max kept despite rounding
             TCase{{-1, 1, 0}, {0, 3, 3}},
             TCase{{-1, 1, -1}, {0, 3, 3}},
             TCase{{-1, 1, NaN}, {0, 3, 3}},
             TCase{{-1, Inf, 1}, {0, 3, 3}},
             TCase{{1, -1, 1}, {0, 3, 3}},
             TCase{{-10, 10, 1e-5f}, {3, 2003, 3}},
         }) {
        SCOPED_TRACE(testing::Message() << c.X.Min << " " << c.X.Max << " " << c.X.Step);
        TGLXYZGrid grid;
        grid.SetXSamplingScale(c.X);
        grid.SetYSamplingScale({-1, 1, 1});
        grid.SetZSamplingScale({-1, 1, 1});
        grid.SetParts(gpXY | gpYZ);
        EXPECT_EQ(CountByAxis(grid.Geometry()), c.AlongAxis);
    }
}

// --- rebuilding

namespace {

// Whether asking for the geometry now builds it again; afterwards it is current.
bool Rebuilt(const TGLBaseSceneObject& node)
{
    // Geometry() can be called on a const node, so it builds on demand and caches the result;
    // GeometryBuilds counts each actual build.
    const int before = node.GeometryBuilds();
    node.Geometry();
    return node.GeometryBuilds() > before;
}

} // namespace

TEST(GeometryRebuild, PrimitivesRebuildOnlyAfterAShapeParameterChanged)
{
    TGLSphere sphere;
    // The first read builds. After that, re-setting equal values, a rejected NaN or a material
    // edit leave the cached geometry current.
    EXPECT_TRUE(Rebuilt(sphere));
    sphere.SetRadius(sphere.Radius());
    sphere.SetRadius(NaN);
    sphere.SetSlices(sphere.Slices());
    sphere.EditMaterial().SetAlpha(0.5f);
    EXPECT_FALSE(Rebuilt(sphere));
    sphere.SetStacks(200);
    EXPECT_TRUE(Rebuilt(sphere));
    // 500 clamps to 128, the same value the 200 before it produced, so nothing changed.
    sphere.SetStacks(500); // clamped to the same 128
    EXPECT_FALSE(Rebuilt(sphere));

    TGLCylinder cylinder;
    cylinder.Geometry();
    cylinder.SetParts(cylinder.Parts());
    cylinder.SetTopRadius(NaN);
    EXPECT_FALSE(Rebuilt(cylinder));
    cylinder.SetParts(cySides);
    EXPECT_TRUE(Rebuilt(cylinder));

    TGLDisk disk;
    disk.Geometry();
    disk.SetSweepAngle(720); // clamped to the current 360
    disk.SetStartAngle(Inf);
    EXPECT_FALSE(Rebuilt(disk));
    disk.SetInnerRadius(0.1f);
    EXPECT_TRUE(Rebuilt(disk));

    TGLPipe pipe;
    pipe.Geometry();
    pipe.ClearNodes();
    // The pipe has no nodes to clear, and the NaN node is rejected, so its shape is unchanged.
    pipe.AddNode({NaN, 0, 0});
    EXPECT_FALSE(Rebuilt(pipe));
    pipe.AddNode({1, 0, 0});
    // One node still gives empty geometry, yet the node list changed, so the geometry is built
    // again.
    EXPECT_TRUE(Rebuilt(pipe));
}

TEST(GeometryRebuild, LinesAndGridRebuildOnlyAfterAShapeParameterChanged)
{
    TGLLines lines;
    lines.AddNode({});
    lines.Geometry();
    // Re-writing a node with its own value, writing a missing index, a NaN size, the same mode or
    // flag, and LineWidth all leave the geometry current.
    lines.SetNode(0, {});
    lines.SetNode(5, {1, 1, 1}); // no such node
    lines.SetNodeSize(NaN);
    lines.SetSplineMode(lines.SplineMode());
    lines.SetUseNodeColorForLines(false);
    lines.LineWidth = 3; // render state
    EXPECT_FALSE(Rebuilt(lines));
    lines.SetNodeColor({1, 0, 0, 1});
    EXPECT_TRUE(Rebuilt(lines));
    lines.SetNodeColor(0, {});
    // A per-node colour change rebuilds even though node colours are not yet used for lines.
    EXPECT_TRUE(Rebuilt(lines));
    lines.SetUseNodeColorForLines(true);
    EXPECT_TRUE(Rebuilt(lines));

    TGLXYZGrid grid;
    grid.Geometry();
    // A default-constructed x scale, the same parts and a new LineColor leave the grid's geometry
    // current.
    grid.SetXSamplingScale({});
    grid.SetParts(grid.Parts());
    grid.LineColor = {};
    EXPECT_FALSE(Rebuilt(grid));
    grid.SetYSamplingScale({0, 1, 1});
    EXPECT_TRUE(Rebuilt(grid));
}

TEST(GeometryRebuild, GeometryGoesEmptyAndComesBackWithItsBounds)
{
    TGLLines lines;
    lines.SetNodesAspect(TGLLineNodesAspect::Invisible);
    EXPECT_TRUE(lines.Geometry().Empty());
    lines.AddNode({0, 0, 0});
    lines.AddNode({2, 0, 0});
    const TGLGeometry& first = lines.Geometry();
    ASSERT_EQ(first.Lines.size(), 1u);
    const std::vector<QVector3D> points = first.Lines[0].Points;
    // The bounds centre is the midpoint (1, 0, 0), and the radius is half of the span of 2.
    EXPECT_TRUE(Near(first.BoundsCenter, {1, 0, 0}));
    EXPECT_FLOAT_EQ(first.BoundsRadius, 1.0f);

    lines.ClearNodes();
    const TGLGeometry& cleared = lines.Geometry();
    EXPECT_TRUE(cleared.Empty());
    EXPECT_EQ(cleared.BoundsRadius, 0.0f);
    EXPECT_FALSE(Rebuilt(lines)); // an empty geometry is not built again on every look

    lines.AddNode({0, 0, 0});
    lines.AddNode({2, 0, 0});
    const TGLGeometry& again = lines.Geometry();
    ASSERT_EQ(again.Lines.size(), 1u);
    // After clearing and re-adding, the rebuilt line matches the first one point for point.
    EXPECT_EQ(again.Lines[0].Points, points);
    EXPECT_FLOAT_EQ(again.BoundsRadius, 1.0f);
    // Other nodes are not disturbed: an empty node still answers an empty geometry.
    EXPECT_TRUE(TGLDummyCube().Geometry().Empty());
}

// --- material

TEST(NodeMaterial, ReadsGiveTheDefaultsAndAWriteChangesOnlyItsNode)
{
    const TGLMaterial defaults;
    TGLSphere a;
    TGLDummyCube b;
    // Nodes never written share the defaults; reading makes no copy.
    EXPECT_EQ(&a.Material(), &b.Material());
    EXPECT_EQ(a.Material().FrontProperties.Diffuse, defaults.FrontProperties.Diffuse);
    EXPECT_EQ(a.Material().BlendingMode, defaults.BlendingMode);
    EXPECT_TRUE(a.Material().LibMaterialName.isEmpty());

    // The first EditMaterial gives this node a copy of its own, so from then on its Material()
    // address differs.
    a.EditMaterial().SetAlpha(0.5f);
    a.EditMaterial().LibMaterialName = QStringLiteral("knob");
    EXPECT_NE(&a.Material(), &b.Material());
    EXPECT_EQ(a.Material().FrontProperties.Diffuse.w(), 0.5f);
    // An alpha below 1 switches the blending mode to Transparency.
    EXPECT_EQ(a.Material().BlendingMode, TGLBlendingMode::Transparency);
    EXPECT_EQ(a.Material().LibMaterialName, QStringLiteral("knob"));
    // The write reached neither the other node nor nodes made later.
    TGLSphere c;
    for (const TGLBaseSceneObject* n : std::array<const TGLBaseSceneObject*, 2>{&b, &c}) {
        EXPECT_EQ(n->Material().FrontProperties.Diffuse, defaults.FrontProperties.Diffuse);
        EXPECT_EQ(n->Material().BlendingMode, TGLBlendingMode::Opaque);
        EXPECT_TRUE(n->Material().LibMaterialName.isEmpty());
    }
}

TEST(Texture, AnImageThatCanBeMadeAgainIsLetGoAndMadeAgainUnderItsRevision)
{
    QImage red(4, 2, QImage::Format_ARGB32);
    red.fill(Qt::red);
    int made = 0;
    TGLTexture texture;
    // The callback counts how many times the image has to be made again.
    texture.SetImage(red, [&] {
        ++made;
        return red.copy();
    });
    const std::uint64_t revision = texture.Revision();
    texture.ReleaseImage();
    // After ReleaseImage the texture still reports an image, since it can be remade; nothing is
    // remade until Image() is read.
    EXPECT_TRUE(texture.HasImage());
    EXPECT_EQ(made, 0);
    EXPECT_EQ(texture.Image(), red);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(texture.Revision(), revision);
    // A second read uses the remade image and does not call the callback again.
    texture.Image();
    EXPECT_EQ(made, 1);

    // Without a way to make it again, the image stays.
    TGLTexture plain;
    plain.SetImage(red);
    plain.ReleaseImage();
    EXPECT_EQ(plain.Image(), red);
    // A revision names one image: another texture given an image never shares it.
    EXPECT_NE(plain.Revision(), revision);
    EXPECT_FALSE(TGLTexture().HasImage());
}

// --- screen nodes

TEST(HUDSprite, RectIsCentredOnPositionAndScaled)
{
    TGLHUDSprite sprite;
    sprite.SetPosition(100, 50, 0);
    sprite.SetSize(20, 10);
    // A 20 by 10 sprite at (100, 50): the left edge is 100 - 10 = 90 and the top edge is 50 - 5 =
    // 45.
    EXPECT_EQ(sprite.Rect(), QRectF(90, 45, 20, 10));
    sprite.SetScale({2, -3, 1});
    // Scale is applied by magnitude: 2·20 = 40 and 3·10 = 30, so the left edge is 100 - 20 = 80
    // and the top edge is 50 - 15 = 35; the negative y scale does not flip the rectangle.
    EXPECT_EQ(sprite.Rect(), QRectF(80, 35, 40, 30));
}

TEST(BitmapFont, MapsDocumentFamiliesToInstalledOnes)
{
    const QString cjk = "WenQuanYi Zen Hei";
    // The two spellings of the same serif family show that matching ignores case; a family with no
    // mapping, and the empty name, come back unchanged.
    const std::pair<QString, QString> cases[] = {
        {"宋体", cjk},
        {"楷体", cjk},
        {"黑体", cjk},
        {"仿宋", cjk},
        {"隶书", cjk},
        {"幼圆", cjk},
        {"新宋体", cjk},
        {"微软雅黑", cjk},
        {"华文行楷", cjk},
        {"@宋体", cjk},
        {"SimSun", cjk},
        {"Times New Roman", "Liberation Serif"},
        {"times new roman", "Liberation Serif"},
        {"Arial", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},
        {"Symbol", "Symbol"},
        {"", ""},
    };
    for (const auto& [family, expected] : cases)
        EXPECT_EQ(MapFontFamily(family), expected) << family.toStdString();
}

TEST(BitmapFont, ToQFontCarriesSizeStyleAndSpacing)
{
    TGLBitmapFont bitmapFont;
    bitmapFont.CharHeight = 32;
    bitmapFont.Italic = true;
    bitmapFont.Underline = true;
    bitmapFont.HSpace = -10;
    const QFont font = bitmapFont.ToQFont();
    // A bitmap font left at its default family maps to the same serif family the mapping table
    // gives.
    EXPECT_EQ(font.family(), "Liberation Serif");
    EXPECT_EQ(font.pixelSize(), 32);
    EXPECT_FALSE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_TRUE(font.underline());
    EXPECT_EQ(font.letterSpacingType(), QFont::AbsoluteSpacing);
    EXPECT_EQ(font.letterSpacing(), 0.0); // a cell margin taken back: nothing to take
    bitmapFont.HSpace = 3;
    // A positive HSpace passes through unchanged as absolute letter spacing.
    EXPECT_EQ(bitmapFont.ToQFont().letterSpacing(), 3.0);
}

TEST(LinesGeometry, CubicSplineRunsSmoothlyThroughTheNodes)
{
    auto lines = FiveNodeLines(); // nodes (i, i², 0)
    lines->SetSplineMode(TGLLineSplineMode::CubicSpline);
    lines->SetUseNodeColorForLines(true);
    const TGLGeometry& g = lines->Geometry();
    ASSERT_EQ(g.Lines.size(), 1u);
    const TGLPolyline& curve = g.Lines[0];
    const std::size_t d = TGLLines::SplineDivisions;
    // Four segments of SplineDivisions points each, plus the final node, give 4·d + 1 points.
    ASSERT_EQ(curve.Points.size(), 4 * d + 1);
    ASSERT_EQ(curve.Colors.size(), curve.Points.size());
    for (std::size_t i = 0; i < 5; ++i) {
        // Every d-th point lands on a node, and its colour is exactly that node's colour.
        EXPECT_TRUE(Near(curve.Points[i * d], lines->Nodes()[i].Position)) << i;
        EXPECT_EQ(curve.Colors[i * d], lines->Nodes()[i].Color) << i;
    }
    // Inner segments follow the parabola exactly; colours blend along the segment.
    EXPECT_TRUE(Near(curve.Points[d + d / 2], QVector3D(1.5f, 2.25f, 0)));
    // Halfway between node 1 (red 0.1) and node 2 (red 0.2), the colour blends linearly to 0.15.
    EXPECT_TRUE(qFuzzyCompare(curve.Colors[d + d / 2].x(), 0.15f));

    // Two nodes give a straight run; one node gives nothing.
    TGLLines two;
    two.SetSplineMode(TGLLineSplineMode::CubicSpline);
    two.AddNode({0, 0, 0});
    // A single node yields no polyline.
    EXPECT_TRUE(two.Geometry().Lines.empty());
    two.AddNode({2, 0, 0});
    ASSERT_EQ(two.Geometry().Lines.size(), 1u);
    for (const QVector3D& p : two.Geometry().Lines[0].Points)
        EXPECT_TRUE(p.y() == 0.0f && p.x() >= 0.0f && p.x() <= 2.0f);
}
