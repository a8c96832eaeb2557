#pragma once
// Surfaces spanned between curves.
//
// TDPlaneJiFen, the integral shading, is the picture of a Riemann sum: the region between
// an upper and a lower curve over the interval from PointL to PointR is filled with
// equal-width rectangles whose heights are taken at the strip midpoints, (i + 0.5)/d of
// the interval for strip i of d. With UpDown the interval runs along x and the strips
// stand upright; otherwise it runs along y and the strips lie. The growth animation runs
// the strip count from 1 up to n (ReDraw with a fraction). Each strip meets the
// perpendicular through its midpoint with both curves on the curves' samples; a strip
// whose two crossings are not both found is left out. A closed curve crosses twice: the
// upper curve takes the crossing beyond the chord from PointL to PointR, the lower one
// the crossing before it.
//
// TDPlaneCurve, the ruled surface, is swept by straight segments from a point to every
// place of a curve (a fan) or between corresponding places of two curves (a strip), at n
// equal steps of the curves' samples. Its front side is drawn fainter than its back.

#include "model/ShapeObj.h"
#include "model/ShapeRef.h"

class TDPoint;
class TDTrace;
class TGLFaceMesh;
class TGLLines;

// --- the shared scene nodes of both surfaces

class TDSpannedSurface : public TShapeObj {
public:
    TDSpannedSurface(TPage* owner, const std::type_info& cls);
    ~TDSpannedSurface() override;

    // The strip or step count read from a page or typed by a teacher is clamped to this.
    static constexpr int kMaxSteps = 10000;

    bool AutoN = false;
    int n = 10;
    // The faces; their ShapeItem is the object.
    TGLFaceMesh* Mesh;
    // The outline of the faces while selected: pairs of nodes, each a segment.
    TGLLines* EdgeSelect;

protected:
    // Shown, existing and not too transparent.
    bool Shows() const;
    // Colours, fill or lines, and the visibility of mesh and outline.
    void StyleMesh();
    void AddEdge(const TVector3f& a, const TVector3f& b);
    QVector4D VertexColor() const;
};

// --- TDPlaneJiFen

class TDPlaneJiFen : public TDSpannedSurface {
public:
    explicit TDPlaneJiFen(TPage* owner, const std::type_info& cls = typeid(TDPlaneJiFen));
    const char* ClassName() const override { return "TDPlaneJiFen"; }

    // Draws the strips at the fraction k, then k := 1, so later passes show them all.
    void UpdateProperty() override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    // The growth animation: the fraction k of the strip count, named "积分区域" + the
    // strips drawn + "等分".
    bool GrowTo(double k, QString& text) override;

    // Rebuilds the rectangles for the fraction nk (0 to 1) of the full strip count.
    void ReDraw(double nk);
    // The strip count drawn for the fraction nk: ceil(nk * n), 1 .. n.
    int StripCount(double nk) const;
    // The crossing of the line x = c.x (XIntersectPoint) or y = c.y (YIntersectPoint)
    // with a curve's samples, searched from the sample BaseI on; BaseI then holds the
    // segment found. UpOrDown chooses between two crossings: true for the upper curve.
    bool XIntersectPoint(const TVector4f& CenterV, const TDTrace& ATrace, bool UpOrDown, int& BaseI,
                         TVector4f& Ap) const;
    bool YIntersectPoint(const TVector4f& CenterV, const TDTrace& ATrace, bool UpOrDown, int& BaseI,
                         TVector4f& Ap) const;

    TShapeRef<TDTrace> CurveTop;
    TShapeRef<TDTrace> CurveBottom;
    TShapeRef<TDPoint> PointL;
    TShapeRef<TDPoint> PointR;
    bool UpDown = true;
    // The fraction of the full strip count last drawn.
    double k = 1;

private:
    // axis 0: the line x = c.x, compared on y; axis 1: y = c.y, compared on x.
    bool IntersectPoint(int axis, const TVector4f& c, const TDTrace& trace, bool upper, int& hint,
                        TVector4f& result) const;
    // The strip's crossing with one curve: the hint first, then once from the start.
    bool Crossing(const TVector4f& c, const TDTrace& trace, bool upper, int& hint,
                  TVector4f& result) const;
};

// --- TDPlaneCurve

class TDPlaneCurve : public TDSpannedSurface {
public:
    explicit TDPlaneCurve(TPage* owner, const std::type_info& cls = typeid(TDPlaneCurve));
    const char* ClassName() const override { return "TDPlaneCurve"; }

    // The fan from a point or the strip from a curve; nothing without a step (n below 1).
    void Draw() override;
    void UpdateProperty() override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // The place at fraction k along a curve's samples; the origin while the curve is not
    // on the page or has fewer than 2 samples.
    TVector4f PositionK(double k, const TDTrace* ATrace) const;

    TShapeRef<TDTrace> Curve;
    // The apex point, or the first curve.
    TShapeRef<TShapeObj> Obj;
};
