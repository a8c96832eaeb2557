#pragma once
// The solid-of-revolution dialog ("创建旋转体" / "修改旋转体"): binds a profile (points in
// selection order, or a curve) and an axis line (or the y axis) from the selection and
// sweeps a solid of revolution; a new solid of points also gets the circle each profile
// point off the axis describes. The bound objects are weak handles; the index text of the
// points is built at the commit from those still on the page. An edit dialog changes only
// the angles and the surface kind.

#include "dialogs/Dialog.h"

#include <vector>

class TDLine;
class TDPoint;
class TDRotateCube;
class TDTrace;

struct TRevolutionState {
    QString Caption = QStringLiteral("创建旋转体");
    QString StarAng = QStringLiteral("0");
    QString RotateAng = QStringLiteral("360");
    QString AxisText;
    QString ObjText;
    // "旋转线" (true, chosen at first) or "旋转面".
    bool RotateLine = true;
    // The four bind buttons (disabled while editing).
    bool BindEnabled = true;
};

class TRevolutionDialog : public TDialogPresenter {
public:
    explicit TRevolutionDialog(TDialogServices& services) : TDialogPresenter(services) {}

    // The prompt of the object field.
    static const QString& ObjPrompt();

    // Edits solid, or creates one when it is null.
    void Show(TDRotateCube* solid);
    // "绑定点", "绑定曲线", "绑定直线", "绑定y轴".
    void BindPoints();
    void BindTrace();
    void BindAxis();
    void BindYAxis();
    bool Commit();
    void Cancel() { Close(); }
    bool Refresh();

    TDRotateCube* Solid() const;
    // The bound points still on the page, in their order.
    std::vector<TDPoint*> LivePoints() const;

    TRevolutionState State;
    TShapeRef<TDLine> RotateAxis;
    TShapeRef<TDTrace> RotateTrace;
    std::vector<TShapeRef<TDPoint>> RotatePoints;

private:
    void AddPoint(TDPoint* point);

    TShapeRef<TDRotateCube> FRotateCube;
    bool FModifyMode = false;
};
