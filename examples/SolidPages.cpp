#include "examples/SolidPages.h"

#include "examples/ExampleRecipes.h"
#include "model/Page.h"
#include "objects/animation/Aminate.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/curves/Curve.h"
#include "objects/curves/FormulaPanel.h"
#include "objects/panels/Panel.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/solids/Revolution.h"

namespace {

// A solid of revolution on its axis OO1 (along z): the profile runs from the axis foot O
// through the rim points and back to the top of the axis O1; the rims are circled.
struct TRevolutionParts {
    TDPoint* O;
    TDPoint* O1;
    TDLine2P* Axis;
    TDRotateCubeByPoints* Solid;
    // The profile points off the axis.
    std::vector<TDPoint*> Rims;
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
    r.Rims = circled;
    return r;
}

// The solid alone, as a component.
void RevolutionComponent(TBuilder& b, const std::vector<std::pair<double, double>>& rims,
                         double top, const QString& topName)
{
    Space(b.P);
    RevolutionOnAxis(b, rims, top, topName, kFaceGreen);
}

// The turn of a profile while its solid of revolution grows. The sweep starts at the
// profile wherever it stands, so the solid sweeps the other way round (RotateAng < 0) and
// the surface trails behind the turning profile.
constexpr double kSweepTurn = 360;

// The panels of a lesson on a solid that stands in the middle of the view, in the upper
// left corner: the controller (with the formula of the graph turned, when there is one),
// then the title and explanation in short lines. A larger view moves the solid right and
// down, away from them.
void LessonPanels(TBuilder& b, TDAminateCtrl* ctrl, TD2Curve* graph, const QStringList& note)
{
    std::vector<TDPanel*> panels{ctrl};
    if (graph)
        panels.push_back(graph->FunPanel.Get());
    panels.push_back(b.Text(0, 0, note));
    b.Column(kPanelLeft, kPanelTop, panels);
}

// The same solid grown by a controller, with the lesson's title; with turning, the profile
// turns about the axis at the edge of the growing sweep.
void RevolutionLesson(TBuilder& b, const std::vector<std::pair<double, double>>& rims, double top,
                      const QString& topName, const QStringList& note, bool turning = false)
{
    Space(b.P);
    TDAminateCtrl* ctrl = b.Controller();
    TRevolutionParts r = RevolutionOnAxis(b, rims, top, topName, kFaceGreen);
    b.Add(new TDAminateRotateCube(&b.P, r.Solid, ctrl));
    if (turning) {
        // The controller shows the growth; the turn of the profile keeps quiet.
        b.Rotation(ctrl, {r.Rims.begin(), r.Rims.end()}, r.Axis, kSweepTurn)->SetVisible(false);
        r.Solid->RotateAng = -kSweepTurn;
    }
    LessonPanels(b, ctrl, nullptr, note);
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

void GraphSolidLesson(TBuilder& b, const QString& expression, double min, double max,
                      const QStringList& note)
{
    Space(b.P);
    TDAminateCtrl* ctrl = b.Controller();
    TDRotateCubeByTrace* solid = GraphSolid(b, expression, min, max);
    b.Add(new TDAminateRotateCube(&b.P, solid, ctrl));
    LessonPanels(b, ctrl, dynamic_cast<TD2Curve*>(solid->Trace.Get()), note);
}

// The twelve edges of a box on its corners: bottom A..D, top A1..D1.
const std::vector<std::pair<int, int>> kBoxEdges{{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                                 {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

} // namespace

// --- "高中几何"

void BuildCube(TBuilder& b)
{
    Space(b.P);
    const double s = 1.5; // half the edge: the cube sits round the origin
    std::vector<TDPoint*> v{
        b.Point(-s, -s, -s, "A"), b.Point(s, -s, -s, "B"),  b.Point(s, s, -s, "C"),
        b.Point(-s, s, -s, "D"),  b.Point(-s, -s, s, "A1"), b.Point(s, -s, s, "B1"),
        b.Point(s, s, s, "C1"),   b.Point(-s, s, s, "D1"),
    };
    b.Solid(v, kBoxEdges,
            {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}},
            kFaceBlue);
}

void BuildTorusLesson(TBuilder& b)
{
    Space(b.P);
    TDAminateCtrl* ctrl = b.Controller();
    // The circle (x, y-3) of radius 1 as its upper and lower halves, each turned about the
    // x axis.
    TDPoint* l = b.Point(-1, 0, 0, "A");
    TDPoint* r = b.Point(1, 0, 0, "B");
    TDLine2P* axis = b.Segment(l, r);
    for (const char* half : {"3+sqrt(1-x^2)", "3-sqrt(1-x^2)"}) {
        TD2Curve* curve =
            b.Graph(QString::fromUtf8(half), QStringLiteral("-1"), QStringLiteral("1"), 0x0000C0);
        // The halves' formulas say nothing the lesson needs, and the ring leaves no room
        // for them.
        curve->FunPanel.Get()->SetVisible(false);
        auto* solid = b.Add(new TDRotateCubeByTrace(&b.P, curve));
        solid->Axis.Reset(axis);
        solid->SetBrushColor(kFaceSand);
        // The controller alone is shown.
        b.Add(new TDAminateRotateCube(&b.P, solid, ctrl))->SetVisible(false);
    }
    // The ring stands tall in the middle of the view: the explanation in short lines left
    // of it.
    b.Column(kPanelLeft, kPanelTop,
             {ctrl, b.Text(0, 0, {"圆环的形成", "圆绕与它共面", "且不相交的直线", "旋转一周"})});
}

void BuildSphereLesson(TBuilder& b)
{
    GraphSolidLesson(b, "sqrt(4-x^2)", -2, 2, {"球体的形成", "半圆绕直径所在", "直线旋转一周"});
}

void BuildCylinderLesson(TBuilder& b)
{
    RevolutionLesson(b, {{2, 0}, {2, 4}}, 4, "O1", {"圆柱的形成", "矩形绕一边所在", "直线旋转一周"},
                     true);
}

void BuildConeLesson(TBuilder& b)
{
    RevolutionLesson(b, {{2, 0}}, 4, "P", {"圆锥的形成", "直角三角形绕一条", "直角边旋转一周"},
                     true);
}

void BuildConeFrustumLesson(TBuilder& b)
{
    RevolutionLesson(b, {{2.5, 0}, {1.5, 3}}, 3, "O1",
                     {"圆台的形成", "直角梯形绕垂直于", "底边的腰旋转一周"});
}

void BuildCurveRevolutionLesson(TBuilder& b)
{
    GraphSolidLesson(b, "sqrt(x)", 0, 4, {"曲线旋转", "y=√x 绕 x 轴", "旋转一周"});
}

// --- "组件"

void BuildCone(TBuilder& b)
{
    RevolutionComponent(b, {{2, 0}}, 4, "P");
}

void BuildCylinder(TBuilder& b)
{
    RevolutionComponent(b, {{2, 0}, {2, 4}}, 4, "O1");
}

void BuildConeFrustum(TBuilder& b)
{
    RevolutionComponent(b, {{2.5, 0}, {1.5, 3}}, 3, "O1");
}

// A tube: the outer wall with its two rings, and the inner wall.
void BuildTube(TBuilder& b)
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

void BuildSquarePyramid(TBuilder& b)
{
    Space(b.P);
    std::vector<TDPoint*> v{b.Point(0, 0, 0, "A"), b.Point(3, 0, 0, "B"), b.Point(3, 3, 0, "C"),
                            b.Point(0, 3, 0, "D"), b.Point(1.5, 1.5, 3, "P")};
    b.Solid(v, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 4}, {2, 4}, {3, 4}},
            {{0, 1, 2, 3}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}}, kFaceSand);
}

void BuildTetrahedron(TBuilder& b)
{
    Space(b.P);
    std::vector<TDPoint*> v{b.Point(0, 0, 0, "A"), b.Point(3, 0, 0, "B"), b.Point(1.5, 2.6, 0, "C"),
                            b.Point(1.5, 0.87, 2.45, "D")};
    b.Solid(v, {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}},
            {{0, 1, 2}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}}, kFaceGreen);
}

void BuildFrustum(TBuilder& b)
{
    Space(b.P);
    std::vector<TDPoint*> v{
        b.Point(0, 0, 0, "A"),    b.Point(4, 0, 0, "B"),    b.Point(4, 4, 0, "C"),
        b.Point(0, 4, 0, "D"),    b.Point(1, 1, 2.5, "A1"), b.Point(3, 1, 2.5, "B1"),
        b.Point(3, 3, 2.5, "C1"), b.Point(1, 3, 2.5, "D1"),
    };
    b.Solid(v, kBoxEdges, {{0, 1, 2, 3}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}},
            kFaceSand);
}

void BuildSphere(TBuilder& b)
{
    Space(b.P);
    GraphSolid(b, QStringLiteral("sqrt(4-x^2)"), -2, 2);
}
