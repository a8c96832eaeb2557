#pragma once
// The commands of the menu "动画" and of the popup menu of controllers and animations
// ("PopupMenuAminate"): new controllers, the animation dialogs, a row of growth
// animations in one step, show/hide and start buttons from the selection, and on a
// controller its loop mode, duration, loop interval and detail lines.

#include "commands/CommandRow.h"

#include <QString>

#include <optional>
#include <vector>

class TShapeObj;

// The menu "动画" up to the submenu "批量添加", the submenu's rows, and the rows after it.
const TCommandRows& AminateMenuRows();
const TCommandRows& BatchAddMenuRows();
const TCommandRows& AminateButtonMenuRows();
// The popup of controllers and animations, in menu order.
const TCommandRows& AminatePopupRows();
// Which popup rows show for the picked object (one flag per row of AminatePopupRows()):
// the controller's items on a controller, "隐藏" and "动画窗格" on an animation; nothing
// for another object (the items stay as they were).
std::optional<std::vector<bool>> AminatePopupShown(const TShapeObj* picked);

// --- the menu "动画"
// "动画控制器": a new controller with its defaults.
void AddAminateCtrlNClick(TCommandContext& context);
// "旋转动画", "轨迹动画", "渐显动画" and "积分区域动画": their dialogs, to create.
void N40Click(TCommandContext& context);
void N35Click(TCommandContext& context);
void N49Click(TCommandContext& context);
// "批量添加" → "渐显动画": one growth animation per selected line or curve, one behind
// the other on the first selected controller (else the page's first, else a new one).
// Every window stays inside 0..1: a row that would pass 1 is shortened to fit.
void N200Click(TCommandContext& context);
// "显隐按钮" and "启动按钮": a button over the selection.
void N97Click(TCommandContext& context);
void N182Click(TCommandContext& context);

// --- the popup, on the picked controller
void SetLoopMode(TCommandContext& context, const QString& mode);
// "运动时长": asks for the seconds; a number that is not positive and finite is refused
// with a message and the duration stays.
void SetDurationNClick(TCommandContext& context);
// "设定循环区间": the loop-interval dialog.
void SetLoopValueNClick(TCommandContext& context);
void SetAminateVisibleNClick(TCommandContext& context);
void SetVarVisibleNClick(TCommandContext& context);
void SetAminateTimeVisibleNClick(TCommandContext& context);
