#pragma once
// The curve and computed-expression dialog. In curve mode ("自定义曲线") it creates and
// edits graphs by formula (TD2Curve of five kinds, the implicit curve TD2Edge) with their
// formula panels; in computed-expression mode ("计算") it creates and edits calculated
// values (TDCaculate). Nothing reaches the page before "确定"; the commit checks and parses
// every field first, so a refused commit changes nothing.

#include "dialogs/Dialog.h"

#include <array>

class TD2Curve;
class TDCaculate;
class TDTextOnObj;

// The kinds of the kind menu, in menu order; the implicit one is never shown in the menu.
enum class TCurveKind { YofX, XofY, Polar, Parametric2D, Parametric3D, Implicit };

// What the dialog makes.
enum class TCurveDialogClass { Curve, Edge, Caculate };

struct TCurveDialogState {
    TCurveDialogClass AClass = TCurveDialogClass::Curve;
    QString Caption;
    TCurveKind Kind = TCurveKind::YofX;
    QString funtype = QStringLiteral("直角坐标方程1");

    TTextFieldPtr Editx = std::make_shared<TTextField>();
    TTextFieldPtr Edity = std::make_shared<TTextField>();
    TTextFieldPtr Editz = std::make_shared<TTextField>();
    TTextFieldPtr EditFxy = std::make_shared<TTextField>();
    TTextFieldPtr EditselfVar = std::make_shared<TTextField>();
    TTextFieldPtr EditVarName = std::make_shared<TTextField>();
    TTextFieldPtr EditFormu = std::make_shared<TTextField>();
    // The label of the y row: "y=", "x=" or "ρ=".
    QString YLabel = QStringLiteral("y=");

    QString PointCountText = QStringLiteral("500");
    bool PointCountAuto = true;
    bool Fill = false;
    bool ShowFanWei = false;
    bool ShowAsValue = false;
    // "显示公式" and the decimals of a calculated value.
    bool ShowFormu = true;
    int Digit = 2;

    // What is shown.
    bool KindMenuVisible = true;
    bool KindMenuEnabled = true;
    bool RangeRowsVisible = true;
    bool ExpressionRowsVisible = false;
    bool ExamplesVisible = true;
    bool LabelLinkVisible = true;
    // Enabled while an existing curve is edited (a new curve has no label yet).
    bool LabelLinkEnabled = false;
    bool XRow = false, YRow = true, ZRow = false, FxyRow = false;

    // The insertion field: the text field that last had the focus (the y field at first).
    TTextField* EditingBox = nullptr;
};

class TCurveDialog : public TDialogPresenter {
public:
    explicit TCurveDialog(TDialogServices& services);

    static const QStringList& KindItems();
    static const QStringList& SampleCounts();
    static const QStringList& SymbolCaptions();

    // Curve mode: edits curve (a TD2Curve or TD2Edge), or creates one when it is null.
    void showCurve(TD2Curve* curve);
    // Computed-expression mode: edits value, or creates one when it is null.
    void ShowCaculate(TDCaculate* value);

    void SelectKind(TCurveKind kind);
    // The free variable of the range (every "=" is deleted from the range field first;
    // trimmed), and the bound texts.
    QString GetVarNameS();
    QString GetMinS() const;
    QString GetMaxS() const;
    // "三角" and "数值".
    void Trig();
    void Numeric();
    // "示例1" (1) and "示例2" (2).
    void Example(int which);
    void SetSampleText(const QString& text);
    // A text field received the focus.
    void Focus(TTextField* field) { State.EditingBox = field; }
    int InsertIntoEdit(int ipos, const QString& s);
    void SymbolButton(const QString& c);
    // The field and free variable a builder button opens the formula builder with.
    std::pair<TTextFieldPtr, QString> BuilderFor(const TTextFieldPtr& field);

    // "确定": false when a check refused (the dialog stays open, nothing changed).
    bool Commit();
    void Cancel() { Close(); }
    // Closes an edit dialog whose object has gone; true when it is still open.
    bool Refresh();

    // The name label "标签设置" opens the label dialog on; null while none exists.
    TDTextOnObj* LabelToEdit() const;

    // The edited objects while they are on the page.
    TD2Curve* CurveOBj() const;
    TDCaculate* Caculate() const;

    TCurveDialogState State;

private:
    void FormShow();
    bool CommitCaculate();
    bool CommitCurve();
    // Every formula the curve will evaluate reads, v being the range's variable; when one
    // does not, its message.
    bool CheckCurveFormulas(const QString& v) const;
    bool Editing() const { return FEditing; }

    TShapeRef<TD2Curve> FCurve;
    TShapeRef<TDCaculate> FCaculate;
    bool FEditing = false;
};
