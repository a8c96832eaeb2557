#pragma once
// The page's XML text written in one pass, without building a tree: the declaration, the
// root "Korvex" with the view attributes, then one element per object as its XMLWrite
// produces it. The bytes are exactly those of the tree written by TPage::SaveToNativeXml
// and TPage::XmlBytes (one tab per level, CR LF line ends, the same escaping), so either
// way of writing gives the same page text.
//
// An object's keys are kept until its element is complete (when the next element begins,
// or at the end), because a key written again replaces the earlier one and a value left
// out removes it, names compared without regard to (ASCII) case, just as in a tree; a
// small mask of the names written so far makes the search rare. Values longer than 100
// characters are child elements holding the text, written after the attributes.
//
// A child value of at least LongValueSize characters is not copied into the text: the
// writer keeps its bytes apart as a piece of the text (TPageXml), and a value handed over as
// bytes (a picture text) is kept as the very bytes its object holds. A page of photos is then
// written, and compared with its last snapshot, at the cost of its other values.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TShapeObj;

// A long element text kept out of a page text: where its escaped form goes, and its value
// (UTF-8 holding no NUL, as put), shared with whoever else holds those bytes.
struct TXmlPiece {
    qsizetype At = 0;
    QByteArray Value;
};

// Whether two long values hold the same bytes: at once when they share them.
bool SameBytes(const QByteArray& a, const QByteArray& b);

// A page's XML text as the writer made it: Text, into which each piece goes at its offset
// (the pieces in the order of their offsets), escaped as element text. Reading a text's
// element back gives the piece's value exactly.
struct TPageXml {
    QByteArray Text;
    std::vector<TXmlPiece> Pieces;
    // The whole text, with the pieces in their places (Text itself when there are none).
    QByteArray Spliced() const;
    // The same text: the same Text and pieces at the same places with the same bytes
    // (pieces sharing their bytes are equal at once).
    friend bool operator==(const TPageXml& a, const TPageXml& b);
};

class TPageWriter {
public:
    // objects: how many objects the page has, for the room the text is given at once.
    explicit TPageWriter(std::size_t objects = 0);
    TPageWriter(const TPageWriter&) = delete;
    TPageWriter& operator=(const TPageWriter&) = delete;

    // The root element with its attributes: call Root, then RootAttribute for each, in order.
    void Root(const char* name);
    void RootAttribute(std::string_view name, const QString& value);

    // Begins the element of obj (named by its class) as the next child of the root.
    void Begin(const TShapeObj* obj, const char* name);
    // Whether keys obj writes now go into the element being written.
    bool Writes(const TShapeObj* obj) const { return FOwner && FOwner == obj; }
    // Removes the keys named name (attributes and child elements), then, unless omit,
    // appends the value: as a child element when child, else as an attribute. A QString
    // name or value ends at its first NUL, as in a tree; the string_view forms take UTF-8
    // that holds no NUL.
    void Put(const QString& name, const QString& value, bool omit, bool child);
    void Put(std::string_view name, const QString& value, bool omit, bool child);
    void Put(std::string_view name, std::string_view value, bool omit, bool child);
    // The same for a value of UTF-8 bytes holding no NUL, kept as these bytes (not copied)
    // when it makes a piece.
    void Put(std::string_view name, const QByteArray& value, bool omit, bool child);
    void Remove(const QString& name);
    void Remove(std::string_view name);

    // The fewest characters of a child value that is kept apart as a piece.
    static constexpr qsizetype LongValueSize = 4096;

    // Ends the last element and the root; answers the UTF-8 text with its long values kept
    // apart (FinishApart), or whole (Finish).
    TPageXml FinishApart();
    QByteArray Finish() { return FinishApart().Spliced(); }

private:
    struct TKey {
        std::uint32_t Hash;
        std::size_t NameAt, NameSize;
        std::size_t ValueAt, ValueSize;
        bool Child;
        bool Removed;
        // The piece in FLongValues the value is, or -1 when FKeyText holds it.
        int Piece = -1;
    };
    void EndElement();
    // Marks every kept key named name (hash: HashName of it) removed.
    void Remove(std::string_view name, std::uint32_t hash);
    void RemoveKeys(std::string_view name, std::uint32_t hash);
    // Where a key put under a UTF-8 name starts: its hash and where FKeyText holds it.
    struct TKeyStart {
        std::uint32_t Hash;
        std::size_t NameAt;
    };
    // Removes the keys named name; unless omit, appends the name to FKeyText for a value
    // to follow.
    std::optional<TKeyStart> StartKey(std::string_view name, bool omit);
    // Keeps a key whose name FKeyText holds from nameAt and whose value from valueAt on.
    void Keep(std::uint32_t hash, std::size_t nameAt, std::size_t valueAt, bool child);
    // Keeps a key whose name FKeyText holds from nameAt on with a QString value: a piece when
    // it makes one, else its UTF-8 appended to FKeyText.
    void PutValue(std::uint32_t hash, std::size_t nameAt, const QString& value, bool child);
    // Keeps a key whose name FKeyText holds from nameAt on and whose value is a piece.
    void KeepPiece(std::uint32_t hash, std::size_t nameAt, QByteArray value);

    std::string FText;
    std::string FRootName;
    bool FRootOpen = false;
    bool FHasElements = false;

    // The element being written: its owner, name, keys (names and raw values in FKeyText).
    const TShapeObj* FOwner = nullptr;
    std::string FElementName;
    bool FInElement = false;
    std::vector<TKey> FKeys;
    std::string FKeyText;
    std::vector<QByteArray> FLongValues;
    std::uint64_t FNameMask = 0;
    std::vector<TXmlPiece> FPieces;
};
