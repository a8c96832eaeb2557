#pragma once
// Angles between lines and planes, and the angle mark.
//
// The three angle measures are measurement panels in degrees (0 .. 90): the angle between
// two lines, between two planes (their normals), and between a line and a plane. Planes
// are any objects that answer PlaneVertices. The angle mark is drawn at the vertex of an
// angle of three points: a ring between the two rays (with a filled sector under a solid
// brush) or, for a right angle, a small square; its label sits on the bisector, and
// dragging the mark changes its radius.

#include "objects/panels/Measure.h"

#include <optional>

class TDLine;
class TDPoint;
class TGLAbsoluteHUDText;
class TGLDisk;
class TGLLines;
class TGLMesh;
struct TVec3d;

// The acute angle (radians, 0 .. pi/2) between two directions; nothing when one is zero.
std::optional<double> AcuteAngle(const TVector4f& a, const TVector4f& b);

// --- the angle between two lines
class TDAng2L : public TDMeasure {
public:
    explicit TDAng2L(TPage* owner, TDLine* pLine1 = nullptr, TDLine* pLine2 = nullptr,
                     const std::type_info& cls = typeid(TDAng2L));
    const char* ClassName() const override { return "TDAng2L"; }

    // The angle in radians; not a number while a line has no length or does not exist.
    double Ang() const;
    double DataValue() const override;
    void Draw() override;
    void UpdateProperty() override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    TShapeRef<TDLine> Line1;
    TShapeRef<TDLine> Line2;
    bool ShowArc = true;
};

// --- the angle between two planes
class TDAng2F : public TDMeasure {
public:
    explicit TDAng2F(TPage* owner, TShapeObj* pFace1 = nullptr, TShapeObj* pFace2 = nullptr,
                     const std::type_info& cls = typeid(TDAng2F));
    const char* ClassName() const override { return "TDAng2F"; }

    double Ang() const;
    double DataValue() const override;
    void Draw() override;
    void UpdateProperty() override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    TShapeRef<TShapeObj> Face1;
    TShapeRef<TShapeObj> Face2;
};

// --- the angle between a line and a plane: 0 for a line in the plane, 90 degrees for a
// line perpendicular to it
class TDAngFL : public TDMeasure {
public:
    explicit TDAngFL(TPage* owner, TShapeObj* pFace = nullptr, TDLine* pLine = nullptr,
                     const std::type_info& cls = typeid(TDAngFL));
    const char* ClassName() const override { return "TDAngFL"; }

    double Ang() const;
    double DataValue() const override;
    void Draw() override;
    void UpdateProperty() override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    TShapeRef<TShapeObj> Face;
    TShapeRef<TDLine> Line;
};

// --- the mark of the angle Point1-CenterPoint-Point3 at CenterPoint
class TDAngLab : public TShapeObj {
public:
    // The radius a new mark has and below which a drag does not shrink it.
    static constexpr double MinRadious = 0.475;
    // Half the width of the ring, and the outer half width of a selected one.
    static constexpr double RingHalfWidth = 0.025;
    static constexpr double SelectedOuterWidth = 0.06;
    // How far beyond the ring the label sits.
    static constexpr double LabelOffset = 0.325;

    explicit TDAngLab(TPage* owner, TDPoint* pPoint1 = nullptr, TDPoint* pCenterPoint = nullptr,
                      TDPoint* pPoint3 = nullptr, const std::type_info& cls = typeid(TDAngLab));
    ~TDAngLab() override;
    const char* ClassName() const override { return "TDAngLab"; }

    // The angle in degrees (0 .. 180); 0 when a side has no length.
    double Ang() const;
    // Sets the radius from a drag to the window pixel (x, y) on the plane of the angle.
    void CloseTo(int x, int y) override;
    TDragKind DragKind() const override { return TDragKind::Reshape; }
    void Draw() override;
    void SetSelected(bool value) override;
    void SetVisible(bool value) override;
    void UpdateProperty() override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    // The frame-clock handler of the ring: draws.
    virtual void OnProgress(double deltaTime, double newTime);

    TShapeRef<TDPoint> Point1;
    TShapeRef<TDPoint> CenterPoint;
    TShapeRef<TDPoint> Point3;
    double Radious = MinRadious;
    bool ShowLab = true;
    QString VarName;
    bool ZhiJiao = false;

    // The nodes, owned by the mark.
    TGLDisk* Disk = nullptr;
    TGLDisk* DiskFill = nullptr;
    TGLLines* EdgeLine = nullptr;
    TGLMesh* ZhiJiaoPolyGon = nullptr;
    TGLAbsoluteHUDText* Lab = nullptr;

private:
    bool SourcesShown() const;
    // The camera's position in the frame of the mark's nodes.
    std::optional<TVec3d> EyePosition() const;
};
