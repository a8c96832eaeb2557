#pragma once
// Solid primitives, centred on their node's origin, built as triangles.
// Curved surfaces are tessellated into Slices around and Stacks along.

#include "scene/GLSceneObject.h"

// Mesh building blocks, also used for the node markers of lines.
// A cube of edge length `edge` centred on `center`, with flat normals.
void AddBoxMesh(TGLGeometry& geometry, const QVector3D& center, float edge);
// A UV sphere with smooth normals; texture coordinates when `texCoords`.
void AddSphereMesh(TGLGeometry& geometry, const QVector3D& center, float radius, int slices,
                   int stacks, bool texCoords);

// A sphere of Radius.
class TGLSphere : public TGLBaseSceneObject {
public:
    using TGLBaseSceneObject::TGLBaseSceneObject;
    float Radius() const { return FRadius; }
    void SetRadius(float r);
    int Slices() const { return FSlices; }
    void SetSlices(int n);
    int Stacks() const { return FStacks; }
    void SetStacks(int n);
    // The ball of Radius about the origin, whose surface the vertices lie on.
    TGLBounds Bounds() const override;

protected:
    void BuildGeometry(TGLGeometry& geometry) const override;

private:
    float FRadius = 0.5f;
    int FSlices = 16;
    int FStacks = 16;
};

enum TGLCylinderPart : unsigned { cySides = 1, cyTop = 2, cyBottom = 4 };

// A cylinder (or truncated cone) along the local y axis, from -Height/2 to +Height/2.
class TGLCylinder : public TGLBaseSceneObject {
public:
    using TGLBaseSceneObject::TGLBaseSceneObject;
    float TopRadius() const { return FTopRadius; }
    void SetTopRadius(float r);
    float BottomRadius() const { return FBottomRadius; }
    void SetBottomRadius(float r);
    float Height() const { return FHeight; }
    void SetHeight(float h);
    int Slices() const { return FSlices; }
    void SetSlices(int n);
    unsigned Parts() const { return FParts; }
    void SetParts(unsigned parts);

protected:
    void BuildGeometry(TGLGeometry& geometry) const override;

private:
    float FTopRadius = 0.5f;
    float FBottomRadius = 0.5f;
    float FHeight = 1.0f;
    int FSlices = 16;
    unsigned FParts = cySides | cyTop | cyBottom;
};

// A cone along the local y axis with its base at -Height/2 and its apex at +Height/2.
class TGLCone : public TGLBaseSceneObject {
public:
    using TGLBaseSceneObject::TGLBaseSceneObject;
    float BottomRadius() const { return FBottomRadius; }
    void SetBottomRadius(float r);
    float Height() const { return FHeight; }
    void SetHeight(float h);
    int Slices() const { return FSlices; }
    void SetSlices(int n);

protected:
    void BuildGeometry(TGLGeometry& geometry) const override;

private:
    float FBottomRadius = 0.5f;
    float FHeight = 1.0f;
    int FSlices = 16;
};

// A flat disk in the local x-y plane facing +z, with an optional hole (annulus)
// and an optional sweep from StartAngle over SweepAngle degrees.
class TGLDisk : public TGLBaseSceneObject {
public:
    using TGLBaseSceneObject::TGLBaseSceneObject;
    float OuterRadius() const { return FOuterRadius; }
    void SetOuterRadius(float r);
    float InnerRadius() const { return FInnerRadius; }
    void SetInnerRadius(float r);
    float StartAngle() const { return FStartAngle; }
    void SetStartAngle(float degrees);
    float SweepAngle() const { return FSweepAngle; }
    void SetSweepAngle(float degrees);
    int Slices() const { return FSlices; }
    void SetSlices(int n);

protected:
    void BuildGeometry(TGLGeometry& geometry) const override;

private:
    float FOuterRadius = 0.5f;
    float FInnerRadius = 0.0f;
    float FStartAngle = 0.0f;
    float FSweepAngle = 360.0f;
    int FSlices = 32;
};

// A flat rectangle of Width (x) by Height (y) in the local x-y plane, centred on the
// origin and facing +z; its texture covers it once, the image's top row at +y.
class TGLPlane : public TGLBaseSceneObject {
public:
    using TGLBaseSceneObject::TGLBaseSceneObject;
    float Width() const { return FWidth; }
    void SetWidth(float w);
    float Height() const { return FHeight; }
    void SetHeight(float h);

protected:
    void BuildGeometry(TGLGeometry& geometry) const override;

private:
    float FWidth = 1.0f;
    float FHeight = 1.0f;
};

// A tube of Radius along a polyline of nodes (axes, arrows), with closed ends.
class TGLPipe : public TGLBaseSceneObject {
public:
    using TGLBaseSceneObject::TGLBaseSceneObject;
    const std::vector<TVector3f>& Nodes() const { return FNodes; }
    void AddNode(const TVector3f& p);
    void ClearNodes();
    float Radius() const { return FRadius; }
    void SetRadius(float r);
    int Slices() const { return FSlices; }
    void SetSlices(int n);

protected:
    void BuildGeometry(TGLGeometry& geometry) const override;

private:
    std::vector<TVector3f> FNodes;
    float FRadius = 0.1f;
    int FSlices = 12;
};
