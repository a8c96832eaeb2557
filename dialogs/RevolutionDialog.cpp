/*
 * Drives the solid-of-revolution dialog as a presenter over weak handles. Show loads an existing
 * solid or prepares a new one, the bind methods fill the profile (points or a curve) and the axis
 * from the page's selection, and Commit checks the fields before it creates or edits the solid.
 * BindPoints clears any bound curve, but BindTrace leaves earlier points in place, and Commit then
 * takes the curve first. A commit's changes happen between BeginCommit and RecordCommit, under a
 * suspended history, with a note starting 添加 or 编辑.
 */
#include "dialogs/RevolutionDialog.h"

#include "codec/ValueText.h"
#include "document/History.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/solids/Revolution.h"

#include <algorithm>

namespace {

// Shown as the axis text when no axis line is bound, since a null axis stands for the y axis.
const QString kYAxis = QStringLiteral("y轴");
// Closer than this to the axis a profile point describes no circle.
constexpr float kOnAxis = 1e-4f;

// Measures the point's distance from the axis line by removing the part of (point - Va) along the
// unit direction. For example, Va at the origin, direction (0,1,0) and point (3,2,0) leave
// (3,0,0), of length 3, so the point is not on the axis. A null axis, the y-axis case, always
// answers false, so every profile point then gets a circle.
bool OnAxis(const TDPoint& p, const TDLine* axis)
{
    if (!axis)
        return false;
    const QVector3D d = axis->Direction().toVector3D().normalized();
    const QVector3D v = p.Position().toVector3D() - axis->Va().toVector3D();
    return (v - QVector3D::dotProduct(v, d) * d).length() < kOnAxis;
}

} // namespace

const QString& TRevolutionDialog::ObjPrompt()
{
    static const QString prompt = QStringLiteral("从顺序选择点后绑定");
    return prompt;
}

TDRotateCube* TRevolutionDialog::Solid() const
{
    return Resolve(FRotateCube);
}

// Drops the handles whose points have gone, so the result can be shorter than RotatePoints but
// keeps the bound order.
std::vector<TDPoint*> TRevolutionDialog::LivePoints() const
{
    std::vector<TDPoint*> points;
    for (const auto& p : RotatePoints)
        if (TDPoint* point = Resolve(p))
            points.push_back(point);
    return points;
}

// FModifyMode records whether a solid was given, so Refresh can later close the dialog when that
// solid has gone. In create mode the state keeps its defaults apart from the caption.
void TRevolutionDialog::Show(TDRotateCube* solid)
{
    FRotateCube.Reset(solid);
    FModifyMode = solid != nullptr;
    State.BindEnabled = !solid;
    if (!solid) {
        State.Caption = QStringLiteral("创建旋转体");
        return;
    }
    State.Caption = QStringLiteral("修改旋转体");
    State.StarAng = FloatToText(RoundTo(solid->StarAng, 2));
    State.RotateAng = FloatToText(RoundTo(solid->RotateAng, 2));
    RotateAxis.Reset(solid->LiveAxis());
    State.RotateLine = solid->RotateFace;
    const TDLine* axis = Resolve(RotateAxis);
    State.AxisText = axis ? axis->Text() : kYAxis;
    // Only the profile of the solid's own kind is loaded; for any other kind ObjText stays as it
    // was.
    if (auto* byPoints = dynamic_cast<TDRotateCubeByPoints*>(solid)) {
        RotatePoints = byPoints->PointD;
        State.ObjText = byPoints->PointsText();
    } else if (auto* byTrace = dynamic_cast<TDRotateCubeByTrace*>(solid)) {
        RotateTrace.Reset(byTrace->Trace.Get());
        const TDTrace* trace = Resolve(RotateTrace);
        State.ObjText = trace ? trace->Text() : QString();
    }
}

// A null point is skipped; the names are joined with no separator.
void TRevolutionDialog::AddPoint(TDPoint* point)
{
    if (!point)
        return;
    RotatePoints.emplace_back(point);
    State.ObjText += point->Text();
}

void TRevolutionDialog::BindPoints()
{
    const TPage* page = Page();
    if (!page)
        return;
    // Refused when Selected<TDPoint>(1) finds no point, even if segments are selected; the old
    // profile is then kept.
    if (!page->Selected<TDPoint>(1)) {
        Message(QStringLiteral("请选择平面上一个或多个点作为旋转对象。 "));
        return;
    }
    // Clears the curve as well as the old points, so the new points are the only profile.
    RotateTrace.Reset();
    RotatePoints.clear();
    State.ObjText.clear();
    // Walking SelectList keeps the selection order, which becomes the profile order.
    for (TShapeObj* obj : page->SelectList) {
        if (auto* point = dynamic_cast<TDPoint*>(obj)) {
            AddPoint(point);
        } else if (auto* segment = dynamic_cast<TDLine2P*>(obj)) {
            // The ends of a selected segment, unless they are selected themselves.
            for (TDPoint* end : {segment->StarPoint(), segment->EndPoint()})
                if (end && !end->Selected())
                    AddPoint(end);
        }
    }
}

void TRevolutionDialog::BindTrace()
{
    const TPage* page = Page();
    TDTrace* trace = page ? page->Selected<TDTrace>(1) : nullptr;
    if (!trace) {
        Message(QStringLiteral("请选择平面上选定一条曲线"));
        return;
    }
    // RotatePoints stays as it was, but Commit uses the curve first when both are bound.
    RotateTrace.Reset(trace);
    State.ObjText = trace->Text();
}

void TRevolutionDialog::BindAxis()
{
    const TPage* page = Page();
    TDLine* line = page ? page->Selected<TDLine>(1) : nullptr;
    if (!line) {
        Message(QStringLiteral("请选择一条直线作为旋转体转轴"));
        return;
    }
    RotateAxis.Reset(line);
    State.AxisText = line->Text();
}

void TRevolutionDialog::BindYAxis()
{
    RotateAxis.Reset();
    State.AxisText = kYAxis;
}

// Closes only in edit mode, when the edited solid has gone; a create dialog stays open without a
// solid.
bool TRevolutionDialog::Refresh()
{
    if (Closed())
        return false;
    if (FModifyMode && !Solid())
        Close();
    return !Closed();
}

bool TRevolutionDialog::Commit()
{
    if (!Refresh() || !Page())
        return false;
    if (State.StarAng.isEmpty()) {
        Message(QStringLiteral("请输入起点角"));
        return false;
    }
    if (State.RotateAng.isEmpty()) {
        Message(QStringLiteral("请输入旋转角"));
        return false;
    }
    TDTrace* trace = Resolve(RotateTrace);
    const std::vector<TDPoint*> points = LivePoints();
    // A profile whose objects have all gone counts as none.
    const bool bound = FModifyMode || trace || !points.empty();
    // The prompt text counts as empty, and in edit mode the handles need not still be alive.
    if (State.ObjText.isEmpty() || State.ObjText == ObjPrompt() || !bound) {
        Message(QStringLiteral("请在画板中选择旋转体控制点或曲线"));
        return false;
    }
    // A number that does not parse ends the commit here, before anything changed, with no message
    // from this method.
    const std::optional<double> star = ParseFloat(State.StarAng);
    if (!star)
        return false;
    const std::optional<double> sweep = ParseFloat(State.RotateAng);
    if (!sweep)
        return false;
    TPage& page = *Page();
    THistory& history = Services().History();
    TDRotateCube* solid = Solid();
    TDLine* axis = Resolve(RotateAxis);
    QString verb = QStringLiteral("编辑");
    {
        BeginCommit();
        // The suspend lasts to the end of this block, so it ends before RecordCommit.
        THistory::TSuspend suspend(history);
        TDRotateCubeByPoints* newByPoints = nullptr;
        if (!solid) {
            verb = QStringLiteral("添加");
            if (trace) {
                solid = new TDRotateCubeByTrace(&page, trace);
            } else {
                // The index text of the points still on the page, built now.
                QString data;
                // Each index is followed by a dash, so points with indices 4 and 7 give 4-7-.
                for (const TDPoint* p : points)
                    data += QString::number(p->Index()) + QLatin1Char('-');
                newByPoints = new TDRotateCubeByPoints(&page, data);
                solid = newByPoints;
            }
            page.Add(solid);
        }
        solid->StarAng = *star;
        solid->RotateAng = *sweep;
        solid->Axis.Reset(axis);
        solid->RotateFace = State.RotateLine;
        // Circles are added only for a newly created solid of points. An edit or a curve solid
        // gets none, and points on the axis are skipped because they describe no circle.
        if (newByPoints) {
            for (TDPoint* p : points) {
                if (OnAxis(*p, axis))
                    continue;
                auto* circle = new TDCircleRotate(&page, p, newByPoints);
                circle->BrushStyle = TBrushStyle::bsClear;
                page.Add(circle);
            }
        }
        page.UpdateProperty();
        page.Draw();
    }
    RecordCommit(verb + QStringLiteral("旋转体") + solid->Text());
    Close();
    return true;
}
