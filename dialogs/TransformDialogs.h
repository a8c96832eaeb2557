#pragma once
// The transform dialogs.
//
// The move dialog makes translated copies of the selection that follow their sources
// ("动态跟踪对象"), free translated copies ("自由对象"), or edits the offset of a
// translated point ("编辑对象"). The offset is given in polar form (2D only), as
// (△x, △y, △z), or as a vector between two bound points or along a bound line. Adding
// keeps the dialog open for further copies; editing closes it. Every commit is one undo
// step "添加" + the mode text.
//
// The rotation dialog makes n copies of the selected points and segments turned by a, 2a,
// ... na and scaled by k about the marked centre point or axis line, or edits the angle
// and factor of a rotated point. It stays open until "关闭".
//
// Both check and parse every field before they change anything: a refused commit leaves
// the page as it was and the dialog open. The copies themselves are made by the
// operations of dialogs/TransformCopies.h.

#include "dialogs/Dialog.h"

#include <array>
#include <vector>

class TDPoint;
class TDPointRotate;
class TDPointTranslate;

// --- move dialog

enum class TMoveTab { Polar, Rect, Vector };
// The kind of vector of the "向量" page: none chosen, two points, or a line.
enum class TMoveVector { None, TwoPoints, Line };

struct TMoveDialogState {
    QString Caption;
    QString SourceLabel;
    TMoveTab Tab = TMoveTab::Rect;
    bool PolarVisible = true;
    bool RectVisible = true;
    bool VectorVisible = true;
    QString Edit1 = QStringLiteral("45"); // angle (degrees)
    QString Edit2 = QStringLiteral("4");  // distance
    QString xEdit = QStringLiteral("0");
    QString yEdit = QStringLiteral("4");
    QString zEdit = QStringLiteral("0");
    TMoveVector Vector = TMoveVector::None;
    QString ButtonA = QStringLiteral("绑定");
    QString ButtonB = QStringLiteral("绑定");
    QString ButtonLine = QStringLiteral("绑定");
    // "目标点与源点连线".
    bool CheckBox1 = false;
    bool CheckBox1Enabled = true;
    QString Button1 = QStringLiteral("添加");
    // The free mode is shown modal.
    bool Modal = false;
};

class TMoveDialog : public TDialogPresenter {
public:
    static const QString kDynamic; // "动态跟踪对象"
    static const QString kFree;    // "自由对象"
    static const QString kEdit;    // "编辑对象"

    explicit TMoveDialog(TDialogServices& services);

    // Following copies of the current selection (point null), or the edit of point.
    void EditRotateTranslate(TDPointTranslate* APoint);
    // Free copies of what is selected when "添加" is pressed.
    void AddRotateTranslateFree();

    // "绑定" of the vector's start and end point, and of the vector's line.
    void BindA();
    void BindB();
    void BindLine();

    // Button1 ("添加" / "修改"): false when a check refused (nothing changed).
    bool Commit();
    void Cancel() { Close(); }
    // Closes an edit dialog whose point has gone; true when it is still open.
    bool Refresh();

    const QString& AddMode() const { return FAddMode; }
    TDPointTranslate* PointTranslate() const;
    TShapeObj* VectorA() const;
    TDPoint* VectorB() const;

    TMoveDialogState State;

private:
    void SaveSelectedToList();
    // The first selected point for a vector end; null (with its message) when none fits.
    TDPoint* VectorPoint();
    // Whether obj is the edited point or is built on it.
    bool LeadsToEdited(TShapeObj* obj) const;
    bool InputValidCheck();
    // The offset of the polar page: the angle's cosine and sine times the distance.
    std::optional<std::pair<float, float>> PolarOffset(double pi);
    std::optional<std::array<float, 3>> RectOffset();
    bool DoAddRotateTranslateDynamic();
    bool DoAddRotateTranslateFree();
    bool DoEditRotateTraslate();

    QString FAddMode;
    std::vector<TShapeRef<TShapeObj>> FSelectList;
    TShapeRef<TShapeObj> FVectorA;
    TShapeRef<TDPoint> FVectorB;
    TShapeRef<TDPointTranslate> FPoint;
};

// --- rotation dialog

struct TRotateDialogState {
    QString Caption = QStringLiteral("旋转（缩放）");
    QString Label1;
    QString Edit1 = QStringLiteral("45"); // angle (degrees)
    QString Edit2 = QStringLiteral("1");  // scale factor
    QString SpinEdit1 = QStringLiteral("1");
    QString Button1 = QStringLiteral("添加");
};

class TRotateDialog : public TDialogPresenter {
public:
    static constexpr int kMinIterations = 1;
    static constexpr int kMaxIterations = 10000000;
    // More copies per object than this ask first.
    static constexpr int kConfirmIterations = 1000;

    explicit TRotateDialog(TDialogServices& services);

    // The edit of APointRotate, or (null) copies about ACenter (a point or a line).
    void EditPointRotate(TDPointRotate* APointRotate, TShapeObj* ACenter);

    // Button1 ("添加" / "修改"): false when a check refused or the question was cancelled.
    // The dialog stays open either way.
    bool Commit();
    void Cancel() { Close(); }
    // Closes an edit dialog whose point has gone; true when it is still open.
    bool Refresh();

    TDPointRotate* Rotater() const;
    TShapeObj* Center() const;

    TRotateDialogState State;

private:
    TShapeRef<TDPointRotate> FRotater;
    TShapeRef<TShapeObj> FCenter;
    bool FEditing = false;
    bool FAxis = false;
};
