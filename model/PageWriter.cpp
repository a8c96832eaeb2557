#include "model/PageWriter.h"

#include "model/XmlValues.h"

#include <cstring>

namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kExpectedPageSize = std::size_t(1) << 16;

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// FNV-1a over the lower-case bytes.
std::uint32_t HashName(std::string_view name)
{
    std::uint32_t h = 2166136261u;
    for (char c : name)
        h = (h ^ std::uint8_t(Lower(c))) * 16777619u;
    return h;
}

std::uint64_t MaskBit(std::uint32_t hash)
{
    return std::uint64_t(1) << (hash & 63u);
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

void AppendCharacterReference(std::string& out, unsigned char c)
{
    const char reference[] = {'&', '#', char('0' + c / 10), char('0' + c % 10), ';'};
    out.append(reference, sizeof reference);
}

// An attribute value between double quotes: control characters as references, and
// & < " as entities.
void AppendAttributeValue(std::string& out, std::string_view value)
{
    for (const char c : value) {
        switch (c) {
        case '&':
            out.append("&amp;");
            break;
        case '<':
            out.append("&lt;");
            break;
        case '"':
            out.append("&quot;");
            break;
        default:
            if (static_cast<unsigned char>(c) < 32)
                AppendCharacterReference(out, static_cast<unsigned char>(c));
            else
                out.push_back(c);
        }
    }
}

// Element text: tab and carriage return as they are, a line feed as a line end, other
// control characters as references, and & < > as entities.
void AppendElementText(std::string& out, std::string_view text)
{
    for (const char c : text) {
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
            out.append(kLineEnd);
            break;
        case '\t':
        case '\r':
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

} // namespace

TPageWriter::TPageWriter()
{
    FText.reserve(kExpectedPageSize);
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
    if (!(FNameMask & MaskBit(hash)))
        return;
    for (TKey& key : FKeys)
        if (!key.Removed && key.Hash == hash &&
            SameKeyName({FKeyText.data() + key.NameAt, key.NameSize}, name))
            key.Removed = true;
}

void TPageWriter::Remove(const QString& name)
{
    const std::size_t at = FKeyText.size();
    AppendUtf8(FKeyText, name);
    const std::string_view key(FKeyText.data() + at, FKeyText.size() - at);
    RemoveKeys(key, HashName(key));
    FKeyText.resize(at);
}

void TPageWriter::Put(const QString& name, const QString& value, bool omit, bool child)
{
    const std::size_t nameAt = FKeyText.size();
    AppendUtf8(FKeyText, name);
    const std::size_t nameSize = FKeyText.size() - nameAt;
    const std::uint32_t hash = HashName({FKeyText.data() + nameAt, nameSize});
    RemoveKeys({FKeyText.data() + nameAt, nameSize}, hash);
    if (omit) {
        FKeyText.resize(nameAt);
        return;
    }
    const std::size_t valueAt = FKeyText.size();
    AppendUtf8(FKeyText, value);
    FKeys.push_back({hash, nameAt, nameSize, valueAt, FKeyText.size() - valueAt, child, false});
    FNameMask |= MaskBit(hash);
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
    FNameMask = 0;
}

QByteArray TPageWriter::Finish()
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
    return QByteArray(FText.data(), qsizetype(FText.size()));
}
