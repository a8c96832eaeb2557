/*
 * Samples curves typed as formula text into the trace's node buffer pv, one kind per funtype.
 * UpdateProperty decides when to sample again: when a formula or bound names a page variable,
 * while zooming or loading, or when the view differs from the last sampling's stamp. Rebuild
 * stamps the view, runs the sampler for funtype, notes whether the substituted formulas changed,
 * then hands pv to TDTrace::Rebuild. Each sampler clears pv, evaluates the range, substitutes the
 * page's values into the formula text, compiles it once and evaluates n + 1 samples; a failed
 * sample starts a new piece.
 */
#include "objects/curves/Curve.h"

#include "formula/Formula.h"
#include "formula/Substitution.h"
#include "model/Page.h"
#include "model/ViewContext.h"
#include "objects/curves/FormulaPanel.h"
#include "objects/panels/Caculate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// These texts are compared with funtype, which XMLRead takes from the stored page, so they must
// match the stored values exactly.
const QString kCartesianY = QStringLiteral("直角坐标方程1");
const QString kCartesianX = QStringLiteral("直角坐标方程2");
const QString kParametric2D = QStringLiteral("参数方程2D");
const QString kParametric3D = QStringLiteral("参数方程3D");
const QString kPolar = QStringLiteral("极坐标方程");
const QString kImplicit = QStringLiteral("隐函数");
// Stands for the free variable in a substituted formula: each sample is that formula with
// the marker replaced by the sample's value.
const QString kMarker = QStringLiteral("@");
// The area strips of a curve made by the dialog.
constexpr int kDialogAreaN = 50;

bool IsParametric(const QString& funtype)
{
    return funtype == kParametric2D || funtype == kParametric3D;
}

} // namespace

TD2Curve::TD2Curve(TPage* owner, const std::type_info& cls) : TD2Trace(owner, cls)
{
    // The dialog constructor below raises this to 1,000.
    DefaultPointCount = 250;
    SetText(owner->GiveName(QStringLiteral("曲线"), QStringLiteral("A1A2A3")));
}

TD2Curve::TD2Curve(TPage* owner, const QString& pExpression) : TD2Curve(owner)
{
    Expression = pExpression;
    DefaultPointCount = 1000;
    xMaxS = QStringLiteral("10");
    xMinS = QStringLiteral("-10");
    AreaN = kDialogAreaN;
    ShowArea = false;
}

// --- passes

void TD2Curve::UpdateProperty()
{
    TD2Trace::UpdateProperty();
    // Recomputed on each property pass; Draw and OnProgress rely on this flag to decide whether to
    // sample again.
    hasVarInExpression = HasAminateVar();
    const bool loading = Owner()->Loading;
    if (hasVarInExpression || View().ZoomMoving() || loading || ViewChanged())
        Rebuild();
    // A panel that shows values must be laid out again on each pass, since the values behind it
    // may have changed.
    if (loading || (ListedPanel() && FunPanel->ShowAsValue))
        FunPanelReSet();
}

TDPanelFormu* TD2Curve::ListedPanel() const
{
    // FunPanel may still name a panel that has left the page; HasObj filters that case to nullptr.
    TDPanelFormu* panel = FunPanel.Get();
    return Owner()->HasObj(panel) ? panel : nullptr;
}

void TD2Curve::FunPanelReSet()
{
    TDPanelFormu* panel = ListedPanel();
    if (!panel)
        return;
    // Two formula lines for a plane parametric curve, three for a space one, one for every other
    // kind.
    const int lines = funtype == kParametric2D ? 2 : funtype == kParametric3D ? 3 : 1;
    panel->UpdatePanel(lines, this);
}

void TD2Curve::Draw()
{
    // UpdateProperty rebuilds by itself in this case; a curve without variables is resampled only
    // after a pan or zoom, not on every frame.
    if (hasVarInExpression)
        UpdateProperty();
    else if (ViewChanged())
        Rebuild();
    TD2Trace::Draw();
}

void TD2Curve::OnProgress(double, double)
{
    if (hasVarInExpression || ViewChanged())
        Rebuild();
}

void TD2Curve::Aminating(double pk, int AminateType)
{
    if (AminateType == 0) {
        TD2Trace::Aminating(pk, AminateType);
        return;
    }
    // E.g. AminateType 100 and pk 0.3 give 30 steps; pk 0.02 gives 2, raised to 5.
    FGrowthSteps = std::max(5, int(std::nearbyint(AminateType * pk)));
    Aminatek = 1.0;
    Rebuild();
    // Reset so later rebuilds use the normal step count again.
    FGrowthSteps = 0;
}

void TD2Curve::Rebuild()
{
    // Stamped before sampling, so ViewChanged compares later views with this sampling.
    FSampledView = CurrentView();
    if (funtype == kCartesianY || funtype == kCartesianX)
        DrawZhijiaoCurve();
    else if (IsParametric(funtype))
        DrawCanShuCurve();
    else if (funtype == kPolar)
        DrawJiZuoBiaoCurve();
    // True only when the substituted text differs, e.g. an animated variable took a new value;
    // only then are tail nodes added.
    LineChanged = CaculatedExpressX != preCaculatedExpressX ||
                  CaculatedExpressY != preCaculatedExpressY ||
                  CaculatedExpressZ != preCaculatedExpressZ;
    preCaculatedExpressX = CaculatedExpressX;
    preCaculatedExpressY = CaculatedExpressY;
    preCaculatedExpressZ = CaculatedExpressZ;
    if (LineChanged)
        AddTailNodes();
    TDTrace::Rebuild();
}

// --- sampling

QString TD2Curve::FreeVariable(const QString& funtype, const QString& selfvarName)
{
    if (funtype == kCartesianY)
        return QStringLiteral("x");
    if (funtype == kCartesianX)
        return QStringLiteral("y");
    return selfvarName;
}

bool TD2Curve::EvaluateRange()
{
    const TPage& page = *Owner();
    double lo = 0, hi = 0;
    if (!TDCaculate::CaculateALLParam(page, xMinS, lo) ||
        !TDCaculate::CaculateALLParam(page, xMaxS, hi))
        return false;
    xMin = lo;
    xMax = hi;
    // xMin and xMax are assigned even when the range is empty or reversed.
    return lo < hi;
}

int TD2Curve::StepCount(double lo, double hi, double perStep, int minimum)
{
    int n = FGrowthSteps;
    if (n == 0 && PointCountAuto) {
        // E.g. a range of 20 at 0.05 per step gives 400 steps; a range of 5 gives 100, raised to
        // the minimum of 300. The automatic count is written back to PointCount.
        n = int(std::clamp(std::nearbyint((hi - lo) / perStep), double(minimum), double(MaxSteps)));
        PointCount = n;
    } else if (n == 0) {
        n = PointCount;
    }
    // Also bounds the stored count and the growth animation's count.
    return std::clamp(n, 1, MaxSteps);
}

bool TD2Curve::In3DView() const
{
    return Owner()->is3D();
}

std::pair<double, double> TD2Curve::VisibleExtent(bool freeIsX)
{
    if (In3DView())
        return {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    TViewContext& view = View();
    return freeIsX ? std::pair<double, double>(view.EdgeLeftX(), view.EdgeRightX())
                   : std::pair<double, double>(view.EdgeBottomY(), view.EdgeTopY());
}

void TD2Curve::DrawZhijiaoCurve()
{
    // Cleared first, so a failing range leaves an empty curve that does not exist.
    SetExists(false);
    pv.clear();
    const bool yOfX = funtype == kCartesianY;
    const QString name = FreeVariable(funtype, SelfvarName);
    if (!EvaluateRange())
        return;
    // The curve exists even when the visible part is empty; the substituted formula is still
    // computed below so Rebuild can compare it.
    SetExists(true);
    // Only the visible part of the typed range is sampled, so the graph follows the pan
    // without ever reaching beyond what the user typed.
    const auto [left, right] = VisibleExtent(yOfX);
    const double lo = std::max(xMin, left);
    const double hi = std::min(xMax, right);
    CaculateTopYBottomY(name);
    CaculatedExpressY = TDCaculate::CaculateALLParamStr(*Owner(), Expression, name);
    CaculatedExpressX.clear();
    CaculatedExpressZ.clear();
    if (!(lo < hi))
        return;
    // Counted over the clipped range: a view from -5 to 5 inside -10..10 gives 200, raised to 300,
    // so each step is 10/300.
    const int n = StepCount(lo, hi, 0.05, 300);
    const double step = (hi - lo) / n;
    // The free variable is renamed to the marker form, which ForPlaceholder then compiles as the
    // formula's single input.
    const QString marked =
        TFormulaText::SubstituteVariables(CaculatedExpressY, {{name, kMarker + name}});
    // Compiled once for the whole sampling; each sample only runs it.
    TCompiledFormula formula = TCompiledFormula::ForPlaceholder(marked, kMarker + name);
    // The band's height from CaculateTopYBottomY, passed to AddNode with each sample.
    const double breakValue = std::fabs(ATopY - ABottomY);
    TVector4f prev;
    bool first = true;
    for (int i = 0; i <= n; ++i) {
        // The first sample is moved 1e-7 up and the last 1e-8 down, so neither is evaluated
        // exactly at a bound.
        const double u = lo + i * step + (i == 0 ? 1e-7 : 0) - (i == n ? 1e-8 : 0);
        double value = 0;
        if (!formula.Evaluate(u, value)) {
            // The next valid sample starts a new piece, so no segment bridges a gap.
            first = true;
            continue;
        }
        if (yOfX)
            AddNode(u, value, 0, breakValue, prev, first);
        else
            AddNode(value, u, 0, breakValue, prev, first, true);
    }
}

void TD2Curve::DrawCanShuCurve()
{
    SetExists(false);
    pv.clear();
    if (!EvaluateRange())
        return;
    SetExists(true);
    const TPage& page = *Owner();
    CaculatedExpressX = TDCaculate::CaculateALLParamStr(page, xExpression, SelfvarName);
    CaculatedExpressY = TDCaculate::CaculateALLParamStr(page, Expression, SelfvarName);
    CaculatedExpressZ = TDCaculate::CaculateALLParamStr(page, zExpression, SelfvarName);
    CaculateTopYBottomY(QStringLiteral("x"));
    TCompiledFormula xOf = TCompiledFormula::ForVariable(CaculatedExpressX, SelfvarName);
    TCompiledFormula yOf = TCompiledFormula::ForVariable(CaculatedExpressY, SelfvarName);
    TCompiledFormula zOf = TCompiledFormula::ForVariable(CaculatedExpressZ, SelfvarName);
    // Parametric curves are never clipped to the view; the full typed range is sampled at 0.1 per
    // step.
    const int n = StepCount(xMin, xMax, 0.1, 1);
    const double step = (xMax - xMin) / n;
    // A plane curve lies in z = 0 whatever its z formula says (often it has none).
    const bool inSpace = funtype == kParametric3D;
    TVector4f prev;
    bool first = true;
    for (int i = 0; i <= n; ++i) {
        const double t = i * step + xMin - (i == n ? 1e-6 : 0);
        double x = 0, y = 0, z = 0;
        // z is evaluated only for space curves; plane curves keep z = 0.
        if (!xOf.Evaluate(t, x) || !yOf.Evaluate(t, y) || (inSpace && !zOf.Evaluate(t, z))) {
            first = true;
            continue;
        }
        AddNode(x, y, z, 0, prev, first);
    }
}

void TD2Curve::DrawJiZuoBiaoCurve()
{
    SetExists(false);
    pv.clear();
    if (!EvaluateRange())
        return;
    SetExists(true);
    CaculateTopYBottomY(QStringLiteral("x"));
    CaculatedExpressY = TDCaculate::CaculateALLParamStr(*Owner(), Expression, SelfvarName);
    CaculatedExpressX.clear();
    CaculatedExpressZ.clear();
    TCompiledFormula rhoOf = TCompiledFormula::ForVariable(CaculatedExpressY, SelfvarName);
    const int n = StepCount(xMin, xMax, 0.05, 1);
    const double step = (xMax - xMin) / n;
    // Without band tests: a polar curve is one piece, broken only where rho fails.
    bool first = true;
    for (int i = 0; i <= n; ++i) {
        // The last angle lies 1e-6 steps below xMax.
        const double theta = (i == n ? n - 1e-6 : i) * step + xMin;
        double rho = 0;
        if (!rhoOf.Evaluate(theta, rho)) {
            first = true;
            continue;
        }
        // The fourth component is 1 on the first node of each piece and 0 on the others.
        pv.emplace_back(float(rho * std::cos(theta)), float(rho * std::sin(theta)), 0.0f,
                        first ? 1.0f : 0.0f);
        first = false;
    }
}

void TD2Curve::CaculateTopYBottomY(const QString& pselfvarName)
{
    if (In3DView()) {
        // The 3D view turns about the origin, so the band is centred there: as far as the
        // view reaches from its centre, or the typed range, whichever is farther. A graph
        // whose values lie beyond its own range (a circle's upper half lifted off the axis)
        // is thus drawn whole.
        TViewContext& view = View();
        // Half the diagonal of the visible area: a view 20 wide and 10 high gives about 11.18,
        // which beats a typed range of -10..10.
        const double seen =
            std::hypot(view.EdgeRightX() - view.EdgeLeftX(), view.EdgeTopY() - view.EdgeBottomY()) /
            2;
        const double reach = std::max({std::fabs(xMin), std::fabs(xMax), seen, 1.0});
        ATopY = reach;
        ABottomY = -reach;
        return;
    }
    TViewContext& view = View();
    const bool freeIsX = pselfvarName == QStringLiteral("x");
    // In 2D the band follows the free variable's other axis: the top and bottom edges for x, the
    // right and left edges otherwise.
    ATopY = freeIsX ? view.EdgeTopY() : view.EdgeRightX();
    ABottomY = freeIsX ? view.EdgeBottomY() : view.EdgeLeftX();
}

TD2Curve::TViewStamp TD2Curve::CurrentView()
{
    TViewContext& view = View();
    return {view.PixPerUnit(), view.EdgeLeftX(), view.EdgeRightX(), view.EdgeBottomY(),
            view.EdgeTopY()};
}

bool TD2Curve::ViewChanged()
{
    // Any change of pixels per unit or of one of the four edges counts, so each pan or zoom step
    // resamples.
    return CurrentView() != FSampledView;
}

bool TD2Curve::HasAminateVar() const
{
    const TPage& page = *Owner();
    // The bound texts count too, so an animated bound also resamples the curve.
    for (const QString* text : {&Expression, &xMinS, &xMaxS, &xExpression, &zExpression})
        if (TDCaculate::HasAminateVar(page, *text))
            return true;
    return false;
}

// --- texts

QString TD2Curve::GetRangeText() const
{
    const TDPanelFormu* panel = ListedPanel();
    const bool asValue = panel && panel->ShowAsValue;
    const auto bound = [&](const QString& text, double value) {
        // E.g. a bound naming a variable whose value is 3.14159 reads 3.14 while the panel shows
        // values.
        if (!asValue || !TDCaculate::HasAminateVar(*Owner(), text))
            return text;
        return QString::number(std::round(value * 100) / 100, 'g', 15);
    };
    return bound(xMinS, xMin) + QLatin1Char('<') + SelfvarName + QLatin1Char('<') +
           bound(xMaxS, xMax);
}

QString TD2Curve::CurveEquationText(QChar axisLetter, bool withRange) const
{
    if (IsParametric(funtype)) {
        // Parametric kinds give one coordinate's formula and never a range.
        const QString& text = axisLetter == QLatin1Char('x')   ? xExpression
                              : axisLetter == QLatin1Char('z') ? zExpression
                                                               : Expression;
        return QString(axisLetter) + QLatin1Char('=') + text;
    }
    const QString range = withRange ? QStringLiteral(",  ") + GetRangeText() : QString();
    if (funtype == kPolar)
        return QStringLiteral("ρ=") + Expression + range;
    if (funtype == kCartesianY)
        return QStringLiteral("y=") + Expression + range;
    if (funtype == kCartesianX)
        return QStringLiteral("x=") + Expression + range;
    if (funtype == kImplicit)
        return Expression + range;
    // An empty or unknown funtype gives empty text.
    return {};
}

void TD2Curve::UpdateDisplayText()
{
    SetDisplayText(CurveEquationText(QLatin1Char('x'), true));
}

// --- stored form

void TD2Curve::XMLWrite(pugi::xml_node root)
{
    TD2Trace::XMLWrite(root);
    WriteString(QStringLiteral("Expression"), Expression);
    WriteString(QStringLiteral("xExpression"), xExpression);
    WriteString(QStringLiteral("zExpression"), zExpression);
    WriteString(QStringLiteral("funtype"), funtype);
    WriteString(QStringLiteral("SelfvarName"), SelfvarName);
    WriteString(QStringLiteral("xMaxS"), xMaxS);
    WriteString(QStringLiteral("xMinS"), xMinS);
    WriteReference(QStringLiteral("FunPanel"), FunPanel.Get());
}

void TD2Curve::XMLRead()
{
    TD2Trace::XMLRead();
    // The panel reference must be read before it can be linked back to this curve.
    FunPanel.Reset(ReadPointerKey<TDPanelFormu>(QStringLiteral("FunPanel")));
    // The panel does not store its curve: link it back now, before the page checks that
    // its objects are valid; the loading property pass lays it out.
    if (TDPanelFormu* panel = FunPanel.Get())
        panel->DCurve.Reset(this);
    SelfvarName = ReadKey(QStringLiteral("SelfvarName"));
    Expression = ReadKey(QStringLiteral("Expression"));
    xExpression = ReadKey(QStringLiteral("xExpression"));
    zExpression = ReadKey(QStringLiteral("zExpression"));
    funtype = ReadKey(QStringLiteral("funtype"));
    xMinS = ReadKey(QStringLiteral("xMinS"));
    xMaxS = ReadKey(QStringLiteral("xMaxS"));
}
