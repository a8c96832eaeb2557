/*
 * Converts colours between the stored 0x00BBGGRR form, QColor and QVector4D, and keeps font sizes
 * within MinFontSize..MaxFontSize.
 */
#include "model/Types.h"

#include <algorithm>

#include <QVector4D>

TColor ColorFromRGB(int r, int g, int b)
{
    // Each channel keeps only its low byte, so a value over 255 cannot spill into its neighbour:
    // (255, 128, 0) gives 0x0080FF, and 300 becomes 44.
    return TColor((b & 0xFF) << 16 | (g & 0xFF) << 8 | (r & 0xFF));
}

QColor ToQColor(TColor c)
{
    if (c < 0) {
        // System colours: the index in the low byte.
        switch (c & 0xFF) {
        case 5:  // window
        case 14: // highlight text
            return QColor(255, 255, 255);
        case 15: // button face
            return QColor(240, 240, 240);
        case 13: // highlight
            return QColor(0, 120, 215);
        default: // window text, button text, ...
            return QColor(0, 0, 0);
        }
    }
    // Red is the low byte, so 0x0080FF reads back as (255, 128, 0).
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TColor FromQColor(const QColor& c)
{
    return ColorFromRGB(c.red(), c.green(), c.blue());
}

QVector4D ToVector(TColor c, float alpha)
{
    const QColor q = ToQColor(c);
    return QVector4D(q.redF(), q.greenF(), q.blueF(), alpha);
}

int ClampFontSize(int size)
{
    return std::clamp(size, MinFontSize, MaxFontSize);
}
