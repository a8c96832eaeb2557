#pragma once
// The page's table of defaults: the text that stands for a key absent from an
// object's element. Keys are compared exactly, with case.

#include <QString>

// whiteBrushObject: the object is a panel, an axis or a line (or derives from one),
// whose brush colour defaults to white rather than grey. Unlisted keys give "".
QString GetDefaultValue(const QString& key, bool whiteBrushObject);
bool HasDefault(const QString& key);
// The table's text for key, null for an unlisted key; the texts live as long as the
// program, so reading a default copies nothing.
const QString* FindDefaultValue(QStringView key, bool whiteBrushObject);
const QString* FindDefaultValue(QLatin1StringView key, bool whiteBrushObject);
