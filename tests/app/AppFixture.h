#pragma once
// The one application object of the window tests: every test file asks for it here, and
// it is created on first use with the surface format the view needs. The test runner
// owns main(), so it is never destroyed before the program ends.

#include "app/GLSceneViewer.h"
#include "app/KorvexApplication.h"
#include "app/MainForm.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSurfaceFormat>

#include <gtest/gtest.h>

inline TKorvexApplication& KorvexTestApp()
{
    if (auto* existing = dynamic_cast<TKorvexApplication*>(QCoreApplication::instance()))
        return *existing;
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    QSurfaceFormat::setDefaultFormat(TGLSceneViewer::WindowFormat());
    return *new TKorvexApplication(argc, argv);
}

// A base for fixtures whose members are widgets: the application exists before them.
struct TWithApp {
    TWithApp() { KorvexTestApp(); }
};

// The pixel of the main window's view where a point of the grid's plane is drawn.
inline QPoint ViewPixel(TMainForm& form, float x, float y, float z = 0)
{
    TMainViewContext& context = form.ViewContext();
    const TVector4f absolute = context.Parts().GLXYZGrid1->LocalToAbsolute(TVector4f(x, y, z, 1));
    int mx = 0, my = 0;
    EXPECT_TRUE(context.WordToScreen(absolute, mx, my));
    return {mx, my};
}

// A mouse move as the window system delivers it, at once (QTest's moves go through the X
// server's cursor and may arrive late).
inline void SendMouseMove(QWidget& view, QPoint at, Qt::MouseButtons held = {})
{
    QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, held,
                     Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
}
