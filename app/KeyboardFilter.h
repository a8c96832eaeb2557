#pragma once
// The main window's keyboard: an application-wide event filter that keeps track of
// the keys held for the drag constraints (X, Y, Z, Ctrl) and hands every key press
// meant for the main window, while it is the active window and no popup menu is
// open, to the main window's keyboard table, which consumes it. Menu shortcuts have
// acted before (they are matched ahead of the key press); dialogs get their keys.

#include "interaction/HeldKeys.h"

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

class TKeyboardFilter : public QObject {
public:
    // Installs itself on the application; window must outlive it.
    TKeyboardFilter(QWidget* window, std::function<void(const QKeyEvent&)> onKey);
    ~TKeyboardFilter() override;

    const THeldKeys& Held() const { return FHeld; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Track(const QKeyEvent& key, bool down);
    bool ForMainWindow(QObject* watched) const;

    QWidget* FWindow;
    std::function<void(const QKeyEvent&)> FOnKey;
    THeldKeys FHeld;
};
