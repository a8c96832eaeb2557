#pragma once
// The variable dialog ("变量"): creates a variable driven by an animation controller, or
// edits one. The controller is taken from the view (a picked controller); the variable
// follows it while the controller's value is inside the window "动画时段". Nothing reaches
// the page before "确定": every field is checked and parsed first, so a refused commit
// changes nothing and the dialog stays open.

#include "dialogs/Dialog.h"
#include "dialogs/PickRouter.h"

class TDAminateCtrl;
class TDVar;

struct TVarDialogState {
    QString Caption = QStringLiteral("变量");
    // The window of the controller's value in which the variable is driven.
    QString EditMin = QStringLiteral("0");
    QString EditMax = QStringLiteral("1");
    QString Edit1; // name
    QString Edit2; // least value
    QString Edit3; // greatest value
    // The controller's name, or the prompt while none is bound (read-only).
    QString Edit4;
    int Digit = 2;
};

class TVarDialog : public TDialogPresenter, public TPickListener {
public:
    static const QString kPrompt; // "在画板中选择动画控制器"
    static constexpr int kMaxDigit = 6;

    explicit TVarDialog(TDialogServices& services);

    // Edits var, or creates a variable when it is null.
    void Show(TDVar* var);
    // The Greek-letter buttons: the name becomes the letter.
    void Letter(const QString& letter) { State.Edit1 = letter; }
    static const QStringList& Letters();

    bool ListensNow() const override { return Visible && !Closed(); }
    // Takes a controller; other objects are ignored.
    void SetSelectObj(TShapeObj* Obj) override;

    // "确定": false when a check refused (the dialog stays open, nothing changed).
    bool Commit();
    void Cancel() { Close(); }
    // Closes an edit dialog whose variable has gone; true when it is still open.
    bool Refresh();

    // The edited variable and the bound controller while they are on the page.
    TDVar* AVar() const;
    TDAminateCtrl* AminateCtrl() const;

    TVarDialogState State;
    bool Visible = false;

private:
    TShapeRef<TDVar> FVar;
    TShapeRef<TDAminateCtrl> FCtrl;
    bool FEditing = false;
};
