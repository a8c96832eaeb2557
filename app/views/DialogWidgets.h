#pragma once
// Small pieces the dialog views share: a colour button (a swatch button that opens the
// colour dialog and holds a stored colour), the list of named colours of the colour boxes
// (drop-down lists) and the conversion between a stored font and the font dialog's font.
// Header-only.

#include "app/KeyboardReturn.h"
#include "model/Types.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFont>
#include <QPixmap>
#include <QPushButton>

#include <array>
#include <functional>

class TColorButton : public QPushButton {
public:
    TColorButton(QWidget* parent, const char* name) : QPushButton(parent)
    {
        setObjectName(QString::fromLatin1(name));
        setMinimumWidth(80);
        connect(this, &QPushButton::clicked, this, [this] {
            const QColor chosen = RunAndGiveKeyboardBack(this, [this](QWidget* parent) {
                return QColorDialog::getColor(ToQColor(FColor), parent);
            });
            if (chosen.isValid())
                Pick(FromQColor(chosen));
        });
        Show();
    }

    TColor Color() const { return FColor; }
    // Shows color (no notice: the view copies it from its state).
    void SetColor(TColor color)
    {
        FColor = color;
        Show();
    }
    // The user chose color (tests call it in place of the colour dialog).
    void Pick(TColor color)
    {
        SetColor(color);
        if (OnPicked)
            OnPicked(color);
    }
    std::function<void(TColor)> OnPicked;

private:
    void Show()
    {
        QPixmap swatch(56, 14);
        swatch.fill(ToQColor(FColor));
        setIcon(QIcon(swatch));
        setIconSize(swatch.size());
    }

    TColor FColor = clBlack;
};

// The colours of the colour boxes, as a teacher names them.
struct TNamedColour {
    const char* Name;
    TColor Color;
};
inline constexpr std::array<TNamedColour, 7> kNamedColours = {{
    {"黑色", clBlack},
    {"红色", clRed},
    {"绿色", clGreen},
    {"蓝色", clBlue},
    {"紫色", 0x800080},
    {"橙色", 0x0080FF},
    {"灰色", 0x808080},
}};
// The entry of a colour that is none of the named ones.
inline constexpr const char* kCustomColourName = "自定义";

// Fills box with the named colours, each with its swatch; an entry's data is its colour.
inline void FillColourBox(QComboBox* box)
{
    box->clear();
    for (const TNamedColour& c : kNamedColours) {
        QPixmap swatch(14, 14);
        swatch.fill(ToQColor(c.Color));
        box->addItem(QIcon(swatch), QString::fromUtf8(c.Name), int(c.Color));
    }
}

// Shows color in a box FillColourBox filled: its own entry, else the entry of the named
// colour that looks the same (a system colour such as the window text's black), else the
// one custom entry after the named ones, which then holds it.
inline void ShowColourInBox(QComboBox* box, TColor color)
{
    const int named = int(kNamedColours.size());
    int index = box->findData(int(color));
    if (index < 0 || index > named) {
        index = -1;
        for (int i = 0; i < named && index < 0; ++i)
            if (ToQColor(TColor(box->itemData(i).toInt())).rgb() == ToQColor(color).rgb())
                index = i;
    }
    if (index < 0) {
        QPixmap swatch(14, 14);
        swatch.fill(ToQColor(color));
        if (box->count() == named)
            box->addItem(QString::fromUtf8(kCustomColourName));
        index = named;
        box->setItemIcon(index, QIcon(swatch));
        box->setItemData(index, int(color));
    }
    box->setCurrentIndex(index);
}

// The colour of the box's current entry.
inline TColor ColourInBox(const QComboBox* box)
{
    return TColor(box->currentData().toInt());
}

inline QFont ToQFont(const TFont& font)
{
    QFont qfont(font.Name);
    qfont.setPointSize(std::max(1, font.Size));
    qfont.setBold(font.Bold);
    qfont.setItalic(font.Italic);
    qfont.setUnderline(font.Underline);
    qfont.setStrikeOut(font.StrikeOut);
    return qfont;
}

// The font chosen in the font dialog, with the colour of base.
inline TFont FromQFont(const QFont& qfont, const TFont& base)
{
    TFont font = base;
    font.Name = qfont.family();
    font.Size = ClampFontSize(qfont.pointSize() > 0 ? qfont.pointSize() : base.Size);
    font.Bold = qfont.bold();
    font.Italic = qfont.italic();
    font.Underline = qfont.underline();
    font.StrikeOut = qfont.strikeOut();
    return font;
}
