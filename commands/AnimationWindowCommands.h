#pragma once
// The commands that open the animation windows: the colour, move and show/hide animation
// dialogs and the view-animation window (menu "动画": "颜色动画", "平移动画", "显隐动画",
// "全局动画"), and "动画窗格" of the controller popup, which opens the animation list of
// a controller or the window of an animation.

#include "commands/CommandRow.h"

class TShapeObj;

// "颜色动画", "平移动画", "显隐动画", "全局动画": the window, to create an animation.
void ShowAminateColor(TCommandContext& context);
void ShowAminateMove(TCommandContext& context);
void ShowAminateVisible(TCommandContext& context);
void ShowAminateGlobal(TCommandContext& context);
// "动画窗格": the window of the object picked at the last mouse-down.
void ShowAminatePane(TCommandContext& context);
// The window of obj: the animation list of a controller, the dialog of a colour, move or
// show/hide animation, the view-animation window of a whole-view animation. False (and
// nothing opened) for any other object.
bool ShowAnimationWindow(TCommandContext& context, TShapeObj* obj);
