// The page's passes over large pages: the draw pass, the deletion cascade, and naming the
// points a command adds one after another.

#include "objects/points/Point.h"
#include "support/TestObjects.h"

#include <QGuiApplication>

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

// Naming the objects a command or a template adds one after another: each new object
// takes the next free name of the page ("A", ..., "Z", "A1", "A2", ...) and joins it
// before the next is named, so naming the last costs what naming the first did.
void BM_NameNewObjects(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<TTestPage>();
        state.ResumeTiming();

        for (int i = 0; i < count; ++i) {
            auto* obj = new TShapeObj(&t->Page);
            obj->SetText(t->Page.GiveName(QStringLiteral("A"), QStringLiteral("ABC")));
            t->Page.Add(obj);
        }

        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_NameNewObjects)->Arg(500)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same with points: each is made at its place, named by the page and added (the
// widths of their names stay known from the first round on: the label fonts live as
// long as the program).
void BM_AddNamedPoints(benchmark::State& state)
{
    EnsureGuiApplication();
    const int points = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<TTestPage>();
        state.ResumeTiming();

        for (int i = 0; i < points; ++i)
            t->Page.Add(new TDPoint(&t->Page, i % 100, i / 100, 0));

        state.PauseTiming();
        if (t->Page.Items(points - 1)->Text().isEmpty())
            state.SkipWithError("a new point was left without a name");
        t.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_AddNamedPoints)->Arg(500)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
