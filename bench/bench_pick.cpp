// Picking one node among many spheres and line nodes laid on a grid, through the
// default 2D view of a 1024 x 768 viewport.

#include "scene/GLLines.h"
#include "scene/GLPicker.h"
#include "scene/GLPrimitives.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

struct TGridScene {
    explicit TGridScene(int count)
    {
        Camera->SetPosition(0, 0, 70);
        Camera->SetDirection({0, 0, -1, 0});
        Camera->CameraStyle = TGLCameraStyle::InfinitePerspective;
        Buffer.Camera = Camera;
        Buffer.Width = 1024;
        Buffer.Height = 768;
        // Alternate spheres and short lines over the visible part of the drawing plane.
        const int side = int(std::ceil(std::sqrt(double(count))));
        const float step = 14.0f / side;
        for (int i = 0; i < count; ++i) {
            const QVector3D at(-7.0f + step * (i % side), -7.0f + step * (i / side), 0.0f);
            AddNode(i, at, step * 0.3f);
        }
        // Geometry is built on first use, and the group's index of its children on the
        // second pick that finds them unchanged: a scene drawn and picked has both already.
        for (const TGLBaseSceneObject* node : Root->Children())
            node->Geometry();
        for (int i = 0; i < 2; ++i)
            TGLPicker(Buffer).PickAll(*Root, 0, 0);
    }
    void AddNode(int i, const QVector3D& at, float size)
    {
        if (i % 2 == 0) {
            auto* sphere = new TGLSphere(Root);
            sphere->SetRadius(size);
            sphere->SetPosition(TVector4f(at, 1.0f));
            return;
        }
        auto* line = new TGLLines(Root);
        line->AddNode(at - QVector3D(size, 0, 0));
        line->AddNode(at + QVector3D(size, 0, 0));
    }

    TGLScene Scene;
    TGLCamera* Camera = new TGLCamera(Scene.Objects());
    TGLDummyCube* Root = new TGLDummyCube(Scene.Objects());
    TGLSceneBuffer Buffer;
};

void BM_PickOneNode(benchmark::State& state)
{
    const TGridScene grid(int(state.range(0)));
    const TGLPicker picker(grid.Buffer);
    // The node nearest the centre of the grid.
    const TGLBaseSceneObject* target = grid.Root->Children()[grid.Root->Count() / 2];
    const auto pixel = grid.Buffer.WorldToScreen(target->AbsolutePosition().toVector3D());
    for (auto _ : state)
        benchmark::DoNotOptimize(picker.Pick(*grid.Root, pixel->x(), pixel->y()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PickOneNode)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
