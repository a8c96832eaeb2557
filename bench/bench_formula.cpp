// A function graph's work per draw: the formula with the sample value of x and two page
// variables substituted, then evaluated, for 301 samples. BM_EvalFormula is our path;
// BM_MuParser parses and evaluates the same substituted texts with muParser.

#include "formula/Formula.h"
#include "formula/Substitution.h"

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int Samples = 301;
constexpr double XMin = -3;
constexpr double XStep = 0.02;

// Formulas that both evaluators accept once substituted (lower-case names, no chained
// powers, no roots of negative numbers).
const char* const Formulas[] = {
    "3x^3-2x^2+x-5",   "x^4-3x^2+2",        "sin(x)+cos(2x)", "sin(x)^2+cos(x)^2",
    "exp(-x^2/2)",     "2*exp(x/3)-1",      "sqrt(x^2+1)",    "sqrt(1+sqrt(x^2+4))",
    "tan(x/4)+abs(x)", "ln(x^2+1)/(1+x^2)", "(x+a)(x-b)",     "a*sin(b*x)+b*cos(a*x)",
};
constexpr int FormulaCount = int(std::size(Formulas));

QString SubstitutedText(const QString& formula, double x)
{
    return TFormulaText::SubstituteAll(formula, {{TFormulaText::PiName, std::numbers::pi},
                                                 {QStringLiteral("x"), x},
                                                 {QStringLiteral("a"), 1.5},
                                                 {QStringLiteral("b"), -0.5}});
}

double Sample(int i)
{
    return XMin + i * XStep;
}

double OurValue(const QString& formula, double x)
{
    double value = 0;
    EvalFormula(SubstitutedText(formula, x), value);
    return value;
}

double MuParserValue(mu::Parser& parser, const QString& formula, double x)
{
    parser.SetExpr(SubstitutedText(formula, x).toStdString());
    return parser.Eval();
}

// Both paths must compute the same curve, else the comparison means nothing.
bool SameResults(const QString& formula)
{
    mu::Parser parser;
    try {
        for (int i = 0; i < Samples; ++i) {
            const double ours = OurValue(formula, Sample(i));
            const double theirs = MuParserValue(parser, formula, Sample(i));
            if (!(std::abs(ours - theirs) <= 1e-6 * std::max(1.0, std::abs(theirs))))
                return false;
        }
    } catch (const mu::Parser::exception_type&) {
        return false;
    }
    return true;
}

void BM_EvalFormula(benchmark::State& state)
{
    const QString formula = QString::fromLatin1(Formulas[state.range(0)]);
    state.SetLabel(Formulas[state.range(0)]);
    if (!SameResults(formula)) {
        state.SkipWithError("results differ from muParser");
        return;
    }
    for (auto _ : state)
        for (int i = 0; i < Samples; ++i)
            benchmark::DoNotOptimize(OurValue(formula, Sample(i)));
    state.SetItemsProcessed(state.iterations() * Samples);
}
BENCHMARK(BM_EvalFormula)->DenseRange(0, FormulaCount - 1)->Unit(benchmark::kMicrosecond);

void BM_MuParser(benchmark::State& state)
{
    const QString formula = QString::fromLatin1(Formulas[state.range(0)]);
    state.SetLabel(Formulas[state.range(0)]);
    if (!SameResults(formula)) {
        state.SkipWithError("results differ from ours");
        return;
    }
    mu::Parser parser;
    for (auto _ : state)
        for (int i = 0; i < Samples; ++i)
            benchmark::DoNotOptimize(MuParserValue(parser, formula, Sample(i)));
    state.SetItemsProcessed(state.iterations() * Samples);
}
BENCHMARK(BM_MuParser)->DenseRange(0, FormulaCount - 1)->Unit(benchmark::kMicrosecond);

} // namespace
