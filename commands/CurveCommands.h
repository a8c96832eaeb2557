#pragma once
// The commands that open the curve and computed-expression dialog: "自定义曲线" (menu
// "坐标系"; also the f(x) tool button) and "计算" (menu "变量").

#include "commands/CommandRow.h"

// "自定义曲线": the curve dialog, to create a curve.
void ShowCurve(TCommandContext& context);
// "计算": the computed-expression dialog, to create a calculated value.
void ShowCaculate(TCommandContext& context);

// The row of "自定义曲线" (menu "坐标系") and of "计算" (menu "变量").
const TCommandRow& CustomCurveRow();
const TCommandRow& CaculateRow();
