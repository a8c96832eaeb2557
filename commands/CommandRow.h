#pragma once
// A menu item as a row of a table: its text, the object name the program finds it by,
// its shortcut, its handler on a command context and its flags. Each menu's file in
// commands/ exports its rows in menu order beside their handlers; the main window turns
// them into menu items.

#include "commands/CommandContext.h"

#include <functional>
#include <vector>

using TCommandHandler = std::function<void(TCommandContext&)>;

enum TCommandFlag : unsigned {
    kPlain = 0,
    kCheckable = 1,
    kChecked = 2,
    // Its command is not built yet: shown disabled.
    kLater = 4,
    // Its handler needs the window's widgets (quitting, full screen): the window supplies
    // it by the row's object name, and the row has none here.
    kWindow = 8,
};

// No text makes a separator.
struct TCommandRow {
    const char* Text = nullptr;
    const char* Name = "";
    const char* Shortcut = "";
    TCommandHandler Handler = nullptr;
    unsigned Flags = kPlain;
    const char* Icon = "";
};

using TCommandRows = std::vector<TCommandRow>;
