#pragma once
// The page's table of defaults: the text that stands for a key absent from an
// object's element. Keys are compared exactly, with case.

#include <QString>

// whiteBrushObject: the object is a panel, an axis or a line (or derives from one),
// whose brush colour defaults to white rather than grey. Unlisted keys give "".
QString GetDefaultValue(const QString& key, bool whiteBrushObject);
bool HasDefault(const QString& key);
