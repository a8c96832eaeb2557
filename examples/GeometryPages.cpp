#include "examples/GeometryPages.h"

#include "examples/ExampleRecipes.h"
#include "model/Page.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/Intersections.h"
#include "objects/constructions/SpacePoints.h"
#include "objects/curves/Circle.h"
#include "objects/panels/Panel.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"

void BuildCircleTangents(TBuilder& b)
{
    Plane(b.P);
    TDPoint* o = b.Point(0, 0, 0, "O");
    auto* circle = b.Add(new TDCircle1P(&b.P, o, 2));
    TDAminateCtrl* ctrl = b.Controller();
    TDVar* d = b.Var(ctrl, QStringLiteral("d"), 2.5, 6);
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
    // Above the x axis, left of the circle: a larger view moves the figure right and down.
    b.Column(kPanelLeft, kPanelTop,
             {ctrl, d, b.Text(0, 0, {"圆的切线", "切线垂直于", "过切点的半径", "切线长 PA=PB"})});
}

void BuildLineSweepsPlane(TBuilder& b)
{
    Plane(b.P);
    TDAminateCtrl* ctrl = b.Controller();
    TDVar* h = b.Var(ctrl, QStringLiteral("h"), 0.5, 3);
    TDPoint* a = b.Point(-2, -1, 0, "A");
    TDPoint* bb = b.Point(2, -1, 0, "B");
    TDPoint* c = b.Moving(QStringLiteral("2"), QStringLiteral("h-1"), QStringLiteral("C"));
    TDPoint* d = b.Moving(QStringLiteral("-2"), QStringLiteral("h-1"), QStringLiteral("D"));
    b.Segment(a, bb);
    b.Segment(d, c);
    b.Segment(a, d);
    b.Segment(bb, c);
    b.Polygon({a, bb, c, d}, kFaceSand);
    // The names of the moving side above it, those of AB below: apart while the sides are
    // close.
    for (TDPoint* p : {a, bb})
        MoveName(p, 0, -0.2f);
    for (TDPoint* p : {c, d})
        MoveName(p, 0, 0.45f);
    // Above the x axis, left of the figure: a larger view moves the figure right and down.
    b.Column(
        kPanelLeft, kPanelTop,
        {ctrl, h, b.Text(0, 0, {"线动成面", "线段 AB 平移，", "扫过的部分", "形成矩形 ABCD"})});
}

void BuildPlaneSweepsSolid(TBuilder& b)
{
    Space(b.P);
    TDAminateCtrl* ctrl = b.Controller();
    const int below =
        b.Column(kPanelLeft, kPanelTop, {ctrl, b.Var(ctrl, QStringLiteral("h"), 0.5, 3)});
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
    // The names of the top above it, those of the base below: apart while the box is low.
    for (TDPoint* p : base)
        MoveName(p, 0, 0, -0.2f);
    for (TDPoint* p : top)
        MoveName(p, 0, 0, 0.25f);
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
            {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}},
            kFaceBlue);
    // Under the controller, left of the solid: a larger view moves the solid right and down.
    b.Column(kPanelLeft, below,
             {b.Text(0, 0, {"面动成体", "正方形 ABCD", "向上平移，", "扫过的部分", "形成长方体"})});
}
