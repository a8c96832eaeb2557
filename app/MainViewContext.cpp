#include "MainViewContext.h"

#include "GLSceneViewer.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {
constexpr int kFrameMilliseconds = 16;
}

TMainViewContext::TMainViewContext()
{
    FClock.setInterval(kFrameMilliseconds);
    connect(&FClock, &QTimer::timeout, this, &TMainViewContext::Tick);
}

void TMainViewContext::Repaint()
{
    if (FViewer)
        FViewer->update();
}

void TMainViewContext::SetGLCadencerEnable()
{
    TSceneViewContext::SetGLCadencerEnable();
    if (!Parts().GLCadencer11.Enabled())
        FClock.stop();
    else if (!FClock.isActive())
        FClock.start();
}

void TMainViewContext::Tick()
{
    Parts().GLCadencer11.Progress();
    // A progress handler may have switched the clock off directly.
    if (!Parts().GLCadencer11.Enabled())
        FClock.stop();
    Repaint();
}

void TMainViewContext::ReportError(const QString& text)
{
    TSceneViewContext::ReportError(text);
    if (FErrorBoxOpen)
        return;
    FErrorBoxOpen = true;
    QTimer::singleShot(0, this, [this, text] { ShowErrorBox(text); });
}

void TMainViewContext::ShowErrorBox(const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, QCoreApplication::applicationName(), text,
                                QMessageBox::Ok, FViewer ? FViewer->window() : nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    connect(box, &QDialog::finished, this, [this] { FErrorBoxOpen = false; });
    box->show();
}
