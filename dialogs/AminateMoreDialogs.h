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

#include "dialogs/Dialog.h"
#include "dialogs/PickRouter.h"
#include "model/Types.h"

#include <vector>

class TDAminateColor;
class TDAminateCtrl;
class TDAminateMove;
class TDAminateVisible;
class TDPoint;

using TBoundObjects = std::vector<TShapeRef<TShapeObj>>;

// What the three dialogs share: the controller field with its "新增", the interval and
// the edited animation's fate.
class TAminateDialogBase : public TDialogPresenter, public TPickListener {
public:
    using TDialogPresenter::TDialogPresenter;

    // The controller while it is on the live page.
    TDAminateCtrl* AminateCtrl() const;
    // "新增": a new controller is added to the page and bound.
    void NewCtrl();
    // A picked controller is bound; other objects are left to the other dialogs.
    void SetSelectObj(TShapeObj* Obj) override;
    bool ListensNow() const override { return Visible && !Closed(); }
    // Closes an edit dialog whose animation has gone and shows the controller's prompt
    // again when the controller has gone; true while the dialog is open.
    bool Refresh();
    void Cancel() { Close(); }

    // The names of the listed objects on the page joined by sep; the others leave the
    // list.
    QString ListText(TBoundObjects& list, const QString& sep) const;

    // Shown on the screen (the view keeps it): only then does it take picks.
    bool Visible = false;
    // The controller field: its prompt or the bound controller's name.
    QString CtrlText;

protected:
    virtual QString CtrlPrompt() const = 0;
    // The loop mode a controller made with "新增" gets; empty: its default.
    virtual QString NewCtrlLoopMode() const { return {}; }
    // A controller was bound.
    virtual void CtrlBound() {}
    // Drops bound objects that have left the page and shows what is left.
    virtual void RefreshLists() {}
    // The edited animation while it is on the live page; null when creating.
    virtual TShapeObj* Edited() const = 0;
    void BindCtrl(TDAminateCtrl* ctrl);
    // A number of a field, finite; the conversion error's message otherwise.
    std::optional<double> Number(const QString& text) const;
    // Ends a commit: the page's passes, then one forced snapshot under the note, and the
    // dialog closes.
    void Finish(const QString& note);

    TShapeRef<TDAminateCtrl> FAminateCtrl;
    bool FEditing = false;
};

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

class TAminateColorDialog : public TAminateDialogBase {
public:
    using TAminateDialogBase::TAminateDialogBase;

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
    QString CtrlPrompt() const override;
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

class TAminateMoveDialog : public TAminateDialogBase {
public:
    using TAminateDialogBase::TAminateDialogBase;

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

class TAminateVisibleDialog : public TAminateDialogBase {
public:
    using TAminateDialogBase::TAminateDialogBase;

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
    QString CtrlPrompt() const override;
    QString NewCtrlLoopMode() const override;
    void CtrlBound() override;
    TShapeObj* Edited() const override;
    void RefreshLists() override;

private:
    // 1 appends, -1 removes; clear empties the list first.
    void BindSelection(int AddOrJian, bool clear);

    TShapeRef<TDAminateVisible> FAminateVisible;
};
