#include "MainForm.h"

#include "GLSceneViewer.h"

#include "core/Page.h"

#include <QShowEvent>

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent), FPage(std::make_unique<TPage>(&FContext)),
      FViewer(new TGLSceneViewer(FContext.Parts(), this))
{
    setWindowTitle(QStringLiteral("Korvex"));
    FContext.SetPage(FPage.get());
    FContext.SetViewer(FViewer);
    FViewer->OnResize = [this](int, int) { FormResize(); };
    FViewer->OnRenderError = [this](const QString& text) { FContext.ReportError(text); };
    setCentralWidget(FViewer);
}

TMainForm::~TMainForm()
{
    // The page's objects free their scene nodes and may ask for a repaint, so the
    // page goes while the viewer is still there, and the viewer before the scene.
    FPage.reset();
    FContext.SetPage(nullptr);
    FContext.SetViewer(nullptr);
    delete FViewer;
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Restoring a minimised window is a spontaneous show; only the program's own counts.
    if (!event->spontaneous())
        FormShow();
}

void TMainForm::FormShow()
{
    FContext.ViewerSet(2, true);
    FPage->GridMode = QStringLiteral("ShowAndAlign");
    FContext.Parts().GLXYZGrid1->Visible = true;
    FPage->UpdateProperty();
    FPage->Draw();
    FContext.Repaint();
}

void TMainForm::FormResize()
{
    if (!isActiveWindow())
        return;
    FContext.PixPerUnitCaculate();
    FPage->UpdateProperty();
    FPage->Draw();
}
