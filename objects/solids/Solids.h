#pragma once
// Free-standing solids: a box, a cylinder (also a cone or a frustum), a hollow cylinder,
// a sphere, the regular dodecahedron and icosahedron, and a regular n-sided pyramid. A
// solid is built from no other object: it has its own position, size, turn, roll and zoom,
// and may be bound to a point (Refer), keeping a fixed offset from it. Each shows one
// shape node (Obj) under its own group node (DummyJin), and a red wire twin (ObjSelect)
// while it is selected. The group node carries position and turn; the solid's local y
// axis lies along the world's up axis of the view mode.
//
// A bound solid whose point is deleted keeps its last position and becomes free.
// Beside the solids stands the sphere surface TDBall, a transparent sphere of its own.

#include "model/ShapeObj.h"
#include "scene/GLSolids.h"

class TDPoint;
class TGLCube;
class TGLCylinder;
class TGLAnnulus;
class TGLSphere;

// --- the pyramid mesh

// A regular pyramid: apex (0, Height, 0) above a base of BaseN corners at distance Radius
// from the y axis in the plane y = 0, the last corner on +z; the base edge is 2 x BaseA.
// Fewer than 3 corners draw nothing; the corners are bounded by MaxBaseN.
class TGLLengZhui : public TGLBaseMesh {
public:
    using TGLBaseMesh::TGLBaseMesh;

    static constexpr int MaxBaseN = 360;

    float BaseA() const { return FBaseA; }
    void SetBaseA(float value);
    int BaseN() const { return FBaseN; }
    void SetBaseN(int value);
    float Height() const { return FHeight; }
    void SetHeight(float value);
    float Radius() const { return FRadius; }
    void SetRadius(float value);
    // Corner i (1..BaseN), and 0 the apex.
    TVector3f Vertex(int i) const;

protected:
    void BuildList(TGLGeometry& geometry) const override;

private:
    float FBaseA = 0;
    int FBaseN = 0;
    float FHeight = 0;
    float FRadius = 0;
};

// --- TDSolid

class TDSolid : public TShapeObj {
public:
    explicit TDSolid(TPage* owner, const std::type_info& cls = typeid(TDSolid));
    ~TDSolid() override;

    void SetAlpha(double value) override;
    void SetFocused(bool value) override;
    void SetSelected(bool value) override;
    void SetVisible(bool value) override;
    // A bound solid places itself again after its point.
    void Draw() override;
    void UpdateProperty() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    // A duplicate stands a little apart from its original.
    void MoveDuplicateAside() override;

    TVector4f Position() const { return FPosition; }
    virtual void SetPosition(const TVector4f& value);
    TVector3f Scale() const { return FScale; }
    virtual void SetScale(const TVector3f& value);
    int RollAng() const { return FRollAng; }
    void SetRollAng(int value);
    int TurnAng() const { return FTurnAng; }
    void SetTurnAng(int value);
    TDPoint* Refer() const { return FRefer.Get(); }
    void SetRefer(TDPoint* value) { FRefer.Reset(value); }

    // The frame-clock handler: a bound solid follows its point.
    void OnProgress(double deltaTime, double newTime);

    bool AbsoluteXYZ = true;
    TVector4f dPosition{0, 0, 0, 0};
    TGLDummyCube* DummyJin = nullptr;
    TGLBaseSceneObject* Obj = nullptr;
    TGLBaseSceneObject* ObjSelect = nullptr;

protected:
    // Creates Obj and its twin of node class N under DummyJin.
    template <class N>
    std::pair<N*, N*> CreateNodes()
    {
        auto* obj = Own(new N(DummyJin));
        auto* twin = new N(DummyJin);
        Obj = obj;
        ObjSelect = twin;
        SetUpNodes();
        return {obj, twin};
    }
    // The bound point when it is still on the page; forgets a deleted one.
    TDPoint* LiveRefer();

private:
    void SetUpNodes();
    void ApplyTurn();
    void ApplyRoll();

    int FRollAng = 0;
    TVector3f FScale{1, 1, 1};
    int FTurnAng = 0;
    TVector4f FPosition{0, 0, 0, 0};
    TShapeRef<TDPoint> FRefer;
};

class TDCube : public TDSolid {
public:
    explicit TDCube(TPage* owner, const std::type_info& cls = typeid(TDCube));
    const char* ClassName() const override { return "TDCube"; }
    void UpdateProperty() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    float h = 3, L = 3, w = 3;
    TGLCube* Box = nullptr;
    TGLCube* BoxSelect = nullptr;
};

class TDCylinder : public TDSolid {
public:
    explicit TDCylinder(TPage* owner, const std::type_info& cls = typeid(TDCylinder));
    // A cone (pTopR 0) or a frustum.
    TDCylinder(TPage* owner, float pTopR, float pBottomR, float ph);
    const char* ClassName() const override { return "TDCylinder"; }
    void UpdateProperty() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    float bottomR = 2, h = 3, topR = 2;
    TGLCylinder* Cylinder = nullptr;
    TGLCylinder* CylinderSelect = nullptr;
};

class TDAnnulus : public TDSolid {
public:
    explicit TDAnnulus(TPage* owner, const std::type_info& cls = typeid(TDAnnulus));
    const char* ClassName() const override { return "TDAnnulus"; }
    void UpdateProperty() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    float BottomInR = 0.5f, BottomOutR = 1, h = 3, TopInR = 0.5f, TopOutR = 1;
    TGLAnnulus* Annulus = nullptr;
    TGLAnnulus* AnnulusSelect = nullptr;
};

class TDSphere : public TDSolid {
public:
    explicit TDSphere(TPage* owner, const std::type_info& cls = typeid(TDSphere));
    const char* ClassName() const override { return "TDSphere"; }
    void UpdateProperty() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    // Slices and stacks for a radius: one per tenth of a unit, at least 30, bounded.
    static int Tessellation(double radius);

    float r = 2;
    TGLSphere* Sphere = nullptr;
    TGLSphere* SphereSelect = nullptr;
};

// The regular polyhedra are sized by their zoom factors alone.
class TDFace12 : public TDSolid {
public:
    explicit TDFace12(TPage* owner, const std::type_info& cls = typeid(TDFace12));
    const char* ClassName() const override { return "TDFace12"; }
    void SetScale(const TVector3f& value) override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
};

class TDFace20 : public TDSolid {
public:
    explicit TDFace20(TPage* owner, const std::type_info& cls = typeid(TDFace20));
    const char* ClassName() const override { return "TDFace20"; }
    void SetScale(const TVector3f& value) override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
};

class TDLengZhui : public TDSolid {
public:
    explicit TDLengZhui(TPage* owner, const std::type_info& cls = typeid(TDLengZhui));
    const char* ClassName() const override { return "TDLengZhui"; }
    void UpdateProperty() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    float a = 1, h = 3;
    int n = 5;
    TGLLengZhui* Pyramid = nullptr;
    TGLLengZhui* PyramidSelect = nullptr;
};

// --- TDBall: a sphere surface about a centre, not following the point it was made from.

class TDBall : public TShapeObj {
public:
    explicit TDBall(TPage* owner, const std::type_info& cls = typeid(TDBall));
    TDBall(TPage* owner, double AR, const TVector4f& APosition);
    ~TDBall() override;
    const char* ClassName() const override { return "TDBall"; }
    void UpdateProperty() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    TVector4f Position{0, 0, 0, 0};
    double R = 0;
    TGLSphere* Sphere = nullptr;
};
