/*
 * Implements the value-button dialog. Show loads an existing button into State and binds its
 * control object, SetSelectObj binds a picked controller or variable, and SetValueText keeps the
 * proposed caption in step with the value. Commit runs Refresh first, checks the fields, then
 * either builds a new TDButtonValue and adds it to the page, or writes into the edited one between
 * BeginCommit and MarkModifiedIfChanged. Refresh closes an edit dialog whose button no longer
 * resolves.
 */
#include "dialogs/ButtonDialog.h"

#include "codec/ValueText.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/animation/Button.h"

namespace {

// The value of an edited button is shown to this many decimals.
constexpr int kValueDecimals = 3;

} // namespace

TButtonDialog::TButtonDialog(TDialogServices& services) : TDialogPresenter(services) {}

TDButtonValue* TButtonDialog::ABotton() const
{
    return Resolve(FButton);
}

TShapeObj* TButtonDialog::ButtonCtrl() const
{
    return Resolve(FCtrl);
}

bool TButtonDialog::BoundToVar() const
{
    return dynamic_cast<TDVar*>(ButtonCtrl()) != nullptr;
}

void TButtonDialog::Show(TDButtonValue* button)
{
    FButton.Reset(button);
    FEditing = button != nullptr;
    FCtrl.Reset(nullptr);
    // State is reset before the null check, so a create dialog starts from the defaults: the "重置"
    // caption and "动画至" on.
    State = TButtonDialogState{};
    if (!button)
        return;
    State.Edit1 = FloatToText(RoundTo(button->Value, kValueDecimals));
    State.EditCaption = button->DisplayText();
    State.AminateSetValue = button->AminateSetValue;
    // A stored control that does not resolve is a null target, which Bind ignores; FCtrl then
    // stays empty and Commit refuses.
    Bind(Resolve(TShapeRef<TShapeObj>(button->ButtonCtrl())));
}

void TButtonDialog::SetSelectObj(TShapeObj* Obj)
{
    if (dynamic_cast<TDAminateCtrl*>(Obj) || dynamic_cast<TDVar*>(Obj))
        Bind(Obj);
}

void TButtonDialog::Bind(TShapeObj* target)
{
    if (auto* ctrl = dynamic_cast<TDAminateCtrl*>(target)) {
        FCtrl.Reset(ctrl);
        State.Edit2 = ctrl->Text();
        State.Label6 = QStringLiteral("0~1之间");
        State.CaptionFontName = QStringLiteral("宋体");
        State.CaptionFontItalic = false;
        // A controller always replaces the caption, even one loaded from the edited button.
        State.EditCaption = QStringLiteral("停止值:") + State.Edit1;
    } else if (auto* var = dynamic_cast<TDVar*>(target)) {
        FCtrl.Reset(var);
        State.CaptionFontName = QStringLiteral("Times New Roman");
        State.CaptionFontItalic = true;
        State.Edit2 = var->VarName;
        State.Label6 = QString::asprintf("%.2f~%.2f之间", var->MinValue, var->MaxValue);
        // For a variable, only the default "重置" or an empty caption is replaced. For example,
        // variable v with value 0.5 gives "v=0.5", but a caption the user wrote is kept.
        if (State.EditCaption == QStringLiteral("重置") || State.EditCaption.isEmpty())
            State.EditCaption = var->VarName + QLatin1Char('=') + State.Edit1;
    }
}

void TButtonDialog::SetValueText(const QString& text)
{
    State.Edit1 = text;
    if (!ButtonCtrl())
        return;
    if (BoundToVar()) {
        const QString head = State.Edit2 + QLatin1Char('=');
        // The caption follows the value only while it still begins with "name=" or is empty. For
        // example, "v=0.5" becomes "v=0.7", while any other text stays.
        if (State.EditCaption.startsWith(head) || State.EditCaption.isEmpty())
            State.EditCaption = head + text;
    } else {
        State.EditCaption = QStringLiteral("停止值:") + text;
    }
}

bool TButtonDialog::Refresh()
{
    if (Closed())
        return false;
    // FEditing tells an edit dialog from a create dialog, whose null button is expected and must
    // not close it.
    if (FEditing && !ABotton())
        Close();
    return !Closed();
}

bool TButtonDialog::Commit()
{
    if (!Refresh() || !Page())
        return false;
    TPage& page = *Page();
    const auto refuse = [this](const QString& text) {
        Message(text);
        Close();
        return false;
    };
    if (State.Edit1.isEmpty())
        return refuse(QStringLiteral("请输入设定值"));
    if (State.EditCaption.isEmpty())
        return refuse(QStringLiteral("请输入按钮文字"));
    TShapeObj* target = ButtonCtrl();
    if (!target)
        return refuse(QStringLiteral("请在画板中选择动画控制器或动画变量"));
    const auto value = ParseFloat(State.Edit1);
    if (!value)
        return false;

    TDButtonValue* button = ABotton();
    const bool create = !button;
    // Only an edited button is bracketed by BeginCommit and MarkModifiedIfChanged; a new one
    // reaches the page through page.Add once its font is updated.
    if (create)
        button = new TDButtonValue(&page);
    else
        BeginCommit();
    button->AminateSetValue = State.AminateSetValue;
    button->Value = *value;
    button->SetDisplayText(State.EditCaption);
    button->SetButtonCtrl(target);
    // Only the font name is copied from State into the button's font.
    TFont font = button->Font();
    font.Name = State.CaptionFontName;
    button->SetFont(font);
    if (create) {
        button->UpdateFont();
        page.Add(button);
    } else {
        MarkModifiedIfChanged();
    }
    page.UpdateProperty();
    page.Draw();
    Close();
    return true;
}
