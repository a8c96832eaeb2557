#pragma once
// Lines and curves built from other objects: the parallel to a line through a point, the
// mirror image of a curve in a line or a point, and the smooth curve fitted through
// chosen points (a Bezier curve or a cubic spline through them).
//
// The fitted curve computes its samples itself, so what it draws is what the objects
// built on it (points on it, intersections, mirror images) read from its samples.

#include "objects/points/Line.h"
#include "objects/points/Point.h"
#include "objects/points/Trace.h"

#include <vector>

// --- the line through Point with the direction of Line (an unbounded line)
class TDLinePingXing : public TDLine {
public:
    explicit TDLinePingXing(TPage* owner, TDPoint* pPoint = nullptr, TDLine* pLine = nullptr,
                            const std::type_info& cls = typeid(TDLinePingXing));
    const char* ClassName() const override { return "TDLinePingXing"; }

    void Draw() override;
    // Redraws only when an end moved by 0.001 or more.
    void OnProgress(double deltaTime, double newTime) override;
    // Draw sets the whole line: there is nothing to rebuild.
    void Rebuild() override {}
    TShapeObj* Ownered(TShapeObj* subObj) override;
    bool PointOnLine(TDPoint* pPoint) override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    TShapeRef<TDLine> Line;
    TShapeRef<TDPoint> Point;
};

// --- the mirror image of the curve FSourse in FReflect, a line or a point
class TDTraceReflect : public TDTrace {
public:
    explicit TDTraceReflect(TPage* owner, TDTrace* pSourse = nullptr, TShapeObj* pReflect = nullptr,
                            const std::type_info& cls = typeid(TDTraceReflect));
    const char* ClassName() const override { return "TDTraceReflect"; }

    void Draw() override;
    // Mirrors the source's samples again only when they or the mirror changed.
    void OnProgress(double deltaTime, double newTime) override;
    // Mirrors every sample of the source, in order, and draws them.
    void Rebuild() override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    TShapeRef<TShapeObj> FReflect;
    TShapeRef<TDTrace> FSourse;

private:
    // What the samples were made from: the source's samples and the mirror's place.
    std::vector<TVector4f> FSourceSamples;
    TVector4f FMirrorA, FMirrorB;
    bool FBuilt = false;
};

// --- the curve fitted through the points PointD in order: a Bezier curve with them as
// control points ("贝塞尔"), else the cubic spline through them
class TDTraceBezier : public TDTrace {
public:
    static const QString BezierMode;
    static const QString SplineModeCubic;
    // Samples per segment between two control points.
    static constexpr int Divisions = 32;

    explicit TDTraceBezier(TPage* owner, const std::type_info& cls = typeid(TDTraceBezier));
    ~TDTraceBezier() override;
    const char* ClassName() const override { return "TDTraceBezier"; }

    void SetFocused(bool value) override;
    void SetSelected(bool value) override;
    void SetVisible(bool value) override;
    void SetExists(bool value) override;
    // Rebuilds and styles the curve (its whole drawing).
    void Draw() override;
    // Rebuilds only when a control point moved.
    void OnProgress(double deltaTime, double newTime) override;
    // The samples of the curve through the control points, then the drawing of them.
    void Rebuild() override;
    void UpdateProperty() override;
    // Drops the points no longer on the page; valid while more than two remain.
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // Appends the point to PointData and PointD.
    void AddPoint(TDPoint* Point);
    bool IsBezier() const { return SplineMode == BezierMode; }

    // The samples of the Bezier curve with the given control points (Divisions per
    // segment of the control polygon), and of the cubic spline through them (Catmull-Rom,
    // the end points standing in for their missing neighbours).
    static std::vector<TVector4f> BezierSamples(const std::vector<TVector4f>& controls);
    static std::vector<TVector4f> SplineSamples(const std::vector<TVector4f>& controls);

    std::vector<TShapeRef<TDPoint>> PointD;
    // The page indexes of the points, each followed by "-".
    QString PointData;
    QString SplineMode;
    // The control points, marked while the curve is focused or selected.
    TGLLines* Markers = nullptr;

private:
    std::vector<TVector4f> ControlPositions() const;
    void UpdateMarkers();

    std::vector<TVector4f> FControls;
    bool FBuilt = false;
};
