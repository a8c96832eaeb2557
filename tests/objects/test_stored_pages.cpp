// The bytes written for pages of every class are fixed: a table of pages is written and
// compared with the files kept in tests/objects/golden (written by this test, before any
// change to the writing path, with KORVEX_WRITE_GOLDEN=1). Reading them back and writing
// again gives the same bytes, and undo and redo restore the pages exactly.

#include "codec/CodePage.h"
#include "codec/Compressor.h"
#include "document/PageFile.h"
#include "model/ClassFactory.h"
#include "objects/animation/Aminate.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/animation/AminateMore.h"
#include "objects/animation/Button.h"
#include "objects/calculus/Integrals.h"
#include "objects/calculus/Intervals.h"
#include "objects/constructions/ConstructedLines.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/Intersections.h"
#include "objects/constructions/SpaceLines.h"
#include "objects/constructions/SpacePoints.h"
#include "objects/curves/Axes.h"
#include "objects/curves/Circle.h"
#include "objects/curves/Conics.h"
#include "objects/curves/Curve.h"
#include "objects/curves/ElementaryGraphs.h"
#include "objects/curves/FormulaPanel.h"
#include "objects/curves/Implicit.h"
#include "objects/measures/AngleMeasures.h"
#include "objects/measures/Measurements.h"
#include "objects/panels/Caculate.h"
#include "objects/panels/Measure.h"
#include "objects/panels/Panel.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Line.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/points/TextOnObj.h"
#include "objects/points/Trace.h"
#include "objects/solids/Planes.h"
#include "objects/solids/Revolution.h"
#include "objects/solids/Solids.h"
#include "support/FileBytes.h"
#include "support/HeadlessUi.h"
#include "support/StoredDefaults.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace {

// Directory that the golden page texts and all.kvx are read from, and written to when
// KORVEX_WRITE_GOLDEN is set. It ends in a slash, so file names are appended directly.
const QString GoldenDir = QStringLiteral(KORVEX_TEST_DATA "/objects/golden/");

// Creates a point at (x, y) with 0 as its last argument and adds it to the page. The name is set
// only when one is given, so an unnamed point keeps the text its constructor leaves.
TDPoint* Point(TPage& page, double x, double y, const QString& name = {})
{
    auto* point = new TDPoint(&page, x, y, 0);
    page.Add(point);
    if (!name.isEmpty())
        point->SetText(name);
    return point;
}

// Constructs T with the page as its first argument and the forwarded arguments after it, adds the
// object to the page, and returns it typed. Callers can then set class-specific fields on the
// object after it is on the page.
template <class T, class... Args>
T* Add(TPage& page, Args&&... args)
{
    auto* obj = new T(&page, std::forward<Args>(args)...);
    page.Add(obj);
    return obj;
}

// Gives every object of the page shared style values away from their defaults, varied
// from object to object, so a shared key a class leaves out or writes differently shows.
// Fixes the colours some classes start with at random, too.
void Restyle(TPage& page)
{
    // n counts objects in page order, and every style value is derived from it. For n = 5: pen
    // width 1+5%4 = 2, dash style (odd n), pen colour 0x400000+0x32373C = 0x72373C, alpha 0.35,
    // font size 18, italic, not bold.
    int n = 0;
    for (TShapeObj* obj : page.Objects()) {
        obj->SetPenWidth(1 + n % 4);
        obj->SetPenStyle(n % 2 ? TPenStyle::psDash : TPenStyle::psDot);
        obj->SetPenColor(0x400000 + 0x0A0B0C * n);
        obj->SetBrushColor(0x206000 + 0x050A0F * n);
        obj->SetAlpha(0.35 + 0.05 * (n % 5));
        // Starts from the object's own font, so font fields not set here keep the values the
        // object already had.
        TFont font = obj->Font();
        font.Size = 18 + n % 5;
        font.Color = 0x0000C0 + n;
        font.Italic = n % 2 == 1;
        font.Bold = n % 3 == 0;
        obj->SetFont(font);
        // Objects 3, 7, 11 and so on hide their text, so the show-text key is written both ways on
        // a page.
        if (n % 4 == 3)
            obj->SetShowText(false);
        ++n;
    }
}

// The range strings are set before Rebuild, so the curve is built over -2 to 2.5 before later
// objects are attached to it.
TD2Curve* Graph(TPage& p, const QString& expression)
{
    auto* curve = Add<TD2Curve>(p, expression);
    curve->xMinS = QStringLiteral("-2");
    curve->xMaxS = QStringLiteral("2.5");
    curve->Rebuild();
    return curve;
}

// The label a label command adds to the page list.
void BuildLabels(TPage& p)
{
    // A labelled segment and a labelled point. The segment label is created with true and the
    // point label with false, and each is added to the page before Labk is changed.
    TDPoint* a = Point(p, 1, 1, QStringLiteral("A"));
    TDPoint* b = Point(p, 4, 2, QStringLiteral("B"));
    auto* segment = Add<TDLine2P>(p, a, b);
    auto* label = new TDTextOnObj(segment, true, QString(), -1.0);
    p.Add(label);
    label->Labk = 0.75;
    auto* pointLabel = new TDTextOnObj(b, false, QString(), -1.0);
    p.Add(pointLabel);
    Restyle(p);
}

void BuildConstructions(TPage& p)
{
    // D gets a third coordinate of 2 through SetPosition. This puts it outside the plane of A, B
    // and C for the space constructions below.
    TDPoint* a = Point(p, 0, 0, QStringLiteral("A"));
    TDPoint* b = Point(p, 4, 0, QStringLiteral("B"));
    TDPoint* c = Point(p, 1, 3, QStringLiteral("C"));
    TDPoint* d = Point(p, 2, 1.5, QStringLiteral("D"));
    d->SetPosition(TVector4f(2, 1.5, 2, 1));
    auto* ab = Add<TDLine2P>(p, a, b);
    auto* ac = Add<TDLine2P>(p, a, c);
    auto* bc = Add<TDLine2P>(p, b, c);
    // Two graphs that serve as traces for the point on a trace, the trace reflection, the Bezier
    // neighbours and the trace-trace and line-trace intersections.
    TD2Curve* parabola = Graph(p, QStringLiteral("x^2-1"));
    TD2Curve* line = Graph(p, QStringLiteral("0.5*x+1"));

    // Constructed points.
    Add<TDPointMiddle>(p, a, 0.25, b);
    Add<TDPointOnTrace>(p, parabola)->k = 0.625;
    Add<TDPointTranslate>(p, c, 1.5, -2.0, 0.5);
    // The second translated point is given the vector A to B with isVectorMove set, while the one
    // above uses three numbers. The page therefore holds both forms of this class.
    auto* byVector = Add<TDPointTranslate>(p, c);
    byVector->SetVector1(a);
    byVector->Vector2.Reset(b);
    byVector->isVectorMove = true;
    Add<TDPointChuiZuToLine>(p, c, ab);
    Add<TDPointChuiZuToFace>(p, d, a, b, c);
    Add<TDPointReflect>(p, ab, c);
    Add<TDPointOnLine>(p, bc)->k = 0.75;

    // Constructed lines.
    Add<TDLinePenFen>(p, b, a, c);
    Add<TD2LineK>(p, 1.0, -2.0, 0.5);
    auto* spring = Add<TDSpring>(p, a, c, 7, 0.4);
    spring->HeadL = 0.2;
    spring->EndL = 0.65;

    // Intersections.
    Add<TDPointLineLine>(p, ab, 0, bc);
    // circleA is reused by the tangent point and both intersections. circleB runs through D, so
    // the circle-circle intersection uses two different circles.
    auto* circleA = Add<TDCircle1P>(p, a, 2.0);
    auto* circleB = Add<TDCircle2P>(p, b, d);
    Add<TDPointCircleQie>(p, c, 1, circleA);
    Add<TD2PointCircleLine>(p, circleA, ac, 1);
    Add<TD2PointCircleCircle>(p, circleA, circleB, 0);

    // Space points and lines.
    auto* centroid = Add<TDPointZhongXing>(p);
    centroid->AddPoint(a);
    centroid->AddPoint(b);
    centroid->AddPoint(c);
    // Coordinates given as expression strings. The point is made relative to D by clearing
    // AbsoluteXYZ and setting Refer.
    auto* computed = Add<TDPointCaculate>(p, QStringLiteral("1+2"), QStringLiteral("-0.5"),
                                          QStringLiteral("2*1.5"));
    computed->AbsoluteXYZ = false;
    computed->Refer.Reset(d);
    Add<TDPointChuiZuOnLine>(p, c, ab, 1)->K = 1.5;
    // The plane through A, B and C. The line from D to C crosses it, because D lies off that
    // plane.
    auto* face = Add<TDPlaneNPoint>(p, std::vector<TDPoint*>{a, b, c});
    auto* upright = Add<TDLine2P>(p, d, c);
    Add<TDPointLinePlane>(p, upright, face);
    // Built without arguments; its line, trace and intersection index are assigned afterwards.
    auto* crossing = Add<TDPointLineTrace>(p);
    crossing->Line.Reset(ac);
    crossing->Trace.Reset(parabola);
    crossing->PointIndex = 1;
    Add<TDPoint2Trace>(p, parabola, line, 1);
    auto* turned = Add<TDPointRotate>(p, c, a, 60.0, 1.5);
    turned->DrawLine = true;
    Add<TDLinePingXing>(p, d, ab);
    Add<TDTraceReflect>(p, parabola, ab);
    auto* bezier = Add<TDTraceBezier>(p);
    bezier->AddPoint(a);
    bezier->AddPoint(d);
    bezier->AddPoint(c);
    bezier->SplineMode = TDTraceBezier::SplineModeCubic;
    // Called last, so every object built above, the constructed ones included, gets the varied
    // style.
    Restyle(p);
}

void BuildMeasures(TPage& p)
{
    TDPoint* a = Point(p, 0, 0, QStringLiteral("A"));
    TDPoint* b = Point(p, 3, 0, QStringLiteral("B"));
    TDPoint* c = Point(p, 1, 2, QStringLiteral("C"));
    TDPoint* d = Point(p, 1, 1, QStringLiteral("D"));
    // D is lifted to a third coordinate of 2, so face2 (A, B, D) is not the plane of face1 (A, B,
    // C). This gives the face-face and face-line angles two distinct planes.
    d->SetPosition(TVector4f(1, 1, 2, 1));
    auto* ab = Add<TDLine2P>(p, a, b);
    auto* ac = Add<TDLine2P>(p, a, c);
    auto* dc = Add<TDLine2P>(p, d, c);
    auto* circle = Add<TDCircle2P>(p, c, b);
    auto* face1 = Add<TDPlaneNPoint>(p, std::vector<TDPoint*>{a, b, c});
    auto* face2 = Add<TDPlaneNPoint>(p, std::vector<TDPoint*>{a, b, d});

    // Angle BAC, placed at 40, 60, with three digits and its own unit name.
    auto* angle = Add<TDAng>(p, b, a, c);
    angle->SetLeft(40);
    angle->SetTop(60);
    angle->SetDigit(3);
    angle->UnitName = QStringLiteral("度");
    auto* slope = Add<TDMeasureLine>(p, ab, MeasureKind::Slope);
    slope->ShowVarName = false;
    slope->VarName = QStringLiteral("k1");
    Add<TDMeasureLine>(p, ac, MeasureKind::Length)->SetDigit(4);
    // Built empty; its line and measure kind are assigned after construction.
    auto* inclination = Add<TDK>(p);
    inclination->FLine.Reset(ac);
    inclination->ValueType = MeasureKind::Inclination;
    Add<TDd>(p, c, ab);
    Add<TDMeasureCircle>(p, circle, MeasureKind::Area)->SetDigit(1);
    Add<TDxyz>(p, d, QStringLiteral("z"));
    Add<TDAng2L>(p, ab, dc)->ShowArc = false;
    Add<TDAng2F>(p, face1, face2);
    Add<TDAngFL>(p, face1, dc);
    auto* mark = Add<TDAngLab>(p, b, a, c);
    mark->Radious = 0.8;
    mark->ShowLab = false;
    mark->VarName = QStringLiteral("α");
    // A second angle mark at B, with ZhiJiao set and the other fields left as constructed.
    auto* right = Add<TDAngLab>(p, a, b, c);
    right->ZhiJiao = true;
    Restyle(p);
}

void BuildSolids(TPage& p)
{
    TDPoint* o = Point(p, 0, 0, QStringLiteral("O"));
    TDPoint* top = Point(p, 0, 5, QStringLiteral("T"));
    TDPoint* a = Point(p, 2, 0, QStringLiteral("A"));
    TDPoint* b = Point(p, 0, 0, QStringLiteral("B"));
    // B shares O's plane position (0, 0) but gets a third coordinate of 2, so the line OB leaves
    // the plane.
    b->SetPosition(TVector4f(0, 0, 2, 1));
    TDPoint* q1 = Point(p, 1, 1, QStringLiteral("P"));
    TDPoint* q2 = Point(p, 2, 3, QStringLiteral("Q"));
    auto* axis = Add<TDLine2P>(p, o, top);
    auto* oa = Add<TDLine2P>(p, o, a);
    auto* ob = Add<TDLine2P>(p, o, b);

    // Solids, placed by hand (a new solid beside another takes a random place).
    auto* cube = Add<TDCube>(p);
    cube->h = 2;
    cube->L = 4;
    cube->w = 1.5f;
    cube->SetRollAng(30);
    cube->SetTurnAng(45);
    cube->SetScale(TVector3f(1, 2, 0.5f));
    auto* cylinder = Add<TDCylinder>(p, 1.0f, 2.5f, 4.0f);
    cylinder->SetRefer(a);
    cylinder->AbsoluteXYZ = false;
    cylinder->dPosition = TVector4f(0.5f, 0, -0.5f, 0);
    auto* annulus = Add<TDAnnulus>(p);
    annulus->BottomInR = 0.75f;
    annulus->BottomOutR = 1.5f;
    annulus->h = 2.5f;
    annulus->TopInR = 0.25f;
    annulus->TopOutR = 1.25f;
    Add<TDSphere>(p)->r = 1.75f;
    Add<TDFace12>(p)->SetScale(TVector3f(1.5f, 1.5f, 1.5f));
    Add<TDFace20>(p)->SetTurnAng(15);
    auto* pyramid = Add<TDLengZhui>(p);
    pyramid->a = 1.5f;
    pyramid->h = 4;
    pyramid->n = 6;
    Add<TDBall>(p, 0.6, TVector4f(1, 2, 3, 1));
    // Only objects already on the page are visited, so the planes and solids of revolution added
    // later are not moved. Each object that casts to TDSolid gets (2n-6, 0.5n, -n, 0): the first
    // goes to (-6, 0, 0), the second to (-4, 0.5, -1), and so on.
    int n = 0;
    for (TShapeObj* obj : p.Objects())
        if (auto* solid = dynamic_cast<TDSolid*>(obj)) {
            solid->SetPosition(TVector4f(float(2 * n - 6), 0.5f * n, float(-n), 0));
            ++n;
        }

    // Planes.
    auto* plane = Add<TDPlaneNPoint>(p, std::vector<TDPoint*>{o, a, q2, top});
    plane->EndPenColor = 0x00A0FF;
    plane->Reversed = true;
    plane->ShowEdgeLine = false;
    plane->singleColor = true;
    plane->SetLabText(QStringLiteral("α"));
    auto* normal = Add<TDPlanePointChuiLine>(p, q1, axis);
    normal->Scale0 = 2;
    normal->ScaleX0 = 1.5;
    normal->ScaleX1 = 2.5;
    normal->ScaleY0 = 3.5;
    normal->ScaleY1 = 4.5;
    Add<TDPlaneLineLine>(p, oa, ob);
    Add<TDPlanePointLine>(p, q2, oa);

    // Solids of revolution.
    auto* cup = Add<TDRotateCubeByPoints>(
        p, p.PointArrayToString(std::vector<TDPoint*>{a, q1, q2}, QStringLiteral("-")));
    cup->Axis.Reset(axis);
    cup->RotateAng = 270;
    cup->RotateFace = false;
    cup->SmoothNode = true;
    cup->StarAng = 30;
    // A separate graph whose curve is swept about the same axis.
    TD2Curve* profile = Graph(p, QStringLiteral("0.5*x+2"));
    auto* swept = Add<TDRotateCubeByTrace>(p, profile);
    swept->Axis.Reset(axis);
    swept->RotateK = 0.5;
    // Built from Q and the cup above, so it follows both of them.
    Add<TDCircleRotate>(p, q2, cup);
    Restyle(p);
}

void BuildCalculus(TPage& p)
{
    // Two graphs that bound the region between L and R. The surface below reuses the upper one
    // together with the apex V.
    TD2Curve* upper = Graph(p, QStringLiteral("4-x^2"));
    TD2Curve* lower = Graph(p, QStringLiteral("x/2"));
    TDPoint* l = Point(p, -1, 0, QStringLiteral("L"));
    TDPoint* r = Point(p, 1.5, 0, QStringLiteral("R"));
    TDPoint* apex = Point(p, 0, 5, QStringLiteral("V"));
    auto* region = Add<TDPlaneJiFen>(p);
    region->CurveTop.Reset(upper);
    region->CurveBottom.Reset(lower);
    region->PointL.Reset(l);
    region->PointR.Reset(r);
    region->n = 12;
    region->UpDown = false;
    region->AutoN = true;
    region->k = 0.75;
    auto* surface = Add<TDPlaneCurve>(p);
    surface->Obj.Reset(apex);
    surface->Curve.Reset(upper);
    surface->n = 7;
    auto* axe = Add<TDAxe>(p);
    // The inequality mark is attached to the axis created just before it. Its bounds are strings,
    // and one of them is an expression ("2*2").
    auto* mark = Add<TDInEqu>(p);
    mark->attachAxe(axe);
    mark->HeightValue = 1.25;
    mark->InEquL = QStringLiteral("≤");
    mark->InEquR = QStringLiteral("<");
    mark->LeftInfinite = true;
    mark->QiJian = true;
    mark->ShowAsValue = true;
    mark->WidthValue = 6.5;
    mark->x1Str = QStringLiteral("-1.5");
    mark->x2Str = QStringLiteral("2*2");
    Restyle(p);
}

void BuildConics(TPage& p)
{
    auto* conic = Add<TDYuanZhuiCurve>(p);
    conic->a = 2;
    conic->b = 1;
    conic->p = 0.5;
    auto* ellipse = Add<TDTuoYuan>(p, 4.0, 2.5);
    // The focus position comes from a UTF-16 constant of ConicText. The parabola below takes its
    // direction the same way.
    ellipse->JiaoDianPosition = QString::fromUtf16(ConicText::OnY);
    ellipse->ShowZhunXian = true;
    auto* hyperbola = Add<TDShuangQiLine>(p, 2.0, 1.5);
    hyperbola->ShowBox = true;
    hyperbola->ShowJianJinLine = true;
    Add<TDPaoWuLine>(p, -0.5, 1.0, 2.0);
    auto* parabola = Add<TDParabola>(p, QString::fromUtf16(ConicText::Left), 1.5);
    // The foci take the ellipse with 1 and the parabola with 0. The directrix takes the hyperbola
    // with 1.
    Add<TDPointFocus>(p, ellipse, 1);
    Add<TDPointFocus>(p, parabola, 0);
    Add<TD2LineZhun>(p, hyperbola, 1);
    auto* implicit = Add<TD2Edge>(p, QStringLiteral("x^2+y^2/4=1"));
    implicit->isTrace = true;
    Restyle(p);
}

void BuildPictures(TPage& p)
{
    // Every pixel of the 4 by 3 image differs, and alpha falls with x. Pixel (3, 2) is (180, 160,
    // 200, 135), and the largest values stay within 0 to 255.
    QImage image(4, 3, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(60 * x, 80 * y, 200, 255 - 40 * x));
    auto* picture = Add<TDImg>(p, 120, 80, image);
    picture->kx = 1.5;
    picture->ky = 0.75;
    picture->MirrorU = true;
    TDPoint* a = Point(p, 1, 2, QStringLiteral("A"));
    // The same image, bound to A, with offsets and vertical mirroring. The first picture instead
    // has its own scale and horizontal mirroring.
    auto* bound = Add<TDImg>(p, 10, 20, image);
    bound->SetBindObj(a);
    bound->MirrorV = true;
    bound->dx = 5;
    bound->dy = -7;
    Restyle(p);
}

void BuildAnimation(TPage& p)
{
    TDPoint* a = Point(p, 1, 0, QStringLiteral("A"));
    TDPoint* b = Point(p, 3, 1, QStringLiteral("B"));
    TDPoint* c = Point(p, 0, 2, QStringLiteral("C"));
    auto* axis = Add<TDLine2P>(p, a, b);
    TD2Curve* path = Graph(p, QStringLiteral("x^2/2"));
    // A cube with a fixed brush colour and position, for the move animation to carry.
    auto* cube = Add<TDCube>(p);
    cube->SetBrushColor(0x804020);
    cube->SetPosition(TVector4f(2, 0, -3, 0));

    // The controller rests before the windows of its animations, so drawing moves nothing.
    auto* ctrl = Add<TDAminateCtrl>(p);
    ctrl->SetLeft(300);
    ctrl->SetTop(40);
    ctrl->value = 0.05;
    ctrl->MinValue = 0.05;
    ctrl->MaxValue = 0.95;
    ctrl->duration = 3.5;
    ctrl->Direction = -1;
    ctrl->LoopMode = TDAminateCtrl::Forward;
    ctrl->Retrorse = true;
    ctrl->ShowTrace = false;
    ctrl->TraceColor = 0x00FF80;
    ctrl->AminateMode = QStringLiteral("模式");
    // A second controller that differs only in its loop mode. The start button lists both
    // controllers.
    auto* second = Add<TDAminateCtrl>(p);
    second->LoopMode = TDAminateCtrl::RunOnce;

    // A variable driven by ctrl under the name t, with its own value range and time window.
    auto* var = Add<TDVar>(p, ctrl, QStringLiteral("t"));
    var->MinValue = -2;
    var->MaxValue = 5;
    var->tMinValue = 0.2;
    var->tMaxValue = 0.8;

    // Attaches an animation to ctrl, sets its window and adds it to the page. The animations are
    // built with new, so their own fields are set before Bind adds them. The windows step forward:
    // 0.1–0.2, 0.2–0.4, 0.3–0.5 and so on.
    auto Bind = [&](TDAminate* animation, double from, double to) {
        animation->AminateCtrl.Reset(ctrl);
        animation->MinValue = from;
        animation->MaxValue = to;
        p.Add(animation);
        return animation;
    };
    auto* plain = new TDAminate(&p);
    plain->AminateObj.emplace_back(a);
    plain->showTime = false;
    Bind(plain, 0.1, 0.2);
    auto* rotate = new TDAminateRotate(&p);
    rotate->AminateObj.emplace_back(c);
    rotate->SetAxis(axis);
    rotate->AxisXYZ = QStringLiteral("X轴");
    rotate->MaxAng = 120;
    Bind(rotate, 0.2, 0.4);
    // Built on the graph and ctrl directly, then still passed through Bind like the others.
    auto* grow = new TDAminateRotateCube(&p, path, ctrl);
    grow->AminateType = 1;
    grow->rotateValueReverse = true;
    Bind(grow, 0.3, 0.5);
    auto* run = new TDAminateTrace(&p, path);
    run->SetPoint(b);
    run->TraceReverse = true;
    run->showTraceLine = true;
    Bind(run, 0.4, 0.6);
    // Two objects are listed and visibleIn is cleared, over the short window 0.5 to 0.55.
    auto* visible = new TDAminateVisible(&p);
    visible->AminateObj.emplace_back(axis);
    visible->AminateObj.emplace_back(c);
    visible->visibleIn = false;
    Bind(visible, 0.5, 0.55);
    auto* colour = new TDAminateColor(&p, ctrl);
    colour->AminateObj.emplace_back(axis);
    colour->Color1 = 0x0000FF;
    colour->Color2 = 0xFF8000;
    colour->Alpha1 = 0.25;
    colour->Alpha2 = 0.75;
    // The stored flags are "on" unless written.
    colour->AminColor = true;
    colour->AminateLineColor = true;
    colour->AminateBrushColor = false;
    colour->AminateFontColor = false;
    colour->AminAlpha = false;
    Bind(colour, 0.6, 0.7);
    // One move by three numbers carries a point and the cube. The next one moves B along the
    // vector from A to C, with isVectorMove set.
    auto* move = new TDAminateMove(&p, 1.5, -1.0, 2.0);
    move->AddAminateObj(a);
    move->AddAminateObj(cube);
    Bind(move, 0.7, 0.8);
    auto* moveAlong = new TDAminateMove(&p);
    moveAlong->AddAminateObj(b);
    moveAlong->SetVector1(a);
    moveAlong->Vector2.Reset(c);
    moveAlong->isVectorMove = true;
    Bind(moveAlong, 0.8, 0.9);
    auto* zoom = new TDAminateGlobal(&p);
    zoom->RotateType = TDAminateGlobal::ZoomIn;
    zoom->MaxAng = 50;
    Bind(zoom, 0.9, 0.95);

    // Three buttons in a column at x = 500 and y = 300, 340 and 380. They show C, start both
    // controllers, and set var to 2.5 without animating.
    auto* show = Add<TDButtonVisible>(p);
    show->ObjList.emplace_back(c);
    show->UserText = QStringLiteral("答案");
    show->SetText(false);
    show->SetLeft(500);
    show->SetTop(300);
    auto* start = Add<TDButtonAminateCtrl>(p);
    start->ObjList.emplace_back(ctrl);
    start->ObjList.emplace_back(second);
    start->SetText(true);
    start->SetLeft(500);
    start->SetTop(340);
    auto* toValue = Add<TDButtonValue>(p);
    toValue->SetButtonCtrl(var);
    toValue->Value = 2.5;
    toValue->AminateSetValue = false;
    toValue->SetLeft(500);
    toValue->SetTop(380);
    Restyle(p);
}

// Name is the page name in the document, the stem of the golden .xml file and part of the fuzz
// seed file name. Build fills an empty page.
struct TPageCase {
    QString Name;
    std::function<void(TPage&)> Build;
};

// The order here is the document's page order. Index 2 is "graphs", the page the undo test
// empties. The four small pages are built inline and are not restyled.
const TPageCase Pages[] = {
    {"points",
     [](TPage& p) {
         TDPoint* a = Point(p, 1, 2, QStringLiteral("A"));
         TDPoint* b = Point(p, -3.25, 4.5, QStringLiteral("B12"));
         TFont font = b->Font();
         font.Size = 31;
         font.Bold = true;
         font.Color = 255;
         b->SetFont(font);
         b->SetPenColor(0x00FF00);
         // The golden bytes fix how this 1e-7 coordinate and the non-ASCII name are written.
         Point(p, 0.1, 1e-7, QStringLiteral("点甲"));
         Add<TDLine2P>(p, a, b);
         Add<TDLine>(p);
         Add<TDTrace>(p);
     }},
    {"circles",
     [](TPage& p) {
         TDPoint* o = Point(p, 0, 0);
         TDPoint* a = Point(p, 3, 0);
         TDPoint* b = Point(p, 0, 2);
         Add<TDCircle1P>(p, o, 2.5, 270.0, 45.0);
         Add<TDCircle2P>(p, o, a);
         Add<TDCircle3P>(p, o, a, b);
         auto* segment = Add<TDLine2P>(p, a, b);
         Add<TDCircleM>(p, b, segment);
     }},
    {"graphs",
     [](TPage& p) {
         auto* axe = Add<TDAxe>(p);
         Add<TD3X>(p, axe);
         Add<TD3Y>(p, axe);
         Add<TD3Z>(p, axe);
         Add<T3DObj>(p);
         Add<TDExp>(p, 2.0);
         Add<TDExpLine>(p, 2.5);
         Add<TDLogLine>(p, 3.0);
         Add<TDMiExpLine>(p, 0.5);
         Add<TDSin>(p, 2.0, 3.0, 30.0);
         Add<TDCos>(p, -1.0, 0.5, 0.0);
         Add<TDTan>(p, 1.5, 2.0, -45.0);
         Add<TDCtg>(p, 0.5, 1.0, 10.0);
         Add<TDTriAngFun>(p);
         Add<TD2Curve>(p, QStringLiteral("x^2-1"));
         Add<TD2Trace>(p);
         Add<TDPanelFormu>(p);
         Add<TDFunFx>(p);
     }},
    {"panels",
     [](TPage& p) {
         Add<TDPanel>(p);
         // The two text lines contain '#', backslashes, '&', '<' and '>'. The page text must carry
         // these characters and read them back.
         Add<TDText>(p, 10, 20,
                     QStringList{QStringLiteral("面积#1#"), QStringLiteral("x\\2\\ & <y>")});
         Add<TDMeasure>(p);
         Add<TDCaculate>(p, QStringLiteral("a"), QStringLiteral("1+2*3"), 2);
     }},
    {"labels", BuildLabels},
    {"constructions", BuildConstructions},
    {"measures", BuildMeasures},
    {"solids", BuildSolids},
    {"calculus", BuildCalculus},
    {"conics", BuildConics},
    {"pictures", BuildPictures},
    {"animation", BuildAnimation},
};

// A failed open ends only this helper, through the gtest assertion. The test that called it goes
// on.
void WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The document of all pages in the table, the first one active.
void BuildDocument(THeadlessWindow& w)
{
    // Backup is off while the pages are built and is turned back on after the last one.
    w.History.DisableBackup();
    TPageOrder& order = w.Doc.PageOrder();
    order.Clear();
    for (const TPageCase& c : Pages)
        order.Add(c.Name);
    // Pages are built from last to first, so the loop ends with index 0 active. For each index,
    // the page is activated and cleared, then built, and its text is stored under its name.
    for (int i = int(std::size(Pages)) - 1; i >= 0; --i) {
        order.Activate(i);
        w.Page.DeleteALL();
        Pages[i].Build(w.Page);
        // Lines and curves start in a random colour: give them a fixed one.
        int n = 0;
        // n counts only traces, so the third trace gets 0x102030+0x10101*2 = 0x122232, whatever
        // other objects lie between them.
        for (TShapeObj* obj : w.Page.Objects())
            if (dynamic_cast<TDTrace*>(obj))
                obj->SetBrushColor(0x102030 + 0x10101 * n++);
        // Written as the page shows them: measured and drawn.
        w.Page.UpdateProperty();
        w.Page.Draw();
        w.Doc.updatePage(Pages[i].Name, w.Page.SavePageToString());
    }
    w.History.EnableBackup();
}

// Only the presence of the variable counts, not its value.
bool WritingGoldens()
{
    return qEnvironmentVariableIsSet("KORVEX_WRITE_GOLDEN");
}

} // namespace

TEST(StoredPages, PagesOfEveryClassAreWrittenAsBefore)
{
    THeadlessWindow w;
    BuildDocument(w);
    // The saved file lives in a temporary directory that is removed when the test ends.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("all.kvx"));
    ASSERT_TRUE(w.Doc.Save(file));
    const QByteArray saved = FileBytes(file);
    // The goldens are written before the comparisons below. In this mode those comparisons check
    // the new files against themselves.
    if (WritingGoldens()) {
        QDir().mkpath(GoldenDir);
        WriteFile(GoldenDir + "all.kvx", saved);
        // The golden .xml of each page is its stored text, decompressed.
        for (int i = 0; i < w.Doc.PageCount(); ++i)
            WriteFile(GoldenDir + w.Doc.Pages(i).PageName + ".xml",
                      DecompressString(w.Doc.Pages(i).PageXMLString.Packed()));
    }
    // Each page text, readable on its own, then the document file.
    for (const TPageCase& c : Pages) {
        SCOPED_TRACE(c.Name.toStdString());
        // Pages are looked up by name, so a page missing from the document stops this case instead
        // of comparing the wrong page.
        const int index = w.Doc.IndexOfPage(c.Name);
        ASSERT_GE(index, 0);
        EXPECT_EQ(DecompressString(w.Doc.Pages(index).PageXMLString.Packed()),
                  FileBytes(GoldenDir + c.Name + ".xml"));
    }
    EXPECT_EQ(saved, FileBytes(GoldenDir + "all.kvx"));

    // Read back and written again, twice: the second writing gives the bytes of the first
    // (a page that was read once is written as it reads).
    QByteArray previous;
    // Round 0 opens the file BuildDocument saved and saves over it. Round 1 opens that result, and
    // only its bytes are compared with round 0's.
    for (int round = 0; round < 2; ++round) {
        THeadlessWindow opened;
        // On failure, the messages the headless window collected while opening are printed.
        ASSERT_TRUE(opened.Doc.LoadFromPage(file, true))
            << opened.Ui.Messages.join('\n').toStdString();
        // Every page is shown once before saving, from last to first, so page 0 ends active as in
        // BuildDocument.
        for (int i = opened.Doc.PageOrder().Count() - 1; i >= 0; --i)
            opened.Doc.SwitchPage(i);
        ASSERT_TRUE(opened.Doc.Save(file));
        if (round == 1) {
            EXPECT_EQ(FileBytes(file), previous);
        }
        previous = FileBytes(file);
    }
}

// The fuzz target starts from the page of every family above as a document of one page,
// and from a document of several of them, written as documents are: the seeds in
// tests/fuzz/corpus, written with the golden files. Each opens, and shows each of its pages.
TEST(StoredPages, FuzzSeedsHoldThePageOfEveryFamily)
{
    // Seeds are compared against this corpus directory and, in writing mode, written into it.
    const QString corpus = QStringLiteral(KORVEX_TEST_DATA "/fuzz/corpus/");
    struct TSeed {
        QString File;
        QStringList Pages;
    };
    std::vector<TSeed> seeds;
    // One seed per page case, named golden-<name>.kvx and holding that single page.
    for (const TPageCase& c : Pages)
        seeds.push_back({QStringLiteral("golden-%1.kvx").arg(c.Name), {c.Name}});
    // A plane page, a page in space behind it and a third page: switching pages changes
    // the view as well as the objects.
    seeds.push_back({QStringLiteral("golden-pages.kvx"), {"points", "solids", "measures"}});

    QTemporaryDir dir;
    THeadlessUi ui;
    for (const TSeed& seed : seeds) {
        SCOPED_TRACE(seed.File.toStdString());
        TDocumentState state;
        // Each page text is taken from its golden .xml and compressed again, so the seeds are
        // built from the goldens and not from a freshly built document.
        for (const QString& name : seed.Pages)
            state.Pages.push_back({name, TPageText::FromPacked(CompressString(
                                             FileBytes(GoldenDir + name + ".xml")))});
        // In writing mode the seed goes straight into the corpus, so the comparison below checks
        // the file against itself. Otherwise it goes into the temporary directory and must match
        // the corpus byte for byte.
        const QString file = WritingGoldens() ? corpus + seed.File : dir.filePath(seed.File);
        ASSERT_TRUE(SavePackedFile(ui, file, PackDocument(state)));
        EXPECT_EQ(FileBytes(file), FileBytes(corpus + seed.File));

        THeadlessWindow opened;
        // The corpus file is opened, not the one just written.
        ASSERT_TRUE(opened.Doc.LoadFromPage(corpus + seed.File, true))
            << opened.Ui.Messages.join('\n').toStdString();
        // Page count and names must match the seed in order. Each page is switched to and must
        // hold at least one object.
        ASSERT_EQ(opened.Doc.PageCount(), seed.Pages.size());
        for (int i = 0; i < opened.Doc.PageCount(); ++i) {
            EXPECT_EQ(opened.Doc.Pages(i).PageName, seed.Pages[i]);
            opened.Doc.SwitchPage(i);
            EXPECT_GT(opened.Page.Count(), 0) << seed.Pages[i].toStdString();
        }
    }
}

TEST(StoredPages, UndoAndRedoRestoreEveryPageExactly)
{
    THeadlessWindow w;
    BuildDocument(w);
    // History is cleared after building, so the only backup made in this test is the one named
    // below, taken after the graphs page (index 2) is emptied.
    w.History.Clear();
    const TDocumentState before = w.Doc.State();
    w.Doc.SwitchPage(2);
    w.Page.DeleteALL();
    w.History.Backup(QStringLiteral("删除"), false);
    const TDocumentState after = w.Doc.State();
    // Undo and redo run twice, so undoing after a redo must restore the same texts and active page
    // as the first undo.
    for (int round = 0; round < 2; ++round) {
        w.History.Restore(-1);
        const TDocumentState undone = w.Doc.State();
        ASSERT_EQ(undone.Pages.size(), before.Pages.size());
        for (std::size_t i = 0; i < before.Pages.size(); ++i)
            EXPECT_EQ(undone.Pages[i].PageXMLString, before.Pages[i].PageXMLString) << i;
        EXPECT_EQ(undone.ActivePage, before.ActivePage);
        w.History.Restore(1);
        const TDocumentState redone = w.Doc.State();
        for (std::size_t i = 0; i < after.Pages.size(); ++i)
            EXPECT_EQ(redone.Pages[i].PageXMLString, after.Pages[i].PageXMLString) << i;
        EXPECT_EQ(redone.ActivePage, after.ActivePage);
    }
}

// Every element name of the class table is written on some page of the table above (an
// older name as the class it reads into), so a class added later needs its page there.
TEST(StoredPages, EveryClassOfTheClassTableIsOnAPage)
{
    // Reads the class table source, which lies outside the test data directory. Each row such as
    // {"TDPoint", Create<TDPoint>} yields its quoted name.
    const QString table =
        QString::fromUtf8(FileBytes(QStringLiteral(KORVEX_TEST_DATA "/../objects/ClassTable.cpp")));
    static const QRegularExpression row(QStringLiteral(R"re(\{"(\w+)", Create<\w+>\})re"));
    QStringList names;
    for (const QRegularExpressionMatch& m : row.globalMatch(table))
        names << m.captured(1);
    // If the pattern matched nothing, the loop below would pass without checking anything.
    // Requiring more than 100 names catches that.
    ASSERT_GT(names.size(), 100);

    THeadlessWindow w;
    BuildDocument(w);
    QByteArray written;
    for (int i = 0; i < w.Doc.PageCount(); ++i)
        written += DecompressString(w.Doc.Pages(i).PageXMLString.Packed());
    for (const QString& name : names) {
        // Each table name must have a creator. The created object is freed by unique_ptr when the
        // iteration ends.
        const TObjCreator create = FindObjCreator(name.toStdString());
        ASSERT_NE(create, nullptr) << name.toStdString();
        const std::unique_ptr<TShapeObj> obj(create(&w.Page));
        // The trailing space stops a name from matching a longer one: "<TDPoint " is not found in
        // "<TDPointMiddle ". An older table name is checked under the class name its object
        // reports.
        const QByteArray element = QByteArray("<") + obj->ClassName() + " ";
        EXPECT_TRUE(written.contains(element)) << name.toStdString() << " is on no page";
    }
}

// Reading a page paints each label once, with the text and font it ends up with.
TEST(StoredPages, ReadingPaintsEachLabelOnce)
{
    THeadlessWindow w;
    // Two named points, the first with font size 40, are written and then read into a separate
    // window.
    TDPoint* a = Point(w.Page, 1, 2, QStringLiteral("A1"));
    TFont font = a->Font();
    font.Size = 40;
    a->SetFont(font);
    Point(w.Page, 3, 4, QStringLiteral("B"));
    const QByteArray text = w.Page.SavePageToString();

    THeadlessWindow r;
    r.Page.LoadPagefromString(text, true, true);
    ASSERT_EQ(r.Page.Count(), 2);
    for (TShapeObj* obj : r.Page.Objects()) {
        // The cast holds because the page read back has only the two points written above.
        const TDLabel& label = *static_cast<TDPoint*>(obj)->HasLabel()->DLabel;
        EXPECT_EQ(label.PaintCount(), 1) << obj->Text().toStdString();
        EXPECT_EQ(label.PointLabel(), obj->Text());
    }
    // Items(0) is A1, the first point added, and its label must carry the size 40 it was saved
    // with.
    const TDLabel& big = *static_cast<TDPoint*>(r.Page.Items(0))->HasLabel()->DLabel;
    EXPECT_EQ(big.Font().Size, 40);
    // The painted image must be as tall as the label itself.
    EXPECT_EQ(big.Image().height(), big.height());
}

// A value equal to the default a class writes against is left out, and reading the absent
// key gives the default the class reads with: every object of every class of the pages
// above writes each key the table of defaults does not list against the default it reads
// it with (all that differ are listed).
TEST(StoredPages, EveryKeyIsWrittenAgainstTheDefaultItIsReadWith)
{
    std::set<std::string> differing;
    for (const TPageCase& c : Pages) {
        // Each case is built in a fresh window, without restyling the document pages or history,
        // and compared with an empty page from another window. The std::set keeps the report
        // sorted and free of duplicates across pages.
        THeadlessWindow w;
        c.Build(w.Page);
        w.Page.UpdateProperty();
        w.Page.Draw();
        THeadlessWindow r;
        differing.merge(DifferingDefaults(w.Page, r.Page));
    }
    std::string report;
    for (const std::string& line : differing)
        report += line + "\n";
    EXPECT_TRUE(differing.empty()) << report;
}
