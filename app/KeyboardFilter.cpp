/*
 * Every key event in the application passes through eventFilter: Track updates the held X, Y, Z
 * and Ctrl flags from presses and releases alike, whatever widget receives them, and only a press
 * that ForMainWindow accepts is handed to the callback and consumed.
 */
#include "app/KeyboardFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

TKeyboardFilter::TKeyboardFilter(QWidget* window, std::function<void(const QKeyEvent&)> onKey)
    : FWindow(window), FOnKey(std::move(onKey))
{
    // An application-wide filter sees each object's events before the object itself does, dialogs
    // included.
    qApp->installEventFilter(this);
}

TKeyboardFilter::~TKeyboardFilter()
{
    // Removing it stops the application calling into this destroyed object.
    qApp->removeEventFilter(this);
}

bool TKeyboardFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const bool down = event->type() == QEvent::KeyPress;
        Track(key, down);
        // Releases, and presses meant for other windows, go on to their widget; they were only
        // tracked.
        if (!down || !ForMainWindow(watched))
            return false;
        // A held key repeats its press; the table acts on the first one only.
        if (!key.isAutoRepeat())
            FOnKey(key);
        return true;
    }
    case QEvent::ApplicationDeactivate:
        // Releases made elsewhere never arrive.
        FHeld = {};
        return false;
    default:
        return false;
    }
}

void TKeyboardFilter::Track(const QKeyEvent& key, bool down)
{
    switch (key.key()) {
    case Qt::Key_X:
        FHeld.X = down;
        break;
    case Qt::Key_Y:
        FHeld.Y = down;
        break;
    case Qt::Key_Z:
        FHeld.Z = down;
        break;
    case Qt::Key_Control:
        FHeld.Ctrl = down;
        break;
    default:
        break;
    }
}

bool TKeyboardFilter::ForMainWindow(QObject* watched) const
{
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return widget && widget->window() == FWindow && FWindow->isActiveWindow() &&
           !QApplication::activePopupWidget();
}
