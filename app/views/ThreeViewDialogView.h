#pragma once
// The window of the three-view settings "三视图显示调整": three spin boxes under
// "三视图投影位置设置：", 主视图, 俯视图 and 左视图, each change applied at once. Modeless and
// on top; closing only hides it, and the main window shows the same window again.

#include "dialogs/ThreeViewDialog.h"

#include "app/views/DialogViewBase.h"

class QSpinBox;

class TThreeViewDialogView : public TDialogViewBase {
    Q_OBJECT
public:
    TThreeViewDialogView(QWidget* parent, TDialogServices& services);

    // Loads the page's planes (the changes this makes are not applied) and shows the window.
    void ShowSettings();
    TThreeViewDialog& Presenter() { return FDialog; }
    QSpinBox* SpinEdit1 = nullptr; // 主视图
    QSpinBox* SpinEdit2 = nullptr; // 俯视图
    QSpinBox* SpinEdit3 = nullptr; // 左视图

protected:
    QWidget* FirstField() const override;

private:
    void ToState();
    void FromState();
    void SpinChanged();

    TThreeViewDialog FDialog;
    // False while the window loads its values: their changes are not applied.
    bool FLoaded = false;
};
