#pragma once
// Qt's own windows (the file, colour, font and input dialogs, the message boxes) and the
// about splash take the keyboard while they are open, and on closing leave it to the window
// system, which without a window manager gives it to no window: Ctrl+S, Page Up or F11 in
// the main window, Enter or Esc in a dialog, would do nothing until a click. (The program's
// own dialogs hand it back themselves: TDialogViewBase::setVisible.)
//
// Each of those windows is opened through RunAndGiveKeyboardBack; a window that closes after
// the handler opening it has returned (a message box) keeps a TKeyboardReturn and calls
// GiveBack once it has closed.

#include <QPointer>
#include <QWidget>

#include <utility>

class TKeyboardReturn {
public:
    // Notes the window the user works in, for a window opened by window: the dialog that has
    // the keyboard (a refused "确定" raises its message there), else window's own window;
    // and the widget there that has the focus.
    explicit TKeyboardReturn(QWidget* window);

    // The parent of the window to open: the window noted while it is shown, else window.
    QWidget* Parent() const;
    // The window noted takes the keyboard back, in the widget that had it. When that window
    // has closed meanwhile (a dialog whose refused "确定" closed it, then raised the message),
    // the nearest window still shown it was opened over takes it: in the end the main window.
    void GiveBack() const;

private:
    QPointer<QWidget> FFallback;
    QPointer<QWidget> FWindow;
    QPointer<QWidget> FFocus;
};

// Runs run(parent), which opens a window modally over parent and returns once it has
// closed, then gives the keyboard back to the window the user worked in (also when run
// throws); returns what run returns.
template <class Run>
decltype(auto) RunAndGiveKeyboardBack(QWidget* window, Run&& run)
{
    struct TOnExit {
        TKeyboardReturn Back;
        ~TOnExit() { Back.GiveBack(); }
    };
    const TOnExit onExit{TKeyboardReturn(window)};
    return std::forward<Run>(run)(onExit.Back.Parent());
}
