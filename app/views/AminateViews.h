/*
 * Declares five window classes, each holding its presenter by value in FDialog and overriding the
 * base's hooks to reach it. Presenter and PresenterRefresh expose the presenter, and ToState and
 * FromState copy values between the widgets and its State. Every window except the list also
 * supplies FirstField, Listener and SetVisibleFlag. The widget pointers refer to children created
 * in the constructors, which Qt deletes with the window.
 */
#pragma once
// The windows of the animation dialogs: colour ("添加颜色动画"), move ("编辑平移（旋转）点"),
// show/hide ("显隐动画"), the view animation ("全局动画") and the animation list
// ("动画管理"), on the base all animation windows share (TAminateViewBase).

#include "app/views/AminateViewBase.h"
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

// --- colour

class TAminateColorDialogView : public TAminateViewBase {
    Q_OBJECT
public:
    TAminateColorDialogView(QWidget* parent, TDialogServices& services, TPickRouter& router,
                            std::function<void()> afterChange);
    void Show(TDAminateColor* animation);
    // Gives callers direct access to the presenter this window wraps.
    TAminateColorDialog& Dialog() { return FDialog; }

protected:
    QWidget* FirstField() const override;
    TDialogPresenter& Presenter() override { return FDialog; }
    // The presenter itself serves as the window's pick listener.
    TPickListener* Listener() override { return &FDialog; }
    bool PresenterRefresh() override { return FDialog.Refresh(); }
    // Mirrors the window's visibility into the presenter's Visible flag.
    void SetVisibleFlag(bool visible) override { FDialog.Visible = visible; }
    void ToState() override;
    void FromState() override;

private:
    void PickColour(TColor& colour);

    TAminateColorDialog FDialog;
    // Non-owning pointers to child widgets created in the constructor.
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
    QWidget* FirstField() const override;
    TDialogPresenter& Presenter() override { return FDialog; }
    TPickListener* Listener() override { return &FDialog; }
    bool PresenterRefresh() override { return FDialog.Refresh(); }
    void SetVisibleFlag(bool visible) override { FDialog.Visible = visible; }
    void ToState() override;
    void FromState() override;

private:
    TAminateMoveDialog FDialog;
    // Page order polar, cartesian, vector matches TAminateMoveTab, because ToState casts the index
    // directly.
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
    QWidget* FirstField() const override;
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
    QWidget* FirstField() const override;
    TDialogPresenter& Presenter() override { return FDialog; }
    TPickListener* Listener() override { return &FDialog; }
    bool PresenterRefresh() override { return FDialog.Refresh(); }
    void SetVisibleFlag(bool visible) override { FDialog.Visible = visible; }
    void ToState() override;
    void FromState() override;

private:
    TAminateGlobalDialog FDialog;
    QLineEdit *FCtrl, *FMin, *FMax, *FAng;
    // Exclusive group whose button ids are indexes into Directions().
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
    // Exposes the table so callers can inspect its rows and selection.
    QTableWidget* Grid() const { return FGrid; }

protected:
    // The list window overrides no FirstField, Listener or SetVisibleFlag, so the base's versions
    // apply.
    TDialogPresenter& Presenter() override { return FDialog; }
    bool PresenterRefresh() override { return FDialog.Refresh(); }
    void ToState() override;
    void FromState() override;

private:
    TAminateListDialog FDialog;
    QTableWidget* FGrid;
    QLineEdit *FEdit1, *FEdit2, *FEdit3, *FCuowei;
    // True while FromState writes the grid; the grid's signal handlers return early while it is
    // set.
    bool FSyncing = false;
};
