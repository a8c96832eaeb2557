#pragma once
// The transformation commands of the menu "变换" and of the point and line popups: marking
// the page's centre (a point) and axis (a line), the mirror images of the selection in the
// axis or in the centre, and the marks the rotation dialog turns about. The rotated and
// translated copies are made by the dialogs (dialogs/TransformCopies.h).
//
// The marks are weak handles on the page: once the marked object is deleted, or the page
// is read again (undo, another page), the mark is gone and the commands that need it say
// that nothing is marked and build nothing.

#include "commands/CommandRow.h"

class TPage;
class TShapeObj;

// The menu "变换", in menu order.
const TCommandRows& TransactionMenuRows();
// "标记中心" of the point popup and "标记对称(旋转)轴" of the line popup.
const TCommandRows& PointPopupMarkRows();
const TCommandRows& LinePopupMarkRows();

// --- marks
// The first selected point becomes the centre; the first selected line the axis.
void ID_TRANSLATE_MARKCENTERClick(TCommandContext& context);
void ID_TRANSLATE_MARKAXEClick(TCommandContext& context);
// The object picked at the last mouse press, when it is a point (a line).
void N131Click(TCommandContext& context);
void LineMaskasAxeNClick(TCommandContext& context);
// The marked centre point and axis line while they are on the page; null otherwise.
TShapeObj* MarkedCenter(const TPage& page);
TShapeObj* MarkedAxis(const TPage& page);

// --- mirror images
// The image of source in the axis (in the centre): a segment through the images of its
// ends, a mirrored curve, a mirrored point (one already on the page is taken again); the
// mirror itself is its own image. Null for other objects and without a mark.
TShapeObj* AddLineReflectObj(TPage& page, TShapeObj* source);
TShapeObj* AddPointReflectObj(TPage& page, TShapeObj* source);
// "轴对称", "中心对称": the images of the selected points and curves, one snapshot.
void ID_TRANSLATE_AXEClick(TCommandContext& context);
void ID_TRANSLATE_CENTERClick(TCommandContext& context);

// --- rotation
// The mark "轴旋转(缩放)" (axis) or "中心旋转(缩放)" (centre) rotates about, before its dialog
// opens: null, with the command's message, when it is not marked or nothing is selected.
TShapeObj* RotationMark(TCommandContext& context, bool axis);
