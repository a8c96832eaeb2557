// A compiled formula must answer, for every value, what the formula text with that value
// written in answers: same status, same value to the last bit. The reference here is the
// text path itself.

#include "formula/Formula.h"
#include "formula/Substitution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// Sample values of every kind: curve-like grids (with the small nudges the samplers add),
// values of every magnitude and sign, powers of ten and their neighbours, exact ties at the
// 15th digit, and values that are not finite.
std::vector<double> SampleValues()
{
    std::vector<double> values;
    for (const double lo : {-5.0, -10.0, 0.0, -3.14159265358979, 0.001})
        for (int i = 0; i <= 400; ++i) {
            const double step = (5.0 - lo) / 400;
            values.push_back(lo + i * step + (i == 0 ? 1e-7 : 0) - (i == 400 ? 1e-8 : 0));
        }
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> exponent(-14, 18);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int i = 0; i < 1500; ++i)
        values.push_back(unit(random) * std::pow(10.0, exponent(random)));
    for (int e = -12; e <= 17; ++e) {
        const double p = std::pow(10.0, e);
        for (const double v : {p, -p, std::nextafter(p, 0.0), std::nextafter(p, 2 * p)})
            values.push_back(v);
    }
    values.insert(values.end(), {0.0, -0.0, 0.1 + 0.2, 1234567890123455.0, 123456789012345.5, 0.5,
                                 2.5, -1.0, 1.0, 0.30000000000000004, 5e-324, -1e300, 1e16,
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN()});
    return values;
}

QStringList Texts(std::initializer_list<const char*> formulas)
{
    QStringList texts;
    for (const char* f : formulas)
        texts.append(U(f));
    return texts;
}

void ExpectSameAsText(const QStringList& formulas, bool byToken, const std::vector<double>& values)
{
    const QString name = byToken ? QStringLiteral("x") : QStringLiteral("@x");
    for (const QString& text : formulas) {
        const std::string formula = text.toStdString();
        TCompiledFormula compiled = byToken ? TCompiledFormula::ForParam(text, name)
                                            : TCompiledFormula::ForPlaceholder(text, name);
        int mismatches = 0;
        for (const double u : values) {
            const QString written = byToken ? TFormulaText::CaculateParamStr(text, name, u)
                                            : TFormulaText::CaculateParamStrNoCheck(text, name, u);
            double expected = 42, actual = 43;
            const TFormulaStatus expectedStatus = EvalFormulaStatus(written, expected);
            const TFormulaStatus actualStatus = compiled.EvaluateStatus(u, actual);
            // Bitwise, so that 0 and -0 differ too.
            if (actualStatus != expectedStatus ||
                std::memcmp(&actual, &expected, sizeof(double)) != 0) {
                ADD_FAILURE() << formula << " at u = " << u << " written " << written.toStdString()
                              << ": status " << int(actualStatus) << " value " << actual
                              << ", by text status " << int(expectedStatus) << " value "
                              << expected;
                if (++mismatches > 5)
                    break;
            }
        }
    }
}

// The formulas as the y = f(x) sampler has them: the variable already replaced by a marker.
TEST(CompiledFormula, PlaceholderFormulasMatchTheText)
{
    ExpectSameAsText(Texts({
                         "@x",
                         "@x*1E20",
                         "(@x-1)*1E9",
                         "-@x",
                         "-@x^2",
                         "@x^2/8+2.5*SIN(@x)",
                         "SIN(@x)*COS(@x)",
                         "1/@x",
                         "1/(@x-1)",
                         "SQRT(@x)",
                         "SQRT(4-@x*@x)",
                         "LN(@x)",
                         "LG(@x-1)+2",
                         "ARCSIN(@x)",
                         "ARCCOS(@x/5)",
                         "@x^0.5",
                         "@x^(1/3)",
                         "@x^(2/3)",
                         "2^@x",
                         "@x^@x",
                         "@x^(-1)",
                         "TAN(@x)",
                         "COT(@x)",
                         "FACT(@x)",
                         "ROUND(@x)",
                         "TRUNC@x",
                         "ABS@x",
                         "EXP(@x*100)",
                         "SIGN(@x)",
                         "ARCCOT(@x)",
                         "PI@x",
                         "SIN@x",
                         "E-@x",
                         "@x*PI",
                         "1,5*@x",
                         " @x + 1 ",
                         "3",
                         // The value merges with its neighbours or makes no formula.
                         "2@x",
                         "@x2",
                         "@x.5",
                         "1E@x",
                         "1E-@x",
                         "1E*@x",
                         "@x@x",
                         "0@x",
                         "@x0",
                         "@x E",
                         "@x E2",
                         "2 @x",
                         "@x+",
                         "(@x",
                         "@x)",
                         "*@x",
                         "@x#",
                         "?@x",
                         "",
                         "@x/0",
                         "@x^1000",
                         "(2)(@x)",
                     }),
                     false, SampleValues());
}

// The formulas as the parametric and polar samplers have them: the variable replaced as a
// token, with the multiplications a teacher leaves out.
TEST(CompiledFormula, TokenFormulasMatchTheText)
{
    ExpectSameAsText(
        Texts({
            "x",      "2x",      "x(x+1)", "(x)x",      "(x+1)x",  "(1+x)x", "(x+1)(x-1)",
            "2(x+1)", "3cos(x)", "x^x",    "-x^2",      "SQRT(x)", "LN x",   "xx",
            "x2",     "SINx",    "1/x",    "x*1E20",    "(2)x",    "EXP(x)", "x.5",
            "2.5x",   "1E-x",    "x,5",    "(x)(x)(x)",
        }),
        true, SampleValues());
}

// Page variables are written into the text before it is compiled, as a curve does for each
// sampling; a negative variable, a variable next to the free one and one in a failing
// function.
TEST(CompiledFormula, PageVariablesWrittenInFirst)
{
    const QList<TFormulaParam> pages[] = {
        {{TFormulaText::PiName, 3.141592653589793}, {U("a"), 1.25}, {U("b"), 3}},
        {{TFormulaText::PiName, 3.141592653589793}, {U("a"), -2.5}, {U("b"), 1e-9}},
        {{TFormulaText::PiName, 3.141592653589793}, {U("a"), 0.1 + 0.2}, {U("b"), -1e20}},
    };
    for (const auto& params : pages) {
        QStringList formulas;
        for (const char* f : {"a*SIN(x)+x^2/8", "ax+b", "a(x-b)^2", "SQRT(a-x)", "LN(ax)", "x^a",
                              "a^x", "b/(x-a)", "πx+a", "ARCSIN(x/b)", "(a+x)(b-x)"})
            formulas.append(TFormulaText::SubstituteAll(U(f), params));
        ExpectSameAsText(formulas, true, SampleValues());
    }
}

TEST(CompiledFormula, FailuresAndValues)
{
    TCompiledFormula f = TCompiledFormula::ForPlaceholder(U("SQRT(@x)+LN(@x)"), U("@x"));
    double value = 42;
    EXPECT_EQ(f.EvaluateStatus(-1, value), TFormulaStatus::DomainError);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(f.EvaluateStatus(0, value), TFormulaStatus::DomainError);
    EXPECT_EQ(f.EvaluateStatus(4, value), TFormulaStatus::Ok);
    EXPECT_EQ(value, 3.3862944);
    TCompiledFormula g = TCompiledFormula::ForPlaceholder(U("1/@x"), U("@x"));
    EXPECT_EQ(g.EvaluateStatus(0, value), TFormulaStatus::NotFinite);
    EXPECT_EQ(g.EvaluateStatus(std::nan(""), value), TFormulaStatus::SyntaxError);
    EXPECT_FALSE(g.Evaluate(std::numeric_limits<double>::infinity(), value));
    EXPECT_TRUE(g.Evaluate(-3, value));
    EXPECT_EQ(value, -0.3333333);
    // The value as written: 0.1 + 0.2 is written 0.3.
    TCompiledFormula h = TCompiledFormula::ForPlaceholder(U("(@x-0.3)*1E20"), U("@x"));
    EXPECT_TRUE(h.Evaluate(0.1 + 0.2, value));
    EXPECT_EQ(value, 0);
}

} // namespace
