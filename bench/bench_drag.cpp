// Dragging a point on which many segments depend: each step moves the point (which
// redraws its segments at once) and runs the page's draw pass, rendering excluded.

#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "support/TestObjects.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <memory>

namespace {

void BM_DragSharedPoint(benchmark::State& state)
{
    EnsureGuiApplication();
    const int segments = int(state.range(0));
    TTestPage t;
    auto* hub = t.Add<TDPoint>(TVector4f(0, 0, 0, 0));
    for (int i = 0; i < segments; ++i) {
        const float angle = float(i) * 6.2832f / float(segments);
        auto* end = t.Add<TDPoint>(TVector4f(5 * std::cos(angle), 5 * std::sin(angle), 0, 0));
        t.Add<TDLine2P>(hub, end);
    }
    t.Page.UpdateProperty();
    t.Page.Draw();

    float x = 0;
    for (auto _ : state) {
        x = x > 1 ? 0 : x + 0.01f;
        hub->SetPosition(TVector4f(x, 0.5f * x, 0, 0));
        t.Page.Draw();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DragSharedPoint)
    ->Arg(100)
    ->Arg(1000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

} // namespace
