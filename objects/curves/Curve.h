#pragma once
// Graphs of curves typed as formula text: y = f(x), x = f(y), parametric curves in the
// plane and in space, and polar curves. The formulas and the range bounds may name the
// page's variables and measurements; a curve that does is sampled again on every
// frame-clock tick, so it follows animated variables. A curve is also sampled again
// whenever the view differs from the view of its last sampling, because the cartesian
// kinds sample only the visible part of their range (in the 2D view; a 3D view shows the
// whole typed range).
//
// A curve is a graph of a coordinate system (TD2Trace): it attaches to the selected one
// when it is made and leaves the page with it.

#include "model/ShapeRef.h"
#include "objects/curves/ElementaryGraphs.h"

#include <array>

class TDPanelFormu;

class TD2Curve : public TD2Trace {
public:
    explicit TD2Curve(TPage* owner, const std::type_info& cls = typeid(TD2Curve));
    // A curve as the curve dialog creates it: range -10 .. 10, 1,000 steps by default.
    TD2Curve(TPage* owner, const QString& pExpression);
    const char* ClassName() const override { return "TD2Curve"; }

    void Aminating(double pk, int AminateType) override;
    void Draw() override;
    void OnProgress(double deltaTime, double newTime) override;
    void Rebuild() override;
    void UpdateProperty() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // Some formula or bound text names one of the page's variables or measurements.
    virtual bool HasAminateVar() const;
    // The band of the banded adder: the view's top and bottom edges for the free variable
    // "x", its right and left edges for any other. In the 3D view the band does not follow
    // the camera: it is centred on the origin, as far as the view or the typed range
    // reaches.
    void CaculateTopYBottomY(const QString& pselfvarName);
    // "y=x^2" and the like; axisLetter picks the coordinate of parametric kinds.
    QString CurveEquationText(QChar axisLetter, bool withRange) const;
    // "-10<x<10": the bounds as typed, or, where they name a variable and the formula
    // panel shows values, the current bounds to 2 decimals.
    QString GetRangeText() const;
    // Lays out the formula panel again (when it is still on the page).
    void FunPanelReSet();
    void UpdateDisplayText();
    // The view (zoom and visible edges) is no longer the one of the last sampling.
    bool ViewChanged();

    // The variable the formulas of the kind funtype are sampled over: x for y = f(x), y for
    // x = f(y), the range's variable selfvarName for the parametric and polar kinds.
    static QString FreeVariable(const QString& funtype, const QString& selfvarName);

    // Most steps any sampling takes, whatever the range or a stored count asks for.
    static constexpr int MaxSteps = 20000;

    // "直角坐标方程1" y = f(x), "直角坐标方程2" x = f(y), "参数方程2D", "参数方程3D",
    // "极坐标方程", "隐函数" (sampled elsewhere); empty: nothing is sampled.
    QString funtype;
    // Expression (of TD2Trace) is the y formula (cartesian: the value, polar: rho,
    // parametric: y; implicit: the equation).
    QString xExpression, zExpression;
    QString SelfvarName;
    bool hasVarInExpression = true;
    QString CaculatedExpressX, CaculatedExpressY, CaculatedExpressZ;
    QString preCaculatedExpressX, preCaculatedExpressY, preCaculatedExpressZ;
    TShapeRef<TDPanelFormu> FunPanel;

protected:
    // Notes the view of this sampling.
    void StampView() { FSampledView = CurrentView(); }

private:
    using TViewStamp = std::array<float, 5>;

    void DrawZhijiaoCurve();
    void DrawCanShuCurve();
    void DrawJiZuoBiaoCurve();
    // Evaluates xMinS and xMaxS into xMin and xMax; false when either fails or the range
    // is empty or reversed (the curve then has no nodes and does not exist).
    bool EvaluateRange();
    // The step count: the growth animation's, the automatic one (range / perStep, at
    // least minimum), or the stored one; always 1 .. MaxSteps.
    int StepCount(double lo, double hi, double perStep, int minimum);
    // The visible extent of the free variable, for clipping the cartesian kinds.
    std::pair<double, double> VisibleExtent(bool freeIsX);
    // The page shows the 3D view: no clipping to the visible extent.
    bool In3DView() const;
    TViewStamp CurrentView();
    // The panel when it is on the page.
    TDPanelFormu* ListedPanel() const;

    TViewStamp FSampledView{};
    // The growth animation's step count while it runs; 0 otherwise. Never stored.
    int FGrowthSteps = 0;
};
