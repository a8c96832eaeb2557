#pragma once
// The dialogs of the animations: rotation ("旋转动画"), growth of a solid of revolution or
// a curve ("对象属性动画"), a point running along a trace ("添加轨迹动画") and the loop
// interval of a controller ("设定循环区间").
//
// Each animation belongs to a controller; the first three dialogs show the animation's
// time window (two fields "0" and "1" at first) and the bound controller, which the user
// picks on the view or makes with "新增" (TAminateDialog). Read-only fields show their
// prompt until an object is bound, then its name. Interval ends and angles are shown
// rounded to 2 decimals; the loop interval unrounded.
//
// "确定" checks every field in the dialog's order and converts every number before it
// changes anything: a refused commit leaves the page as it was and the dialog open. A
// number that is not finite is refused like text that is no number.

#include "dialogs/AminateDialog.h"
#include "dialogs/Dialog.h"
#include "objects/animation/Aminate.h"
#include "objects/points/Point.h"
#include "objects/points/Trace.h"

#include <vector>

// --- rotation

struct TAminateRotateState {
    static const QString AxisPrompt; // "在画板中选择直线(点)为转轴(中心)"
    static const QString ObjPrompt;  // "选择点后点或线后绑定"

    QString EditMin = QStringLiteral("0");
    QString EditMax = QStringLiteral("1");
    QString EditAng = QStringLiteral("360");
    QString EditAxis = AxisPrompt;
    QString EditAminateObj = ObjPrompt;
    QString EditAminateCtrl;
    bool chkPointOnly = false;
    bool CheckBoxClear = true;
};

class TAminateRotateDialog : public TAminateDialog {
public:
    // The items of "绑定坐标轴", in menu order.
    static const QStringList& AxisItems();

    using TAminateDialog::TAminateDialog;

    // Edits rotate, or creates a rotation when it is null.
    void EditAminate(TDAminateRotate* rotate);
    // A pick on the view: a controller is bound.
    void SetSelectObj(TShapeObj* obj) override;
    // "新增": a controller that runs forwards.
    void AddCtrl();
    // Axis "绑定": the first selected line, else the first selected point.
    void BindAxis();
    // An item of "绑定坐标轴": no axis object, the item's text.
    void BindAxisItem(const QString& item);
    // "绑定" and "删除选定".
    void Bind();
    void Unbind();
    // "副本绑定": binds free copies of the selected points off the axis and of the
    // selected segments.
    void BindCopies();

    bool Commit();

    TDAminateRotate* Edited() const override { return Resolve(FRotate); }
    TShapeObj* AminateAxis() const { return Resolve(FAxis); }
    // The bound objects still on the page.
    std::vector<TShapeObj*> AminateObj() const;

    TAminateRotateState State;

protected:
    QString NewCtrlLoopMode() const override;

private:
    void BindSelection(int addOrRemove);
    void ShowObjects();

    TShapeRef<TDAminateRotate> FRotate;
    TShapeRef<TShapeObj> FAxis;
    std::vector<TShapeRef<TShapeObj>> FObjects;
};

// --- growth ("对象属性动画")

struct TAminateRotateCubeState {
    static const QString ObjPrompt; // "在画板中点击旋转体或积分区域"
    static constexpr int DefaultStrips = 30;

    QString EditMin = QStringLiteral("0");
    QString EditMax = QStringLiteral("1");
    QString EditAminateObj = ObjPrompt;
    QString EditAminateCtrl;
    bool CheckBoxRotateReverse = false;
    // "渐伸动画" (grow) when true, else "等分动画" (in strips of SpinEdit1).
    bool RadioGrow = true;
    int SpinEdit1 = DefaultStrips;
    bool SpinEnabled = false;
};

class TAminateRotateCubeDialog : public TAminateDialog {
public:
    using TAminateDialog::TAminateDialog;

    // Edits cube, or creates a growth animation when it is null.
    void Show(TDAminateRotateCube* cube);
    // A controller, or the object to grow: a solid of revolution or a line or curve.
    void SetSelectObj(TShapeObj* obj) override;
    void SetGrow(bool grow);

    bool Commit();

    TDAminateRotateCube* Edited() const override { return Resolve(FCube); }
    TShapeObj* AminateObj() const { return Resolve(FObject); }

    TAminateRotateCubeState State;

private:
    TShapeRef<TDAminateRotateCube> FCube;
    TShapeRef<TShapeObj> FObject;
};

// --- a point along a trace

struct TAminateTraceState {
    static const QString TracePrompt; // "在画板中选择线为轨迹(直线或曲线)"
    static const QString PointPrompt; // "在画板中选择自由点为运动点"
    static const QString Hint;        // "(构造点不可作为运动点)"

    QString Caption = QStringLiteral("添加轨迹动画");
    QString EditMin = QStringLiteral("0");
    QString EditMax = QStringLiteral("1");
    QString EditTrace = TracePrompt;
    QString EditAminateObj = PointPrompt;
    QString EditAminateCtrl;
    QString HintLabel = Hint;
    bool CheckBoxReverse = false;
};

class TAminateTraceDialog : public TAminateDialog {
public:
    using TAminateDialog::TAminateDialog;

    // Edits trace, or creates a trace animation when it is null.
    void Show(TDAminateTrace* trace);
    // A controller; a line or curve as the path; a free point as the moving point (other
    // points are refused, with a hint).
    void SetSelectObj(TShapeObj* obj) override;
    void AddCtrl() { NewCtrl(); }

    bool Commit();

    TDAminateTrace* Edited() const override { return Resolve(FTrace); }
    TDTrace* Trace() const { return Resolve(FPath); }
    TDPoint* Point() const { return Resolve(FPoint); }

    TAminateTraceState State;

private:
    TShapeRef<TDAminateTrace> FTrace;
    TShapeRef<TDTrace> FPath;
    TShapeRef<TDPoint> FPoint;
};

// --- the loop interval of a controller ("设定循环区间")

struct TEditAminateState {
    QString Edit1;
    QString Edit2;
};

class TEditAminateDialog : public TDialogPresenter {
public:
    explicit TEditAminateDialog(TDialogServices& services) : TDialogPresenter(services) {}

    void EditAminateCtrl(TDAminateCtrl* ctrl);
    bool Commit();
    void Cancel() { Close(); }
    // Closes the dialog once its controller has gone; true when it is still open.
    bool Refresh();

    TDAminateCtrl* AminateCtrl() const { return Resolve(FCtrl); }

    TEditAminateState State;

private:
    TShapeRef<TDAminateCtrl> FCtrl;
};
