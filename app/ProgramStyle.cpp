/*
 * Builds the program's look from three parts, all applied in ApplyProgramStyle: the Fusion base
 * style, a fixed palette and the style sheet read from the resources. The palette is installed
 * before the sheet, so widgets the sheet does not style still get these colours.
 */
#include "app/ProgramStyle.h"

#include <QApplication>
#include <QFile>
#include <QStyleFactory>

namespace {

// The palette's colours; the sheet uses the same family.
const QColor kWindow(0xE8, 0xEE, 0xF2);
const QColor kButton(0xE6, 0xED, 0xF1);
const QColor kBase(0xFF, 0xFF, 0xFF);
const QColor kAlternateBase(0xF0, 0xF5, 0xF7);
const QColor kText(0x1F, 0x33, 0x40);
const QColor kDisabledText(0x9A, 0xA9, 0xB1);
const QColor kHighlight(0x3F, 0x8A, 0xA3);
const QColor kLight(0xFA, 0xFC, 0xFD);
const QColor kMid(0xB9, 0xC8, 0xD1);
const QColor kDark(0x7F, 0x97, 0xA4);
const QColor kToolTipBase(0x2C, 0x43, 0x50);
const QColor kToolTipText(0xF4, 0xF7, 0xF9);
const QColor kLink(0x2C, 0x6F, 0x88);

// The ":/" prefix makes QFile read from the Qt resource system and not from disk.
const QString kSheetPath = QStringLiteral(":/style/korvex.qss");
const QString kBaseStyle = QStringLiteral("Fusion");

} // namespace

QString ProgramStyleSheet()
{
    QFile file(kSheetPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}

QPalette ProgramPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, kWindow);
    p.setColor(QPalette::WindowText, kText);
    p.setColor(QPalette::Button, kButton);
    p.setColor(QPalette::ButtonText, kText);
    p.setColor(QPalette::Base, kBase);
    p.setColor(QPalette::AlternateBase, kAlternateBase);
    p.setColor(QPalette::Text, kText);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, kHighlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Light, kLight);
    // Midlight is derived from the window colour. lighter(104) raises its brightness by a factor
    // of 1.04.
    p.setColor(QPalette::Midlight, kWindow.lighter(104));
    p.setColor(QPalette::Mid, kMid);
    p.setColor(QPalette::Dark, kDark);
    // darker(150) divides the dark colour's brightness by 1.5.
    p.setColor(QPalette::Shadow, kDark.darker(150));
    p.setColor(QPalette::ToolTipBase, kToolTipBase);
    p.setColor(QPalette::ToolTipText, kToolTipText);
    p.setColor(QPalette::PlaceholderText, kDisabledText);
    p.setColor(QPalette::Link, kLink);
    // The two-argument setColor calls above fill every colour group. Here only the three text
    // roles get a different Disabled colour.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        p.setColor(QPalette::Disabled, role, kDisabledText);
    return p;
}

void ApplyProgramStyle(QApplication& app)
{
    // QStyleFactory::create returns null for an unavailable style, and the platform's default
    // style then stays.
    if (QStyle* style = QStyleFactory::create(kBaseStyle))
        QApplication::setStyle(style);
    QApplication::setPalette(ProgramPalette());
    app.setStyleSheet(ProgramStyleSheet());
}
