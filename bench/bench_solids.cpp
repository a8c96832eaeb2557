// One frame-clock tick of a turning 3D view over a solid-geometry page: the view turns a
// step, the progress handlers of the page's nodes run, then the property and draw passes,
// and the nodes rebuild the geometry that changed (what the renderer would ask for next;
// the OpenGL drawing itself is left out). The page holds 10 planes, 5 solids of revolution
// of 1,000-sample profiles and 20 solids. BM_SolidPageTick turns the view alone (planes
// follow the camera, the rest stays as it is); BM_SolidPageTickMovingProfiles also changes
// the five profiles on every tick, so their surfaces are swept again.

#include "model/Page.h"
#include "model/ViewScene.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/points/Trace.h"
#include "objects/solids/Planes.h"
#include "objects/solids/Revolution.h"
#include "objects/solids/Solids.h"
#include "support/TestObjects.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

void BuildGeometry(const TGLBaseSceneObject& node)
{
    if (node.VisibleInTree())
        benchmark::DoNotOptimize(node.Geometry().TrianglePositions.size());
    for (const TGLBaseSceneObject* child : node.Children())
        BuildGeometry(*child);
}

// The frame clock's pass over the handlers, in tree order (serials: a handler may free nodes).
void CollectHandlers(const TGLBaseSceneObject& node, std::vector<std::uint64_t>& serials)
{
    if (node.OnProgress())
        serials.push_back(node.Serial());
    for (const TGLBaseSceneObject* child : node.Children())
        CollectHandlers(*child, serials);
}

void RunHandlers(const TGLBaseSceneObject& root, double deltaTime, double time)
{
    std::vector<std::uint64_t> serials;
    CollectHandlers(root, serials);
    for (std::uint64_t serial : serials)
        if (TGLBaseSceneObject* node = TGLBaseSceneObject::FindBySerial(serial))
            if (const TGLProgressEvent handler = node->OnProgress())
                handler(deltaTime, time);
}

struct TSolidPage {
    TSolidPage()
    {
        EnsureGuiApplication();
        t.View.D2D3Switch(TD2D3ViewMode::vD3yUp);
        auto* o = t.Add<TDPoint>(0.0, 0.0, 0.0);
        auto* up = t.Add<TDPoint>(0.0, 6.0, 0.0);
        auto* axis = t.Add<TDLine2P>(o, up);
        for (int i = 0; i < 10; ++i) {
            const float x = float(i) - 5;
            auto* a = t.Add<TDPoint>(TVector4f(x, 0, 0, 0));
            auto* b = t.Add<TDPoint>(TVector4f(x + 1, 0, 1, 0));
            auto* c = t.Add<TDPoint>(TVector4f(x, 2, 1, 0));
            if (i % 2 == 0) {
                t.Add<TDPlaneNPoint>(std::vector<TDPoint*>{a, b, c});
            } else {
                auto* ab = t.Add<TDLine2P>(a, b);
                t.Add<TDPlanePointLine>(c, ab);
            }
        }
        for (int i = 0; i < 5; ++i) {
            auto* curve = t.Add<TDTrace>();
            for (int k = 0; k < 1000; ++k) {
                const double h = k * 0.005;
                curve->AddNode(1 + 0.5 * std::sin(h * 3 + i), h, 0);
            }
            Curves.push_back(curve);
            auto* solid = t.Add<TDRotateCubeByTrace>(curve);
            solid->Axis.Reset(axis);
        }
        for (int i = 0; i < 20; ++i) {
            switch (i % 7) {
            case 0:
                t.Add<TDCube>();
                break;
            case 1:
                t.Add<TDCylinder>();
                break;
            case 2:
                t.Add<TDAnnulus>();
                break;
            case 3:
                t.Add<TDSphere>();
                break;
            case 4:
                t.Add<TDFace12>();
                break;
            case 5:
                t.Add<TDFace20>();
                break;
            default:
                t.Add<TDLengZhui>();
                break;
            }
        }
        t.Page.UpdateProperty();
        t.Page.Draw();
        BuildGeometry(*t.View.Parts().GLScene1.Objects());
    }

    void Tick()
    {
        TViewScene& scene = t.View.Parts();
        t.View.RotateGlobal(QStringLiteral("左"), 1.0);
        FTime += 0.016;
        RunHandlers(*scene.GLScene1.Objects(), 0.016, FTime);
        t.Page.UpdateProperty();
        t.Page.Draw();
        BuildGeometry(*scene.GLScene1.Objects());
    }

    // The profiles change, as when an animation drives the curves.
    void MoveProfiles()
    {
        for (TDTrace* curve : Curves)
            for (TVector4f& v : curve->pv)
                v.setX(v.x() + (FTime - std::floor(FTime) < 0.5 ? 0.001f : -0.001f));
    }

    TTestPage t;
    std::vector<TDTrace*> Curves;
    double FTime = 0;
};

void BM_SolidPageTick(benchmark::State& state)
{
    TSolidPage page;
    for (auto _ : state)
        page.Tick();
}
BENCHMARK(BM_SolidPageTick)->Unit(benchmark::kMillisecond);

// The same while the five profiles change on every tick: their surfaces are rebuilt.
void BM_SolidPageTickMovingProfiles(benchmark::State& state)
{
    TSolidPage page;
    for (auto _ : state) {
        page.MoveProfiles();
        page.Tick();
    }
}
BENCHMARK(BM_SolidPageTickMovingProfiles)->Unit(benchmark::kMillisecond);

} // namespace
