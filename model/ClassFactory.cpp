/*
 * Keeps the installed table as a span and finds a name by a linear search, the first matching row
 * winning.
 */
#include "model/ClassFactory.h"

#include <algorithm>

namespace {

std::span<const TFactoryEntry> gTable;

} // namespace

void InstallObjCreators(std::span<const TFactoryEntry> table)
{
    gTable = table;
}

TObjCreator FindObjCreator(std::string_view name)
{
    const auto entry =
        std::ranges::find(gTable, name, [](const TFactoryEntry& e) { return e.Name; });
    // An empty table, the state before any install, yields null.
    return entry == gTable.end() ? nullptr : entry->Create;
}
