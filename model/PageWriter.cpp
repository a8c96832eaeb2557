#include "model/PageWriter.h"

#include "model/XmlLineEnds.h"
#include "model/XmlValues.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kExpectedPageSize = std::size_t(1) << 16;
// Room for the element of one object: most take less, so that the text of a page seldom
// moves while it grows.
constexpr std::size_t kRoomPerObject = 512;

// The length and the first, middle and last bytes of a name, regardless of (ASCII) case
// (bit 5 set makes both cases of a letter alike), mixed so that the top six bits pick the
// name's bit in the mask. Names that hash alike are told apart by comparing them.
std::uint32_t HashName(std::string_view name)
{
    if (name.empty())
        return 0;
    const auto at = [&](std::size_t i) { return std::uint32_t(std::uint8_t(name[i]) | 0x20u); };
    const std::uint32_t h = std::uint32_t(name.size()) << 24 ^ at(0) << 16 ^
                            at(name.size() / 2) << 8 ^ at(name.size() - 1);
    return h * 2654435761u;
}

std::uint64_t MaskBit(std::uint32_t hash)
{
    return std::uint64_t(1) << (hash >> 26);
}

// Appends text as UTF-8 up to its first NUL (a tree keeps names and values as C strings).
void AppendUtf8(std::string& out, const QString& text)
{
    // Most stored texts are ASCII: copied in one sweep; the first other character sends the
    // whole text through the UTF-8 encoder instead.
    const std::size_t start = out.size();
    const auto size = std::size_t(text.size());
    out.resize(start + size);
    char* to = out.data() + start;
    const QChar* from = text.constData();
    for (std::size_t i = 0; i < size; ++i) {
        const char16_t u = from[i].unicode();
        if (u == 0) {
            out.resize(start + i);
            return;
        }
        if (u >= 0x80) {
            out.resize(start);
            const QByteArray utf8 = text.toUtf8();
            out.append(utf8.constData(), std::strlen(utf8.constData()));
            return;
        }
        to[i] = char(u);
    }
}

// The UTF-8 of text up to its first NUL, in a block of its size: a long value is kept so,
// for as long as the snapshots that share it last (QString::toUtf8 leaves room for three
// bytes a character). Most long texts are ASCII: copied in one sweep; the first other
// character sends the whole text through the UTF-8 encoder instead.
QByteArray Utf8UpToNul(const QString& text)
{
    const qsizetype size = text.size();
    QByteArray out(size, Qt::Uninitialized);
    char* to = out.data();
    const QChar* from = text.constData();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = from[i].unicode();
        if (u == 0) {
            out.truncate(i);
            out.squeeze();
            return out;
        }
        if (u >= 0x80) {
            out = text.toUtf8();
            out.truncate(qsizetype(qstrnlen(out.constData(), std::size_t(out.size()))));
            out.squeeze();
            return out;
        }
        to[i] = char(u);
    }
    return out;
}

void AppendCharacterReference(std::string& out, unsigned char c)
{
    const char reference[] = {'&', '#', char('0' + c / 10), char('0' + c % 10), ';'};
    out.append(reference, sizeof reference);
}

// Which bytes an attribute value cannot hold as they are: control characters and & < ".
constexpr auto kEscapedInAttribute = [] {
    std::array<bool, 256> escaped{};
    for (int c = 0; c < 32; ++c)
        escaped[std::size_t(c)] = true;
    escaped['&'] = escaped['<'] = escaped['"'] = true;
    return escaped;
}();

// Whether any of the eight bytes of w is one of them: a byte below 32 (the high bit of a
// byte is set by subtracting 32 only when it was below 32, or at least 128, which ~w
// excludes), or one that is 0 after an exclusive or with & < or ".
bool AnyEscapedInAttribute(std::uint64_t w)
{
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    const auto below = [&](std::uint64_t x, std::uint64_t n) { return (x - ones * n) & ~x; };
    return ((below(w, 32) | below(w ^ (ones * '&'), 1) | below(w ^ (ones * '<'), 1) |
             below(w ^ (ones * '"'), 1)) &
            highs) != 0;
}

// An attribute value between double quotes: control characters as references, and
// & < " as entities; the runs between them copied as they are, eight bytes checked at a
// time.
void AppendAttributeValue(std::string& out, std::string_view value)
{
    std::size_t run = 0;
    std::size_t i = 0;
    while (i < value.size()) {
        if (value.size() - i >= 8) {
            std::uint64_t w;
            std::memcpy(&w, value.data() + i, 8);
            if (!AnyEscapedInAttribute(w)) {
                i += 8;
                continue;
            }
        }
        const auto c = static_cast<unsigned char>(value[i++]);
        if (!kEscapedInAttribute[c])
            continue;
        out.append(value.data() + run, i - 1 - run);
        run = i;
        if (c == '&')
            out.append("&amp;");
        else if (c == '<')
            out.append("&lt;");
        else if (c == '"')
            out.append("&quot;");
        else
            AppendCharacterReference(out, c);
    }
    out.append(value.data() + run, value.size() - run);
}

// Element text: tab as it is, line breaks as XmlLineEnds.h tells, other control
// characters as references, and & < > as entities.
void AppendElementText(std::string& out, std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '&':
            out.append("&amp;");
            break;
        case '<':
            out.append("&lt;");
            break;
        case '>':
            out.append("&gt;");
            break;
        case '\n':
        case '\r': {
            const bool pair = c == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
            AppendLineEnds(out, text.substr(i, pair ? 2 : 1));
            i += pair ? 1 : 0;
            break;
        }
        case '\t':
            out.push_back(c);
            break;
        default:
            if (static_cast<unsigned char>(c) < 32)
                AppendCharacterReference(out, static_cast<unsigned char>(c));
            else
                out.push_back(c);
        }
    }
}

// Whether a child value is kept apart as a piece: long, and not all white space (which the
// parser drops from element text, so that the whole text reads it back empty).
bool MakesPiece(std::string_view value)
{
    return value.size() >= std::size_t(TPageWriter::LongValueSize) &&
           value.find_first_not_of(" \t\r\n") != std::string_view::npos;
}

std::string_view View(const QByteArray& bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
}

} // namespace

QByteArray TPageXml::Spliced() const
{
    if (Pieces.empty())
        return Text;
    std::size_t size = std::size_t(Text.size());
    for (const TXmlPiece& piece : Pieces)
        size += std::size_t(piece.Value.size());
    std::string text;
    text.reserve(size + size / 16);
    qsizetype at = 0;
    for (const TXmlPiece& piece : Pieces) {
        text.append(Text.constData() + at, std::size_t(piece.At - at));
        AppendElementText(text, View(piece.Value));
        at = piece.At;
    }
    text.append(Text.constData() + at, std::size_t(Text.size() - at));
    return QByteArray(text.data(), qsizetype(text.size()));
}

bool SameBytes(const QByteArray& a, const QByteArray& b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

bool operator==(const TPageXml& a, const TPageXml& b)
{
    return a.Text == b.Text &&
           std::ranges::equal(a.Pieces, b.Pieces, [](const TXmlPiece& x, const TXmlPiece& y) {
               return x.At == y.At && SameBytes(x.Value, y.Value);
           });
}

TPageWriter::TPageWriter(std::size_t objects)
{
    FText.reserve(std::max(kExpectedPageSize, objects * kRoomPerObject));
    FText.append(kDeclaration);
}

void TPageWriter::Root(const char* name)
{
    FRootName = name;
    FText.push_back('<');
    FText.append(FRootName);
    FRootOpen = true;
}

void TPageWriter::RootAttribute(std::string_view name, const QString& value)
{
    FText.push_back(' ');
    FText.append(name);
    FText.append("=\"");
    std::string raw;
    AppendUtf8(raw, value);
    AppendAttributeValue(FText, raw);
    FText.push_back('"');
}

void TPageWriter::Begin(const TShapeObj* obj, const char* name)
{
    EndElement();
    if (!FHasElements) {
        FText.push_back('>');
        FText.append(kLineEnd);
        FHasElements = true;
    }
    FOwner = obj;
    FElementName = name;
    FInElement = true;
}

void TPageWriter::RemoveKeys(std::string_view name, std::uint32_t hash)
{
    for (TKey& key : FKeys)
        if (!key.Removed && key.Hash == hash &&
            SameKeyName({FKeyText.data() + key.NameAt, key.NameSize}, name))
            key.Removed = true;
}

void TPageWriter::Remove(std::string_view name, std::uint32_t hash)
{
    // Most names are written once: no kept key has their bit.
    if (FNameMask & MaskBit(hash))
        RemoveKeys(name, hash);
}

void TPageWriter::Keep(std::uint32_t hash, std::size_t nameAt, std::size_t valueAt, bool child)
{
    FKeys.push_back(
        {hash, nameAt, valueAt - nameAt, valueAt, FKeyText.size() - valueAt, child, false});
    FNameMask |= MaskBit(hash);
}

void TPageWriter::KeepPiece(std::uint32_t hash, std::size_t nameAt, QByteArray value)
{
    FKeys.push_back({hash, nameAt, FKeyText.size() - nameAt, FKeyText.size(), 0, true, false,
                     int(FLongValues.size())});
    FLongValues.push_back(std::move(value));
    FNameMask |= MaskBit(hash);
}

void TPageWriter::Remove(const QString& name)
{
    const std::size_t at = FKeyText.size();
    AppendUtf8(FKeyText, name);
    const std::string_view key(FKeyText.data() + at, FKeyText.size() - at);
    Remove(key, HashName(key));
    FKeyText.resize(at);
}

void TPageWriter::Remove(std::string_view name)
{
    Remove(name, HashName(name));
}

void TPageWriter::Put(const QString& name, const QString& value, bool omit, bool child)
{
    const std::size_t nameAt = FKeyText.size();
    AppendUtf8(FKeyText, name);
    const std::string_view key(FKeyText.data() + nameAt, FKeyText.size() - nameAt);
    const std::uint32_t hash = HashName(key);
    Remove(key, hash);
    if (omit) {
        FKeyText.resize(nameAt);
        return;
    }
    PutValue(hash, nameAt, value, child);
}

void TPageWriter::PutValue(std::uint32_t hash, std::size_t nameAt, const QString& value, bool child)
{
    if (child && value.size() >= LongValueSize) {
        QByteArray utf8 = Utf8UpToNul(value);
        if (MakesPiece(View(utf8)))
            return KeepPiece(hash, nameAt, std::move(utf8));
    }
    const std::size_t valueAt = FKeyText.size();
    AppendUtf8(FKeyText, value);
    Keep(hash, nameAt, valueAt, child);
}

std::optional<TPageWriter::TKeyStart> TPageWriter::StartKey(std::string_view name, bool omit)
{
    const std::uint32_t hash = HashName(name);
    Remove(name, hash);
    if (omit)
        return std::nullopt;
    const std::size_t nameAt = FKeyText.size();
    FKeyText.append(name);
    return TKeyStart{hash, nameAt};
}

void TPageWriter::Put(std::string_view name, const QString& value, bool omit, bool child)
{
    if (const auto key = StartKey(name, omit))
        PutValue(key->Hash, key->NameAt, value, child);
}

void TPageWriter::Put(std::string_view name, const QByteArray& value, bool omit, bool child)
{
    if (const auto key = StartKey(name, omit)) {
        if (child && MakesPiece(View(value)))
            return KeepPiece(key->Hash, key->NameAt, value);
        const std::size_t valueAt = FKeyText.size();
        FKeyText.append(View(value));
        Keep(key->Hash, key->NameAt, valueAt, child);
    }
}

void TPageWriter::Put(std::string_view name, std::string_view value, bool omit, bool child)
{
    if (const auto key = StartKey(name, omit)) {
        const std::size_t valueAt = FKeyText.size();
        FKeyText.append(value);
        Keep(key->Hash, key->NameAt, valueAt, child);
    }
}

void TPageWriter::EndElement()
{
    if (!FInElement)
        return;
    const auto name = [this](const TKey& key) {
        return std::string_view(FKeyText.data() + key.NameAt, key.NameSize);
    };
    const auto value = [this](const TKey& key) {
        return std::string_view(FKeyText.data() + key.ValueAt, key.ValueSize);
    };
    FText.append("\t<");
    FText.append(FElementName);
    bool children = false;
    for (const TKey& key : FKeys) {
        if (key.Removed)
            continue;
        if (key.Child) {
            children = true;
            continue;
        }
        FText.push_back(' ');
        FText.append(name(key));
        FText.append("=\"");
        AppendAttributeValue(FText, value(key));
        FText.push_back('"');
    }
    if (!children) {
        FText.append(" />");
        FText.append(kLineEnd);
    } else {
        FText.push_back('>');
        FText.append(kLineEnd);
        for (const TKey& key : FKeys) {
            if (key.Removed || !key.Child)
                continue;
            FText.append("\t\t<");
            FText.append(name(key));
            FText.push_back('>');
            if (key.Piece >= 0)
                FPieces.push_back({qsizetype(FText.size()), FLongValues[std::size_t(key.Piece)]});
            else
                AppendElementText(FText, value(key));
            FText.append("</");
            FText.append(name(key));
            FText.push_back('>');
            FText.append(kLineEnd);
        }
        FText.append("\t</");
        FText.append(FElementName);
        FText.push_back('>');
        FText.append(kLineEnd);
    }
    FOwner = nullptr;
    FInElement = false;
    FKeys.clear();
    FKeyText.clear();
    FLongValues.clear();
    FNameMask = 0;
}

TPageXml TPageWriter::FinishApart()
{
    EndElement();
    if (FRootOpen) {
        if (FHasElements) {
            FText.append("</");
            FText.append(FRootName);
            FText.push_back('>');
        } else {
            FText.append(" />");
        }
        FText.append(kLineEnd);
        FRootOpen = false;
    }
    return {QByteArray(FText.data(), qsizetype(FText.size())), std::move(FPieces)};
}
