/*
 * Backs the variable dialog. Show fills the state from a variable, or resets it for a new one;
 * SetSelectObj binds a picked controller; Commit checks and parses every field before it creates
 * or updates the variable. The variable and the controller are held as references resolved on each
 * access, so one that has left the page reads as null. Commit calls Refresh first, so an edit
 * whose variable has gone closes instead of writing.
 */
#include "dialogs/VarDialog.h"

#include "codec/ValueText.h"
#include "objects/animation/AminateCtrl.h"

#include <algorithm>

const QString TVarDialog::kPrompt = QStringLiteral("在画板中选择动画控制器");

TVarDialog::TVarDialog(TDialogServices& services) : TDialogPresenter(services)
{
    // The default state leaves Edit4 empty, so the prompt is set here.
    State.Edit4 = kPrompt;
}

const QStringList& TVarDialog::Letters()
{
    static const QStringList letters = {QStringLiteral("α"), QStringLiteral("β"),
                                        QStringLiteral("γ"), QStringLiteral("θ"),
                                        QStringLiteral("φ"), QStringLiteral("ω")};
    return letters;
}

TDVar* TVarDialog::AVar() const
{
    return Resolve(FVar);
}

TDAminateCtrl* TVarDialog::AminateCtrl() const
{
    return Resolve(FCtrl);
}

void TVarDialog::Show(TDVar* var)
{
    FVar.Reset(var);
    // Remembers that a variable was given, so Refresh can tell an edit whose variable has vanished
    // from a new variable.
    FEditing = var != nullptr;
    // Resetting the state drops the previous session's fields; the prompt has to be put back
    // afterwards.
    State = TVarDialogState{};
    State.Edit4 = kPrompt;
    if (!var)
        return;
    State.Edit1 = var->VarName;
    State.Edit2 = FloatToText(var->MinValue);
    State.Edit3 = FloatToText(var->MaxValue);
    State.EditMin = FloatToText(var->tMinValue);
    State.EditMax = FloatToText(var->tMaxValue);
    State.Digit = var->Digit();
    // A controller deleted meanwhile is not shown.
    FCtrl.Reset(Resolve(var->AminateCtrl));
    if (TDAminateCtrl* ctrl = AminateCtrl())
        State.Edit4 = ctrl->Text();
}

void TVarDialog::SetSelectObj(TShapeObj* Obj)
{
    // Objects that are not controllers leave both the binding and the shown name unchanged.
    if (auto* ctrl = dynamic_cast<TDAminateCtrl*>(Obj)) {
        FCtrl.Reset(ctrl);
        State.Edit4 = ctrl->Text();
    }
}

bool TVarDialog::Refresh()
{
    if (Closed())
        return false;
    if (FEditing && !AVar())
        Close();
    return !Closed();
}

bool TVarDialog::Commit()
{
    if (!Refresh() || !Page())
        return false;
    TPage& page = *Page();
    TDVar* var = AVar();
    const QString name = State.Edit1;
    if (name.isEmpty()) {
        Message(QStringLiteral("请输入变量名称"));
        return false;
    }
    // An edit that keeps its own name skips the lookup: editing "a" and keeping "a" passes.
    if (!(var && name == var->VarName) && page.VarNameExists(name)) {
        Message(QStringLiteral("该变量名已经使用，请重新输入"));
        return false;
    }
    if (State.Edit2.isEmpty()) {
        Message(QStringLiteral("请输入变量最小值"));
        return false;
    }
    if (State.Edit3.isEmpty()) {
        Message(QStringLiteral("请输入变量最大值"));
        return false;
    }
    TDAminateCtrl* ctrl = AminateCtrl();
    if (!ctrl) {
        State.Edit4 = kPrompt;
        Message(QStringLiteral("请在画板中选择动画控制器"));
        return false;
    }
    // The window must have two ends to map the controller's value onto the range.
    if (State.EditMin.isEmpty() || State.EditMax.isEmpty()) {
        Message(QStringLiteral("请输入动画时段"));
        return false;
    }
    // A field that fails to parse stops the commit before anything on the page changes.
    const auto minValue = ParseFloat(State.Edit2);
    if (!minValue)
        return false;
    const auto maxValue = ParseFloat(State.Edit3);
    if (!maxValue)
        return false;
    const auto tMin = ParseFloat(State.EditMin);
    if (!tMin)
        return false;
    const auto tMax = ParseFloat(State.EditMax);
    if (!tMax)
        return false;
    // Equal ends, such as 0 and 0, would give a window of no width.
    if (*tMin == *tMax) {
        Message(QStringLiteral("动画时段的起止值不能相同"));
        return false;
    }
    // A digit count out of range is clamped, so 9 becomes 6 and -1 becomes 0.
    const int digit = std::clamp(State.Digit, 0, kMaxDigit);

    const bool create = !var;
    // A new variable is only built after every check has passed. An edit brackets its field writes
    // with BeginCommit and MarkModifiedIfChanged.
    if (create)
        var = new TDVar(&page, ctrl, name);
    else
        BeginCommit();
    var->VarName = name;
    var->MinValue = *minValue;
    var->MaxValue = *maxValue;
    var->tMinValue = *tMin;
    var->tMaxValue = *tMax;
    var->AminateCtrl.Reset(ctrl);
    var->SetDigit(digit);
    if (create) {
        var->SetText(QStringLiteral("变量") + name);
        page.Add(var);
    } else {
        MarkModifiedIfChanged();
    }
    page.UpdateProperty();
    page.Draw();
    Close();
    return true;
}
