/*
 * Shared base of the animation dialogs. The bound controller is held through a handle and resolved
 * against the live page on each use, so a controller that left the page reads as unbound. NewCtrl
 * and TakeCtrl both end in BindCtrl, which tells the derived dialog through CtrlBound. A commit
 * checks its fields with Number and ends in Finish, which reruns the page passes, records the note
 * and closes.
 */
#include "dialogs/AminateDialog.h"

#include "codec/ValueText.h"
#include "document/History.h"
#include "objects/animation/AminateCtrl.h"

#include <cmath>

namespace {

constexpr int kWindowDecimals = 2;

} // namespace

const QString TAminateDialog::kCtrlPrompt = QStringLiteral("在画板中选择或新增动画控制器");

TDAminateCtrl* TAminateDialog::AminateCtrl() const
{
    return Resolve(FAminateCtrl);
}

QString TAminateDialog::CtrlText() const
{
    const TDAminateCtrl* ctrl = AminateCtrl();
    return ctrl ? ctrl->Text() : CtrlPrompt();
}

void TAminateDialog::BindCtrl(TDAminateCtrl* ctrl)
{
    FAminateCtrl.Reset(ctrl);
    if (ctrl)
        CtrlBound();
}

TDAminateCtrl* TAminateDialog::NewCtrl()
{
    TPage* page = Page();
    if (Closed() || !page)
        return nullptr;
    // The controller is on the page before its property pass and first draw, and is bound only
    // after them.
    auto* ctrl = new TDAminateCtrl(page);
    if (const QString mode = NewCtrlLoopMode(); !mode.isEmpty())
        ctrl->LoopMode = mode;
    page->Add(ctrl);
    ctrl->UpdateProperty();
    ctrl->Draw();
    BindCtrl(ctrl);
    return ctrl;
}

bool TAminateDialog::TakeCtrl(TShapeObj* obj)
{
    auto* ctrl = dynamic_cast<TDAminateCtrl*>(obj);
    if (!ctrl || Closed() || !Page() || !Page()->HasObj(ctrl))
        return false;
    BindCtrl(ctrl);
    return true;
}

void TAminateDialog::SetSelectObj(TShapeObj* Obj)
{
    TakeCtrl(Obj);
}

bool TAminateDialog::Refresh()
{
    if (Closed())
        return false;
    // An edit dialog closes once its animation has gone; a creating dialog, with FEditing false,
    // stays open.
    if (!Page() || (FEditing && !Edited())) {
        Close();
        return false;
    }
    RefreshLists();
    return true;
}

QString TAminateDialog::ListText(TBoundObjects& list, const QString& sep) const
{
    if (TPage* page = Page())
        page->DeleteUnValidFromList(list);
    else
        list.clear();
    QStringList names;
    for (const TShapeRef<TShapeObj>& r : list)
        names << r->Text();
    return names.join(sep);
}

std::optional<double> TAminateDialog::Number(const QString& text) const
{
    const std::optional<double> value = ParseFloat(text);
    // Only a parse that is not finite gets the message here; a failed parse is returned empty as
    // it is.
    if (value && !std::isfinite(*value)) {
        // The same message as any other text that is no number.
        Message(NotANumberText(text));
        return std::nullopt;
    }
    return value;
}

QString TAminateDialog::Rounded(double v)
{
    return FloatToText(RoundTo(v, kWindowDecimals));
}

void TAminateDialog::Finish(const QString& note)
{
    TPage& page = *Page();
    page.UpdateProperty();
    page.Draw();
    page.MarkModified();
    RecordCommit(note);
    Close();
}
