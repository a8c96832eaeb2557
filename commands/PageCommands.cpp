#include "commands/PageCommands.h"

#include "commands/DialogHost.h"
#include "document/Document.h"
#include "document/History.h"
#include "interaction/MouseInteraction.h"
#include "model/Messages.h"
#include "model/Page.h"
#include "model/SceneViewContext.h"

#include <algorithm>

namespace {

// Switches to the page at index; a page that cannot be read is reported, and the page
// left stays active (the document loads it again). False then.
bool Switched(TCommandContext& context, int index)
{
    // An unfinished line belongs to the page left.
    context.Mouse().ForgetFirstPoint();
    try {
        context.Document().SwitchPage(index);
    } catch (...) {
        context.View().ReportError(CurrentExceptionText());
        return false;
    }
    return true;
}

// The live page, drawn again after its content changed.
void Redraw(TCommandContext& context)
{
    context.Page().Draw();
    context.Dialogs().RefreshMenus();
}

} // namespace

const TCommandRows& PageMenuRows()
{
    static const TCommandRows rows{
        {"增加空白页", "N130", "", PageAddBlank},
        {"页面管理", "N183", "", PageManagerNClick},
    };
    return rows;
}

QString NewPageName(const QStringList& names)
{
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("第%1页").arg(n);
        if (!names.contains(name))
            return name;
    }
}

void PageManagerNClick(TCommandContext& context)
{
    if (context.HasDocument() && context.Document().Active)
        context.Dialogs().ShowPageManager();
}

void PageAddBlank(TCommandContext& context)
{
    TPageManager(context).AddBlank();
}

// --- the page manager

bool TPageManager::Ready() const
{
    return FContext.HasDocument() && FContext.Document().Active;
}

QStringList TPageManager::Names() const
{
    return FContext.HasDocument() ? FContext.Document().PageOrder().Names() : QStringList();
}

int TPageManager::Selected() const
{
    return FContext.HasDocument() ? FContext.Document().PageOrder().ActiveIndex() : -1;
}

void TPageManager::Select(int index)
{
    if (!Ready() || index == Selected() || index < 0 || index >= Names().size())
        return;
    Switched(FContext, index);
    Redraw(FContext);
}

bool TPageManager::Rename(const QString& name)
{
    if (!Ready() || Selected() < 0)
        return false;
    TDocument& document = FContext.Document();
    TPageOrder& order = document.PageOrder();
    const QString old = order.ActiveName();
    if (name == old)
        return true;
    if (name.trimmed().isEmpty()) {
        FContext.View().ShowMessage(QStringLiteral("页面名称不能为空"));
        return false;
    }
    if (order.Names().contains(name)) {
        FContext.View().ShowMessage(QStringLiteral("已有名为“%1”的页面").arg(name));
        return false;
    }
    document.updatePage();
    document.ReNamePage(old, name);
    order.Rename(order.ActiveIndex(), name);
    document.Modified = true;
    FContext.History().Backup(QStringLiteral("修改页面“%1”名称为“%2”").arg(old, name), true);
    return true;
}

void TPageManager::Append(const QString& fromName)
{
    TDocument& document = FContext.Document();
    TPageOrder& order = document.PageOrder();
    document.updatePage();
    const QString name = NewPageName(order.Names());
    if (!fromName.isNull())
        document.CopyAsNewPage(fromName, name);
    order.Add(name);
    Switched(FContext, order.Count() - 1);
    document.Modified = true;
    Redraw(FContext);
    // One undo step of its own: undoing it takes the page away and shows the page left,
    // and undoing a later change on the new page takes back only that change.
    FContext.History().Backup(QStringLiteral("增加页面“%1”").arg(name), true);
}

void TPageManager::AddBlank()
{
    if (Ready())
        Append(QString());
}

void TPageManager::CopyFrom(int index)
{
    if (!Ready() || index < 0 || index >= Names().size())
        return;
    // Found by index, so a name with "&" or any other character copies the right page.
    Append(Names().at(index));
}

bool TPageManager::Delete()
{
    if (!Ready() || Names().size() <= 1)
        return false;
    TDocument& document = FContext.Document();
    TPageOrder& order = document.PageOrder();
    const int index = order.ActiveIndex();
    if (index < 0) {
        FContext.View().ShowMessage(QStringLiteral("未选择页面"));
        return false;
    }
    const QString name = order.Name(index);
    if (!FContext.Dialogs().AskOkCancel(QStringLiteral("删除页面\"%1\"?").arg(name),
                                        QStringLiteral("删除确认")))
        return false;
    // The page at its place, or the last one, is shown next; when it cannot be read,
    // nothing is deleted.
    TDocumentState state = document.State();
    state.Pages.erase(state.Pages.begin() + index);
    state.ActivePage = std::min(index, int(state.Pages.size()) - 1);
    FContext.Mouse().ForgetFirstPoint();
    try {
        document.SetState(state);
    } catch (...) {
        FContext.View().ReportError(QStringLiteral("无法删除页面“%1”：").arg(name) +
                                    CurrentExceptionText());
        return false;
    }
    document.Modified = true;
    Redraw(FContext);
    FContext.History().EnableBackup();
    FContext.History().Backup(QStringLiteral("删除页面“%1”").arg(name), true);
    return true;
}

void TPageManager::Move(int step)
{
    if (!Ready())
        return;
    TDocument& document = FContext.Document();
    TPageOrder& order = document.PageOrder();
    const int from = order.ActiveIndex();
    const int to = from + step;
    if (from < 0 || to < 0 || to >= order.Count())
        return;
    document.updatePage();
    order.Move(from, to);
    // The order is what the document is saved in.
    document.Modified = true;
}
