#pragma once
// The window of the value-button dialog: modeless, on top of the main window, released
// when it closes. It takes picked controllers and variables while it is shown; typing
// the value updates the proposed caption.

#include "dialogs/ButtonDialog.h"
#include "dialogs/PickRouter.h"

#include "app/views/DialogViewBase.h"

#include <functional>

class QLabel;
class QLineEdit;
class QRadioButton;

class TButtonDialogView : public TDialogViewBase, public TPickListener {
    Q_OBJECT
public:
    // afterCommit runs once a commit changed the page.
    TButtonDialogView(QWidget* parent, TDialogServices& services, TPickRouter& router,
                      std::function<void()> afterCommit);
    ~TButtonDialogView() override;

    void Show(TDButtonValue* button);
    TButtonDialog& Presenter() { return FDialog; }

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

    TButtonDialog FDialog;
    TPickRouter& FRouter;
    std::function<void()> FAfterCommit;
    bool FSyncing = false;
    QRadioButton *FAtOnce, *FRun;
    QLineEdit *FEdit2, *FEdit1, *FEditCaption;
    QLabel* FLabel6;
};
