// One frame of a continuous zoom on a large plane page, without rendering: the zoom step
// and the page's draw pass, in which every object follows the new scale (balls, arrow
// heads, the ticks and numbers of the axes). The page holds a coordinate system with
// ticks and numbers, and points (names shown) joined by segments and arrows. The zoom
// goes in and out by turns, so the axes pass their rebuild threshold now and then, as
// they do while a zoom button is held.

#include "model/Page.h"
#include "model/SceneViewContext.h"
#include "objects/curves/Axes.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

QGuiApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_zoom";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

void BM_ZoomFrame(benchmark::State& state)
{
    App();
    TSceneViewContext view;
    TPage page(&view);
    view.SetPage(&page);
    auto* axe = new TDAxe(&page);
    page.Add(axe);
    axe->KeDuVisible = axe->KeDuValueVisible = true;
    page.Add(new TD3X(&page, axe));
    page.Add(new TD3Y(&page, axe));
    page.Add(new TD3Z(&page, axe));
    const int points = int(state.range(0)) / 2;
    TDPoint* previous = nullptr;
    for (int i = 0; i < points; ++i) {
        auto* point = new TDPoint(&page, float(i % 40) * 0.4f - 8, float(i / 40) * 0.4f - 6, 0.0);
        page.Add(point);
        if (previous) {
            auto* line = new TDLine2P(&page, previous, point);
            if (i % 4 == 0)
                line->SetLineType(QStringLiteral("箭头→"));
            page.Add(line);
        }
        previous = point;
    }
    view.PixPerUnitCaculate();
    page.UpdateProperty();
    page.Draw();
    // 16 ms frames of a held zoom button at the start speed: a step of 0.8 %.
    const double step = 10.0 * view.NavigationSpeed * 0.016;
    std::size_t frame = 0;
    for (auto _ : state) {
        // Six frames in, six frames out.
        view.RotateGlobal((frame++ / 6) % 2 == 0 ? QStringLiteral("放大") : QStringLiteral("缩小"),
                          step);
        page.Draw();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ZoomFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
