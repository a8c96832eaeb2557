#pragma once
// The pen tool: a free stroke or a straight line, rectangle or ellipse dragged from
// the press pixel. While the button is held the shape is drawn over the view; on
// release it becomes a picture of just the shape's size, placed where it was drawn.

#include <QImage>
#include <QPoint>

#include <optional>
#include <vector>

class QPainter;

enum class TPenMode { Free, Line, Rect, Ellipse };

struct TPenShape {
    TPenMode Mode = TPenMode::Free;
    QPoint From; // the press pixel
    QPoint To;   // the last move pixel
    // The free stroke, and its bounding box, which starts as the press pixel.
    std::vector<QPoint> Stroke;
    QPoint BoxMin, BoxMax;

    // Starts a new shape at the press pixel.
    void Start(TPenMode mode, const QPoint& press);
    // Appends a point to the free stroke and widens its box.
    void Extend(const QPoint& p);
};

struct TPenPicture {
    QImage Image;
    QPoint TopLeft; // viewer pixel of the image's top-left corner
};

// Draws the shape as it is being dragged: red, 2 pixels wide.
void PaintPenShape(QPainter& painter, const TPenShape& shape);
// The picture a finished shape makes: its red line on a transparent background; nothing
// for a stroke of fewer than 4 points or a shape dragged at most 4 pixels. Pictures are
// at least 2 pixels in each dimension.
std::optional<TPenPicture> PenPicture(const TPenShape& shape);
