#pragma once
// The edit and style commands: undo and redo, delete and clear all, copy and paste,
// pictures, visibility, selection and label toggles, colours, transparency, pen width
// and dash, line type, point size, font size, tails, hidden-line style, "转为自由点", and
// the property command, which opens the dialog that fits an object's class.
//
// They sit in the menu "编辑", in the view's popup menus and on tool buttons. Popup
// commands act on the object picked at the last mouse-down (or, for colours, the hovered
// one when nothing was picked); the others on the selection in page order unless a
// command says otherwise. A command that needs a selection or a picked object does
// nothing without one.

#include "commands/CommandRow.h"
#include "model/Types.h"

#include <QImage>
#include <QString>

class TShapeObj;

// --- menus (rows in menu order; the main window nests the submenus)
// The menu "编辑" down to its submenus: undo, redo, copy, paste, copy area, delete, clear
// all, the visibility toggles and "填充颜色".
const TCommandRows& EditMenuRows();
// "设置颜色" ("线条颜色", "填充颜色", "文字颜色"); also the top of the colour button's menu.
const TCommandRows& SetColorRows();
// "线" of the menu "编辑": "线条颜色", then (after the submenus) "实线", "虚线".
const TCommandRows& LineMenuRows();
// "线条类型" of the menu: "直线", "线段", "射线1", "射线2", "箭头1", "箭头2".
const TCommandRows& LineTypeMenuRows();
// "线宽" of the menu: "1" … "9".
const TCommandRows& LineWidthMenuRows();
// "遮挡曲线显示为": "不显示", "虚线", "实线".
const TCommandRows& ShelterLineRows();
// "点大小" of the menu: "1" … "10", "15", "20", "30".
const TCommandRows& PointSizeMenuRows();
// "透明度" of the menu "编辑" → "平面/几何体" ("0%" … "100%", 100% gives 0.01).
const TCommandRows& TransparencyMenuRows();
// "透明度" of the colour button's menu (with "5%" and "95%"; 100% gives 0.01).
const TCommandRows& ColorButtonTransparencyRows();

// The empty-space popup's edit items: "撤消", "重做", "全选", "显示所有隐藏", "隐藏所有点标记",
// "擦除追踪轨迹".
const TCommandRows& EmptyPopupEditRows();
// The point popup: "隐藏", "隐藏/显示标签", "修改标签".
const TCommandRows& PointPopupTopRows();
// The point popup's sizes "很小", "稍小", "中等", "较大", and "其它" "1" … "40".
const TCommandRows& PointPopupSizeRows();
const TCommandRows& PointPopupOtherSizeRows();
// The point popup after colour and size: tails, "转为自由点", "属性".
const TCommandRows& PointPopupBottomRows();
// The line popup: "隐藏", "渐变颜色".
const TCommandRows& LinePopupTopRows();
// "类型" of the line popup: "直线", "线段", "射线→", "射线←", "箭头→", "箭头←".
const TCommandRows& LinePopupTypeRows();
// The line popup's widths "极细", "细线", "中等", "粗线", and "其它" "1" … "10".
const TCommandRows& LinePopupWidthRows();
const TCommandRows& LinePopupOtherWidthRows();
// The line popup after type and width: dashes, tail, "反向", "属性".
const TCommandRows& LinePopupBottomRows();
// The plane popup: "透明度" items, then "反向", "标签", "属性".
const TCommandRows& PlanePopupTransparencyRows();
const TCommandRows& PlanePopupRows();
// The measurement popup: "显示设置".
const TCommandRows& MeasurePopupRows();
// The picture popup: "属性".
const TCommandRows& PicturePopupRows();

// --- undo, delete, copy and paste
// Takes back a line or circle waiting for its second click, else the last undo step.
void ID_EDIT_UndoClick(TCommandContext& context);
void ID_EDIT_REDOClick(TCommandContext& context);
// "删除选中对象": the selection and whatever depends on it; one snapshot.
void DeleteObjectClick(TCommandContext& context);
// "清除全部", after an OK/Cancel question; one snapshot after clearing, so one undo
// brings everything back.
void ID_EDIT_CLEARClick(TCommandContext& context);
// "复制到..." (and Ctrl+C): clones of the selected animations, pictures, texts and solids,
// beside their originals, as one undo step; a selection of none of these (points, lines,
// circles, planes) gets the move dialog's free copies. Nothing without a selection.
void CopyNClick(TCommandContext& context);
// A picture in hand added with its top-left corner at window pixel (left, top), shown at its
// own size (scaled down to fit the largest stored picture), stored at the size a view draws
// it (ShrinkPicture). Null for an empty image.
TShapeObj* AddPicture(TCommandContext& context, const QImage& image, int left, int top);
// "粘贴": the clipboard's picture at the last mouse-down, read under the rules of a picture
// file ("插入图片" and a read): a JPEG file image kept as its own bytes and refused when cut
// short, any other kind shrunk once it is read, each checked against its budget from its
// header before it is decoded. One that does not read pastes nothing and an error box says
// "无法粘贴：" and why; nothing when the clipboard holds no picture.
void PasteNClick(TCommandContext& context);
// "插入图片": a picture file at (20, 20); a file that cannot be read is reported, a
// Windows metafile (not read) shows the placeholder.
void N6Click(TCommandContext& context);

// --- visibility, selection and labels
void HideSelectObjNClick(TCommandContext& context);
void ShowAllHiddenClick(TCommandContext& context);
void SelectAllClick(TCommandContext& context);
void ID_VIEW_HidePointClick(TCommandContext& context);
void ID_VIEW_HideWordClick(TCommandContext& context);
void HideAllPointMarksClick(TCommandContext& context);
void N126Click(TCommandContext& context);

// --- colours, transparency and fonts
// A colour item of the popups by its tag (-1: "其它", the colour dialog): the pen colour
// (line popup) or the brush colour (point and plane popups) of the picked object, else
// of the hovered one.
void SetPickedColor(TCommandContext& context, TColor tag, bool pen);
// "填充颜色": the colour dialog, then every selected object's brush.
void N44Click(TCommandContext& context);
// Every selected object's alpha becomes 1 - percent / 100; one snapshot.
void SetTransparency(TCommandContext& context, int percent);
// Every selected object's font size grows (step 1) or shrinks (-1) by a tenth.
void ChangeFontSize(TCommandContext& context, int step);

// --- lines, points and planes
void SetLineType(TCommandContext& context, const QString& type);
// Every selected object's pen width becomes tenths / 10.
void SetPenWidthTenths(TCommandContext& context, int tenths);
void SetTracePenStyle(TCommandContext& context, TPenStyle style);
void SetShelterLine(TCommandContext& context, const QString& style);
void LineReverseNClick(TCommandContext& context);
void PlaneReverseNClick(TCommandContext& context);
void SetPointSize(TCommandContext& context, int size);
enum class TTailItem { AsLine, AsPoint, Trace };
void TailClick(TCommandContext& context, TTailItem item);
// Releases tails: every point's or only the selected ones', every trace's or only the
// selected ones'.
void ClearTails(TCommandContext& context, bool selectedPointsOnly, bool selectedTracesOnly);
// "转为自由点": every selected constructed point becomes a free point at its place, at its
// list position, with its name and style; everything that referred to it (its
// dependants, the selection, the hovered and picked objects, the marked centre) refers
// to the free point. One snapshot.
void ConvertToFreePointNClick(TCommandContext& context);

// --- properties
// The dialogs the property command opens, by the object's class.
enum class TPropertyDialog {
    None,
    CircleOnePoint,    // the circle dialog's one-point form
    CircleTwoPoint,    // its two-point form
    CircleThreePoint,  // its three-point form
    CaculatePoint,     // the computed-point dialog
    Curve,             // the curve dialog
    InEqu,             // the interval dialog
    PointLabel,        // the point dialog on a point's name label
    Label,             // the label dialog
    Text,              // the add-text window, editing
    AngleMark,         // the angle-mark dialog
    Caculate,          // the computed-expression dialog
    Var,               // the variable dialog
    Measure,           // the measurement dialog
    ButtonValue,       // the value-button dialog
    AminateRotate,     // the rotation animation dialog
    AminateGlobal,     // the whole-view animation window
    AminateVisible,    // the show/hide animation dialog
    AminateTrace,      // the trace animation dialog
    AminateColor,      // the colour animation dialog
    AminateMove,       // the move animation dialog
    IntegralRegion,    // the integral-region dialog
    PlaneCurve,        // the ruled-surface dialog
    AminateRotateCube, // the solid-of-revolution animation dialog
    Picture,           // the picture dialog
    Solid,             // the solid dialog
    Spring,            // the spring dialog
    LineStyle,         // the line-style dialog, without an object
    Plane,             // the plane dialog
    Revolution,        // the solid-of-revolution dialog
    PointTranslate,    // the move dialog
    PointRotate,       // the rotation dialog
    Point,             // the point dialog
    AminateList,       // the animation list
};
struct TPropertyTarget {
    TPropertyDialog Dialog = TPropertyDialog::None;
    // The object the dialog opens on (a formula panel's curve or interval; null for the
    // line-style dialog and for none).
    TShapeObj* Object = nullptr;
};
// The first row of the table that matches obj decides.
TPropertyTarget PropertyDialogFor(TShapeObj* obj);
// The property dialog of the picked object; nothing when none was picked or its dialog
// is not part of the program.
void ShowProperty(TCommandContext& context);
// The property dialog the table names for obj (nothing for none).
void ShowPropertyOf(TCommandContext& context, TShapeObj* obj);
