// Rebuilding the ticks and numbers of a coordinate system's three axes after a zoom,
// alternating between two zooms 10 % apart so that every round passes the rebuild
// threshold.

#include "objects/curves/Axes.h"
#include "support/TestObjects.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

void BM_RebuildAxesOnZoom(benchmark::State& state)
{
    EnsureGuiApplication();
    TTestPage t;
    auto* o = t.Add<TDAxe>(QString());
    o->KeDuVisible = o->KeDuValueVisible = true;
    const std::array<TD3X*, 3> axes{t.Add<TD3X>(o), t.Add<TD3Y>(o), t.Add<TD3Z>(o)};
    const std::array<float, 2> zooms{50.0f / 54, 55.0f / 54};
    std::size_t round = 0;
    for (auto _ : state) {
        t.View.Parts().GLCamera1->SceneScale = zooms[++round % 2];
        t.View.PixPerUnitCaculate();
        for (TD3X* axis : axes)
            axis->CreateLabel(false);
        benchmark::DoNotOptimize(axes[0]->LabList.size());
    }
}
BENCHMARK(BM_RebuildAxesOnZoom)->Unit(benchmark::kMicrosecond);

} // namespace
