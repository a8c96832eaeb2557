#include "scene/GLBitmapFont.h"

#include <algorithm>

namespace {

const QString CjkFamily = QStringLiteral("WenQuanYi Zen Hei");

struct TFamilyMapping {
    QString From;
    QString To;
};

// Families named in documents by their Latin names; Chinese names are caught by
// HasIdeograph below.
const TFamilyMapping FamilyMappings[] = {
    {"Times New Roman", "Liberation Serif"},
    {"Arial", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
    {"SimSun", CjkFamily},
    {"NSimSun", CjkFamily},
    {"SimHei", CjkFamily},
    {"KaiTi", CjkFamily},
    {"KaiTi_GB2312", CjkFamily},
    {"FangSong", CjkFamily},
    {"FangSong_GB2312", CjkFamily},
    {"LiSu", CjkFamily},
    {"YouYuan", CjkFamily},
    {"Microsoft YaHei", CjkFamily},
};

// True when the name contains a CJK ideograph (宋体, 华文行楷, @黑体, ...).
bool HasIdeograph(const QString& name)
{
    const auto ideograph = [](uint c) {
        return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
               (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x2FFFF);
    };
    const QList<uint> codes = name.toUcs4();
    return std::any_of(codes.begin(), codes.end(), ideograph);
}

} // namespace

QString MapFontFamily(const QString& family)
{
    for (const TFamilyMapping& m : FamilyMappings)
        if (family.compare(m.From, Qt::CaseInsensitive) == 0)
            return m.To;
    return HasIdeograph(family) ? CjkFamily : family;
}

QFont TGLBitmapFont::ToQFont() const
{
    QFont font(MapFontFamily(Family));
    font.setPixelSize(std::max(CharHeight, 1));
    font.setBold(Bold);
    font.setItalic(Italic);
    font.setUnderline(Underline);
    // A negative spacing only takes back the blank margin of a bitmap glyph cell; text
    // painted from the outline font has no such margin and would overlap.
    font.setLetterSpacing(QFont::AbsoluteSpacing, std::max(HSpace, 0));
    return font;
}
