/*
 * Implements the construction, measurement and labelling commands and the menu rows that bind them
 * to their captions and identifiers. Each handler first gets the live page through LivePage and
 * does nothing when there is none. It then reads the page's selection, builds new objects with
 * page Add and redraws. A handler that may build several objects wraps the work in a TBatch, so
 * those objects share one forced snapshot instead of one each. The row tables at the end hand out
 * shared handlers, and the lambda factories pass a measurement kind or axis tag through to the
 * common measuring functions.
 */
#include "commands/ConstructionCommands.h"

#include "codec/ValueText.h"
#include "commands/CalculusCommands.h"
#include "commands/ConstructionDialogCommands.h"
#include "commands/CurveCommands.h"
#include "commands/DialogHost.h"
#include "commands/EditCommands.h"
#include "document/History.h"
#include "model/Page.h"
#include "model/SceneViewContext.h"
#include "objects/constructions/ConstructedLines.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/Intersections.h"
#include "objects/constructions/SpaceLines.h"
#include "objects/constructions/SpacePoints.h"
#include "objects/curves/Circle.h"
#include "objects/curves/Conics.h"
#include "objects/curves/ElementaryGraphs.h"
#include "objects/curves/FormulaPanel.h"
#include "objects/measures/AngleMeasures.h"
#include "objects/measures/Measurements.h"
#include "objects/points/Line2P.h"
#include "objects/points/TextOnObj.h"
#include "objects/solids/Planes.h"

#include <cmath>

namespace {

// Null when there is no document or its Active flag is off, so every command can stop with a
// single check.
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

// Snapshots suspended while several objects are built; Finish records the one forced
// snapshot (which resumes them). Left unfinished, snapshots are resumed all the same.
class TBatch {
public:
    // Suspends snapshots for as long as the batch lives. The batch must be created before the
    // first Add whose snapshot it is meant to absorb.
    explicit TBatch(TCommandContext& context) : FHistory(context.History())
    {
        FHistory.DisableBackup();
    }
    // Runs on every early return, for example the no-crossing return in ID_CROSS_POINTClick. Such
    // a path resumes snapshots without recording one.
    ~TBatch()
    {
        if (!FDone)
            FHistory.EnableBackup();
    }
    TBatch(const TBatch&) = delete;
    TBatch& operator=(const TBatch&) = delete;
    // Marks the batch done before taking the forced snapshot, so the destructor does not resume
    // snapshots a second time.
    void Finish(const QString& note)
    {
        FDone = true;
        FHistory.Backup(note, true);
    }
    // The snapshot of a command whose last built object is last, under the note the
    // page's Add gives it; none when the command built nothing.
    void Finish(const TShapeObj* last)
    {
        // With a null last, FDone stays false and the destructor only resumes snapshots, so an
        // empty command leaves no history entry.
        if (last)
            Finish(last->AddNote());
    }

private:
    THistory& FHistory;
    bool FDone = false;
};

// The selected objects in page order.
std::vector<TShapeObj*> SelectedInPageOrder(const TPage& page)
{
    // Walks the page by index, so the result follows page order and not the order in which the
    // user clicked.
    std::vector<TShapeObj*> objects;
    for (int i = 0; i < page.Count(); ++i)
        if (page.Items(i)->Selected())
            objects.push_back(page.Items(i));
    return objects;
}

// The selected objects of a class, in selection order.
template <class T>
std::vector<T*> SelectedOf(const TPage& page)
{
    std::vector<T*> objects;
    // Filters SelectList by dynamic type, so a subclass counts as its base, and objects of other
    // classes are skipped without a message.
    for (TShapeObj* obj : page.SelectList)
        if (T* t = dynamic_cast<T*>(obj))
            objects.push_back(t);
    return objects;
}

} // namespace

void DivisionPoints(TCommandContext& context, int parts)
{
    // Both the division commands and the menu rows enter here, so the live-page check is repeated
    // even when the caller has already made it.
    TPage* page = LivePage(context);
    if (!page)
        return;
    TBatch batch(context);
    // The segments and the two points are read once, before any point is built, and are reused for
    // every ratio.
    const std::vector<TDLine2P*> lines = SelectedOf<TDLine2P>(*page);
    TDPoint* p1 = page->Selected<TDPoint>(1);
    TDPoint* p2 = page->Selected<TDPoint>(2);
    // Ratios run from 1/parts up to (parts-1)/parts. With parts 3 the ratios are 1/3 and 2/3, so
    // each selected segment gets two points and the first two points get two more. A parts value
    // below 2 builds nothing, yet the note is still recorded.
    for (int i = 1; i < parts; ++i) {
        const float ratio = float(i) / float(parts);
        for (TDLine2P* line : lines)
            page->Add(new TDPointMiddle(page, line, ratio));
        if (p1 && p2)
            page->Add(new TDPointMiddle(page, p1, ratio, p2));
    }
    page->UpdateProperty();
    page->Draw();
    batch.Finish(QStringLiteral("添加中点/定比分点"));
}

void ID_MID_POINTClick(TCommandContext& context)
{
    DivisionPoints(context, 2);
}

void DengFen3NClick(TCommandContext& context)
{
    DivisionPoints(context, 3);
}

void DengFenNNClick(TCommandContext& context)
{
    if (!LivePage(context))
        return;
    // The page is checked before the question, so no dialog appears when there is no page to build
    // on.
    const std::optional<QString> answer = context.Dialogs().AskText(
        QStringLiteral("等分点"), QStringLiteral("请输入等分数：  "), QStringLiteral("4"));
    // Cancelled: the user wants no division points.
    if (!answer)
        return;
    const QString& text = *answer;
    bool ok = false;
    // Surrounding spaces are accepted: " 5 " gives 5. Input such as "4.5" or "abc" fails toInt and
    // is shown back through NotAnIntegerText.
    const int parts = text.trimmed().toInt(&ok);
    if (!ok) {
        Message(context, NotAnIntegerText(text));
        return;
    }
    // One part (or none) has no division point.
    if (parts < 2) {
        Message(context, QStringLiteral("等分数不能小于2"));
        return;
    }
    // The upper bound limits the count of points to parts-1 per selected segment.
    if (parts > kMaxDivisionParts) {
        Message(context, QStringLiteral("等分数不能大于%1").arg(kMaxDivisionParts));
        return;
    }
    DivisionPoints(context, parts);
}

namespace {

// The crossing of the first selected line with the first selected plane; null when
// either is missing.
TShapeObj* AddLinePlanePoint(TPage& page)
{
    // The first line and the first plane are taken independently of each other, so the other
    // selected objects do not matter here.
    TDLine* line = page.Selected<TDLine>(1);
    TDPlaneDrawer* plane = page.Selected<TDPlaneDrawer>(1);
    if (!line || !plane)
        return nullptr;
    return page.Add(new TDPointLinePlane(&page, line, plane));
}

} // namespace

void ID_CROSS_POINTClick(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    // Two lines take precedence over two curves. The line-plane crossing below is tried in every
    // case, whichever branch runs.
    TDLine* line1 = page->Selected<TDLine>(1);
    TDLine* line2 = page->Selected<TDLine>(2);
    TDTrace* trace1 = page->Selected<TDTrace>(1);
    TDTrace* trace2 = page->Selected<TDTrace>(2);
    TBatch batch(context);
    TShapeObj* last = nullptr;
    if (line1 && line2) {
        // Parallel lines return before anything is built, and before the line-plane crossing is
        // tried. The batch destructor then resumes snapshots without recording one.
        if (!TDPointLineLine::HasIntersectPoint(*line1, *line2)) {
            Message(context, QStringLiteral("两直线没有交点。"));
            return;
        }
        // The argument 1 is passed as it stands to the crossing's constructor.
        last = page->Add(new TDPointLineLine(page, line1, 1, line2));
    } else if (trace1 && trace2) {
        // One point is built per crossing, indexed 1 to count. With a count of 0 the message is
        // shown, but the command goes on to the line-plane case.
        const int count = TDPoint2Trace::IntersectPointCount(trace1, trace2);
        if (count == 0)
            Message(context, trace1->Text() + QStringLiteral("与") + trace2->Text() +
                                 QStringLiteral("没有交点,平面对象确保z=0"));
        for (int i = 1; i <= count; ++i)
            last = page->Add(new TDPoint2Trace(page, trace1, trace2, i));
    }
    // A line-plane crossing replaces last, so the snapshot note comes from it whenever it is
    // built.
    if (TShapeObj* crossing = AddLinePlanePoint(*page))
        last = crossing;
    page->UpdateProperty();
    page->Draw();
    batch.Finish(last);
}

void PointLinePlaneNClick(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    // A single object with no batch, so its snapshot comes from the page's Add.
    if (!AddLinePlanePoint(*page)) {
        Message(context, QStringLiteral("作直线与平面的交点时必需选中一条直线和一个平面"));
        return;
    }
    page->Draw();
}

void N51Click(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    const std::vector<TDPoint*> points = SelectedOf<TDPoint>(*page);
    // Fewer than two points gives the message. The average of a single point would only copy it.
    if (points.size() < 2) {
        Message(context, QStringLiteral("请选中两个以上的点"));
        return;
    }
    // The result is a plain TDPoint holding the averaged coordinates, so it does not follow its
    // points afterwards. For example, (0,0,0) and (2,4,0) give (1,2,0).
    float x = 0, y = 0, z = 0;
    for (TDPoint* p : points) {
        x += p->Position().x();
        y += p->Position().y();
        z += p->Position().z();
    }
    const float n = float(points.size());
    page->Add(new TDPoint(page, x / n, y / n, z / n))->Draw();
}

void N52Click(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    const std::vector<TDPoint*> points = SelectedOf<TDPoint>(*page);
    if (points.size() < 3) {
        Message(context, QStringLiteral("请选中三个以上的点"));
        return;
    }
    // The centroid is built empty and filled with the selected points in selection order before it
    // is added, so it is complete when the page takes it.
    auto* centroid = new TDPointZhongXing(page);
    for (TDPoint* p : points)
        centroid->AddPoint(p);
    page->Add(centroid)->Draw();
}

void ID_POINTONOBJClick(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    TBatch batch(context);
    TShapeObj* last = nullptr;
    // The TDLine test must come first. TDLine converts to TDTrace (see addFor below), so with the
    // tests swapped every line would get a generic trace point instead of a TDPointOnLine.
    for (TShapeObj* obj : SelectedInPageOrder(*page)) {
        if (auto* line = dynamic_cast<TDLine*>(obj))
            last = page->Add(new TDPointOnLine(page, line));
        else if (auto* trace = dynamic_cast<TDTrace*>(obj))
            last = page->Add(new TDPointOnTrace(page, trace));
    }
    page->Draw();
    batch.Finish(last);
}

// --- lines, circles and springs

void ID_LINE_CONNECTClick(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    TDPoint* p1 = page->Selected<TDPoint>(1);
    TDPoint* p2 = page->Selected<TDPoint>(2);
    if (!p1 || !p2) {
        Message(context, QStringLiteral("请选中两点"));
        return;
    }
    auto* line = new TDLine2P(page, p1, p2);
    // Makes the connection a segment. The line type is set before Add, so the page receives the
    // finished object.
    line->SetLineType(QStringLiteral("线段"));
    page->Add(line);
    page->UpdateProperty();
    page->Draw();
}

void ID_LINE_PINGXINGClick(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    TDLine* line = page->Selected<TDLine>(1);
    TDPoint* point = page->Selected<TDPoint>(1);
    // A missing line or point builds nothing and shows no message. The page is still redrawn.
    if (line && point)
        page->Add(new TDLinePingXing(page, point, line));
    page->Draw();
}

void ID_LINE_MID_ANGClick(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    TDPoint* p1 = page->Selected<TDPoint>(1);
    TDPoint* p2 = page->Selected<TDPoint>(2);
    TDPoint* p3 = page->Selected<TDPoint>(3);
    // The three points are passed in selection order. Nothing is built unless all three are
    // selected.
    if (p1 && p2 && p3)
        page->Add(new TDLinePenFen(page, p1, p2, p3));
    page->Draw();
}

void ID_LINE_QIEClick(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    TDCircle* circle = page->Selected<TDCircle>(1);
    TDPoint* point = page->Selected<TDPoint>(1);
    if (!circle || !point) {
        Message(context, QStringLiteral("请选择一个圆和一点"));
        return;
    }
    // The point counts as on the circle when it was built on this circle, when it is a 2-point
    // circle's control point, or when it is one of a 3-point circle's three points. Its position
    // is never compared.
    bool onCircle = false;
    if (auto* onTrace = dynamic_cast<TDPointOnTrace*>(point))
        onCircle = onTrace->Trace.Get() == circle;
    if (auto* c2 = dynamic_cast<TDCircle2P*>(circle))
        onCircle = onCircle || c2->ControlPoint() == point;
    if (auto* c3 = dynamic_cast<TDCircle3P*>(circle))
        for (int i = 0; i < 3; ++i)
            onCircle = onCircle || c3->Point(i) == point;
    if (onCircle) {
        Message(context, QStringLiteral("点在圆上，过该点作半径的垂线即可"));
        return;
    }
    TBatch batch(context);
    // The indices 1 and 2 pick the two tangent points. Add's result is cast back to the TDPoint
    // just built so that it can anchor a segment.
    auto* q1 = static_cast<TDPoint*>(page->Add(new TDPointCircleQie(page, point, 1, circle)));
    auto* q2 = static_cast<TDPoint*>(page->Add(new TDPointCircleQie(page, point, 2, circle)));
    // Each tangent is drawn as the segment from the outside point to its tangent point.
    page->Add(new TDLine2P(page, point, q1));
    page->Add(new TDLine2P(page, point, q2));
    page->Draw();
    batch.Finish(QStringLiteral("添加切线"));
}

namespace {

// The point lies on the line by construction or by position.
bool PointIsOnLine(TDPoint* point, TDLine* line)
{
    // The line's own test and the point's own test are tried before the checks that look at how
    // the point was built.
    if (line->PointOnLine(point) || point->PointOnLine(line))
        return true;
    // A division point lies on the line when both of its end points do. A missing end makes it not
    // count.
    if (auto* middle = dynamic_cast<TDPointMiddle*>(point))
        return middle->FPoint1.Get() && middle->FPoint2.Get() &&
               line->PointOnLine(middle->FPoint1.Get()) && line->PointOnLine(middle->FPoint2.Get());
    if (auto* foot = dynamic_cast<TDPointChuiZuToLine*>(point))
        return foot->FLine.Get() == line;
    if (auto* crossing = dynamic_cast<TDPointLineLine*>(point))
        return crossing->Line1.Get() == line || crossing->Line2.Get() == line;
    return false;
}

} // namespace

void ID_LINE_CHUIClick(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    TDPoint* point = page->Selected<TDPoint>(1);
    TDLine* line = page->Selected<TDLine>(1);
    // Three cases: a point off the line gets the foot and the segment to it. A point on the line
    // in 3D gets only a message. A point on the line in 2D gets a perpendicular segment through
    // it.
    if (point && line) {
        if (!PointIsOnLine(point, line)) {
            TBatch batch(context);
            auto* foot =
                static_cast<TDPoint*>(page->Add(new TDPointChuiZuToLine(page, point, line)));
            auto* segment = page->Add(new TDLine2P(page, point, foot));
            batch.Finish(QStringLiteral("添加点到直线的垂线段") + segment->Text());
        } else if (page->is3D()) {
            Message(context, QStringLiteral("点在直线上，3D状态下垂线不唯一，取消作垂线"));
        } else {
            TBatch batch(context);
            // The arguments 0 and 1 build two points that are the ends of the perpendicular
            // segment through the point.
            auto* right =
                static_cast<TDPoint*>(page->Add(new TDPointChuiZuOnLine(page, point, line, 0)));
            auto* left =
                static_cast<TDPoint*>(page->Add(new TDPointChuiZuOnLine(page, point, line, 1)));
            auto* segment = page->Add(new TDLine2P(page, right, left));
            batch.Finish(QStringLiteral("添加过直线上一点的垂线段") + segment->Text());
        }
    }
    page->Draw();
}

void ID_LINE_FACE_CHUIClick(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    TDPoint* point = page->Selected<TDPoint>(1);
    TDPlaneDrawer* plane = page->Selected<TDPlaneDrawer>(1);
    TDPoint* foot = nullptr;
    // A fourth selected point takes precedence over a selected plane. The foot is then
    // perpendicular to the plane of points 2 to 4, dropped from point 1.
    if (page->Selected<TDPoint>(4))
        foot = new TDPointChuiZuToFace(page, point, page->Selected<TDPoint>(2),
                                       page->Selected<TDPoint>(3), page->Selected<TDPoint>(4));
    else if (point && plane)
        foot = new TDPointChuiZuToFace(page, point, plane);
    // The foot is only created here and not yet added, so the failing case needs no cleanup on the
    // page.
    if (!foot) {
        Message(context, QStringLiteral("作垂线时必需选中四个点,即过第一个选中点作另外三点所在"
                                        "平面的垂线\r\r或选中一点和一个平面"));
        return;
    }
    TBatch batch(context);
    page->Add(foot);
    auto* segment = page->Add(new TDLine2P(page, point, foot));
    page->Draw();
    batch.Finish(QStringLiteral("添加点到平面的垂线段") + segment->Text());
}

void ID_SPRING_ADDClick(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    TDPoint* p1 = page->Selected<TDPoint>(1);
    TDPoint* p2 = page->Selected<TDPoint>(2);
    // The values 10 and 1.0 are passed to the spring as they stand.
    if (p1 && p2)
        page->Add(new TDSpring(page, p1, p2, 10, 1.0));
    else
        Message(context, QStringLiteral("请先选择两点作为弹簧起点和终点"));
    page->Draw();
}

void ID_CIRCLE_2POINTClick(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    // Only free points count: a constructed point cannot be the circle's handle.
    auto* centre = static_cast<TDPoint*>(page->Selected(QStringLiteral("TDPoint"), 1));
    auto* onCircle = static_cast<TDPoint*>(page->Selected(QStringLiteral("TDPoint"), 2));
    // A missing centre or circle point builds nothing and shows no message. The page is not
    // redrawn.
    if (centre && onCircle) {
        page->Add(new TDCircle2P(page, centre, onCircle));
        page->Draw();
    }
}

void ID_CIRCLE_R_POINTClick(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    TDMeasure* radius = page->Selected<TDMeasure>(1);
    // The measure supplies the radius, and the point is optional below. With a measure but no
    // point the command builds nothing and shows no message.
    if (!radius) {
        Message(context, QStringLiteral("请选择一点和一个变量"));
        return;
    }
    const double value = radius->DataValue();
    // The warning does not stop the command. A value of 0, or a NaN, is reported and the circle is
    // still built.
    if (!std::isfinite(value) || value <= 0)
        Message(context, QStringLiteral("半径为零或负值，圆将不能显示"));
    if (TDPoint* centre = page->Selected<TDPoint>(1))
        page->Add(new TDCircleM(page, centre, radius));
    page->Draw();
}

namespace {

void ThreePointCircle(TCommandContext& context, bool whole)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    TDPoint* p1 = page->Selected<TDPoint>(1);
    TDPoint* p2 = page->Selected<TDPoint>(2);
    TDPoint* p3 = page->Selected<TDPoint>(3);
    if (!p1 || !p2 || !p3) {
        Message(context, QStringLiteral("请选择三个点"));
        return;
    }
    auto* circle = new TDCircle3P(page, p1, p2, p3);
    // A whole circle sets its centre angle to 360 explicitly. An arc keeps the constructor's
    // default angle.
    if (whole) {
        circle->DefaultCenterAng = false;
        circle->CenterAngStr = QStringLiteral("360");
    }
    page->Add(circle);
    page->Draw();
}

} // namespace

void ID_CIRCLE_3POINTClick(TCommandContext& context)
{
    ThreePointCircle(context, true);
}

void ID_RAD_3POINTClick(TCommandContext& context)
{
    ThreePointCircle(context, false);
}

namespace {

// The curve fitted through the selected points in selection order.
void FittedCurve(TCommandContext& context, const QString& mode)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    const std::vector<TDPoint*> points = SelectedOf<TDPoint>(*page);
    if (points.size() < 3) {
        Message(context, QStringLiteral("请选择三个或以上的点"));
        return;
    }
    auto* curve = new TDTraceBezier(page);
    // The mode is set before the points are added, so the curve knows its kind from the first
    // point on.
    curve->SplineMode = mode;
    for (TDPoint* p : points)
        curve->AddPoint(p);
    page->Add(curve);
    page->Draw();
}

} // namespace

void CubicsplineNClick(TCommandContext& context)
{
    FittedCurve(context, TDTraceBezier::SplineModeCubic);
}

void BeziercurveNClick(TCommandContext& context)
{
    FittedCurve(context, TDTraceBezier::BezierMode);
}

// --- formula labels and measurements

void ID_ADD_FUN_ExpressionClick(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    TBatch batch(context);
    TShapeObj* last = nullptr;
    // Each class list is gathered separately, so the panels are built class by class, in selection
    // order within each class. The vector of TDLine* only compiles in this loop because TDLine
    // converts to TDTrace.
    const auto addFor = [page, &last](const auto& traces) {
        for (TDTrace* trace : traces)
            last = page->Add(new TDFunFx(page, trace));
    };
    addFor(SelectedOf<TDLine>(*page));
    addFor(SelectedOf<TDCircle>(*page));
    addFor(SelectedOf<TDParabola>(*page));
    addFor(SelectedOf<TDSin>(*page));
    addFor(SelectedOf<TDCos>(*page));
    addFor(SelectedOf<TDTan>(*page));
    addFor(SelectedOf<TDCtg>(*page));
    addFor(SelectedOf<TDPaoWuLine>(*page));
    addFor(SelectedOf<TDTuoYuan>(*page));
    addFor(SelectedOf<TDShuangQiLine>(*page));
    addFor(SelectedOf<TDExpLine>(*page));
    addFor(SelectedOf<TDLogLine>(*page));
    addFor(SelectedOf<TDMiExpLine>(*page));
    // A formula panel lays out its text in the property pass.
    page->UpdateProperty();
    page->Draw();
    batch.Finish(last);
}

void ID_M_DClick(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    TDPoint* p1 = page->Selected<TDPoint>(1);
    // The second object is chosen by precedence: a second point, else the first line, else the
    // first plane.
    TShapeObj* other = page->Selected<TDPoint>(2);
    if (!other)
        other = page->Selected<TDLine>(1);
    if (!other)
        other = page->Selected<TDPlaneDrawer>(1);
    if (!p1 || !other) {
        Message(context, QStringLiteral("未先择任何测量对象\r\r两点间距离：请选择两点\r\r点到直线"
                                        "距离：请选择一点和一条直线\r\r点到平面的距离：请选择"
                                        "一点和一个平面"));
        return;
    }
    page->Add(new TDd(page, p1, other));
    page->UpdateProperty();
    page->Draw();
}

void LineMeasure(TCommandContext& context, const QString& kind)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    // Every selected line gets its own measure of the same kind. The kind string is passed through
    // to TDMeasureLine unchanged.
    const std::vector<TDLine*> lines = SelectedOf<TDLine>(*page);
    if (lines.empty()) {
        // The kind only selects the wording of the empty-selection message.
        if (kind == QStringLiteral("长度"))
            Message(context, QStringLiteral("测量长度请选择一条直线"));
        else if (kind == QStringLiteral("斜率"))
            Message(context, QStringLiteral("测量斜率请选择一条直线"));
        else
            Message(context, QStringLiteral("请选择一条直线"));
        return;
    }
    TBatch batch(context);
    TShapeObj* last = nullptr;
    for (TDLine* line : lines)
        last = page->Add(new TDMeasureLine(page, line, kind));
    page->Draw();
    batch.Finish(last);
}

void ID_M_ANGClick(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    // Precedence: three points, then two lines, then two planes, then a plane with a line.
    TDPoint* p3 = page->Selected<TDPoint>(3);
    TDLine* l2 = page->Selected<TDLine>(2);
    TDPlaneNPoint* f1 = page->Selected<TDPlaneNPoint>(1);
    TDPlaneNPoint* f2 = page->Selected<TDPlaneNPoint>(2);
    if (p3) {
        TDPoint* p1 = page->Selected<TDPoint>(1);
        TDPoint* p2 = page->Selected<TDPoint>(2);
        TBatch batch(context);
        // The angle measure and its mark are built together. The snapshot note comes from the
        // angle, although the mark is added last.
        TShapeObj* angle = page->Add(new TDAng(page, p1, p2, p3));
        page->Add(new TDAngLab(page, p1, p2, p3));
        page->Draw();
        batch.Finish(angle);
        return;
    }
    if (l2) {
        // Only the three-point case uses a batch. Each branch below builds one object, whose
        // snapshot comes from Add.
        page->Add(new TDAng2L(page, page->Selected<TDLine>(1), l2));
    } else if (f2) {
        page->Add(new TDAng2F(page, f1, f2));
    } else if (f1 && page->Selected<TDLine>(1)) {
        page->Add(new TDAngFL(page, f1, page->Selected<TDLine>(1)));
    } else {
        Message(context, QStringLiteral("测算角度请按顺序选中三点，第二点为角。或选中两条直线，"
                                        "或两个平面"));
        return;
    }
    page->Draw();
}

void CircleMeasure(TCommandContext& context, const QString& kind)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    // Every selected circle gets one measure of the given kind, and the kind is passed through
    // unchanged.
    const std::vector<TDCircle*> circles = SelectedOf<TDCircle>(*page);
    if (circles.empty()) {
        Message(context, QStringLiteral("未选择测量对象，请选择一个圆"));
        return;
    }
    TBatch batch(context);
    TShapeObj* last = nullptr;
    for (TDCircle* circle : circles)
        last = page->Add(new TDMeasureCircle(page, circle, kind));
    page->Draw();
    batch.Finish(last);
}

void CoordinateMeasure(TCommandContext& context, int tag)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    // Axis k, counted from 1, maps to kAxes[k-1].
    static const char* const kAxes[] = {"x", "y", "z"};
    TBatch batch(context);
    TShapeObj* last = nullptr;
    for (TDPoint* point : SelectedOf<TDPoint>(*page))
        for (int axis = 1; axis <= 3; ++axis)
            if (tag == 10 || tag == axis) {
                last = page->Add(new TDxyz(page, point, QLatin1String(kAxes[axis - 1])));
                // Each measure is drawn as soon as it is added, and the whole page is redrawn once
                // afterwards.
                last->Draw();
            }
    page->Draw();
    batch.Finish(last);
}

// --- labels

void N58Click(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    TDPoint* p1 = page->Selected<TDPoint>(1);
    TDPoint* p2 = page->Selected<TDPoint>(2);
    TDPoint* p3 = page->Selected<TDPoint>(3);
    // Only the third point is checked. Its presence is the sign that three points were chosen in
    // order.
    if (!p3) {
        Message(context, QStringLiteral("请顺序选择三点，中间点为角所在点"));
        return;
    }
    page->Add(new TDAngLab(page, p1, p2, p3));
    page->Draw();
}

namespace {

// An attached label for every selected object of the class that has none.
template <class T>
void AddLabels(TCommandContext& context, const QString& noneSelected)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    // The check only asks whether anything is selected. When the selection holds no object of
    // class T, nothing is built, no message is shown and no snapshot is recorded.
    if (page->SelectList.empty()) {
        Message(context, noneSelected);
        return;
    }
    TBatch batch(context);
    TShapeObj* last = nullptr;
    for (TShapeObj* obj : SelectedInPageOrder(*page))
        if (T* t = dynamic_cast<T*>(obj); t && !t->HasLabel())
            last = page->Add(new TDTextOnObj(t, true, QString(), -1.0));
    page->Draw();
    batch.Finish(last);
}

} // namespace

void N168Click(TCommandContext& context)
{
    AddLabels<TDTrace>(context, QStringLiteral("未选择任何线段或曲线"));
}

void N123Click(TCommandContext& context)
{
    AddLabels<TDPoint>(context, QStringLiteral("未选择任何点"));
}

// --- the rows

namespace {

TCommandHandler Lines(const char* kind)
{
    // The kind is kept as the literal's pointer and converted from UTF-8 on each call. Only string
    // literals, with their static storage, are passed.
    return [kind](TCommandContext& c) { LineMeasure(c, QString::fromUtf8(kind)); };
}

TCommandHandler Circles(const char* kind)
{
    return [kind](TCommandContext& c) { CircleMeasure(c, QString::fromUtf8(kind)); };
}

TCommandHandler Coordinates(int tag)
{
    // The tag is captured by value, and CoordinateMeasure interprets it.
    return [tag](TCommandContext& c) { CoordinateMeasure(c, tag); };
}

} // namespace

const TCommandRows& ConstructionMenuRows()
{
    // Built once on first use and returned by reference from then on. Several rows share a handler
    // with rows of other menus.
    static const TCommandRows rows{
        {"中点", "ID_MID_POINT", "", ID_MID_POINTClick},
        {"交点", "ID_CROSS_POINT", "", ID_CROSS_POINTClick},
        {"交点(直线与平面)", "PointLinePlaneN", "", PointLinePlaneNClick},
        {"重心(自由点)", "N51", "", N51Click},
        {"重心(动态跟踪)", "N52", "", N52Click},
        {"目标上的点", "ID_POINTONOBJ", "", ID_POINTONOBJClick},
        {},
        {"连线", "ID_LINE_CONNECT", "", ID_LINE_CONNECTClick},
        {"平行线", "ID_LINE_PINGXING", "", ID_LINE_PINGXINGClick},
        {"角平分线", "ID_LINE_MID_ANG", "", ID_LINE_MID_ANGClick},
        {"切线", "ID_LINE_QIE", "", ID_LINE_QIEClick},
        {"点到直线的垂线", "ID_LINE_CHUI", "", ID_LINE_CHUIClick},
        {"点到平面的垂线", "ID_LINE_FACE_CHUI", "", ID_LINE_FACE_CHUIClick},
        {"画弹簧", "ID_SPRING_ADD", "", ID_SPRING_ADDClick},
        {},
        {"以圆心和一点划圆", "ID_CIRCLE_2POINT", "", ID_CIRCLE_2POINTClick},
        {"以圆心和半径划圆", "ID_CIRCLE_R_POINT", "", ID_CIRCLE_R_POINTClick},
        {"过三点的圆", "ID_CIRCLE_3POINT", "", ID_CIRCLE_3POINTClick},
        {"过三点的弧", "ID_RAD_3POINT", "", ID_RAD_3POINTClick},
        {},
        {"添加角标记", "N58", "", N58Click},
        {"添加线标签", "N168", "", N168Click},
        {"添加点标签", "N123", "", N123Click},
        {"插入图片", "N6", "", N6Click},
    };
    return rows;
}

const TCommandRows& DivisionMenuRows()
{
    // Both rows end in DivisionPoints, through DengFen3NClick and DengFenNNClick.
    static const TCommandRows rows{
        {"三等分", "DengFen3N", "", DengFen3NClick},
        {"n等分点", "DengFenNN", "", DengFenNNClick},
    };
    return rows;
}

const TCommandRows& CalculateMenuRows()
{
    // Several rows share one handler factory and differ only in the kind string that reaches the
    // measuring function.
    static const TCommandRows rows{
        {"添加变量", "N11", "", N11Click},
        CaculateRow(),
        {"方程", "ID_ADD_FUN_Expression", "", ID_ADD_FUN_ExpressionClick},
        {},
        {"距离", "ID_M_D", "", ID_M_DClick},
        {"长度", "ID_M_L", "", Lines("长度")},
        {"斜率", "ID_M_K", "", Lines("斜率")},
        {"倾斜角", "ID_M_LINEANG", "", Lines("倾斜角")},
        {"角度", "ID_M_ANG", "", ID_M_ANGClick},
        {},
        {"半径", "ID_M_R", "", Circles("半径")},
        {"周长", "ID_M_C", "", Circles("周长")},
        {"面积", "ID_M_AREA", "", Circles("面积")},
        {"圆心角", "ID_M_CENTERANG", "", Circles("圆心角")},
        {"弧度", "ID_M_ARC", "", Circles("弧度")},
        {"弧长", "ID_M_ARC_L", "", Circles("弧长")},
    };
    return rows;
}

const TCommandRows& CoordinateMenuRows()
{
    // These are the same four tags as the point popup, so both menus build identical measures.
    static const TCommandRows rows{
        {"坐标", "ID_M_XYZ", "", Coordinates(10)},
        {"x", "ID_M_X", "", Coordinates(1)},
        {"y", "ID_M_Y", "", Coordinates(2)},
        {"z", "ID_M_Z", "", Coordinates(3)},
    };
    return rows;
}

const TCommandRows& AxeMenuRows()
{
    // Each row is supplied by a function defined with the curve and calculus commands.
    static const TCommandRows rows{
        CustomCurveRow(),
        IntervalRow(),
        IntegralRegionRow(),
    };
    return rows;
}

const TCommandRows& FittedCurveMenuRows()
{
    // Both rows end in FittedCurve and differ only in the mode they pass.
    static const TCommandRows rows{
        {"三次样条拟合曲线(Cubicspline)", "CubicsplineN", "", CubicsplineNClick},
        {"贝塞尔曲线(Bézier curve)", "BeziercurveN", "", BeziercurveNClick},
    };
    return rows;
}

const TCommandRows& PointPopupRows()
{
    // The same handlers as the coordinate submenu, under the popup's own identifiers.
    static const TCommandRows rows{
        {"坐标", "N135", "", Coordinates(10)},
        {"x坐标", "N136", "", Coordinates(1)},
        {"y坐标", "y1", "", Coordinates(2)},
        {"z坐标", "z1", "", Coordinates(3)},
    };
    return rows;
}

const TCommandRows& LinePopupRows()
{
    // Reuses ID_POINTONOBJClick and the line-measure factory, so the popup acts on the whole
    // selection and not only on the line it was opened on.
    static const TCommandRows rows{
        {"在线上作点", "N128", "", ID_POINTONOBJClick},
        {"长度", "LineLengthN", "", Lines("长度")},
        {"斜率", "LineKN", "", Lines("斜率")},
    };
    return rows;
}
