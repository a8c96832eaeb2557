/*
 * Two dialog presenters bind page objects through weak handles and write them into a new or edited
 * surface object only on commit. The integral region keeps four handles, two curves and two
 * points. Each is filled by its row's bind or by a view pick into the focused row, and ShowFields
 * turns it into the object's text or a prompt. The ruled surface keeps a first object (a point or
 * a curve) and a second curve, and writes their texts into the state as they are bound. Each
 * Commit calls Refresh, checks every handle and the step count, changes the page inside a
 * suspended history, records one undo step and closes.
 */
#include "dialogs/SurfaceDialogs.h"

#include "document/History.h"
#include "objects/calculus/Integrals.h"
#include "objects/points/Point.h"
#include "objects/points/Trace.h"

namespace {

const QString kChoose = QStringLiteral("在画板中选择");
const char* const kUpDownLabels[] = {"上界曲线", "下界曲线", "左起点", "右终点"};
const char* const kLeftRightLabels[] = {"左界曲线", "右界曲线", "上起点", "下终点"};
} // namespace

// --- integral region

TIntegralRegionDialog::TIntegralRegionDialog(TDialogServices& services) : TDialogPresenter(services)
{
    // Fills the labels and prompts of the up-down mode, so a dialog looked at before Show already
    // has its four rows.
    ChooseMode(true);
}

// With a region, the handles, the step count, the fill and the mode are copied from it. With null,
// only NText and AutoN are reset; the handles and the mode stay as they were.
void TIntegralRegionDialog::Show(TDPlaneJiFen* region)
{
    FJiFen.Reset(region);
    // FEditing makes Refresh close the dialog once the edited region has gone; a dialog creating a
    // region never closes that way.
    FEditing = region != nullptr;
    if (region) {
        Curve1.Reset(region->CurveTop.Get());
        Curve2.Reset(region->CurveBottom.Get());
        Point1.Reset(region->PointL.Get());
        Point2.Reset(region->PointR.Get());
        State.NText = QString::number(region->n);
        State.AutoN = region->AutoN;
        State.Fill = region->BrushStyle == TBrushStyle::bsSolid;
        State.UpDown = region->UpDown;
    } else {
        State.NText = QStringLiteral("40");
        State.AutoN = true;
    }
    // Runs last so the labels follow the mode just loaded and the fields show the bound objects.
    ChooseMode(State.UpDown);
}

void TIntegralRegionDialog::ChooseMode(bool upDown)
{
    State.UpDown = upDown;
    // Both label tables have four entries in TRegionRow order, so entry i labels row i in either
    // mode.
    const char* const* labels = upDown ? kUpDownLabels : kLeftRightLabels;
    for (int i = 0; i < 4; ++i)
        State.Labels[i] = QString::fromUtf8(labels[i]);
    ShowFields();
}

void TIntegralRegionDialog::ShowFields()
{
    // Resolve gives null for an unbound handle or one whose object has left the page. Such a row
    // shows kChoose followed by its label, e.g. 在画板中选择上界曲线.
    const TShapeObj* bound[] = {Resolve(Curve1), Resolve(Curve2), Resolve(Point1), Resolve(Point2)};
    for (int i = 0; i < 4; ++i)
        State.Fields[i] = bound[i] ? bound[i]->Text() : kChoose + State.Labels[i];
}

void TIntegralRegionDialog::SetSelectObj(TShapeObj* Obj)
{
    // A curve is tried first. A pick that is neither a curve nor a point, or whose kind does not
    // match the focused row (a point while Top has the focus), binds nothing but still refreshes
    // the fields.
    if (auto* curve = dynamic_cast<TDTrace*>(Obj)) {
        if (State.Focus == TRegionRow::Top)
            Curve1.Reset(curve);
        else if (State.Focus == TRegionRow::Bottom)
            Curve2.Reset(curve);
    } else if (auto* point = dynamic_cast<TDPoint*>(Obj)) {
        if (State.Focus == TRegionRow::Left)
            Point1.Reset(point);
        else if (State.Focus == TRegionRow::Right)
            Point2.Reset(point);
    }
    ShowFields();
}

void TIntegralRegionDialog::Bind(TRegionRow row)
{
    // Without a page the bind does nothing and shows no message.
    const TPage* page = Page();
    if (!page)
        return;
    switch (row) {
    case TRegionRow::Top:
    case TRegionRow::Bottom: {
        // Selected<TDTrace>(1) is the first selected curve, so with several curves selected the
        // earliest one is bound.
        TDTrace* curve = page->Selected<TDTrace>(1);
        if (!curve) {
            Message(row == TRegionRow::Top ? QStringLiteral("请选择一条直线(或曲线)作为上界")
                                           : QStringLiteral("请选择一条直线(或曲线)作为下界"));
            return;
        }
        (row == TRegionRow::Top ? Curve1 : Curve2).Reset(curve);
        break;
    }
    case TRegionRow::Left:
    case TRegionRow::Right: {
        TDPoint* point = page->Selected<TDPoint>(1);
        if (!point) {
            Message(row == TRegionRow::Left ? QStringLiteral("请选择一个点作为左起点")
                                            : QStringLiteral("请选择一个点作为右终"));
            return;
        }
        (row == TRegionRow::Left ? Point1 : Point2).Reset(point);
        break;
    }
    // None has no handle, so it returns without refreshing the fields.
    case TRegionRow::None:
        return;
    }
    ShowFields();
}

bool TIntegralRegionDialog::Refresh()
{
    // A closed dialog answers false at once, which also stops Commit.
    if (Closed())
        return false;
    // Only an edit dialog depends on its region. Otherwise the fields are refreshed, since bound
    // curves or points may have gone from the page.
    if (FEditing && !Region())
        Close();
    else
        ShowFields();
    return !Closed();
}

bool TIntegralRegionDialog::Commit()
{
    // Refresh runs first, so a region deleted in the meantime closes the dialog instead of being
    // written to.
    if (!Refresh() || !Page())
        return false;
    TPage& page = *Page();
    TDTrace* top = Resolve(Curve1);
    TDTrace* bottom = Resolve(Curve2);
    TDPoint* left = Resolve(Point1);
    TDPoint* right = Resolve(Point2);
    // The handles are checked in row order and the first missing one gives the message; nothing
    // has changed yet.
    if (!top) {
        Message(QStringLiteral("请在画板中选择上(右)界曲线"));
        return false;
    }
    if (!bottom) {
        Message(QStringLiteral("请在画板中选择下(左)界曲线"));
        return false;
    }
    if (!left) {
        Message(QStringLiteral("请在画板中选择左(下)起点"));
        return false;
    }
    if (!right) {
        Message(QStringLiteral("请在画板中选择右(上)终点 "));
        return false;
    }
    if (State.NText.isEmpty()) {
        Message(QStringLiteral("未输入等分数"));
        return false;
    }
    // A text that does not parse as an integer ends the commit here with the page unchanged.
    const std::optional<int> n = ParseInteger(State.NText);
    if (!n)
        return false;
    THistory& history = Services().History();
    // After Refresh, a null Region() means a new region: an edit dialog whose region has gone has
    // already closed.
    TDPlaneJiFen* region = Region();
    // Becomes 添加 when a region is created, so the undo label tells adding from editing.
    QString verb = QStringLiteral("编辑");
    {
        // All changes between BeginCommit and RecordCommit happen while the history is suspended,
        // and together they form the one undo step.
        BeginCommit();
        THistory::TSuspend suspend(history);
        if (!region) {
            // The new region is added to the page before its handles and fields are set.
            region = new TDPlaneJiFen(&page);
            page.Add(region);
            verb = QStringLiteral("添加");
        }
        region->CurveTop.Reset(top);
        region->CurveBottom.Reset(bottom);
        region->PointL.Reset(left);
        region->PointR.Reset(right);
        region->n = *n;
        region->AutoN = State.AutoN;
        region->UpDown = State.UpDown;
        region->BrushStyle = State.Fill ? TBrushStyle::bsSolid : TBrushStyle::bsClear;
        // The strips are laid out by the property pass: without it the region would show
        // only at the next one.
        page.UpdateProperty();
        page.Draw();
    }
    // The undo label is the verb, 积分区域 and the region's text, e.g. 添加积分区域 followed by the new
    // region's text.
    RecordCommit(verb + QStringLiteral("积分区域") + region->Text());
    Close();
    return true;
}

// --- ruled surface

void TRuledSurfaceDialog::Show(TDPlaneCurve* surface)
{
    // With null, only the handle and FEditing are reset; the state keeps its defaults or whatever
    // an earlier showing left.
    FPlaneCurve.Reset(surface);
    FEditing = surface != nullptr;
    if (!surface)
        return;
    Obj.Reset(surface->Obj.Get());
    Trace.Reset(surface->Curve.Get());
    // Texts are copied only for handles that still resolve, so a source gone from the page leaves
    // the prompt text in place.
    if (const TShapeObj* first = Resolve(Obj))
        State.EditTop = first->Text();
    if (const TDTrace* second = Resolve(Trace))
        State.EditBottom = second->Text();
    State.NText = QString::number(surface->n);
    State.AutoN = surface->AutoN;
    State.Fill = surface->BrushStyle == TBrushStyle::bsSolid;
}

void TRuledSurfaceDialog::BindFirst()
{
    const TPage* page = Page();
    if (!page)
        return;
    // A selected point is preferred over a selected curve, since the first end may be either.
    TShapeObj* first = page->Selected<TDPoint>(1);
    if (!first)
        first = page->Selected<TDTrace>(1);
    if (!first) {
        Message(QStringLiteral("请选择一条线(或点)"));
        return;
    }
    Obj.Reset(first);
    State.EditTop = first->Text();
}

void TRuledSurfaceDialog::BindSecond()
{
    const TPage* page = Page();
    if (!page)
        return;
    // With curves A and B selected, BindFirst takes A and this takes B; with only one curve
    // selected, both binds take it.
    TDTrace* curve = page->Selected<TDTrace>(page->SelectedCount<TDTrace>() >= 2 ? 2 : 1);
    if (!curve) {
        Message(QStringLiteral("请选择一条线"));
        return;
    }
    Trace.Reset(curve);
    State.EditBottom = curve->Text();
}

// Unlike the integral region, nothing is redrawn here: the field texts were set when each object
// was bound.
bool TRuledSurfaceDialog::Refresh()
{
    if (Closed())
        return false;
    if (FEditing && !Surface())
        Close();
    return !Closed();
}

bool TRuledSurfaceDialog::Commit()
{
    if (!Refresh() || !Page())
        return false;
    TPage& page = *Page();
    TShapeObj* first = Resolve(Obj);
    TDTrace* second = Resolve(Trace);
    if (!first) {
        Message(QStringLiteral("请在画板中选择曲线1（或点）"));
        return false;
    }
    if (!second) {
        Message(QStringLiteral("请在画板中选择曲线2"));
        return false;
    }
    if (State.NText.isEmpty()) {
        Message(QStringLiteral("未输入等分数"));
        return false;
    }
    const std::optional<int> n = ParseInteger(State.NText);
    if (!n)
        return false;
    // A surface needs at least one step between its ends.
    if (*n < 1) {
        Message(QStringLiteral("等分数至少为1"));
        return false;
    }
    THistory& history = Services().History();
    // After Refresh, a null Surface() means a new surface, because an edit dialog whose surface
    // has gone has already closed.
    TDPlaneCurve* surface = Surface();
    QString verb = QStringLiteral("编辑");
    {
        BeginCommit();
        THistory::TSuspend suspend(history);
        if (!surface) {
            surface = new TDPlaneCurve(&page);
            page.Add(surface);
            verb = QStringLiteral("添加");
        }
        surface->Obj.Reset(first);
        surface->Curve.Reset(second);
        surface->n = *n;
        surface->AutoN = State.AutoN;
        surface->BrushStyle = State.Fill ? TBrushStyle::bsSolid : TBrushStyle::bsClear;
        // Only the surface's own property pass runs here, not the page's.
        surface->UpdateProperty();
        page.Draw();
    }
    // The undo label is the verb, 曲面 and the surface's text.
    RecordCommit(verb + QStringLiteral("曲面") + surface->Text());
    Close();
    return true;
}

// Null when no region was bound or when it has left the page.
TDPlaneJiFen* TIntegralRegionDialog::Region() const
{
    return Resolve(FJiFen);
}

TDPlaneCurve* TRuledSurfaceDialog::Surface() const
{
    return Resolve(FPlaneCurve);
}
