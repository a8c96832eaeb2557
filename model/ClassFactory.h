#pragma once
// The class factory: which page object class an element name of a stored page stands
// for. Names are compared exactly, with case. The page reads through it; the table of
// classes is installed once at start-up by the layer that knows every object family
// (InstallObjectClasses in objects/ClassTable.h).

#include <span>
#include <string_view>

class TPage;
class TShapeObj;

// Creates an object of one class for a page, not yet on it. Only the class's own
// initialisation runs: the source objects and everything else come from XMLRead.
using TObjCreator = TShapeObj* (*)(TPage* page);

struct TFactoryEntry {
    std::string_view Name;
    TObjCreator Create;
};

// Replaces the table of classes; the rows are tried in their order and must outlive
// every page (a table of constants).
void InstallObjCreators(std::span<const TFactoryEntry> table);

// The creator of the class the element name stands for; null for a name the factory
// does not know (and for every name before a table is installed).
TObjCreator FindObjCreator(std::string_view name);
