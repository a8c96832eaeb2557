#pragma once
// The object list ("对象查看") without its window: every object of the page (or only the
// selected ones) as a checked list, where a check mark is the object's selection. From
// it the user selects, hides and shows, deletes, reorders the page's objects and opens
// the properties of one.
//
// The entries hold their objects as weak handles, so an entry whose object went (a
// deletion cascade, an undo) is skipped. Reordering exchanges objects in the page's
// list; references are kept by object, so when the window closes the page is stored
// and read again in its new order, and every reference names the same objects.

#include "commands/CommandRow.h"
#include "model/ShapeRef.h"

#include <QString>

#include <vector>

class TShapeObj;

struct TObjectListEntry {
    // The object's name, with "(隐藏)" behind it when it is hidden.
    QString Caption;
    TShapeRef<TShapeObj> Object;
    bool Checked = false;
};

class TObjectList {
public:
    static constexpr int kDefaultColumns = 4;

    explicit TObjectList(TCommandContext& context);

    const std::vector<TObjectListEntry>& Entries() const { return FEntries; }
    // Refills the list from the page (only the selected objects with OnlySelected).
    void UpdateList();

    // "显示选中": the list shows only the selected objects.
    bool OnlySelected() const { return FOnlySelected; }
    void SetOnlySelected(bool only);
    // A click on an entry's check box: every entry's object takes its entry's mark.
    void SetChecked(int index, bool checked);
    // "全选" with its own state; "反选".
    void CheckAll(bool checked);
    void InvertChecks();
    // "隐藏/显示": each checked entry's object toggles its visibility.
    void ToggleVisible();
    // "删除": the selected objects are deleted.
    void Delete();
    // "属性": the properties of the first checked entry's object.
    void ShowProperties();
    // "↑" / "↓": each checked entry trades places with its neighbour, in the list and in
    // the page; nothing moves when the first (last) entry is checked.
    void MoveUp();
    void MoveDown();
    bool OrderChanged() const { return FOrderChanged; }
    // Closing: after a reorder the page is stored and read again, so the scene follows
    // the new order.
    void Close();

private:
    bool Ready() const;
    // Every entry's object selected exactly when its entry is checked.
    void ApplyChecks();
    void Swap(int upper);

    TCommandContext& FContext;
    std::vector<TObjectListEntry> FEntries;
    bool FOnlySelected = false;
    bool FOrderChanged = false;
};
