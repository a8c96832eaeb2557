/*
 * Implements the file menu on the command context. Each command checks for a document, offers to
 * save changes where they would be lost, then drives the document and redraws the page and menus.
 * NewOrClose serves both new and close. FileOpen hands the chosen file to OpenDocument, which
 * hides the grid while loading.
 */
#include "commands/FileCommands.h"

#include "commands/DialogHost.h"
#include "commands/PageCommands.h"
#include "commands/ViewCommands.h"
#include "document/Document.h"
#include "interaction/MouseInteraction.h"
#include "model/Messages.h"
#include "model/Page.h"
#include "model/SceneViewContext.h"

namespace {

const QColor kClosedBackground(192, 192, 192); // silver: no document open

// A changed document is offered for saving first; false when the user cancelled.
bool SavedOrDropped(TCommandContext& context)
{
    // Also false when there is no document, so every caller stops then too.
    return context.HasDocument() && context.Document().AskSave() != TAnswer::Cancel;
}

// "新建" (close false) and "关闭" (close true).
void NewOrClose(TCommandContext& context, bool close)
{
    if (!SavedOrDropped(context))
        return;
    TDocument& document = context.Document();
    TPage& page = context.Page();
    context.Mouse().ForgetFirstPoint();
    // The document is closed by both commands; only new then creates a fresh project.
    document.Close();
    if (!close)
        document.Newproject();
    context.Dialogs().RefreshMenus();
    // Closing paints the view buffer silver, while new re-applies the page's own background color
    // through its setter.
    if (close)
        context.View().Parts().Buffer.BackgroundColor = kClosedBackground;
    else
        page.SetBackGroundColor(page.BackGroundColor());
    page.Draw();
}

} // namespace

const TCommandRows& FileMenuRows()
{
    // Built once, on the first call; the quit row carries no handler and the kWindow flag.
    static const TCommandRows rows{
        {"新建", "ID_FILE_NEW", "", FileNew},
        {"打开", "ID_FILE_OPEN", "Ctrl+O", FileOpen},
        {"关闭", "ID_FILE_CLOSE", "", FileClose},
        {},
        {"页面管理", "PageManagerN", "", PageManagerNClick},
        {},
        {"保存", "ID_FILE_SAVE", "Ctrl+S", FileSave},
        {"另存为", "ID_FILE_SAVEAS", "", FileSaveAs},
        {},
        {"退出系统", "ID_SYS_QUIT", "", nullptr, kWindow},
    };
    return rows;
}

void FileNew(TCommandContext& context)
{
    NewOrClose(context, false);
}

void FileClose(TCommandContext& context)
{
    NewOrClose(context, true);
}

void FileOpen(TCommandContext& context)
{
    if (!SavedOrDropped(context))
        return;
    if (const auto file = context.Dialogs().AskOpenFileName())
        OpenDocument(context, *file);
}

bool OpenDocument(TCommandContext& context, const QString& fileName)
{
    if (!context.HasDocument())
        return false;
    TPage& page = context.Page();
    context.Mouse().ForgetFirstPoint();
    context.View().PixPerUnitCaculate();
    // The grid stays hidden while the pages are read.
    const QString gridMode = page.GridMode;
    SetGridMode(context, QStringLiteral("Hide"));
    bool opened = false;
    try {
        // The document reports what went wrong and keeps its state.
        opened = context.Document().LoadFromPage(fileName, true);
    } catch (...) {
        // An exception is shown as a message and counts as not opened.
        context.View().ShowMessage(CurrentExceptionText());
    }
    // The saved grid mode is put back only on this failure path.
    if (!opened) {
        SetGridMode(context, gridMode);
        return false;
    }
    page.UpdateProperty();
    page.Draw();
    page.SetBackGroundColor(page.BackGroundColor());
    context.Dialogs().RefreshMenus();
    return true;
}

void FileSave(TCommandContext& context)
{
    // Saving needs an active document; otherwise nothing happens.
    if (context.HasDocument() && context.Document().Active)
        context.Document().SavePageFile();
}

void FileSaveAs(TCommandContext& context)
{
    if (context.HasDocument() && context.Document().Active)
        context.Document().SavePageFileAs();
}
