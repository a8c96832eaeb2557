#pragma once
// Dialogs whose fields are formula texts the objects evaluate themselves: the interval
// dialog ("区间", TDInEqu with its text panel) and the computed-point dialog ("动态点",
// TDPointCaculate, three coordinate formulas and an optional reference point). Formula
// fields open the formula builder (BuilderFor); the computed-point dialog also inserts
// symbols and functions at the caret of its insertion field. Nothing reaches the page
// before OK: the commit checks every field first.

#include "dialogs/Dialog.h"

#include <QStringList>

class TDInEqu;
class TDPoint;
class TDPointCaculate;

// --- interval

struct TIntervalState {
    QString Caption = QStringLiteral("区间");
    // "区间表示" (true) or "不等式表示".
    bool QiJian = false;
    TTextFieldPtr x1Edit = std::make_shared<TTextField>();
    TTextFieldPtr x2Edit = std::make_shared<TTextField>();
    // "≤" or "<".
    QString RelationL = QStringLiteral("≤");
    QString RelationR = QStringLiteral("≤");
    bool LeftInfinite = false;
    bool RightInfinite = false;
    TColor Color = clBlack;
    bool ShowAsValue = false;
};

class TIntervalDialog : public TDialogPresenter {
public:
    explicit TIntervalDialog(TDialogServices& services) : TDialogPresenter(services) {}

    static const QStringList& Relations();

    // Edits mark, or creates one (with its text panel) when it is null.
    void Show(TDInEqu* mark);
    // The field and free variable (none) a builder button opens the formula builder with.
    std::pair<TTextFieldPtr, QString> BuilderFor(const TTextFieldPtr& field) const
    {
        return {field, QString()};
    }
    bool Commit();
    void Cancel() { Close(); }
    bool Refresh();

    TDInEqu* Mark() const;

    TIntervalState State;

private:
    TShapeRef<TDInEqu> FMark;
    bool FEditing = false;
};

// --- computed point

struct TComputedPointState {
    QString Caption = QStringLiteral("动态点");
    // "绝对坐标" (true) or "相对于点：".
    bool Absolute = true;
    QString PointField;
    TTextFieldPtr Editx = std::make_shared<TTextField>();
    TTextFieldPtr Edity = std::make_shared<TTextField>();
    TTextFieldPtr Editz = std::make_shared<TTextField>();
    // The coordinate field that last had the focus.
    TTextField* EditingBox = nullptr;
};

class TComputedPointDialog : public TDialogPresenter {
public:
    explicit TComputedPointDialog(TDialogServices& services);

    static const QStringList& SymbolCaptions();
    // The items of "插入函数" (empty: a separator).
    static const QStringList& FunctionItems();

    // Edits point, or creates one when it is null.
    void ShowCaculatePoint(TDPointCaculate* point);
    void Focus(TTextField* field) { State.EditingBox = field; }
    int InsertIntoEdit(int ipos, const QString& s);
    void SymbolButton(const QString& c);
    // name(x) with the caret before ")"; "random(随机函数)" inserts random(100).
    void FunctionItem(const QString& item);
    // "绑定": the first selected point becomes the reference.
    void Bind();
    bool Commit();
    void Cancel() { Close(); }
    bool Refresh();

    TDPointCaculate* Point() const;

    TComputedPointState State;
    TShapeRef<TDPoint> Refer;

private:
    // ref, or a point its reference chain leads through, is the edited point.
    bool LeadsToSelf(const TDPoint* ref) const;

    TShapeRef<TDPointCaculate> FPoint;
    bool FEditing = false;
};
