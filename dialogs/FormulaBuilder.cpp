/*
 * Edits a copy of one formula field and writes it back on OK. EditFormu copies the caller's field
 * into FormuEdit and keeps only a weak reference to the original. Symbol buttons, function items
 * and picked measurements all edit the copy at its caret. Ok writes the copy's text back only
 * while the original still exists, and Cancel leaves the original untouched.
 */
#include "dialogs/FormulaBuilder.h"

#include "objects/panels/Measure.h"

namespace {

// Single characters a symbol button may insert without a variable check. The size test in
// SymbolButton keeps a longer caption from passing as a substring of this text.
const QString kOperators = QStringLiteral("+-*/^0123456789().");

} // namespace

const QStringList& TFormulaBuilder::SymbolCaptions()
{
    static const QStringList captions = {
        QStringLiteral("α"), QStringLiteral("β"), QStringLiteral("γ"), QStringLiteral("θ"),
        QStringLiteral("φ"), QStringLiteral("ω"), QStringLiteral("x"), QStringLiteral("y"),
        QStringLiteral("t"), QStringLiteral("π"), QStringLiteral("e"), QStringLiteral("^"),
        QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/"),
        QStringLiteral("("), QStringLiteral(")"), QStringLiteral("0"), QStringLiteral("1"),
        QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
        QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
        QStringLiteral("."),
    };
    return captions;
}

const QStringList& TFormulaBuilder::FunctionItems()
{
    static const QStringList items = {
        QStringLiteral("sin"),
        QStringLiteral("cos"),
        QStringLiteral("tan"),
        QStringLiteral("cot"),
        QString(),
        QStringLiteral("arcsin"),
        QStringLiteral("arccos"),
        QStringLiteral("arctan"),
        QStringLiteral("arccot"),
        QString(),
        QStringLiteral("abs"),
        QStringLiteral("sqrt"),
        QStringLiteral("ln"),
        QStringLiteral("lg"),
        QStringLiteral("sign"),
        QStringLiteral("round"),
        QStringLiteral("trunc"),
    };
    return items;
}

void TFormulaBuilder::EditFormu(const TTextFieldPtr& AEdit, const QString& AselfVar)
{
    FEdit = AEdit;
    // A null field opens on an empty text, and Ok then has nothing to write to.
    FormuEdit = AEdit ? *AEdit : TTextField{};
    SelfVarName = AselfVar;
}

void TFormulaBuilder::SymbolButton(const QString& c)
{
    const TPage* page = Page();
    // Accepted without a page lookup: ^, π, e, the free variable and the operator characters. Any
    // other caption, such as "y" or "α", must already be a variable of the page.
    if (c == QStringLiteral("^") || c == QStringLiteral("π") || c == QStringLiteral("e") ||
        (!SelfVarName.isEmpty() && c == SelfVarName) || (c.size() == 1 && kOperators.contains(c)) ||
        (page && page->VarNameExists(c))) {
        InsertIntoEdit(FormuEdit.Caret, c);
        return;
    }
    Message(QStringLiteral("变量未定义，请变量菜单添加再输入"));
}

void TFormulaBuilder::FunctionItem(const QString& name)
{
    InsertIntoEdit(FormuEdit.Caret, name + QLatin1Char('(') + SelfVarName + QLatin1Char(')'));
    // Insertion leaves the caret after the inserted text, so one step back puts it before ")":
    // sin(x) inserted at 0 leaves 6, then 5.
    FormuEdit.Caret -= 1;
}

void TFormulaBuilder::SetSelectObj(TShapeObj* Obj)
{
    const auto* measure = dynamic_cast<const TDMeasure*>(Obj);
    if (!measure)
        return;
    const int caret = InsertIntoEdit(FormuEdit.Caret, measure->VarName);
    FormuEdit.Caret = std::max(0, caret - 1);
}

void TFormulaBuilder::Ok()
{
    if (const TTextFieldPtr target = FEdit.lock())
        target->SetText(FormuEdit.Text);
    Close();
}
