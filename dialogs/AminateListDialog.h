#pragma once
// The animation list ("动画管理") and the view-animation window ("全局动画").
//
// The list shows the animations and variables one controller drives, in page order, as a
// timeline: each row's interval is a part of the controller's run from 0 to 1 (an
// animation's MinValue..MaxValue, a variable's tMinValue..tMaxValue). Its start and end
// are edited in place; the batch operations lay selected rows at the same time, one
// after the other, staggered, or give them one duration; the order operations exchange
// rows together with their objects' places in the page list. Every change marks the
// document modified.
//
// Its rows and its controller are weak handles. When the page is read again (undo, redo,
// a page switch, an open) the list binds to the controller that stands at the same place
// with the same name and fills itself again, or closes when there is none; when a row's
// object is deleted the rows are filled again.
//
// The view-animation window creates or edits a whole-view animation (TDAminateGlobal):
// its controller, interval, direction and amount.

#include "dialogs/AminateDialog.h"
#include "dialogs/Dialog.h"
#include "dialogs/PickRouter.h"

#include <vector>

class TDAminateCtrl;
class TDAminateGlobal;

// --- the animation list

struct TAminateListRow {
    TShapeRef<TShapeObj> Obj;
    QString Name;
    // "开始", "结束", "时长" as shown.
    QString Start, End, Duration;
};

struct TAminateListState {
    std::vector<TAminateListRow> Rows;
    // Data rows from 0: the current row and the selected range; -1 when there is none.
    int Row = -1;
    int SelTop = -1, SelBottom = -1;
    QString Edit1, Edit2, Edit3;
    QString EditCuowei = QStringLiteral("0.05");
};

class TAminateListDialog : public TDialogPresenter {
public:
    using TDialogPresenter::TDialogPresenter;

    static const QString Caption;
    static const QStringList& Header();

    // Keeps the controller and fills the rows.
    void ShowListForm(TDAminateCtrl* ACtrl);
    TDAminateCtrl* AminateCtrl() const;
    // Fills the rows from the page.
    void updateData();

    // A row became current (the selected range is that row alone); its texts go to the
    // edits.
    void SelectRow(int row);
    // The selected range, from one row to another (either order).
    void SelectRange(int from, int to);

    // The start edit (also its spin steps): the row keeps its duration. A text that is no
    // number changes nothing.
    void ModifyStart(double step);
    // The end edit (also its spin steps and the duration edit).
    void ModifyEnd(double step);
    // "批量设置时长", "起点错位", "同时", "之后".
    void SetTime();
    void Stagger();
    void SameTime();
    void After();
    // "上移", "下移", "按时间排序": rows and their objects' places in the page list.
    void MoveUp();
    void MoveDown();
    void SortByTime();
    // "确定": closes the list; tells when the controller is no longer on the page.
    void Ok();

    // Follows the page: binds again after a read, fills the rows again when one of them
    // has gone, closes when the controller has gone; true while it is open.
    bool Refresh();

    // A row's interval: (start, end).
    static std::pair<double, double> Interval(const TShapeObj& obj);

    TAminateListState State;

private:
    TShapeObj* RowObj(int row) const;
    void SetInterval(int row, double start, double end);
    void ShowCells(int row);
    void Exchange(int a, int b);
    void Changed();
    bool RowsMatch() const;
    std::vector<TShapeObj*> BoundObjects() const;

    TShapeRef<TDAminateCtrl> FAminateCtrl;
    // Where the controller stood and its name, to find it again after a read.
    int FCtrlIndex = -1;
    QString FCtrlName;
};

// --- the view-animation window

struct TAminateGlobalState {
    QString EditMin = QStringLiteral("0");
    QString EditMax = QStringLiteral("1");
    // "左", "右", "上", "下", "放大", "缩小".
    int Direction = 0;
    QString EditAng = QStringLiteral("30");
};

class TAminateGlobalDialog : public TAminateDialog {
public:
    using TAminateDialog::TAminateDialog;

    static const QString Caption;
    static const QStringList& Directions();

    // Edits animation, or creates one when it is null.
    void Show(TDAminateGlobal* animation);
    TDAminateGlobal* AminateGlobal() const;
    // "确定": false when a check refused (nothing changed, the window stays open).
    bool Commit();

    TAminateGlobalState State;

protected:
    TShapeObj* Edited() const override;

private:
    TShapeRef<TDAminateGlobal> FAminateGlobal;
};
