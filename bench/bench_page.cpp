// The page's passes over large pages: the draw pass, and the deletion cascade.

#include "support/TestObjects.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// count objects: half points on a grid, half segments joining neighbouring points.
void AddPointsAndSegments(TTestPage& t, int count)
{
    const int n = count / 2;
    std::vector<TTestPoint*> points;
    for (int i = 0; i < n; ++i)
        points.push_back(t.Add<TTestPoint>(TVector3f(float(i % 100), float(i / 100), 0)));
    for (int i = 0; i < n; ++i)
        t.Add<TTestSegment>(points[std::size_t(i)], points[std::size_t((i + 1) % n)]);
}

void BM_PageDraw(benchmark::State& state)
{
    TTestPage t;
    AddPointsAndSegments(t, int(state.range(0)));
    for (auto _ : state)
        t.Page.Draw();
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PageDraw)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// One point on which every segment depends: deleting it frees them all.
void BM_DeleteSharedPoint(benchmark::State& state)
{
    const int segments = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<TTestPage>();
        auto* hub = t->Add<TTestPoint>();
        for (int i = 0; i < segments; ++i)
            t->Add<TTestSegment>(hub, t->Add<TTestPoint>(TVector3f(float(i), 1, 0)));
        hub->SetSelected(true);
        state.ResumeTiming();

        t->Page.DeleteSelected();

        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteSharedPoint)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
