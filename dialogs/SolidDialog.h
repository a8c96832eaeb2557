#pragma once
// The solid dialog ("绘制多面体"): the size, place, turn, tilt and zoom of a solid. Only
// the size page of the solid's kind is shown (box, pyramid, cylinder, hollow cylinder,
// sphere; the regular polyhedra have none). The place is absolute, or an offset from a
// bound point that the solid then follows. Turn and tilt act on the solid at once; the
// rest is applied by "确定", after every field was checked and parsed, so a refused
// commit changes nothing. However the dialog closes, what it changed is one undo step,
// "修改多面体".

#include "dialogs/Dialog.h"

#include <vector>

class TDPoint;
class TDSolid;

enum class TSolidKind { None, Cube, LengZhui, Cylinder, Annulus, Sphere };

// A size box: its label, its widget name and its text.
struct TSolidSizeField {
    QString Label;
    QString Name;
    QString Text;
};

struct TSolidDialogState {
    QString Caption = QStringLiteral("绘制多面体");
    TSolidKind Kind = TSolidKind::None;
    // The caption of the shown size page ("长方体", "正n棱锥", ...).
    QString PageCaption;
    std::vector<TSolidSizeField> Sizes;
    // "绝对坐标"; false: "相对于点：".
    bool Absolute = true;
    QString Edit1; // the bound point's name (read-only)
    QString Editx, Edity, Editz;
    int TurnAng = 0;
    int RollAng = 0;
    int ZoomX = 100, ZoomY = 100, ZoomZ = 100;
};

class TSolidDialog : public TDialogPresenter {
public:
    static constexpr int kMinSides = 3;

    explicit TSolidDialog(TDialogServices& services);

    // Shows the solid; nothing for null.
    void ShowSolid(TDSolid* solid);
    // The items the size boxes offer: "3" to "10" for the pyramid's sides, "1" to "6".
    static QStringList SizeItems(TSolidKind kind, int index);

    // 旋转角 and 倾斜角 act at once on the solid (an empty text changes nothing).
    void SetTurnAng(const QString& text);
    void SetRollAng(const QString& text);
    // "绑定": the first selected point becomes the reference point.
    void Bind();

    // "确定": false when a check refused (the dialog stays open, nothing changed).
    bool Commit();
    void Cancel() { Close(); }
    // Closes the dialog once its solid has gone; true when it is still open.
    bool Refresh();

    TDSolid* Solid() const;
    TDPoint* Point() const;

    TSolidDialogState State;

protected:
    QString KeptNote() const override;

private:
    TShapeRef<TDSolid> FSolid;
    TShapeRef<TDPoint> FPoint;
};
