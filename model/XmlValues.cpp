#include "model/XmlValues.h"

#include "codec/ValueText.h"
#include "model/DType.h"
#include "model/DefaultTable.h"
#include "model/PageWriter.h"

#include <algorithm>
#include <climits>
#include <string_view>

namespace {

constexpr int LongStringLength = 100;
constexpr const char* PlainSuffixes[] = {"x", "y", "z", "a"};
constexpr const char* UnderscoreSuffixes[] = {"_x", "_y", "_z", "_a"};

// Whether the NUL-terminated name equals key regardless of (ASCII) case; stops at the
// first differing character (most names differ in their first).
bool SameName(const char* name, std::string_view key)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (char k : key) {
        if (*name == '\0' || lower(*name) != lower(k))
            return false;
        ++name;
    }
    return *name == '\0';
}

std::string_view View(const QByteArray& bytes)
{
    return {bytes.constData(), size_t(bytes.size())};
}

pugi::xml_attribute FindAttribute(pugi::xml_node node, const QByteArray& name)
{
    for (pugi::xml_attribute a : node.attributes())
        if (SameName(a.name(), View(name)))
            return a;
    return {};
}

pugi::xml_node FindChild(pugi::xml_node node, const QByteArray& name)
{
    for (pugi::xml_node c : node.children())
        if (c.type() == pugi::node_element && SameName(c.name(), View(name)))
            return c;
    return {};
}

std::optional<int> Shifted(int index, int base)
{
    if (base > 0 && index > INT_MAX - base)
        return std::nullopt;
    return index + base;
}

bool AllDigits(const QString& text)
{
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// FNV-1a over the lower-case bytes.
constexpr std::uint32_t HashStart = 2166136261u;
constexpr std::uint32_t HashPrime = 16777619u;

std::uint32_t HashName(std::string_view name)
{
    std::uint32_t h = HashStart;
    for (char c : name)
        h = (h ^ std::uint8_t(Lower(c))) * HashPrime;
    return h;
}

} // namespace

TAttributeIndex::TAttributeIndex(pugi::xml_node node) : FNode(node)
{
    for (pugi::xml_attribute a : node.attributes()) {
        const std::string_view name = a.name();
        FAttributes.push_back({HashName(name), name, a.value()});
    }
    for (pugi::xml_node c : node.children())
        if (c.type() == pugi::node_element) {
            const std::string_view name = c.name();
            FChildren.push_back({HashName(name), name, c.text().get()});
        }
}

std::optional<const char*> TAttributeIndex::Find(const std::vector<TEntry>& entries,
                                                 const QString& key)
{
    std::uint32_t h = HashStart;
    for (QChar c : key) {
        if (c.unicode() >= 0x80)
            return std::nullopt;
        h = (h ^ std::uint8_t(Lower(char(c.unicode())))) * HashPrime;
    }
    for (const TEntry& e : entries) {
        if (e.Hash != h || e.Name.size() != std::size_t(key.size()))
            continue;
        bool same = true;
        for (std::size_t i = 0; same && i < e.Name.size(); ++i)
            same = Lower(e.Name[i]) == Lower(char(key[qsizetype(i)].unicode()));
        if (same)
            return e.Value;
    }
    return nullptr;
}

std::optional<const char*> TAttributeIndex::Attribute(const QString& key) const
{
    return Find(FAttributes, key);
}

std::optional<const char*> TAttributeIndex::Child(const QString& key) const
{
    return Find(FChildren, key);
}

std::vector<int> ParseIndexList(const QString& text)
{
    std::vector<int> indexes;
    const QStringList entries = text.split(u'-');
    // The last piece is not closed by "-" and is no entry.
    for (qsizetype i = 0; i + 1 < entries.size(); ++i) {
        if (!AllDigits(entries[i]))
            continue;
        bool ok = false;
        const int index = entries[i].toInt(&ok);
        if (ok)
            indexes.push_back(index);
    }
    return indexes;
}

std::optional<int> ReferenceIndex(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const int index = TextToInt(text);
    if (index < 0)
        return std::nullopt;
    return index;
}

QString TXmlValues::ReadKey(const QString& key) const
{
    if (Index && !Index->Stale && Index->Node() == Node) {
        const auto attribute = Index->Attribute(key);
        if (attribute) {
            if (*attribute && **attribute)
                return QString::fromUtf8(*attribute);
            if (const char* child = *Index->Child(key); child && *child)
                return QString::fromUtf8(child);
            return GetDefaultValue(key, WhiteBrush);
        }
    }
    const QByteArray name = key.toUtf8();
    if (const auto a = FindAttribute(Node, name); a && *a.value())
        return QString::fromUtf8(a.value());
    if (const auto c = FindChild(Node, name); c && *c.text().get())
        return QString::fromUtf8(c.text().get());
    return GetDefaultValue(key, WhiteBrush);
}

bool TXmlValues::ReadBool(const QString& key, bool fallback) const
{
    return TextToBool(ReadKey(key), fallback);
}

int TXmlValues::ReadInteger(const QString& key, int fallback) const
{
    const QString text = ReadKey(key);
    return text.isEmpty() ? fallback : TextToInt(text);
}

TColor TXmlValues::ReadColor(const QString& key, TColor fallback) const
{
    return ReadInteger(key, fallback);
}

double TXmlValues::ReadFloat(const QString& key, double fallback) const
{
    const QString text = ReadKey(key);
    return text.isEmpty() ? fallback : TextToFloat(text);
}

template <class V, int N>
V TXmlValues::ReadVector(const QString& key, const V& fallback) const
{
    const bool underscore =
        std::any_of(std::begin(UnderscoreSuffixes), std::begin(UnderscoreSuffixes) + 3,
                    [&](const char* s) { return !ReadKey(key + QLatin1String(s)).isEmpty(); });
    const auto& suffixes = underscore ? UnderscoreSuffixes : PlainSuffixes;
    V v;
    for (int i = 0; i < N; ++i)
        v[i] = float(ReadFloat(key + QLatin1String(suffixes[i]), fallback[i]));
    return v;
}

QVector3D TXmlValues::ReadVector3f(const QString& key, const QVector3D& fallback) const
{
    return ReadVector<QVector3D, 3>(key, fallback);
}

QVector4D TXmlValues::ReadVector4f(const QString& key, const QVector4D& fallback) const
{
    return ReadVector<QVector4D, 4>(key, fallback);
}

std::optional<int> TXmlValues::ReadReference(const QString& key) const
{
    const auto index = ReferenceIndex(ReadKey(key));
    return index ? Shifted(*index, BaseIndex) : std::nullopt;
}

std::vector<int> TXmlValues::IndexList(const QString& text) const
{
    std::vector<int> indexes;
    for (int stored : ParseIndexList(text))
        if (const auto index = Shifted(stored, BaseIndex))
            indexes.push_back(*index);
    return indexes;
}

std::optional<QString> TXmlValues::TableDefault(const QString& name) const
{
    if (!HasDefault(name))
        return std::nullopt;
    return GetDefaultValue(name, WhiteBrush);
}

void TXmlValues::Remove(const QString& name)
{
    if (Writer) {
        Writer->Remove(name);
        return;
    }
    Remove(name.toUtf8());
}

void TXmlValues::Remove(const QByteArray& name)
{
    if (Index)
        Index->Stale = true;
    while (const auto a = FindAttribute(Node, name))
        Node.remove_attribute(a);
    while (const auto c = FindChild(Node, name))
        Node.remove_child(c);
}

void TXmlValues::Put(const QString& name, const QString& text, bool omit)
{
    if (Writer) {
        Writer->Put(name, text, omit, text.size() > LongStringLength);
        return;
    }
    const QByteArray key = name.toUtf8();
    Remove(key);
    if (omit)
        return;
    const QByteArray value = text.toUtf8();
    if (text.size() > LongStringLength)
        Node.append_child(key.constData()).text().set(value.constData());
    else
        Node.append_attribute(key.constData()).set_value(value.constData());
}

void TXmlValues::WriteString(const QString& name, const QString& value)
{
    const auto table = TableDefault(name);
    Put(name, value, table ? value == *table : value.isEmpty());
}

void TXmlValues::WriteInteger(const QString& name, int value)
{
    const QString text = IntToText(value);
    const auto table = TableDefault(name);
    Put(name, text, table && text == *table);
}

void TXmlValues::WriteBool(const QString& name, bool value, bool fallback)
{
    const QString text = TDType::BooleanToStr(value);
    const auto table = TableDefault(name);
    Put(name, text, table ? text == *table : value == fallback);
}

void TXmlValues::WriteColor(const QString& name, TColor value, TColor fallback)
{
    const QString text = IntToText(value);
    const auto table = TableDefault(name);
    Put(name, text, table ? text == *table : value == fallback);
}

void TXmlValues::WriteFloat(const QString& name, double value, double fallback)
{
    const auto table = TableDefault(name);
    Put(name, FloatToText(value), table ? value == TextToFloat(*table) : value == fallback);
}

template <class V, int N>
void TXmlValues::WriteVector(const QString& name, const V& value, const V& fallback)
{
    // A leftover underscore form would win over the plain keys on reading.
    for (const char* s : UnderscoreSuffixes)
        Remove(name + QLatin1String(s));
    for (int i = 0; i < N; ++i)
        WriteFloat(name + QLatin1String(PlainSuffixes[i]), value[i], fallback[i]);
}

void TXmlValues::WriteVector3f(const QString& name, const QVector3D& value,
                               const QVector3D& fallback)
{
    WriteVector<QVector3D, 3>(name, value, fallback);
}

void TXmlValues::WriteVector4f(const QString& name, const QVector4D& value,
                               const QVector4D& fallback)
{
    WriteVector<QVector4D, 4>(name, value, fallback);
}
