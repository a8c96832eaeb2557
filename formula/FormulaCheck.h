#pragma once
// Whether a typed text is a formula at all, before an object stores it: the test a dialog
// makes when its formula fields are committed.

#include <QString>
#include <QStringList>

// Whether text reads as a formula once π, the named values (page variables and
// measurements) and the free variables (a curve's own variable, wherever the evaluator would
// read it: TFormulaText::SubstituteVariables) are written in as numbers, as an object does
// before it evaluates the text. Only the form is tested, not whether there is a value:
// "ln(x)", "1/x" and "sqrt(x)" read. Each name is tried with a positive and with a negative
// value (written in parentheses), as both reach a formula. Empty text, text nested deeper
// than the evaluator goes, and text that uses a name nobody defined (the evaluator's X, as
// "x^2" where x is neither a variable of the page nor the free variable) are no formulas. A
// free variable hides a named value of the same name.
bool FormulaReads(const QString& text, const QStringList& names,
                  const QStringList& freeVariables = {});

// The message for a text that is no formula: “x^*2+”不是有效的公式.
QString NotAFormulaText(const QString& text);
