#pragma once
// Value types shared by every page object: colours, pen and brush styles, fonts.

#include <QColor>
#include <QString>
#include <QVector4D>

#include <cstdint>

// A colour as documents store it: 0x00BBGGRR; negative values name system colours.
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clGreen = 0x008000;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clWindowText = std::int32_t(0x80000008);

TColor ColorFromRGB(int r, int g, int b);
// System colours map to their usual desktop values (window text black, window white, ...).
QColor ToQColor(TColor c);
TColor FromQColor(const QColor& c);
// RGBA 0..1 with the given alpha, for scene materials.
QVector4D ToVector(TColor c, float alpha = 1.0f);

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum class TBrushStyle {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

// The font of an object's label or text.
// The range of font sizes (points) a label is painted at: sizes read from a file or set
// from outside are brought into it.
constexpr int MinFontSize = 1;
constexpr int MaxFontSize = 400;
int ClampFontSize(int size);

struct TFont {
    QString Name = QStringLiteral("Times New Roman");
    int Size = 24; // points
    TColor Color = clWindowText;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    bool operator==(const TFont&) const = default;
};
