#pragma once
// The coordinate settings window ("坐标设置") without its window. Its controls show the
// page's settings when it opens (reading them acts on nothing); each control then acts at
// once, and there is no cancel.
//
// SetCoordinateType is the one implementation of choosing the kind of axis system.

#include "commands/CommandRow.h"

// The kinds in the order of the window's list.
enum TCoordinateType : int {
    kNumberLine = 0, // "数轴"
    kByValue = 1,    // "直角坐标系（数值）"
    kByDegree = 2,   // "直角坐标系（角度）"
    kByRadian = 3,   // "直角坐标系（弧度）"
    kPolar = 4,      // "极坐标系"
    kDeleteAxes = 5, // "删除坐标系"
};

// Makes the page's axis system (creating it and its three axes when missing) of the kind;
// a polar system keeps its grid only with showGrid. kDeleteAxes deletes the system with
// its axes. One forced undo snapshot records the change.
void SetCoordinateType(TCommandContext& context, int type, bool showGrid, bool alignGrid);

struct TCoordinateSettings {
    int Type = kByValue;
    int D2D3 = 0; // "2D（XOY平面)", "3D（Y轴向上）", "3D（Z轴向上）"
    bool ShowGrid = true;
    bool KeDu = false;
    bool KeDuValue = false;
    bool AlignGrid = false;
    bool LeftHanded = false;
};

// What the window shows on opening.
TCoordinateSettings ReadCoordinateSettings(const TCommandContext& context);
// "显示网格" / "画点时吸附网格": the grid mode follows the two boxes (a polar system redraws
// its grid); the boxes as they are afterwards.
void ApplyGridBoxes(TCommandContext& context, TCoordinateSettings& settings);
// "显示刻度" / "显示刻度值": the axis systems of the first three axes take the flag.
void ApplyTicks(TCommandContext& context, const TCoordinateSettings& settings);
