#pragma once
// The frame clock. While enabled, each Progress() call (the program calls it from
// its event loop) measures the elapsed time from the time source and runs, over a
// snapshot taken at the start of the tick, the progress handler of every node of
// the scene in tree order, then OnProgress. A handler may create or destroy nodes:
// nodes created during a tick first run on the next tick, and destroyed nodes are
// skipped.

#include "GLScene.h"

#include <functional>

class TGLCadencer {
public:
    using TTimeSource = std::function<double()>; // seconds, monotonic

    explicit TGLCadencer(TGLScene* scene);

    bool Enabled() const { return FEnabled; }
    // Switching on restarts the elapsed-time measurement, so the first tick after
    // a pause does not jump.
    void SetEnabled(bool enabled);
    void SetTimeSource(TTimeSource source);

    // One tick; does nothing while disabled.
    void Progress();
    // Seconds accumulated over all ticks.
    double CurrentTime() const { return FCurrentTime; }

    // Runs after the node handlers of every tick.
    TGLProgressEvent OnProgress;

private:
    TGLScene* FScene;
    TTimeSource FTimeSource;
    bool FEnabled = false;
    double FLastTime = 0.0;
    double FCurrentTime = 0.0;
};
