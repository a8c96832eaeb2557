#pragma once
// The class factory: which page object class an element name of a stored page stands
// for. Names are compared exactly, with case.

#include <string_view>

class TPage;
class TShapeObj;

// Creates an object of one class for a page, not yet on it. Only the class's own
// initialisation runs: the source objects and everything else come from XMLRead.
using TObjCreator = TShapeObj* (*)(TPage* page);

// The creator of the class the element name stands for; null for a name the factory
// does not know.
TObjCreator FindObjCreator(std::string_view name);
