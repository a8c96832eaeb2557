#include "examples/AlgebraPages.h"

#include "examples/ExampleRecipes.h"
#include "examples/LessonPages2D.h"
#include "model/Page.h"
#include "objects/animation/Aminate.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/animation/Button.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/SpacePoints.h"
#include "objects/curves/Axes.h"
#include "objects/curves/Conics.h"
#include "objects/curves/Curve.h"
#include "objects/curves/FormulaPanel.h"
#include "objects/measures/Measurements.h"
#include "objects/panels/Caculate.h"
#include "objects/panels/Panel.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"

#include <cmath>

namespace {

// A graph with its formula panel on the number axes, and its explanation under the panel,
// in the upper left quarter of the view.
void FunctionPage(TBuilder& b, const QString& expression, const QString& min, const QString& max,
                  const QStringList& note)
{
    Plane(b.P);
    b.Axes();
    TD2Curve* graph = b.Graph(expression, min, max, 0xC00000);
    b.Column(kPanelLeft, kPanelTop, {graph->FunPanel.Get(), b.Text(0, 0, note)});
}

// The general angle: the terminal side OP turns from the x axis through the angle a, with
// buttons for the usual angles; sign -1 turns the other way (negative angles). The side
// sweeps a disc about the origin: the explanation, the formula panel and the controller
// stand above and left of it, the readings and the buttons below the x axis.
void AngleLesson(TBuilder& b, int sign, const QStringList& note)
{
    Plane(b.P);
    // The x axis ends left of the disc the side sweeps: the buttons stand below it, left of
    // that end, clear of the figure also in a larger view, which moves it right and down.
    TBuilder::AxisEnds(b.Axes().first, -3, 6.7);
    const double side = 2.5;
    TD2Curve* start =
        b.Graph(QStringLiteral("0"), QStringLiteral("0"), QString::number(side), 0x0000C0);
    TDAminateCtrl* ctrl = b.Controller();
    ctrl->LoopMode = TDAminateCtrl::RunOnce;
    TDVar* a = b.Var(ctrl, QStringLiteral("a"), 0, sign * 4 * kPi);
    // The angle in degrees, for the reading beside the controller.
    TDVar* d = b.Var(ctrl, QStringLiteral("d"), 0, sign * 720);
    TDPoint* o = b.Point(0, 0, 0, "O");
    // The axes name the origin already.
    o->SetShowText(false);
    TDPoint* p = b.Moving(QString::number(side) + QStringLiteral("*cos(a)"),
                          QString::number(side) + QStringLiteral("*sin(a)"), QStringLiteral("P"));
    b.Segment(o, p);
    const int readings =
        b.Column(kPanelLeft, kPanelTop, {b.Text(0, 0, note), start->FunPanel.Get(), ctrl});
    // The two readings side by side under the controller; below the x axis the buttons two
    // by two.
    constexpr int readingStep = 145, belowAxis = 320, buttonStep = 108, buttonRow = 38;
    b.Column(kPanelLeft, readings, {a});
    b.Column(kPanelLeft + readingStep, readings, {d});
    const int degrees[] = {30, 45, 60, 90, 120, 150, 180, 270, 360, 405, 540, 720};
    for (int i = 0; i < 12; ++i)
        b.ValueButton(a, sign * degrees[i] * kPi / 180,
                      QString::number(sign * degrees[i]) + QStringLiteral("°"),
                      kPanelLeft + (i % 2) * buttonStep, belowAxis + (i / 2) * buttonRow);
}

} // namespace

void BuildParabola(TBuilder& b)
{
    Plane(b.P);
    b.Axes();
    TD2Curve* graph =
        b.Graph(QStringLiteral("x^2-2x-3"), QStringLiteral("-3"), QStringLiteral("5"), 0xC00000);
    // Narrow enough for the left branch to pass right of the panel.
    SetFontSize(graph->FunPanel.Get(), 18);
    b.Column(kPanelLeft, 140, {graph->FunPanel.Get()});
}

void BuildParabolaPoint(TBuilder& b)
{
    Plane(b.P);
    b.Axes();
    TD2Curve* graph =
        b.Graph(QStringLiteral("x^2-2x-3"), QStringLiteral("-2"), QStringLiteral("4"), 0xC00000);
    TDAminateCtrl* ctrl = b.Controller();
    TDVar* a = b.Var(ctrl, QStringLiteral("a"), -2, 4);
    b.Moving(QStringLiteral("a"), QStringLiteral("a^2-2a-3"), QStringLiteral("P"));
    const int top = b.Column(kPanelLeft, kPanelTop, {ctrl, a});
    TDButtonValue* left = b.ValueButton(a, -1, QStringLiteral("x=-1"), kPanelLeft, top);
    b.ValueButton(a, 3, QStringLiteral("x=3"), kPanelLeft + 110, top);
    // The formula panel, narrower: below the buttons, where the left branch has moved right.
    SetFontSize(graph->FunPanel.Get(), 18);
    b.Column(kPanelLeft, TBuilder::Bottom(*left) + kPanelGap, {graph->FunPanel.Get()});
}

void BuildSine(TBuilder& b)
{
    Plane(b.P);
    // The y axis ends a little above the crests: right of it, above its end, stands the
    // picture. The x axis reaches a little further right than the curve, so that its letter
    // stands clear of P's name at the curve's end.
    const auto [xAxis, yAxis] = b.Axes();
    TBuilder::AxisEnds(xAxis, -6.5, 7.1);
    TBuilder::AxisEnds(yAxis, -2.2, 2.2);
    TD2Curve* graph = b.Graph(QStringLiteral("sin(x)"), QStringLiteral("-6.28"),
                              QStringLiteral("6.28"), 0xC00000);
    TDAminateCtrl* ctrl = b.Controller();
    TDVar* a = b.Var(ctrl, QStringLiteral("a"), -6.28, 6.28);
    b.Moving(QStringLiteral("a"), QStringLiteral("sin(a)"), QStringLiteral("P"));
    // Left of the y axis, above the crest of the curve.
    b.Column(kPanelLeft, kPanelTop,
             {graph->FunPanel.Get(), ctrl, a,
              b.Text(0, 0, {"正弦函数 y=sin x", "周期 2π，值域 [-1,1]"})});
    // The sine as the vertical leg in the unit circle, a little smaller. A larger view moves
    // the figure right and down, away from them all.
    Picture(b, SineDiagram().scaledToWidth(140, Qt::SmoothTransformation), 420, kPanelTop);
}

// The graph reaches up and down to A over its whole width: the three controllers with
// their variables stand in rows above it with the formula panel under them; the y axis
// reaches a little above the highest crest, and right of it, above its end, the
// explanation and the reset buttons. A larger view moves the figure right and down, away
// from them.
void BuildSinusoid(TBuilder& b)
{
    Plane(b.P);
    TBuilder::AxisEnds(b.Axes().second, -2.5, 2.5);
    TD2Curve* graph = b.Graph(QStringLiteral("A*sin(w*x+p)"), QStringLiteral("-6.28"),
                              QStringLiteral("6.28"), 0xC00000);
    const struct {
        const char* Name;
        double Min, Max, Reset;
    } vars[] = {{"A", 0.5, 2, 1}, {"w", 0.5, 3, 1}, {"p", 0, 6.28, 0}};
    constexpr int rowStep = 45, varLeft = 226, buttonLeft = 420, buttonStep = 100, buttonTop = 102;
    int top = kPanelTop;
    for (std::size_t i = 0; i < std::size(vars); ++i) {
        const auto& v = vars[i];
        TDAminateCtrl* ctrl = b.Controller();
        TDVar* var = b.Var(ctrl, QString::fromUtf8(v.Name), v.Min, v.Max);
        b.ValueButton(var, v.Reset, QString::fromUtf8(v.Name) + u'=' + QString::number(v.Reset),
                      buttonLeft + int(i) * buttonStep, buttonTop);
        b.Column(kPanelLeft, top + 8, {ctrl});
        b.Column(varLeft, top, {var});
        top += rowStep;
    }
    // A smaller formula: the panel takes two and a half times its text's width.
    TDPanelFormu* panel = graph->FunPanel.Get();
    TFont font = panel->GetFont();
    font.Size = 20;
    panel->SetFont(font);
    b.Column(kPanelLeft, top, {panel});
    b.Column(buttonLeft, kPanelTop,
             {b.SmallText(0, 0, {"正弦型函数 y=A·sin(ωx+φ)", "A 振幅，ω 决定周期，φ 初相"}, 18)});
}

void BuildCosine(TBuilder& b)
{
    Plane(b.P);
    b.Axes();
    TDAminateCtrl* ctrl = b.Controller();
    TDVar* a = b.Var(ctrl, QStringLiteral("a"), 0.5, 3);
    TD2Curve* graph = b.Graph(QStringLiteral("a*cos(x)"), QStringLiteral("-6.28"),
                              QStringLiteral("6.28"), 0xC00000);
    // Above the highest wave: the controller and the formula left of the y axis, which
    // ends a little above the wave, the explanation right of it, above its end.
    TBuilder::AxisEnds(b.P.HasObj<TD3Y>(1, false), -3.3, 3.3);
    b.Column(kPanelLeft, kPanelTop, {ctrl, a, graph->FunPanel.Get()});
    b.Column(420, kPanelTop,
             {b.SmallText(0, 0, {"余弦函数 y=a·cos x", "周期 2π，值域 [-a,a]"}, 16)});
}

void BuildTangent(TBuilder& b)
{
    FunctionPage(b, "tan(x)", "-4.66", "4.66", {"正切函数 y=tan x", "周期 π", "定义域 x≠π/2+kπ"});
}

void BuildCotangent(TBuilder& b)
{
    FunctionPage(b, "cot(x)", "0.05", "6.23", {"余切函数 y=cot x", "周期 π", "定义域 x≠kπ"});
}

void BuildArcsine(TBuilder& b)
{
    FunctionPage(b, "arcsin(x)", "-1", "1", {"反正弦函数 y=arcsin x", "定义域 [-1,1]"});
}

void BuildArccosine(TBuilder& b)
{
    FunctionPage(b, "arccos(x)", "-1", "1", {"反余弦函数 y=arccos x", "定义域 [-1,1]"});
}

// The ellipse fills the middle of the view, on axes no longer than it needs: the equation
// in one line along the top, the controller with its line, the lengths and their sum left
// of the ellipse, and the picture under them, left of the x axis's end. A larger view moves
// the figure right and down, away from them.
void BuildEllipse(TBuilder& b)
{
    Plane(b.P);
    const auto [xAxis, yAxis] = b.Axes();
    TBuilder::AxisEnds(xAxis, -4.6, 5.2);
    TBuilder::AxisEnds(yAxis, -3.6, 3.6);
    auto* ellipse = b.Add(new TDTuoYuan(&b.P, 4, 3));
    const double c = std::sqrt(7.0);
    TDPoint* f1 = b.Point(-c, 0, 0, "F1");
    TDPoint* f2 = b.Point(c, 0, 0, "F2");
    TDPoint* p = b.Point(4, 0, 0, "P");
    TDLine2P* pf1 = b.Segment(p, f1);
    TDLine2P* pf2 = b.Segment(p, f2);
    auto* l1 = b.Add(new TDMeasureLine(&b.P, pf1, QStringLiteral("长度")));
    auto* l2 = b.Add(new TDMeasureLine(&b.P, pf2, QStringLiteral("长度")));
    TDAminateCtrl* ctrl = b.Controller();
    ctrl->LoopMode = TDAminateCtrl::Forward;
    b.TraceRun(ctrl, p, ellipse);
    auto* sum = b.Add(new TDCaculate(&b.P, QStringLiteral("s"), QStringLiteral("PF1+PF2"), 2));
    const int below =
        b.Column(kPanelLeft, kPanelTop,
                 {b.Text(0, 0, {"椭圆 x²/16+y²/9=1，|PF1|+|PF2|=2a=8"}), ctrl, l1, l2, sum});
    // How the ellipse is drawn: a loop of string round the two pins.
    Picture(b, EllipseDiagram().scaledToWidth(120, Qt::SmoothTransformation), kPanelLeft, below);
}

void BuildPositiveAngle(TBuilder& b)
{
    AngleLesson(b, 1, {"角概念推广(正角)", "射线 OP 绕端点 O", "逆时针旋转形成正角"});
}

void BuildNegativeAngle(TBuilder& b)
{
    AngleLesson(b, -1, {"角概念推广(负角)", "射线 OP 绕端点 O", "顺时针旋转形成负角"});
}
