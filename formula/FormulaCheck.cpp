/*
 * Decides whether a typed text parses as a formula once its names are written in as numbers, and
 * builds the message for one that does not. FormulaReads writes π and the named values in with
 * SubstituteAll, then the free variables with SubstituteVariables, evaluates the result and scans
 * it with NamesRead.
 */
#include "formula/FormulaCheck.h"

#include "formula/Formula.h"
#include "formula/Substitution.h"

#include <numbers>

namespace {

QList<TFormulaParam> Params(const QStringList& names, double value)
{
    QList<TFormulaParam> params;
    params.reserve(names.size());
    for (const QString& name : names)
        params.append({name, value});
    return params;
}

} // namespace

bool FormulaReads(const QString& text, const QStringList& names, const QStringList& freeVariables)
{
    // Free variables are left out of the named values, so a free variable of the same name hides a
    // named value.
    QStringList named;
    for (const QString& name : names)
        if (!freeVariables.contains(name))
            named << name;
    // Both signs are tried because ValueText writes -1 as "(-1)", which can read differently from
    // "1".
    for (const double value : {1.0, -1.0}) {
        QList<TFormulaParam> params{{TFormulaText::PiName, std::numbers::pi}};
        params.append(Params(named, value));
        QList<std::pair<QString, QString>> free;
        for (const QString& name : freeVariables)
            free.append({name, TFormulaText::ValueText(value)});
        const QString written =
            TFormulaText::SubstituteVariables(TFormulaText::SubstituteAll(text, params), free);
        double ignored = 0;
        // Only a syntax error rejects the text, so "ln(x)" at -1 (a domain error) still reads.
        if (EvalFormulaStatus(written, ignored) == TFormulaStatus::SyntaxError)
            return false;
        // The evaluator would read a name that nobody gave a value as 0.
        for (const TNameRead& read : NamesRead(written))
            if (read.Known == UndefinedName)
                return false;
    }
    return true;
}

QString NotAFormulaText(const QString& text)
{
    return QStringLiteral("“") + text + QStringLiteral("”不是有效的公式");
}
