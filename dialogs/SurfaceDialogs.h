#pragma once
// The dialogs of the surfaces spanned between curves: the integral region ("积分区域阴影",
// TDPlaneJiFen) between two curves over two points, and the ruled surface ("创建曲面",
// TDPlaneCurve) from a point or a curve to a curve. Both bind page objects as weak handles
// (by the "绑定" buttons from the selection; the integral region also takes objects picked
// on the view into the field that has the keyboard focus) and change nothing before OK:
// the commit checks and parses every field first.

#include "dialogs/Dialog.h"
#include "dialogs/PickRouter.h"

class TDPlaneCurve;
class TDPlaneJiFen;
class TDPoint;
class TDTrace;

// --- integral region

// The four binding rows, top to bottom.
enum class TRegionRow { Top, Bottom, Left, Right, None };

struct TIntegralRegionState {
    QString Caption = QStringLiteral("积分区域阴影");
    // "上下界" (true) or "左右界".
    bool UpDown = true;
    bool Fill = false;
    bool AutoN = true;
    QString NText = QStringLiteral("40");
    // Labels and read-only fields of the four rows, in TRegionRow order.
    QString Labels[4];
    QString Fields[4];
    // The row whose field has the keyboard focus (picks go there).
    TRegionRow Focus = TRegionRow::None;
};

class TIntegralRegionDialog : public TDialogPresenter, public TPickListener {
public:
    explicit TIntegralRegionDialog(TDialogServices& services);

    // Edits region, or creates one when it is null.
    void Show(TDPlaneJiFen* region);
    // "上下界" (true) or "左右界": the labels and the prompts of the unbound rows.
    void ChooseMode(bool upDown);
    // A row's "绑定": the first selected curve or point of its class.
    void Bind(TRegionRow row);
    bool Commit();
    void Cancel() { Close(); }
    // Closes an edit dialog whose region has gone; true while it is still open.
    bool Refresh();

    bool ListensNow() const override { return Visible && !Closed(); }
    // A curve goes to the curve row with the focus, a point to the point row with it.
    void SetSelectObj(TShapeObj* Obj) override;

    TDPlaneJiFen* Region() const;

    TIntegralRegionState State;
    TShapeRef<TDTrace> Curve1, Curve2;
    TShapeRef<TDPoint> Point1, Point2;
    // Set by the view while it is on the screen.
    bool Visible = false;

private:
    void ShowFields();

    TShapeRef<TDPlaneJiFen> FJiFen;
    bool FEditing = false;
};

// --- ruled surface

struct TRuledSurfaceState {
    QString Caption = QStringLiteral("创建曲面");
    QString LabelUp = QStringLiteral("曲线1(或点)：");
    QString LabelDown = QStringLiteral("曲线2：");
    QString EditTop = QStringLiteral("在画板中选择上界曲线");
    QString EditBottom = QStringLiteral("在画板中选择下界曲线");
    QString NText = QStringLiteral("40");
    bool AutoN = true;
    bool Fill = false;
};

class TRuledSurfaceDialog : public TDialogPresenter {
public:
    explicit TRuledSurfaceDialog(TDialogServices& services) : TDialogPresenter(services) {}

    // Edits surface, or creates one when it is null.
    void Show(TDPlaneCurve* surface);
    // The first "绑定": the first selected point, else the first selected curve.
    void BindFirst();
    // The second "绑定": the second selected curve when two or more are, else the one.
    void BindSecond();
    bool Commit();
    void Cancel() { Close(); }
    bool Refresh();

    TDPlaneCurve* Surface() const;

    TRuledSurfaceState State;
    TShapeRef<TShapeObj> Obj;
    TShapeRef<TDTrace> Trace;

private:
    TShapeRef<TDPlaneCurve> FPlaneCurve;
    bool FEditing = false;
};
