/*
 * Loads a packed example page into the live page. Select finds the text by tab and name. Load
 * decompresses it, converts it from code page 936 to UTF-8 and parses the XML, all before it
 * clears and refills the page with the history suspended. Close then records the whole change as
 * one forced backup.
 */
#include "commands/ExampleWindow.h"

#include "codec/CodePage.h"
#include "codec/Compressor.h"
#include "commands/DialogHost.h"
#include "commands/ExamplePages.h"
#include "document/Document.h"
#include "document/History.h"
#include "interaction/MouseInteraction.h"
#include "model/Messages.h"
#include "model/Page.h"
#include "model/SceneViewContext.h"

#include <pugixml.hpp>

bool TExampleWindow::Select(const QString& tab, const QString& name)
{
    // The name is taken before the lookup, so it changes even when no page is found.
    FName = name;
    const QByteArray text = ExamplePageText(tab, name);
    if (text.isEmpty())
        return false;
    FSelected = true;
    return Load(text);
}

bool TExampleWindow::Load(const QByteArray& text)
{
    if (!FContext.HasDocument())
        return false;
    pugi::xml_document doc;
    try {
        TPage::ParseXml(CodePage936ToUtf8(DecompressString(text)), doc);
    } catch (...) {
        FContext.View().ReportError(CurrentExceptionText());
        return false;
    }
    TPage& page = FContext.Page();
    FContext.Mouse().ForgetFirstPoint();
    // What open dialogs changed on the page it replaces is a step before it goes.
    FContext.History().KeepPending();
    THistory::TSuspend suspend(FContext.History());
    page.DeleteALL();
    FContext.Dialogs().RefreshMenus();
    bool loaded = true;
    try {
        page.LoadFromNativeXml(doc, true);
    } catch (...) {
        FContext.View().ReportError(CurrentExceptionText());
        loaded = false;
    }
    // Each object's Node pointed into the local doc, which is destroyed on return; clearing it
    // leaves no link into freed memory.
    for (TShapeObj* obj : page.Objects())
        obj->Node = pugi::xml_node();
    page.MarkModified();
    FContext.View().PixPerUnitCaculate();
    page.UpdateProperty();
    page.Draw();
    FContext.Document().updatePage();
    FContext.Dialogs().RefreshMenus();
    return loaded;
}

void TExampleWindow::Close()
{
    if (!FSelected || FName.isEmpty() || !FContext.HasDocument())
        return;
    FSelected = false;
    FContext.History().Backup(QStringLiteral("添加 ") + FName, true);
}
