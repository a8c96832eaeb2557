#include "model/XmlValues.h"

#include "codec/ValueText.h"
#include "model/DType.h"
#include "model/DefaultTable.h"
#include "model/PageWriter.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>

class TKeyNames;

namespace {

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Whether two key names are the same regardless of (ASCII) case (SameKeyName); inline for
// the many comparisons of reading, of short names mostly written as they are looked up.
inline bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

} // namespace

// An ASCII key as a lookup needs it: its name, the index hash, its number among the key
// names (none: TKeyNames::None) and the table's defaults.
struct TKeyFact {
    std::string_view Name;
    std::uint32_t Hash = 0;
    std::uint32_t Id = 0;
    const TKeyNames* Names = nullptr;
    const TDefaultText* Default[2] = {}; // [the object's brush defaults to white]
};

// The names that literal keys were looked up by, regardless of (ASCII) case, each with a
// number from 0 up. An element's index files the values of its attributes under these
// numbers, so a literal key is found with one array access. Only names of literal keys
// are added, never names read from a file, and their number is bounded.
class TKeyNames {
public:
    static constexpr std::uint32_t None = UINT32_MAX;

    // The number of name, or None; hash is HashName(name).
    std::uint32_t Find(std::string_view name, std::uint32_t hash) const
    {
        for (std::size_t slot = SlotOf(hash);; slot = (slot + 1) & Mask) {
            const std::uint32_t at = FSlots[slot];
            if (!at)
                return None;
            if (FHashes[at - 1] == hash && EqualIgnoringCase(FNames[at - 1], name))
                return at - 1;
        }
    }
    // The number of name, given one when it has none; None once the table is full.
    std::uint32_t Add(std::string_view name, std::uint32_t hash)
    {
        if (const std::uint32_t id = Find(name, hash); id != None)
            return id;
        if (FNames.size() == MaxNames)
            return None;
        std::size_t slot = SlotOf(hash);
        while (FSlots[slot])
            slot = (slot + 1) & Mask;
        FNames.emplace_back(name);
        FHashes.push_back(hash);
        FUnderscores.push_back(name.find('_') != name.npos);
        FSlots[slot] = std::uint16_t(FNames.size());
        return std::uint32_t(FNames.size() - 1);
    }
    std::uint32_t Size() const { return std::uint32_t(FNames.size()); }
    bool HasUnderscore(std::uint32_t id) const { return FUnderscores[id]; }
    static TKeyNames& OfThisThread()
    {
        thread_local TKeyNames names;
        return names;
    }

private:
    static constexpr std::size_t MaxNames = 1 << 13;
    // At most a quarter of the slots are taken: the hash is weak (HashName), and most
    // names looked for (those of a page's attributes) are there.
    static constexpr unsigned SlotBits = 15;
    static constexpr std::size_t Mask = (std::size_t(1) << SlotBits) - 1;
    static std::size_t SlotOf(std::uint32_t hash)
    {
        return (hash * 0x9E3779B1u) >> (32 - SlotBits);
    }

    std::vector<std::string> FNames;
    std::vector<std::uint32_t> FHashes; // HashName of each name
    std::vector<bool> FUnderscores;     // whether each name holds an underscore
    // An entry of FNames + 1, 0 for an empty slot.
    std::vector<std::uint16_t> FSlots = std::vector<std::uint16_t>(Mask + 1, 0);
};

namespace {

constexpr int LongStringLength = 100;
constexpr const char* PlainSuffixes[] = {"x", "y", "z", "a"};
constexpr const char* UnderscoreSuffixes[] = {"_x", "_y", "_z", "_a"};

// Whether the NUL-terminated name equals key regardless of (ASCII) case; stops at the
// first differing character (most names differ in their first).
bool SameName(const char* name, std::string_view key)
{
    for (char k : key) {
        if (*name == '\0' || Lower(*name) != Lower(k))
            return false;
        ++name;
    }
    return *name == '\0';
}

std::string_view View(const QByteArray& bytes)
{
    return {bytes.constData(), size_t(bytes.size())};
}

pugi::xml_attribute FindAttribute(pugi::xml_node node, std::string_view name)
{
    for (pugi::xml_attribute a : node.attributes())
        if (SameName(a.name(), name))
            return a;
    return {};
}

pugi::xml_node FindChild(pugi::xml_node node, std::string_view name)
{
    for (pugi::xml_node c : node.children())
        if (c.type() == pugi::node_element && SameName(c.name(), name))
            return c;
    return {};
}

// A key made of ASCII characters, copied into a buffer of its own so that suffixes can
// be added without building strings. Longer keys and keys with other characters (or a
// NUL, which no stored name holds) are not valid and take the path over the QString.
class TAsciiKey {
public:
    explicit TAsciiKey(const QString& key)
    {
        if (key.size() > qsizetype(MaxLength))
            return;
        // Copied first and checked once (a loop without an exit that the compiler can
        // widen): keys are short and nearly always ASCII.
        const char16_t* from = reinterpret_cast<const char16_t*>(key.constData());
        char16_t all = 0;
        bool nul = false;
        for (qsizetype i = 0; i < key.size(); ++i) {
            all |= from[i];
            nul |= from[i] == 0;
            FText[i] = char(from[i]);
        }
        FSize = std::size_t(key.size());
        FValid = all < 0x80 && !nul;
    }
    bool Valid() const { return FValid; }
    std::string_view View() const { return {FText, FSize}; }
    // This key followed by a short ASCII suffix.
    TAsciiKey With(const char* suffix) const
    {
        TAsciiKey key = *this;
        while (*suffix)
            key.FText[key.FSize++] = *suffix++;
        return key;
    }

private:
    static constexpr std::size_t MaxLength = 60;
    static constexpr std::size_t SuffixRoom = 4;
    char FText[MaxLength + SuffixRoom];
    std::size_t FSize = 0;
    bool FValid = false;
};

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

// The length and three characters of a name, regardless of (ASCII) case: bit 5 set
// makes both cases of a letter alike; names that still hash alike are told apart by
// comparing them. Keys of one element mostly differ in length or in their last letter.
std::uint32_t HashName(std::string_view name)
{
    if (name.empty())
        return 0;
    const auto at = [&](std::size_t i) { return std::uint32_t(std::uint8_t(name[i]) | 0x20u); };
    return std::uint32_t(name.size()) << 24 ^ at(0) << 16 ^ at(name.size() / 2) << 8 ^
           at(name.size() - 1);
}

// What a lookup works out from a key, once per key: its ASCII text, the index hash and
// the table's defaults, also for the keys of a vector (the key with x, y, z, a and with
// _x, _y, _z, _a). Objects read the same few dozen keys, given as string literals, whose
// characters stay where they are: a small table of the keys last seen, found by where a
// key's characters lie and checked against its text, saves working them out for every
// object read.
struct TKeyFacts {
    const char16_t* Data = nullptr;
    std::u16string Text;
    TKeyFact Plain;
    TKeyFact Suffixed[4];
    TKeyFact Underscore[4];
    std::string Names[9];

    // Names gets the key's names when given (keys given as literals).
    void Fill(const QString& key, const TAsciiKey& ascii, TKeyNames* names)
    {
        Data = reinterpret_cast<const char16_t*>(key.constData());
        Text.assign(Data, std::size_t(key.size()));
        const auto fill = [names](TKeyFact& f, std::string& name, const TAsciiKey& k) {
            name.assign(k.View());
            f.Name = name;
            f.Hash = HashName(f.Name);
            f.Id = names ? names->Add(f.Name, f.Hash) : TKeyNames::None;
            f.Names = names;
            f.Default[0] = FindDefaultValue(f.Name, false);
            f.Default[1] = FindDefaultValue(f.Name, true);
        };
        fill(Plain, Names[0], ascii);
        for (int i = 0; i < 4; ++i) {
            fill(Suffixed[i], Names[1 + i], ascii.With(PlainSuffixes[i]));
            fill(Underscore[i], Names[5 + i], ascii.With(UnderscoreSuffixes[i]));
        }
    }
};

// The facts of an ASCII key given as a literal (characters that no string owns), or null.
// Keys are found by where their characters lie, along a short run of slots.
const TKeyFacts* KnownKey(const QString& key)
{
    constexpr std::size_t Slots = 512;
    constexpr std::size_t Run = 8;
    thread_local std::vector<TKeyFacts> table(Slots);
    if (key.data_ptr().isMutable() || !key.constData())
        return nullptr;
    const auto* data = reinterpret_cast<const char16_t*>(key.constData());
    const auto size = std::size_t(key.size());
    const std::size_t home =
        std::size_t((std::uint64_t(reinterpret_cast<std::uintptr_t>(data)) * 0x9E3779B97F4A7C15u) >>
                    55) %
        Slots;
    TKeyFacts* free = nullptr;
    for (std::size_t i = 0; i < Run; ++i) {
        TKeyFacts& facts = table[(home + i) % Slots];
        if (!facts.Data) {
            free = &facts;
            break;
        }
        if (facts.Data == data && facts.Text.size() == size &&
            std::memcmp(facts.Text.data(), data, size * sizeof(char16_t)) == 0)
            return &facts;
    }
    const TAsciiKey ascii(key);
    if (!ascii.Valid())
        return nullptr;
    TKeyFacts& facts = free ? *free : table[home];
    facts.Fill(key, ascii, &TKeyNames::OfThisThread());
    return &facts;
}

// What was worked out from the short texts read last, by their characters: a page
// repeats a few texts (flags, styles, label offsets, the numbers of a grid) thousands of
// times, and a number's digits or a string's characters are then worked out once. A slot
// holds one text; a text that meets another in its slot replaces it.
template <class T>
class TRecentTexts {
public:
    static constexpr std::size_t MaxLength = 24;

    template <class Make>
    T Get(std::string_view text, Make make)
    {
        if (text.size() > MaxLength)
            return make(text);
        std::uint32_t hash = 2166136261u; // FNV-1a
        for (char c : text)
            hash = (hash ^ std::uint8_t(c)) * 16777619u;
        TEntry& e = FEntries[(hash * 0x9E3779B1u) >> (32 - SlotBits)];
        if (e.Size == text.size() && std::memcmp(e.Text, text.data(), text.size()) == 0)
            return e.Value;
        e.Value = make(text);
        std::memcpy(e.Text, text.data(), text.size());
        e.Size = std::uint8_t(text.size());
        return e.Value;
    }

private:
    static constexpr unsigned SlotBits = 8;
    struct TEntry {
        char Text[MaxLength];
        std::uint8_t Size = MaxLength + 1; // no text has this length: the slot is empty
        T Value{};
    };
    TEntry FEntries[std::size_t(1) << SlotBits];
};

double RecentFloat(std::string_view text)
{
    thread_local TRecentTexts<double> recent;
    return recent.Get(text, [](std::string_view t) { return TextToFloat(t); });
}

// A text that is no integer throws every time: only numbers are kept.
int RecentInt(std::string_view text)
{
    thread_local TRecentTexts<int> recent;
    return recent.Get(text, [](std::string_view t) { return TextToInt(t); });
}

QString RecentString(std::string_view text)
{
    thread_local TRecentTexts<QString> recent;
    return recent.Get(
        text, [](std::string_view t) { return QString::fromUtf8(t.data(), qsizetype(t.size())); });
}

constexpr unsigned MinSlotBits = 4;

// A slot of a table of 2^bits slots for a name's hash (Fibonacci hashing: the hash's
// bits mixed into the top ones).
std::size_t SlotOf(std::uint32_t hash, unsigned bits)
{
    return std::size_t((hash * 0x9E3779B1u) >> (32 - bits));
}

} // namespace

TAttributeIndex::TAttributeIndex(pugi::xml_node node)
{
    Reset(node);
}

void TAttributeIndex::Reset(pugi::xml_node node)
{
    FNode = node;
    Stale = false;
    FAttributes.clear();
    FChildren.clear();
    FUnderscore = false;
    FNames = &TKeyNames::OfThisThread();
    FKnownIds = FNames->Size();
    if (++FGeneration == 0) { // after 2^32 elements: the old generations could come back
        std::fill(FById.begin(), FById.end(), TFiled{});
        FGeneration = 1;
    }
    FSlots.clear();
    for (pugi::xml_attribute a : node.attributes()) {
        const std::string_view name = a.name();
        const char* value = a.value();
        const std::uint32_t hash = HashName(name);
        FAttributes.push_back({hash, name, value});
        if (const std::uint32_t id = FNames->Find(name, hash); id != TKeyNames::None) {
            FUnderscore = FUnderscore || FNames->HasUnderscore(id);
            // The table covers the numbers filed so far: a small page read once does
            // not pay for every name ever numbered.
            if (id >= FById.size())
                FById.resize(std::max<std::size_t>(id + 1, 2 * FById.size()));
            if (FById[id].Generation != FGeneration)
                FById[id] = {value, FGeneration};
        } else {
            FUnderscore = FUnderscore || name.find('_') != name.npos;
        }
    }
    for (pugi::xml_node c : node.children())
        if (c.type() == pugi::node_element) {
            const std::string_view name = c.name();
            FChildren.push_back({HashName(name), name, c.text().get()});
            FUnderscore = FUnderscore || name.find('_') != name.npos;
        }
}

void TAttributeIndex::MakeSlots() const
{
    // At most half the slots taken, so a name that is absent (most lookups) meets an
    // empty slot soon.
    FSlotBits = MinSlotBits;
    while ((std::size_t(1) << FSlotBits) < 2 * FAttributes.size())
        ++FSlotBits;
    FSlots.assign(std::size_t(1) << FSlotBits, 0);
    const std::size_t mask = FSlots.size() - 1;
    for (std::size_t i = 0; i < FAttributes.size(); ++i) {
        std::size_t slot = SlotOf(FAttributes[i].Hash, FSlotBits);
        while (FSlots[slot])
            slot = (slot + 1) & mask;
        FSlots[slot] = std::uint32_t(i + 1);
    }
}

const char* TAttributeIndex::Find(const std::vector<TEntry>& entries, std::uint32_t hash,
                                  std::string_view key)
{
    for (const TEntry& e : entries)
        if (e.Hash == hash && EqualIgnoringCase(e.Name, key))
            return e.Value;
    return nullptr;
}

const char* TAttributeIndex::FindAttribute(std::uint32_t hash, std::string_view key) const
{
    if (FAttributes.empty())
        return nullptr;
    if (FSlots.empty())
        MakeSlots();
    const std::size_t mask = FSlots.size() - 1;
    for (std::size_t slot = SlotOf(hash, FSlotBits); const std::uint32_t at = FSlots[slot];
         slot = (slot + 1) & mask) {
        const TEntry& e = FAttributes[at - 1];
        if (e.Hash == hash && EqualIgnoringCase(e.Name, key))
            return e.Value;
    }
    return nullptr;
}

// Inline: every lookup of a page read ends here.
inline const char* TAttributeIndex::OrChild(const char* attribute, std::uint32_t hash,
                                            std::string_view key) const
{
    if (attribute && *attribute)
        return attribute;
    if (FChildren.empty()) // nearly every element: long strings alone are children
        return nullptr;
    const char* c = Find(FChildren, hash, key);
    return c && *c ? c : nullptr;
}

const char* TAttributeIndex::Value(std::string_view key, std::uint32_t hash) const
{
    return OrChild(FindAttribute(hash, key), hash, key);
}

const char* TAttributeIndex::Value(const TKeyFact& key) const
{
    if (key.Names != FNames || key.Id >= FKnownIds)
        return Value(key.Name, key.Hash);
    const bool filed = key.Id < FById.size() && FById[key.Id].Generation == FGeneration;
    return OrChild(filed ? FById[key.Id].Value : nullptr, key.Hash, key.Name);
}

bool SameKeyName(std::string_view a, std::string_view b)
{
    return EqualIgnoringCase(a, b);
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

const char* TXmlValues::FindStored(std::string_view key, std::uint32_t hash) const
{
    const char* stored = nullptr;
    if (const TAttributeIndex* index = ValidIndex())
        stored = index->Value(key, hash);
    else if (const auto a = FindAttribute(Node, key); a && *a.value())
        stored = a.value();
    else if (const auto c = FindChild(Node, key))
        stored = c.text().get();
    return stored && *stored ? stored : nullptr;
}

TXmlValues::TFound TXmlValues::Find(std::string_view key) const
{
    TFound found;
    found.Stored = FindStored(key, HashName(key));
    if (!found.Stored)
        found.Default = FindDefaultValue(key, WhiteBrush);
    return found;
}

TXmlValues::TFound TXmlValues::Find(const TKeyFact& key) const
{
    TFound found;
    const TAttributeIndex* index = ValidIndex();
    found.Stored = index ? index->Value(key) : FindStored(key.Name, key.Hash);
    if (!found.Stored)
        found.Default = key.Default[WhiteBrush];
    return found;
}

TXmlValues::TFound TXmlValues::Find(const QString& key) const
{
    if (const TKeyFacts* facts = KnownKey(key))
        return Find(facts->Plain);
    if (const TAsciiKey ascii(key); ascii.Valid())
        return Find(ascii.View());
    // Keys outside ASCII are not indexed: the element itself is searched.
    TFound found;
    const QByteArray name = key.toUtf8();
    if (const auto a = FindAttribute(Node, View(name)); a && *a.value())
        found.Stored = a.value();
    else if (const auto c = FindChild(Node, View(name)); c && *c.text().get())
        found.Stored = c.text().get();
    else
        found.Default = FindDefaultValue(QStringView(key), WhiteBrush);
    return found;
}

QString TXmlValues::ReadKey(const QString& key) const
{
    const TFound found = Find(key);
    if (found.Stored)
        return RecentString(found.Stored);
    return found.Default ? found.Default->Text : QString();
}

namespace {

// Whether every byte is a character from 1 to 127: eight bytes at a time, none with its high
// bit set, and then none 0 (subtracting 1 from each sets the high bit only of a 0).
bool IsPlainAscii(const QByteArray& bytes)
{
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    const char* const data = bytes.constData();
    const std::size_t size = std::size_t(bytes.size());
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, data + i, 8);
        if ((w & highs) != 0 || ((w - ones) & ~w & highs) != 0)
            return false;
    }
    for (; i < size; ++i)
        if (static_cast<unsigned char>(data[i]) - 1u >= 127u)
            return false;
    return true;
}

} // namespace

QByteArray TXmlValues::ReadLatin1(const QString& key) const
{
    const TFound found = Find(key);
    if (found.Stored && LongValues)
        if (const QByteArray* value = LongValues->Find(found.Stored); value && IsPlainAscii(*value))
            return *value;
    return ReadKey(key).toLatin1();
}

bool TXmlValues::ReadBool(const QString& key, bool fallback) const
{
    const TFound found = Find(key);
    if (found.Stored)
        return TextToBool(std::string_view(found.Stored), fallback);
    return found.Default ? TextToBool(found.Default->Text, fallback) : fallback;
}

int TXmlValues::ReadInteger(const QString& key, int fallback) const
{
    const TFound found = Find(key);
    if (found.Stored)
        return RecentInt(found.Stored);
    return found.Default && !found.Default->Utf8.empty() ? RecentInt(found.Default->Utf8)
                                                         : fallback;
}

TColor TXmlValues::ReadColor(const QString& key, TColor fallback) const
{
    return ReadInteger(key, fallback);
}

double TXmlValues::FloatOf(const TFound& found, double fallback) const
{
    if (found.Stored)
        return RecentFloat(found.Stored);
    return found.Default && !found.Default->Utf8.empty() ? RecentFloat(found.Default->Utf8)
                                                         : fallback;
}

double TXmlValues::ReadFloat(const QString& key, double fallback) const
{
    return FloatOf(Find(key), fallback);
}

template <class V, int N>
V TXmlValues::ReadVector(const QString& key, const V& fallback) const
{
    V v;
    // Keys that are no literal have their facts worked out here.
    TKeyFacts own;
    const TKeyFacts* facts = KnownKey(key);
    if (const TAsciiKey ascii(key); !facts && ascii.Valid()) {
        own.Fill(key, ascii, nullptr);
        facts = &own;
    }
    if (facts) {
        const auto has = [&](const TKeyFact& f) {
            const TFound found = Find(f);
            return found.Stored || (found.Default && !found.Default->Text.isEmpty());
        };
        // An element without an underscore in any key name, and a table of defaults
        // without one, cannot have the underscore form.
        static const bool tableHasUnderscore = AnyDefaultKeyHas('_');
        const TAttributeIndex* index = ValidIndex();
        const bool possible = !index || index->AnyNameHasUnderscore() || tableHasUnderscore;
        const bool underscore =
            possible && std::any_of(facts->Underscore, facts->Underscore + 3, has);
        const TKeyFact* parts = underscore ? facts->Underscore : facts->Suffixed;
        for (int i = 0; i < N; ++i)
            v[i] = float(FloatOf(Find(parts[i]), fallback[i]));
        return v;
    }
    const bool underscore =
        std::any_of(std::begin(UnderscoreSuffixes), std::begin(UnderscoreSuffixes) + 3,
                    [&](const char* s) { return !ReadKey(key + QLatin1String(s)).isEmpty(); });
    const auto& suffixes = underscore ? UnderscoreSuffixes : PlainSuffixes;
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
    const TFound found = Find(key);
    std::optional<int> index;
    if (found.Stored) {
        const int stored = TextToInt(std::string_view(found.Stored));
        if (stored >= 0)
            index = stored;
    } else if (found.Default) {
        index = ReferenceIndex(found.Default->Text);
    }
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
    while (const auto a = FindAttribute(Node, View(name)))
        Node.remove_attribute(a);
    while (const auto c = FindChild(Node, View(name)))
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
    if (Writer)
        if (const TAsciiKey key(name); key.Valid())
            return WriteAsciiString(key.View(), value);
    const auto table = TableDefault(name);
    Put(name, value, table ? value == *table : value.isEmpty());
}

void TXmlValues::WriteLatin1(const QString& name, const QByteArray& value)
{
    if (Writer && value.size() >= TPageWriter::LongValueSize && IsPlainAscii(value))
        if (const TAsciiKey key(name); key.Valid()) {
            const TDefaultText* table = FindDefaultValue(key.View(), WhiteBrush);
            const std::string_view bytes(value.constData(), std::size_t(value.size()));
            return Writer->Put(key.View(), value, table ? bytes == table->Utf8 : value.isEmpty(),
                               value.size() > LongStringLength);
        }
    WriteString(name, QString::fromLatin1(value));
}

void TXmlValues::WriteInteger(const QString& name, int value)
{
    if (Writer)
        if (const TAsciiKey key(name); key.Valid()) {
            char text[NumberTextRoom];
            return WriteAsciiNumber(key.View(), {text, IntToChars(text, value)}, false);
        }
    const QString text = IntToText(value);
    const auto table = TableDefault(name);
    Put(name, text, table && text == *table);
}

void TXmlValues::WriteBool(const QString& name, bool value, bool fallback)
{
    if (Writer)
        if (const TAsciiKey key(name); key.Valid())
            return WriteAsciiBool(key.View(), value, fallback);
    const QString text = TDType::BooleanToStr(value);
    const auto table = TableDefault(name);
    Put(name, text, table ? text == *table : value == fallback);
}

void TXmlValues::WriteColor(const QString& name, TColor value, TColor fallback)
{
    if (Writer)
        if (const TAsciiKey key(name); key.Valid()) {
            char text[NumberTextRoom];
            return WriteAsciiNumber(key.View(), {text, IntToChars(text, value)}, value == fallback);
        }
    const QString text = IntToText(value);
    const auto table = TableDefault(name);
    Put(name, text, table ? text == *table : value == fallback);
}

void TXmlValues::WriteFloat(const QString& name, double value, double fallback)
{
    if (Writer)
        if (const TAsciiKey key(name); key.Valid())
            return WriteAsciiFloat(key.View(), value, fallback);
    const auto table = TableDefault(name);
    // A value left out needs no text: only the old keys of its name go.
    const bool omit = table ? value == TextToFloat(*table) : value == fallback;
    Put(name, omit ? QString() : FloatToText(value), omit);
}

template <class V, int N>
void TXmlValues::WriteVector(const QString& name, const V& value, const V& fallback)
{
    if (Writer)
        if (const TAsciiKey stem(name); stem.Valid()) {
            for (const char* s : UnderscoreSuffixes)
                Writer->Remove(stem.With(s).View());
            for (int i = 0; i < N; ++i)
                WriteAsciiFloat(stem.With(PlainSuffixes[i]).View(), value[i], fallback[i]);
            return;
        }
    // A leftover underscore form would win over the plain keys on reading.
    for (const char* s : UnderscoreSuffixes)
        Remove(name + QLatin1String(s));
    for (int i = 0; i < N; ++i)
        WriteFloat(name + QLatin1String(PlainSuffixes[i]), value[i], fallback[i]);
}

void TXmlValues::WriteAsciiString(std::string_view name, const QString& value)
{
    const TDefaultText* table = FindDefaultValue(name, WhiteBrush);
    const bool omit = table ? value == table->Text : value.isEmpty();
    Writer->Put(name, value, omit, value.size() > LongStringLength);
}

// omitWithoutTable: whether the value is the class's default, for a key the table does
// not list.
void TXmlValues::WriteAsciiNumber(std::string_view name, std::string_view text,
                                  bool omitWithoutTable)
{
    const TDefaultText* table = FindDefaultValue(name, WhiteBrush);
    Writer->Put(name, text, table ? text == table->Utf8 : omitWithoutTable, false);
}

void TXmlValues::WriteAsciiBool(std::string_view name, bool value, bool fallback)
{
    const TDefaultText* table = FindDefaultValue(name, WhiteBrush);
    const std::string_view text = TDType::BooleanToUtf8(value);
    Writer->Put(name, text, table ? text == table->Utf8 : value == fallback, false);
}

void TXmlValues::WriteAsciiFloat(std::string_view name, double value, double fallback)
{
    const TDefaultText* table = FindDefaultValue(name, WhiteBrush);
    if (table ? value == TextToFloat(table->Utf8) : value == fallback) {
        Writer->Remove(name);
        return;
    }
    char text[NumberTextRoom];
    Writer->Put(name, std::string_view(text, FloatToChars(text, value)), false, false);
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
