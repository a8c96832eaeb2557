#pragma once
// The page's table of defaults: the text that stands for a key absent from an
// object's element. Keys are compared exactly, with case.

#include <QString>

#include <string_view>

// whiteBrushObject: the object is a panel, an axis or a line (or derives from one),
// whose brush colour defaults to white rather than grey. Unlisted keys give "".
QString GetDefaultValue(const QString& key, bool whiteBrushObject);
bool HasDefault(const QString& key);
// A text of the table, as a string and as UTF-8; it lives as long as the program, so
// reading a default copies nothing.
struct TDefaultText {
    QString Text;
    std::string_view Utf8;
};
// The table's text for key, null for an unlisted key.
const TDefaultText* FindDefaultValue(QStringView key, bool whiteBrushObject);
const TDefaultText* FindDefaultValue(std::string_view key, bool whiteBrushObject);
// Whether a key of the table holds the character c.
bool AnyDefaultKeyHas(char c);
