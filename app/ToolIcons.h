#pragma once
// The images of the tool buttons and of the menu items that set a button's image,
// drawn with QPainter so the program needs no image files.

#include <QIcon>
#include <QString>

// The icon named (see ToolIcons.cpp for the names); an empty icon for an unknown name.
QIcon ToolIcon(const QString& name);
