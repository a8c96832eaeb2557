// The memory a 3D page of free points takes while it is turned: the page is shown (its
// first frame drawn), then turned for a few frames as the turn buttons do (the
// navigation step, the page's draw pass, the rendering), and picked under the mouse, as
// the window does on each mouse move over the view once the turn stops.
// Reported per point: the growth of the resident memory and of the heap in use from the
// shown page to the end (growth_kB_per_point, heap_kB_per_point), for pages of 5,000 and
// 20,000 points. The time is that of the whole run, page and first frame included.
//
// What remains of the growth is the OpenGL driver's: Mesa's software rasterizer holds the
// triangles of a frame, sorted into tiles, in buffers it keeps for later frames, and a
// turn may have it take one more of them (a few kB per point, varying from run to run).
//
// Each run is measured in a process of its own, so that memory an earlier run freed does
// not hide the growth of a later one. Needs a display with OpenGL (test.sh runs the
// benchmarks under Xvfb with Mesa).

#include "app/GLSceneViewer.h"
#include "interaction/MousePicking.h"
#include "model/Page.h"
#include "model/SceneViewContext.h"
#include "objects/points/Point.h"

#include <QApplication>
#include <QSurfaceFormat>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <fstream>
#include <string>

namespace {

constexpr int kTurningFrames = 4;

double ResidentKB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6));
    return 0;
}

double HeapKB()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / 1024.0;
}

// What one run measured, per point.
struct TGrowth {
    double Resident = 0;
    double Heap = 0;
};

// Named points on a square grid around the origin; names hidden when !names.
void FillPoints(TPage& page, int points, bool names)
{
    const int side = int(std::ceil(std::sqrt(double(points))));
    const float step = 16.0f / float(side);
    for (int i = 0; i < points; ++i) {
        auto* point =
            new TDPoint(&page, -8.0f + step * float(i % side), -8.0f + step * float(i / side), 0.0);
        page.Add(point);
        if (!names)
            point->SetShowText(false);
    }
}

TGrowth MeasureTurn(int points, bool names)
{
    static int argc = 1;
    static char name[] = "bench_turn_memory";
    static char* argv[] = {name, nullptr};
    QSurfaceFormat::setDefaultFormat(TGLSceneViewer::WindowFormat());
    QApplication app(argc, argv);
    TSceneViewContext view;
    TPage page(&view);
    view.SetPage(&page);
    TGLSceneViewer viewer(view.Parts());
    viewer.resize(1024, 768);
    viewer.show();
    FillPoints(page, points, names);
    view.D2D3Switch(TD2D3ViewMode::vD3zUp);
    page.UpdateProperty();
    page.Draw();
    viewer.grabFramebuffer();
    const double resident = ResidentKB(), heap = HeapKB();
    for (int i = 0; i < kTurningFrames; ++i) {
        view.RotateGlobal(QStringLiteral("左"), 1.0);
        page.Draw();
        viewer.grabFramebuffer();
    }
    benchmark::DoNotOptimize(PickObjAt(view, page, 512, 384));
    return {(ResidentKB() - resident) / points, (HeapKB() - heap) / points};
}

// Runs MeasureTurn in a child process; false when it failed.
bool MeasureApart(int points, bool names, TGrowth& growth)
{
    int channel[2];
    if (pipe(channel) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        close(channel[0]);
        const TGrowth measured = MeasureTurn(points, names);
        const bool written = write(channel[1], &measured, sizeof measured) == sizeof measured;
        _exit(written ? 0 : 1);
    }
    close(channel[1]);
    const bool read = ::read(channel[0], &growth, sizeof growth) == sizeof growth;
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_TurnMemory(benchmark::State& state)
{
    const int points = int(state.range(0));
    const bool names = state.range(1) != 0;
    TGrowth growth;
    for (auto _ : state)
        if (!MeasureApart(points, names, growth)) {
            state.SkipWithError("the measuring process failed");
            return;
        }
    state.counters["growth_kB_per_point"] = growth.Resident;
    state.counters["heap_kB_per_point"] = growth.Heap;
}
// Arguments: points, names shown (1) or hidden (0). The first frame of 20,000 named
// points alone takes seconds (every name is painted and stored), so that page is left out
// of the short runs: measure it with the arguments {20000, 1} added.
BENCHMARK(BM_TurnMemory)
    ->Args({5000, 1})
    ->Args({5000, 0})
    ->Args({20000, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
