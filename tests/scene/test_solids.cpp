#include "scene/GLSolids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

std::size_t Triangles(const TGLGeometry& g)
{
    return g.TrianglePositions.size() / 3;
}

// The volume a closed mesh encloses; positive when its faces run counter-clockwise seen
// from outside, so a face turned inwards or a hole shows as a wrong figure.
double SignedVolume(const TGLGeometry& g)
{
    double v = 0;
    const auto& p = g.TrianglePositions;
    for (std::size_t i = 0; i < p.size(); i += 3)
        v += QVector3D::dotProduct(p[i], QVector3D::crossProduct(p[i + 1], p[i + 2])) / 6;
    return v;
}

// Every face's winding normal and its stored normals point away from the centre.
void ExpectOutward(const TGLGeometry& g, const QVector3D& centre = {})
{
    const auto& p = g.TrianglePositions;
    ASSERT_EQ(g.TriangleNormals.size(), p.size());
    for (std::size_t i = 0; i < p.size(); i += 3) {
        const QVector3D mid = (p[i] + p[i + 1] + p[i + 2]) / 3 - centre;
        const QVector3D winding = QVector3D::crossProduct(p[i + 1] - p[i], p[i + 2] - p[i]);
        EXPECT_GT(QVector3D::dotProduct(winding, mid), 0) << "face " << i / 3;
        for (std::size_t k = i; k < i + 3; ++k)
            EXPECT_GT(QVector3D::dotProduct(g.TriangleNormals[k], winding), 0) << "vertex " << k;
    }
}

} // namespace

TEST(SolidGeometry, BoxHasTwelveOutwardFacesAndItsVolume)
{
    TGLCube cube;
    cube.SetCubeWidth(2);
    cube.SetCubeHeight(3);
    cube.SetCubeDepth(4);
    const TGLGeometry& g = cube.Geometry();
    EXPECT_EQ(Triangles(g), 12u);
    EXPECT_NEAR(SignedVolume(g), 24, 1e-4);
    ExpectOutward(g);
    EXPECT_NEAR(g.BoundsRadius, std::sqrt(4.0 + 9 + 16) / 2, 1e-4);
}

TEST(SolidGeometry, RegularPolyhedraOfUnitSize)
{
    const double r = 0.5; // circumradius
    // Edge lengths from the circumradius, volumes from the edge.
    const double a20 = r / std::sin(2 * Pi / 5);
    const double a12 = r * 4 / (std::sqrt(3.0) * (1 + std::sqrt(5.0)));
    TGLIcosahedron ico;
    TGLDodecahedron dod;
    struct TCase {
        const char* Name;
        const TGLGeometry& G;
        std::size_t Faces;
        double Volume;
    } cases[] = {
        {"icosahedron", ico.Geometry(), 20, 5.0 / 12 * (3 + std::sqrt(5.0)) * std::pow(a20, 3)},
        {"dodecahedron", dod.Geometry(), 36, (15 + 7 * std::sqrt(5.0)) / 4 * std::pow(a12, 3)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Triangles(c.G), c.Faces);
        EXPECT_NEAR(SignedVolume(c.G), c.Volume, 1e-4);
        ExpectOutward(c.G);
        for (const QVector3D& p : c.G.TrianglePositions)
            EXPECT_NEAR(p.length(), r, 1e-5);
    }
}

TEST(SolidGeometry, HollowCylinderIsClosedWithItsHoleInside)
{
    TGLAnnulus tube;
    tube.SetHeight(2);
    tube.SetTopRadius(1);
    tube.SetBottomRadius(1);
    tube.SetTopInnerRadius(0.5f);
    tube.SetBottomInnerRadius(0.5f);
    tube.SetSlices(40);
    tube.SetStacks(3);
    const TGLGeometry& g = tube.Geometry();
    // Walls: 2 x slices x stacks quads; rings: 2 x slices quads.
    EXPECT_EQ(Triangles(g), std::size_t(2 * (2 * 40 * 3) + 2 * (2 * 40)));
    const double polygon = 40.0 / 2 * std::sin(2 * Pi / 40);
    EXPECT_NEAR(SignedVolume(g), polygon * (1 - 0.25) * 2, 1e-3);
    // The inner wall faces the axis.
    for (std::size_t i = 0; i < g.TrianglePositions.size(); ++i) {
        const QVector3D& p = g.TrianglePositions[i];
        const QVector3D radial(p.x(), 0, p.z());
        const QVector3D& n = g.TriangleNormals[i];
        if (std::abs(n.y()) > 0.5f)
            continue;
        const bool inner = radial.length() < 0.75f;
        EXPECT_EQ(QVector3D::dotProduct(n, radial) < 0, inner) << i;
    }
    tube.SetParts(anOuterSides);
    EXPECT_EQ(Triangles(tube.Geometry()), std::size_t(2 * 40 * 3));
}

TEST(SolidGeometry, RevolutionOfAProfileAboutTheYAxis)
{
    TGLRevolutionSolid solid;
    solid.SetSlices(64);
    // A wall from height -1 to 1 at distance 1: a cylinder's side, facing out.
    solid.SetNodes({{1, -1, 0}, {1, 1, 0}});
    const TGLGeometry& wall = solid.Geometry();
    EXPECT_EQ(Triangles(wall), std::size_t(2 * 64));
    for (std::size_t i = 0; i < wall.TrianglePositions.size(); ++i) {
        const QVector3D& p = wall.TrianglePositions[i];
        EXPECT_NEAR(QVector3D(p.x(), 0, p.z()).length(), 1, 1e-5);
        EXPECT_GT(QVector3D::dotProduct(wall.TriangleNormals[i], QVector3D(p.x(), 0, p.z())), 0);
    }
    // A quarter turn closed by its start and stop faces and the caps of the profile
    // (axis, rim, rim, axis): a closed wedge, in either direction of the sweep.
    solid.SetNodes({{0, -1, 0}, {1, -1, 0}, {1, 1, 0}, {0, 1, 0}});
    solid.SetParts(rspOutside | rspStartFace | rspStopFace);
    const double wedge = 64.0 / 2 * std::sin(Pi / 2 / 64) * 2;
    for (const float stop : {90.0f, -90.0f}) {
        solid.SetStopAngle(stop);
        EXPECT_NEAR(SignedVolume(solid.Geometry()), wedge, 1e-3) << stop;
    }
    // Angle 90 lies on -z.
    solid.SetStartAngle(90);
    solid.SetStopAngle(90.001f);
    solid.SetNodes({{2, 0, 0}, {2, 1, 0}});
    solid.SetParts(rspOutside);
    EXPECT_NEAR(solid.Geometry().TrianglePositions.front().z(), -2, 1e-3);
}

TEST(SolidGeometry, RevolutionSplinePassesThroughItsNodes)
{
    TGLRevolutionSolid solid;
    solid.SetNodes({{0, 0, 0}, {1, 1, 0}, {0, 2, 0}});
    EXPECT_EQ(solid.Profile().size(), 3u);
    solid.SetSplineMode(TGLRevolutionSpline::CubicSpline);
    const auto curve = solid.Profile();
    ASSERT_EQ(curve.size(), std::size_t(2 * TGLRevolutionSolid::SplineDivisions + 1));
    EXPECT_EQ(curve[0], QVector2D(0, 0));
    EXPECT_EQ(curve[TGLRevolutionSolid::SplineDivisions], QVector2D(1, 1));
    EXPECT_EQ(curve.back(), QVector2D(0, 2));
    // Too short a profile or no sweep: nothing.
    solid.SetNodes({{1, 0, 0}});
    EXPECT_TRUE(solid.Geometry().Empty());
    solid.SetNodes({{1, 0, 0}, {1, 1, 0}});
    solid.SetStopAngle(0);
    EXPECT_TRUE(solid.Geometry().Empty());
}
