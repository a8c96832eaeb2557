#include "examples/LessonPages3D.h"

#include "examples/ExampleRecipes.h"
#include "model/Page.h"
#include "objects/animation/Aminate.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/animation/AminateMore.h"
#include "objects/animation/Button.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/SpaceLines.h"
#include "objects/constructions/SpacePoints.h"
#include "objects/curves/Circle.h"
#include "objects/measures/AngleMeasures.h"
#include "objects/measures/Measurements.h"
#include "objects/panels/Panel.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/solids/Planes.h"
#include "objects/solids/Revolution.h"

#include <cmath>
#include <tuple>

namespace {

constexpr TColor kFaceRose = 0xB0A0F0;
constexpr TColor kFaceGrey = 0xC8C8C8;
constexpr int kNoteSize = 15;
// Where an explanation beside the controllers starts.
constexpr int kNoteLeft = 250;
// The opacity of solids that show the sections inside them.
constexpr double kSolidAlpha = 0.45;
// The sections, strong enough to show through the solids.
constexpr TColor kSectionColour = 0x4040E0;
constexpr double kSectionAlpha = 0.7;
// How far a plane through two lines reaches from its centre.
constexpr double kPlaneReach = 2.2;
// How far a name stands aside from its point, in units of the page.
constexpr float kNameShift = 0.3f;

// A controller whose animations take turns in windows of equal length, in their order.
void TakeTurns(const std::vector<TDAminate*>& runs)
{
    const double n = double(runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        runs[i]->MinValue = double(i) / n;
        runs[i]->MaxValue = double(i + 1) / n;
    }
}

// A free point whose label is hidden (a second copy of a vertex, a helper point).
TDPoint* Unlabelled(TBuilder& b, double x, double y, double z, const QString& name)
{
    TDPoint* p = b.Point(x, y, z, name);
    p->SetShowText(false);
    return p;
}

// The free points move by (dx, dy, dz) over the window.
TDAminateMove* Shift(TBuilder& b, TDAminateCtrl* ctrl, const std::vector<TDPoint*>& points,
                     double dx, double dy, double dz)
{
    auto* run = new TDAminateMove(&b.P, dx, dy, dz);
    run->AminateCtrl.Reset(ctrl);
    for (TDPoint* p : points)
        run->AddAminateObj(p);
    return b.Add(run);
}

// A button that hides and shows the objects; it starts with them shown.
TDButtonVisible* ShowHide(TBuilder& b, const std::vector<TShapeObj*>& objects, const QString& word)
{
    auto* button = new TDButtonVisible(&b.P);
    for (TShapeObj* obj : objects)
        button->ObjList.emplace_back(obj);
    button->UserText = word;
    b.Add(button);
    button->SetText(false);
    return button;
}

// The lesson's title and explanation, in a smaller type than a text's default so that
// they fit above and left of the figure; the caller places it.
TDText* Note(TBuilder& b, const QStringList& lines)
{
    return b.SmallText(0, 0, lines, kNoteSize);
}

// The source moved by (dx, dy, dz), with its name.
TDPointTranslate* Translated(TBuilder& b, TDPoint* source, double dx, double dy, double dz,
                             const QString& name)
{
    auto* p = b.Add(new TDPointTranslate(&b.P, source, dx, dy, dz));
    p->SetText(name);
    return p;
}

// The cube of edge 2 on the square ABCD cut open along its vertical edges and unfolded
// about the edges of the base; the top face hangs on the face over CD and unfolds about
// its upper edge. Each side face has its own copies of the upper corners, so the faces
// part when they turn; every copy carries its corner's name (the animations name them so), and only
// one copy of each upper corner shows it.
void CubeNet(TBuilder& b, bool inTurns)
{
    Space(b.P);
    TDAminateCtrl* ctrl = b.Controller();
    ctrl->duration = inTurns ? 10 : 4;
    const double s = 1, h = 2;
    TDPoint* a = b.Point(-s, -s, 0, "A");
    TDPoint* bb = b.Point(s, -s, 0, "B");
    TDPoint* c = b.Point(s, s, 0, "C");
    TDPoint* d = b.Point(-s, s, 0, "D");
    TDLine2P* ab = b.Segment(a, bb);
    TDLine2P* bc = b.Segment(bb, c);
    TDLine2P* cd = b.Segment(c, d);
    TDLine2P* da = b.Segment(d, a);
    b.Polygon({a, bb, c, d}, kFaceBlue);

    // The side face on the base edge from p to q with its upper corners named up and uq.
    struct TSide {
        TDPoint *Up, *Uq;
        TDLine2P* Top;
    };
    const auto side = [&](TDPoint* p, TDPoint* q, TDPoint* up, TDPoint* uq) {
        b.Segment(p, up);
        b.Segment(q, uq);
        TDLine2P* top = b.Segment(up, uq);
        b.Polygon({p, q, uq, up}, kFaceSand);
        return TSide{up, uq, top};
    };
    const TSide front = side(a, bb, b.Point(-s, -s, h, "A1"), b.Point(s, -s, h, "B1"));
    const TSide right = side(bb, c, Unlabelled(b, s, -s, h, "B1"), b.Point(s, s, h, "C1"));
    const TSide back = side(c, d, Unlabelled(b, s, s, h, "C1"), b.Point(-s, s, h, "D1"));
    const TSide left = side(d, a, Unlabelled(b, -s, s, h, "D1"), Unlabelled(b, -s, -s, h, "A1"));
    // The top face on the upper edge of the back face.
    TDPoint* ta = Unlabelled(b, -s, -s, h, "A1");
    TDPoint* tb = Unlabelled(b, s, -s, h, "B1");
    b.Segment(back.Uq, ta);
    b.Segment(ta, tb);
    b.Segment(tb, back.Up);
    b.Polygon({back.Up, back.Uq, ta, tb}, kFaceGreen);

    std::vector<TDAminate*> runs{
        b.Rotation(ctrl, {front.Up, front.Uq}, ab, 90),
        b.Rotation(ctrl, {right.Up, right.Uq}, bc, 90),
        b.Rotation(ctrl, {left.Up, left.Uq}, da, 90),
        b.Rotation(ctrl, {back.Up, back.Uq, ta, tb}, cd, 90),
        b.Rotation(ctrl, {ta, tb}, back.Top, 90),
    };
    if (inTurns)
        TakeTurns(runs);
    // The controller alone is shown: five lines of text would crowd the corner, and the
    // explanation says which face turns when.
    for (TDAminate* run : runs)
        run->SetVisible(false);
    // The explanation under the controller, left of the faces that unfold towards the back.
    b.Column(
        kPanelLeft, kPanelTop,
        {ctrl,
         Note(b, inTurns ? QStringList{"正方体侧面展开(分时动画)",
                                       "前、右、左、后四个侧面依次展开，", "最后上底面随后面展开"}
                         : QStringList{"正方体侧面展开", "沿侧棱剪开，", "各面绕底面的棱向外翻折，",
                                       "得到正方体的展开图"})});
}

} // namespace

void BuildCubeNet(TBuilder& b)
{
    CubeNet(b, false);
}

void BuildCubeNetInTurns(TBuilder& b)
{
    CubeNet(b, true);
}

// A square pyramid P-ABCD cut by a plane parallel to its base: the section runs up and
// down the pyramid (its corners and the centre and the slant height's point run along
// their segments), and the small pyramid above the section lifts off and moves aside,
// leaving the frustum. Its copy follows the section through the vector from O to a
// hidden point that the move animations carry.
void BuildPyramidAndFrustum(TBuilder& b)
{
    Space(b.P);
    TDAminateCtrl* cut = b.Controller();
    // Neither close to the apex nor to the base: the names of the section's corners would
    // pile up on each other or on those of the base.
    cut->MinValue = 0.45;
    cut->MaxValue = 0.7;
    cut->value = 0.5;
    cut->duration = 4;
    TDAminateCtrl* apart = b.Controller();
    apart->duration = 4;

    // The base stands at the height z0: the figure lower in the view, clear of the panels
    // above it also when the small pyramid is lifted.
    const double s = 1.5, h = 3, z0 = -1.2;
    TDPoint* a = b.Point(-s, -s, z0, "A");
    TDPoint* bb = b.Point(s, -s, z0, "B");
    TDPoint* c = b.Point(s, s, z0, "C");
    TDPoint* d = b.Point(-s, s, z0, "D");
    // D stands behind the section: its name goes below it.
    MoveName(d, 0, 0, -kNameShift);
    // The centres of the base and of the section and the midpoints of AB and of its
    // section only carry the height and the slant height: unnamed, their names would
    // pile up on those of the corners.
    TDPoint* o = Unlabelled(b, 0, 0, z0, "O");
    TDPoint* p = b.Point(0, 0, z0 + h, "P");
    const std::vector<TDPoint*> base{a, bb, c, d};
    for (std::size_t i = 0; i < base.size(); ++i)
        b.Segment(base[i], base[(i + 1) % base.size()]);
    TDPoint* m = b.Add(new TDPointMiddle(&b.P, a, 0.5, bb));
    m->SetText(QStringLiteral("M"));
    m->SetShowText(false);

    // The section's points, each running along its segment from P.
    const char* names[] = {"A1", "B1", "C1", "D1"};
    std::vector<TDPoint*> section;
    std::vector<std::pair<TDPoint*, TDLine2P*>> runs;
    for (std::size_t i = 0; i < base.size(); ++i) {
        const TVector4f at = base[i]->Position();
        TDPoint* q = b.Point(at.x() / 2, at.y() / 2, z0 + h / 2, names[i]);
        section.push_back(q);
        // B1 stands in front of D1 when the section is high: its name goes down.
        if (i == 1)
            MoveName(q, 0, 0, -kNameShift);
        runs.emplace_back(q, b.Segment(p, base[i]));
    }
    TDPoint* o1 = Unlabelled(b, 0, 0, z0 + h / 2, "O1");
    runs.emplace_back(o1, b.Segment(p, o));
    TDPoint* m1 = Unlabelled(b, 0, -s / 2, z0 + h / 2, "M1");
    runs.emplace_back(m1, b.Segment(p, m));
    // Six lines of text under the controller would crowd the corner: the runs keep quiet.
    for (auto [point, path] : runs)
        b.TraceRun(cut, point, path)->SetVisible(false);
    std::vector<TDLine2P*> rim;
    for (std::size_t i = 0; i < section.size(); ++i)
        rim.push_back(b.Segment(section[i], section[(i + 1) % section.size()]));
    b.Segment(o1, m1);

    // The frustum.
    b.Polygon(base, kFaceBlue);
    b.Polygon(section, kFaceBlue);
    for (std::size_t i = 0; i < base.size(); ++i) {
        const std::size_t j = (i + 1) % base.size();
        b.Polygon({base[i], base[j], section[j], section[i]}, kFaceBlue);
    }
    // The cutting plane through two opposite sides of the section, centred on it.
    TDPlaneLineLine* plane = b.Add(new TDPlaneLineLine(&b.P, rim[0], rim[2]));
    plane->SetBrushColor(kFaceGrey);

    // The small pyramid's copy, carried by the vector from O to the hidden point Q.
    TDPoint* q = Unlabelled(b, 0, 0, z0, "Q");
    q->SetVisible(false);
    const auto carried = [&](TDPoint* source, const QString& name) {
        auto* t = b.Add(new TDPointTranslate(&b.P, source));
        t->isVectorMove = true;
        t->SetVector1(o);
        t->Vector2.Reset(q);
        t->SetText(name);
        t->SetShowText(false);
        t->Draw();
        return t;
    };
    TDPoint* top = carried(p, QStringLiteral("P'"));
    std::vector<TDPoint*> copy;
    for (std::size_t i = 0; i < section.size(); ++i)
        copy.push_back(carried(section[i], section[i]->Text() + QLatin1Char('\'')));
    for (std::size_t i = 0; i < copy.size(); ++i) {
        const std::size_t j = (i + 1) % copy.size();
        b.Segment(top, copy[i]);
        b.Segment(copy[i], copy[j]);
        b.Polygon({copy[i], copy[j], top}, kFaceRose);
    }
    const std::vector<TDAminate*> moves{Shift(b, apart, {q}, 0, 0, h / 2),
                                        Shift(b, apart, {q}, 2 * s + 0.5, 0, 0)};
    TakeTurns(moves);
    // The moves keep quiet too: the controllers alone stand above the button.
    for (TDAminate* move : moves)
        move->SetVisible(false);
    b.Column(kPanelLeft, kPanelTop, {cut, apart, ShowHide(b, {plane}, QStringLiteral("截面"))});
    // The explanation beside the controllers, above the lifted pyramid.
    b.Column(kNoteLeft, kPanelTop,
             {Note(b, {"棱锥与棱台的关系", "用平行于棱锥底面的平面去截棱锥，",
                       "底面与截面之间的部分是棱台"})});
}

// Cavalieri's principle for the hemisphere: beside it the cylinder of the same radius and
// height with the cone on its upper face taken out. The teacher drags K up and down the
// cylinder's side; the plane at K's height h cuts the hemisphere in a disk of radius
// sqrt(R²-h²) and the other solid in a ring between h and R, of the same area.
void BuildHemisphereVolume(TBuilder& b)
{
    Space(b.P);
    // The radius, the hemisphere's centre on the x axis and how far the other solid stands
    // from it.
    const double r = 2, x0 = -3, apart = 6;
    TDPoint* o = b.Point(x0, 0, 0, "O");
    TDPoint* a = b.Point(x0 + r, 0, 0, "A");
    TDPoint* n = b.Point(x0, 0, r, "N");
    TDLine2P* axis = b.Segment(o, n);
    b.Segment(o, a);
    // The base diameter across the profile's plane, the line the arc's points turn about.
    TDPoint* f1 = Unlabelled(b, x0, -r, 0, "F1");
    TDPoint* f2 = Unlabelled(b, x0, r, 0, "F2");
    TDLine2P* across = b.Segment(f1, f2);
    std::vector<TDPoint*> arc{o, a};
    for (double ang : {-30.0, -60.0}) {
        auto* p = b.Add(new TDPointRotate(&b.P, a, across, ang, 1));
        p->SetShowText(false);
        arc.push_back(p);
    }
    arc.push_back(n);
    TDRotateCubeByPoints* dome = b.Revolution(arc, axis, {a}, kFaceGreen);
    dome->SmoothNode = true;
    dome->SetAlpha(kSolidAlpha);

    // The cylinder without its cone: O', B on the rim of the base, C on the upper rim.
    TDPoint* o2 = Translated(b, o, apart, 0, 0, "O'");
    TDPoint* bb = Translated(b, a, apart, 0, 0, "B");
    TDPoint* n2 = Translated(b, n, apart, 0, 0, "N'");
    TDPoint* c = Translated(b, n2, r, 0, 0, "C");
    TDLine2P* axis2 = b.Segment(o2, n2);
    b.Segment(o2, bb);
    TDLine2P* side = b.Segment(bb, c);
    b.Segment(c, o2);
    b.Segment(n2, c);
    TDPoint* g1 = Translated(b, f1, apart, 0, 0, "G1");
    TDPoint* g2 = Translated(b, f2, apart, 0, 0, "G2");
    g1->SetShowText(false);
    g2->SetShowText(false);
    TDLine2P* across2 = b.Segment(g1, g2);
    b.Revolution({o2, bb, c, o2}, axis2, {bb, c}, kFaceSand)->SetAlpha(kSolidAlpha);

    // The cutting plane at K's height.
    auto* k = b.Add(new TDPointOnLine(&b.P, side));
    k->k = 0.5;
    k->SetText(QStringLiteral("K"));
    k->Draw();
    auto* h2 = b.Add(new TDPointChuiZuToLine(&b.P, k, axis2));
    h2->SetText(QStringLiteral("H'"));
    // On the cone's side at height h: H' turned 45° about the base diameter and stretched
    // by sqrt(2).
    auto* e = b.Add(new TDPointRotate(&b.P, h2, across2, 45, std::sqrt(2.0)));
    e->SetText(QStringLiteral("E"));
    auto* height = b.Add(new TDxyz(&b.P, h2, QStringLiteral("z")));
    height->VarName = QStringLiteral("h");
    // P on the hemisphere at height h, and the centre H of its section below it.
    const QString sectionRadius = QStringLiteral("sqrt(%1-h^2)").arg(r * r);
    TDPoint* onDome = b.Moving3(QString::number(x0) + u'+' + sectionRadius, QStringLiteral("0"),
                                QStringLiteral("h"), QStringLiteral("P"));
    auto* h = b.Add(new TDPointChuiZuToLine(&b.P, onDome, axis));
    h->SetText(QStringLiteral("H"));
    b.Segment(h, onDome);
    b.Segment(o, onDome);
    b.Segment(h2, k);
    b.Segment(h2, e);

    const auto section = [&](TDPoint* centre, const QString& radius, const QString& inner) {
        auto* disk = b.Add(new TDCircle1P(&b.P, centre, 1));
        disk->RStr = radius;
        disk->InnerRadiusStr = inner;
        disk->BrushStyle = TBrushStyle::bsSolid;
        disk->SetBrushColor(kSectionColour);
        disk->SetAlpha(kSectionAlpha);
        disk->SetPenColor(clRed);
        disk->Draw();
        return disk;
    };
    section(h, sectionRadius, QStringLiteral("0"));
    section(h2, QString::number(r), QStringLiteral("h"));
    // Above the hemisphere the explanation, then the height, left of the hemisphere.
    b.Column(kPanelLeft, kPanelTop,
             {Note(b, {"半球的体积", "拖动点K，两个截面的面积总相等：", "π(R²-h²)=πR²-πh²",
                       "V半球=V圆柱-V圆锥=πR³-πR³/3=2πR³/3"}),
              height});
}

// The theorem of the three perpendiculars: PO is perpendicular to the plane α at O, PA an
// oblique line with the projection OA, and the line a in α through A parallel to the edge
// FG, perpendicular to OA. A runs along its ray from O, and the angle PAQ stays right.
void BuildThreePerpendiculars(TBuilder& b)
{
    Space(b.P);
    TDAminateCtrl* run = b.Controller();
    run->MinValue = 0.3;
    run->MaxValue = 0.9;
    run->value = 0.57;
    run->duration = 4;
    TDAminateCtrl* mark = b.Controller();
    mark->duration = 1.5;

    // The plane's corners lie off centre, so that its name stands clear of O and A.
    // The plane α lies at the height z0: the figure lower in the view, clear of the
    // explanation above it.
    const double z0 = -1.2;
    TDPoint* e = Unlabelled(b, -2, -5, z0, "E");
    TDPoint* f = Unlabelled(b, 5, -5, z0, "F");
    TDPoint* g = Unlabelled(b, 5, 2, z0, "G");
    TDPoint* hh = Unlabelled(b, -2, 2, z0, "H");
    b.Segment(e, f);
    TDLine2P* fg = b.Segment(f, g);
    b.Segment(g, hh);
    b.Segment(hh, e);
    b.Polygon({e, f, g, hh}, kFaceBlue)->SetLabText(QStringLiteral("α"));

    TDPoint* o = b.Point(0, 0, z0, "O");
    TDPoint* p = b.Point(0, 0, z0 + 3, "P");
    TDPoint* end = Unlabelled(b, 3.5, 0, z0, "R");
    TDLine2P* ray = b.Segment(o, end);
    ray->SetPenStyle(TPenStyle::psDash);
    TDPoint* a = b.Point(2, 0, z0, "A");
    b.TraceRun(run, a, ray);
    auto* line = b.Add(new TDLinePingXing(&b.P, a, fg));
    // From A towards the back of the plane: forwards it would run through the explanation.
    line->SetLineType(QStringLiteral("射线→"));
    line->SetText(QStringLiteral("a"));
    line->SetDisplayText(QStringLiteral("a"));
    line->SetShowText(true);
    TDPoint* q = Translated(b, a, 0, 1.5, 0, "Q");

    TDLine2P* po = b.Segment(p, o);
    TDLine2P* pa = b.Segment(p, a);
    b.Segment(o, a);
    b.Segment(p, q);
    const auto plane = [&](TDLine* l1, TDLine* l2, TColor colour) {
        auto* face = b.Add(new TDPlaneLineLine(&b.P, l1, l2));
        face->ScaleX0 = face->ScaleX1 = face->ScaleY0 = face->ScaleY1 = kPlaneReach;
        face->SetBrushColor(colour);
        return face;
    };
    TDPlaneLineLine* upright = plane(po, pa, kFaceSand);
    TDPlaneLineLine* slant = plane(pa, line, kFaceGreen);
    // The three right angles.
    for (auto [p1, centre, p3] : {std::tuple{p, o, a}, std::tuple{o, a, q}, std::tuple{p, a, q}}) {
        auto* mark = b.Add(new TDAngLab(&b.P, p1, centre, p3));
        mark->ZhiJiao = true;
        mark->ShowLab = false;
    }
    auto* angle = b.Add(new TDAng(&b.P, p, a, q));

    auto* blink = b.Add(new TDAminateColor(&b.P, mark));
    blink->AminateObj.emplace_back(line);
    blink->AminateObj.emplace_back(pa);
    blink->Color1 = clBlack;
    blink->Color2 = clRed;
    blink->AminColor = true;
    blink->AminateLineColor = true;

    b.Column(kPanelLeft, kPanelTop,
             {run, mark, angle, ShowHide(b, {upright}, QStringLiteral("平面PAO")),
              ShowHide(b, {slant}, QStringLiteral("平面PAQ"))});
    // The explanation beside the panels, above the figure.
    b.Column(kNoteLeft, kPanelTop,
             {Note(b, {"三垂线定理", "平面内的一条直线，如果和这个平面的一条斜线",
                       "在平面内的射影垂直，那么它也和这条斜线垂直：", "a⊥OA ⇒ a⊥PA"})});
}

// The oblique prism ABCD-A1B1C1D1 (its lateral edges lean along AB) is cut by the plane
// through A1D1 perpendicular to the base; the piece A-E-A1, D-F-D1 moves out, along AB and
// back in, and the two parts make the right prism on the same base area and height.
void BuildObliquePrismVolume(TBuilder& b)
{
    Space(b.P);
    TDAminateCtrl* ctrl = b.Controller();
    ctrl->duration = 6;
    const double w = 1.5, h = 3, lean = 2, len = 4;
    // The base's left edge and its height: the figure lower in the view, clear of the
    // explanation above it.
    const double x0 = -3, z0 = -1;
    // The part that stays.
    TDPoint* e = b.Point(x0 + lean, -w, z0, "E");
    TDPoint* bb = b.Point(x0 + len, -w, z0, "B");
    TDPoint* c = b.Point(x0 + len, w, z0, "C");
    TDPoint* f = b.Point(x0 + lean, w, z0, "F");
    TDPoint* a1 = b.Point(x0 + lean, -w, z0 + h, "A1");
    TDPoint* b1 = b.Point(x0 + len + lean, -w, z0 + h, "B1");
    TDPoint* c1 = b.Point(x0 + len + lean, w, z0 + h, "C1");
    TDPoint* d1 = b.Point(x0 + lean, w, z0 + h, "D1");
    b.Solid({e, bb, c, f, a1, b1, c1, d1},
            {{0, 1},
             {1, 2},
             {2, 3},
             {3, 0},
             {4, 5},
             {5, 6},
             {6, 7},
             {7, 4},
             {1, 5},
             {2, 6},
             {0, 4},
             {3, 7}},
            {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}},
            kFaceBlue);
    // The piece that moves, on copies of the cut's corners.
    std::vector<TDPoint*> piece{b.Point(x0, -w, z0, "A"),
                                Unlabelled(b, x0 + lean, -w, z0, "E'"),
                                Unlabelled(b, x0 + lean, -w, z0 + h, "A1'"),
                                b.Point(x0, w, z0, "D"),
                                Unlabelled(b, x0 + lean, w, z0, "F'"),
                                Unlabelled(b, x0 + lean, w, z0 + h, "D1'")};
    b.Solid(piece, {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}, {0, 3}, {1, 4}, {2, 5}},
            {{0, 1, 2}, {3, 4, 5}, {0, 1, 4, 3}, {0, 2, 5, 3}, {1, 2, 5, 4}}, kFaceRose);
    const double out = 2 * w + 1;
    const std::vector<TDAminate*> moves{Shift(b, ctrl, piece, 0, -out, 0),
                                        Shift(b, ctrl, piece, len, 0, 0),
                                        Shift(b, ctrl, piece, 0, out, 0)};
    TakeTurns(moves);
    // The controller alone is shown: the explanation says how the piece moves.
    for (TDAminate* move : moves)
        move->SetVisible(false);
    b.Column(kPanelLeft, kPanelTop, {ctrl});
    // The moved piece's A and D come to lie on B and C: their names stand left of their
    // points, those of B and C right of theirs.
    for (TDPoint* p : {piece[0], piece[3]})
        p->LabPos = TVector4f(-p->LabPos.x(), p->LabPos.y(), p->LabPos.z(), 0);
    // The explanation beside the controller, above the figure.
    b.Column(kNoteLeft, kPanelTop,
             {Note(b, {"斜棱柱的体积", "过A1D1作垂直于底面的截面，把截下的部分",
                       "沿AB方向平移到另一侧，拼成直棱柱：", "V斜棱柱=S底·h"})});
}
