/*
 * Keeps the page names and the active index in step through each edit, then tells the one
 * observer. Edits to the names always report PageNamesChanged. Activate, and an Assign with
 * unchanged names, report ActivePageChanged only when the index moved.
 */
#include "document/PageOrder.h"

int TPageOrder::Clamped(int index) const
{
    if (FNames.isEmpty())
        return -1;
    // With three pages, 5 or -2 gives 0.
    return index >= 0 && index < Count() ? index : 0;
}

void TPageOrder::NamesChanged()
{
    if (FObserver)
        FObserver->PageNamesChanged(*this);
}

void TPageOrder::Assign(const QStringList& names, int active)
{
    const int before = FActive;
    // Compared before the overwrite so that an identical list sends only the active-page notice.
    const bool same = names == FNames;
    FNames = names;
    FActive = Clamped(active);
    if (!same)
        NamesChanged();
    else if (FActive != before && FObserver)
        FObserver->ActivePageChanged(*this);
}

void TPageOrder::Add(const QString& name)
{
    Insert(Count(), name);
}

void TPageOrder::Insert(int index, const QString& name)
{
    if (index < 0 || index > Count())
        index = Count();
    FNames.insert(index, name);
    if (FActive < 0)
        FActive = 0;
    else if (index <= FActive)
        ++FActive;
    NamesChanged();
}

void TPageOrder::Remove(int index)
{
    if (index < 0 || index >= Count())
        return;
    FNames.removeAt(index);
    if (FNames.isEmpty())
        FActive = -1;
    else if (index < FActive || FActive >= Count())
        --FActive;
    NamesChanged();
}

void TPageOrder::Rename(int index, const QString& name)
{
    if (index < 0 || index >= Count() || FNames[index] == name)
        return;
    FNames[index] = name;
    NamesChanged();
}

void TPageOrder::Move(int from, int to)
{
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
        return;
    FNames.move(from, to);
    if (FActive == from)
        FActive = to;
    else if (from < FActive && FActive <= to)
        --FActive;
    else if (to <= FActive && FActive < from)
        ++FActive;
    NamesChanged();
}

void TPageOrder::Activate(int index)
{
    const int active = Clamped(index);
    if (active == FActive)
        return;
    FActive = active;
    if (FObserver)
        FObserver->ActivePageChanged(*this);
}
