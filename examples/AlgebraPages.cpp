#include "examples/AlgebraPages.h"

#include "examples/ExampleRecipes.h"
#include "examples/LessonPages2D.h"
#include "model/Page.h"
#include "objects/animation/Aminate.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/animation/Button.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/SpacePoints.h"
#include "objects/curves/Conics.h"
#include "objects/curves/Curve.h"
#include "objects/measures/Measurements.h"
#include "objects/panels/Caculate.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"

#include <cmath>

namespace {

// A graph with its formula panel on the number axes, and a line of explanation.
void FunctionPage(TBuilder& b, const QString& expression, const QString& min, const QString& max,
                  const QStringList& note)
{
    Plane(b.P);
    b.Axes();
    b.Graph(expression, min, max, 0xC00000);
    b.Text(20, 150, note);
}

// The angle a of the terminal side OP turning from the x axis, with buttons for the usual
// angles; sign -1 turns the other way (negative angles).
void AngleLesson(TBuilder& b, int sign, const QStringList& note)
{
    Plane(b.P);
    b.Axes();
    b.Graph(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("3"), 0x0000C0);
    TDAminateCtrl* ctrl = b.Controller();
    ctrl->LoopMode = TDAminateCtrl::RunOnce;
    TDVar* a = b.Var(ctrl, QStringLiteral("a"), 0, sign * 4 * kPi);
    // The angle in degrees, for the reading beside the controller.
    b.Var(ctrl, QStringLiteral("d"), 0, sign * 720);
    TDPoint* o = b.Point(0, 0, 0, "O");
    TDPoint* p =
        b.Moving(QStringLiteral("3*cos(a)"), QStringLiteral("3*sin(a)"), QStringLiteral("P"));
    b.Segment(o, p);
    const int degrees[] = {30, 45, 60, 90, 120, 150, 180, 270, 360, 405, 540, 720};
    for (int i = 0; i < 12; ++i)
        b.ValueButton(a, sign * degrees[i] * kPi / 180,
                      QString::number(sign * degrees[i]) + QStringLiteral("°"), 20 + (i % 3) * 95,
                      210 + (i / 3) * 40);
    b.Text(20, 380, note);
}

} // namespace

void BuildParabola(TBuilder& b)
{
    Plane(b.P);
    b.Axes();
    b.Graph(QStringLiteral("x^2-2x-3"), QStringLiteral("-3"), QStringLiteral("5"), 0xC00000);
}

void BuildParabolaPoint(TBuilder& b)
{
    Plane(b.P);
    b.Axes();
    b.Graph(QStringLiteral("x^2-2x-3"), QStringLiteral("-2"), QStringLiteral("4"), 0xC00000);
    TDAminateCtrl* ctrl = b.Controller();
    TDVar* a = b.Var(ctrl, QStringLiteral("a"), -2, 4);
    b.Moving(QStringLiteral("a"), QStringLiteral("a^2-2a-3"), QStringLiteral("P"));
    b.ValueButton(a, -1, QStringLiteral("x=-1"), 20, 200);
    b.ValueButton(a, 3, QStringLiteral("x=3"), 20, 240);
}

void BuildSine(TBuilder& b)
{
    Plane(b.P);
    b.Axes();
    b.Graph(QStringLiteral("sin(x)"), QStringLiteral("-6.28"), QStringLiteral("6.28"), 0xC00000);
    TDAminateCtrl* ctrl = b.Controller();
    b.Var(ctrl, QStringLiteral("a"), -6.28, 6.28);
    b.Moving(QStringLiteral("a"), QStringLiteral("sin(a)"), QStringLiteral("P"));
    b.Text(20, 160, {"正弦函数 y=sin x，周期 2π，值域 [-1,1]"});
    // The sine as the vertical leg in the unit circle.
    Picture(b, SineDiagram(), 20, 390);
}

void BuildSinusoid(TBuilder& b)
{
    Plane(b.P);
    b.Axes();
    b.Graph(QStringLiteral("A*sin(w*x+p)"), QStringLiteral("-6.28"), QStringLiteral("6.28"),
            0xC00000);
    const struct {
        const char* Name;
        double Min, Max, Reset;
    } vars[] = {{"A", 0.5, 3, 1}, {"w", 0.5, 3, 1}, {"p", 0, 6.28, 0}};
    int top = 260;
    for (const auto& v : vars) {
        TDAminateCtrl* ctrl = b.Controller();
        TDVar* var = b.Var(ctrl, QString::fromUtf8(v.Name), v.Min, v.Max);
        b.ValueButton(var, v.Reset, QString::fromUtf8(v.Name) + u'=' + QString::number(v.Reset),
                      240, top);
        top += 40;
    }
    b.Text(20, 400, {"正弦型函数 y=A·sin(ωx+φ)", "A 振幅，ω 决定周期，φ 初相"});
}

void BuildCosine(TBuilder& b)
{
    Plane(b.P);
    b.Axes();
    TDAminateCtrl* ctrl = b.Controller();
    b.Var(ctrl, QStringLiteral("a"), 0.5, 3);
    b.Graph(QStringLiteral("a*cos(x)"), QStringLiteral("-6.28"), QStringLiteral("6.28"), 0xC00000);
    b.Text(20, 120, {"余弦函数 y=a·cos x", "周期 2π，值域 [-a,a]"});
}

void BuildTangent(TBuilder& b)
{
    FunctionPage(b, "tan(x)", "-4.66", "4.66",
                 {"正切函数 y=tan x", "周期 π，在 x=π/2+kπ 处无定义"});
}

void BuildCotangent(TBuilder& b)
{
    FunctionPage(b, "cot(x)", "0.05", "6.23", {"余切函数 y=cot x", "周期 π，在 x=kπ 处无定义"});
}

void BuildArcsine(TBuilder& b)
{
    FunctionPage(b, "arcsin(x)", "-1", "1", {"反正弦函数 y=arcsin x", "定义域 [-1,1]"});
}

void BuildArccosine(TBuilder& b)
{
    FunctionPage(b, "arccos(x)", "-1", "1", {"反余弦函数 y=arccos x", "定义域 [-1,1]"});
}

void BuildEllipse(TBuilder& b)
{
    Plane(b.P);
    b.Axes();
    auto* ellipse = b.Add(new TDTuoYuan(&b.P, 4, 3));
    const double c = std::sqrt(7.0);
    TDPoint* f1 = b.Point(-c, 0, 0, "F1");
    TDPoint* f2 = b.Point(c, 0, 0, "F2");
    TDPoint* p = b.Point(4, 0, 0, "P");
    TDLine2P* pf1 = b.Segment(p, f1);
    TDLine2P* pf2 = b.Segment(p, f2);
    b.Add(new TDMeasureLine(&b.P, pf1, QStringLiteral("长度")));
    b.Add(new TDMeasureLine(&b.P, pf2, QStringLiteral("长度")));
    TDAminateCtrl* ctrl = b.Controller();
    ctrl->LoopMode = TDAminateCtrl::Forward;
    b.TraceRun(ctrl, p, ellipse);
    auto* sum = b.Add(new TDCaculate(&b.P, QStringLiteral("s"), QStringLiteral("PF1+PF2"), 2));
    sum->SetLeft(20);
    sum->SetTop(220);
    // How the ellipse is drawn: a loop of string round the two pins.
    Picture(b, EllipseDiagram(), 20, 300);
    b.Text(20, 450, {"椭圆 x²/16+y²/9=1", "|PF1|+|PF2|=2a=8"});
}

void BuildPositiveAngle(TBuilder& b)
{
    AngleLesson(b, 1, {"角概念推广(正角)", "射线 OP 绕端点 O 按逆时针方向旋转形成正角"});
}

void BuildNegativeAngle(TBuilder& b)
{
    AngleLesson(b, -1, {"角概念推广(负角)", "射线 OP 绕端点 O 按顺时针方向旋转形成负角"});
}
