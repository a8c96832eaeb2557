/*
 * Paints the splash window itself in paintEvent: a vertical gradient, a faint grid with a parabola
 * on the right, the title and version on the left and a thin border. Any mouse press closes it.
 * With WA_DeleteOnClose the widget is then deleted and the QPointer PreloadForm becomes null.
 * ShowPreloadFormModal checks that pointer to decide whether a new form must be built before
 * running it modally.
 */
#include "app/PreloadForm.h"

#include "app/KeyboardReturn.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

// QPointer turns null by itself when the form is deleted, so a stale pointer is never followed.
QPointer<TPreloadForm> PreloadForm;

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 240;

QFont SplashFont(int pixelSize, bool bold)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

TPreloadForm::TPreloadForm(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setToolTip(QStringLiteral("双击关闭"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Korvex"));
    setFixedSize(kWidth, kHeight);
}

QString TPreloadForm::VersionText()
{
    return QStringLiteral("版本 %1").arg(QCoreApplication::applicationVersion());
}

void TPreloadForm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(52, 108, 128));
    sky.setColorAt(1, QColor(26, 46, 60));
    // The gradient runs from the top edge to kHeight, so it spans the whole window.
    p.fillRect(rect(), sky);

    // A parabola over a small grid: what the program is for.
    p.setPen(QPen(QColor(255, 255, 255, 50), 1));
    for (int x = 250; x <= 400; x += 15)
        p.drawLine(x, 40, x, 200);
    for (int y = 40; y <= 200; y += 15)
        p.drawLine(250, y, 400, y);
    QPainterPath curve;
    // The loop makes 61 points with u from -3 to 3 in steps of 0.1. x runs from 259 to 391, inside
    // the grid's 250..400. y is 190 at u = 0 and 55 at both ends, so the curve is a U inside the
    // grid's 40..200.
    for (int i = 0; i <= 60; ++i) {
        const double u = (i - 30) / 10.0;
        const QPointF point(325 + u * 22, 190 - u * u * 15);
        // The first point starts the path and every later one extends it.
        i == 0 ? curve.moveTo(point) : curve.lineTo(point);
    }
    p.setPen(QPen(QColor(255, 210, 80), 3));
    p.drawPath(curve);

    p.setPen(Qt::white);
    p.setFont(SplashFont(44, true));
    p.drawText(QRect(30, 60, 220, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Korvex"));
    p.setFont(SplashFont(15, false));
    p.drawText(QRect(32, 125, 220, 24), Qt::AlignLeft | Qt::AlignVCenter, VersionText());
    p.setPen(QColor(255, 255, 255, 120));
    // Shrinking by one pixel on the right and bottom keeps the outline inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TPreloadForm::mousePressEvent(QMouseEvent*)
{
    close();
}

void ShowPreloadFormModal(QWidget* parent)
{
    RunAndGiveKeyboardBack(parent, [](QWidget* over) {
        if (!PreloadForm)
            PreloadForm = new TPreloadForm(over);
        PreloadForm->exec();
    });
}
