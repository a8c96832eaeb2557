#pragma once
// Planes: flat, translucent, filled polygons in space. TDPlaneDrawer turns a list of
// corners (vList) into a coloured polygon (Mesh) with an outline (EdgeLine), a selection
// outline (EdgeSelect) and an optional text on the face. TDPlaneNPoint is the polygon
// through chosen points; TDPlane is a rectangle of adjustable extent about a centre P with
// a normal N, which its three constructions compute from other objects: through a point
// perpendicular to a line, through two parallel or intersecting lines, and through a point
// and a line.
//
// The face is drawn a little behind its corners as seen from the camera (the more
// transparent, the farther), so lines on the plane stay in front of it. A construction
// whose sources give no normal (a point on the line, two coincident lines, skew lines) is
// an empty plane: no face and no outline, until the sources give a plane again.
// Each frame-clock tick redraws a plane only when its corners, its colour or the camera
// changed.

#include "model/ShapeObj.h"

#include <vector>

class TDLine;
class TDPoint;
class TGLAbsoluteHUDText;
class TGLLines;
class TGLMesh;

class TDPlaneDrawer : public TShapeObj {
public:
    explicit TDPlaneDrawer(TPage* owner, const std::type_info& cls = typeid(TDPlaneDrawer));
    ~TDPlaneDrawer() override;

    void SetAlpha(double value) override;
    void SetBrushColor(TColor value) override;
    void SetFocused(bool value) override;
    void SetVisible(bool value) override;
    void Draw() override;
    void UpdateProperty() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    // The first three corners as last drawn; false with fewer.
    bool PlaneVertices(TVector4f& q1, TVector4f& q2, TVector4f& q3) const override;
    // The frame-clock handler: follows the sources while animations run.
    virtual void OnProgress(double deltaTime, double newTime);
    // Turns the face over: the corners are drawn in the other order.
    virtual void Reverse();
    TObjectMenu PopupMenu() const override { return {QStringLiteral("PopupMenuPlane"), {}}; }

    // The mean of the corners.
    TVector3f CenterPosition() const;
    // The unit normal of corners 0, 1, 2; (1, 0, 0) with fewer corners.
    TVector3f NormalVector() const;
    QString LabText() const { return FLabText; }
    void SetLabText(const QString& value);

    TGLLines* EdgeLine = nullptr;
    TGLLines* EdgeSelect = nullptr;
    TColor EndPenColor = clBlack;
    TGLAbsoluteHUDText* Lab = nullptr;
    TGLMesh* Mesh = nullptr;
    bool Reversed = false;
    bool ShowEdgeLine = true;
    bool singleColor = false;
    // The corners, in the mesh's frame.
    std::vector<TVector3f> vList;

protected:
    // Sets vList from the sources; the base keeps it as it is.
    virtual void ComputeCorners() {}
    // Draws the polygon of vList.
    void DrawPolygon();
    bool FaceShown() const;

private:
    // What the drawn polygon depends on; a tick redraws only when it changed.
    struct TDrawnState {
        std::vector<TVector3f> Corners;
        TVector4f Eye;
        TColor Brush = 0;
        double Alpha = 0;
        bool Reversed = false;
        bool operator==(const TDrawnState&) const = default;
    };
    TDrawnState CurrentState() const;
    void ApplyMeshColour();

    QString FLabText;
    TDrawnState FDrawn;
};

// The polygon through N points, in their order.
class TDPlaneNPoint : public TDPlaneDrawer {
public:
    explicit TDPlaneNPoint(TPage* owner, const std::type_info& cls = typeid(TDPlaneNPoint));
    // The points a stored list "0-3-7-" names.
    TDPlaneNPoint(TPage* owner, const QString& pPointerdata);
    TDPlaneNPoint(TPage* owner, const std::vector<TDPoint*>& points);
    ~TDPlaneNPoint() override;
    const char* ClassName() const override { return "TDPlaneNPoint"; }

    // Reverses the order of the points (saved) instead of toggling Reversed.
    void Reverse() override;
    void UpdateProperty() override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    // A polygon through the copies of its points (copies made earlier in the same command
    // are reused); the copy becomes this polygon's CloneObj.
    TShapeObj* AddClone(TPage& page, double dx, double dy, double dz, bool ConnectLine) override;
    // A polygon through the bound copies of its points (TPage::AddTranslateObj); this
    // polygon's CloneObj stays as it is.
    TShapeObj* AddTranslate(TPage& page, double dx, double dy, double dz, bool ConnectLine,
                            TShapeObj* VectorA, TShapeObj* VectorB) override;

    void AddPoint(TDPoint* Point);

    std::vector<TShapeRef<TDPoint>> PointD;
    QString PointData;

protected:
    void ComputeCorners() override;

private:
    void NameByPoints();
};

// A rectangle about P with normal N, reaching ScaleX0, ScaleX1, ScaleY0, ScaleY1 from P
// towards -x, +x, -y and +y of its frame.
class TDPlane : public TDPlaneDrawer {
public:
    explicit TDPlane(TPage* owner, const std::type_info& cls = typeid(TDPlane));
    ~TDPlane() override;

    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    TGLDummyCube* Dummy = nullptr;
    TVector3f N{0, 0, 1};
    TVector3f P{0, 0, 0};
    double Scale0 = 3;
    double ScaleX0 = 3, ScaleX1 = 3, ScaleY0 = 3, ScaleY1 = 3;

protected:
    // P and N from the sources; false when they give no plane.
    virtual bool ComputeFrame() { return true; }
    void ComputeCorners() override;
};

// The plane through a point, perpendicular to a line.
class TDPlanePointChuiLine : public TDPlane {
public:
    explicit TDPlanePointChuiLine(TPage* owner, TDPoint* pPoint = nullptr, TDLine* pLine = nullptr,
                                  const std::type_info& cls = typeid(TDPlanePointChuiLine));
    const char* ClassName() const override { return "TDPlanePointChuiLine"; }
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    TShapeRef<TDLine> FLine;
    TShapeRef<TDPoint> FPoint;

protected:
    bool ComputeFrame() override;
};

// The plane through two parallel or intersecting lines.
class TDPlaneLineLine : public TDPlane {
public:
    explicit TDPlaneLineLine(TPage* owner, TDLine* pLine1 = nullptr, TDLine* pLine2 = nullptr,
                             const std::type_info& cls = typeid(TDPlaneLineLine));
    const char* ClassName() const override { return "TDPlaneLineLine"; }
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // Directions within about 8.1 degrees (cosine within 0.01 of 1 or -1) count as parallel.
    static bool IsPingxing(const TDLine& pLine1, const TDLine& pLine2);
    // The closest points of the two lines lie less than 0.01 apart.
    static bool HasIntersectPoint(const TDLine& pLine1, const TDLine& pLine2);
    // The closest points pv1 on line 1 and pv2 on line 2.
    static void calculate(const TDLine& pLine1, const TDLine& pLine2, TVector3f& pv1,
                          TVector3f& pv2);

    TShapeRef<TDLine> Line1, Line2;

protected:
    bool ComputeFrame() override;
};

// The plane through a point and a line.
class TDPlanePointLine : public TDPlane {
public:
    explicit TDPlanePointLine(TPage* owner, TDPoint* pPoint = nullptr, TDLine* pLine = nullptr,
                              const std::type_info& cls = typeid(TDPlanePointLine));
    const char* ClassName() const override { return "TDPlanePointLine"; }
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    TShapeRef<TDLine> FLine;
    TShapeRef<TDPoint> FPoint;

protected:
    bool ComputeFrame() override;
};
