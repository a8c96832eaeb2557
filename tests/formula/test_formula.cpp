/*
 * Checks EvalFormulaStatus and EvalFormula against fixed texts and their exact results:
 * precedence, forgiving notation, syntax failures, the name table, powers of negative bases,
 * domain and overflow failures, rounding to seven decimals, nesting limits, many shapes and
 * RANDOM. Most tests go through ExpectCases, which checks the status, the exact value, that no
 * zero comes back negative, and that EvalFormula's boolean agrees with the status. The rounding
 * test compares against RoundedAsText, which applies the rounding rule digit by digit to the fixed
 * text of the value.
 */
#include "formula/Formula.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using enum TFormulaStatus;

// One row for ExpectCases: the UTF-8 text, the status EvalFormulaStatus must return and the exact
// value it must write.
struct TCase {
    const char* text;
    TFormulaStatus status;
    double value; // the rounded result; 0 for every failure
};

void ExpectCases(std::initializer_list<TCase> cases)
{
    for (const TCase& c : cases) {
        // The output starts at 42, so a case that leaves it unwritten fails the exact comparison
        // below.
        double value = 42;
        const TFormulaStatus status = EvalFormulaStatus(QString::fromUtf8(c.text), value);
        EXPECT_EQ(status, c.status) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        // EXPECT_EQ counts -0 and 0 as equal, so the sign bit of a zero result is checked on its
        // own.
        EXPECT_FALSE(std::signbit(value) && value == 0) << c.text << " gives -0";
        // EvalFormula must return true exactly when the status is Ok. It writes into the same
        // variable, but its value is not checked again.
        EXPECT_EQ(EvalFormula(QString::fromUtf8(c.text), value), c.status == Ok) << c.text;
    }
}

TEST(Formula, PrecedenceAndAssociativity)
{
    // 2^3^2 = 64 shows that powers are read left to right, (2^3)^2, not 2^9 = 512.
    ExpectCases({
        {"2+3*4", Ok, 14},
        {"(2+3)*4", Ok, 20},
        {"2^3^2", Ok, 64},
        {"10-2-3", Ok, 5},
        {"8/2/2", Ok, 2},
        {"2*3^2", Ok, 18},
        {"2^(-1)", Ok, 0.5},
        {"-(1+2)*2", Ok, -6},
        {"2*(-3)", Ok, -6},
        // The unary minus takes the whole power, wherever it stands.
        {"-2^2", Ok, -4},
        {" -2^2", Ok, -4},
        {"(-2^2)", Ok, -4},
        {"EXP(-2^2)", Ok, 0.0183156},
        {"(-2)^2", Ok, 4},
        {"1-2^2", Ok, -3},
    });
}

TEST(Formula, NotationIsForgiving)
{
    // Letter case is ignored, a comma reads as a decimal point, a function needs no parentheses,
    // spaces around tokens are skipped, and a number may start with its point.
    ExpectCases({
        {"sin(0)", Ok, 0},
        {"SIN0", Ok, 0},
        {"sqrt16", Ok, 4},
        {"Abs(-2)", Ok, 2},
        {"1,5+1", Ok, 2.5},
        {" 2 + 3 * 4 ", Ok, 14},
        {".5+1", Ok, 1.5},
        {"(.5)", Ok, 0.5},
        {"+2", Ok, 2},
        {"1.5E-3*1000", Ok, 1.5},
        {"2E3", Ok, 2000},
        {"2E+3", Ok, 2000},
        {"1E-7", Ok, 0.0000001},
        {"1.5e17", Ok, 1.5e17},
    });
}

TEST(Formula, SyntaxErrorsGiveFailureAndZero)
{
    // A sign right after an operator (2*-3, 2^-2), a point starting a number after an operator
    // (2*.5), a trailing point, 1E400, a number after a parenthesis or before a constant ((2)3,
    // 2PI), a tab, and a bare π all fail, even though .5+1 and (.5) are read.
    ExpectCases({
        {"", SyntaxError, 0},      {"   ", SyntaxError, 0},   {"+", SyntaxError, 0},
        {"(", SyntaxError, 0},     {"2*-3", SyntaxError, 0},  {"2^-2", SyntaxError, 0},
        {"2*.5", SyntaxError, 0},  {"3+", SyntaxError, 0},    {"2.", SyntaxError, 0},
        {"(2+)", SyntaxError, 0},  {"(2))", SyntaxError, 0},  {")(", SyntaxError, 0},
        {"*2", SyntaxError, 0},    {"(*2)", SyntaxError, 0},  {"1.2.3", SyntaxError, 0},
        {"2E", SyntaxError, 0},    {"2EXP1", SyntaxError, 0}, {"1E400", SyntaxError, 0},
        {"(2)3", SyntaxError, 0},  {"2PI", SyntaxError, 0},   {"a+1", SyntaxError, 0},
        {"SIN", SyntaxError, 0},   {"SIN-2", SyntaxError, 0}, {"PIQ", SyntaxError, 0},
        {"2#3", SyntaxError, 0},   {"#", SyntaxError, 0},     {"2?", SyntaxError, 0},
        {"2\t+1", SyntaxError, 0}, {"π", SyntaxError, 0},
    });
}

TEST(Formula, NameTable)
{
    // ROUND takes halves to the even neighbour (2.5 to 2, 3.5 to 4, -2.5 to -2), and FACT rounds
    // its argument the same way (2.5 gives 2! = 2, 3.5 gives 4! = 24). A negative FACT argument
    // gives 1. CSC0, COT0 and COTH0 give 99999999 rather than failing, and X alone is 0.
    ExpectCases({
        {"ARCTAN1", Ok, 0.7853982},
        {"ARCCOT0", Ok, 1.5707963},
        {"ARCCOT2", Ok, 0.4636476},
        {"ARCSIN1", Ok, 1.5707963},
        {"ARCCOS1", Ok, 0},
        {"ROUND2.5", Ok, 2},
        {"ROUND3.5", Ok, 4},
        {"ROUND(-2.5)", Ok, -2},
        {"TRUNC(-2.7)", Ok, -2},
        {"FACT5", Ok, 120},
        {"FACT0", Ok, 1},
        {"FACT(-3)", Ok, 1},
        {"FACT2.5", Ok, 2},
        {"FACT3.5", Ok, 24},
        {"SQR3", Ok, 9},
        {"SIGN(-3)", Ok, -1},
        {"SIGN0", Ok, 0},
        {"LNE", Ok, 1},
        {"LG100", Ok, 2},
        {"TANH1", Ok, 0.7615942},
        {"TAN1", Ok, 1.5574077},
        {"CSC0", Ok, 99999999},
        {"COT0", Ok, 99999999},
        {"COTH0", Ok, 99999999},
        {"SEC0", Ok, 1},
        {"SINH1", Ok, 1.1752012},
        {"SIN2", Ok, 0.9092974},
        {"COSH0", Ok, 1},
        {"COS0", Ok, 1},
        {"X", Ok, 0},
        {"E", Ok, 2.7182818},
        // Longer names are tried before the shorter names they start with.
        {"SQRT4", Ok, 2},
        {"SQR4", Ok, 16},
        {"EXP0", Ok, 1},
        {"COTH1", Ok, 1.3130353},
        {"SQRTSQRT16", Ok, 2},
        // A function takes the next factor only; a constant drops the factor after it.
        {"SIN2^2", Ok, 0.8268218},
        {"PI", Ok, 3.1415927},
        {"PI2", Ok, 3.1415927},
        {"PI(3)", Ok, 3.1415927},
        {"PI*2", Ok, 6.2831853},
        {"X5+1", Ok, 1},
        {"(PI)", Ok, 3.1415927},
        {"PI(LN0)", DomainError, 0},
    });
}

TEST(Formula, PowersOfNegativeBases)
{
    // (-8)^(1/3) gives the real cube root -2, and (-2)^0.123 gives -(2^0.123), about -1.088997.
    // The halves (1/2, -1/2, 3/2) on -4 are domain errors, and (-1)^1E15 counts as an even power.
    ExpectCases({
        {"(-8)^(1/3)", Ok, -2},
        {"(-8)^(2/3)", Ok, 4},
        {"(-2)^3", Ok, -8},
        {"(-2)^(-1)", Ok, -0.5},
        {"(-2)^0", Ok, 1},
        {"(-2)^0.123", Ok, -1.088997},
        {"(-4)^(1/2)", DomainError, 0},
        {"(-4)^(-1/2)", DomainError, 0},
        {"(-4)^(3/2)", DomainError, 0},
        {"(-1)^1E15", Ok, 1},
        {"0^0", Ok, 1},
        {"0^0.5", Ok, 0},
        {"2^0.5", Ok, 1.4142136},
        {"2^(-2)", Ok, 0.25},
        {"2^100", Ok, std::pow(2.0, 100)},
    });
}

TEST(Formula, DomainErrorsAndResultsThatAreNotFinite)
{
    // DomainError marks an argument outside a function's domain, and NotFinite marks a final
    // result that is infinite or NaN. SQRT(SQRT(-1)*0) stays a DomainError, so a failure inside a
    // formula is not hidden by later arithmetic.
    ExpectCases({
        {"LN0", DomainError, 0},
        {"LN(-1)", DomainError, 0},
        {"LG(-1)+2", DomainError, 0},
        {"SQRT(-4)", DomainError, 0},
        {"ARCSIN(1.0000001)", DomainError, 0},
        {"ARCCOS(-2)", DomainError, 0},
        {"SQRT(SQRT(-1)*0)", DomainError, 0},
        {"1/0", NotFinite, 0},
        {"0^(-1)", NotFinite, 0},
        {"2^1E15", NotFinite, 0},
        {"FACT171", NotFinite, 0},
        {"EXP1000", NotFinite, 0},
        {"(0/0)*0", NotFinite, 0},
        // Infinite values inside a formula are values like any other.
        {"ARCTAN(1/0)", Ok, 1.5707963},
        {"1/(1/0)", Ok, 0},
    });
    double value = 0;
    // FACT170, about 7.26e306, still fits in a double, while FACT171 is NotFinite above. The
    // tolerance of 1e294 is about 1.4e-13 relative.
    EXPECT_TRUE(EvalFormula(QStringLiteral("FACT170"), value));
    EXPECT_NEAR(value, 7.257415615307999e306, 1e294);
}

TEST(Formula, ResultsAreRoundedToSevenDecimalsHalvesAwayFromZero)
{
    // 0.00390625 has 5 as its eighth decimal and rounds to 0.0039063, and its negative to
    // -0.0039063: halves go away from zero. 12345678901.23456 has five decimals and stays as it
    // is. -0.00000004 gives 0, which ExpectCases also checks is not -0.
    ExpectCases({
        {"1/3", Ok, 0.3333333},
        {"2/3", Ok, 0.6666667},
        {"-2/3", Ok, -0.6666667},
        {"0.00390625", Ok, 0.0039063},
        {"-0.00390625", Ok, -0.0039063},
        {"1.00000005", Ok, 1.0000001},
        {"1.00000004999", Ok, 1},
        {"0.99999995", Ok, 1},
        {"9.99999995", Ok, 10},
        {"-0.00000004", Ok, 0},
        {"123456.123456789", Ok, 123456.1234568},
        {"12345678901.23456", Ok, 12345678901.23456},
    });
}

// The rounding rule taken literally: the shortest text of the value, cut after 7 decimals,
// one added to the last kept digit when the next is 5 or more, and read back.
double RoundedAsText(double value)
{
    // 400 characters hold the fixed text of any finite double; 5e-324 needs over 320 decimals.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    std::string text(buf, res.ptr);
    const auto point = text.find('.');
    // With no point, or seven decimals or fewer, there is nothing to cut, so the value is returned
    // unchanged.
    if (point == std::string::npos || text.size() - point - 1 <= 7)
        return value;
    // The character at point + 8 is the eighth decimal, the first digit that is cut off.
    const bool up = text[point + 8] >= '5';
    text.resize(point + 8);
    if (up) {
        // The carry runs leftward from the last kept digit, steps over the point and turns each 9
        // into 0. If it passes the first digit after any minus, a 1 is inserted; 9.99999995 keeps
        // 9.9999999 and becomes 10.0000000.
        std::size_t k = text.size();
        const std::size_t first = text[0] == '-' ? 1 : 0;
        for (;;) {
            if (k == first) {
                text.insert(first, 1, '1');
                break;
            }
            --k;
            if (text[k] == '.')
                continue;
            if (text[k] != '9') {
                ++text[k];
                break;
            }
            text[k] = '0';
        }
    }
    double rounded = 0;
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    // Adding 0.0 turns a -0 read back from text such as -0.0000000 into +0, as the evaluator
    // gives.
    return rounded + 0.0;
}

// Many values, most of them close to a half of the 7th decimal, written into a formula.
TEST(Formula, RoundingMatchesTheTextRuleOverManyValues)
{
    // Each tie is a whole number of 1e-7 units plus a half, scaled down by 10^0 to 10^5, so its
    // decimal text ends in a 5 just past the seventh decimal or later. The double may lie just off
    // the tie, so both neighbours are tried too, along with a log-uniform value from 1e-12 to
    // 1e10.
    std::mt19937_64 random(7);
    std::uniform_int_distribution<long long> units(0, 99999999999LL);
    std::uniform_real_distribution<double> anywhere(-12, 10);
    std::vector<double> values;
    for (int i = 0; i < 4000; ++i) {
        const double tie =
            (double(units(random) % 100000000000LL) + 0.5) / 1e7 / std::pow(10.0, double(i % 6));
        values.insert(values.end(), {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300),
                                     std::pow(10.0, anywhere(random))});
    }
    for (const double v : values)
        for (const double signedValue : {v, -v}) {
            char buf[64];
            // Without a format, to_chars writes the shortest text that reads back to the same
            // double, in fixed or exponent form.
            const auto res = std::to_chars(buf, buf + sizeof buf, signedValue);
            const QString text = QString::fromLatin1(buf, res.ptr - buf);
            double value = 42;
            if (EvalFormulaStatus(QStringLiteral("(") + text + u')', value) != Ok)
                continue; // an exponent form such as 1e-05 is no formula
            EXPECT_EQ(value, RoundedAsText(signedValue)) << text.toStdString();
        }
}

TEST(Formula, NestingIsLimited)
{
    const auto nested = [](int depth) {
        // depth opening parentheses, then 1, then depth closing ones.
        return QString(depth, u'(') + u'1' + QString(depth, u')');
    };
    double value = 0;
    EXPECT_EQ(EvalFormulaStatus(nested(30), value), Ok);
    EXPECT_EQ(value, 1);
    // 1000 levels, of parentheses or of nested function names, give SyntaxError while 30 are read,
    // so the limit lies between them.
    EXPECT_EQ(EvalFormulaStatus(nested(1000), value), SyntaxError);
    EXPECT_EQ(EvalFormulaStatus(QStringLiteral("SIN").repeated(1000) + u'0', value), SyntaxError);
}

TEST(Formula, SameShapeWithOtherNumbersAndManyShapes)
{
    // Texts that differ only in their numbers share a compiled form.
    for (int i = -5; i <= 5; ++i) {
        // Negative numbers are parenthesised because a sign after an operator is a syntax error.
        // For i = -2 the text is 2*(-2)^2-(-2), which is 10.
        const QString x = i < 0 ? QStringLiteral("(%1)").arg(i) : QString::number(i);
        double value = 0;
        ASSERT_TRUE(EvalFormula(QStringLiteral("2*%1^2-%1").arg(x), value)) << i;
        EXPECT_EQ(value, 2 * i * i - i);
    }
    // More shapes than the cache holds, then the first ones again: shape k is 1 followed by
    // "+2" or "-1" for each of its nine bits.
    for (int round = 0; round < 2; ++round)
        for (int k = 0; k < 400; ++k) {
            // The bits of k choose the operators, so the 400 texts are 400 different shapes. For k
            // = 1 the text is 1+2 then eight -1, so the value is 1+2-8 = -5. The second round
            // evaluates the first shapes again after all the others.
            QString text = QStringLiteral("1");
            int expected = 1;
            for (int bit = 0; bit < 9; ++bit) {
                const bool plus = (k >> bit) & 1;
                text += plus ? QStringLiteral("+2") : QStringLiteral("-1");
                expected += plus ? 2 : -1;
            }
            double value = 0;
            ASSERT_TRUE(EvalFormula(text, value)) << text.toStdString();
            ASSERT_EQ(value, expected) << text.toStdString();
        }
}

TEST(Formula, RandomGivesIntegersBelowItsArgument)
{
    // Over 200 draws, RANDOM5 must give whole numbers in [0, 5), and more than one distinct value,
    // so a constant result fails.
    std::set<double> seen;
    for (int i = 0; i < 200; ++i) {
        double value = -1;
        ASSERT_TRUE(EvalFormula(QStringLiteral("RANDOM5"), value));
        EXPECT_EQ(value, std::trunc(value));
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 5);
        seen.insert(value);
    }
    EXPECT_GT(seen.size(), 1u);
    // An argument of 1 or less, including 0 and negatives, leaves 0 as the only result.
    ExpectCases({{"RANDOM1", Ok, 0}, {"RANDOM0", Ok, 0}, {"RANDOM(-3)", Ok, 0}});
}

} // namespace
