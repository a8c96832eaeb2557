// The program: the application object, the main window and the event loop.
// The command line (a document path) stays in the application's arguments.

#include "GLSceneViewer.h"
#include "KorvexApplication.h"
#include "MainForm.h"

int main(int argc, char** argv)
{
    // The renderer needs a compatibility context; the default format must be set
    // before the application object exists.
    QSurfaceFormat::setDefaultFormat(TGLSceneViewer::SurfaceFormat());
    TKorvexApplication app(argc, argv);
    TKorvexApplication::setApplicationName(QStringLiteral("Korvex"));

    TMainForm form;
    app.OnError = [&form](const QString& text) { form.ViewContext().ReportError(text); };
    form.resize(1024, 768);
    form.show();
    const int result = TKorvexApplication::exec();
    app.OnError = nullptr; // the window is about to go

    return result;
}
