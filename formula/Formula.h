#pragma once
// The formula evaluator. A formula is a text of numbers, the operators + - * / ^, parentheses
// and a fixed list of function and constant names (SIN, SQRT, PI, ...); page variables have
// been replaced by numbers before it gets here (core/Substitution.h). Letters are read without
// regard to case, "," is a decimal point and blanks are ignored.

#include <QString>

enum class TFormulaStatus {
    Ok,
    SyntaxError, // not a formula (also empty or blank text, nesting too deep)
    DomainError, // a function or power outside its domain, as LN0 or SQRT(-1)
    NotFinite,   // a division by zero, an overflow, FACT above 170
};

// Evaluates text. On success value is the result written with 7 decimals (the last one
// rounded half away from zero) and read back; on any failure value is 0. Never throws.
TFormulaStatus EvalFormulaStatus(const QString& text, double& value);

// EvalFormulaStatus(text, value) == TFormulaStatus::Ok.
bool EvalFormula(const QString& text, double& value);
