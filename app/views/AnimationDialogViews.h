#pragma once
// The windows of the animation dialogs: rotation, growth, trace and the loop interval of
// a controller. Modeless, on top of the main window, released when they close. Each
// copies its widgets into its presenter's state before every action and back after it;
// the dialogs that take objects from the view sit in their pick slot while they are
// open. A dialog whose animation or controller has gone (undo, page switch, deletion)
// closes itself.

#include "dialogs/AnimationDialogs.h"
#include "dialogs/PickRouter.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;

// What the four windows share: the pick slot, the OK and Cancel buttons, the check for
// a vanished object.
class TAnimationDialogView : public QDialog, public TPickListener {
    Q_OBJECT
public:
    // afterCommit runs once a commit changed the page (the window redraws and refreshes).
    TAnimationDialogView(QWidget* parent, TDialogPresenter& presenter, TPickRouter& router,
                         std::optional<TPickSlot> slot, std::function<void()> afterCommit);
    ~TAnimationDialogView() override;

    bool ListensNow() const override { return isVisible(); }
    void SetSelectObj(TShapeObj* obj) override;
    // "确定".
    void Ok();

protected:
    void showEvent(QShowEvent* event) override;
    virtual void ToState() = 0;
    virtual void FromState() = 0;
    virtual void Pick(TShapeObj*) {}
    virtual bool Commit() = 0;
    virtual bool Refresh() = 0;
    template <class F>
    void Act(F action)
    {
        ToState();
        action();
        FromState();
    }
    // A line edit named name; read-only ones show prompts and names.
    QLineEdit* Edit(const char* name, bool readOnly = false);
    // The "新增" link of the controller row.
    QLabel* NewCtrlLink(const std::function<void()>& action);
    void AddOkCancel(QVBoxLayout* layout);

private:
    void CheckObject();

    TDialogPresenter& FPresenter;
    TPickRouter& FRouter;
    std::optional<TPickSlot> FSlot;
    std::function<void()> FAfterCommit;
};

class TAminateRotateView : public TAnimationDialogView {
    Q_OBJECT
public:
    TAminateRotateView(QWidget* parent, TDialogServices& services, TPickRouter& router,
                       std::function<void()> afterCommit);
    void EditAminate(TDAminateRotate* rotate);
    TAminateRotateDialog& Presenter() { return FDialog; }

protected:
    void ToState() override;
    void FromState() override;
    void Pick(TShapeObj* obj) override { FDialog.SetSelectObj(obj); }
    bool Commit() override { return FDialog.Commit(); }
    bool Refresh() override { return FDialog.Refresh(); }

private:
    TAminateRotateDialog FDialog;
    QLineEdit *FMin, *FMax, *FAng, *FAxis, *FObjects, *FCtrl;
    QCheckBox *FPointOnly, *FClear;
};

class TAminateRotateCubeView : public TAnimationDialogView {
    Q_OBJECT
public:
    TAminateRotateCubeView(QWidget* parent, TDialogServices& services, TPickRouter& router,
                           std::function<void()> afterCommit);
    void Show(TDAminateRotateCube* cube);
    TAminateRotateCubeDialog& Presenter() { return FDialog; }

protected:
    void ToState() override;
    void FromState() override;
    void Pick(TShapeObj* obj) override { FDialog.SetSelectObj(obj); }
    bool Commit() override { return FDialog.Commit(); }
    bool Refresh() override { return FDialog.Refresh(); }

private:
    TAminateRotateCubeDialog FDialog;
    QLineEdit *FMin, *FMax, *FObject, *FCtrl;
    QCheckBox* FReverse;
    QRadioButton *FGrow, *FStrips;
    QSpinBox* FSpin;
};

class TAminateTraceView : public TAnimationDialogView {
    Q_OBJECT
public:
    TAminateTraceView(QWidget* parent, TDialogServices& services, TPickRouter& router,
                      std::function<void()> afterCommit);
    void Show(TDAminateTrace* trace);
    TAminateTraceDialog& Presenter() { return FDialog; }

protected:
    void ToState() override;
    void FromState() override;
    void Pick(TShapeObj* obj) override { FDialog.SetSelectObj(obj); }
    bool Commit() override { return FDialog.Commit(); }
    bool Refresh() override { return FDialog.Refresh(); }

private:
    TAminateTraceDialog FDialog;
    QLineEdit *FMin, *FMax, *FTrace, *FPoint, *FCtrl;
    QLabel* FHint;
    QCheckBox* FReverse;
};

class TEditAminateView : public TAnimationDialogView {
    Q_OBJECT
public:
    TEditAminateView(QWidget* parent, TDialogServices& services, TPickRouter& router,
                     std::function<void()> afterCommit);
    void EditAminateCtrl(TDAminateCtrl* ctrl);
    TEditAminateDialog& Presenter() { return FDialog; }

protected:
    void ToState() override;
    void FromState() override;
    bool Commit() override { return FDialog.Commit(); }
    bool Refresh() override { return FDialog.Refresh(); }

private:
    TEditAminateDialog FDialog;
    QLineEdit *FEdit1, *FEdit2;
};
