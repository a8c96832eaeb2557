#pragma once
// The dialogs of the animations: rotation ("旋转动画"), growth of a solid of revolution or
// a curve ("对象属性动画"), a point running along a trace ("添加轨迹动画") and the loop
// interval of a controller ("设定循环区间").
//
// Each animation belongs to a controller; the first three dialogs show the animation's
// time window (two fields "0" and "1" at first) and the bound controller, which the user
// picks on the view or makes with "新增". Read-only fields show their prompt until an
// object is bound, then its name. Interval ends and angles are shown rounded to 2
// decimals; the loop interval unrounded.
//
// "确定" checks every field in the dialog's order and converts every number before it
// changes anything: a refused commit leaves the page as it was and the dialog open. A
// number that is not finite is refused like text that is no number.

#include "dialogs/Dialog.h"
#include "objects/animation/Aminate.h"
#include "objects/points/Point.h"
#include "objects/points/Trace.h"

#include <vector>

// --- the common part of the animation dialogs

class TAminateDialog : public TDialogPresenter {
public:
    static const QString CtrlPrompt; // "在画板中选择或新增动画控制器"

    explicit TAminateDialog(TDialogServices& services) : TDialogPresenter(services) {}

    // The bound controller while it is on the page.
    TDAminateCtrl* AminateCtrl() const { return Resolve(FCtrl); }
    // The controller field: its name, or the prompt.
    QString CtrlText() const;
    // "新增": a new controller on the page, bound. With a loop mode, the controller gets it.
    TDAminateCtrl* NewCtrl(const QString& loopMode = QString());
    void Cancel() { Close(); }

protected:
    // Binds a picked controller; false for another object.
    bool TakeCtrl(TShapeObj* obj);
    void BindCtrl(TDAminateCtrl* ctrl) { FCtrl.Reset(ctrl); }
    // The window fields as numbers; nothing (after the conversion message) when one is
    // not a finite number.
    std::optional<double> ParseFinite(const QString& text) const;
    // v rounded to 2 decimals, as text.
    static QString Rounded(double v);

    TShapeRef<TDAminateCtrl> FCtrl;
};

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

    explicit TAminateRotateDialog(TDialogServices& services) : TAminateDialog(services) {}

    // Edits rotate, or creates a rotation when it is null.
    void EditAminate(TDAminateRotate* rotate);
    // A pick on the view: a controller is bound.
    void SetSelectObj(TShapeObj* obj);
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
    // Closes an edit dialog whose animation has gone; true when it is still open.
    bool Refresh();

    TDAminateRotate* Edited() const { return Resolve(FRotate); }
    TShapeObj* AminateAxis() const { return Resolve(FAxis); }
    // The bound objects still on the page.
    std::vector<TShapeObj*> AminateObj() const;

    TAminateRotateState State;

private:
    void BindSelection(int addOrRemove);
    void ShowObjects();

    TShapeRef<TDAminateRotate> FRotate;
    bool FEditing = false;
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
    explicit TAminateRotateCubeDialog(TDialogServices& services) : TAminateDialog(services) {}

    // Edits cube, or creates a growth animation when it is null.
    void Show(TDAminateRotateCube* cube);
    // A controller, or the object to grow: a solid of revolution or a line or curve.
    void SetSelectObj(TShapeObj* obj);
    void SetGrow(bool grow);

    bool Commit();
    bool Refresh();

    TDAminateRotateCube* Edited() const { return Resolve(FCube); }
    TShapeObj* AminateObj() const { return Resolve(FObject); }

    TAminateRotateCubeState State;

private:
    TShapeRef<TDAminateRotateCube> FCube;
    bool FEditing = false;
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
    explicit TAminateTraceDialog(TDialogServices& services) : TAminateDialog(services) {}

    // Edits trace, or creates a trace animation when it is null.
    void Show(TDAminateTrace* trace);
    // A controller; a line or curve as the path; a free point as the moving point (other
    // points are refused, with a hint).
    void SetSelectObj(TShapeObj* obj);
    void AddCtrl() { NewCtrl(); }

    bool Commit();
    bool Refresh();

    TDAminateTrace* Edited() const { return Resolve(FTrace); }
    TDTrace* Trace() const { return Resolve(FPath); }
    TDPoint* Point() const { return Resolve(FPoint); }

    TAminateTraceState State;

private:
    TShapeRef<TDAminateTrace> FTrace;
    bool FEditing = false;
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
