#pragma once
// What every dialog window shares, whoever opens it (a menu command, a tool button, a double
// click on the view, another dialog):
// - it lies wholly on the screen that holds it, wherever it was placed (at a click, beside
//   the main window, at a designed place);
// - when it is shown it takes the keyboard, in the field the user fills first (a name, a
//   formula, a number); the text of a one-line field is selected, so typing replaces it;
// - Enter presses its "确定" (the default button) unless the field with the focus takes
//   Enter itself (a memo, a list), and Esc presses its "取消" (without one, Esc closes it as
//   its close box does);
// - when it closes (or is hidden) while it has the keyboard, the window it was opened over
//   takes the keyboard back;
// - when it closes, however it closes (its buttons, Esc, its close box), its presenter closes
//   with it, so that what the dialog changed at once is kept as an undo step.
// Each view names its first field and its two buttons; nothing more.

#include <QDialog>
#include <QPointer>

#include <initializer_list>

class QPushButton;
class TDialogPresenter;

class TDialogViewBase : public QDialog {
    Q_OBJECT
public:
    explicit TDialogViewBase(QWidget* parent, Qt::WindowFlags flags = {});

    // Hiding the window while it has the keyboard gives it to the window it was opened over;
    // hiding it closes its presenter.
    void setVisible(bool visible) override;

    // Moves window (a top-level widget) so that its frame lies wholly inside the available
    // area of the screen that holds the most of it (that of its parent's window when none
    // does).
    static void KeepOnScreen(QWidget* window);

protected:
    // The field the keyboard starts in each time the window is shown; null leaves Qt's
    // choice (the first widget that takes the focus).
    virtual QWidget* FirstField() const { return nullptr; }
    // The first of fields that is shown and enabled; null when none is.
    static QWidget* FirstShown(std::initializer_list<QWidget*> fields);
    // ok becomes the default button (Enter); Esc presses cancel, or closes the window when
    // cancel is null.
    void SetOkCancel(QPushButton* ok, QPushButton* cancel);
    // The presenter the window shows: it closes when the window does (TDialogPresenter::Close).
    void SetPresenter(TDialogPresenter& presenter) { FPresenter = &presenter; }

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Views that filter events of their own pass the others on to this one.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QPushButton> FCancel;
    TDialogPresenter* FPresenter = nullptr;
    // The window that had the keyboard when this one was shown (a dialog whose formula
    // builder this is, or the main window): it takes the keyboard back on closing.
    QPointer<QWidget> FOpener;
};
