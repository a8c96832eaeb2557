#pragma once
// A font for screen texts: family, pixel height, style, colour and extra
// horizontal spacing between characters.

#include <QColor>
#include <QFont>
#include <QString>

struct TGLBitmapFont {
    QString Family = QStringLiteral("Times New Roman");
    int CharHeight = 43; // pixels
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QColor Color = Qt::black;
    // Pixels added between characters; a negative value (a bitmap cell's margin taken
    // back) paints as 0.
    int HSpace = 0;

    // The font to paint with, with the family mapped to an installed one.
    QFont ToQFont() const;
};

// Maps the families that documents name to installed fonts: the CJK families to
// WenQuanYi Zen Hei, Times New Roman to Liberation Serif, Arial to Liberation Sans.
QString MapFontFamily(const QString& family);
