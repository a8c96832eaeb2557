#pragma once
// The formula evaluator. A formula is a text of numbers, the operators + - * / ^, parentheses
// and a fixed list of function and constant names (SIN, SQRT, PI, ...); page variables have
// been replaced by numbers before it gets here (core/Substitution.h). Letters are read without
// regard to case, "," is a decimal point and blanks are ignored.

#include <QString>

#include <array>
#include <functional>
#include <memory>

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
