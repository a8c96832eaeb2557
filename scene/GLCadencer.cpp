/*
 * Drives the scene's progress handlers from a steady clock or from a time source set in its place.
 * Progress measures the elapsed time, adds it to the running total and passes it to RunHandlers.
 * RunHandlers gathers the handler-bearing nodes by serial in tree order before calling any of
 * them. A flag set for the length of each tick makes nested calls return at once.
 */
#include "scene/GLCadencer.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

double SteadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Depth-first, each parent before its children.
void CollectHandlers(const TGLBaseSceneObject& node, std::vector<std::uint64_t>& serials)
{
    if (node.OnProgress())
        serials.push_back(node.Serial());
    for (const TGLBaseSceneObject* child : node.Children())
        CollectHandlers(*child, serials);
}

// Clears the ticking flag however the tick ends (a handler may throw).
struct TTickScope {
    explicit TTickScope(bool& flag) : Flag(flag) { Flag = true; }
    ~TTickScope() { Flag = false; }
    bool& Flag;
};

} // namespace

TGLCadencer::TGLCadencer(TGLScene* scene) : FScene(scene), FTimeSource(SteadySeconds) {}

void TGLCadencer::SetEnabled(bool enabled)
{
    if (enabled && !FEnabled)
        FLastTime = FTimeSource();
    FEnabled = enabled;
}

void TGLCadencer::SetTimeSource(TTimeSource source)
{
    FTimeSource = source ? std::move(source) : TTimeSource(SteadySeconds);
    if (FEnabled)
        FLastTime = FTimeSource();
}

void TGLCadencer::Progress()
{
    if (!FEnabled || FTicking)
        return;
    TTickScope scope(FTicking);
    const double now = FTimeSource();
    double delta = now - FLastTime;
    // A non-finite or backward step counts as zero, so the accumulated time never decreases.
    if (!std::isfinite(delta) || delta < 0.0)
        delta = 0.0;
    FLastTime = now;
    FCurrentTime += delta;
    RunHandlers(delta);
}

void TGLCadencer::RunHandlers(double deltaTime)
{
    // Serials, not pointers: a handler may destroy any node, its own included.
    std::vector<std::uint64_t> serials;
    if (FScene)
        CollectHandlers(*FScene->Objects(), serials);
    for (std::uint64_t serial : serials) {
        // A node destroyed since the snapshot is not found, and is skipped.
        TGLBaseSceneObject* node = TGLBaseSceneObject::FindBySerial(serial);
        if (!node)
            continue;
        const TGLProgressEvent handler = node->OnProgress(); // outlives its node
        if (handler)
            handler(deltaTime, FCurrentTime);
    }
    // A copy is called, so the handler may reassign OnProgress while running.
    if (const TGLProgressEvent handler = OnProgress)
        handler(deltaTime, FCurrentTime);
}
