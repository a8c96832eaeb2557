#pragma once
// The program's look: the Fusion style, a cool blue-grey palette and the style sheet
// app/style/korvex.qss (a resource of the program). Applied once, when the application
// object starts; every window, dialog and menu takes it from there.

#include <QPalette>
#include <QString>

class QApplication;

// The style sheet from the resources (empty when the resource is missing).
QString ProgramStyleSheet();

// The palette under the sheet: window, button, base, text and highlight colours.
QPalette ProgramPalette();

void ApplyProgramStyle(QApplication& app);
