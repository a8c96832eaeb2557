#pragma once
// The property dialogs of single objects: the point ("编辑点": position, name, label colour
// and font, label shown), the name label of a line, curve or circle ("编辑标签"), the
// measurement ("变量": variable name, decimals, name shown), the angle mark (its name +
// "标签设置") and the spring ("编辑弹簧": ends, turns, radius, end pieces).
//
// The point, label, measurement and angle-mark dialogs are modal; the spring dialog is
// modeless. Fonts chosen with "更多字体" and the ends bound with "绑定起点"/"绑定终点" act at
// once (Cancel keeps them, as one undo step under the commit's note); everything else waits
// for the commit, which checks and parses every field before it changes anything and ends
// with one forced snapshot.

#include "dialogs/Dialog.h"
#include "model/Types.h"

class TDAngLab;
class TDMeasure;
class TDPoint;
class TDSpring;
class TDTextOnObj;

// --- the point dialog

struct TPointDialogState {
    QString Caption = QStringLiteral("编辑点");
    // "位置", or "位置（构造点不可编辑）" for a constructed point, whose fields are disabled.
    QString PositionCaption = QStringLiteral("位置");
    bool PositionEnabled = true;
    QString Editx, Edity, Editz;
    QString EditText;
    TColor Color = clBlack;
    bool chkLabVisible = false;
};

class TPointDialog : public TDialogPresenter {
public:
    // The decimals the position is shown with.
    static constexpr int PositionDigits = 4;

    explicit TPointDialog(TDialogServices& services) : TDialogPresenter(services) {}

    // Loads the point.
    void EditPoint(TDPoint* point);
    // "更多字体": the chosen font becomes the point's (its label's) font at once.
    void SetFont(const TFont& font);
    // "修改": name, position (only when a position field's text changed, so that a rename
    // does not move the point by the rounding of the fields), label colour and label shown.
    // False when a coordinate is no number (nothing changed).
    bool Commit();
    void Cancel() { Close(); }
    // Closes the dialog when its point has gone; true while it is open.
    bool Refresh();

    TDPoint* Point() const;

    TPointDialogState State;

protected:
    QString KeptNote() const override;

private:
    TShapeRef<TDPoint> FPoint;
    // The position texts as loaded.
    QString FLoadedx, FLoadedy, FLoadedz;
};

// --- the label dialog (the name label of a line, curve or circle)

struct TLabelDialogState {
    QString Caption = QStringLiteral("编辑标签");
    bool CheckBox1 = false; // "显示标签"
    QString EditText;
    TColor Color = clBlack;
};

class TLabelDialog : public TDialogPresenter {
public:
    explicit TLabelDialog(TDialogServices& services) : TDialogPresenter(services) {}

    void EditLabel(TDTextOnObj* label);
    // "更多字体": the label's font, at once.
    void SetFont(const TFont& font);
    // "默认字体": Times New Roman, 24, italic, at once.
    void DefaultFont();
    // "修改": the labelled object's DisplayText and ShowText, the label's colour.
    bool Commit();
    void Cancel() { Close(); }
    bool Refresh();

    // The label while it and the object it labels are still there; the labelled object.
    TDTextOnObj* Label() const;
    TShapeObj* Labelled() const;

    TLabelDialogState State;

protected:
    QString KeptNote() const override;

private:
    void FontChanged(const TDTextOnObj& label);

    TShapeRef<TDTextOnObj> FLabel;
    TShapeRef<TShapeObj> FParent;
};

// --- the measurement dialog

struct TMeasureDialogState {
    QString Caption = QStringLiteral("变量");
    QString Edit1;         // the variable name
    QString Edit2;         // the measurement's name, read-only
    int SpinEdit1 = 2;     // decimals, 0 to 10
    bool CheckBox1 = true; // "显示变量名"
};

class TMeasureDialog : public TDialogPresenter {
public:
    static constexpr int MaxDigits = 10;

    explicit TMeasureDialog(TDialogServices& services) : TDialogPresenter(services) {}

    // The symbol buttons; each replaces the whole name.
    static const QStringList& SymbolCaptions();

    // Loads the measurement; null closes the dialog at once (nothing to show).
    void Show(TDMeasure* measure);
    void SymbolButton(const QString& c) { State.Edit1 = c; }
    // "确定": false when a check refused.
    bool Commit();
    void Cancel() { Close(); }
    bool Refresh();

    TDMeasure* Measure() const;

    TMeasureDialogState State;

private:
    TShapeRef<TDMeasure> FMeasure;
};

// --- the angle-mark dialog

struct TAngLabDialogState {
    QString Caption;
    QString Edit1;          // the label text
    bool CheckBox1 = false; // "填充"
    bool CheckBox2 = true;  // "显示角标签"
    bool CheckBox3 = false; // "直角标签"
};

class TAngLabDialog : public TDialogPresenter {
public:
    explicit TAngLabDialog(TDialogServices& services) : TDialogPresenter(services) {}

    static const QStringList& SymbolCaptions();

    // Loads the mark; null closes the dialog at once.
    void Show(TDAngLab* mark);
    void SymbolButton(const QString& c) { State.Edit1 = c; }
    bool Commit();
    void Cancel() { Close(); }
    bool Refresh();

    TDAngLab* AngLab() const;

    TAngLabDialogState State;

private:
    TShapeRef<TDAngLab> FAngLab;
};

// --- the spring dialog

struct TSpringDialogState {
    QString Caption = QStringLiteral("编辑弹簧");
    QString Edit1; // the start point's name (disabled field)
    QString Edit2; // the end point's name (disabled field)
    QString Edit3; // 弹簧圈数
    QString Edit6; // 弹簧半径
    QString Edit4; // 上辅长
    QString Edit5; // 下辅长
};

class TSpringDialog : public TDialogPresenter {
public:
    // The decimals lengths are shown with.
    static constexpr int LengthDigits = 2;

    explicit TSpringDialog(TDialogServices& services) : TDialogPresenter(services) {}

    void EditSpring(TDSpring* spring);
    // "绑定起点" and "绑定终点": the first selected point becomes that end at once. Refused
    // with a message when no point is selected, or when it is the spring's other end.
    void BindStart() { Bind(true); }
    void BindEnd() { Bind(false); }
    // "确定": false when a check refused (nothing changed).
    bool Commit();
    void Cancel() { Close(); }
    bool Refresh();

    TDSpring* Spring() const;

    TSpringDialogState State;

protected:
    QString KeptNote() const override;

private:
    void Bind(bool start);
    void ShowEnds();

    TShapeRef<TDSpring> FSpring;
};
