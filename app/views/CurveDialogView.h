#pragma once
// The window of the curve and computed-expression dialog: modeless, on top of the main
// window, released when it closes. It copies its widgets into the presenter's state
// before every action and back after it; a text field that takes the focus becomes the
// insertion field, and the symbol buttons take no focus, so the caret stays put. An edit
// dialog whose object has gone (undo, page switch, deletion) closes itself.

#include "dialogs/CurveDialog.h"

#include "app/views/DialogViewBase.h"

#include <functional>
#include <map>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class QWidget;
class TPickRouter;

class TCurveDialogView : public TDialogViewBase {
    Q_OBJECT
public:
    // afterCommit runs once a commit changed the page (the window redraws and refreshes).
    TCurveDialogView(QWidget* parent, TDialogServices& services, TPickRouter& router,
                     std::function<void()> afterCommit);

    void showCurve(TD2Curve* curve);
    void ShowCaculate(TDCaculate* value);
    TCurveDialog& Presenter() { return FDialog; }
    // The widget of a field of the state (for tests).
    QLineEdit* Edit(const TTextFieldPtr& field) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QWidget* FirstField() const override;

private:
    QLineEdit* AddEdit(const TTextFieldPtr& field, const char* name);
    void OpenBuilder(const TTextFieldPtr& field);
    void ToState();
    void FromState();
    template <class F>
    void Act(F action)
    {
        ToState();
        action();
        FromState();
    }
    void Ok();
    void CheckObject();

    TCurveDialog FDialog;
    TDialogServices& FServices;
    TPickRouter& FRouter;
    std::function<void()> FAfterCommit;
    std::map<TTextField*, QLineEdit*> FEdits;
    bool FSyncing = false;

    QToolButton* FKindButton = nullptr;
    std::vector<QAction*> FKindActions;
    QWidget *FRangeRow = nullptr, *FSampleRow = nullptr, *FVarRow = nullptr, *FFormuRow = nullptr,
            *FDigitRow = nullptr;
    QWidget *FXRow = nullptr, *FYRow = nullptr, *FZRow = nullptr, *FFxyRow = nullptr;
    QLabel* FYLabel = nullptr;
    QComboBox* FSamples = nullptr;
    QCheckBox *FAuto = nullptr, *FFill = nullptr, *FShowFanWei = nullptr, *FShowAsValue = nullptr,
              *FShowFormu = nullptr;
    QSpinBox* FDigit = nullptr;
    QPushButton *FExample1 = nullptr, *FExample2 = nullptr;
    QLabel* FLabelLink = nullptr;
};
