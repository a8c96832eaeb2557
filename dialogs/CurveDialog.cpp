/*
 * Runs the curve and calculated-value dialog: a table of curve kinds drives the visible rows, the
 * range text, the y label and the two examples, and the presenter's fields and range text feed a
 * commit that either makes a TDCaculate or a TD2Curve/TD2Edge. showCurve or ShowCaculate picks the
 * mode and calls FormShow, which loads the state. Commit first calls Refresh, then CommitCaculate
 * or CommitCurve. Each of these runs all its checks before BeginCommit, makes its changes with
 * snapshots suspended, and then records one step and closes the dialog.
 */
#include "dialogs/CurveDialog.h"

#include "document/History.h"
#include "formula/FormulaCheck.h"
#include "formula/Substitution.h"
#include "objects/curves/Curve.h"
#include "objects/curves/FormulaPanel.h"
#include "objects/curves/Implicit.h"
#include "objects/panels/Caculate.h"

namespace {

// One row per curve kind: Item is the menu caption, funtype the text stored on the curve that
// FormShow matches to find the kind again, YLabel the y row's label (null keeps the current one),
// and Range the default range text.
struct TKindRow {
    TCurveKind Kind;
    const char* Item;
    const char* funtype;
    const char* YLabel;
    const char* Range;
    // "示例1" and "示例2": range, x, y (the f(x,y) field for the implicit kind), z; null
    // leaves the field as it is.
    std::array<const char*, 4> Example1;
    std::array<const char*, 4> Example2;
};

// The rows must stay in TCurveKind order, because Row picks a row by the enum's numeric value.
const TKindRow kKinds[] = {
    {TCurveKind::YofX,
     "y=f(x)",
     "直角坐标方程1",
     "y=",
     "-5<x<5",
     {"-5<x<5", nullptr, "2x^2+3x-3", nullptr},
     {"0<x<6", nullptr, "sqrt(x)", nullptr}},
    {TCurveKind::XofY,
     "x=f(y)",
     "直角坐标方程2",
     "x=",
     "-5<y<5",
     {"-4<y<4", nullptr, "2y^2-y+1", nullptr},
     {"-3<y<3", nullptr, "y^2", nullptr}},
    {TCurveKind::Polar,
     "ρ=f(θ)",
     "极坐标方程",
     "ρ=",
     "-2π<θ<2π",
     {"0<θ<4π", nullptr, "sin(θ)+sin(5θ/2)^3", nullptr},
     {"0<θ<6π", nullptr, "θ/3", nullptr}},
    {TCurveKind::Parametric2D,
     "参数方程2D",
     "参数方程2D",
     "y=",
     "0<θ<2π",
     {"0<θ<2π", "4*cos(θ)", "3*sin(θ)", nullptr},
     {"0<θ<2π", "1+4*cos(θ)", "2+3*sin(θ)", nullptr}},
    {TCurveKind::Parametric3D,
     "参数方程3D",
     "参数方程3D",
     "y=",
     "0<t<10",
     {"-10π<t<10π", "2*cos(t/2)", "0.2t", "2*sin(t/2)"},
     {"0<t<10π", "0.1t*cos(t/2)", "0.1t", "0.1t*sin(t/2)"}},
    {TCurveKind::Implicit,
     "隐函数f(x,y)=a",
     "隐函数",
     nullptr,
     "-10<x<10",
     {"-10<x<10", nullptr, "(x+1)^2+(y-1)^2=9", nullptr},
     {"-10<x<10", nullptr, "x^2/16-y^2/9=1", nullptr}},
};

// Indexes by enum value: Polar (2) yields the third row, "ρ=f(θ)".
const TKindRow& Row(TCurveKind kind)
{
    return kKinds[static_cast<int>(kind)];
}

const QString kNoFormula = QStringLiteral("未输入公式");

} // namespace

TCurveDialog::TCurveDialog(TDialogServices& services) : TDialogPresenter(services)
{
    // Insertions made before any field has had the focus go to the y field.
    State.EditingBox = State.Edity.get();
}

const QStringList& TCurveDialog::KindItems()
{
    // Built once, on the first call, from the Item of every row in kKinds.
    static const QStringList items = [] {
        QStringList list;
        for (const TKindRow& row : kKinds)
            list << QString::fromUtf8(row.Item);
        return list;
    }();
    return items;
}

const QStringList& TCurveDialog::SampleCounts()
{
    static const QStringList counts = {"20",   "50",   "70",    "100",  "300",  "500",
                                       "700",  "1000", "1300",  "1600", "2000", "3000",
                                       "5000", "8000", "10000", "20000"};
    return counts;
}

const QStringList& TCurveDialog::SymbolCaptions()
{
    static const QStringList captions = {
        QStringLiteral("α"), QStringLiteral("β"), QStringLiteral("γ"), QStringLiteral("θ"),
        QStringLiteral("φ"), QStringLiteral("ω"), QStringLiteral("x"), QStringLiteral("y"),
        QStringLiteral("t"), QStringLiteral("^"), QStringLiteral("π"), QStringLiteral("e"),
    };
    return captions;
}

TD2Curve* TCurveDialog::CurveOBj() const
{
    return Resolve(FCurve);
}

TDTextOnObj* TCurveDialog::LabelToEdit() const
{
    // Only the Curve class has a label to edit; an Edge or a calculated value yields null.
    const TD2Curve* curve = State.AClass == TCurveDialogClass::Curve ? CurveOBj() : nullptr;
    return curve ? curve->LabObj() : nullptr;
}

TDCaculate* TCurveDialog::Caculate() const
{
    return Resolve(FCaculate);
}

// --- showing

void TCurveDialog::showCurve(TD2Curve* curve)
{
    FCurve.Reset(curve);
    // A null curve means a new one is being created, so Refresh never closes this dialog for a
    // missing object.
    FEditing = curve != nullptr;
    State.AClass =
        dynamic_cast<TD2Edge*>(curve) ? TCurveDialogClass::Edge : TCurveDialogClass::Curve;
    State.KindMenuVisible = true;
    State.Caption = QStringLiteral("自定义曲线");
    FormShow();
}

void TCurveDialog::ShowCaculate(TDCaculate* value)
{
    FCaculate.Reset(value);
    FEditing = value != nullptr;
    State.AClass = TCurveDialogClass::Caculate;
    State.KindMenuVisible = false;
    State.XRow = State.YRow = State.ZRow = State.FxyRow = false;
    State.Caption = QStringLiteral("计算");
    if (value) {
        State.EditVarName->SetText(value->VarName);
        State.EditFormu->SetText(value->Formu);
        State.ShowFormu = value->ShowFormu;
        State.Digit = value->Digit();
    }
    FormShow();
    // Set after FormShow, because for a curve dialog FormShow's SelectKind moves the focus field.
    State.EditingBox = State.EditVarName.get();
}

void TCurveDialog::FormShow()
{
    const bool curveMode = State.AClass != TCurveDialogClass::Caculate;
    State.RangeRowsVisible = curveMode;
    State.ExpressionRowsVisible = !curveMode;
    State.ExamplesVisible = curveMode;
    State.LabelLinkVisible = State.AClass == TCurveDialogClass::Curve;
    State.LabelLinkEnabled = LabelToEdit() != nullptr;
    if (!curveMode)
        return;
    // An edge's kind cannot be changed through the menu.
    State.KindMenuEnabled = State.AClass != TCurveDialogClass::Edge;
    TD2Curve* curve = CurveOBj();
    // Create mode: y=f(x) with its default range, and all four formula fields empty.
    if (!curve) {
        SelectKind(TCurveKind::YofX);
        for (const TTextFieldPtr& field : {State.Editx, State.Edity, State.Editz, State.EditFxy})
            field->SetText(QString());
        return;
    }
    State.funtype = curve->funtype;
    // When no row matches the stored funtype, the kind stays as it was; SelectKind also resets the
    // range, which is overwritten below.
    for (const TKindRow& row : kKinds)
        if (curve->funtype == QString::fromUtf8(row.funtype))
            SelectKind(row.Kind);
    // Expression goes into both the f(x,y) field and the y field, because the kind decides which
    // of them is shown and committed.
    State.EditFxy->SetText(curve->Expression);
    State.Edity->SetText(curve->Expression);
    State.Editx->SetText(curve->xExpression);
    State.Editz->SetText(curve->zExpression);
    State.PointCountText = QString::number(curve->PointCount);
    State.PointCountAuto = curve->PointCountAuto;
    State.Fill = curve->BrushStyle == TBrushStyle::bsSolid;
    // Rebuilds the range as min<var<max: xMinS "-5", SelfvarName "x" and xMaxS "5" give "-5<x<5".
    State.EditselfVar->SetText(curve->xMinS + QLatin1Char('<') + curve->SelfvarName +
                               QLatin1Char('<') + curve->xMaxS);
    // The panel options are loaded only while the formula panel is still on the page.
    if (TDPanelFormu* panel = Resolve(curve->FunPanel)) {
        State.ShowAsValue = panel->ShowAsValue;
        State.ShowFanWei = panel->ShowFanWei;
    }
}

bool TCurveDialog::Refresh()
{
    if (Closed())
        return false;
    // Only an edit dialog whose object has left the page is closed; a create dialog stays open.
    const bool gone =
        FEditing && (State.AClass == TCurveDialogClass::Caculate ? !Caculate() : !CurveOBj());
    if (gone)
        Close();
    return !Closed();
}

// --- kinds, range and examples

void TCurveDialog::SelectKind(TCurveKind kind)
{
    const TKindRow& row = Row(kind);
    const bool parametric = kind == TCurveKind::Parametric2D || kind == TCurveKind::Parametric3D;
    State.Kind = kind;
    State.KindMenuVisible = true;
    State.RangeRowsVisible = true;
    State.ExpressionRowsVisible = false;
    State.XRow = parametric;
    State.ZRow = kind == TCurveKind::Parametric3D;
    State.FxyRow = kind == TCurveKind::Implicit;
    State.YRow = kind != TCurveKind::Implicit;
    // The focus goes to the first visible row among x, y and f(x,y).
    State.EditingBox = State.XRow   ? State.Editx.get()
                       : State.YRow ? State.Edity.get()
                                    : State.EditFxy.get();
    // The class follows the kind, so choosing the implicit kind makes an Edge.
    State.AClass =
        kind == TCurveKind::Implicit ? TCurveDialogClass::Edge : TCurveDialogClass::Curve;
    State.funtype = QString::fromUtf8(row.funtype);
    if (row.YLabel)
        State.YLabel = QString::fromUtf8(row.YLabel);
    // Replaces whatever range was typed with the kind's default.
    State.EditselfVar->SetText(QString::fromUtf8(row.Range));
}

QString TCurveDialog::GetVarNameS()
{
    if (State.AClass == TCurveDialogClass::Caculate)
        return {};
    TTextField& range = *State.EditselfVar;
    // Side effect: the field loses every "=", so "0<=t<=10" becomes "0<t<10".
    if (range.Text.contains(QLatin1Char('='))) {
        QString text = range.Text;
        text.remove(QLatin1Char('='));
        range.SetText(text);
    }
    const qsizetype first = range.Text.indexOf(QLatin1Char('<'));
    const qsizetype last = range.Text.lastIndexOf(QLatin1Char('<'));
    // At least two "<" are needed, otherwise the result is empty; the variable is the text between
    // the first and the last "<", so "-2π<θ<2π" gives "θ".
    if (first < 0 || first == last)
        return {};
    return range.Text.mid(first + 1, last - first - 1).trimmed();
}

QString TCurveDialog::GetMinS() const
{
    const QString& text = State.EditselfVar->Text;
    const qsizetype first = text.indexOf(QLatin1Char('<'));
    // Not trimmed; with no "<" the whole text counts as the bound.
    return first < 0 ? text : text.left(first);
}

QString TCurveDialog::GetMaxS() const
{
    const QString& text = State.EditselfVar->Text;
    const qsizetype last = text.lastIndexOf(QLatin1Char('<'));
    // The text after the last "<": "-5<x<5" gives "5".
    return last < 0 ? text : text.mid(last + 1);
}

void TCurveDialog::Trig()
{
    // Keeps the current variable and replaces only the bounds.
    const QString v = GetVarNameS();
    State.EditselfVar->SetText(QStringLiteral("-2π<") + v + QStringLiteral("<2π"));
}

void TCurveDialog::Numeric()
{
    // Always x, whatever the kind.
    State.EditselfVar->SetText(QStringLiteral("-5<x<5"));
}

void TCurveDialog::Example(int which)
{
    if (State.AClass == TCurveDialogClass::Caculate)
        return;
    const TKindRow& row = Row(State.Kind);
    // Any value other than 1 picks the second example.
    const auto& texts = which == 1 ? row.Example1 : row.Example2;
    // For the implicit kind the equation slot goes to the f(x,y) field.
    const TTextFieldPtr yField = State.Kind == TCurveKind::Implicit ? State.EditFxy : State.Edity;
    const TTextFieldPtr fields[] = {State.EditselfVar, State.Editx, yField, State.Editz};
    for (int i = 0; i < 4; ++i)
        if (texts[i])
            fields[i]->SetText(QString::fromUtf8(texts[i]));
}

void TCurveDialog::SetSampleText(const QString& text)
{
    // Picking the text that is already there keeps automatic sampling; any other text turns it
    // off.
    if (text != State.PointCountText)
        State.PointCountAuto = false;
    State.PointCountText = text;
}

// --- insertion

int TCurveDialog::InsertIntoEdit(int ipos, const QString& s)
{
    // With no focused field, the text goes into the y field.
    TTextField* field = State.EditingBox ? State.EditingBox : State.Edity.get();
    return InsertIntoField(*field, ipos, s);
}

void TCurveDialog::SymbolButton(const QString& c)
{
    const QString v = GetVarNameS();
    TTextField* field = State.EditingBox ? State.EditingBox : State.Edity.get();
    const TPage* page = Page();
    const bool insert = [&] {
        // The range's variable, "^", "π" and "e" are always accepted.
        if ((!v.isEmpty() && c == v) || c == QStringLiteral("^") || c == QStringLiteral("π") ||
            c == QStringLiteral("e"))
            return true;
        // A calculated value's formula may not name the variable being defined.
        if (field == State.EditFormu.get() && c == State.EditVarName->Text) {
            Message(QStringLiteral("变量不允许引用自身"));
            return false;
        }
        if (page && page->VarNameExists(c))
            return true;
        // The range and variable-name fields define names, so any symbol may go there.
        if (field == State.EditselfVar.get() || field == State.EditVarName.get())
            return true;
        Message(QStringLiteral("变量未定义，请变量菜单添加再输入"));
        return false;
    }();
    if (insert)
        InsertIntoField(*field, field->Caret, c);
}

std::pair<TTextFieldPtr, QString> TCurveDialog::BuilderFor(const TTextFieldPtr& field)
{
    // The builder's field also becomes the insertion field; a calculated value's formula has no
    // free variable.
    State.EditingBox = field.get();
    return {field, field == State.EditFormu ? QString() : GetVarNameS()};
}

// --- committing

bool TCurveDialog::Commit()
{
    // Needs an open dialog and a live page; Refresh then closes the dialog when the edited object
    // has gone, and false is returned.
    if (Closed() || !Page())
        return false;
    if (!Refresh())
        return false;
    return State.AClass == TCurveDialogClass::Caculate ? CommitCaculate() : CommitCurve();
}

bool TCurveDialog::CommitCaculate()
{
    TPage& page = *Page();
    const QString name = State.EditVarName->Text;
    const QString formu = State.EditFormu->Text;
    TDCaculate* value = Caculate();
    if (name == QStringLiteral("π") || name == QStringLiteral("e")) {
        Message(QStringLiteral("不允许用常量名\"π\"、\"e\"作为变量名"));
        return false;
    }
    // An empty name could never be referred to.
    if (name.isEmpty()) {
        Message(QStringLiteral("请输入变量名称"));
        return false;
    }
    // Keeping the edited value's own name passes, even though that name exists on the page.
    if (!(value && name == value->VarName) && page.VarNameExists(name)) {
        Message(QStringLiteral("该变量名已经使用，请重新输入"));
        return false;
    }
    if (formu.isEmpty()) {
        Message(kNoFormula);
        return false;
    }
    // The value never reads itself, under its old name or its new one: a formula that names
    // it has no value. It names it wherever its name would be read as a variable: a token
    // in any letter case ("E7+1" for e7), or where the evaluator would otherwise read one of
    // its own names there ("sine7", whose E would be e).
    const QStringList self{name, value ? value->VarName : QString()};
    // The own names are dropped from the page's variables but allowed as free variables, so the
    // formula still parses; ReadsVariable then refuses any use of them.
    if (!CheckFormula(formu, self, self))
        return false;
    if (TFormulaText::ReadsVariable(formu, self)) {
        Message(QStringLiteral("变量不允许引用自身"));
        return false;
    }
    THistory& history = Services().History();
    {
        // The page is captured before the changes; TSuspend resumes snapshots when the block ends,
        // and only after that does RecordCommit add one step, and only if something changed.
        BeginCommit();
        THistory::TSuspend suspend(history);
        if (!value) {
            value = new TDCaculate(&page, name, formu, State.Digit);
            page.Add(value);
        }
        value->VarName = name;
        value->Formu = formu;
        value->ShowFormu = State.ShowFormu;
        value->SetDigit(State.Digit);
        page.UpdateProperty();
    }
    // The note reads "添加计算表达式" followed by the formula, whether the value is new or edited.
    RecordCommit(QStringLiteral("添加计算表达式") + formu);
    Close();
    return true;
}

bool TCurveDialog::CheckCurveFormulas(const QString& v) const
{
    // The formulas of the shown rows over the kind's free variable; an implicit curve reads
    // its equation as F - (G) over x and y.
    const QStringList free{TD2Curve::FreeVariable(State.funtype, v)};
    for (const auto& [visible, field] :
         {std::pair{State.XRow, &State.Editx}, std::pair{State.YRow, &State.Edity},
          std::pair{State.ZRow, &State.Editz}})
        if (visible && !CheckFormula((*field)->Text, free))
            return false;
    const QString& equation = State.EditFxy->Text;
    // The equation is checked in zero form over x and y; the message quotes the equation as typed.
    if (State.FxyRow && !ReadsAsFormula(TD2Edge::ToZeroForm(equation),
                                        {QStringLiteral("x"), QStringLiteral("y")})) {
        Message(NotAFormulaText(equation));
        return false;
    }
    // The range's bounds name no free variable.
    return CheckFormula(GetMinS()) && CheckFormula(GetMaxS());
}

bool TCurveDialog::CommitCurve()
{
    TPage& page = *Page();
    const bool implicit = State.Kind == TCurveKind::Implicit;
    const bool space = State.Kind == TCurveKind::Parametric3D;
    // Every check and conversion first: a refused commit changes nothing.
    const std::pair<bool, const TTextFieldPtr*> rows[] = {{State.XRow, &State.Editx},
                                                          {State.YRow, &State.Edity},
                                                          {State.ZRow, &State.Editz},
                                                          {State.FxyRow, &State.EditFxy}};
    // Only the rows the current kind shows must be filled.
    for (const auto& [visible, field] : rows)
        if (visible && (*field)->Text.isEmpty()) {
            Message(kNoFormula);
            return false;
        }
    if (State.EditselfVar->Text.isEmpty()) {
        Message(QStringLiteral("未输入自变量取值范围"));
        return false;
    }
    if (!State.PointCountAuto && State.PointCountText.isEmpty()) {
        Message(QStringLiteral("未输入样本数"));
        return false;
    }
    int pointCount = 0;
    if (!State.PointCountAuto) {
        // ParseInteger shows its own message when it fails; below 1, for example "0", is refused.
        const std::optional<int> count = ParseInteger(State.PointCountText);
        if (!count)
            return false;
        if (*count < 1) {
            Message(QStringLiteral("样本数至少为1"));
            return false;
        }
        pointCount = *count;
    }
    const QString v = GetVarNameS();
    if (!CheckCurveFormulas(v))
        return false;
    // Cancelling the ambiguity question refuses the commit before anything has changed.
    if (page.VarNameExists(v) &&
        !Services().AskOkCancel(
            QStringLiteral("自变量名“") + v +
                QStringLiteral("”已作为变量名存在，此处将不引用变量值，是否继续？"),
            QStringLiteral("变量名有歧义")))
        return false;
    TD2Curve* curve = CurveOBj();
    // A new curve always gets a panel, an existing curve with a panel keeps it, and otherwise the
    // user is asked; the question comes before any change.
    const bool wantsPanel =
        !curve || Resolve(curve->FunPanel) ||
        Services().AskOkCancel(QStringLiteral("是否显示公式？"), QStringLiteral("提醒"));

    // 3 for the 3D parametric kind, 2 for the others; an empty page also has its view switched to
    // 2D.
    page.D2D3 = space ? 3 : 2;
    if (page.Count() == 0)
        Services().D2D3Switch(TD2D3ViewMode::vD2);
    const QString expression = implicit ? State.EditFxy->Text : State.Edity->Text;
    THistory& history = Services().History();
    {
        BeginCommit();
        THistory::TSuspend suspend(history);
        if (!curve) {
            // The implicit kind makes a TD2Edge.
            curve = implicit ? new TD2Edge(&page, expression) : new TD2Curve(&page, expression);
            page.Add(curve);
            // A new curve starts with no panel, so the block below creates one and links it both
            // ways.
            curve->FunPanel.Reset(nullptr);
        }
        curve->BrushStyle = State.Fill ? TBrushStyle::bsSolid : TBrushStyle::bsClear;
        curve->PointCountAuto = State.PointCountAuto;
        // Under automatic sampling the stored count is left as it was.
        if (!State.PointCountAuto)
            curve->PointCount = pointCount;
        if (!Resolve(curve->FunPanel) && wantsPanel) {
            auto* panel = new TDPanelFormu(&page);
            page.Add(panel);
            curve->FunPanel.Reset(panel);
            panel->DCurve.Reset(curve);
        }
        curve->funtype = State.funtype;
        curve->SelfvarName = v;
        curve->Expression = expression;
        curve->xExpression = State.Editx->Text;
        // Only the 3D kind keeps a z formula; the others store "0".
        curve->zExpression = space ? State.Editz->Text : QStringLiteral("0");
        curve->xMinS = GetMinS();
        curve->xMaxS = GetMaxS();
        curve->hasVarInExpression = true;
        if (TDPanelFormu* panel = Resolve(curve->FunPanel)) {
            panel->ShowAsValue = State.ShowAsValue;
            panel->ShowFanWei = State.ShowFanWei;
            // Applied after the panel options are set, so the panel shows them.
            curve->FunPanelReSet();
        }
        // Rebuilt after every field is set, then the display text, the properties and the page are
        // refreshed while snapshots are still suspended.
        curve->Rebuild();
        curve->UpdateDisplayText();
        page.UpdateProperty();
        page.Draw();
    }
    // The note reads "添加曲线" followed by the x field's text.
    RecordCommit(QStringLiteral("添加曲线") + State.Editx->Text);
    Close();
    return true;
}
