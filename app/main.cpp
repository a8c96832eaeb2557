// The program: the splash window, the application, the main window and the event loop.
// The first command-line argument, a document path, is opened by the main window.

#include "app/GLSceneViewer.h"
#include "app/KorvexApplication.h"
#include "app/MainForm.h"
#include "app/PreloadForm.h"

#include <QScreen>

int main(int argc, char** argv)
{
    // The renderer needs a compatibility context; the default format must be set
    // before the application object exists.
    QSurfaceFormat::setDefaultFormat(TGLSceneViewer::WindowFormat());
    TKorvexApplication app(argc, argv);

    // The splash is up, and painted, before anything slow happens.
    PreloadForm = new TPreloadForm;
    PreloadForm->show();
    TKorvexApplication::processEvents();

    TMainForm form;
    app.OnError = [&form](const QString& text) { form.ViewContext().ReportError(text); };
    // Maximised, also where no window manager does it.
    if (const QScreen* screen = TKorvexApplication::primaryScreen())
        form.setGeometry(screen->availableGeometry());
    form.showMaximized();
    if (PreloadForm)
        PreloadForm->close();
    const int result = TKorvexApplication::exec();
    app.OnError = nullptr; // the window is about to go

    return result;
}
