#pragma once
// The windows of the animation dialogs: colour ("添加颜色动画"), move ("编辑平移（旋转）点"),
// show/hide ("显隐动画"), the view animation ("全局动画") and the animation list
// ("动画管理"). Each is modeless, on top of the main window and released when it closes.
// It copies its widgets into its presenter's state before every action and back after it,
// and looks a few times a second whether the page still holds what it shows (undo, redo,
// a page switch, an open or a deletion may have taken it): the presenter then refreshes
// the window or closes it. The dialogs that take controllers picked on the view sit in
// their pick slot while they are open.

#include "dialogs/AminateListDialog.h"
#include "dialogs/AminateMoreDialogs.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QBoxLayout;
class TPickRouter;

// What the windows share: the pick slot, the look-again timer, the acting pattern.
class TAminateViewBase : public QDialog, public TPickListener {
    Q_OBJECT
public:
    // afterChange runs once an action changed the page (the window redraws and refreshes).
    TAminateViewBase(QWidget* parent, TPickRouter& router, TPickSlot slot,
                     std::function<void()> afterChange);
    ~TAminateViewBase() override;

    bool ListensNow() const override;
    void SetSelectObj(TShapeObj* Obj) override;
    // Shows the window at its place and takes its pick slot.
    void Open(bool designedPlace);

protected:
    virtual TDialogPresenter& Presenter() = 0;
    // The presenter as a pick listener; null when it takes no picks.
    virtual TPickListener* Listener() { return nullptr; }
    virtual bool PresenterRefresh() = 0;
    virtual void ToState() = 0;
    virtual void FromState() = 0;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    virtual void SetVisibleFlag(bool visible) { (void)visible; }

    template <class F>
    void Act(F action, bool changesPage = false)
    {
        ToState();
        action();
        FromState();
        if (changesPage && FAfterChange)
            FAfterChange();
        if (Presenter().Closed())
            close();
    }
    // An OK button: the commit, then the window closes when the presenter did.
    template <class F>
    void Commit(F commit)
    {
        ToState();
        const bool done = commit();
        FromState();
        if (done && FAfterChange)
            FAfterChange();
        if (Presenter().Closed())
            close();
    }
    QLineEdit* AddEdit(QBoxLayout* layout, const char* name, int width = 60);
    QPushButton* AddButton(QBoxLayout* layout, const QString& text, const char* name);
    static void SetText(QLineEdit* edit, const QString& text);
    // The controller row: the read-only field and "新增".
    QLineEdit* AddCtrlRow(QBoxLayout* layout, const QString& label, std::function<void()> add);

private:
    void Check();

    TPickRouter& FRouter;
    TPickSlot FSlot;
    // The presenter that takes picks, once the window is open; null for the list.
    TPickListener* FListener = nullptr;
    std::function<void()> FAfterChange;
};

// --- colour

class TAminateColorDialogView : public TAminateViewBase {
    Q_OBJECT
public:
    TAminateColorDialogView(QWidget* parent, TDialogServices& services, TPickRouter& router,
                            std::function<void()> afterChange);
    void Show(TDAminateColor* animation);
    TAminateColorDialog& Dialog() { return FDialog; }

protected:
    TDialogPresenter& Presenter() override { return FDialog; }
    TPickListener* Listener() override { return &FDialog; }
    bool PresenterRefresh() override { return FDialog.Refresh(); }
    void SetVisibleFlag(bool visible) override { FDialog.Visible = visible; }
    void ToState() override;
    void FromState() override;

private:
    void PickColour(TColor& colour);

    TAminateColorDialog FDialog;
    QLineEdit *FMin, *FMax, *FCtrl, *FObj;
    QCheckBox *FLine, *FBrush, *FFont, *FColor, *FAlpha;
    QPushButton *FColor1, *FColor2;
    QComboBox *FAlpha1, *FAlpha2;
};

// --- move

class TAminateMoveDialogView : public TAminateViewBase {
    Q_OBJECT
public:
    TAminateMoveDialogView(QWidget* parent, TDialogServices& services, TPickRouter& router,
                           std::function<void()> afterChange);
    void EditAminateMove(TDAminateMove* animation);
    TAminateMoveDialog& Dialog() { return FDialog; }

protected:
    TDialogPresenter& Presenter() override { return FDialog; }
    TPickListener* Listener() override { return &FDialog; }
    bool PresenterRefresh() override { return FDialog.Refresh(); }
    void SetVisibleFlag(bool visible) override { FDialog.Visible = visible; }
    void ToState() override;
    void FromState() override;

private:
    TAminateMoveDialog FDialog;
    QTabWidget* FTabs;
    QLineEdit *FAngle, *FDistance, *FX, *FY, *FZ, *FMin, *FMax, *FCtrl, *FObj;
    QRadioButton *FTwoPoints, *FLine;
    QPushButton *FButtonA, *FButtonB, *FButtonLine;
    QCheckBox *FPointOnly, *FClear;
};

// --- show/hide

class TAminateVisibleDialogView : public TAminateViewBase {
    Q_OBJECT
public:
    TAminateVisibleDialogView(QWidget* parent, TDialogServices& services, TPickRouter& router,
                              std::function<void()> afterChange);
    void Show(TDAminateVisible* animation);
    TAminateVisibleDialog& Dialog() { return FDialog; }

protected:
    TDialogPresenter& Presenter() override { return FDialog; }
    TPickListener* Listener() override { return &FDialog; }
    bool PresenterRefresh() override { return FDialog.Refresh(); }
    void SetVisibleFlag(bool visible) override { FDialog.Visible = visible; }
    void ToState() override;
    void FromState() override;

private:
    TAminateVisibleDialog FDialog;
    QLineEdit *FMin, *FMax, *FCtrl, *FObj;
    QRadioButton *FShow, *FHide;
};

// --- the view animation

class TAminateGlobalView : public TAminateViewBase {
    Q_OBJECT
public:
    TAminateGlobalView(QWidget* parent, TDialogServices& services, TPickRouter& router,
                       std::function<void()> afterChange);
    void Show(TDAminateGlobal* animation);
    TAminateGlobalDialog& Dialog() { return FDialog; }

protected:
    TDialogPresenter& Presenter() override { return FDialog; }
    TPickListener* Listener() override { return &FDialog; }
    bool PresenterRefresh() override { return FDialog.Refresh(); }
    void SetVisibleFlag(bool visible) override { FDialog.Visible = visible; }
    void ToState() override;
    void FromState() override;

private:
    TAminateGlobalDialog FDialog;
    QLineEdit *FCtrl, *FMin, *FMax, *FAng;
    QButtonGroup* FDirections;
};

// --- the animation list

class TAminateListView : public TAminateViewBase {
    Q_OBJECT
public:
    TAminateListView(QWidget* parent, TDialogServices& services, TPickRouter& router,
                     std::function<void()> afterChange);
    void ShowListForm(TDAminateCtrl* ctrl);
    TAminateListDialog& Dialog() { return FDialog; }
    QTableWidget* Grid() const { return FGrid; }

protected:
    TDialogPresenter& Presenter() override { return FDialog; }
    bool PresenterRefresh() override { return FDialog.Refresh(); }
    void ToState() override;
    void FromState() override;

private:
    TAminateListDialog FDialog;
    QTableWidget* FGrid;
    QLineEdit *FEdit1, *FEdit2, *FEdit3, *FCuowei;
    bool FSyncing = false;
};
