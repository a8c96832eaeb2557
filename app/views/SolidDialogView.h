#pragma once
// The window of the solid dialog: modeless, on top of the main window, released when it
// closes (also when its solid has gone). Only the size page of the solid's kind is shown;
// turn and tilt act on the solid while they change.

#include "dialogs/SolidDialog.h"

#include "app/views/DialogViewBase.h"

#include <functional>
#include <vector>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class TSolidDialogView : public TDialogViewBase {
    Q_OBJECT
public:
    // afterCommit runs once a commit changed the page.
    TSolidDialogView(QWidget* parent, TDialogServices& services, std::function<void()> afterCommit);

    void ShowSolid(TDSolid* solid);
    TSolidDialog& Presenter() { return FDialog; }

protected:
    QWidget* FirstField() const override;

private:
    void ToState();
    void FromState();
    void Ok();

    TSolidDialog FDialog;
    std::function<void()> FAfterCommit;
    bool FSyncing = false;
    QGroupBox* FSizePage;
    std::vector<QComboBox*> FSizes;
    QRadioButton *FAbsolute, *FRelative;
    QLineEdit *FEdit1, *FEditx, *FEdity, *FEditz;
    QSpinBox *FTurn, *FRoll, *FZoomX, *FZoomY, *FZoomZ;
};
