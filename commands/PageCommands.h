#pragma once
// The pages of a document as the user handles them: a blank page from the tab strip's
// menu, and the page manager ("页面管理"), which adds blank or copied pages, renames,
// deletes and reorders them. Every change applies at once to the document and its page
// order (which the tab strip mirrors); there is no cancel.
//
// Each operation first stores the live page under its name, so an edit that is in no
// snapshot yet is never lost and a copy takes what is shown. The list's selected entry
// is always the active page: selecting an entry switches to it.

#include "commands/CommandRow.h"

#include <QString>
#include <QStringList>

// The rows of the page tabs' popup menu ("PageMenu"), in menu order.
const TCommandRows& PageMenuRows();

// "第" + n + "页" with the smallest n >= 1 that no name uses.
QString NewPageName(const QStringList& names);

// "页面管理": shows the page manager.
void PageManagerNClick(TCommandContext& context);

// "增加空白页": a blank page appended and switched to; one snapshot "增加页面“" + name + "”".
void PageAddBlank(TCommandContext& context);

// The page manager's workings, without its window.
class TPageManager {
public:
    explicit TPageManager(TCommandContext& context) : FContext(context) {}

    // The page names in document order; empty without a document.
    QStringList Names() const;
    // The selected entry: the active page; -1 without a document.
    int Selected() const;

    // A click on an entry: that page becomes the active one (the page left is stored).
    void Select(int index);
    // Renames the selected page. An empty name or the name of another page is refused
    // with a message and the old name stays; false then. A forced snapshot records the
    // rename.
    bool Rename(const QString& name);
    // "空白页": a blank page appended, selected and shown; recorded as one undo step
    // "增加页面“" + name + "”".
    void AddBlank();
    // A "复制自..." item: a copy of the page at index appended, selected and shown;
    // recorded as AddBlank is.
    void CopyFrom(int index);
    // "删除页": asks first; the last remaining page is never deleted. False when nothing
    // was deleted.
    bool Delete();
    // "上移" / "下移": the selected page trades places with its neighbour; the document is
    // modified, no snapshot is recorded.
    void MoveUp() { Move(-1); }
    void MoveDown() { Move(1); }

private:
    bool Ready() const;
    // A new page holding text (empty: blank) appended and switched to.
    void Append(const QString& fromName);
    void Move(int step);

    TCommandContext& FContext;
};
