#pragma once
// The straight object between two vectors Va and Vb: a segment, a full line, a ray or
// an arrow. Subclasses set Va and Vb from their sources before they draw. The
// arrowhead is made the first time an arrow line type places it.

#include "objects/points/Trace.h"

class TDPoint;
class TGLCone;

class TDLine : public TDTrace {
public:
    explicit TDLine(TPage* owner, const std::type_info& cls = typeid(TDLine));
    ~TDLine() override;
    const char* ClassName() const override { return "TDLine"; }

    void Assign(const TShapeObj& Source) override;
    void Draw() override;
    void UpdateProperty() override;
    // The pipes and the arrow head keep their size on the screen.
    void FollowScale() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    bool DefaultBrushIsWhite() const override { return true; }
    void Aminating(double pk, int AminateType) override;
    void CreateLines(double pk) override;
    // The label stands at the place LabK between the ends.
    void PlaceLabel(TNameLabel& label) override;
    void DragLabel(TNameLabel& label, int mx, int my) override;
    // Both ends, in the order start, end, flattened onto each plane.
    void ProjectThreeViews(TThreeViews& views) const override;

    // --- the ends, with w = 0. Writing within 0.001 per axis does nothing; otherwise the
    // label is placed again.
    TVector4f Va() const { return TVector4f(FVa.toVector3D(), 0.0f); }
    TVector4f Vb() const { return TVector4f(FVb.toVector3D(), 0.0f); }
    void SetVa(const TVector4f& v);
    void SetVb(const TVector4f& v);
    // Add AValue to, or set, one coordinate (0 = x, 1 = y, 2 = z) of an end.
    void Add_va(int AxyzIndex, double AValue);
    void Add_vb(int AxyzIndex, double AValue);
    void Reset_va(int AxyzIndex, double AValue);
    void Reset_vb(int AxyzIndex, double AValue);

    // Vb - Va, or Va - Vb when Reversed; w = 0.
    TVector4f DirectionUnNormal() const;
    // The same of unit length (a zero vector stays zero).
    TVector4f Direction() const;
    double GetLength() const;
    // The slope in the x-y plane; 1e12 for a vertical line.
    double k() const;
    // The inclination in [0, pi).
    double getAng() const;
    virtual bool PointOnLine(TDPoint* pPoint);
    virtual void Reverse();

    // "线段" segment, "直线" line, "射线→" / "射线←" rays, "箭头→" / "箭头←" arrows.
    QString LineType() const { return FLineType; }
    // Takes effect with the next draw.
    void SetLineType(const QString& value);
    bool ShowMask() const { return FShowMask; }
    void SetShowMask(bool value);
    // Two short cross marks near the Vb end while ShowMask is on.
    void DrawMask();

    // --- fields
    bool Reversed = false;
    // Piece 0 of the line, hidden-part and pipe groups.
    TGLLines* L = nullptr;
    TGLLines* DotL = nullptr;
    // The pipe of piece 0 and the arrowhead, made here when not made yet.
    TGLPipe* Pipe();
    TGLCone* Arrow();
    TGLLines* LineMask = nullptr;

private:
    void SetEnd(TVector4f& end, const TVector4f& v);
    // The drawn ends pushed out or shortened by the line type; places the arrow.
    void ApplyLineType(TVector3f& a, TVector3f& b);
    void PlaceArrow(TVector3f& a, TVector3f& b);
    void UpdateArrowStyle();
    void ApplyArrowStyle();
    void ExtendTail();

    TVector4f FVa{0, 0, 0, 0};
    TVector4f FVb{0, 0, 0, 0};
    QString FLineType;
    bool FShowMask = false;
    // The unextended ends last drawn: an unchanged line neither places its label again
    // nor extends its tail.
    TVector3f FDrawnA, FDrawnB;
    bool FDrawn = false;
    TGLCone* FArrow = nullptr;
    // The arrowhead's size and colour from the pen, kept until it is made.
    float FArrowRadius = 0;
    float FArrowHeight = 0;
    QVector4D FArrowColour;
};
