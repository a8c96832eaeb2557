#pragma once
// Closed bodies and swept surfaces for solid geometry: a box, a hollow cylinder, the two
// regular polyhedra of unit size, a surface of revolution, and the base of meshes that
// build their triangles themselves. All are centred on their node's origin (the box, the
// hollow cylinder, the polyhedra) or hang on its y axis (the revolution solid), and their
// faces run counter-clockwise seen from outside with their normals pointing outwards.

#include "scene/GLSceneObject.h"

#include <vector>

// A box of CubeWidth (x), CubeHeight (y) and CubeDepth (z), flat faces.
class TGLCube : public TGLBaseSceneObject {
public:
    using TGLBaseSceneObject::TGLBaseSceneObject;
    float CubeWidth() const { return FWidth; }
    void SetCubeWidth(float w);
    float CubeHeight() const { return FHeight; }
    void SetCubeHeight(float h);
    float CubeDepth() const { return FDepth; }
    void SetCubeDepth(float d);

protected:
    void BuildGeometry(TGLGeometry& geometry) const override;

private:
    float FWidth = 1.0f;
    float FHeight = 1.0f;
    float FDepth = 1.0f;
};

enum TGLAnnulusPart : unsigned { anOuterSides = 1, anInnerSides = 2, anTop = 4, anBottom = 8 };

// A hollow cylinder (or frustum) along the local y axis, from -Height/2 to +Height/2:
// an outer and an inner wall joined by a ring at the top and at the bottom. The walls
// are split into Stacks rings. An inner radius above its outer radius is taken as equal.
class TGLAnnulus : public TGLBaseSceneObject {
public:
    using TGLBaseSceneObject::TGLBaseSceneObject;
    float TopRadius() const { return FTopRadius; }
    void SetTopRadius(float r);
    float BottomRadius() const { return FBottomRadius; }
    void SetBottomRadius(float r);
    float TopInnerRadius() const { return FTopInnerRadius; }
    void SetTopInnerRadius(float r);
    float BottomInnerRadius() const { return FBottomInnerRadius; }
    void SetBottomInnerRadius(float r);
    float Height() const { return FHeight; }
    void SetHeight(float h);
    int Slices() const { return FSlices; }
    void SetSlices(int n);
    int Stacks() const { return FStacks; }
    void SetStacks(int n);
    unsigned Parts() const { return FParts; }
    void SetParts(unsigned parts);

protected:
    void BuildGeometry(TGLGeometry& geometry) const override;

private:
    float FTopRadius = 0.5f;
    float FBottomRadius = 0.5f;
    float FTopInnerRadius = 0.3f;
    float FBottomInnerRadius = 0.3f;
    float FHeight = 1.0f;
    int FSlices = 16;
    int FStacks = 1;
    unsigned FParts = anOuterSides | anInnerSides | anTop | anBottom;
};

// The regular dodecahedron of circumradius 0.5 (12 pentagons, flat faces).
class TGLDodecahedron : public TGLBaseSceneObject {
public:
    using TGLBaseSceneObject::TGLBaseSceneObject;

protected:
    void BuildGeometry(TGLGeometry& geometry) const override;
};

// The regular icosahedron of circumradius 0.5 (20 triangles, flat faces).
class TGLIcosahedron : public TGLBaseSceneObject {
public:
    using TGLBaseSceneObject::TGLBaseSceneObject;

protected:
    void BuildGeometry(TGLGeometry& geometry) const override;
};

enum TGLRevolutionPart : unsigned {
    rspOutside = 1,
    rspInside = 2,
    rspStartFace = 4,
    rspStopFace = 8
};
enum class TGLRevolutionSpline { Lines, CubicSpline };

// The surface a profile sweeps when it turns about the local y axis. A profile node
// (x, y, z) stands at distance x from the axis and height y (z is not used); the sweep
// runs from StartAngle to StopAngle (degrees, 0 on +x, growing towards -z) in Slices
// steps. The outside faces the side the profile's left normal points to (away from the
// axis for a profile running upwards), the inside the other; the start and stop faces
// close the sweep between the profile and the axis. With the cubic spline the profile
// is a smooth curve through its nodes.
class TGLRevolutionSolid : public TGLBaseSceneObject {
public:
    using TGLBaseSceneObject::TGLBaseSceneObject;

    static constexpr int SplineDivisions = 8;
    // Bounds the triangles of one sweep whatever the profile's length.
    static constexpr int MaxProfileNodes = 20000;

    const std::vector<TVector3f>& Nodes() const { return FNodes; }
    void AddNode(const TVector3f& p);
    void ClearNodes();
    void SetNodes(std::vector<TVector3f> nodes);
    float StartAngle() const { return FStartAngle; }
    void SetStartAngle(float degrees);
    float StopAngle() const { return FStopAngle; }
    void SetStopAngle(float degrees);
    int Slices() const { return FSlices; }
    void SetSlices(int n);
    unsigned Parts() const { return FParts; }
    void SetParts(unsigned parts);
    TGLRevolutionSpline SplineMode() const { return FSplineMode; }
    void SetSplineMode(TGLRevolutionSpline mode);
    // The profile as it is swept (the spline evaluated), in the node's x-y plane.
    std::vector<QVector2D> Profile() const;

protected:
    void BuildGeometry(TGLGeometry& geometry) const override;

private:
    std::vector<TVector3f> FNodes;
    float FStartAngle = 0.0f;
    float FStopAngle = 360.0f;
    int FSlices = 32;
    unsigned FParts = rspOutside;
    TGLRevolutionSpline FSplineMode = TGLRevolutionSpline::Lines;
};

// A node whose kind builds its own triangles (BuildList) when its shape parameters change.
class TGLBaseMesh : public TGLBaseSceneObject {
public:
    using TGLBaseSceneObject::TGLBaseSceneObject;

protected:
    virtual void BuildList(TGLGeometry& geometry) const = 0;
    void BuildGeometry(TGLGeometry& geometry) const final { BuildList(geometry); }
};
