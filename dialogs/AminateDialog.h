#pragma once
// What every animation dialog shares: the bound controller, picked on the view or made
// with "新增", and its read-only field; the edited animation, whose leaving the page
// closes the dialog; the strict conversion of the numbers of a commit; and the commit's
// end. The kinds (dialogs/AnimationDialogs.h, dialogs/AminateMoreDialogs.h) derive from it.

#include "dialogs/Dialog.h"
#include "dialogs/PickRouter.h"

#include <optional>
#include <vector>

class TDAminateCtrl;

using TBoundObjects = std::vector<TShapeRef<TShapeObj>>;

class TAminateDialog : public TDialogPresenter, public TPickListener {
public:
    // The prompt of the controller field while no controller is bound.
    static const QString kCtrlPrompt; // "在画板中选择或新增动画控制器"

    using TDialogPresenter::TDialogPresenter;

    // The bound controller while it is on the live page.
    TDAminateCtrl* AminateCtrl() const;
    // The controller field: the bound controller's name, or the prompt.
    QString CtrlText() const;
    // "新增": a new controller on the page (with the dialog's loop mode), bound.
    TDAminateCtrl* NewCtrl();
    // A picked controller is bound; the kinds take the other objects they listen for.
    void SetSelectObj(TShapeObj* Obj) override;
    bool ListensNow() const override { return Visible && !Closed(); }
    // Closes an edit dialog whose animation has gone (or without a live page), drops bound
    // objects that have left the page; true while the dialog is open.
    bool Refresh();
    void Cancel() { Close(); }

    // The names of the listed objects on the page joined by sep; the others leave the
    // list.
    QString ListText(TBoundObjects& list, const QString& sep) const;

    // Shown on the screen (the view keeps it): only then does it take picks.
    bool Visible = false;

protected:
    virtual QString CtrlPrompt() const { return kCtrlPrompt; }
    // The loop mode a controller made with "新增" gets; empty: its default.
    virtual QString NewCtrlLoopMode() const { return {}; }
    // A controller was bound.
    virtual void CtrlBound() {}
    // Drops bound objects that have left the page and shows what is left.
    virtual void RefreshLists() {}
    // The edited animation while it is on the live page; null when creating.
    virtual TShapeObj* Edited() const = 0;

    // Binds obj when it is a controller on the live page; false otherwise.
    bool TakeCtrl(TShapeObj* obj);
    void BindCtrl(TDAminateCtrl* ctrl);
    // A number of a field, finite; the conversion error's message otherwise.
    std::optional<double> Number(const QString& text) const;
    // v rounded to 2 decimals, as text: interval ends and angles are shown so.
    static QString Rounded(double v);
    // Ends a commit: the page's passes, then one forced snapshot under the note, and the
    // dialog closes.
    void Finish(const QString& note);

    TShapeRef<TDAminateCtrl> FAminateCtrl;
    bool FEditing = false;
};
