#pragma once
// The 3D view: renders a TViewScene with fixed-function OpenGL through its buffer's
// camera, draws the screen-space sprites (from textures) and texts (with QPainter) over the
// picture, then lets the owner paint its overlay. Mouse input is handed out through hooks.

#include "model/ViewScene.h"

#include <QOpenGLWidget>
#include <QSurfaceFormat>

#include <functional>
#include <memory>

class QPainter;

// A mouse event in window pixels of the view (x right, y down).
struct TViewerMouseEvent {
    int X = 0;
    int Y = 0;
    Qt::MouseButton Button = Qt::NoButton; // the button pressed or released
    Qt::MouseButtons Buttons;              // the buttons held
    Qt::KeyboardModifiers Modifiers;
    int WheelDelta = 0; // eighths of a degree, wheel events only
};

class TGLSceneViewer : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit TGLSceneViewer(TViewScene& scene, QWidget* parent = nullptr);
    ~TGLSceneViewer() override;

    // The context the renderer needs: a compatibility profile (fixed-function GL)
    // with a depth buffer, multisampled. The viewer asks for it itself.
    static QSurfaceFormat SurfaceFormat();
    // The default format of the program's windows, set before the application object
    // exists: the renderer's profile, so that a window's context may share the viewer's,
    // but without multisampling, depth or stencil buffers: a window only puts the
    // viewer's finished picture on the screen.
    static QSurfaceFormat WindowFormat();

    TViewScene& Scene() const { return FScene; }

    // Asks for a new frame: the program's one way of repainting the view. Frames the window
    // system asks for (an expose when another window moves away) do not pass here.
    void RequestFrame()
    {
        ++FFramesRequested;
        update();
    }
    // How many frames the program has asked for so far (an idle view asks for none).
    int FramesRequested() const { return FFramesRequested; }

    // How many sprite images the viewer has stored in its texture pages so far: each
    // distinct image once, however many sprites show it (tests check that frames which
    // change no image store none).
    int SpriteImagesStored() const;
    // How many images the viewer has uploaded into textures so far: those of textured bodies
    // and of sprites too large for the texture pages, and those stored in the pages. Each
    // distinct image is uploaded once however many nodes show it (tests check that frames
    // which change no image upload none).
    int TexturesUploaded() const;
    // Whether the sprite texture pages are copied from texture to texture when they grow or
    // are packed anew, where the context can (the default); off, they are read back as on a
    // context that cannot (tests take that path too).
    void SetTextureCopies(bool allowed);

    using TMouseHook = std::function<void(const TViewerMouseEvent&)>;
    TMouseHook OnMouseDown;
    TMouseHook OnMouseMove;
    TMouseHook OnMouseUp;
    TMouseHook OnMouseWheel;
    // Runs after the buffer took the new size.
    std::function<void(int width, int height)> OnResize;
    // Paints over the finished picture, in window pixels.
    std::function<void(QPainter&)> OnOverlay;
    // Receives the text of an error that stopped a frame; the same text is
    // reported once until a frame succeeds.
    std::function<void(const QString&)> OnRenderError;

protected:
    void initializeGL() override;
    void paintGL() override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    class TRenderer;

    void Render();
    void ReportRenderError(const QString& text);
    void ReleaseGL();
    static void Forward(const TMouseHook& hook, const QMouseEvent& event);

    TViewScene& FScene;
    std::unique_ptr<TRenderer> FRenderer;
    QString FLastError;
    int FFramesRequested = 0;
};
