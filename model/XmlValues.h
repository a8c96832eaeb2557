#pragma once
// The values of one object's element: each stored under a key as an attribute, or,
// for a string longer than 100 characters, as a child element holding the text.
// Keys are found without regard to (ASCII) case; an empty attribute counts as absent,
// and an absent key reads as the page's table default for it.
//
// Writing leaves a value out only when reading the absent key gives it back: the
// table's default when it lists the key, else the default the class passes (strings
// are then left out only when empty, integers never). Writing a key that is present
// replaces it; a value that is left out removes it.

#include "model/Types.h"

#include <pugixml.hpp>

#include <QByteArray>
#include <QString>
#include <QVector3D>
#include <QVector4D>

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

struct TDefaultText;
struct TKeyFact;
class TKeyNames;
class TPageWriter;

// The stored indexes of a reference list "0-3-7-": every entry closed by "-" that is a
// decimal number within int; empty, non-digit and too large entries are skipped.
// Whether two stored key names are the same: keys are found without regard to (ASCII)
// case.
bool SameKeyName(std::string_view a, std::string_view b);

std::vector<int> ParseIndexList(const QString& text);
// A stored reference: none when empty or negative (-1 stands for no reference);
// EConvertError when the text is no integer.
std::optional<int> ReferenceIndex(const QString& text);

// The keys of one element, found in one pass over its attributes and children, for the
// many reads of one object (a name is looked up by a hash of its lower-case form instead
// of comparing it with every attribute). Writing to the element through TXmlValues marks
// the index stale; a stale index is not used. One index serves the objects of a page in
// turn (Reset keeps its room).
class TAttributeIndex {
public:
    explicit TAttributeIndex(pugi::xml_node node);
    void Reset(pugi::xml_node node);
    pugi::xml_node Node() const { return FNode; }
    bool Stale = false;

    // The value of the first attribute whose name is the ASCII key regardless of case
    // when it is not empty, else the text of the first such child element when that is
    // not empty; null otherwise. hash is the index's hash of the key's name, which a
    // caller may keep for a key it looks up often.
    const char* Value(std::string_view key, std::uint32_t hash) const;
    // The same for a key whose facts were kept: through its number when it had one when
    // the index was made.
    const char* Value(const TKeyFact& key) const;
    // Whether a key name of the element (attribute or child) holds an underscore.
    bool AnyNameHasUnderscore() const { return FUnderscore; }

private:
    struct TEntry {
        std::uint32_t Hash;
        std::string_view Name;
        const char* Value;
    };
    static const char* Find(const std::vector<TEntry>& entries, std::uint32_t hash,
                            std::string_view key);
    const char* FindAttribute(std::uint32_t hash, std::string_view key) const;
    // attribute when it is not empty, else the text of the key's first child element when
    // that is not empty, else null.
    const char* OrChild(const char* attribute, std::uint32_t hash, std::string_view key) const;

    pugi::xml_node FNode;
    std::vector<TEntry> FAttributes;
    std::vector<TEntry> FChildren;
    // The attributes by hash, open addressing: an entry's index + 1, 0 for an empty slot.
    // Entries of one name lie along its probe path in the order of the element. Made
    // when first needed: keys with a number (below) are found without it.
    void MakeSlots() const;
    mutable std::vector<std::uint32_t> FSlots;
    mutable unsigned FSlotBits = 0;
    bool FUnderscore = false;
    // The first attribute of each key name that has a number (TKeyNames of this thread,
    // the first FKnownIds names), as far as the highest number filed: an entry counts
    // only when its generation is that of the last Reset, so the table is never cleared.
    struct TFiled {
        const char* Value = nullptr;
        std::uint32_t Generation = 0;
    };
    std::vector<TFiled> FById;
    std::uint32_t FGeneration = 0;
    std::uint32_t FKnownIds = 0;
    const TKeyNames* FNames = nullptr;
};

// The long element texts of a parsed tree that were put into it from bytes the program
// holds (the pieces of a page text, TPageXml): by the tree's copy of each text, the bytes it
// was copied from, so that an object reading one may share those bytes instead of copying
// the tree's.
class TLongValues {
public:
    void Add(const char* inTree, const QByteArray& value) { FValues.emplace(inTree, value); }
    // The bytes the tree's text at inTree was copied from; null for another text.
    const QByteArray* Find(const char* inTree) const
    {
        const auto it = FValues.find(inTree);
        return it == FValues.end() ? nullptr : &it->second;
    }

private:
    std::unordered_map<const char*, QByteArray> FValues;
};

class TXmlValues {
public:
    pugi::xml_node Node;
    // The object takes white as its brush colour default (panels, axes, lines).
    bool WhiteBrush = false;
    // Added to stored indexes: where the page being read starts in the page list.
    int BaseIndex = 0;
    // The index of Node while its object is read, if any.
    TAttributeIndex* Index = nullptr;
    // While the page writes its text in one pass: where the keys go instead of Node.
    TPageWriter* Writer = nullptr;
    // The long texts of the tree being read that came from bytes the program holds.
    const TLongValues* LongValues = nullptr;

    QString ReadKey(const QString& key) const;
    // The key's text as Latin-1 bytes (ReadKey(key).toLatin1()); a long text the tree holds
    // a copy of (LongValues) is the very bytes it was copied from when they are ASCII.
    QByteArray ReadLatin1(const QString& key) const;
    bool ReadBool(const QString& key, bool fallback) const;
    // EConvertError for a non-empty text that is no integer.
    int ReadInteger(const QString& key, int fallback) const;
    TColor ReadColor(const QString& key, TColor fallback) const;
    // A text that is no number reads as 0, not as the fallback.
    double ReadFloat(const QString& key, double fallback) const;
    // Keys key+"x", +"y", +"z" (+"a"), or key+"_x" ... when any of the first three
    // underscore keys has a value; each missing component takes its fallback.
    QVector3D ReadVector3f(const QString& key, const QVector3D& fallback) const;
    QVector4D ReadVector4f(const QString& key, const QVector4D& fallback) const;
    // The page-list index a stored reference names, BaseIndex added; the caller checks
    // it against the list's end.
    std::optional<int> ReadReference(const QString& key) const;
    // ParseIndexList with BaseIndex added.
    std::vector<int> IndexList(const QString& text) const;

    void WriteString(const QString& name, const QString& value);
    // WriteString of the Latin-1 text of bytes; an ASCII value (no NUL) long enough to be
    // kept apart is shared with the page text being written, not copied.
    void WriteLatin1(const QString& name, const QByteArray& value);
    void WriteInteger(const QString& name, int value);
    void WriteBool(const QString& name, bool value, bool fallback);
    void WriteColor(const QString& name, TColor value, TColor fallback);
    void WriteFloat(const QString& name, double value, double fallback);
    void WriteVector3f(const QString& name, const QVector3D& value, const QVector3D& fallback);
    void WriteVector4f(const QString& name, const QVector4D& value, const QVector4D& fallback);

private:
    // Where the text of a key comes from: the element (UTF-8: the attribute, else the
    // child element's text, never empty) or else the table of defaults; neither when
    // both are null. The first form takes an ASCII key.
    struct TFound {
        const char* Stored = nullptr;
        const TDefaultText* Default = nullptr;
    };
    TFound Find(std::string_view key) const;
    TFound Find(const QString& key) const;
    TFound Find(const TKeyFact& key) const;
    // Index when it serves Node (made for it and not stale), else null.
    const TAttributeIndex* ValidIndex() const
    {
        return Index && !Index->Stale && Index->Node() == Node ? Index : nullptr;
    }
    // The stored text of an ASCII key with its index hash; null when absent or empty.
    const char* FindStored(std::string_view key, std::uint32_t hash) const;
    double FloatOf(const TFound& found, double fallback) const;
    std::optional<QString> TableDefault(const QString& name) const;
    void Put(const QString& name, const QString& text, bool omit);
    void Remove(const QString& name);
    void Remove(const QByteArray& name);
    template <class V, int N>
    V ReadVector(const QString& key, const V& fallback) const;
    template <class V, int N>
    void WriteVector(const QString& name, const V& value, const V& fallback);
    // Writing to Writer under an ASCII key: no QString is made for the key or for the
    // text of a number, and the table of defaults is searched once.
    void WriteAsciiString(std::string_view name, const QString& value);
    void WriteAsciiNumber(std::string_view name, std::string_view text, bool omitWithoutTable);
    void WriteAsciiBool(std::string_view name, bool value, bool fallback);
    void WriteAsciiFloat(std::string_view name, double value, double fallback);
};
