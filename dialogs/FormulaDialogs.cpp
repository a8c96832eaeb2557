/*
 * Presenters for the interval and computed-point dialogs. Each Show loads the state from the
 * object, or sets defaults for a new one, and records in FEditing whether an object was given.
 * Refresh uses that flag to close the dialog when an edited object disappears, while a dialog
 * creating a new object stays open. Commit checks every field, then creates the object if needed
 * and writes all state into it inside one history suspension, recording a single step after that
 * scope ends. The computed-point dialog also binds a reference point and refuses any reference
 * whose chain leads back to the edited point.
 */
#include "dialogs/FormulaDialogs.h"

#include "document/History.h"
#include "objects/calculus/Intervals.h"
#include "objects/constructions/SpacePoints.h"
#include "objects/panels/Panel.h"

#include <set>

namespace {

// Shared by Bind and Commit, which both refuse a reference that leads back to the edited point.
const QString kSelfBound = QStringLiteral("不能绑定自身");

} // namespace

// --- interval

const QStringList& TIntervalDialog::Relations()
{
    static const QStringList relations = {QStringLiteral("≤"), QStringLiteral("<")};
    return relations;
}

void TIntervalDialog::Show(TDInEqu* mark)
{
    FMark.Reset(mark);
    FEditing = mark != nullptr;
    if (!mark) {
        // Only the two ends are reset for a new mark; the relations, colour, form and ShowAsValue
        // keep whatever the state last held.
        State.x1Edit->SetText(QStringLiteral("-2"));
        State.x2Edit->SetText(QStringLiteral("2"));
        State.LeftInfinite = State.RightInfinite = false;
        return;
    }
    State.QiJian = mark->QiJian;
    State.x1Edit->SetText(mark->x1Str);
    State.x2Edit->SetText(mark->x2Str);
    State.RelationL = mark->InEquL;
    State.RelationR = mark->InEquR;
    State.Color = mark->PenColor();
    State.LeftInfinite = mark->LeftInfinite;
    State.RightInfinite = mark->RightInfinite;
    State.ShowAsValue = mark->ShowAsValue;
}

bool TIntervalDialog::Refresh()
{
    if (Closed())
        return false;
    // A new mark (FEditing false) has no object to lose, so only an edited mark closes the dialog
    // here.
    if (FEditing && !Mark())
        Close();
    return !Closed();
}

bool TIntervalDialog::Commit()
{
    if (!Refresh() || !Page())
        return false;
    // An infinite end skips both the empty check and the formula check, yet its text is still
    // stored below.
    if (!State.LeftInfinite && State.x1Edit->Text.isEmpty()) {
        Message(QStringLiteral("请输入最小值"));
        return false;
    }
    if (!State.RightInfinite && State.x2Edit->Text.isEmpty()) {
        Message(QStringLiteral("请输入最大值"));
        return false;
    }
    if ((!State.LeftInfinite && !CheckFormula(State.x1Edit->Text)) ||
        (!State.RightInfinite && !CheckFormula(State.x2Edit->Text)))
        return false;
    TPage& page = *Page();
    THistory& history = Services().History();
    TDInEqu* mark = Mark();
    {
        // The object changes run inside the history suspension; the step is recorded by
        // RecordCommit only after that scope ends.
        BeginCommit();
        THistory::TSuspend suspend(history);
        if (!mark) {
            // A new mark comes with its own text panel, added to the page and given a generated
            // name.
            mark = new TDInEqu(&page);
            page.Add(mark);
            auto* panel = new TDPanel(&page);
            mark->DispPanel.Reset(panel);
            page.Add(panel);
            panel->SetText(page.GiveName(QStringLiteral("区间文字标记"), QStringLiteral("A1A2A3")));
        }
        mark->SetPenColor(State.Color);
        mark->x1Str = State.x1Edit->Text;
        mark->x2Str = State.x2Edit->Text;
        mark->InEquL = State.RelationL;
        mark->InEquR = State.RelationR;
        mark->LeftInfinite = State.LeftInfinite;
        mark->RightInfinite = State.RightInfinite;
        mark->QiJian = State.QiJian;
        mark->ShowAsValue = State.ShowAsValue;
        page.UpdateProperty();
        page.Draw();
    }
    RecordCommit(QStringLiteral("修改区间") + mark->Text());
    Close();
    return true;
}

// --- computed point

TComputedPointDialog::TComputedPointDialog(TDialogServices& services) : TDialogPresenter(services)
{
    // EditingBox must point somewhere before any Show; the y field is also the fallback target
    // whenever it is null.
    State.EditingBox = State.Edity.get();
}

const QStringList& TComputedPointDialog::SymbolCaptions()
{
    static const QStringList captions = {
        QStringLiteral("α"), QStringLiteral("β"), QStringLiteral("γ"), QStringLiteral("θ"),
        QStringLiteral("φ"), QStringLiteral("ω"), QStringLiteral("x"), QStringLiteral("y"),
        QStringLiteral("t"), QStringLiteral("^"), QStringLiteral("π"), QStringLiteral("e"),
    };
    return captions;
}

const QStringList& TComputedPointDialog::FunctionItems()
{
    static const QStringList items = {
        QStringLiteral("sin"),
        QStringLiteral("cos"),
        QStringLiteral("tan"),
        QStringLiteral("cot"),
        QString(),
        QStringLiteral("arcsin"),
        QStringLiteral("arccos"),
        QStringLiteral("arctan"),
        QStringLiteral("arccot"),
        QString(),
        QStringLiteral("abs"),
        QStringLiteral("sqrt"),
        QStringLiteral("ln"),
        QStringLiteral("lg"),
        QStringLiteral("sign"),
        QStringLiteral("round"),
        QStringLiteral("trunc"),
        QStringLiteral("random(随机函数)"),
    };
    return items;
}

void TComputedPointDialog::ShowCaculatePoint(TDPointCaculate* point)
{
    FPoint.Reset(point);
    FEditing = point != nullptr;
    if (point) {
        // The reference is copied from the point. When it no longer resolves, the dialog shows
        // absolute coordinates with an empty point name.
        Refer.Reset(point->Refer.Get());
        const TDPoint* ref = Resolve(Refer);
        State.Absolute = !ref;
        State.PointField = ref ? ref->Text() : QString();
        State.Editx->SetText(point->xFormu);
        State.Edity->SetText(point->yFormu);
        State.Editz->SetText(point->zFormu);
    } else {
        Refer.Reset();
        State.Absolute = true;
        State.PointField.clear();
        for (const TTextFieldPtr& field : {State.Editx, State.Edity, State.Editz})
            field->SetText(QStringLiteral("0"));
    }
    // The x field has the focus when the dialog shows.
    State.EditingBox = State.Editx.get();
}

int TComputedPointDialog::InsertIntoEdit(int ipos, const QString& s)
{
    // Focus(nullptr) leaves EditingBox null, and inserts then go into the y field.
    TTextField* field = State.EditingBox ? State.EditingBox : State.Edity.get();
    return InsertIntoField(*field, ipos, s);
}

void TComputedPointDialog::SymbolButton(const QString& c)
{
    TTextField* field = State.EditingBox ? State.EditingBox : State.Edity.get();
    const TPage* page = Page();
    // Unlike the formula builder, there is no free-variable or operator exception: x, y, t and the
    // Greek letters need a page variable of that name.
    if (c == QStringLiteral("^") || c == QStringLiteral("π") || c == QStringLiteral("e") ||
        (page && page->VarNameExists(c))) {
        InsertIntoField(*field, field->Caret, c);
        return;
    }
    Message(QStringLiteral("变量未定义，请变量菜单添加再输入"));
}

void TComputedPointDialog::FunctionItem(const QString& item)
{
    TTextField* field = State.EditingBox ? State.EditingBox : State.Edity.get();
    const QString text = item == QStringLiteral("random(随机函数)") ? QStringLiteral("random(100)")
                                                                    : item + QStringLiteral("(x)");
    // The caret goes one before the returned position, inside the parentheses: sin(x) inserted at
    // 0 returns 6, so the caret is 5. For random(100) the caret lands after 100.
    field->Caret = InsertIntoField(*field, field->Caret, text) - 1;
}

bool TComputedPointDialog::LeadsToSelf(const TDPoint* ref) const
{
    const TDPointCaculate* self = Point();
    // A point still being created cannot yet be any point's reference.
    if (!self)
        return false;
    std::set<const TDPoint*> seen;
    // Follows Refer from point to point; seen stops a loop that does not pass through the edited
    // point. Example: editing P, where ref Q refers to R and R refers to P, gives true.
    for (const TDPoint* p = ref; p && seen.insert(p).second;) {
        if (p == self)
            return true;
        const auto* computed = dynamic_cast<const TDPointCaculate*>(p);
        p = computed ? Resolve(computed->Refer) : nullptr;
    }
    return false;
}

void TComputedPointDialog::Bind()
{
    TPage* page = Page();
    if (!page)
        return;
    TDPoint* point = page->Selected<TDPoint>(1);
    if (!point) {
        Message(QStringLiteral("请在画板选定一点"));
        return;
    }
    // A reference whose chain comes back here would make the point follow itself.
    if (LeadsToSelf(point)) {
        Message(kSelfBound);
        return;
    }
    // The point bound before is deselected when another point replaces it.
    if (TDPoint* previous = Resolve(Refer); previous && previous != point)
        previous->SetSelected(false);
    Refer.Reset(point);
    State.Absolute = false;
    State.PointField = point->Text();
}

bool TComputedPointDialog::Refresh()
{
    if (Closed())
        return false;
    if (FEditing && !Point())
        Close();
    return !Closed();
}

bool TComputedPointDialog::Commit()
{
    if (!Refresh() || !Page())
        return false;
    // All three coordinates are required, absolute or relative.
    if (State.Editx->Text.isEmpty() || State.Edity->Text.isEmpty() || State.Editz->Text.isEmpty()) {
        Message(QStringLiteral("输入不完整"));
        return false;
    }
    TDPoint* ref = State.Absolute ? nullptr : Resolve(Refer);
    if (!State.Absolute && !ref) {
        Message(QStringLiteral("请绑定一点"));
        return false;
    }
    // The chain may have changed since Bind ran, so it is checked again.
    if (LeadsToSelf(ref)) {
        Message(kSelfBound);
        return false;
    }
    for (const TTextFieldPtr& field : {State.Editx, State.Edity, State.Editz})
        if (!CheckFormula(field->Text))
            return false;
    TPage& page = *Page();
    THistory& history = Services().History();
    TDPointCaculate* point = Point();
    {
        BeginCommit();
        THistory::TSuspend suspend(history);
        if (!point) {
            point = new TDPointCaculate(&page);
            page.Add(point);
        }
        // An absolute point stores a null reference, since ref is null whenever Absolute is set.
        point->AbsoluteXYZ = State.Absolute;
        point->Refer.Reset(ref);
        point->xFormu = State.Editx->Text;
        point->yFormu = State.Edity->Text;
        point->zFormu = State.Editz->Text;
        page.Draw();
    }
    RecordCommit(QStringLiteral("添加动态点") + point->Text());
    Close();
    return true;
}

TDInEqu* TIntervalDialog::Mark() const
{
    // Refresh treats a null result as the edited mark having gone.
    return Resolve(FMark);
}

TDPointCaculate* TComputedPointDialog::Point() const
{
    return Resolve(FPoint);
}
