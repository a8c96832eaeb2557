#pragma once
// The keys held for the drag constraints: X, Y and Z keep a drag on one axis, Ctrl
// moves a single object. The window's keyboard filter keeps them up to date.

struct THeldKeys {
    bool X = false;
    bool Y = false;
    bool Z = false;
    bool Ctrl = false;
};
