/*
 * Tests how TFormulaText writes values and variables into formula text. ValueText fixes how a
 * double appears: a negative in parentheses, the exponent with E, a value that is not finite as ?.
 * The substitutions replace a name only where it stands as a whole token and add the * that
 * implicit multiplication needs, except the NoCheck form, which replaces every occurrence.
 * SubstituteVariables, ReadsVariable and NamesRead follow the names the evaluator itself would
 * read. The last checks run substituted texts through EvalFormula.
 */
#include "formula/Formula.h"
#include "formula/Substitution.h"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

TEST(Substitution, ValueText)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {3, "3"},
        {-2, "(-2)"},
        {-0.0, "0"},
        {0.1, "0.1"},
        {1e-7, "1E-7"},
        {-1e-7, "(-1E-7)"},
        {1.5e17, "1.5E17"},
        {std::numbers::pi, "3.14159265358979"},
        {std::numeric_limits<double>::quiet_NaN(), "?"},
        {-std::numeric_limits<double>::infinity(), "?"},
    };
    // A negative is parenthesised so it can follow an operator, where 2*-3 is a syntax error. -0
    // is written 0, pi keeps 15 significant digits, and NaN and infinities become ?, which no
    // formula reads.
    for (const auto& c : cases)
        EXPECT_EQ(TFormulaText::ValueText(c.value), U(c.text)) << c.text;
}

TEST(Substitution, OneNameWithImplicitMultiplication)
{
    const struct {
        const char* expression;
        double a;
        const char* result;
    } cases[] = {
        {"2a", 3, "2*3"},         {"a(x+1)", 3, "3*(x+1)"},
        {"2(a+1)", 3, "2*(3+1)"}, {"(a+1)(a-1)", 3, "(3+1)*(3-1)"},
        {"ab", 3, "ab"},          {"ba", 3, "ba"},
        {"a+a", 3, "3+3"},        {"2.5a", 3, "2.5*3"},
        {"(x+1)a", 3, "(x+1)*3"}, {"2a(x)", 3, "2*3*(x)"},
        {"SIN(a)", 3, "SIN(3)"},  {"12(1)", 3, "12*(1)"},
        {"1.5(2)", 3, "1.5(2)"},  {"x2(1)", 3, "x2(1)"},
        {"a^2", -2, "(-2)^2"},    {"2a", -2, "2*(-2)"},
        {"a(b)", -2, "(-2)*(b)"}, {"a", 1e-7, "1E-7"},
    };
    // A * goes where the name meets a number or a parenthesis, and where a plain number meets a
    // parenthesis (12(1) gives 12*(1)), but not after a decimal number (1.5(2)) or a name ending
    // in a digit (x2(1)). An a inside ab or ba is not the token and stays.
    for (const auto& c : cases)
        EXPECT_EQ(TFormulaText::CaculateParamStr(U(c.expression), U("a"), c.a), U(c.result))
            << c.expression;
    // The overload with a text writes that text in place of the name, adding the same * as for a
    // value.
    EXPECT_EQ(TFormulaText::CaculateParamStr(U("2a+a"), U("a"), U("x")), U("2*x+x"));
}

TEST(Substitution, TokenTests)
{
    using T = TFormulaText;
    const QString a = U("a");
    // The index is the position of the name, or of the parenthesis for KeHaoPreIsNumber. An index
    // past the end gives false, and a closing parenthesis before the name counts as a number for
    // PreIsNumber ((1)a).
    EXPECT_TRUE(T::isParam(U("a+1"), a, 0));
    EXPECT_TRUE(T::isParam(U("(1)-a"), a, 4));
    EXPECT_FALSE(T::isParam(U("ab"), a, 0));
    EXPECT_FALSE(T::isParam(U("ba"), a, 1));
    EXPECT_TRUE(T::isParam(U("2a"), a, 1));
    EXPECT_FALSE(T::isParam(U("x2a"), a, 2));
    EXPECT_FALSE(T::isParam(U("a"), a, 5));
    EXPECT_TRUE(T::PreIsNumber(U("2.5a"), a, 3));
    EXPECT_TRUE(T::PreIsNumber(U("(1)a"), a, 3));
    EXPECT_FALSE(T::PreIsNumber(U("2ab"), a, 1));
    EXPECT_FALSE(T::PreIsNumber(U("a"), a, 0));
    EXPECT_TRUE(T::NextIsKeHao(U("a(1)"), a, 0));
    EXPECT_TRUE(T::NextIsKeHao(U("1*a(1)"), a, 2));
    EXPECT_FALSE(T::NextIsKeHao(U("2a(1)"), a, 1));
    EXPECT_FALSE(T::NextIsKeHao(U("a"), a, 0));
    EXPECT_TRUE(T::KeHaoPreIsNumber(U("12("), 2));
    EXPECT_TRUE(T::KeHaoPreIsNumber(U("1+2("), 3));
    EXPECT_FALSE(T::KeHaoPreIsNumber(U("x2("), 2));
    EXPECT_FALSE(T::KeHaoPreIsNumber(U("1.5("), 3));
    EXPECT_FALSE(T::KeHaoPreIsNumber(U("("), 0));
}

TEST(Substitution, ExpressionUsesParam)
{
    const struct {
        const char* expression;
        const char* name;
        bool uses;
    } cases[] = {
        {"2a+1", "a", true},   {"ab", "a", false},  {"ba+a", "a", true},
        {"SIN(t)", "t", true}, {"xt2", "t", false}, {"", "a", false},
        {"a", "", false},      {"2π", "π", true},   {"πr", "π", false},
    };
    // Only a whole token counts: π in 2π does, πr does not, and an empty text or an empty name
    // gives false.
    for (const auto& c : cases)
        EXPECT_EQ(TFormulaText::ExpressionUsesParam(U(c.expression), U(c.name)), c.uses)
            << c.expression << " / " << c.name;
}

TEST(Substitution, NoCheckReplacesEveryOccurrence)
{
    // Occurrences inside other tokens are replaced too (ab gives 3b), with no * added, and an
    // empty name leaves the text as it is.
    EXPECT_EQ(TFormulaText::CaculateParamStrNoCheck(U("ab+a"), U("a"), 3), U("3b+3"));
    EXPECT_EQ(TFormulaText::CaculateParamStrNoCheck(U("ab+a"), U("a"), -2), U("(-2)b+(-2)"));
    EXPECT_EQ(TFormulaText::CaculateParamStrNoCheck(U("ab"), U(""), 3), U("ab"));
}

TEST(Substitution, AllNamesInOnePass)
{
    const QString pi = TFormulaText::PiName;
    const struct {
        const char* expression;
        QList<TFormulaParam> params;
        const char* result;
    } cases[] = {
        // Names that start with other names: the longest token wins, in any list order.
        {"ab+a", {{U("a"), 1}, {U("ab"), 2}}, "2+1"},
        {"a+ab", {{U("ab"), 2}, {U("a"), 1}}, "1+2"},
        {"abc+ab", {{U("a"), 1}, {U("ab"), 2}}, "abc+2"},
        // Inserted values are not scanned again.
        {"a+E", {{U("a"), 1e-7}, {U("E"), 5}}, "1E-7+5"},
        {"a+b", {{U("a"), 2}, {U("b"), -1}, {U("2"), 9}}, "2+(-1)"},
        {"a(b)", {{U("a"), -2}, {U("b"), 3}}, "(-2)*(3)"},
        // Empty names are skipped; the implicit multiplications stay.
        {"a+2(1)", {{U(""), 1}, {U("a"), 2}}, "2+2*(1)"},
        {"2π+a", {{pi, std::numbers::pi}, {U("a"), 3}}, "2*3.14159265358979+3"},
        {"πr", {{pi, std::numbers::pi}}, "πr"},
        {"a+a", {{U("a"), 1}, {U("a"), 2}}, "1+1"},
        {"2a", {{U("a"), std::numeric_limits<double>::infinity()}}, "2*?"},
    };
    // Where a name is listed twice the first value is used (a+a gives 1+1), and an infinite value
    // is written ? as ValueText writes it.
    for (const auto& c : cases)
        EXPECT_EQ(TFormulaText::SubstituteAll(U(c.expression), c.params), U(c.result))
            << c.expression;
}

TEST(Substitution, SubstitutedFormulasEvaluate)
{
    const QString pi = TFormulaText::PiName;
    const struct {
        const char* expression;
        double a;
        bool ok;
        double value;
    } cases[] = {
        {"2a+1", 3, true, 7},
        {"a(2)", 3, true, 6},
        {"2π", 3, true, 6.2831853},
        {"a^2", -2, true, 4},
        {"2a", -2, true, -4},
        {"-a^2", 3, true, -9},
        {"EXP(-a^2)", 2, true, 0.0183156},
        {"a/2", 1e-7, true, 0.0000001},
        {"2a", std::numeric_limits<double>::quiet_NaN(), false, 0},
        {"πr", 3, false, 0},
    };
    for (const auto& c : cases) {
        // Every case substitutes π and a together. πr keeps its π, and NaN is written ?, so both
        // texts fail, and the value must be overwritten with 0 in place of the -1 it started with.
        const QString text =
            TFormulaText::SubstituteAll(U(c.expression), {{pi, std::numbers::pi}, {U("a"), c.a}});
        double value = -1;
        EXPECT_EQ(EvalFormula(text, value), c.ok) << c.expression << " -> " << text.toStdString();
        EXPECT_EQ(value, c.value) << c.expression;
    }
}

// A curve's own variable is written in wherever the evaluator would read it: as a token in
// any letter case, and where the evaluator would come to it as a name (its constant X, a
// name it does not know, or one no longer than the variable); there in parentheses, so that
// it never runs into what follows. The evaluator's longer names stay theirs.
TEST(Substitution, VariablesAreWrittenInWhereverTheEvaluatorReadsThem)
{
    const struct {
        const char* expression;
        const char* name;
        const char* result;
    } cases[] = {
        {"sinx", "x", "sin(V)"},
        {"SINX", "x", "SIN(V)"},
        {"sin x", "x", "sin (V)"},
        {"X^2", "x", "V^2"},
        {"2X+x", "x", "2*V+V"},
        {"X(1)", "x", "V*(1)"},
        {"exp(x)", "x", "exp(V)"},
        {"EXP(X)", "x", "EXP(V)"},
        {"x2", "x", "(V)2"},
        {"xsinx", "x", "(V)sin(V)"},
        {"2x2", "x", "2(V)2"},
        {"sint", "t", "sin(V)"},
        {"tan(t)+T", "t", "tan(V)+V"},
        {"sqrt(t)", "t", "sqrt(V)"},
        {"sinθ", "θ", "sin(V)"},
        {"cos(5θ/2)", "θ", "cos(5*V/2)"},
        {"ab", "ab", "V"},
        {"absab", "ab", "abs(V)"},
        {"x", "", "x"},
        {"2e7", "e7", "2*V"},
        {"sinE7", "e7", "sin(V)"},
        {"exp(1)", "e", "exp(1)"},
    };
    for (const auto& c : cases) {
        const QString result =
            TFormulaText::SubstituteVariables(U(c.expression), {{U(c.name), U("V")}});
        EXPECT_EQ(result, U(c.result)) << c.expression;
        // ReadsVariable must be true exactly when SubstituteVariables changes the text, so the two
        // agree on where a variable stands. For example, 2e7 with the variable e7 becomes 2*V,
        // while exp(1) with e stays.
        EXPECT_EQ(TFormulaText::ReadsVariable(U(c.expression), {U(c.name)}),
                  result != U(c.expression))
            << c.expression;
    }
    // Two variables in one pass, the longer first where both stand.
    EXPECT_EQ(TFormulaText::SubstituteVariables(
                  U("X^2+Y^2-xy"), {{U("x"), U("A")}, {U("y"), U("B")}, {U("xy"), U("C")}}),
              U("A^2+B^2-C"));
}

// What the evaluator reads in a text, with and without variables.
TEST(Substitution, NamesTheEvaluatorReads)
{
    const auto names = [](const char* text, const QStringList& variables = {}) {
        QStringList read;
        const QString t = U(text);
        // Each read is written as its known name, or $ and the variable, then @start-end with the
        // end exclusive. In "s in x", SIN spans 0-4, so the space inside the name is read over; an
        // unknown letter gives an empty name, as ab shows.
        for (const TNameRead& r : NamesRead(t, variables))
            read << (r.Variable >= 0 ? u'$' + variables[r.Variable] : r.Known.toString()) + u'@' +
                        QString::number(r.Start) + u'-' + QString::number(r.End);
        return read.join(u' ');
    };
    EXPECT_EQ(names("sinx+2E5"), "SIN@0-3 X@3-4");
    EXPECT_EQ(names(" -pi2*e"), "PI@2-4 E@6-7");
    EXPECT_EQ(names("exp(x)", {"x"}), "EXP@0-3 $x@4-5");
    EXPECT_EQ(names("s in x", {"x"}), "SIN@0-4 $x@5-6");
    EXPECT_EQ(names("ab", {}), "@0-1 @1-2");
}

} // namespace
