/*
 * Extends the scene view context with a Qt timer that drives the frame clock and with repaint
 * requests to the viewer. After view-mode, viewer and grid changes it calls the main window's
 * hooks. Each override runs the base class first, then the hook, and most then repaint.
 */
#include "app/MainViewContext.h"

#include "app/GLSceneViewer.h"

namespace {
// A 16 ms interval gives 1000 / 16 = 62.5 ticks a second.
constexpr int kFrameMilliseconds = 16;

// Calling an empty std::function throws bad_function_call, so an unset hook is skipped.
void Call(const std::function<void()>& hook)
{
    if (hook)
        hook();
}
} // namespace

TMainViewContext::TMainViewContext()
{
    FClock.setInterval(kFrameMilliseconds);
    connect(&FClock, &QTimer::timeout, this, &TMainViewContext::Tick);
}

void TMainViewContext::Repaint()
{
    if (FViewer)
        FViewer->RequestFrame();
}

void TMainViewContext::SetGLCadencerEnable()
{
    TSceneViewContext::SetGLCadencerEnable();
    // QTimer::start restarts a running timer, so it is only started when idle.
    if (!Parts().GLCadencer11.Enabled())
        FClock.stop();
    else if (!FClock.isActive())
        FClock.start();
    Repaint();
}

bool TMainViewContext::ZoomMoving() const
{
    return TSceneViewContext::ZoomMoving() || (HandToolDown && HandToolDown());
}

void TMainViewContext::ViewerSet(int D2D3, bool useDefault)
{
    TSceneViewContext::ViewerSet(D2D3, useDefault);
    Call(OnViewerSet);
}

void TMainViewContext::D2D3Switch(TD2D3ViewMode mode)
{
    TSceneViewContext::D2D3Switch(mode);
    if (OnD2D3Switch)
        OnD2D3Switch(mode);
    Repaint();
}

void TMainViewContext::ApplyGridMode(const QString& mode)
{
    TSceneViewContext::ApplyGridMode(mode);
    Call(OnGridModeChanged);
    Repaint();
}

void TMainViewContext::Tick()
{
    // Advances the clock one step on each timer tick.
    Parts().GLCadencer11.Progress();
    // A progress handler may have switched the clock off directly.
    if (!Parts().GLCadencer11.Enabled())
        FClock.stop();
    Repaint();
}
