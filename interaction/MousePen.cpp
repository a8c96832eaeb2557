/*
 * Turns a pen shape into pixels: PaintPenShape draws it live while the button is held, and
 * PenPicture renders the finished shape into a transparent image with its viewer position. A free
 * stroke is drawn from its collected points and their box; the other modes use only the From and
 * To pixels. Start must come before Extend, since it resets the box and empties the stroke.
 */
#include "interaction/MousePen.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMinStrokePoints = 4;
constexpr double kMinShapeDrag = 4.0;
constexpr int kMinPictureSide = 2;

QPen RedPen()
{
    return QPen(Qt::red, 2);
}

// A picture of at least the minimal size, transparent until drawn on: what lies under
// the shape stays visible.
QImage NewPicture(int width, int height)
{
    QImage image(std::max(width, kMinPictureSide), std::max(height, kMinPictureSide),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

std::optional<TPenPicture> StrokePicture(const TPenShape& shape)
{
    if (shape.Stroke.size() < std::size_t(kMinStrokePoints))
        return std::nullopt;
    const QPoint size = shape.BoxMax - shape.BoxMin;
    // The image is one pixel larger than the box on each side, and the stroke is shifted to match:
    // a box from (10,20) to (30,25) gives a 22 by 7 image placed at (9,19), with the pixel (10,20)
    // drawn at (1,1).
    TPenPicture picture{NewPicture(size.x() + 2, size.y() + 2), shape.BoxMin - QPoint(1, 1)};
    QPainter painter(&picture.Image);
    painter.setPen(RedPen());
    painter.setBrush(Qt::NoBrush);
    QPolygon polyline(shape.Stroke.begin(), shape.Stroke.end());
    polyline.translate(QPoint(1, 1) - shape.BoxMin);
    painter.drawPolyline(polyline);
    return picture;
}

std::optional<TPenPicture> ShapePicture(const TPenShape& shape)
{
    const QPoint d = shape.To - shape.From;
    // hypot measures the true drag length, so a diagonal counts fully; a drag from (0,0) to (4,0)
    // is exactly 4 and gives no picture.
    if (std::hypot(d.x(), d.y()) <= kMinShapeDrag)
        return std::nullopt;
    const int w = std::abs(d.x());
    const int h = std::abs(d.y());
    TPenPicture picture{NewPicture(w, h), QPoint(std::min(shape.From.x(), shape.To.x()),
                                                 std::min(shape.From.y(), shape.To.y()))};
    QPainter painter(&picture.Image);
    painter.setPen(RedPen());
    switch (shape.Mode) {
    case TPenMode::Rect:
        painter.drawRect(QRectF(1, 1, w - 1, h - 1));
        break;
    case TPenMode::Ellipse:
        painter.drawEllipse(QRectF(0, 0, w, h));
        break;
    // A drag from (50,10) to (20,40) has d = (-30,30), a negative product, so the line runs from
    // (30,0) to (0,30) in a 30 by 30 image placed at (20,10).
    case TPenMode::Line:
        // From the corner where the drag started to the opposite one.
        if (d.x() * d.y() <= 0)
            painter.drawLine(w, 0, 0, h);
        else
            painter.drawLine(0, 0, w, h);
        break;
    // PenPicture sends free strokes to StrokePicture, so this case leaves a blank image and is not
    // reached from there.
    case TPenMode::Free:
        break;
    }
    return picture;
}

} // namespace

void TPenShape::Start(TPenMode mode, const QPoint& press)
{
    Mode = mode;
    // The box begins as the press pixel, so the press pixel lies in it even though Stroke starts
    // empty.
    From = To = BoxMin = BoxMax = press;
    Stroke.clear();
}

void TPenShape::Extend(const QPoint& p)
{
    Stroke.push_back(p);
    BoxMin = QPoint(std::min(BoxMin.x(), p.x()), std::min(BoxMin.y(), p.y()));
    BoxMax = QPoint(std::max(BoxMax.x(), p.x()), std::max(BoxMax.y(), p.y()));
}

void PaintPenShape(QPainter& painter, const TPenShape& shape)
{
    // save and restore give the caller back its own pen and brush.
    painter.save();
    painter.setPen(RedPen());
    painter.setBrush(Qt::NoBrush);
    // normalized() lets a drag up or to the left still paint a rectangle or ellipse of positive
    // size.
    const QRect box = QRect(shape.From, shape.To).normalized();
    switch (shape.Mode) {
    case TPenMode::Free:
        painter.drawPolyline(QPolygon(shape.Stroke.begin(), shape.Stroke.end()));
        break;
    case TPenMode::Line:
        painter.drawLine(shape.From, shape.To);
        break;
    case TPenMode::Rect:
        painter.drawRect(box);
        break;
    case TPenMode::Ellipse:
        painter.drawEllipse(box);
        break;
    }
    painter.restore();
}

std::optional<TPenPicture> PenPicture(const TPenShape& shape)
{
    return shape.Mode == TPenMode::Free ? StrokePicture(shape) : ShapePicture(shape);
}
