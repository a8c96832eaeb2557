#include "model/DefaultTable.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

TDefaultText Text(std::string_view utf8)
{
    return {QString::fromUtf8(utf8.data(), qsizetype(utf8.size())), utf8};
}

const TDefaultText WhiteBrushColor = Text("16777215");

struct TDefault {
    std::string_view key;
    TDefaultText text;
    // The text for panels, axes and lines, when it differs.
    const TDefaultText* whiteBrushText = nullptr;
};

const TDefault Defaults[] = {
    {"D2D3", Text("2")},
    {"AutoSize", Text("是")},
    {"PointSize", Text("2")},
    {"PenColor", Text("0")},
    {"BrushColor", Text("8421504"), &WhiteBrushColor},
    {"BrushStyle", Text("充满")},
    {"FontColor", Text("0")},
    {"Font.Size", Text("24")},
    {"PenStyle", Text("psSolid")},
    {"PenWidth", Text("2")},
    {"FontName", Text("Times New Roman")},
    {"Visible", Text("是")},
    {"ShowText", Text("是")},
    {"ShowTrace", Text("是")},
    {"LineType", Text("线段")},
    {"ImageIndex", Text("-1")},
    {"DrawCross", Text("无")},
    {"CenterAng", Text("360")},
    {"Shape", Text("弓形")},
    {"StarAng", Text("0")},
    {"ShowPic", Text("否")},
    {"ShowSelectedMark", Text("是")},
    {"JiaoDianPosition", Text("在x轴")},
    {"GridXY", Text("是")},
    {"GridXZ", Text("否")},
    {"GridYZ", Text("否")},
};

// The rows by a hash of the key's length and its first and last characters, in a table
// with room to spare (open addressing): most keys looked up are in no row, and an empty
// slot tells so at once. Keys are compared exactly.
constexpr std::size_t SlotCount = 128;

std::size_t SlotOf(std::string_view key)
{
    return (key.size() * 31 + std::uint8_t(key.front()) * 7 + std::uint8_t(key.back())) % SlotCount;
}

static_assert(sizeof Defaults / sizeof Defaults[0] * 2 <= SlotCount);

struct TSlots {
    const TDefault* Rows[SlotCount] = {};
    TSlots()
    {
        for (const TDefault& d : Defaults) {
            std::size_t slot = SlotOf(d.key);
            while (Rows[slot])
                slot = (slot + 1) % SlotCount;
            Rows[slot] = &d;
        }
    }
};

const TDefaultText* Find(std::string_view key, bool whiteBrushObject)
{
    static const TSlots table;
    if (key.empty())
        return nullptr;
    for (std::size_t slot = SlotOf(key); const TDefault* d = table.Rows[slot];
         slot = (slot + 1) % SlotCount)
        if (d->key == key)
            return whiteBrushObject && d->whiteBrushText ? d->whiteBrushText : &d->text;
    return nullptr;
}

// Keys with characters outside ASCII, or too long, are in no row.
constexpr qsizetype MaxKeyLength = 32;

const TDefaultText* Find(QStringView key, bool whiteBrushObject)
{
    if (key.size() > MaxKeyLength)
        return nullptr;
    char ascii[MaxKeyLength];
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (key[i].unicode() >= 0x80)
            return nullptr;
        ascii[i] = char(key[i].unicode());
    }
    return Find(std::string_view(ascii, std::size_t(key.size())), whiteBrushObject);
}

} // namespace

const TDefaultText* FindDefaultValue(QStringView key, bool whiteBrushObject)
{
    return Find(key, whiteBrushObject);
}

const TDefaultText* FindDefaultValue(std::string_view key, bool whiteBrushObject)
{
    return Find(key, whiteBrushObject);
}

QString GetDefaultValue(const QString& key, bool whiteBrushObject)
{
    const TDefaultText* text = Find(QStringView(key), whiteBrushObject);
    return text ? text->Text : QString();
}

bool HasDefault(const QString& key)
{
    return Find(QStringView(key), false) != nullptr;
}

bool AnyDefaultKeyHas(char c)
{
    return std::any_of(std::begin(Defaults), std::end(Defaults),
                       [c](const TDefault& d) { return d.key.find(c) != d.key.npos; });
}
