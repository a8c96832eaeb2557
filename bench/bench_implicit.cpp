// Rebuilding an implicit curve, sin(3x)+sin(3y)=0 over -10 .. 10 in the default 2D view
// (a grid of many closed pieces): the grid evaluation, the marching squares, the chaining
// of the segments, and the whole rebuild, side by side in one run.

#include "objects/curves/Implicit.h"
#include "support/TestObjects.h"

#include <benchmark/benchmark.h>

namespace {

struct TImplicitBench {
    TImplicitBench()
    {
        EnsureGuiApplication();
        t.View.D2D3Switch(TD2D3ViewMode::vD2);
        Curve = t.Add<TD2Edge>(QStringLiteral("sin(3x)+sin(3y)=0"));
        Curve->funtype = QStringLiteral("隐函数");
        Curve->SelfvarName = QStringLiteral("x");
        Curve->Rebuild();
        Curve->EvaluateGrid();
        Curve->PolygoniseGrid();
        Segments = Curve->DotL;
    }

    TTestPage t;
    TD2Edge* Curve = nullptr;
    std::vector<QVector3D> Segments;
};

void BM_ImplicitEvaluate(benchmark::State& state)
{
    TImplicitBench b;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.Curve->EvaluateGrid());
}
BENCHMARK(BM_ImplicitEvaluate)->Unit(benchmark::kMillisecond);

void BM_ImplicitPolygonise(benchmark::State& state)
{
    TImplicitBench b;
    for (auto _ : state) {
        b.Curve->PolygoniseGrid();
        benchmark::DoNotOptimize(b.Curve->DotL.data());
    }
    state.counters["segments"] = double(b.Segments.size() / 2);
}
BENCHMARK(BM_ImplicitPolygonise)->Unit(benchmark::kMillisecond);

// Includes copying the segments back into the working list each time.
void BM_ImplicitChain(benchmark::State& state)
{
    TImplicitBench b;
    for (auto _ : state) {
        b.Curve->DotL = b.Segments;
        b.Curve->JoinSegments();
        benchmark::DoNotOptimize(b.Curve->L.data());
    }
    state.counters["segments"] = double(b.Segments.size() / 2);
}
BENCHMARK(BM_ImplicitChain)->Unit(benchmark::kMillisecond);

void BM_ImplicitRebuild(benchmark::State& state)
{
    TImplicitBench b;
    for (auto _ : state)
        b.Curve->Rebuild();
}
BENCHMARK(BM_ImplicitRebuild)->Unit(benchmark::kMillisecond);

} // namespace
