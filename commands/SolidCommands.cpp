/*
 * Implements the plane, polygon, figure and solid menus. Each handler takes the live page from
 * LivePage and adds new objects to it. Planes and primitive solids are added without a backup
 * here. Polygons, the plane ABCD, the tetrahedron and the templates are built with the history
 * suspended and then recorded as one forced backup named after the figure. Templates come from
 * resource XML files chosen by the page's axis orientation, and the row functions build their
 * tables once, binding captions and ids to these handlers.
 */
#include "commands/SolidCommands.h"

#include "codec/CodePage.h"
#include "codec/ValueText.h"
#include "commands/CalculusCommands.h"
#include "commands/DialogHost.h"
#include "document/History.h"
#include "model/Messages.h"
#include "model/Page.h"
#include "model/SceneViewContext.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/solids/Planes.h"
#include "objects/solids/Solids.h"

#include <QFile>
#include <QVector3D>

#include <cmath>
#include <numbers>
#include <optional>

namespace {

// Null unless a document exists and is active; every handler below stops then.
TPage* LivePage(TCommandContext& context)
{
    if (!context.HasDocument() || !context.Document().Active)
        return nullptr;
    return &context.Page();
}

void Message(TCommandContext& context, const QString& text)
{
    context.View().ShowMessage(text);
}

// The selected objects of a class, in selection order.
template <class T>
std::vector<T*> SelectedOf(const TPage& page)
{
    std::vector<T*> objects;
    // dynamic_cast keeps only objects of class T or one derived from it, in SelectList order.
    for (TShapeObj* obj : page.SelectList)
        if (T* t = dynamic_cast<T*>(obj))
            objects.push_back(t);
    return objects;
}

TDPoint* AddPoint(TPage& page, const QString& name, float x, float y, float z)
{
    auto* p = static_cast<TDPoint*>(page.Add(new TDPoint(&page, x, y, z)));
    p->SetText(name);
    return p;
}

TShapeObj* AddSegment(TPage& page, TDPoint* a, TDPoint* b)
{
    return page.Add(new TDLine2P(&page, a, b));
}

// A white polygon plane through the points.
TShapeObj* AddFace(TPage& page, const std::vector<TDPoint*>& points)
{
    auto* face = new TDPlaneNPoint(&page, points);
    face->SetBrushColor(clWhite);
    return page.Add(face);
}

// The pen width of the last count objects of the page.
void WidenLast(TPage& page, int count)
{
    // The start index is clamped at 0, so a count larger than the page widens every object;
    // PlaneNClick's 9 objects with count 5 widen items 4 to 8, which are the four edges and the
    // face.
    for (int i = std::max(0, page.Count() - count); i < page.Count(); ++i)
        page.Items(i)->SetPenWidth(2);
}

// About 2.828; used as a circumradius it gives a square of side 4, since 2 * sqrt(8) * sin(45°) =
// 4.
const double kSqrt8 = std::sqrt(8.0);

} // namespace

void SwitchTo3D(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page || page->is3D())
        return;
    // A page already in 3D is left alone; otherwise the 3D view mode follows the page's YUp flag.
    context.View().D2D3Switch(page->YUp ? TD2D3ViewMode::vD3yUp : TD2D3ViewMode::vD3zUp);
}

// --- planes

void FillFaceBtnClick(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    const std::vector<TDPoint*> points = SelectedOf<TDPoint>(*page);
    // Only the count of selected points is checked here; the points enter the plane in selection
    // order.
    if (points.size() < 3) {
        Message(context, QStringLiteral("绘制平面必选定三个以上在同一平面上的点！\r\r多点选取方"
                                        "法：用鼠标逆时钟方向顺序选取多个点"));
        return;
    }
    // The plane is created empty and filled point by point, then drawn on its own rather than by
    // redrawing the page.
    auto* plane = new TDPlaneNPoint(page);
    for (TDPoint* p : points)
        plane->AddPoint(p);
    page->Add(plane);
    plane->UpdateProperty();
    plane->Draw();
}

void N13Click(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    TDLine* line = page->Selected<TDLine>(1);
    TDPoint* point = page->Selected<TDPoint>(1);
    if (!line || !point)
        return;
    const QVector3D p = point->Position().toVector3D();
    const QVector3D a = line->Va().toVector3D();
    const QVector3D d = line->Direction().toVector3D().normalized();
    // distanceToLine measures from the point itself when the direction is null.
    if (!(p.distanceToLine(a, d) >= kPointOffLine)) {
        // Reached both when the distance is below kPointOffLine and when it is NaN, since the test
        // is a negated >=.
        Message(context, QStringLiteral("一直线和直线上一点不能确定一个平面！"));
        return;
    }
    page->Add(new TDPlanePointLine(page, point, line));
    page->Draw();
}

void N19Click(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    TDLine* line = page->Selected<TDLine>(1);
    TDPoint* point = page->Selected<TDPoint>(1);
    // Without both a line and a point nothing is added, but the page is still redrawn.
    if (line && point)
        page->Add(new TDPlanePointChuiLine(page, point, line));
    page->Draw();
}

void N66Click(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    TDLine* line1 = page->Selected<TDLine>(1);
    TDLine* line2 = page->Selected<TDLine>(2);
    // The two lines are taken from the selection as they are; whether they are parallel or
    // intersecting is not checked here.
    if (line1 && line2)
        page->Add(new TDPlaneLineLine(page, line1, line2));
    page->Draw();
}

// --- polygons

void AddnShape(TCommandContext& context, int n, float r)
{
    TPage* page = LivePage(context);
    // Counts outside kMinPolygonSides to kMaxPolygonSides add nothing and record no backup.
    if (!page || n < kMinPolygonSides || n > kMaxPolygonSides)
        return;
    const bool yUp = page->is3D() && page->YUp;
    // Suspended so that each point and segment does not become its own undo step; the backup at
    // the end names the polygon.
    THistory::TSuspend suspend(context.History());
    // Even counts put an edge at the bottom (a multiple of 4) or a vertex on the x axis;
    // odd counts a vertex at the top.
    double start = n % 4 == 0 ? -(360.0 / n) / 2 : n % 2 == 1 ? -90.0 : 0.0;
    // For n = 4 the start is -45°, for 5 it is -90° and for 6 it is 0°, and with r = sqrt(8) the
    // square's vertices land on (±2, ±2). On a y-up page the start turns half a turn and the
    // points lie in the x-z plane.
    if (yUp)
        start -= 180;
    std::vector<TDPoint*> points;
    for (int i = 0; i < n; ++i) {
        // The negated factor makes successive vertices run clockwise: for n = 4, i = 0 gives 45°
        // and (2, 2), and i = 1 gives -45° and (2, -2).
        const double theta = (start + i * 360.0 / n) * (-std::numbers::pi / 180);
        const float x = r * float(std::cos(theta));
        const float y = r * float(std::sin(theta));
        auto* p = yUp ? new TDPoint(page, x, 0, y) : new TDPoint(page, x, y, 0);
        points.push_back(static_cast<TDPoint*>(page->Add(p)));
    }
    for (int i = 0; i + 1 < n; ++i)
        AddSegment(*page, points[std::size_t(i)], points[std::size_t(i + 1)]);
    // The last segment closes the outline, so n points give n edges.
    AddSegment(*page, points.back(), points.front());
    page->UpdateProperty();
    page->Draw();
    context.History().Backup(QStringLiteral("添加") + QString::number(n) + QStringLiteral("多边形"),
                             true);
}

void n27Click(TCommandContext& context)
{
    if (!LivePage(context))
        return;
    const QString caption = QStringLiteral("n边形");
    // Either box cancelled: the user wants no polygon.
    const std::optional<QString> sides = context.Dialogs().AskText(
        caption, QStringLiteral("请输入边数...         "), QStringLiteral("6"));
    // A cancelled dialog returns no value and ends the command quietly, while an empty answer is
    // reported.
    if (!sides)
        return;
    if (sides->isEmpty()) {
        Message(context, QStringLiteral("没有输入边数!"));
        return;
    }
    const std::optional<QString> radius = context.Dialogs().AskText(
        caption, QStringLiteral("请输入半径...         "), FloatToText(kSqrt8));
    if (!radius)
        return;
    if (radius->isEmpty()) {
        Message(context, QStringLiteral("没有输入半径!"));
        return;
    }
    bool ok = false;
    int n = sides->trimmed().toInt(&ok);
    // Text that is not an integer falls back to 4 sides, and a non-numeric or infinite radius
    // falls back to sqrt(8); answers "abc" and "x" thus give the square of side 4.
    if (!ok)
        n = 4;
    double r = radius->trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(r))
        r = kSqrt8;
    // The range is checked after the fallback, so only a readable count outside the limits is
    // refused.
    if (n < kMinPolygonSides || n > kMaxPolygonSides) {
        Message(context,
                QStringLiteral("边数必须在%1到%2之间").arg(kMinPolygonSides).arg(kMaxPolygonSides));
        return;
    }
    AddnShape(context, n, float(r));
}

// --- figures

void PlaneNClick(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    // The nine objects below become one undo step.
    THistory::TSuspend suspend(context.History());
    // A square of side 6, centred on the origin in the y = 0 plane; the page is not switched to 3D
    // here.
    TDPoint* a = AddPoint(*page, QStringLiteral("A"), -3, 0, -3);
    TDPoint* b = AddPoint(*page, QStringLiteral("B"), -3, 0, 3);
    TDPoint* c = AddPoint(*page, QStringLiteral("C"), 3, 0, 3);
    TDPoint* d = AddPoint(*page, QStringLiteral("D"), 3, 0, -3);
    AddSegment(*page, a, b);
    AddSegment(*page, b, c);
    AddSegment(*page, c, d);
    AddSegment(*page, d, a);
    AddFace(*page, {a, b, c, d});
    // Widens the four edges and the face; the four points keep their width.
    WidenLast(*page, 5);
    page->Draw();
    page->UpdateProperty();
    context.History().Backup(QStringLiteral("添加平面ABCD"), true);
}

void FourFaceBulkClick(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    THistory::TSuspend suspend(context.History());
    // Switched to 3D first, and YUp is read afterwards to decide which axis is the height.
    SwitchTo3D(context);
    const bool yUp = page->YUp;
    const float a = 8;
    // With edge a = 8, r = 8/1.732 ≈ 4.62 is the base's circumradius, and k·a ≈ 6.53 is the height
    // of a regular tetrahedron.
    const float r = 8 / 1.732f;
    const float k = std::sqrt(2.0f / 3.0f);
    const auto place = [yUp](float x, float y, float z) {
        // On a z-up page the second and third coordinates swap, so the height runs along z.
        return yUp ? TVector4f(x, y, z, 1) : TVector4f(x, z, y, 1);
    };
    const auto corner = [&](float degrees) {
        const float phi = degrees * float(std::numbers::pi) / 180;
        // The base sits at -h/3 and the apex at 2h/3, about -2.18 and 4.35, which puts the
        // centroid at the origin.
        return place(r * std::cos(phi), -(1.0f / 3) * k * a, r * std::sin(phi));
    };
    const auto add = [page](const char* name, const TVector4f& v) {
        return AddPoint(*page, QString::fromUtf8(name), v.x(), v.y(), v.z());
    };
    TDPoint* p = add("P", place(0, (2.0f / 3) * k * a, 0));
    // Corners at 150°, 30° and -90° are 120° apart, so the base is equilateral.
    TDPoint* pa = add("A", corner(150));
    TDPoint* pb = add("B", corner(30));
    TDPoint* pc = add("C", corner(-90));
    AddSegment(*page, p, pa);
    AddSegment(*page, p, pb);
    AddSegment(*page, p, pc);
    AddSegment(*page, pa, pb);
    AddSegment(*page, pb, pc);
    AddSegment(*page, pc, pa);
    // The faces turn their fronts outwards in either orientation.
    if (yUp) {
        AddFace(*page, {p, pa, pb});
        AddFace(*page, {p, pb, pc});
        AddFace(*page, {p, pc, pa});
        AddFace(*page, {pc, pb, pa});
    } else {
        AddFace(*page, {p, pb, pa});
        AddFace(*page, {p, pc, pb});
        AddFace(*page, {p, pa, pc});
        AddFace(*page, {pc, pa, pb});
    }
    // Of the 14 objects, the last 7 are the base edges AB, BC and CA and the four faces; the edges
    // from P keep their width.
    WidenLast(*page, 7);
    page->UpdateProperty();
    page->Draw();
    context.History().Backup(QStringLiteral("添加四面体P-ABC"), true);
}

QString TemplateCaption(TSolidTemplate which)
{
    switch (which) {
    case TSolidTemplate::Cube:
        return QStringLiteral("正方体");
    case TSolidTemplate::Pyramid:
        return QStringLiteral("四棱锥");
    case TSolidTemplate::Frustum:
        return QStringLiteral("棱台");
    case TSolidTemplate::Cylinder:
        return QStringLiteral("圆柱");
    case TSolidTemplate::Cone:
        return QStringLiteral("圆锥");
    case TSolidTemplate::ConeFrustum:
        return QStringLiteral("圆台");
    case TSolidTemplate::Ball:
        return QStringLiteral("球体");
    }
    // Reached only for a value outside the enumerators, and the caption is then empty.
    return {};
}

QString TemplateResource(TSolidTemplate which, bool yUp)
{
    // The cube and the ball use one file for either orientation, and the others add the suffix; a
    // cone on a y-up page reads ":/templates/cone-yup.xml".
    const QString axis = yUp ? QStringLiteral("-yup") : QStringLiteral("-zup");
    const QString stem = QStringLiteral(":/templates/");
    switch (which) {
    case TSolidTemplate::Cube:
        return stem + QStringLiteral("cube.xml");
    case TSolidTemplate::Ball:
        return stem + QStringLiteral("ball.xml");
    case TSolidTemplate::Pyramid:
        return stem + QStringLiteral("pyramid") + axis + QStringLiteral(".xml");
    case TSolidTemplate::Frustum:
        return stem + QStringLiteral("frustum") + axis + QStringLiteral(".xml");
    case TSolidTemplate::Cylinder:
        return stem + QStringLiteral("cylinder") + axis + QStringLiteral(".xml");
    case TSolidTemplate::Cone:
        return stem + QStringLiteral("cone") + axis + QStringLiteral(".xml");
    case TSolidTemplate::ConeFrustum:
        return stem + QStringLiteral("conefrustum") + axis + QStringLiteral(".xml");
    }
    return {};
}

void InsertTemplate(TCommandContext& context, TSolidTemplate which)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    QFile file(TemplateResource(which, page->YUp));
    if (!file.open(QIODevice::ReadOnly)) {
        // A missing or unreadable file is reported with the figure's caption, and nothing changes.
        context.Ui().ReportError(QStringLiteral("找不到模板") + TemplateCaption(which));
        return;
    }
    // The resource is read as UTF-8 and converted to code page 936 before loading.
    const QByteArray text = Utf8ToCodePage936(file.readAll());
    THistory::TSuspend suspend(context.History());
    // Only the cube passes true as the loader's second argument, and it skips the switch to 3D
    // afterwards.
    const bool ownView = which == TSolidTemplate::Cube;
    try {
        page->LoadPagefromString(text, ownView, false);
    } catch (...) {
        context.Ui().ReportError(CurrentExceptionText());
        // A failed load returns before the backup, so nothing is recorded.
        return;
    }
    if (!ownView)
        SwitchTo3D(context);
    context.History().Backup(QStringLiteral("添加") + TemplateCaption(which), true);
}

// --- primitive solids

namespace {

// Switches to 3D before adding, and records no backup.
void AddSolid(TCommandContext& context, TDSolid* (*make)(TPage*))
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    SwitchTo3D(context);
    page->Add(make(page));
    page->UpdateProperty();
    page->Draw();
}

// Instantiated per solid class, giving a plain function pointer that AddSolid can take.
template <class T>
TDSolid* Make(TPage* page)
{
    return new T(page);
}

} // namespace

void SolidCubeNClick(TCommandContext& context)
{
    AddSolid(context, Make<TDCube>);
}

void SolidLengZhuiNClick(TCommandContext& context)
{
    AddSolid(context, Make<TDLengZhui>);
}

void SolidYuanZhuNClick(TCommandContext& context)
{
    AddSolid(context, Make<TDCylinder>);
}

void SolidYuanZhuiNClick(TCommandContext& context)
{
    // Built from the same class as the cylinder, with the arguments 0, 1.5 and 3.5 instead of its
    // defaults; the next handler uses 1, 3 and 3.
    AddSolid(context, [](TPage* page) -> TDSolid* { return new TDCylinder(page, 0, 1.5f, 3.5f); });
}

void SolidYuanTaiNClick(TCommandContext& context)
{
    AddSolid(context, [](TPage* page) -> TDSolid* { return new TDCylinder(page, 1, 3, 3); });
}

void SolidKongXingYuanZhuNClick(TCommandContext& context)
{
    AddSolid(context, Make<TDAnnulus>);
}

void SolidQiuNClick(TCommandContext& context)
{
    AddSolid(context, Make<TDSphere>);
}

void Solid12FaceNClick(TCommandContext& context)
{
    AddSolid(context, Make<TDFace12>);
}

void Solid20FaceNClick(TCommandContext& context)
{
    AddSolid(context, Make<TDFace20>);
}

// --- the rows

namespace {

TCommandHandler Polygon(int n, double r)
{
    // Captures the count and radius by value, so each polygon row keeps its own figure; the
    // triangle uses radius 3 and the others sqrt(8).
    return [n, r](TCommandContext& c) { AddnShape(c, n, float(r)); };
}

TCommandHandler Template(TSolidTemplate which)
{
    // Captures the template by value; the file is chosen at click time from the page's YUp.
    return [which](TCommandContext& c) { InsertTemplate(c, which); };
}

} // namespace

const TCommandRows& PlaneMenuRows()
{
    // Static, so the table and the rows from RuledSurfaceRow and RevolutionRow are built on the
    // first call only.
    static const TCommandRows rows{
        {"过不在同一直线上三个点（n个点）的平面", "N7", "", FillFaceBtnClick},
        {"过一条直线和直线外一点的平面", "N13", "", N13Click},
        {"过一点并且垂直于一条直线的平面", "N19", "", N19Click},
        {"过两条平行或相交直线的平面", "N66", "", N66Click},
        {},
        // The ruled-surface dialog opens here, to create a surface.
        RuledSurfaceRow(),
        // The solid-of-revolution dialog opens here, to create a solid.
        RevolutionRow(),
    };
    return rows;
}

const TCommandRows& SolidMenuRows()
{
    static const TCommandRows rows{
        {"长方体", "SolidCubeN", "", SolidCubeNClick},
        {"正n棱锥", "SolidLengZhuiN", "", SolidLengZhuiNClick},
        {"圆柱", "SolidYuanZhuN", "", SolidYuanZhuNClick},
        {"圆锥", "SolidYuanZhuiN", "", SolidYuanZhuiNClick},
        {"圆台", "SolidYuanTaiN", "", SolidYuanTaiNClick},
        {"圆柱(空心)", "SolidKongXingYuanZhuN", "", SolidKongXingYuanZhuNClick},
        {"球", "SolidQiuN", "", SolidQiuNClick},
        {"正十二面体", "Solid12FaceN", "", Solid12FaceNClick},
        {"正二十面体", "Solid20FaceN", "", Solid20FaceNClick},
    };
    return rows;
}

const TCommandRows& ConstructionSolidRows()
{
    // The same handlers as SolidMenuRows, under another set of ids.
    static const TCommandRows rows{
        {"长方体", "N20", "", SolidCubeNClick},
        {"正n棱锥", "n68", "", SolidLengZhuiNClick},
        {"圆柱", "N187", "", SolidYuanZhuNClick},
        {"圆锥", "N188", "", SolidYuanZhuiNClick},
        {"圆台", "N189", "", SolidYuanTaiNClick},
        {"圆柱(空心)", "N190", "", SolidKongXingYuanZhuNClick},
        {"球", "N191", "", SolidQiuNClick},
        {"正十二面体", "N192", "", Solid12FaceNClick},
        {"正二十面体", "N193", "", Solid20FaceNClick},
    };
    return rows;
}

const TCommandRows& PolygonMenuRows()
{
    static const TCommandRows rows{
        {"正三角形", "N21", "", Polygon(3, 3)},
        {"正四边形", "N22", "", Polygon(4, kSqrt8)},
        {"正五边形", "N24", "", Polygon(5, kSqrt8)},
        {"正六边形", "N26", "", Polygon(6, kSqrt8)},
        {"正n边形", "n27", "", n27Click},
    };
    return rows;
}

const TCommandRows& SpaceFigureMenuRows()
{
    static const TCommandRows rows{
        {"平面", "PlaneN", "", PlaneNClick},
        {"四面体", "FourFaceBulk", "", FourFaceBulkClick},
        {},
        {"正方体", "Bulk", "", Template(TSolidTemplate::Cube)},
        {"四棱锥", "LengZhui4", "", Template(TSolidTemplate::Pyramid)},
        {"棱台", "LengTaiN", "", Template(TSolidTemplate::Frustum)},
        {"圆柱", "YuanZhuN", "", Template(TSolidTemplate::Cylinder)},
        {"圆锥", "YuanZhuiN", "", Template(TSolidTemplate::Cone)},
        {"圆台", "YuanTaiN", "", Template(TSolidTemplate::ConeFrustum)},
        {"球体", "BallN", "", Template(TSolidTemplate::Ball)},
    };
    return rows;
}

const TCommandRow& FillFaceRow()
{
    // Shares its handler with the N7 row of the plane menu.
    static const TCommandRow row{"填充平面", "ID_FACE_FILL", "", FillFaceBtnClick};
    return row;
}
