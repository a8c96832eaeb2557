// Function graphs that follow a page variable: the work of one frame-clock tick.
// BM_GraphTick1000 resamples one y = f(x) graph of 1,000 samples after its variable
// moved; BM_PageTick20Graphs resamples a page of 20 such graphs with automatic counts.
//
// Figures (RelWithDebInfo, shared build machine, median of 3):
//                         text per sample   compiled formula
//   BM_GraphTick1000           914 us           145 us
//   BM_PageTick20Graphs        7.97 ms          1.01 ms
// "Text per sample" wrote each sample's value into the formula text and parsed it again;
// the sampler now compiles the formula once per sampling (TCompiledFormula) and rounds
// results by arithmetic where the text could not round otherwise.

#include "objects/curves/Curve.h"
#include "support/TestObjects.h"
#include "support/ValueMeasure.h"

#include <benchmark/benchmark.h>

namespace {

struct TAnimatedPage {
    TAnimatedPage()
    {
        EnsureGuiApplication();
        Var = t.Add<TValueMeasure>(QStringLiteral("a"), 1.0);
        t.View.D2D3Switch(TD2D3ViewMode::vD2);
    }

    TD2Curve* Graph(const QString& expression)
    {
        auto* curve = t.Add<TD2Curve>(expression);
        curve->funtype = QStringLiteral("直角坐标方程1");
        curve->SelfvarName = QStringLiteral("x");
        curve->xMinS = QStringLiteral("-5");
        curve->xMaxS = QStringLiteral("5");
        curve->UpdateProperty();
        return curve;
    }

    // The variable moves a little, as a playing controller moves it each tick.
    void Step()
    {
        Var->Value += 0.001;
        if (Var->Value > 2)
            Var->Value = 1;
    }

    TTestPage t;
    TValueMeasure* Var = nullptr;
};

void BM_GraphTick1000(benchmark::State& state)
{
    TAnimatedPage page;
    TD2Curve* curve = page.Graph(QStringLiteral("a*SIN(x)+x^2/8"));
    curve->PointCountAuto = false;
    curve->PointCount = 999;
    for (auto _ : state) {
        page.Step();
        curve->OnProgress(0.016, 0);
        benchmark::DoNotOptimize(curve->pv.data());
    }
}
BENCHMARK(BM_GraphTick1000)->Unit(benchmark::kMicrosecond);

void BM_PageTick20Graphs(benchmark::State& state)
{
    TAnimatedPage page;
    std::vector<TD2Curve*> curves;
    for (int i = 0; i < 20; ++i)
        curves.push_back(page.Graph(QStringLiteral("a*SIN(x+%1)/2+%1/10").arg(i)));
    for (auto _ : state) {
        page.Step();
        for (TD2Curve* curve : curves)
            curve->OnProgress(0.016, 0);
        benchmark::DoNotOptimize(curves.back()->pv.data());
    }
}
BENCHMARK(BM_PageTick20Graphs)->Unit(benchmark::kMillisecond);

} // namespace
