// One tick of the frame clock on an animated page, rendering excluded: 5 playing
// controllers driving 50 animations (rotations, trace runs, growths, visibility windows)
// and 200 dependent objects (points, segments, and a graph through a variable), then the
// page's draw pass as the main window runs it after the tick.
// BM_IdlePageTick: the same page with every controller paused; the clock is off, so a
// tick does nothing.

#include "objects/animation/Aminate.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/curves/Curve.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "support/TestObjects.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Controllers = 5;
constexpr int AnimationsPerController = 10;
// 40 points and 20 segments per controller: 300 objects with the graphs and variables.
constexpr int SegmentsPerController = 20;
constexpr double FrameSeconds = 1.0 / 60;

struct TAnimatedPage {
    TAnimatedPage()
    {
        EnsureGuiApplication();
        t.View.D2D3Switch(TD2D3ViewMode::vD2);
        t.View.Parts().GLCadencer11.SetTimeSource([this] { return Now; });
        for (int c = 0; c < Controllers; ++c)
            Build(c);
        t.Page.UpdateProperty();
        t.Page.Draw();
    }

    void Build(int c)
    {
        auto* ctrl = t.Add<TDAminateCtrl>();
        ctrl->LoopMode = TDAminateCtrl::BackAndForth;
        std::vector<TDPoint*> points;
        for (int i = 0; i < SegmentsPerController; ++i) {
            auto* a = t.Add<TDPoint>(double(i % 7), double(c), 0.0);
            auto* b = t.Add<TDPoint>(double(i % 7) + 0.5, double(c) + 0.5, 0.0);
            t.Add<TDLine2P>(a, b);
            points.push_back(a);
            points.push_back(b);
        }
        auto* var = t.Add<TDVar>(ctrl, QStringLiteral("v") + QString::number(c));
        var->tMaxValue = 1;
        var->MaxValue = 2;
        auto* graph = t.Add<TD2Curve>(var->VarName + QStringLiteral("*SIN(x)"));
        graph->funtype = QStringLiteral("直角坐标方程1");
        graph->SelfvarName = QStringLiteral("x");
        graph->xMinS = QStringLiteral("-5");
        graph->xMaxS = QStringLiteral("5");
        for (int k = 0; k < AnimationsPerController; ++k) {
            const double lo = 0.1 * k, hi = lo + 0.1;
            TDAminate* a = nullptr;
            switch (k % 4) {
            case 0: {
                auto* r = new TDAminateRotate(&t.Page);
                r->AminateObj = {points[std::size_t(2 * k)], points[std::size_t(2 * k + 1)]};
                r->AxisXYZ = QStringLiteral("Z轴");
                a = r;
                break;
            }
            case 1: {
                auto* run = new TDAminateTrace(&t.Page, graph);
                run->SetPoint(points[std::size_t(2 * k)]);
                a = run;
                break;
            }
            case 2:
                a = new TDAminateRotateCube(&t.Page, graph, ctrl);
                break;
            default: {
                auto* vis = new TDAminateVisible(&t.Page);
                vis->AminateObj = {points[std::size_t(2 * k + 1)]};
                a = vis;
                break;
            }
            }
            a->AminateCtrl.Reset(ctrl);
            a->MinValue = lo;
            a->MaxValue = hi;
            t.Page.Add(a);
        }
        Ctrls.push_back(ctrl);
    }

    void Tick()
    {
        Now += FrameSeconds;
        t.View.Parts().GLCadencer11.Progress();
        if (t.View.Parts().GLCadencer11.Enabled())
            t.Page.Draw();
    }

    double Now = 0;
    TTestPage t;
    std::vector<TDAminateCtrl*> Ctrls;
};

void BM_AnimatedPageTick(benchmark::State& state)
{
    TAnimatedPage page;
    for (TDAminateCtrl* ctrl : page.Ctrls)
        ctrl->SetActive(true);
    for (auto _ : state)
        page.Tick();
    state.counters["objects"] = page.t.Page.Count();
}
BENCHMARK(BM_AnimatedPageTick)->Unit(benchmark::kMillisecond);

void BM_IdlePageTick(benchmark::State& state)
{
    TAnimatedPage page;
    for (auto _ : state)
        page.Tick();
    state.counters["clock_on"] = page.t.View.Parts().GLCadencer11.Enabled() ? 1 : 0;
}
BENCHMARK(BM_IdlePageTick);

} // namespace
