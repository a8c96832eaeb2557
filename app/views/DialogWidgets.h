#pragma once
// Small pieces the dialog views share: a colour box (a swatch button that opens the
// colour dialog and holds a stored colour) and the conversion between a stored font and
// the font dialog's font. Header-only.

#include "model/Types.h"

#include <QColorDialog>
#include <QFont>
#include <QPixmap>
#include <QPushButton>

#include <functional>

class TColorButton : public QPushButton {
public:
    TColorButton(QWidget* parent, const char* name) : QPushButton(parent)
    {
        setObjectName(QString::fromLatin1(name));
        setMinimumWidth(80);
        connect(this, &QPushButton::clicked, this, [this] {
            const QColor chosen = QColorDialog::getColor(ToQColor(FColor), this);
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
