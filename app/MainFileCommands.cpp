// The main window's file commands: new, close, open, save, save as and quit; full
// screen, the status bar, the file association and the about box.

#include "app/MainForm.h"

#include "app/FileAssociation.h"
#include "app/GLSceneViewer.h"
#include "app/KorvexApplication.h"
#include "app/PreloadForm.h"

#include "document/Document.h"
#include "model/Page.h"

#include <QCoreApplication>
#include <QStatusBar>
#include <QToolBar>

namespace {
const QColor kClosedBackground(192, 192, 192); // silver: no document open
const QString kAssociationCaption = QStringLiteral("文件关联");
} // namespace

void TMainForm::FileNewClick()
{
    NewOrClose(false);
}

void TMainForm::FileCloseClick()
{
    NewOrClose(true);
}

void TMainForm::NewOrClose(bool close)
{
    if (!FDocument || FDocument->AskSave() == TAnswer::Cancel)
        return;
    FMouse->ForgetFirstPoint();
    FDocument->Close();
    if (!close)
        FDocument->Newproject();
    MenuItemVset();
    if (close)
        FContext.Parts().Buffer.BackgroundColor = kClosedBackground;
    else
        FPage->SetBackGroundColor(FPage->BackGroundColor());
    SetEditingEnabled(!close);
    FPage->Draw();
    FContext.Repaint();
}

void TMainForm::OpenBtnClick()
{
    if (!FDocument || FDocument->AskSave() == TAnswer::Cancel)
        return;
    if (const auto file = AskOpenFileName())
        OpenDocument(*file);
}

bool TMainForm::OpenDocument(const QString& fileName)
{
    FMouse->ForgetFirstPoint();
    FContext.PixPerUnitCaculate();
    const QString gridMode = FPage->GridMode;
    Action("GridNoShowN")->trigger();
    bool opened = false;
    try {
        // The document reports what went wrong and keeps its state.
        opened = FDocument->LoadFromPage(fileName, true);
    } catch (...) {
        FContext.ShowMessage(CurrentExceptionText());
    }
    if (!opened) {
        GridModeClick(gridMode);
        return false;
    }
    FPage->UpdateProperty();
    FPage->Draw();
    FPage->SetBackGroundColor(FPage->BackGroundColor());
    SetEditingEnabled(true);
    MenuItemVset();
    return true;
}

void TMainForm::SaveBtnClick()
{
    if (FDocument && FDocument->Active)
        FDocument->SavePageFile();
}

void TMainForm::ID_FILE_SAVEASClick()
{
    if (FDocument && FDocument->Active)
        FDocument->SavePageFileAs();
}

void TMainForm::ID_SYS_QUITClick()
{
    close();
}

void TMainForm::ID_VIEW_FULLSCREENClick()
{
    // The item's check mark has toggled; a maximised window stays maximised underneath.
    const bool full = Action("ID_VIEW_FULLSCREEN")->isChecked();
    setWindowState(full ? windowState() | Qt::WindowFullScreen
                        : windowState() & ~Qt::WindowFullScreen);
}

void TMainForm::ID_VIEW_STATUSClick()
{
    StatusBar1->setVisible(Action("ID_VIEW_STATUS")->isChecked());
}

void TMainForm::zet1Click()
{
    const QString dataHome = AssociationDataHome();
    const QString program = ProgramPath();
    if (FileAssociationIsSet(dataHome, program))
        return;
    if (!AskOkCancel(QStringLiteral("是否将Korvex文件(*.kvx)与本软件的关联？"),
                     kAssociationCaption))
        return;
    if (const QString error = WriteFileAssociation(dataHome, program); !error.isEmpty())
        FContext.ShowMessage(QStringLiteral("文件关联失败：%1").arg(error));
}

void TMainForm::ID_HELP_ABOUTClick()
{
    ShowPreloadFormModal(this);
}
