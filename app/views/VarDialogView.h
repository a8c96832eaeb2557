#pragma once
// The window of the variable dialog: modeless, on top of the main window, released when
// it closes. It takes picked controllers while it is shown, copies its widgets into the
// presenter's state before every action and back after it, and closes itself when the
// variable it edits has gone.

#include "dialogs/PickRouter.h"
#include "dialogs/VarDialog.h"

#include "app/views/DialogViewBase.h"

#include <functional>

class QLineEdit;
class QSpinBox;

class TVarDialogView : public TDialogViewBase, public TPickListener {
    Q_OBJECT
public:
    // afterCommit runs once a commit changed the page.
    TVarDialogView(QWidget* parent, TDialogServices& services, TPickRouter& router,
                   std::function<void()> afterCommit);
    ~TVarDialogView() override;

    void Show(TDVar* var);
    TVarDialog& Presenter() { return FDialog; }

    bool ListensNow() const override { return FDialog.ListensNow(); }
    void SetSelectObj(TShapeObj* Obj) override;

protected:
    QWidget* FirstField() const override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ToState();
    void FromState();
    void Ok();

    TVarDialog FDialog;
    TPickRouter& FRouter;
    std::function<void()> FAfterCommit;
    QLineEdit *FEditMin, *FEditMax, *FEdit1, *FEdit2, *FEdit3, *FEdit4;
    QSpinBox* FDigit;
};
