#include "commands/ExamplePages.h"

#include "model/Page.h"
#include "model/SceneViewContext.h"
#include "objects/animation/Aminate.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/animation/Button.h"
#include "objects/calculus/Integrals.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/Intersections.h"
#include "objects/constructions/SpacePoints.h"
#include "objects/curves/Axes.h"
#include "objects/curves/Circle.h"
#include "objects/curves/Conics.h"
#include "objects/curves/Curve.h"
#include "objects/curves/FormulaPanel.h"
#include "objects/measures/Measurements.h"
#include "objects/panels/Panel.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/solids/Planes.h"
#include "objects/solids/Revolution.h"

#include <cmath>
#include <functional>
#include <map>

namespace {

// A page under construction: objects go straight into the list, as a file reads them.
class TBuilder {
public:
    explicit TBuilder(TPage& page) : P(page) {}

    template <class T>
    T* Add(T* obj)
    {
        P.Add(obj);
        return obj;
    }
    TDPoint* Point(double x, double y, double z, const QString& name)
    {
        auto* p = Add(new TDPoint(&P, x, y, z));
        p->SetText(name);
        return p;
    }
    TDLine2P* Segment(TDPoint* a, TDPoint* b) { return Add(new TDLine2P(&P, a, b)); }
    TDPlaneNPoint* Polygon(const std::vector<TDPoint*>& corners, TColor colour)
    {
        auto* face = Add(new TDPlaneNPoint(&P, corners));
        face->SetBrushColor(colour);
        return face;
    }
    TDText* Text(int left, int top, const QStringList& lines)
    {
        return Add(new TDText(&P, left, top, lines));
    }
    // The number axis system with its three axes.
    void Axes()
    {
        auto* axe = Add(new TDAxe(&P, QStringLiteral("数坐标系")));
        Add(new TD3X(&P, axe));
        Add(new TD3Y(&P, axe));
        Add(new TD3Z(&P, axe));
    }
    // y = expression over min < x < max, with its formula panel.
    TD2Curve* Graph(const QString& expression, const QString& min, const QString& max,
                    TColor colour)
    {
        auto* curve = Add(new TD2Curve(&P, expression));
        curve->funtype = QStringLiteral("直角坐标方程1");
        curve->SelfvarName = QStringLiteral("x");
        curve->xExpression = QStringLiteral("x");
        curve->zExpression = QStringLiteral("0");
        curve->xMinS = min;
        curve->xMaxS = max;
        curve->SetPenColor(colour);
        auto* panel = Add(new TDPanelFormu(&P));
        curve->FunPanel.Reset(panel);
        panel->DCurve.Reset(curve);
        curve->FunPanelReSet();
        curve->Rebuild();
        curve->UpdateDisplayText();
        return curve;
    }
    // The edges (by pairs of corner indexes) and faces of a solid on its corners.
    void Solid(const std::vector<TDPoint*>& v, const std::vector<std::pair<int, int>>& edges,
               const std::vector<std::vector<int>>& faces, TColor colour)
    {
        for (auto [a, b] : edges)
            Segment(v[std::size_t(a)], v[std::size_t(b)]);
        for (const std::vector<int>& f : faces) {
            std::vector<TDPoint*> corners;
            for (int i : f)
                corners.push_back(v[std::size_t(i)]);
            Polygon(corners, colour);
        }
    }

    // A controller that plays back and forth over its whole range.
    TDAminateCtrl* Controller()
    {
        auto* ctrl = Add(new TDAminateCtrl(&P));
        ctrl->LoopMode = TDAminateCtrl::BackAndForth;
        return ctrl;
    }
    // The variable name of ctrl running from min to max over the controller's range.
    TDVar* Var(TDAminateCtrl* ctrl, const QString& name, double min, double max)
    {
        auto* var = new TDVar(&P, ctrl, name);
        var->MinValue = min;
        var->MaxValue = max;
        var->tMinValue = 0;
        var->tMaxValue = 1;
        return Add(var);
    }
    // The surface the profile sweeps about axis, with the circles the given profile points
    // describe.
    TDRotateCubeByPoints* Revolution(const std::vector<TDPoint*>& profile, TDLine2P* axis,
                                     const std::vector<TDPoint*>& circled, TColor colour)
    {
        auto* solid =
            Add(new TDRotateCubeByPoints(&P, P.PointArrayToString(profile, QStringLiteral("-"))));
        solid->Axis.Reset(axis);
        solid->SetBrushColor(colour);
        for (TDPoint* p : circled)
            Add(new TDCircleRotate(&P, p, solid));
        return solid;
    }

    // The point (x, y, 0) of formulas over the page's variables.
    TDPointCaculate* Moving(const QString& x, const QString& y, const QString& name)
    {
        auto* p = Add(new TDPointCaculate(&P, x, y, QStringLiteral("0")));
        p->AbsoluteXYZ = true;
        p->SetText(name);
        return p;
    }
    // The point (x, y, z) of formulas over the page's variables.
    TDPointCaculate* Moving3(const QString& x, const QString& y, const QString& z,
                             const QString& name)
    {
        auto* p = Add(new TDPointCaculate(&P, x, y, z));
        p->AbsoluteXYZ = true;
        p->SetText(name);
        return p;
    }
    // A button that runs target (a controller or a variable) to value.
    TDButtonValue* ValueButton(TShapeObj* target, double value, const QString& caption, int left,
                               int top)
    {
        auto* button = Add(new TDButtonValue(&P));
        button->SetButtonCtrl(target);
        button->Value = value;
        button->SetDisplayText(caption);
        button->SetLeft(left);
        button->SetTop(top);
        return button;
    }

    TPage& P;
};

void Space(TPage& page)
{
    page.D2D3 = 3;
    page.YUp = false;
    page.GridMode = QStringLiteral("Hide");
    // The camera the page is stored with: the 3D view, z up.
    page.View().D2D3Switch(TD2D3ViewMode::vD3zUp);
}

void Plane(TPage& page)
{
    page.D2D3 = 2;
    page.GridMode = QStringLiteral("Show");
}

constexpr double kPi = 3.14159265358979;
constexpr TColor kFaceBlue = 0xE0B070;
constexpr TColor kFaceGreen = 0x90D0A0;
constexpr TColor kFaceSand = 0x80C8F0;

// --- the pages

void Cube(TBuilder& b)
{
    Space(b.P);
    const double s = 1.5; // half the edge: the cube sits round the origin
    std::vector<TDPoint*> v{
        b.Point(-s, -s, -s, "A"), b.Point(s, -s, -s, "B"),  b.Point(s, s, -s, "C"),
        b.Point(-s, s, -s, "D"),  b.Point(-s, -s, s, "A1"), b.Point(s, -s, s, "B1"),
        b.Point(s, s, s, "C1"),   b.Point(-s, s, s, "D1"),
    };
    b.Solid(v,
            {{0, 1},
             {1, 2},
             {2, 3},
             {3, 0},
             {4, 5},
             {5, 6},
             {6, 7},
             {7, 4},
             {0, 4},
             {1, 5},
             {2, 6},
             {3, 7}},
            {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}},
            kFaceBlue);
}

void Tetrahedron(TBuilder& b)
{
    Space(b.P);
    std::vector<TDPoint*> v{b.Point(0, 0, 0, "A"), b.Point(3, 0, 0, "B"), b.Point(1.5, 2.6, 0, "C"),
                            b.Point(1.5, 0.87, 2.45, "D")};
    b.Solid(v, {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}},
            {{0, 1, 2}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}}, kFaceGreen);
}

void SquarePyramid(TBuilder& b)
{
    Space(b.P);
    std::vector<TDPoint*> v{b.Point(0, 0, 0, "A"), b.Point(3, 0, 0, "B"), b.Point(3, 3, 0, "C"),
                            b.Point(0, 3, 0, "D"), b.Point(1.5, 1.5, 3, "P")};
    b.Solid(v, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 4}, {2, 4}, {3, 4}},
            {{0, 1, 2, 3}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}}, kFaceSand);
}

void Frustum(TBuilder& b)
{
    Space(b.P);
    std::vector<TDPoint*> v{
        b.Point(0, 0, 0, "A"),    b.Point(4, 0, 0, "B"),    b.Point(4, 4, 0, "C"),
        b.Point(0, 4, 0, "D"),    b.Point(1, 1, 2.5, "A1"), b.Point(3, 1, 2.5, "B1"),
        b.Point(3, 3, 2.5, "C1"), b.Point(1, 3, 2.5, "D1"),
    };
    b.Solid(v,
            {{0, 1},
             {1, 2},
             {2, 3},
             {3, 0},
             {4, 5},
             {5, 6},
             {6, 7},
             {7, 4},
             {0, 4},
             {1, 5},
             {2, 6},
             {3, 7}},
            {{0, 1, 2, 3}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}}, kFaceSand);
}

// A solid of revolution on its axis OO1 (along z): the profile runs from the axis foot O
// through the rim points and back to the top of the axis O1; the rims are circled.
struct TRevolutionParts {
    TDPoint* O;
    TDPoint* O1;
    TDLine2P* Axis;
    TDRotateCubeByPoints* Solid;
};

// rims: (radius, height) of the profile points between O and O1, in their order; top is
// the height of O1 (for a cone the apex, where the profile ends).
TRevolutionParts RevolutionOnAxis(TBuilder& b, const std::vector<std::pair<double, double>>& rims,
                                  double top, const QString& topName, TColor colour)
{
    TRevolutionParts r;
    r.O = b.Point(0, 0, 0, "O");
    r.O1 = b.Point(0, 0, top, topName);
    r.Axis = b.Segment(r.O, r.O1);
    std::vector<TDPoint*> profile{r.O};
    std::vector<TDPoint*> circled;
    const char* names[] = {"A", "B", "C", "D"};
    for (std::size_t i = 0; i < rims.size(); ++i) {
        TDPoint* p = b.Point(rims[i].first, 0, rims[i].second, names[i]);
        b.Segment(profile.back(), p);
        profile.push_back(p);
        circled.push_back(p);
    }
    b.Segment(profile.back(), r.O1);
    profile.push_back(r.O1);
    r.Solid = b.Revolution(profile, r.Axis, circled, colour);
    return r;
}

std::function<void(TBuilder&)> RevolutionComponent(std::vector<std::pair<double, double>> rims,
                                                   double top, QString topName)
{
    return [=](TBuilder& b) {
        Space(b.P);
        RevolutionOnAxis(b, rims, top, topName, kFaceGreen);
    };
}

// The same solid grown by a controller, with the lesson's title.
std::function<void(TBuilder&)> RevolutionLesson(std::vector<std::pair<double, double>> rims,
                                                double top, QString topName, QStringList note)
{
    return [=](TBuilder& b) {
        Space(b.P);
        TDAminateCtrl* ctrl = b.Controller();
        TRevolutionParts r = RevolutionOnAxis(b, rims, top, topName, kFaceGreen);
        b.Add(new TDAminateRotateCube(&b.P, r.Solid, ctrl));
        b.Text(20, 150, note);
    };
}

// A tube: the outer wall with its two rings, and the inner wall.
void Tube(TBuilder& b)
{
    Space(b.P);
    const double outer = 2.5, inner = 1.5, h = 4;
    TDPoint* o = b.Point(0, 0, 0, "O");
    TDPoint* o1 = b.Point(0, 0, h, "O1");
    TDLine2P* axis = b.Segment(o, o1);
    TDPoint* a = b.Point(inner, 0, 0, "A");
    TDPoint* bb = b.Point(outer, 0, 0, "B");
    TDPoint* c = b.Point(outer, 0, h, "C");
    TDPoint* d = b.Point(inner, 0, h, "D");
    b.Segment(a, bb);
    b.Segment(bb, c);
    b.Segment(c, d);
    b.Segment(d, a);
    b.Revolution({a, bb, c, d}, axis, {bb, c}, kFaceGreen);
    b.Revolution({a, d}, axis, {a, d}, kFaceSand);
}

// A graph of y = f(x) over [min, max] turned about the x axis between the same ends.
TDRotateCubeByTrace* GraphSolid(TBuilder& b, const QString& expression, double min, double max)
{
    TDPoint* l = b.Point(min, 0, 0, "A");
    TDPoint* r = b.Point(max, 0, 0, "B");
    TDLine2P* axis = b.Segment(l, r);
    TD2Curve* curve = b.Graph(expression, QString::number(min), QString::number(max), 0x0000C0);
    auto* solid = b.Add(new TDRotateCubeByTrace(&b.P, curve));
    solid->Axis.Reset(axis);
    solid->SetBrushColor(kFaceGreen);
    return solid;
}

std::function<void(TBuilder&)> GraphSolidLesson(QString expression, double min, double max,
                                                QStringList note)
{
    return [=](TBuilder& b) {
        Space(b.P);
        TDAminateCtrl* ctrl = b.Controller();
        TDRotateCubeByTrace* solid = GraphSolid(b, expression, min, max);
        b.Add(new TDAminateRotateCube(&b.P, solid, ctrl));
        b.Text(20, 150, note);
    };
}

// The angle a of the terminal side OP turning from the x axis, with buttons for the usual
// angles; sign -1 turns the other way (negative angles).
std::function<void(TBuilder&)> AngleLesson(int sign, QStringList note)
{
    return [=](TBuilder& b) {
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
                          QString::number(sign * degrees[i]) + QStringLiteral("°"),
                          20 + (i % 3) * 95, 210 + (i / 3) * 40);
        b.Text(20, 380, note);
    };
}

// A graph with its formula panel on the number axes, and a line of explanation.
std::function<void(TBuilder&)> FunctionPage(QString expression, QString min, QString max,
                                            QStringList note)
{
    return [=](TBuilder& b) {
        Plane(b.P);
        b.Axes();
        b.Graph(expression, min, max, 0xC00000);
        b.Text(20, 150, note);
    };
}

struct TPageRecipe {
    const char* Tab;
    const char* Name;
    std::function<void(TBuilder&)> Build;
};

const std::vector<TPageRecipe>& Recipes()
{
    static const std::vector<TPageRecipe> recipes{
        {"初中代数", "抛物线",
         [](TBuilder& b) {
             Plane(b.P);
             b.Axes();
             b.Graph(QStringLiteral("x^2-2x-3"), QStringLiteral("-3"), QStringLiteral("5"),
                     0xC00000);
         }},
        {"高中代数三角", "抛物线",
         [](TBuilder& b) {
             Plane(b.P);
             b.Axes();
             b.Graph(QStringLiteral("x^2-2x-3"), QStringLiteral("-2"), QStringLiteral("4"),
                     0xC00000);
             TDAminateCtrl* ctrl = b.Controller();
             TDVar* a = b.Var(ctrl, QStringLiteral("a"), -2, 4);
             b.Moving(QStringLiteral("a"), QStringLiteral("a^2-2a-3"), QStringLiteral("P"));
             b.ValueButton(a, -1, QStringLiteral("x=-1"), 20, 200);
             b.ValueButton(a, 3, QStringLiteral("x=3"), 20, 240);
         }},
        {"高中代数三角", "正弦曲线",
         [](TBuilder& b) {
             Plane(b.P);
             b.Axes();
             b.Graph(QStringLiteral("sin(x)"), QStringLiteral("-6.28"), QStringLiteral("6.28"),
                     0xC00000);
             TDAminateCtrl* ctrl = b.Controller();
             b.Var(ctrl, QStringLiteral("a"), -6.28, 6.28);
             b.Moving(QStringLiteral("a"), QStringLiteral("sin(a)"), QStringLiteral("P"));
             b.Text(20, 120, {"正弦函数 y=sin x", "周期 2π，值域 [-1,1]"});
         }},
        {"高中代数三角", "正弦型函数",
         [](TBuilder& b) {
             Plane(b.P);
             b.Axes();
             b.Graph(QStringLiteral("A*sin(w*x+p)"), QStringLiteral("-6.28"),
                     QStringLiteral("6.28"), 0xC00000);
             const struct {
                 const char* Name;
                 double Min, Max, Reset;
             } vars[] = {{"A", 0.5, 3, 1}, {"w", 0.5, 3, 1}, {"p", 0, 6.28, 0}};
             int top = 260;
             for (const auto& v : vars) {
                 TDAminateCtrl* ctrl = b.Controller();
                 TDVar* var = b.Var(ctrl, QString::fromUtf8(v.Name), v.Min, v.Max);
                 b.ValueButton(var, v.Reset,
                               QString::fromUtf8(v.Name) + u'=' + QString::number(v.Reset), 240,
                               top);
                 top += 40;
             }
             b.Text(20, 400, {"正弦型函数 y=A·sin(ωx+φ)", "A 振幅，ω 决定周期，φ 初相"});
         }},
        {"高中代数三角", "余弦曲线",
         [](TBuilder& b) {
             Plane(b.P);
             b.Axes();
             TDAminateCtrl* ctrl = b.Controller();
             b.Var(ctrl, QStringLiteral("a"), 0.5, 3);
             b.Graph(QStringLiteral("a*cos(x)"), QStringLiteral("-6.28"), QStringLiteral("6.28"),
                     0xC00000);
             b.Text(20, 120, {"余弦函数 y=a·cos x", "周期 2π，值域 [-a,a]"});
         }},
        {"高中代数三角", "正切曲线",
         FunctionPage("tan(x)", "-4.66", "4.66",
                      {"正切函数 y=tan x", "周期 π，在 x=π/2+kπ 处无定义"})},
        {"高中代数三角", "余切曲线",
         FunctionPage("cot(x)", "0.05", "6.23", {"余切函数 y=cot x", "周期 π，在 x=kπ 处无定义"})},
        {"高中代数三角", "反正弦曲线",
         FunctionPage("arcsin(x)", "-1", "1", {"反正弦函数 y=arcsin x", "定义域 [-1,1]"})},
        {"高中代数三角", "反余弦曲线",
         FunctionPage("arccos(x)", "-1", "1", {"反余弦函数 y=arccos x", "定义域 [-1,1]"})},
        {"高中代数三角", "椭圆",
         [](TBuilder& b) {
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
             auto* run = new TDAminateTrace(&b.P, ellipse);
             run->AminateCtrl.Reset(ctrl);
             run->SetPoint(p);
             b.Add(run);
             b.Text(20, 380, {"椭圆 x²/16+y²/9=1", "|PF1|+|PF2|=2a=8"});
         }},
        {"高中代数三角", "角概念推广(正角)",
         AngleLesson(1, {"角概念推广(正角)", "射线 OP 绕端点 O 按逆时针方向旋转形成正角"})},
        {"高中代数三角", "角概念推广(负角)",
         AngleLesson(-1, {"角概念推广(负角)", "射线 OP 绕端点 O 按顺时针方向旋转形成负角"})},
        {"初中几何", "圆的切线",
         [](TBuilder& b) {
             Plane(b.P);
             TDPoint* o = b.Point(0, 0, 0, "O");
             auto* circle = b.Add(new TDCircle1P(&b.P, o, 2));
             TDAminateCtrl* ctrl = b.Controller();
             b.Var(ctrl, QStringLiteral("d"), 2.5, 6);
             TDPoint* p = b.Moving(QStringLiteral("d"), QStringLiteral("0"), QStringLiteral("P"));
             TDPoint* t1 = b.Add(new TDPointCircleQie(&b.P, p, 1, circle));
             t1->SetText(QStringLiteral("A"));
             TDPoint* t2 = b.Add(new TDPointCircleQie(&b.P, p, 2, circle));
             t2->SetText(QStringLiteral("B"));
             b.Segment(p, t1);
             b.Segment(p, t2);
             b.Segment(o, t1);
             b.Segment(o, t2);
             b.Segment(o, p);
             b.Text(20, 420, {"圆的切线", "切线垂直于过切点的半径，PA=PB"});
         }},
        {"初中几何", "线动成面",
         [](TBuilder& b) {
             Plane(b.P);
             TDAminateCtrl* ctrl = b.Controller();
             b.Var(ctrl, QStringLiteral("h"), 0.5, 3);
             TDPoint* a = b.Point(-2, -1, 0, "A");
             TDPoint* bb = b.Point(2, -1, 0, "B");
             TDPoint* c = b.Moving(QStringLiteral("2"), QStringLiteral("h-1"), QStringLiteral("C"));
             TDPoint* d =
                 b.Moving(QStringLiteral("-2"), QStringLiteral("h-1"), QStringLiteral("D"));
             b.Segment(a, bb);
             b.Segment(d, c);
             b.Segment(a, d);
             b.Segment(bb, c);
             b.Polygon({a, bb, c, d}, kFaceSand);
             b.Text(20, 160, {"线动成面", "线段 AB 平移，扫过的部分形成矩形 ABCD"});
         }},
        {"初中几何", "面动成体",
         [](TBuilder& b) {
             Space(b.P);
             TDAminateCtrl* ctrl = b.Controller();
             b.Var(ctrl, QStringLiteral("h"), 0.5, 3);
             const double s = 1.5;
             std::vector<TDPoint*> base{b.Point(-s, -s, 0, "A"), b.Point(s, -s, 0, "B"),
                                        b.Point(s, s, 0, "C"), b.Point(-s, s, 0, "D")};
             const char* names[] = {"A1", "B1", "C1", "D1"};
             std::vector<TDPoint*> top;
             for (std::size_t i = 0; i < base.size(); ++i) {
                 const TVector4f at = base[i]->Position();
                 top.push_back(b.Moving3(QString::number(at.x()), QString::number(at.y()),
                                         QStringLiteral("h"), QString::fromUtf8(names[i])));
             }
             std::vector<TDPoint*> v = base;
             v.insert(v.end(), top.begin(), top.end());
             b.Solid(v,
                     {{0, 1},
                      {1, 2},
                      {2, 3},
                      {3, 0},
                      {4, 5},
                      {5, 6},
                      {6, 7},
                      {7, 4},
                      {0, 4},
                      {1, 5},
                      {2, 6},
                      {3, 7}},
                     {{0, 1, 2, 3},
                      {4, 5, 6, 7},
                      {0, 1, 5, 4},
                      {1, 2, 6, 5},
                      {2, 3, 7, 6},
                      {3, 0, 4, 7}},
                     kFaceBlue);
             b.Text(20, 160, {"面动成体", "正方形 ABCD 向上平移，扫过的部分形成长方体"});
         }},
        {"高中几何", "正方体", Cube},
        {"高中几何", "圆环的形成",
         [](TBuilder& b) {
             Space(b.P);
             TDAminateCtrl* ctrl = b.Controller();
             // The circle (x, y-3) of radius 1 as its upper and lower halves, each turned
             // about the x axis.
             TDPoint* l = b.Point(-1, 0, 0, "A");
             TDPoint* r = b.Point(1, 0, 0, "B");
             TDLine2P* axis = b.Segment(l, r);
             for (const char* half : {"3+sqrt(1-x^2)", "3-sqrt(1-x^2)"}) {
                 TD2Curve* curve = b.Graph(QString::fromUtf8(half), QStringLiteral("-1"),
                                           QStringLiteral("1"), 0x0000C0);
                 auto* solid = b.Add(new TDRotateCubeByTrace(&b.P, curve));
                 solid->Axis.Reset(axis);
                 solid->SetBrushColor(kFaceSand);
                 b.Add(new TDAminateRotateCube(&b.P, solid, ctrl));
             }
             b.Text(20, 150, {"圆环的形成", "圆绕与它共面且不相交的直线旋转一周"});
         }},
        {"高中几何", "球体的形成",
         GraphSolidLesson("sqrt(4-x^2)", -2, 2, {"球体的形成", "半圆绕直径所在直线旋转一周"})},
        {"高中几何", "圆柱的形成",
         RevolutionLesson({{2, 0}, {2, 4}}, 4, "O1", {"圆柱的形成", "矩形绕一边所在直线旋转一周"})},
        {"高中几何", "圆锥的形成",
         RevolutionLesson({{2, 0}}, 4, "P", {"圆锥的形成", "直角三角形绕一条直角边旋转一周"})},
        {"高中几何", "圆台的形成",
         RevolutionLesson({{2.5, 0}, {1.5, 3}}, 3, "O1",
                          {"圆台的形成", "直角梯形绕垂直于底边的腰旋转一周"})},
        {"高中几何", "曲线旋转",
         GraphSolidLesson("sqrt(x)", 0, 4, {"曲线旋转", "y=√x 绕 x 轴旋转一周"})},
        {"其它", "积分区域",
         [](TBuilder& b) {
             Plane(b.P);
             b.Axes();
             TD2Curve* line =
                 b.Graph(QStringLiteral("x"), QStringLiteral("-1"), QStringLiteral("2"), 0xC00000);
             TD2Curve* square = b.Graph(QStringLiteral("x^2"), QStringLiteral("-1"),
                                        QStringLiteral("2"), 0x008000);
             TDPoint* o = b.Point(0, 0, 0, "O");
             TDPoint* a = b.Point(1, 1, 0, "A");
             auto* region = new TDPlaneJiFen(&b.P);
             region->CurveTop.Reset(line);
             region->CurveBottom.Reset(square);
             region->PointL.Reset(o);
             region->PointR.Reset(a);
             region->n = 20;
             region->UpDown = true;
             b.Add(region);
             b.Text(20, 120, {"积分区域", "S=∫(x-x²)dx (0到1) =1/6"});
         }},
        {"其它", "活塞运动",
         [](TBuilder& b) {
             Plane(b.P);
             TDAminateCtrl* ctrl = b.Controller();
             ctrl->LoopMode = TDAminateCtrl::Forward;
             b.Var(ctrl, QStringLiteral("a"), 0, 2 * kPi);
             TDPoint* o = b.Point(0, 0, 0, "O");
             b.Add(new TDCircle1P(&b.P, o, 1));
             TDPoint* a =
                 b.Moving(QStringLiteral("cos(a)"), QStringLiteral("sin(a)"), QStringLiteral("A"));
             TDPoint* pin = b.Moving(QStringLiteral("cos(a)+sqrt(9-sin(a)^2)"), QStringLiteral("0"),
                                     QStringLiteral("B"));
             b.Segment(o, a);
             b.Segment(a, pin);
             // The piston: a block that the connecting rod pushes along the cylinder.
             std::vector<TDPoint*> block;
             for (auto [dx, dy] : {std::pair{0.0, 0.6}, {1.5, 0.6}, {1.5, -0.6}, {0.0, -0.6}})
                 block.push_back(b.Add(new TDPointTranslate(&b.P, pin, dx, dy, 0)));
             for (TDPoint* corner : block)
                 corner->SetShowText(false);
             for (std::size_t i = 0; i < block.size(); ++i)
                 b.Segment(block[i], block[(i + 1) % block.size()]);
             b.Polygon(block, kFaceSand);
             b.Text(20, 120, {"活塞运动", "曲柄 OA 转动，连杆 AB 推动活塞往复运动"});
         }},
        {"其它", "单摆",
         [](TBuilder& b) {
             Plane(b.P);
             TDAminateCtrl* ctrl = b.Controller();
             ctrl->LoopMode = TDAminateCtrl::Forward;
             b.Var(ctrl, QStringLiteral("t"), 0, 2 * kPi);
             TDPoint* l = b.Point(-2, 4, 0, "L");
             TDPoint* r = b.Point(2, 4, 0, "R");
             TDLine2P* beam = b.Segment(l, r);
             TDPoint* o = b.Add(new TDPointMiddle(&b.P, beam, 0.5));
             o->SetText(QStringLiteral("O"));
             // The swing angle 0.5·cos t: the bob on its arc of radius 3 under O.
             TDPoint* bob = b.Moving(QStringLiteral("3*sin(0.5*cos(t))"),
                                     QStringLiteral("4-3*cos(0.5*cos(t))"), QStringLiteral("B"));
             b.Segment(o, bob);
             b.Graph(QStringLiteral("4-sqrt(9-x^2)"), QStringLiteral("-1.44"),
                     QStringLiteral("1.44"), 0x808080);
             b.Text(20, 120, {"单摆", "摆球在平衡位置两侧作往复摆动"});
         }},
        {"组件", "圆锥", RevolutionComponent({{2, 0}}, 4, "P")},
        {"组件", "圆柱", RevolutionComponent({{2, 0}, {2, 4}}, 4, "O1")},
        {"组件", "圆台", RevolutionComponent({{2.5, 0}, {1.5, 3}}, 3, "O1")},
        {"组件", "圆管", Tube},
        {"组件", "四棱锥", SquarePyramid},
        {"组件", "四面体", Tetrahedron},
        {"组件", "四棱台", Frustum},
        {"组件", "球体",
         [](TBuilder& b) {
             Space(b.P);
             GraphSolid(b, QStringLiteral("sqrt(4-x^2)"), -2, 2);
         }},
    };
    return recipes;
}

QByteArray Build(const TPageRecipe& recipe)
{
    TSceneViewContext view;
    TPage page(&view);
    view.SetPage(&page);
    TBuilder builder(page);
    recipe.Build(builder);
    page.UpdateProperty();
    page.Draw();
    QByteArray text = page.SavePageToString();
    page.DeleteALL();
    view.SetPage(nullptr);
    return text;
}

} // namespace

const std::vector<TExampleTab>& ExampleTabs()
{
    static const std::vector<TExampleTab> tabs = [] {
        std::vector<TExampleTab> t;
        for (const char* caption :
             {"初中代数", "初中几何", "高中代数三角", "高中几何", "其它", "组件"})
            t.push_back({QString::fromUtf8(caption),
                         QString::fromUtf8(qstrcmp(caption, "组件") == 0 ? "组件" : "例子"),
                         {}});
        for (const TPageRecipe& r : Recipes())
            for (TExampleTab& tab : t)
                if (tab.Caption == QString::fromUtf8(r.Tab))
                    tab.Pages << QString::fromUtf8(r.Name);
        return t;
    }();
    return tabs;
}

QByteArray ExamplePageText(const QString& tab, const QString& name)
{
    static std::map<std::pair<QString, QString>, QByteArray> built;
    const auto key = std::make_pair(tab, name);
    if (const auto it = built.find(key); it != built.end())
        return it->second;
    for (const TPageRecipe& r : Recipes())
        if (tab == QString::fromUtf8(r.Tab) && name == QString::fromUtf8(r.Name))
            return built[key] = Build(r);
    return {};
}
