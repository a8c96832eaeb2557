#pragma once
// The one application object of the window tests: every test file asks for it here, and
// it is created on first use with the surface format the view needs. The test runner
// owns main(), so it is never destroyed before the program ends.

#include "app/GLSceneViewer.h"
#include "app/KorvexApplication.h"

#include <QSurfaceFormat>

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
