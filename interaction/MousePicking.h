#pragma once
// Which page object lies under a viewer pixel. The objects are asked in layers (each
// object answers its own, TShapeObj::PickLayer): points, panels and every object that
// is neither a label nor a line or curve; then the
// page's own hit test (panels and labels by their screen rectangles); then labels;
// then lines and curves. So a point lying on a curve wins over the curve, and a label
// wins over the line that carries it. Within a layer the node nearest to the eye wins.
//
// Also the rubber band's question: which objects show nodes inside a pixel rectangle.

#include <QRect>

#include <vector>

class TPage;
class TShapeObj;
class TViewContext;

// The object under (x, y), or null. While the frame clock runs only the page's hit
// test is asked: the scene moves under the mouse.
TShapeObj* PickObjAt(TViewContext& view, const TPage& page, int x, int y);

// The objects of the first max pickable nodes, in scene order, that show inside the
// rectangle: a vertex inside it, a line crossing it, or a sprite overlapping it.
// Each object is answered once.
std::vector<TShapeObj*> PickObjectsInRect(TViewContext& view, const QRect& rect, std::size_t max);
