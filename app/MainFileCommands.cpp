// The main window's side of the file and view menus: new, close, open, save and save
// as forward to commands/FileCommands; quitting, full screen, the status bar, the file
// association and the about box act on the window here.

#include "app/MainForm.h"

#include "app/FileAssociation.h"
#include "app/PreloadForm.h"

#include "commands/FileCommands.h"

#include <QAction>
#include <QStatusBar>

namespace {
const QString kAssociationCaption = QStringLiteral("文件关联");
} // namespace

void TMainForm::FileNewClick()
{
    FileNew(*FCommands);
}

void TMainForm::FileCloseClick()
{
    FileClose(*FCommands);
}

void TMainForm::OpenBtnClick()
{
    FileOpen(*FCommands);
}

bool TMainForm::OpenDocument(const QString& fileName)
{
    return ::OpenDocument(*FCommands, fileName);
}

void TMainForm::SaveBtnClick()
{
    FileSave(*FCommands);
}

void TMainForm::ID_FILE_SAVEASClick()
{
    FileSaveAs(*FCommands);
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
