#pragma once
// The window of the picture dialog ("图片编辑"): modeless, on top of the main window,
// released when it closes; it closes itself when its picture has gone.

#include "dialogs/PictureDialog.h"

#include "app/views/DialogViewBase.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QSpinBox;

class TPictureDialogView : public TDialogViewBase {
    Q_OBJECT
public:
    // afterChange runs after every change of the picture (the window redraws).
    TPictureDialogView(QWidget* parent, TDialogServices& services,
                       std::function<void()> afterChange);
    void Show(TDImg* img);
    TPictureDialog& Presenter() { return FDialog; }

    QSpinBox* SpinEdit1 = nullptr;
    QSpinBox* SpinEdit2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBoxU = nullptr;
    QCheckBox* CheckBoxV = nullptr;
    QLineEdit* Edit1 = nullptr;

protected:
    QWidget* FirstField() const override;

private:
    // Runs an action of the presenter on the widgets' state and shows the result.
    void Act(const std::function<void()>& action);
    void FromState();

    TPictureDialog FDialog;
    std::function<void()> FAfterChange;
    bool FSyncing = false;
};
