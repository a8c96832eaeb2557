#pragma once
// The dialogs of the colour, move and show/hide animations ("添加颜色动画",
// "编辑平移（旋转）点", "显隐动画"). Each creates an animation of its kind or edits one in
// place: the activation interval inside the controller's 0..1, the controller (picked on
// the view or made with "新增"), the bound objects and the settings of the kind.
//
// Bound objects, the controller and the edited animation are weak handles; a commit
// checks every field and converts every number before it changes anything, so a refused
// commit leaves the page as it was and never leaves a half-made animation behind. The
// commit runs with snapshots suspended and ends with one forced snapshot.

#include "dialogs/AminateDialog.h"
#include "model/Types.h"

#include <vector>

class TDAminateColor;
class TDAminateMove;
class TDAminateVisible;
class TDPoint;

// --- the colour dialog

struct TAminateColorState {
    QString EditMin = QStringLiteral("0");
    QString EditMax = QStringLiteral("1");
    bool LineColor = true;
    bool BrushColor = true;
    bool FontColor = true;
    // The bound objects' names, or the prompt.
    QString ObjText;
    bool AminColor = true;
    TColor Color1 = 0x800080; // purple
    TColor Color2 = 0x00FF00; // lime
    bool AminAlpha = true;
    QString Alpha1 = QStringLiteral("20%");
    QString Alpha2 = QStringLiteral("80%");
};

class TAminateColorDialog : public TAminateDialog {
public:
    using TAminateDialog::TAminateDialog;

    static const QString Caption;
    static const QString ObjPrompt;
    // The transparencies offered.
    static const QStringList& Transparencies();

    // Edits animation, or creates one when it is null.
    void Show(TDAminateColor* animation);
    TDAminateColor* AminateColor() const;

    // "绑定", "加绑", "减绑".
    void Bind();
    void AddBind();
    void RemoveBind();

    // "确定": false when a check refused (nothing changed, the dialog stays open).
    bool Commit();

    TAminateColorState State;
    TBoundObjects SelectList;

protected:
    TShapeObj* Edited() const override;
    void RefreshLists() override;

private:
    // The selected objects in page order that can be coloured.
    std::vector<TShapeObj*> Selection() const;
    void ShowList();

    TShapeRef<TDAminateColor> FAminateColor;
};

// --- the move dialog

enum class TAminateMoveTab { Polar, Cartesian, Vector };
enum class TAminateMoveVector { None, TwoPoints, Line };

struct TAminateMoveState {
    TAminateMoveTab Tab = TAminateMoveTab::Cartesian;
    bool PolarVisible = true;
    QString Edit1 = QStringLiteral("45"); // angle, degrees
    QString Edit2 = QStringLiteral("4");  // distance
    QString xEdit = QStringLiteral("0");
    QString yEdit = QStringLiteral("4");
    QString zEdit = QStringLiteral("0");
    TAminateMoveVector VectorKind = TAminateMoveVector::None;
    QString ButtonA = QStringLiteral("绑定");
    QString ButtonB = QStringLiteral("绑定");
    QString ButtonLine = QStringLiteral("绑定");
    QString EditMin = QStringLiteral("0");
    QString EditMax = QStringLiteral("1");
    QString ObjText;
    bool PointOnly = false;
    bool ClearBeforeBind = true;
};

class TAminateMoveDialog : public TAminateDialog {
public:
    using TAminateDialog::TAminateDialog;

    static const QString Caption;
    static const QString ObjPrompt;

    // Edits animation, or creates one when it is null.
    void EditAminateMove(TDAminateMove* animation);
    TDAminateMove* AminateMove() const;

    // The vector's "绑定" buttons: the start point (A), the end point (B), the line.
    void BindA();
    void BindB();
    void BindLine();
    // "绑定", "删除选定", "副本绑定".
    void Bind();
    void RemoveSelected();
    void BindCopies();

    bool Commit();

    TAminateMoveState State;
    TBoundObjects SelectList;
    TShapeRef<TShapeObj> VectorA;
    TShapeRef<TDPoint> VectorB;

protected:
    QString CtrlPrompt() const override;
    TShapeObj* Edited() const override;
    void RefreshLists() override;

private:
    void ShowList();

    TShapeRef<TDAminateMove> FAminateMove;
};

// --- the show/hide dialog

struct TAminateVisibleState {
    QString EditActiveMin = QStringLiteral("0");
    QString EditActiveMax = QStringLiteral("1");
    bool Show = true;
    QString ObjText;
};

class TAminateVisibleDialog : public TAminateDialog {
public:
    using TAminateDialog::TAminateDialog;

    static const QString Caption;
    static const QString ObjPrompt;

    // Edits animation, or creates one when it is null (binding the page's first
    // controller).
    void Show(TDAminateVisible* animation);
    TDAminateVisible* AminateVisible() const;

    // "绑定", "添加绑定", "删除选定".
    void Bind();
    void AddBind();
    void RemoveSelected();

    bool Commit();

    TAminateVisibleState State;
    TBoundObjects AminateObj;

protected:
    QString NewCtrlLoopMode() const override;
    void CtrlBound() override;
    TShapeObj* Edited() const override;
    void RefreshLists() override;

private:
    // 1 appends, -1 removes; clear empties the list first.
    void BindSelection(int AddOrJian, bool clear);

    TShapeRef<TDAminateVisible> FAminateVisible;
};
