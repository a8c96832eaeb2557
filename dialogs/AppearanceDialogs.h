#pragma once
// The dialogs that change how objects look: the line style of the selection ("编辑线条":
// one colour or a gradient, width, dash, line type, the line's mark), the plane ("调整平面
// 显示": extent, fill colour, transparency) and the colour grid (a popup of 2 x 8 standard
// colours and "其它颜色" that colours the selection's fill, text or pen).
//
// The line-style dialog commits with "确定" (recording "修改线条") or "应用" (no snapshot);
// the plane dialog and the colour grid act at once, the plane dialog's "确定" only records
// "修改平面". Whatever a dialog changed stays when it closes otherwise, as one undo step
// under the same note; the colour grid's taken colour is a step named by its command.

#include "dialogs/Dialog.h"
#include "model/Types.h"

#include <array>

class TDPlaneDrawer;
class TDTextOnObj;
class TDTrace;

// --- the line-style dialog

struct TTraceDialogState {
    QString Caption = QStringLiteral("编辑线条");
    bool RadioButton1 = true; // "单色"; "渐变色" otherwise
    bool chkMask = false;     // "显示标记"
    TColor ColorBox1 = clBlack;
    TColor ColorBox2 = clBlack;
    QString ComboBoxPenWidth = QStringLiteral("2");
    QString ComboBox1 = QStringLiteral("实线"); // 类型
    QString ComboBox2 = QStringLiteral("线段"); // 线类
    // 线类 and "显示标记" are shown for a line only; the end colour with "渐变色" only.
    bool LineRowsVisible = false;
    bool EndColorVisible = false;
};

class TTraceDialog : public TDialogPresenter {
public:
    explicit TTraceDialog(TDialogServices& services) : TDialogPresenter(services) {}

    static const QStringList& PenWidths();
    static const QStringList& PenStyles();
    static const QStringList& LineTypes();

    // Shows trace, or without one the first selected line, else the first selected line
    // or curve; with none at all the dialog closes.
    void EditTrace(TDTrace* trace);
    // "单色" (true) or "渐变色".
    void SetSingleColor(bool single);
    // "显示标记": the line's mark, at once.
    void SetShowMask(bool show);
    // The label "编辑标签" opens the label dialog on; null when there is none.
    TDTextOnObj* LabelToEdit() const;
    // "应用": the style to every selected object; no snapshot (the change is pending when
    // it changed anything). False when the width is no number (nothing changed). An object
    // without an end colour keeps none while the end colour shown is not changed.
    bool Apply() { return Apply(true); }
    // "确定": Apply, then the snapshot "修改线条", and the dialog closes.
    bool Commit();
    void Cancel() { Close(); }

    TDTrace* Trace() const;

    TTraceDialogState State;

protected:
    QString KeptNote() const override;

private:
    bool Apply(bool atOnce);

    TShapeRef<TDTrace> FTrace;
    // The end colour the dialog showed when it opened.
    TColor FShownEndColor = clBlack;
};

// --- the plane dialog

// The four sides of a plane's extent.
enum class TPlaneSide { Top, Bottom, Left, Right };

struct TPlaneDialogState {
    QString Caption = QStringLiteral("调整平面显示");
    // The scale group is enabled only for a plane with an extent (TDPlane).
    bool ScaleEnabled = false;
    QString ComboBoxY1;     // 上
    QString ComboBoxY0;     // 下
    QString ComboBoxX0;     // 左
    QString ComboBoxX1;     // 右
    bool CheckBox1 = false; // "锁定上下比例"
    bool CheckBox2 = false; // "锁定左右比例"
    QString ComboBox2;      // 透明度
    TColor ColorBox2 = clBlack;
};

class TPlaneDialog : public TDialogPresenter {
public:
    explicit TPlaneDialog(TDialogServices& services) : TDialogPresenter(services) {}

    // The offered percentages: of 上 and 左, of 下 and 右, and of the transparency.
    static const QStringList& WideScales();
    static const QStringList& NarrowScales();
    static const QStringList& Transparencies();

    void Show(TDPlaneDrawer* plane);
    // A scale box changed while it had the focus: v % of Scale0 on that side (and on the
    // opposite one while the pair is locked), at once. A text that is no number shows
    // the conversion error and changes nothing; an empty one is ignored.
    void SetScale(TPlaneSide side, const QString& text);
    // 透明度: alpha = 1 - v / 100, kept within 0 to 1, at once.
    void SetTransparency(const QString& text);
    // The fill colour, at once.
    void SetColor(TColor color);
    // "确定": the snapshot "修改平面"; the dialog closes.
    void Commit();
    void Cancel() { Close(); }
    bool Refresh();

    TDPlaneDrawer* Plane() const;

    TPlaneDialogState State;

protected:
    QString KeptNote() const override;

private:
    QString& Text(TPlaneSide side);

    TShapeRef<TDPlaneDrawer> FPlane;
};

// --- the colour grid

// What the colour grid colours: "填充颜色", "文字颜色" or "线条颜色".
enum class TColorTarget { Brush, Font, Pen };

// Colours every selected page object, in page order: its brush, its font (axes rebuild
// their numbers) or its pen, and marks the page modified; then the page's property pass.
// No snapshot.
void PaintSelection(TPage& page, TColorTarget target, TColor color);

class TColorGrid : public TDialogPresenter {
public:
    static constexpr int Rows = 2;
    static constexpr int Columns = 8;
    // The grid's colours, row by row.
    static const std::array<TColor, Rows * Columns>& Colors();

    explicit TColorGrid(TDialogServices& services) : TDialogPresenter(services) {}

    void ShowColorForm(TColorTarget target) { FTarget = target; }
    TColorTarget Target() const { return FTarget; }
    // A click on the grid, or a colour confirmed in "其它颜色": the selection takes it
    // and the popup closes.
    void Take(TColor color);
    // "其它颜色" cancelled: nothing changes; the popup closes.
    void Cancel() { Close(); }

    // The colour taken last (black at first).
    TColor AColor = clBlack;

protected:
    // The command's own name: "填充颜色", "文字颜色" or "线条颜色".
    QString KeptNote() const override;

private:
    TColorTarget FTarget = TColorTarget::Brush;
};
