#pragma once
// The frame clock. While enabled, each Progress() call (the program calls it from
// its event loop) measures the elapsed time from the time source and runs, over a
// snapshot taken at the start of the tick, the progress handler of every node of
// the scene in tree order, then OnProgress. A handler may create or destroy nodes:
// nodes created during a tick first run on the next tick, and destroyed nodes are
// skipped. A Progress() call made from inside a handler (while the event loop is
// pumped) does nothing, so handlers never run nested.

#include "scene/GLScene.h"

#include <functional>

class TGLCadencer {
public:
    using TTimeSource = std::function<double()>; // seconds, monotonic

    explicit TGLCadencer(TGLScene* scene);

    bool Enabled() const { return FEnabled; }
    // Switching on restarts the elapsed-time measurement, so the first tick after
    // a pause does not jump.
    void SetEnabled(bool enabled);
    // An empty source restores the default steady clock; while enabled, the
    // measurement restarts from the new source.
    void SetTimeSource(TTimeSource source);

    // One tick; does nothing while disabled.
    void Progress();
    // Seconds accumulated over all ticks.
    double CurrentTime() const { return FCurrentTime; }

    // Runs after the node handlers of every tick.
    TGLProgressEvent OnProgress;

private:
    void RunHandlers(double deltaTime);

    TGLScene* FScene;
    TTimeSource FTimeSource;
    bool FEnabled = false;
    bool FTicking = false;
    double FLastTime = 0.0;
    double FCurrentTime = 0.0;
};
