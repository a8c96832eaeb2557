/*
 * Keeps a list of entries that mirrors the page's objects, and ApplyChecks keeps each entry's
 * check mark equal to its object's selection after every change to the checks. UpdateList rebuilds
 * the entries from the page. Reordering swaps entries and, through Swap, their objects in the
 * page, and only sets FOrderChanged. Close then reloads the active page when the order changed.
 * Every operation that touches the page first requires a document.
 */
#include "commands/ObjectList.h"

#include "commands/DialogHost.h"
#include "commands/EditCommands.h"
#include "document/Document.h"
#include "document/History.h"
#include "interaction/MouseInteraction.h"
#include "model/Messages.h"
#include "model/Page.h"
#include "model/SceneViewContext.h"
#include "model/ShapeObj.h"

namespace {

const QString kHiddenMark = QStringLiteral("(隐藏)");

} // namespace

TObjectList::TObjectList(TCommandContext& context) : FContext(context)
{
    // The list is filled at once, so a new list shows the page's current state.
    UpdateList();
}

bool TObjectList::Ready() const
{
    return FContext.HasDocument();
}

void TObjectList::UpdateList()
{
    FEntries.clear();
    if (!Ready())
        return;
    for (TShapeObj* obj : FContext.Page().Objects()) {
        if (FOnlySelected && !obj->Selected())
            continue;
        QString caption = obj->Text();
        if (!obj->Visible())
            caption += kHiddenMark;
        // Each entry starts checked exactly when its object is selected, and entries follow page
        // order.
        FEntries.push_back({caption, obj, obj->Selected()});
    }
}

void TObjectList::SetOnlySelected(bool only)
{
    FOnlySelected = only;
    UpdateList();
}

void TObjectList::ApplyChecks()
{
    if (!Ready())
        return;
    TPage& page = FContext.Page();
    // HasObj yields the object only while it is still on the page, so entries whose objects went
    // are skipped.
    for (const TObjectListEntry& entry : FEntries)
        if (TShapeObj* obj = page.HasObj(entry.Object.Get()))
            obj->SetSelected(entry.Checked);
    page.UpdateProperty();
    page.Draw();
}

void TObjectList::SetChecked(int index, bool checked)
{
    // An index outside the list is ignored.
    if (index < 0 || index >= int(FEntries.size()))
        return;
    FEntries[std::size_t(index)].Checked = checked;
    ApplyChecks();
}

void TObjectList::CheckAll(bool checked)
{
    for (TObjectListEntry& entry : FEntries)
        entry.Checked = checked;
    ApplyChecks();
}

void TObjectList::InvertChecks()
{
    for (TObjectListEntry& entry : FEntries)
        entry.Checked = !entry.Checked;
    ApplyChecks();
}

void TObjectList::ToggleVisible()
{
    if (!Ready())
        return;
    TPage& page = FContext.Page();
    // Each checked object flips on its own, so a mix of hidden and shown objects stays a mix,
    // inverted.
    for (const TObjectListEntry& entry : FEntries)
        if (TShapeObj* obj = page.HasObj(entry.Object.Get()); obj && entry.Checked)
            obj->SetVisible(!obj->Visible());
    page.MarkModified();
    // Refilling renews the hidden marks in the captions.
    UpdateList();
    page.UpdateProperty();
    page.Draw();
}

void TObjectList::Delete()
{
    DeleteObjectClick(FContext);
    FContext.Dialogs().RefreshMenus();
    UpdateList();
}

void TObjectList::ShowProperties()
{
    if (!Ready())
        return;
    TPage& page = FContext.Page();
    for (const TObjectListEntry& entry : FEntries)
        if (TShapeObj* obj = page.HasObj(entry.Object.Get()); obj && entry.Checked) {
            FContext.Dialogs().ShowProperty(obj);
            break;
        }
    page.UpdateProperty();
}

void TObjectList::Swap(int upper)
{
    // The entries trade places, and so do their objects in the page's list (they need
    // not be neighbours there when only the selected objects are listed).
    TObjectListEntry& a = FEntries[std::size_t(upper)];
    TObjectListEntry& b = FEntries[std::size_t(upper + 1)];
    TPage& page = FContext.Page();
    const int ia = page.IndexOf(a.Object.Get());
    const int ib = page.IndexOf(b.Object.Get());
    // When either object is no longer on the page, only the entries trade places.
    if (ia >= 0 && ib >= 0)
        page.Exchange(ia, ib);
    std::swap(a, b);
    FOrderChanged = true;
}

void TObjectList::MoveUp()
{
    if (!Ready() || FEntries.empty() || FEntries.front().Checked)
        return;
    // Scanning downwards from index 1 moves a block of checked entries up by one: with b and c
    // checked in [a, b, c, d], swapping at 0 and then at 1 gives [b, c, a, d].
    for (int i = 1; i < int(FEntries.size()); ++i)
        if (FEntries[std::size_t(i)].Checked)
            Swap(i - 1);
}

void TObjectList::MoveDown()
{
    if (!Ready() || FEntries.empty() || FEntries.back().Checked)
        return;
    // Scans from the bottom, so checked entries move down by one without passing each other.
    for (int i = int(FEntries.size()) - 2; i >= 0; --i)
        if (FEntries[std::size_t(i)].Checked)
            Swap(i);
}

void TObjectList::Close()
{
    if (!FOrderChanged || !Ready())
        return;
    FOrderChanged = false;
    TDocument& document = FContext.Document();
    FContext.Mouse().ForgetFirstPoint();
    try {
        // Switching to the already active index stores the page and reads it again; a failure is
        // reported, and the flag stays cleared.
        document.SwitchPage(document.PageOrder().ActiveIndex());
    } catch (...) {
        FContext.View().ReportError(CurrentExceptionText());
    }
    FContext.Dialogs().RefreshMenus();
}
