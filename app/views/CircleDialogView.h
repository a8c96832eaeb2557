#pragma once
// The window of the circle dialog: modeless, on top of the main window, released when it
// closes. It copies its widgets into the presenter's state before every action and back
// after it; the fill box and the binding buttons act on the circle at once.

#include "dialogs/CircleDialog.h"

#include "app/views/DialogViewBase.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TPickRouter;

class TCircleDialogView : public TDialogViewBase {
    Q_OBJECT
public:
    TCircleDialogView(QWidget* parent, TDialogServices& services, TPickRouter& router,
                      std::function<void()> afterCommit);

    void ShowCircle(TDCircle* circle);
    TCircleDialog& Presenter() { return FDialog; }
    void Commit(bool close);

protected:
    QWidget* FirstField() const override;

private:
    QLineEdit* FormulaRow(QLayout* layout, const QString& label, const TTextFieldPtr& field,
                          const char* name);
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

    TCircleDialog FDialog;
    TDialogServices& FServices;
    TPickRouter& FRouter;
    std::function<void()> FAfterCommit;
    std::vector<std::pair<TTextFieldPtr, QLineEdit*>> FEdits;
    QWidget *FAnglePanel = nullptr, *FRadiusPanel = nullptr, *FTwoPointPanel = nullptr;
    QCheckBox *FCenterAngAuto = nullptr, *FAuto = nullptr, *FFill = nullptr;
    QRadioButton *FFixedNormal = nullptr, *FLineNormal = nullptr;
    QLineEdit *FX = nullptr, *FY = nullptr, *FZ = nullptr, *FDirLine = nullptr, *FUp = nullptr;
    QLineEdit *FCenterAng = nullptr, *FStarAng = nullptr, *FR = nullptr, *FTurn = nullptr;
    QComboBox* FSamples = nullptr;
};
