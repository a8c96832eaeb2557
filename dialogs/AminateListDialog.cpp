/*
 * Two dialogs. The animation list shows, in page order, every animation and variable bound to one
 * controller, with start, end and duration cells. It edits those intervals for single rows with
 * the step buttons, or for the selected range by a common duration, staggering, starting together
 * or chaining. Moving rows swaps the objects on the page too. Refresh finds the controller again
 * after the page is read again, and rebuilds rows only when they no longer match. The global
 * dialog fills its fields from an edited animation, or creates one on commit, recording one
 * history note.
 */
#include "dialogs/AminateListDialog.h"

#include "codec/ValueText.h"
#include "document/History.h"
#include "objects/animation/AminateMore.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kNoCtrl = QStringLiteral("请在画板中选择动画控制器");

QString Cell(double value)
{
    // Cells show four decimals: 0.123456 shows as 0.1235.
    return FloatToText(RoundTo(value, 4));
}

// A show/hide animation runs to the end of the controller's run once it has started.
bool RunsToEnd(const TShapeObj* obj)
{
    return dynamic_cast<const TDAminateVisible*>(obj) != nullptr;
}

} // namespace

// --- TAminateListDialog

const QString TAminateListDialog::Caption = QStringLiteral("动画管理");

const QStringList& TAminateListDialog::Header()
{
    static const QStringList header = {QStringLiteral("动画名称"), QStringLiteral("开始"),
                                       QStringLiteral("结束"), QStringLiteral("时长")};
    return header;
}

std::pair<double, double> TAminateListDialog::Interval(const TShapeObj& obj)
{
    if (const auto* a = dynamic_cast<const TDAminate*>(&obj))
        return {a->MinValue, a->MaxValue};
    if (const auto* v = dynamic_cast<const TDVar*>(&obj))
        return {v->tMinValue, v->tMaxValue};
    return {0, 0};
}

TDAminateCtrl* TAminateListDialog::AminateCtrl() const
{
    return Resolve(FAminateCtrl);
}

std::vector<TShapeObj*> TAminateListDialog::BoundObjects() const
{
    std::vector<TShapeObj*> found;
    TPage* page = Page();
    const TDAminateCtrl* ctrl = AminateCtrl();
    if (!page || !ctrl)
        return found;
    for (TShapeObj* obj : page->Objects()) {
        // Only animations and variables tied to this controller, in page order.
        if (const auto* a = dynamic_cast<TDAminate*>(obj); a && a->AminateCtrl == ctrl)
            found.push_back(obj);
        else if (const auto* v = dynamic_cast<TDVar*>(obj); v && v->AminateCtrl == ctrl)
            found.push_back(obj);
    }
    return found;
}

void TAminateListDialog::ShowListForm(TDAminateCtrl* ACtrl)
{
    FAminateCtrl.Reset(ACtrl);
    // The index and name are kept so Refresh can find the controller after the page is read again.
    FCtrlIndex = ACtrl ? ACtrl->Index() : -1;
    FCtrlName = ACtrl ? ACtrl->Text() : QString();
    updateData();
}

void TAminateListDialog::updateData()
{
    State.Rows.clear();
    for (TShapeObj* obj : BoundObjects()) {
        TAminateListRow row;
        row.Obj.Reset(obj);
        row.Name = obj->DisplayText();
        State.Rows.push_back(row);
        // Each row's cells are filled as it is added, since ShowCells resolves the row's handle.
        ShowCells(int(State.Rows.size()) - 1);
    }
    const int n = int(State.Rows.size());
    // The current row is kept when it is in range: row 5 with three rows becomes 2, and no rows
    // give -1.
    State.Row = n == 0 ? -1 : std::clamp(State.Row, 0, n - 1);
    State.SelTop = State.SelBottom = State.Row;
}

TShapeObj* TAminateListDialog::RowObj(int row) const
{
    if (row < 0 || row >= int(State.Rows.size()))
        return nullptr;
    return Resolve(State.Rows[std::size_t(row)].Obj);
}

void TAminateListDialog::ShowCells(int row)
{
    TAminateListRow& r = State.Rows[std::size_t(row)];
    if (TShapeObj* obj = RowObj(row)) {
        const auto [start, end] = Interval(*obj);
        r.Start = Cell(start);
        r.End = Cell(end);
        r.Duration = Cell(end - start);
    }
}

void TAminateListDialog::SetInterval(int row, double start, double end)
{
    TShapeObj* obj = RowObj(row);
    if (!obj)
        return;
    if (auto* a = dynamic_cast<TDAminate*>(obj)) {
        a->MinValue = start;
        a->MaxValue = end;
    } else if (auto* v = dynamic_cast<TDVar*>(obj)) {
        v->tMinValue = start;
        v->tMaxValue = end;
    }
    obj->UpdateProperty();
    State.Rows[std::size_t(row)].Name = obj->DisplayText();
}

void TAminateListDialog::Changed()
{
    if (TPage* page = Page())
        page->MarkModified();
}

void TAminateListDialog::SelectRow(int row)
{
    if (row < 0 || row >= int(State.Rows.size()))
        return;
    State.Row = State.SelTop = State.SelBottom = row;
    const TAminateListRow& r = State.Rows[std::size_t(row)];
    State.Edit1 = r.Start;
    State.Edit2 = r.End;
    State.Edit3 = r.Duration;
}

void TAminateListDialog::SelectRange(int from, int to)
{
    const int n = int(State.Rows.size());
    if (n == 0)
        return;
    State.SelTop = std::clamp(std::min(from, to), 0, n - 1);
    State.SelBottom = std::clamp(std::max(from, to), 0, n - 1);
}

void TAminateListDialog::ModifyStart(double step)
{
    if (Closed())
        return;
    TShapeObj* obj = RowObj(State.Row);
    if (!obj)
        return;
    const std::optional<double> typed = ParseFloat(State.Edit1);
    if (!typed || !std::isfinite(*typed))
        return;
    // The typed start plus the step is held in [0, 1], and the object's duration is kept. With
    // start 0.9, end 1.2 and step 0.2, the start becomes 1 and the end 1.3.
    double value = std::min(*typed + step, 1.0);
    if (value < 0)
        value = 0;
    const auto [start, end] = Interval(*obj);
    const double newEnd = value + (end - start);
    State.Edit1 = Cell(value);
    State.Edit2 = Cell(newEnd);
    SetInterval(State.Row, value, newEnd);
    TAminateListRow& r = State.Rows[std::size_t(State.Row)];
    r.Start = State.Edit1;
    r.End = State.Edit2;
    r.Duration = Cell(newEnd - value);
    Changed();
}

void TAminateListDialog::ModifyEnd(double step)
{
    if (Closed())
        return;
    TShapeObj* obj = RowObj(State.Row);
    if (!obj)
        return;
    const std::optional<double> typed = ParseFloat(State.Edit2);
    if (!typed || !std::isfinite(*typed))
        return;
    double value = std::min(*typed + step, 1.0);
    const double start = Interval(*obj).first;
    // The end is capped at 1, and a step that would put it before the start is dropped in favour
    // of the typed value. With start 0.5, typed end 0.6 and step −0.2, the end stays 0.6.
    if (start > value)
        value = *typed;
    State.Edit2 = Cell(value);
    SetInterval(State.Row, start, value);
    TAminateListRow& r = State.Rows[std::size_t(State.Row)];
    r.Start = Cell(start);
    r.End = State.Edit2;
    r.Duration = Cell(value - start);
    Changed();
}

void TAminateListDialog::SetTime()
{
    if (Closed() || State.SelTop < 0)
        return;
    if (State.Edit3.isEmpty()) {
        Message(QStringLiteral("输入时长"));
        return;
    }
    const std::optional<double> duration = ParseFloat(State.Edit3);
    if (!duration || !std::isfinite(*duration))
        return;
    // Every selected row keeps its start and gets the typed duration; the duration cell shows the
    // text exactly as typed.
    for (int row = State.SelTop; row <= State.SelBottom; ++row)
        if (TShapeObj* obj = RowObj(row)) {
            const double start = Interval(*obj).first;
            SetInterval(row, start, start + *duration);
            State.Rows[std::size_t(row)].End = Cell(start + *duration);
            State.Rows[std::size_t(row)].Duration = State.Edit3;
        }
    Changed();
}

void TAminateListDialog::Stagger()
{
    if (Closed() || State.SelTop < 0)
        return;
    double offset = 0;
    if (!State.EditCuowei.isEmpty()) {
        const std::optional<double> typed = ParseFloat(State.EditCuowei);
        if (!typed || !std::isfinite(*typed))
            return;
        offset = *typed;
    }
    // Rows go top down, so each row is placed against its predecessor's already updated end. With
    // offset 0.1, durations of 0.3 and the first row at 0–0.3, the second becomes 0.2–0.5 and the
    // third 0.4–0.7.
    for (int row = State.SelTop + 1; row <= State.SelBottom; ++row) {
        TShapeObj* prev = RowObj(row - 1);
        TShapeObj* obj = RowObj(row);
        if (!prev || !obj)
            continue;
        const auto [start, end] = Interval(*obj);
        const double newStart = Interval(*prev).second - offset;
        SetInterval(row, newStart, newStart + (end - start));
        ShowCells(row);
    }
    Changed();
}

void TAminateListDialog::SameTime()
{
    if (Closed() || State.SelTop < 0)
        return;
    TShapeObj* top = RowObj(State.SelTop);
    if (!top)
        return;
    const auto [start, end] = Interval(*top);
    for (int row = State.SelTop + 1; row <= State.SelBottom; ++row)
        if (TShapeObj* obj = RowObj(row)) {
            // Every row below the top takes the top row's interval, except show/hide animations,
            // which run to 1.
            SetInterval(row, start, RunsToEnd(obj) ? 1.0 : end);
            ShowCells(row);
        }
    Changed();
}

void TAminateListDialog::After()
{
    if (Closed() || State.SelTop < 0)
        return;
    for (int row = State.SelTop + 1; row <= State.SelBottom; ++row) {
        TShapeObj* prev = RowObj(row - 1);
        TShapeObj* obj = RowObj(row);
        if (!prev || !obj)
            continue;
        const auto [prevStart, prevEnd] = Interval(*prev);
        // Each row starts at the previous row's updated end and repeats that row's duration, or
        // runs to 1 for show/hide. After a row at 0–0.2, the next becomes 0.2–0.4 and the one
        // after 0.4–0.6.
        SetInterval(row, prevEnd, RunsToEnd(obj) ? 1.0 : prevEnd + (prevEnd - prevStart));
        ShowCells(row);
    }
    Changed();
}

void TAminateListDialog::Exchange(int a, int b)
{
    TShapeObj* objA = RowObj(a);
    TShapeObj* objB = RowObj(b);
    if (!objA || !objB)
        return;
    // The objects swap places on the page as well as in the rows, so page order and row order stay
    // the same.
    Page()->Exchange(objA->Index(), objB->Index());
    std::swap(State.Rows[std::size_t(a)], State.Rows[std::size_t(b)]);
}

void TAminateListDialog::MoveUp()
{
    if (Closed() || State.Row < 1 || !RowObj(State.Row) || !RowObj(State.Row - 1))
        return;
    Exchange(State.Row, State.Row - 1);
    // State.Row still holds the old row here, so the selection follows the moved object up.
    SelectRow(State.Row - 1);
    Changed();
}

void TAminateListDialog::MoveDown()
{
    const int n = int(State.Rows.size());
    if (Closed() || State.Row < 0 || State.Row >= n - 1 || !RowObj(State.Row) ||
        !RowObj(State.Row + 1))
        return;
    Exchange(State.Row, State.Row + 1);
    SelectRow(State.Row + 1);
    Changed();
}

void TAminateListDialog::SortByTime()
{
    if (Closed() || !Page())
        return;
    const int n = int(State.Rows.size());
    // Nothing is sorted when any row's object is gone, since Interval needs every object.
    for (int i = 0; i < n; ++i)
        if (!RowObj(i))
            return;
    bool exchanged = false;
    // A bubble sort by start that swaps only neighbours, so rows with equal starts keep their
    // order.
    for (int pass = 0; pass < n - 1; ++pass)
        for (int row = 0; row < n - 1 - pass; ++row)
            if (Interval(*RowObj(row)).first > Interval(*RowObj(row + 1)).first) {
                Exchange(row, row + 1);
                exchanged = true;
            }
    if (exchanged)
        Changed();
}

void TAminateListDialog::Ok()
{
    if (Closed())
        return;
    // Without a bound controller a message is shown, but the dialog closes either way.
    if (!AminateCtrl())
        Message(kNoCtrl);
    Close();
}

bool TAminateListDialog::RowsMatch() const
{
    const std::vector<TShapeObj*> objects = BoundObjects();
    if (objects.size() != State.Rows.size())
        return false;
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (State.Rows[i].Obj != objects[i] || State.Rows[i].Name != objects[i]->DisplayText())
            return false;
    return true;
}

bool TAminateListDialog::Refresh()
{
    if (Closed())
        return false;
    TPage* page = Page();
    if (!page) {
        Close();
        return false;
    }
    TDAminateCtrl* ctrl = AminateCtrl();
    if (!ctrl) {
        // The page was read again: the controller that stands where it stood, under its
        // name, is the same one.
        auto* again = FCtrlIndex >= 0 && FCtrlIndex < page->Count()
                          ? dynamic_cast<TDAminateCtrl*>(page->Items(FCtrlIndex))
                          : nullptr;
        // A slot that is out of range, holds another kind of object or has another name closes the
        // dialog.
        if (!again || again->Text() != FCtrlName) {
            Close();
            return false;
        }
        FAminateCtrl.Reset(again);
        ctrl = again;
        // The rows hold handles to objects of the old page, so they are dropped and rebuilt by the
        // check below.
        State.Rows.clear();
    }
    // The index and name are taken again, so a later reload finds the controller where it now
    // stands.
    FCtrlIndex = ctrl->Index();
    FCtrlName = ctrl->Text();
    if (!RowsMatch())
        updateData();
    return true;
}

// --- TAminateGlobalDialog

const QString TAminateGlobalDialog::Caption = QStringLiteral("全局动画");

const QStringList& TAminateGlobalDialog::Directions()
{
    // State.Direction is an index into this list.
    static const QStringList list = {TDAminateGlobal::Left,   TDAminateGlobal::Right,
                                     TDAminateGlobal::Up,     TDAminateGlobal::Down,
                                     TDAminateGlobal::ZoomIn, TDAminateGlobal::ZoomOut};
    return list;
}

TDAminateGlobal* TAminateGlobalDialog::AminateGlobal() const
{
    return Resolve(FAminateGlobal);
}

TShapeObj* TAminateGlobalDialog::Edited() const
{
    return AminateGlobal();
}

void TAminateGlobalDialog::Show(TDAminateGlobal* animation)
{
    FAminateGlobal.Reset(animation);
    // A null animation opens the dialog for creating, and FEditing then stays false so Refresh
    // does not close it.
    FEditing = animation != nullptr;
    FAminateCtrl.Reset();
    if (!animation || !Page())
        return;
    State.EditMin = FloatToText(RoundTo(animation->MinValue, 2));
    State.EditMax = FloatToText(RoundTo(animation->MaxValue, 2));
    BindCtrl(Resolve(animation->AminateCtrl));
    // A RotateType that is not in the list leaves the direction as it was.
    if (const int i = Directions().indexOf(animation->RotateType); i >= 0)
        State.Direction = i;
    State.EditAng = FloatToText(animation->MaxAng);
}

bool TAminateGlobalDialog::Commit()
{
    // Refresh closes the dialog when the page or an edited animation has gone.
    if (!Refresh())
        return false;
    if (State.EditMax.isEmpty()) {
        Message(QStringLiteral("请输入最大值"));
        return false;
    }
    if (State.EditMin.isEmpty()) {
        Message(QStringLiteral("请输入起始值"));
        return false;
    }
    TDAminateCtrl* ctrl = AminateCtrl();
    if (!ctrl) {
        Message(kNoCtrl);
        return false;
    }
    std::optional<double> numbers[3];
    const QString* texts[] = {&State.EditMin, &State.EditMax, &State.EditAng};
    // Min, max and angle are converted in that order. The first that fails stops the commit with
    // its message, before anything has changed.
    for (int i = 0; i < 3; ++i) {
        numbers[i] = Number(*texts[i]);
        if (!numbers[i])
            return false;
    }
    // A direction out of range is clamped: -1 gives the first entry and 9 the last.
    const int direction = std::clamp(State.Direction, 0, int(Directions().size()) - 1);

    TPage& page = *Page();
    THistory& history = Services().History();
    QString verb = QStringLiteral("修改");
    TDAminateGlobal* animation = AminateGlobal();
    {
        BeginCommit();
        // The suspension ends with this block, before RecordCommit records the note.
        THistory::TSuspend suspend(history);
        if (!animation) {
            animation = new TDAminateGlobal(&page);
            animation->AminateCtrl.Reset(ctrl);
            page.Add(animation);
            FAminateGlobal.Reset(animation);
            verb = QStringLiteral("添加");
        }
        animation->MinValue = *numbers[0];
        animation->MaxValue = *numbers[1];
        animation->MaxAng = *numbers[2];
        animation->AminateCtrl.Reset(ctrl);
        animation->RotateType = Directions()[direction];
        animation->UpdateProperty();
        animation->Draw();
        page.MarkModified();
    }
    // The note is the verb chosen above followed by the animation's name.
    RecordCommit(verb + QStringLiteral("全局动画") + animation->Text());
    Close();
    return true;
}
