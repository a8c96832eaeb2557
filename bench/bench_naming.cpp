// Pages of named points, each joined to the next by a segment named after its ends (A1A2,
// A2A3, ...), as the page names them:
// - building one the first time in the process and again: the counter x_first is the first
//   build divided by a later one. The first build is the first the process makes only when
//   the benchmark runs alone, one size per process:
//     bench_naming --benchmark_filter='BM_BuildNamedPage/20000$'
//   (it also pays for the memory the process takes from the system for the first time, and
//   for measuring each new name's width once);
// - copying the whole page (select all, free copies joined to their points) at two sizes:
//   the counter us_per_object stays the same when copying grows with the page.

#include "dialogs/TransformCopies.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "support/TestObjects.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>

namespace {

using TClock = std::chrono::steady_clock;

double Milliseconds(TClock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// count objects: half points on a grid, named by the page, half segments joining each to
// the next.
std::unique_ptr<TTestPage> NamedPage(int count)
{
    auto t = std::make_unique<TTestPage>();
    std::vector<TDPoint*> points;
    for (int i = 0; i < count / 2; ++i)
        points.push_back(t->Add<TDPoint>(i % 100, i / 100, 0));
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        t->Add<TDLine2P>(points[i], points[i + 1]);
    t->Page.UpdateProperty();
    return t;
}

// How long the first page built in the process took, once one was.
std::optional<double> FirstBuildMs;

void BM_BuildNamedPage(benchmark::State& state)
{
    EnsureGuiApplication();
    const int count = int(state.range(0));
    if (!FirstBuildMs) {
        const auto start = TClock::now();
        NamedPage(count);
        FirstBuildMs = Milliseconds(TClock::now() - start);
    }
    TClock::duration later{};
    for (auto _ : state) {
        const auto start = TClock::now();
        auto t = NamedPage(count);
        later += TClock::now() - start;
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
    const double laterMs = Milliseconds(later) / double(state.iterations());
    state.counters["first_ms"] = *FirstBuildMs;
    state.counters["x_first"] = *FirstBuildMs / laterMs;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BuildNamedPage)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The page as a document holds it, read back with every object selected; its names are
// not indexed yet (the first copy names a point, which indexes them).
std::unique_ptr<TTestPage> SelectedPage(const QByteArray& text)
{
    auto t = std::make_unique<TTestPage>();
    t->Page.LoadPageFromXmlBytes(text, true);
    t->Page.SelectAll();
    return t;
}

void BM_CopyWholePage(benchmark::State& state)
{
    EnsureGuiApplication();
    const int count = int(state.range(0));
    const QByteArray text = NamedPage(count)->Page.SavePageToXmlBytes();
    // The widths of the copies' names are measured once in the process, in this round.
    AddFreeCopies(SelectedPage(text)->Page, 0, 0, 3, true);
    TClock::duration copying{};
    for (auto _ : state) {
        state.PauseTiming();
        auto t = SelectedPage(text);
        state.ResumeTiming();
        const auto start = TClock::now();
        AddFreeCopies(t->Page, 0, 0, 3, true);
        copying += TClock::now() - start;
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_object"] =
        1000 * Milliseconds(copying) / (double(state.iterations()) * count);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CopyWholePage)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
