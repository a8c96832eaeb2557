#pragma once
// The construction commands of the menus "作图", "变量" and "坐标系" and of the point and
// line popups: each builds points, lines, circles, measurements or labels from the
// selection of the live page. A selection that does not fit builds nothing, with the
// command's message where it has one.
//
// A command that builds one object leaves the snapshot to the page's Add ("添加点" and
// the rest); one that builds several suspends snapshots and ends with one forced snapshot
// under its own note, whatever it built.

#include "commands/CommandRow.h"

#include <QString>

// The rows of the menu "作图", in menu order (submenus as rows named "...N" are given by
// the main window's layout: the division points and the fitted curves).
const TCommandRows& ConstructionMenuRows();
// "等分点" → "三等分", "n等分点".
const TCommandRows& DivisionMenuRows();
// The menu "变量".
const TCommandRows& CalculateMenuRows();
// "坐标" → "坐标", "x", "y", "z" of the menu "变量".
const TCommandRows& CoordinateMenuRows();
// The menu "坐标系".
const TCommandRows& AxeMenuRows();
// "拟合曲线" of the menu "坐标系".
const TCommandRows& FittedCurveMenuRows();
// The point popup's construction items ("坐标", "x坐标", "y坐标", "z坐标").
const TCommandRows& PointPopupRows();
// The line popup's construction items ("在线上作点", "长度", "斜率").
const TCommandRows& LinePopupRows();

// --- points
// Division points of every selected segment and of the first two selected points, ratio
// by ratio: parts 2 is "中点", 3 "三等分". One snapshot "添加中点/定比分点".
void DivisionPoints(TCommandContext& context, int parts);
void ID_MID_POINTClick(TCommandContext& context);
void DengFen3NClick(TCommandContext& context);
// Asks for the number of parts (proposing 4); more than kMaxDivisionParts is refused, and
// cancelling the question builds nothing.
void DengFenNNClick(TCommandContext& context);
constexpr int kMaxDivisionParts = 1000;
// Two lines; else two curves (one point per crossing); then, without its message, the
// crossing of a selected line with a selected plane.
void ID_CROSS_POINTClick(TCommandContext& context);
void PointLinePlaneNClick(TCommandContext& context);
void N51Click(TCommandContext& context);
// The centroid that follows its points (three or more).
void N52Click(TCommandContext& context);
void ID_POINTONOBJClick(TCommandContext& context);

// --- lines, circles and springs
void ID_LINE_CONNECTClick(TCommandContext& context);
void ID_LINE_PINGXINGClick(TCommandContext& context);
void ID_LINE_MID_ANGClick(TCommandContext& context);
void ID_LINE_QIEClick(TCommandContext& context);
void ID_LINE_CHUIClick(TCommandContext& context);
void ID_LINE_FACE_CHUIClick(TCommandContext& context);
void ID_SPRING_ADDClick(TCommandContext& context);
void ID_CIRCLE_2POINTClick(TCommandContext& context);
void ID_CIRCLE_R_POINTClick(TCommandContext& context);
void ID_CIRCLE_3POINTClick(TCommandContext& context);
void ID_RAD_3POINTClick(TCommandContext& context);

// --- fitted curves ("拟合曲线"): three or more points
void CubicsplineNClick(TCommandContext& context);
void BeziercurveNClick(TCommandContext& context);

// --- formula labels and measurements
void ID_ADD_FUN_ExpressionClick(TCommandContext& context);
void ID_M_DClick(TCommandContext& context);
// "长度", "斜率", "倾斜角" of every selected line.
void LineMeasure(TCommandContext& context, const QString& kind);
void ID_M_ANGClick(TCommandContext& context);
// "半径", "周长", "面积", "圆心角", "弧度", "弧长" of every selected circle.
void CircleMeasure(TCommandContext& context, const QString& kind);
// Coordinates of every selected point by the item's tag: 10 all three, 1 x, 2 y, 3 z.
void CoordinateMeasure(TCommandContext& context, int tag);

// --- labels
void N58Click(TCommandContext& context);
void N168Click(TCommandContext& context);
void N123Click(TCommandContext& context);
