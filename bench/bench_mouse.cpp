// The mouse on a page of 1,000 objects (500 points, 500 segments), headless: one move
// (the hover pick and the world point under the mouse) and one drag step of a point
// that two segments hang on (the point, its segments and the page's draw pass).
// Rendering is not part of either.

#include "document/History.h"
#include "interaction/MouseInteraction.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "support/HeadlessUi.h"
#include "support/TestObjects.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <array>
#include <memory>

namespace {

constexpr int kColumns = 25;
constexpr int kRows = 20;

// Points on a grid over the visible part of the 2D view, each row joined into a
// polyline of segments, the first column joined upwards, and the last point joined
// back to the first.
struct TMousePage {
    TMousePage()
    {
        EnsureGuiApplication();
        t.View.SetViewportSize(1024, 768);
        t.View.D2D3Switch(TD2D3ViewMode::vD2);
        t.View.PixPerUnitCaculate();
        t.Page.GridMode = QStringLiteral("Show");
        std::array<TDPoint*, kColumns> above{};
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                auto* point = t.Add<TDPoint>(
                    TVector4f(-9.0f + 0.75f * float(column), -6.65f + 0.7f * float(row), 0, 1));
                if (column > 0)
                    t.Add<TDLine2P>(Last, point);
                else if (above[0])
                    t.Add<TDLine2P>(above[0], point);
                above[std::size_t(column)] = point;
                Last = point;
            }
        t.Add<TDLine2P>(Last, t.Page.HasObj<TDPoint>(1, false));
        t.Page.UpdateProperty();
        t.Page.Draw();
        Mouse.SetPage(&t.Page);
    }

    QPoint Pixel(const TDPoint& point)
    {
        int x = 0, y = 0;
        t.View.WordToScreen(point.p->AbsolutePosition(), x, y);
        return {x, y};
    }

    TTestPage t;
    THeadlessUi Ui;
    THistory History{Ui};
    TMouseWindow Window;
    TMouseInteraction Mouse{t.View, History, Window};
    TDPoint* Last = nullptr;
};

TMouseRecord At(QPoint p, Qt::MouseButtons held)
{
    return {.X = p.x(), .Y = p.y(), .Buttons = held};
}

void BM_MouseMove(benchmark::State& state)
{
    TMousePage page;
    // Over a point, over a segment, over empty space, in turn.
    const QPoint centre = page.Pixel(*page.Last);
    const QPoint pixels[] = {centre, centre + QPoint(-20, 0), centre + QPoint(0, 18)};
    std::size_t i = 0;
    for (auto _ : state) {
        page.Mouse.MouseMove(At(pixels[i], {}));
        i = (i + 1) % std::size(pixels);
    }
    state.counters["objects"] = page.t.Page.Count();
}
BENCHMARK(BM_MouseMove)->Unit(benchmark::kMicrosecond);

void BM_DragStep(benchmark::State& state)
{
    TMousePage page;
    const QPoint from = page.Pixel(*page.Last);
    page.Mouse.MouseDown(
        {.X = from.x(), .Y = from.y(), .Button = Qt::LeftButton, .Buttons = Qt::LeftButton});
    page.Mouse.MouseMove(At(from, Qt::LeftButton));
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 20;
        page.Mouse.MouseMove(At(from + QPoint(step, step / 2), Qt::LeftButton));
    }
    state.counters["objects"] = page.t.Page.Count();
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);

} // namespace
