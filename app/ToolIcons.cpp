/*
 * Draws each named tool icon on demand. Painters holds a static map from name to a paint function.
 * ToolIcon looks the name up, paints into a fresh transparent, antialiased 32 by 32 pixmap and
 * wraps it in a QIcon. Paint functions draw in that 32-pixel space directly and share small
 * drawing helpers. Factory functions return lambdas that capture their parameters, so one shape
 * serves several names, such as the four arrows or the three magnifiers.
 */
#include "app/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>
#include <map>

namespace {

// Every hard-coded coordinate in the painters assumes this 32-pixel square.
constexpr int kSize = 32;

const QColor kInk(40, 40, 40);
const QColor kBlue(30, 90, 200);
const QColor kRed(200, 40, 40);
const QColor kGreen(30, 140, 60);
const QColor kGrid(200, 160, 120);

using TPaint = std::function<void(QPainter&)>;

QPen Pen(const QColor& colour, qreal width = 2.0)
{
    // Round caps and joins keep thick strokes soft at this small size.
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void Label(QPainter& p, const QString& text, const QRectF& box, int pixelSize,
           const QColor& colour = kInk, bool italic = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // A pixel size, not a point size, fixes the text's height within the 32-pixel icon.
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setItalic(italic);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

void Dot(QPainter& p, const QPointF& centre, qreal radius, const QColor& colour)
{
    // Dot leaves the pen as NoPen and resets the brush, so callers set a pen again before
    // outlining.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
    p.setBrush(Qt::NoBrush);
}

void Grid(QPainter& p, Qt::PenStyle style)
{
    QPen pen = Pen(kGrid, 1.5);
    pen.setStyle(style);
    p.setPen(pen);
    // v takes 6, 16 and 26, giving three horizontal and three vertical lines spanning 4..28.
    for (int v = 6; v <= 26; v += 10) {
        p.drawLine(4, v, 28, v);
        p.drawLine(v, 4, v, 28);
    }
}

// A closed arrow head pointing along (dx, dy) with its tip at the point.
void ArrowHead(QPainter& p, const QPointF& tip, qreal dx, qreal dy, const QColor& colour)
{
    // The base centre lies 9 px behind the tip. side is the direction turned a quarter turn and
    // scaled by 6, so for a unit direction the head is 9 long and 12 wide. Example: tip (28,16)
    // with (1,0) gives back (19,16) and corners (19,22) and (19,10).
    const QPointF back(tip.x() - 9 * dx, tip.y() - 9 * dy);
    const QPointF side(-dy * 6, dx * 6);
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(back + side);
    head.lineTo(back - side);
    head.closeSubpath();
    p.fillPath(head, colour);
}

// A fat arrow across the icon in the direction (dx, dy).
TPaint Arrow(qreal dx, qreal dy)
{
    return [dx, dy](QPainter& p) {
        const QPointF centre(16, 16);
        // For (1,0) the tip is (28,16) and the shaft runs from (4,16) to (22,16). That end lies
        // inside the head's 19..28, so the head covers the shaft's round cap.
        const QPointF tip = centre + QPointF(dx, dy) * 12;
        p.setPen(Pen(kBlue, 4));
        p.drawLine(centre - QPointF(dx, dy) * 12, tip - QPointF(dx, dy) * 6);
        ArrowHead(p, tip, dx, dy, kBlue);
    };
}

TPaint Magnifier(const QString& sign)
{
    return [sign](QPainter& p) {
        p.setPen(Pen(kInk, 3));
        // The handle is drawn first, so the filled lens covers its inner end.
        p.drawLine(QPointF(20, 20), QPointF(29, 29));
        p.setPen(Pen(kInk, 2));
        p.setBrush(QColor(230, 240, 255));
        p.drawEllipse(QPointF(13, 13), 10, 10);
        p.setBrush(Qt::NoBrush);
        // The label box 3..23 matches the lens centred at (13,13) with radius 10, so the sign sits
        // in the lens.
        Label(p, sign, QRectF(3, 3, 20, 20), 16, kBlue);
    };
}

// "2D" or "3D" with, for 3D, the axis that points up drawn as an arrow.
TPaint ViewMode(const QString& upAxis)
{
    return [upAxis](QPainter& p) {
        // With no axis, "2D" is centred across the full width. Otherwise "3D" takes the left 22
        // px, leaving room for the arrow at x = 26.
        Label(p, upAxis.isEmpty() ? QStringLiteral("2D") : QStringLiteral("3D"),
              QRectF(0, 8, upAxis.isEmpty() ? 32 : 22, 22), 13);
        if (upAxis.isEmpty())
            return;
        p.setPen(Pen(kRed, 2));
        // The shaft ends at y = 8, inside the head that spans y 2..11.
        p.drawLine(QPointF(26, 28), QPointF(26, 8));
        ArrowHead(p, QPointF(26, 2), 0, -1, kRed);
        Label(p, upAxis, QRectF(16, 0, 10, 10), 9, kRed, true);
    };
}

void SelectArrow(QPainter& p)
{
    QPainterPath cursor;
    cursor.moveTo(8, 3);
    cursor.lineTo(8, 25);
    cursor.lineTo(13, 20);
    cursor.lineTo(17, 29);
    cursor.lineTo(21, 27);
    cursor.lineTo(17, 18);
    cursor.lineTo(24, 18);
    cursor.closeSubpath();
    p.setPen(Pen(kInk, 1.5));
    p.setBrush(Qt::white);
    p.drawPath(cursor);
}

void Hand(QPainter& p)
{
    // Four arrows out of the centre: the view is moved by hand.
    for (const QPointF& d : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)}) {
        p.setPen(Pen(kInk, 2));
        p.drawLine(QPointF(16, 16), QPointF(16, 16) + d * 9);
        ArrowHead(p, QPointF(16, 16) + d * 14, d.x(), d.y(), kInk);
    }
}

TPaint Speed(bool faster)
{
    return [faster](QPainter& p) {
        // Chevrons at x 6 and 15 are each 9 wide, so the second begins where the first one's tip
        // is.
        for (qreal x : {6.0, 15.0}) {
            QPainterPath chevron;
            chevron.moveTo(x, 9);
            chevron.lineTo(x + 9, 16);
            chevron.lineTo(x, 23);
            chevron.closeSubpath();
            p.fillPath(chevron, faster ? kGreen : kGrid);
        }
        Label(p, faster ? QStringLiteral("+") : QStringLiteral("−"), QRectF(20, 0, 12, 12), 12);
    };
}

void Point(QPainter& p)
{
    Dot(p, QPointF(14, 18), 4, kBlue);
    Label(p, QStringLiteral("A"), QRectF(16, 0, 16, 16), 13, kInk, true);
}

void Line(QPainter& p)
{
    p.setPen(Pen(kInk, 2));
    p.drawLine(6, 26, 26, 6);
    Dot(p, QPointF(6, 26), 3.5, kBlue);
    Dot(p, QPointF(26, 6), 3.5, kBlue);
}

void Circle(QPainter& p)
{
    p.setPen(Pen(kInk, 2));
    p.drawEllipse(QPointF(16, 16), 12, 12);
    Dot(p, QPointF(16, 16), 3, kBlue);
}

void PenStroke(QPainter& p)
{
    p.setPen(Pen(kRed, 2));
    QPainterPath stroke;
    stroke.moveTo(3, 27);
    stroke.cubicTo(8, 18, 12, 30, 16, 22);
    p.drawPath(stroke);
    p.setPen(Pen(kInk, 4));
    p.drawLine(QPointF(17, 20), QPointF(28, 6));
}

void Fill(QPainter& p)
{
    QPainterPath face;
    face.moveTo(5, 26);
    face.lineTo(16, 5);
    face.lineTo(27, 26);
    face.closeSubpath();
    p.fillPath(face, QColor(120, 170, 240));
    p.setPen(Pen(kInk, 1.5));
    p.drawPath(face);
}

void Solid(QPainter& p)
{
    p.setPen(Pen(kInk, 1.5));
    p.setBrush(QColor(200, 220, 250));
    p.drawRect(QRectF(5, 11, 15, 15));
    p.drawPolygon(QPolygonF({{5, 11}, {12, 4}, {27, 4}, {20, 11}}));
    p.drawPolygon(QPolygonF({{20, 11}, {27, 4}, {27, 19}, {20, 26}}));
    p.setBrush(Qt::NoBrush);
}

void Delete(QPainter& p)
{
    p.setPen(Pen(kRed, 4));
    p.drawLine(8, 8, 24, 24);
    p.drawLine(24, 8, 8, 24);
}

void Colours(QPainter& p)
{
    const QColor colours[] = {kRed, kGreen, kBlue, QColor(240, 190, 30)};
    // i % 2 picks the column and i / 2 the row: four 10-px squares at 5 and 17, with a 2-px gap.
    for (int i = 0; i < 4; ++i)
        p.fillRect(QRectF(5 + (i % 2) * 12, 5 + (i / 2) * 12, 10, 10), colours[i]);
}

void List(QPainter& p)
{
    // y takes 8, 16 and 24, giving three list rows.
    for (int y = 8; y <= 24; y += 8) {
        Dot(p, QPointF(7, y), 2.5, kBlue);
        p.setPen(Pen(kInk, 2));
        p.drawLine(12, y, 27, y);
    }
}

void Book(QPainter& p)
{
    p.setPen(Pen(kInk, 1.5));
    p.setBrush(QColor(250, 230, 160));
    p.drawRect(QRectF(6, 4, 20, 24));
    p.setBrush(Qt::NoBrush);
    Label(p, QStringLiteral("?"), QRectF(6, 4, 20, 24), 16, kBlue);
}

const std::map<QString, TPaint>& Painters()
{
    // A function-local static is built once, on the first call. C++ makes that first
    // initialisation thread-safe.
    static const std::map<QString, TPaint> painters{
        {"font-add", [](QPainter& p) { Label(p, "A+", QRectF(0, 0, 32, 32), 15); }},
        {"font-reduce", [](QPainter& p) { Label(p, "A−", QRectF(0, 0, 32, 32), 12); }},
        {"grid-show", [](QPainter& p) { Grid(p, Qt::SolidLine); }},
        {"grid-align",
         [](QPainter& p) {
             Grid(p, Qt::SolidLine);
             Dot(p, QPointF(16, 16), 4, kRed);
         }},
        {"grid-hide", [](QPainter& p) { Grid(p, Qt::DotLine); }},
        {"2d", ViewMode({})},
        {"3d-zup", ViewMode("z")},
        {"3d-yup", ViewMode("y")},
        {"zoom-in", Magnifier("+")},
        {"zoom-out", Magnifier("−")},
        {"unzoom", Magnifier("1")},
        {"left", Arrow(-1, 0)},
        {"right", Arrow(1, 0)},
        {"up", Arrow(0, -1)},
        {"down", Arrow(0, 1)},
        {"hand", Hand},
        {"speed-up", Speed(true)},
        {"speed-down", Speed(false)},
        {"object-list", List},
        {"example", Book},
        {"select", SelectArrow},
        {"point", Point},
        {"line", Line},
        {"circle", Circle},
        {"text", [](QPainter& p) { Label(p, "A", QRectF(0, 0, 32, 32), 22, kBlue, true); }},
        {"pen", PenStroke},
        {"fill", Fill},
        {"fx", [](QPainter& p) { Label(p, "f(x)", QRectF(0, 0, 32, 32), 11, kInk, true); }},
        {"solid", Solid},
        {"delete", Delete},
        {"colour", Colours},
    };
    return painters;
}

} // namespace

QIcon ToolIcon(const QString& name)
{
    const auto found = Painters().find(name);
    // An unknown name returns a null QIcon without allocating a pixmap.
    if (found == Painters().end())
        return {};
    QPixmap pixmap(kSize, kSize);
    // A new QPixmap's contents are undefined, so it is cleared to transparent before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    found->second(painter);
    return QIcon(pixmap);
}
