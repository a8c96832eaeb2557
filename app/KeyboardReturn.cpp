/*
 * Captures, at construction, the window holding the keyboard and its focused widget; Parent offers
 * that window as a parent while it is visible, and GiveBack reactivates it and restores the focus.
 */
#include "app/KeyboardReturn.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

TKeyboardReturn::TKeyboardReturn(QWidget* window)
    : FFallback(window), FWindow(window ? window->window() : nullptr)
{
    QWidget* active = QApplication::activeModalWidget();
    if (!active)
        active = QApplication::activeWindow();
    // Only a visible dialog other than a message box replaces the given widget's window.
    if (active && active != FWindow && active->isVisible() && qobject_cast<QDialog*>(active) &&
        !qobject_cast<QMessageBox*>(active))
        FWindow = active;
    if (!FWindow)
        return;
    QWidget* focus = QApplication::focusWidget();
    FFocus = focus && focus->window() == FWindow ? focus : FWindow->focusWidget();
}

QWidget* TKeyboardReturn::Parent() const
{
    return FWindow && FWindow->isVisible() ? FWindow.data() : FFallback.data();
}

void TKeyboardReturn::GiveBack() const
{
    if (!FWindow || !FWindow->isVisible()) {
        // Walks up from the window through its parents to the first visible window and activates
        // it.
        for (QWidget* owner = FWindow ? FWindow.data() : FFallback.data(); owner;
             owner = owner->parentWidget())
            if (owner->window()->isVisible()) {
                owner->window()->activateWindow();
                return;
            }
        return;
    }
    FWindow->activateWindow();
    if (FFocus && FFocus->window() == FWindow && FFocus->isVisible() && FFocus->isEnabled())
        FFocus->setFocus(Qt::OtherFocusReason);
}
