#pragma once
// The view services of the main window: the scene's math from TSceneViewContext,
// plus repainting the viewer, running the frame clock on a timer, and telling the
// window when the view mode or the grid mode changed so its buttons follow. Messages
// and error reports go to the main window's message service.

#include "model/SceneViewContext.h"

#include <QObject>
#include <QTimer>

#include <functional>

class TGLSceneViewer;

class TMainViewContext : public QObject, public TSceneViewContext {
public:
    TMainViewContext();

    void SetViewer(TGLSceneViewer* viewer) { FViewer = viewer; }

    void Repaint() override;
    // Runs the frame clock's timer exactly while the clock is enabled, so an idle
    // program uses no processor time.
    void SetGLCadencerEnable() override;
    bool ClockRunning() const { return FClock.isActive(); }
    // The zoom and turn buttons, and the hand tool.
    bool ZoomMoving() const override;
    void ViewerSet(int D2D3, bool useDefault) override;
    void D2D3Switch(TD2D3ViewMode mode) override;
    void ApplyGridMode(const QString& mode) override;

    // Hooks of the main window.
    std::function<bool()> HandToolDown;
    std::function<void()> OnViewerSet;
    std::function<void(TD2D3ViewMode)> OnD2D3Switch;
    std::function<void()> OnGridModeChanged;

private:
    void Tick();

    TGLSceneViewer* FViewer = nullptr;
    QTimer FClock;
};
