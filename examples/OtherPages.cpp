#include "examples/OtherPages.h"

#include "examples/ExampleRecipes.h"
#include "model/Page.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/calculus/Integrals.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/SpacePoints.h"
#include "objects/curves/Circle.h"
#include "objects/curves/Curve.h"
#include "objects/curves/FormulaPanel.h"
#include "objects/panels/Panel.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"

void BuildIntegralRegion(TBuilder& b)
{
    Plane(b.P);
    b.Axes();
    // The line y=ax turns with a; the region between it and y=x² follows.
    TDAminateCtrl* ctrl = b.Controller();
    ctrl->value = 0.5;
    TDVar* a = b.Var(ctrl, QStringLiteral("a"), 1, 2);
    TD2Curve* line =
        b.Graph(QStringLiteral("a*x"), QStringLiteral("-0.7"), QStringLiteral("2.3"), 0xC00000);
    // Sampled half a step apart from the line, so that no crossing falls on a sample of both
    // curves (it would be counted more than once).
    TD2Curve* square =
        b.Graph(QStringLiteral("x^2"), QStringLiteral("-0.695"), QStringLiteral("2.305"), 0x008000);
    TDPoint* o = b.Add(new TDPoint2Trace(&b.P, line, square, 1));
    o->SetText(QStringLiteral("O"));
    // The axes name the origin already.
    o->SetShowText(false);
    TDPoint* end = b.Add(new TDPoint2Trace(&b.P, line, square, 2));
    end->SetText(QStringLiteral("A"));
    auto* region = new TDPlaneJiFen(&b.P);
    region->CurveTop.Reset(line);
    region->CurveBottom.Reset(square);
    region->PointL.Reset(o);
    region->PointR.Reset(end);
    region->n = 20;
    region->UpDown = true;
    b.Add(region);
    // Left of the y axis and above the x axis: the readings, then the explanation in a
    // smaller type. A larger view moves the figure right and down, away from them.
    b.Column(kPanelLeft, kPanelTop,
             {ctrl, a, line->FunPanel.Get(), square->FunPanel.Get(),
              b.SmallText(0, 0, {"积分区域", "S=∫(ax-x²)dx (0到a) =a³/6"}, 20)});
}

void BuildPiston(TBuilder& b)
{
    Plane(b.P);
    TDAminateCtrl* ctrl = b.Controller();
    ctrl->LoopMode = TDAminateCtrl::Forward;
    TDVar* angle = b.Var(ctrl, QStringLiteral("a"), 0, 2 * kPi);
    TDPoint* o = b.Point(0, 0, 0, "O");
    b.Add(new TDCircle1P(&b.P, o, 1));
    TDPoint* a = b.Moving(QStringLiteral("cos(a)"), QStringLiteral("sin(a)"), QStringLiteral("A"));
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
    // In the upper left quarter, above the crank.
    b.Column(
        kPanelLeft, kPanelTop,
        {ctrl, angle, b.Text(0, 0, {"活塞运动", "曲柄 OA 转动，连杆 AB", "推动活塞往复运动"})});
}

void BuildPendulum(TBuilder& b)
{
    Plane(b.P);
    TDAminateCtrl* ctrl = b.Controller();
    ctrl->LoopMode = TDAminateCtrl::Forward;
    TDVar* t = b.Var(ctrl, QStringLiteral("t"), 0, 2 * kPi);
    TDPoint* l = b.Point(-2, 4, 0, "L");
    TDPoint* r = b.Point(2, 4, 0, "R");
    TDLine2P* beam = b.Segment(l, r);
    TDPoint* o = b.Add(new TDPointMiddle(&b.P, beam, 0.5));
    o->SetText(QStringLiteral("O"));
    // The swing angle 0.5·cos t: the bob on its arc of radius 3 under O.
    TDPoint* bob = b.Moving(QStringLiteral("3*sin(0.5*cos(t))"),
                            QStringLiteral("4-3*cos(0.5*cos(t))"), QStringLiteral("B"));
    b.Segment(o, bob);
    TD2Curve* arc = b.Graph(QStringLiteral("4-sqrt(9-x^2)"), QStringLiteral("-1.44"),
                            QStringLiteral("1.44"), 0x808080);
    // The pendulum hangs in the upper half: the controller, the explanation and the formula
    // of the bob's arc (smaller: the panel takes two and a half times its text's width)
    // left of it, above the x axis, where a larger view leaves them clear too.
    TDPanelFormu* formula = arc->FunPanel.Get();
    TFont font = formula->GetFont();
    font.Size = 16;
    formula->SetFont(font);
    b.Column(kPanelLeft, kPanelTop,
             {ctrl, t, b.Text(0, 0, {"单摆", "摆球在平衡位置", "两侧作往复摆动"}), formula});
}
