// One tick of the frame clock on an animated page, rendering excluded: 5 playing
// controllers driving 50 animations (rotations, trace runs, growths, visibility windows)
// and 200 dependent objects (points, segments, and a graph through a variable), then the
// page's draw pass as the main window runs it after the tick.
// BM_IdlePageTick: the same page with every controller paused; the clock is off, so a
// tick does nothing.
// BM_OneControllerFiftyAnimationsTick: one tick on a page of 500 objects where one playing
// controller drives 50 animations acting over the whole of 0..1 (colours, moves,
// visibility windows, rotations), with the page's draw pass after the tick.

#include "objects/animation/Aminate.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/animation/AminateMore.h"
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

// --- one controller, fifty animations of every kind, 500 objects

constexpr int PageObjects = 500;
constexpr int FiftyAnimations = 50;

struct TFiftyAnimationsPage {
    TFiftyAnimationsPage()
    {
        EnsureGuiApplication();
        t.View.D2D3Switch(TD2D3ViewMode::vD2);
        t.View.Parts().GLCadencer11.SetTimeSource([this] { return Now; });
        Ctrl = t.Add<TDAminateCtrl>();
        Ctrl->LoopMode = TDAminateCtrl::BackAndForth;
        // Points in pairs joined by segments: 3 objects per pair.
        const int pairs = (PageObjects - 1 - FiftyAnimations) / 3;
        for (int i = 0; i < pairs; ++i) {
            auto* a = t.Add<TDPoint>(double(i % 20), double(i / 20), 0.0);
            auto* b = t.Add<TDPoint>(double(i % 20) + 0.5, double(i / 20) + 0.5, 0.0);
            t.Add<TDLine2P>(a, b);
            Points.push_back(a);
            Points.push_back(b);
        }
        while (t.Page.Count() < PageObjects - FiftyAnimations)
            Points.push_back(t.Add<TDPoint>(-1.0, double(t.Page.Count()), 0.0));
        for (int k = 0; k < FiftyAnimations; ++k)
            AddAnimation(k);
        t.Page.UpdateProperty();
        t.Page.Draw();
    }

    void AddAnimation(int k)
    {
        TDPoint* p = Points[std::size_t(4 * k) % Points.size()];
        TDPoint* q = Points[std::size_t(4 * k + 1) % Points.size()];
        TDAminate* a = nullptr;
        switch (k % 4) {
        case 0: {
            auto* colour = new TDAminateColor(&t.Page, Ctrl);
            colour->AminateObj = {p, q};
            colour->Color1 = clRed;
            colour->Color2 = clBlue;
            colour->Alpha1 = 1;
            colour->Alpha2 = 0.2;
            colour->AminColor = colour->AminateLineColor = colour->AminateBrushColor = true;
            colour->AminateFontColor = colour->AminAlpha = true;
            a = colour;
            break;
        }
        case 1: {
            auto* move = new TDAminateMove(&t.Page, 2.0, 1.0, 0.0);
            move->AddAminateObj(p);
            move->AddAminateObj(q);
            a = move;
            break;
        }
        case 2: {
            auto* vis = new TDAminateVisible(&t.Page);
            vis->AminateObj = {p, q};
            a = vis;
            break;
        }
        default: {
            auto* r = new TDAminateRotate(&t.Page);
            r->AminateObj = {p, q};
            r->AxisXYZ = QStringLiteral("Z轴");
            a = r;
            break;
        }
        }
        a->AminateCtrl.Reset(Ctrl);
        // Visibility windows are staggered so that some switch while the value runs; the
        // others act over the whole run.
        if (k % 4 == 2) {
            a->MinValue = 0.02 * k;
            a->MaxValue = a->MinValue + 0.3;
        }
        t.Page.Add(a);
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
    TDAminateCtrl* Ctrl = nullptr;
    std::vector<TDPoint*> Points;
};

void BM_OneControllerFiftyAnimationsTick(benchmark::State& state)
{
    TFiftyAnimationsPage page;
    page.Ctrl->SetActive(true);
    for (auto _ : state)
        page.Tick();
    state.counters["objects"] = page.t.Page.Count();
}
BENCHMARK(BM_OneControllerFiftyAnimationsTick)->Unit(benchmark::kMillisecond);

} // namespace
