#pragma once
// The formula evaluator. A formula is a text of numbers, the operators + - * / ^, parentheses
// and a fixed list of function and constant names (SIN, SQRT, PI, ...); page variables have
// been replaced by numbers before it gets here (core/Substitution.h). Letters are read without
// regard to case, "," is a decimal point and blanks are ignored.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <functional>
#include <memory>
#include <vector>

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

// A place where the evaluator, reading a text, comes to a name: the name's letters stand
// in the text from Start up to End (blanks between them included).
struct TNameRead {
    qsizetype Start = 0;
    qsizetype End = 0;
    // The index of the variable read there (see NamesRead), or -1.
    int Variable = -1;
    // Otherwise the evaluator's own name read there ("SIN", "E", "X"); empty where it
    // knows none, and the text is then no formula.
    QStringView Known;
};

// The evaluator's name "X": a constant nobody gives a value (it is always 0). A formula
// that still reads it once its variables are written in uses a name nobody defined.
inline constexpr QStringView UndefinedName = u"X";

// The names the evaluator comes to as it reads text, in order: every place that starts
// neither a number nor an operator nor a parenthesis starts a name. The names of
// variables (letters matched in any case, as the evaluator reads them) are taken in
// preference to the evaluator's own names no longer than they are: with a variable x,
// "sinx" reads SIN and then x, and "X^2" reads x, where the evaluator alone would read its
// constant X; "exp" stays EXP. Of several variables that match the longest is taken.
std::vector<TNameRead> NamesRead(QStringView text, const QStringList& variables = {});

// One formula evaluated for many values of a free variable, as a curve samples it. The
// formula is given by the text it becomes with a value written in (textOf receives the value
// as TFormulaText::ValueText writes it). Evaluate(u) answers exactly what
// EvalFormulaStatus(textOf(TFormulaText::ValueText(u))) answers, value and status alike, with u
// taken as written (15 significant digits); but the text is written, checked and compiled
// once for each way of writing a value (sign, plain or exponent form), not once per value.
class TCompiledFormula {
public:
    using TTextOf = std::function<QString(const QString& valueText)>;

    explicit TCompiledFormula(TTextOf textOf);
    TCompiledFormula(TCompiledFormula&&) noexcept;
    TCompiledFormula& operator=(TCompiledFormula&&) noexcept;
    ~TCompiledFormula();

    // The text with every occurrence of placeholder replaced by the value, as
    // TFormulaText::CaculateParamStrNoCheck (text, placeholder, u).
    static TCompiledFormula ForPlaceholder(const QString& text, const QString& placeholder);
    // The text with the tokens of the name replaced by the value, as
    // TFormulaText::CaculateParamStr (text, name, u).
    static TCompiledFormula ForParam(const QString& text, const QString& name);
    // The text with the variable name replaced by the value wherever the evaluator would
    // read it, as TFormulaText::SubstituteVariables (text, {{name, u}}).
    static TCompiledFormula ForVariable(const QString& text, const QString& name);

    TFormulaStatus EvaluateStatus(double u, double& value);
    bool Evaluate(double u, double& value)
    {
        return EvaluateStatus(u, value) == TFormulaStatus::Ok;
    }

private:
    struct TForm;
    // Positive and negative values, each in plain form, with a negative and with a positive
    // exponent.
    static constexpr std::size_t FormCount = 6;

    void CompileForm(std::size_t form);
    // The text with the value written in, evaluated.
    TFormulaStatus EvaluateText(double u, double& value) const;

    TTextOf FTextOf;
    std::array<std::unique_ptr<TForm>, FormCount> FForms;
};
