#pragma once
// The windows of the move and rotation dialogs, released when they close. The move
// dialog is modeless (modal for free copies) and stays open after "添加"; the rotation
// dialog is modal and stays open until "关闭". Both close themselves when the point they
// edit has gone.

#include "dialogs/TransformDialogs.h"

#include "app/views/DialogViewBase.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;

class TMoveDialogView : public TDialogViewBase {
    Q_OBJECT
public:
    // afterCommit runs once a commit changed the page.
    TMoveDialogView(QWidget* parent, TDialogServices& services, std::function<void()> afterCommit);

    // Shown modeless.
    void EditRotateTranslate(TDPointTranslate* APoint);
    // Shown modal; returns once the dialog has closed.
    void AddRotateTranslateFree();
    TMoveDialog& Presenter() { return FDialog; }

protected:
    QWidget* FirstField() const override;

private:
    template <class F>
    void Act(F action)
    {
        ToState();
        action();
        FromState();
    }
    void ToState();
    void FromState();
    void Ok();

    TMoveDialog FDialog;
    std::function<void()> FAfterCommit;
    QLabel* FSourceLabel;
    QToolButton *FPolarTab, *FRectTab, *FVectorTab;
    QStackedWidget* FPages;
    QLineEdit *FEdit1, *FEdit2, *FxEdit, *FyEdit, *FzEdit;
    QRadioButton *FTwoPoints, *FLine;
    QPushButton *FButtonA, *FButtonB, *FButtonLine, *FButton1;
    QCheckBox* FCheckBox1;
};

class TRotateDialogView : public TDialogViewBase {
    Q_OBJECT
public:
    // afterCommit runs once a commit changed the page.
    TRotateDialogView(QWidget* parent, TDialogServices& services,
                      std::function<void()> afterCommit);

    // Shown modal; returns once the dialog has closed.
    void EditPointRotate(TDPointRotate* APointRotate, TShapeObj* ACenter);
    // Fills the widgets (the modal entry calls it before it shows the dialog).
    void Load(TDPointRotate* APointRotate, TShapeObj* ACenter);
    TRotateDialog& Presenter() { return FDialog; }

protected:
    QWidget* FirstField() const override;

private:
    void ToState();
    void FromState();
    void Ok();

    TRotateDialog FDialog;
    std::function<void()> FAfterCommit;
    QLabel* FLabel1;
    QLineEdit *FEdit1, *FEdit2;
    QSpinBox* FSpinEdit1;
    QPushButton* FButton1;
};
