#pragma once
// The view services of the main window: the scene's math from TSceneViewContext,
// plus repainting the viewer, running the frame clock on a timer and showing
// error reports in a message box.

#include "core/SceneViewContext.h"

#include <QObject>
#include <QTimer>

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
    // Shows the text in a message box once the current handler has returned (no
    // event loop runs inside model operations); while a box is open or about to
    // open, further reports are only recorded.
    void ReportError(const QString& text) override;

private:
    void Tick();
    void ShowErrorBox(const QString& text);

    TGLSceneViewer* FViewer = nullptr;
    QTimer FClock;
    bool FErrorBoxOpen = false;
};
