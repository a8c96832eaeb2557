#pragma once
// The window of the solid-of-revolution dialog: modeless, on top of the main window,
// released when it closes. It copies its widgets into the presenter's state before every
// action and back after it.

#include "dialogs/RevolutionDialog.h"

#include "app/views/DialogViewBase.h"

#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;

class TRevolutionDialogView : public TDialogViewBase {
    Q_OBJECT
public:
    TRevolutionDialogView(QWidget* parent, TDialogServices& services,
                          std::function<void()> afterCommit);

    void Show(TDRotateCube* solid);
    TRevolutionDialog& Presenter() { return FDialog; }
    void Ok();

protected:
    QWidget* FirstField() const override;

private:
    void ToState();
    void FromState();
    template <class F>
    void Act(F action)
    {
        ToState();
        action();
        FromState();
    }

    TRevolutionDialog FDialog;
    std::function<void()> FAfterCommit;
    QLineEdit *FStarAng = nullptr, *FAng = nullptr, *FAxis = nullptr, *FObj = nullptr;
    QRadioButton *FFace = nullptr, *FLine = nullptr;
    std::vector<QPushButton*> FBindButtons;
};
