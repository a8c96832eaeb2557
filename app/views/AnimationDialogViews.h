/*
 * Declares the four animation windows, each owning its presenter by value and handing it out
 * through Presenter(). The protected members override hooks of TAminateViewBase: FirstField names
 * the widget to start on, ToState and FromState move values between widgets and the presenter's
 * State, and PresenterRefresh forwards the presenter's Refresh result.
 */
#pragma once
// The windows of the animation dialogs: rotation, growth, trace and the loop interval of
// a controller, on the base all animation windows share (TAminateViewBase). A dialog
// whose animation or controller has gone (undo, page switch, deletion) closes itself.

#include "app/views/AminateViewBase.h"
#include "dialogs/AnimationDialogs.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;

class TAminateRotateView : public TAminateViewBase {
    Q_OBJECT
public:
    TAminateRotateView(QWidget* parent, TDialogServices& services, TPickRouter& router,
                       std::function<void()> afterCommit);
    void EditAminate(TDAminateRotate* rotate);
    // Returns the concrete presenter type, so a caller holding this view reaches
    // TAminateRotateDialog's own members.
    TAminateRotateDialog& Presenter() override { return FDialog; }

protected:
    QWidget* FirstField() const override;
    // The presenter itself serves as the pick listener; the window adds no listener of its own.
    TPickListener* Listener() override { return &FDialog; }
    // Keeps the presenter's Visible flag in step with the window.
    void SetVisibleFlag(bool visible) override { FDialog.Visible = visible; }
    bool PresenterRefresh() override { return FDialog.Refresh(); }
    void ToState() override;
    void FromState() override;

private:
    // Held by value and built from services in the constructor's initializer list, so it lives
    // exactly as long as the window.
    TAminateRotateDialog FDialog;
    // Raw pointers set in the constructor; the widgets sit in this window's layouts, so Qt
    // parenting owns and deletes them.
    QLineEdit *FMin, *FMax, *FAng, *FAxis, *FObjects, *FCtrl;
    QCheckBox *FPointOnly, *FClear;
};

class TAminateRotateCubeView : public TAminateViewBase {
    Q_OBJECT
public:
    TAminateRotateCubeView(QWidget* parent, TDialogServices& services, TPickRouter& router,
                           std::function<void()> afterCommit);
    void Show(TDAminateRotateCube* cube);
    TAminateRotateCubeDialog& Presenter() override { return FDialog; }

protected:
    QWidget* FirstField() const override;
    TPickListener* Listener() override { return &FDialog; }
    void SetVisibleFlag(bool visible) override { FDialog.Visible = visible; }
    bool PresenterRefresh() override { return FDialog.Refresh(); }
    void ToState() override;
    void FromState() override;

private:
    TAminateRotateCubeDialog FDialog;
    QLineEdit *FMin, *FMax, *FObject, *FCtrl;
    QCheckBox* FReverse;
    QRadioButton *FGrow, *FStrips;
    QSpinBox* FSpin;
};

class TAminateTraceView : public TAminateViewBase {
    Q_OBJECT
public:
    TAminateTraceView(QWidget* parent, TDialogServices& services, TPickRouter& router,
                      std::function<void()> afterCommit);
    void Show(TDAminateTrace* trace);
    TAminateTraceDialog& Presenter() override { return FDialog; }

protected:
    QWidget* FirstField() const override;
    TPickListener* Listener() override { return &FDialog; }
    void SetVisibleFlag(bool visible) override { FDialog.Visible = visible; }
    bool PresenterRefresh() override { return FDialog.Refresh(); }
    void ToState() override;
    void FromState() override;

private:
    TAminateTraceDialog FDialog;
    QLineEdit *FMin, *FMax, *FTrace, *FPoint, *FCtrl;
    QLabel* FHint;
    QCheckBox* FReverse;
};

// Has no Listener or SetVisibleFlag override, matching the nullopt pick slot it gives its base.
class TEditAminateView : public TAminateViewBase {
    Q_OBJECT
public:
    TEditAminateView(QWidget* parent, TDialogServices& services, TPickRouter& router,
                     std::function<void()> afterCommit);
    void EditAminateCtrl(TDAminateCtrl* ctrl);
    TEditAminateDialog& Presenter() override { return FDialog; }

protected:
    QWidget* FirstField() const override;
    bool PresenterRefresh() override { return FDialog.Refresh(); }
    void ToState() override;
    void FromState() override;

private:
    TEditAminateDialog FDialog;
    QLineEdit *FEdit1, *FEdit2;
};
