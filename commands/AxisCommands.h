#pragma once
// The commands of the "坐标系" menu that create and shape the page's coordinate system:
// the kinds of system (number line, numbers, degrees, radians, polar with or without its
// grid), the tick marks and tick values, and the font size of the axes. The kind logic
// (SetAxeKind) is the one implementation that the menu and the coordinate settings window
// both use.

#include "commands/CommandRow.h"

#include <QString>

#include <optional>

class TDAxe;

enum class TAxeKind { NumberLine, Numbers, Degree, Radian, Polar, PolarNoGrid };

// The type text the axis system stores: "数轴", "数坐标系", "角度坐标系", "弧度坐标系",
// "极坐标系", "极坐标系无网格".
QString AxeKindText(TAxeKind kind);
// The kind of a stored type text; none for a text of no kind.
std::optional<TAxeKind> AxeKindOf(const QString& text);
// The settings window's "坐标类型" index of a kind: 0 number line, 1 numbers, 2 degrees,
// 3 radians, 4 polar (with or without grid).
int AxeKindIndex(TAxeKind kind);
// The kind of a "坐标类型" index 0 .. 4; polar by showGrid. None for any other index.
std::optional<TAxeKind> AxeKindOfIndex(int index, bool showGrid);

// Takes the page's first axis system (or creates one) and its first x, y and z axes (or
// creates them), gives the system the kind and records the snapshot
// "设置坐标系为“<type text>”". Returns the system (null without a document).
TDAxe* SetAxeKind(TCommandContext& context, TAxeKind kind);
// Inverts the tick marks (values: the tick values) of the first axis line's system and
// gives the new state to the systems of the first three axis lines. Nothing without an
// axis line.
void ToggleKeDu(TCommandContext& context, bool values);
// The font size of every axis system and axis line: tag 1 a tenth larger, -1 a tenth
// smaller, any other tag is the size itself.
void SetAxeFontSize(TCommandContext& context, int tag);

// "数轴", "数值坐标系", "角度坐标系", "弧度坐标系".
const TCommandRows& AxeKindRows();
// The items under "极坐标系": "显示网格", "不显示网格".
const TCommandRows& PolarKindRows();
// "隐藏/显示刻度", "隐藏/显示刻度值".
const TCommandRows& KeDuRows();
// "加大字号", "减小字号".
const TCommandRows& AxeFontStepRows();
// The items under "指定字号": "8" .. "36".
const TCommandRows& AxeFontSizeRows();
