#include "examples/LessonPages2D.h"

#include "examples/ExampleRecipes.h"
#include "model/Page.h"
#include "model/ViewContext.h"
#include "objects/animation/Aminate.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/calculus/Intervals.h"
#include "objects/constructions/ConstructedLines.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/SpacePoints.h"
#include "objects/curves/Axes.h"
#include "objects/curves/Circle.h"
#include "objects/curves/Curve.h"
#include "objects/curves/FormulaPanel.h"
#include "objects/measures/AngleMeasures.h"
#include "objects/measures/Measurements.h"
#include "objects/panels/Panel.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/solids/Planes.h"
#include "scene/GLCamera.h"

#include <QPainter>

#include <cmath>

namespace {

// Hides a helper point (a path end, a pivot) with its label.
TDPoint* Hidden(TDPoint* p)
{
    p->SetVisible(false);
    p->SetShowText(false);
    return p;
}

TDLine2P* Dashed(TDLine2P* line, TColor colour)
{
    line->SetPenStyle(TPenStyle::psDash);
    line->SetPenColor(colour);
    return line;
}

// Runs point along trace while ctrl goes through min..max.
TDAminateTrace* TraceRun(TBuilder& b, TDAminateCtrl* ctrl, TDTrace* trace, TDPoint* point,
                         double min, double max)
{
    TDAminateTrace* run = b.TraceRun(ctrl, point, trace);
    run->MinValue = min;
    run->MaxValue = max;
    return run;
}

// Turns objects by angle degrees (counter-clockwise for a positive angle) about axis while
// ctrl goes through min..max.
TDAminateRotate* Turn(TBuilder& b, TDAminateCtrl* ctrl, const std::vector<TShapeObj*>& objects,
                      TShapeObj* axis, double angle, double min, double max)
{
    TDAminateRotate* turn = b.Rotation(ctrl, objects, axis, angle);
    turn->MinValue = min;
    turn->MaxValue = max;
    return turn;
}

// The camera's focal length on the spring page (the default is 500), and where its
// explanation and its formula start.
constexpr float kSpringFocalLength = 410;
constexpr int kSpringNoteLeft = 260;
constexpr int kSpringFormulaLeft = 480;

TDAminateCtrl* ControllerAt(TBuilder& b, int left, int top, const QString& loopMode, double seconds)
{
    TDAminateCtrl* ctrl = b.Controller();
    ctrl->LoopMode = loopMode;
    ctrl->duration = seconds;
    ctrl->SetLeft(left);
    ctrl->SetTop(top);
    return ctrl;
}

template <class T>
T* PanelAt(T* panel, int left, int top)
{
    panel->SetLeft(left);
    panel->SetTop(top);
    return panel;
}

void Arrow(QPainter& p, QPointF from, QPointF to)
{
    p.drawLine(from, to);
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF n(-d.y(), d.x());
    p.drawLine(to, to - 7 * d + 3.5 * n);
    p.drawLine(to, to - 7 * d - 3.5 * n);
}

// A shaded ball, the mass of the spring.
QImage BallPicture()
{
    const int side = 30;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient shade(QPointF(side * 0.35, side * 0.35), side * 0.6);
    shade.setColorAt(0, QColor(255, 220, 160));
    shade.setColorAt(1, QColor(190, 90, 20));
    p.setPen(QPen(QColor(120, 50, 10), 1));
    p.setBrush(shade);
    p.drawEllipse(QRectF(1, 1, side - 2, side - 2));
    return image;
}

} // namespace

// The unit circle with the angle α and its sine as the vertical leg.
QImage SineDiagram()
{
    QImage image(170, 170, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF o(85, 90);
    const double r = 60, a = 50 * kPi / 180;
    const QPointF at(o.x() + r * std::cos(a), o.y() - r * std::sin(a));
    const QPointF foot(at.x(), o.y());
    p.setPen(QPen(Qt::black, 1));
    Arrow(p, QPointF(10, o.y()), QPointF(162, o.y()));
    Arrow(p, QPointF(o.x(), 165), QPointF(o.x(), 8));
    p.setPen(QPen(QColor(0, 0, 160), 1.5));
    p.drawEllipse(o, r, r);
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(o, at);
    p.drawArc(QRectF(o.x() - 16, o.y() - 16, 32, 32), 0, int(50 * 16));
    p.setPen(QPen(QColor(200, 0, 0), 3));
    p.drawLine(at, foot);
    p.setPen(Qt::black);
    QFont font(QStringLiteral("Times New Roman"), 11);
    font.setItalic(true);
    p.setFont(font);
    p.drawText(QPointF(o.x() + 18, o.y() - 5), QStringLiteral("α"));
    p.drawText(QPointF(o.x() - 14, o.y() + 14), QStringLiteral("O"));
    p.drawText(QPointF(at.x() + 2, at.y() - 4), QStringLiteral("P"));
    p.drawText(QPointF(152, o.y() + 14), QStringLiteral("x"));
    p.drawText(QPointF(o.x() + 6, 16), QStringLiteral("y"));
    p.setPen(QColor(200, 0, 0));
    p.drawText(QPointF(at.x() + 5, (at.y() + foot.y()) / 2 + 5), QStringLiteral("sin α"));
    return image;
}

// Drawing an ellipse with a loop of string round two pins.
QImage EllipseDiagram()
{
    QImage image(190, 130, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(95, 68);
    const double a = 80, bb = 52, f = std::sqrt(a * a - bb * bb);
    const QPointF f1(c.x() - f, c.y()), f2(c.x() + f, c.y());
    const double t = 65 * kPi / 180;
    const QPointF pen(c.x() + a * std::cos(t), c.y() - bb * std::sin(t));
    p.setPen(QPen(QColor(0, 0, 160), 1.5));
    p.drawEllipse(c, a, bb);
    p.setPen(QPen(QColor(200, 0, 0), 1.5));
    p.drawLine(f1, pen);
    p.drawLine(f2, pen);
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    for (QPointF pin : {f1, f2})
        p.drawEllipse(pin, 3, 3);
    p.setBrush(QColor(40, 120, 40));
    p.drawEllipse(pen, 4, 4);
    QFont font(QStringLiteral("Times New Roman"), 11);
    font.setItalic(true);
    p.setFont(font);
    p.drawText(QPointF(f1.x() - 8, f1.y() + 16), QStringLiteral("F1"));
    p.drawText(QPointF(f2.x() - 8, f2.y() + 16), QStringLiteral("F2"));
    p.drawText(QPointF(pen.x() + 6, pen.y() - 4), QStringLiteral("P"));
    return image;
}

TDImg* Picture(TBuilder& b, const QImage& image, int left, int top)
{
    return b.Add(new TDImg(&b.P, left, top, image));
}

// (a+b)²: the square of side a+b falls apart into a², two rectangles ab and b².
void BuildSquareOfSum(TBuilder& b)
{
    Plane(b.P);
    b.P.GridMode = QStringLiteral("Hide");
    const double a = 3, bb = 2;
    const double x0 = 0, y0 = -3; // the lower left corner of the whole square
    const double apart = 0.8;     // how far each piece moves away from the centre
    TDAminateCtrl* ctrl = ControllerAt(b, kPanelLeft, kPanelTop, TDAminateCtrl::RunOnce, 3);
    // The outline of the whole square stays where it was.
    std::vector<TDPoint*> frame{b.Point(x0, y0, 0, "A"), b.Point(x0 + a + bb, y0, 0, "B"),
                                b.Point(x0 + a + bb, y0 + a + bb, 0, "C"),
                                b.Point(x0, y0 + a + bb, 0, "D")};
    for (std::size_t i = 0; i < frame.size(); ++i) {
        frame[i]->SetShowText(false);
        Dashed(b.Segment(frame[i], frame[(i + 1) % frame.size()]), 0x808080);
    }
    const struct {
        double X, Y, W, H, Dx, Dy;
        const char* Name;
        const char* Label;
        TColor Colour;
    } pieces[] = {
        {x0, y0, a, a, -apart, -apart, "P1", "a²", 0x7070F0},
        {x0, y0 + a, a, bb, -apart, apart, "P2", "ab", 0x70D070},
        {x0 + a, y0, bb, a, apart, -apart, "P3", "ab", 0x70D070},
        {x0 + a, y0 + a, bb, bb, apart, apart, "P4", "b²", 0xF0A060},
    };
    for (const auto& piece : pieces) {
        // The piece hangs on its lower left corner, which runs along a hidden path.
        const QString name = QString::fromUtf8(piece.Name);
        TDPoint* from = Hidden(b.Point(piece.X, piece.Y, 0, name + u'S'));
        TDPoint* to = Hidden(b.Point(piece.X + piece.Dx, piece.Y + piece.Dy, 0, name + u'E'));
        TDLine2P* path = b.Segment(from, to);
        path->SetVisible(false);
        TDPoint* corner = b.Point(piece.X, piece.Y, 0, name);
        corner->SetShowText(false);
        std::vector<TDPoint*> corners{corner};
        for (auto [dx, dy] : {std::pair{piece.W, 0.0}, {piece.W, piece.H}, {0.0, piece.H}}) {
            TDPoint* p = b.Add(new TDPointTranslate(&b.P, corner, dx, dy, 0));
            p->SetShowText(false);
            corners.push_back(p);
        }
        TDPlaneNPoint* face = b.Polygon(corners, piece.Colour);
        face->SetLabText(QString::fromUtf8(piece.Label));
        // The controller alone is shown: four lines of text would crowd the page.
        TraceRun(b, ctrl, path, corner, 0, 1)->SetVisible(false);
    }
    // Left of the square, whose pieces move out by apart.
    b.Column(kPanelLeft, kPanelTop,
             {b.Text(0, 0, {"完全平方公式", "(a+b)² = a² + 2ab + b²"}), ctrl,
              b.Text(0, 0, {"边长为 a+b 的正方形", "分成四块：", "a²、ab、ab、b²"})});
}

// A rectangle rolled over four times to the right along a line.
void BuildRollingRectangle(TBuilder& b)
{
    Plane(b.P);
    b.P.GridMode = QStringLiteral("Hide");
    const double w = 2.4, h = 1.4, ground = -2, start = -5;
    TDAminateCtrl* ctrl = ControllerAt(b, kPanelLeft, kPanelTop, TDAminateCtrl::RunOnce, 8);
    TDPoint* l = b.Point(start - 1, ground, 0, "M");
    TDPoint* r = b.Point(start + 2 * (w + h) + w + 1, ground, 0, "N");
    b.Segment(l, r)->SetPenWidth(2);
    std::vector<TDPoint*> v{b.Point(start, ground, 0, "A"), b.Point(start + w, ground, 0, "B"),
                            b.Point(start + w, ground + h, 0, "C"),
                            b.Point(start, ground + h, 0, "D")};
    for (std::size_t i = 0; i < v.size(); ++i)
        b.Segment(v[i], v[(i + 1) % v.size()]);
    b.Polygon(v, kFaceBlue);
    // Each turn goes a quarter clockwise about the corner on the line at its right; the
    // turning points stay on the line. The windows leave small gaps so that one turn has
    // ended before the next begins, whichever way the controller runs.
    const double pivots[] = {start + w, start + w + h, start + 2 * w + h, start + 2 * w + 2 * h};
    const std::vector<TShapeObj*> corners(v.begin(), v.end());
    for (int i = 0; i < 4; ++i) {
        TDPoint* pivot = Hidden(b.Point(pivots[i], ground, 0, QStringLiteral("O%1").arg(i + 1)));
        Turn(b, ctrl, corners, pivot, -90, 0.25 * i + 0.01, 0.25 * i + 0.24)->SetVisible(false);
    }
    // Above the highest the rectangle stands while it turns.
    b.Column(kPanelLeft, kPanelTop,
             {b.Text(0, 0, {"长方形翻转"}),
              b.Text(0, 0,
                     {"长方形 ABCD 沿直线 MN 向右翻转四次，",
                      "每次绕落在直线上的右下顶点顺时针旋转 90°"}),
              ctrl});
}

// Intervals and inequalities: four marks on a number line whose ends follow a, b and c.
// The panels stand above the marks: a larger view moves the marks right and down.
void BuildIntervals(TBuilder& b)
{
    Plane(b.P);
    // A number line: the y axis would only stand in the way of the panels.
    TD3Y* yAxis = b.Axes().second;
    yAxis->AXE->SetAxeType(QStringLiteral("数轴"));
    yAxis->SetVisible(false);
    const struct {
        const char* Name;
        double Min, Max;
    } vars[] = {{"a", -6.2, -4.8}, {"b", -2.5, -0.5}, {"c", 2, 3.5}};
    // One row for each controller and its variable, left of the y axis.
    constexpr int rowStep = 45, varLeft = 226;
    for (int i = 0; i < 3; ++i) {
        const int top = kPanelTop + rowStep * i;
        TDAminateCtrl* ctrl = ControllerAt(b, kPanelLeft, top + 8, TDAminateCtrl::BackAndForth, 4);
        ctrl->value = 0.5;
        PanelAt(b.Var(ctrl, QString::fromUtf8(vars[i].Name), vars[i].Min, vars[i].Max), varLeft,
                top);
    }
    const struct {
        const char* Left;
        const char* Right;
        const char* RelationL;
        const char* RelationR;
        bool LeftInfinite, RightInfinite, Interval;
        double Height;
        TColor Colour;
        int PanelLeft, PanelTop;
    } marks[] = {
        // In one row above the marks, each over its own.
        {"", "a", "", "<", true, false, false, 0.8, 0x0000C0, 20, 180},
        {"b-2", "b", "≤", "≤", false, false, true, 1.2, 0xC00000, 150, 180},
        {"b+1", "c", "<", "≤", false, false, false, 0.8, 0x008000, 420, 184},
        {"c+1", "", "≤", "", false, true, true, 1.2, 0x8000A0, 600, 180},
    };
    for (const auto& m : marks) {
        auto* mark = b.Add(new TDInEqu(&b.P));
        auto* panel = b.Add(new TDPanel(&b.P));
        panel->SetText(b.P.GiveName(QStringLiteral("区间文字标记"), QStringLiteral("A1A2A3")));
        mark->DispPanel.Reset(panel);
        mark->x1Str = QString::fromUtf8(m.Left);
        mark->x2Str = QString::fromUtf8(m.Right);
        mark->InEquL = QString::fromUtf8(m.RelationL);
        mark->InEquR = QString::fromUtf8(m.RelationR);
        mark->LeftInfinite = m.LeftInfinite;
        mark->RightInfinite = m.RightInfinite;
        mark->QiJian = m.Interval;
        mark->ShowAsValue = true;
        mark->HeightValue = m.Height;
        mark->WidthValue = 2;
        mark->SetPenColor(m.Colour);
        PanelAt(panel, m.PanelLeft, m.PanelTop);
    }
    // Right of the controllers, above the row of the marks' texts.
    b.Column(340, kPanelTop,
             {b.SmallText(0, 0,
                          {"区间与不等式", "实心点：包含端点，空心点：不包含端点",
                           "拖动滑块改变 a、b、c，区间随之变化"},
                          18)});
}

// The graphs of y=2^x and y=log₂x mirror each other in the line y=x.
void BuildAxisSymmetry(TBuilder& b)
{
    Plane(b.P);
    // The x axis starts a little left of M: below it, left of that start, the panels go on
    // down the left edge.
    TBuilder::AxisEnds(b.Axes().first, -2.7, 6.7);
    TD2Curve* exp2 =
        b.Graph(QStringLiteral("2^x"), QStringLiteral("-2"), QStringLiteral("2.3"), 0x0000C0);
    TD2Curve* log2 = b.Graph(QStringLiteral("ln(x)/ln(2)"), QStringLiteral("0.25"),
                             QStringLiteral("4.92"), 0xC00000);
    TDPoint* m1 = b.Point(-2.5, -2.5, 0, "M");
    TDPoint* m2 = b.Point(5, 5, 0, "N");
    TDLine2P* mirror = Dashed(b.Segment(m1, m2), 0x008000);
    TDAminateCtrl* ctrl = ControllerAt(b, kPanelLeft, kPanelTop, TDAminateCtrl::BackAndForth, 10);
    // Stored with P part of the way up the graph: at its start, H and the right angle would
    // stand on the name of the origin.
    ctrl->value = 0.3;
    TDPoint* p = b.Point(-2, 0.25, 0, "P");
    // The controller alone is shown: its two lines would crowd the explanation.
    TraceRun(b, ctrl, exp2, p, 0, 0.5)->SetVisible(false);
    // Then the first graph folds over about the line onto the second.
    TDAminateRotate* fold = Turn(b, ctrl, {exp2}, mirror, 180, 0.55, 1);
    fold->SetPenColor(0x0000C0);
    fold->SetVisible(false);
    auto* image = b.Add(new TDPointReflect(&b.P, mirror, p));
    image->SetText(QStringLiteral("Q"));
    auto* foot = b.Add(new TDPointChuiZuToLine(&b.P, p, mirror));
    foot->SetText(QStringLiteral("H"));
    // P's name up and left, away from the mirror, Q's down and right, H's under H between
    // HM and HQ: the names stay apart where the curve comes close to the mirror.
    p->LabPos = TVector4f(-0.3f, 0.25f, 0, 0);
    image->LabPos = TVector4f(0.3f, -0.25f, 0, 0);
    foot->LabPos = TVector4f(0, -0.4f, 0, 0);
    TDLine2P* ph = b.Segment(p, foot);
    TDLine2P* hq = b.Segment(foot, image);
    auto* lengthPH = b.Add(new TDMeasureLine(&b.P, ph, QStringLiteral("长度")));
    auto* lengthHQ = b.Add(new TDMeasureLine(&b.P, hq, QStringLiteral("长度")));
    auto* right = b.Add(new TDAngLab(&b.P, p, foot, m2));
    right->ZhiJiao = true;
    right->ShowLab = false;
    // One column down the left edge: the controller and the explanation above the first
    // graph, then the lengths and the formulas of the graphs (in a smaller type, narrower)
    // left of the x axis's start and of M. A larger view moves the figure right and down,
    // away from them.
    for (TD2Curve* graph : {exp2, log2})
        SetFontSize(graph->FunPanel.Get(), 17);
    b.Column(
        kPanelLeft, kPanelTop,
        {ctrl,
         b.Text(0, 0, {"轴对称", "y=2ˣ 与 y=log₂x 的图象", "关于直线 y=x 对称", "PH=HQ，PQ⊥MN"}),
         lengthPH, lengthHQ, exp2->FunPanel.Get(), log2->FunPanel.Get()});
}

// A spring oscillator: the ball's height is the height of a point that goes round a
// circle, and over time it draws a sine curve.
void BuildSpringOscillator(TBuilder& b)
{
    Plane(b.P);
    b.P.GridMode = QStringLiteral("Hide");
    // The figure reaches from the circle's left to the time axis's end, wider than the
    // default view at the default scale: it is shown a little smaller, whole.
    b.P.View().Parts().GLCamera1->FocalLength = kSpringFocalLength;
    const double r = 1.5, springX = -3, top = 4, axisEnd = 6.8;
    TDAminateCtrl* ctrl = ControllerAt(b, 20, 20, TDAminateCtrl::Forward, 4);
    // Stored an eighth of a turn on, so that the page opens with the levels apart.
    ctrl->value = 0.125;
    TDVar* time = b.Var(ctrl, QStringLiteral("s"), 0, 2 * kPi);
    // The reference circle with the point going round it counter-clockwise from its right.
    TDPoint* c = b.Point(-6.5, 0, 0, "O");
    auto* circle = b.Add(new TDCircle1P(&b.P, c, r));
    TDPoint* q = b.Point(-6.5 + r, 0, 0, "Q");
    TraceRun(b, ctrl, circle, q, 0, 1)->TraceReverse = true;
    b.Segment(c, q);
    // The ceiling, the spring's line and the ball on the spring at the height of Q.
    TDPoint* hook = b.Point(springX, top, 0, "T");
    hook->SetShowText(false);
    TDPoint* wl = b.Point(springX - 0.8, top, 0, "E");
    TDPoint* wr = b.Point(springX + 0.8, top, 0, "F");
    wl->SetShowText(false);
    wr->SetShowText(false);
    b.Segment(wl, wr)->SetPenWidth(3);
    TDPoint* low = Hidden(b.Point(springX, -3, 0, QString()));
    TDLine2P* axis = b.Segment(hook, low);
    axis->SetVisible(false);
    auto* ball = b.Add(new TDPointChuiZuToLine(&b.P, q, axis));
    ball->SetText(QStringLiteral("M"));
    auto* spring = b.Add(new TDSpring(&b.P, hook, ball, 8, 0.3));
    spring->SetPenColor(0x404040);
    TDImg* picture = Picture(b, BallPicture(), 0, 0);
    picture->SetBindObj(ball);
    picture->dx = -15;
    picture->dy = -15;
    auto* height = b.Add(new TDxyz(&b.P, ball, QStringLiteral("y")));
    // Left of the ceiling and above the circle.
    b.Column(kPanelLeft, kPanelTop, {ctrl, time, height});
    // The time axis from the origin, and the curve the height draws over time: y=1.5sin x
    // for the time x.
    TDPoint* o1 = b.Point(0, 0, 0, "t0");
    o1->SetShowText(false);
    TDPoint* end = b.Point(axisEnd, 0, 0, "x");
    TDLine2P* timeAxis = b.Segment(o1, end);
    TD2Curve* graph = b.Graph(QStringLiteral("1.5*sin(x)"), QStringLiteral("0"),
                              QStringLiteral("6.28"), 0x0000C0);
    TDPoint* p = b.Moving(QStringLiteral("s"), QStringLiteral("1.5*sin(s)"), QStringLiteral("P"));
    auto* n = b.Add(new TDPointChuiZuToLine(&b.P, p, timeAxis));
    n->SetText(QStringLiteral("N"));
    // P's name right of it, N's left of it below the axis: apart when P crosses the axis.
    p->LabPos = TVector4f(0.3f, 0, 0, 0);
    n->LabPos = TVector4f(-0.3f, -0.3f, 0, 0);
    Dashed(b.Segment(q, p), 0x808080);
    Dashed(b.Segment(p, n), 0x808080);
    // Above the ceiling, right of the controller: the explanation in a smaller type, and
    // under it, above the curve, the formula. A larger view moves the figure right and down,
    // away from them.
    const int belowNote = b.Column(
        kSpringNoteLeft, kPanelTop,
        {b.SmallText(0, 0, {"弹簧振子", "小球的位移 y 随时间 x 按正弦规律变化：y=1.5sin x"}, 16)});
    b.Column(kSpringFormulaLeft, belowNote, {graph->FunPanel.Get()});
}
