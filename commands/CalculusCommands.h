#pragma once
// The commands that open the dialogs of intervals, shaded regions, ruled surfaces and
// computed points, each to create a new object: "不等式、区间" and "积分标记" (menu
// "坐标系"), "创建曲面" and "生成旋转体" (the plane
// and solid commands) and "动态点（变量控制）" (menu "动画").

#include "commands/CommandRow.h"

void ShowInterval(TCommandContext& context);
void ShowIntegralRegion(TCommandContext& context);
void ShowRuledSurface(TCommandContext& context);
void ShowComputedPoint(TCommandContext& context);
void ShowRevolution(TCommandContext& context);

const TCommandRow& IntervalRow();
const TCommandRow& IntegralRegionRow();
const TCommandRow& RuledSurfaceRow();
const TCommandRow& ComputedPointRow();
const TCommandRow& RevolutionRow();
