#pragma once
// The association of Korvex documents (*.kvx) with the program, for the current
// user only: a desktop entry that opens a file with the program and a MIME package
// that gives *.kvx its type. Nothing here asks the user; the main window does.

#include <QString>

// The user's data folder: $XDG_DATA_HOME, or ~/.local/share when that is unset or empty.
QString XdgDataHome();

// Paths of the two files under a data folder.
QString AssociationDesktopFile(const QString& dataHome);
QString AssociationMimeFile(const QString& dataHome);

// The Exec line of the desktop entry for a program: the path quoted, then " %f".
QString AssociationExecLine(const QString& programPath);

// True when both files exist and the desktop entry starts this program.
bool FileAssociationIsSet(const QString& dataHome, const QString& programPath);

// Writes both files (creating the folders); answers an error text, empty on success.
QString WriteFileAssociation(const QString& dataHome, const QString& programPath);
