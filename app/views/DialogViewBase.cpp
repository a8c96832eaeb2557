#include "app/views/DialogViewBase.h"

#include "dialogs/Dialog.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace {

// Typing into a field that shows a value replaces it.
void SelectAll(QWidget* field)
{
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
        spin->selectAll();
    // Not the text of an editable list: there a selection is the list's completion, which
    // Enter would take in place of pressing "确定".
}

} // namespace

TDialogViewBase::TDialogViewBase(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

void TDialogViewBase::KeepOnScreen(QWidget* window)
{
    const QRect frame = window->frameGeometry();
    QScreen* holder = nullptr;
    qint64 most = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry().intersected(frame);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > most) {
            most = area;
            holder = screen;
        }
    }
    if (!holder)
        holder =
            window->parentWidget() ? window->parentWidget()->window()->screen() : window->screen();
    if (!holder)
        return;
    const QRect area = holder->availableGeometry();
    QPoint shift;
    if (frame.right() > area.right())
        shift.setX(area.right() - frame.right());
    if (frame.left() + shift.x() < area.left())
        shift.setX(area.left() - frame.left());
    if (frame.bottom() > area.bottom())
        shift.setY(area.bottom() - frame.bottom());
    if (frame.top() + shift.y() < area.top())
        shift.setY(area.top() - frame.top());
    if (!shift.isNull())
        window->move(window->pos() + shift);
}

QWidget* TDialogViewBase::FirstShown(std::initializer_list<QWidget*> fields)
{
    for (QWidget* field : fields)
        if (field && field->isVisible() && field->isEnabled())
            return field;
    return nullptr;
}

void TDialogViewBase::SetOkCancel(QPushButton* ok, QPushButton* cancel)
{
    FCancel = cancel;
    if (ok)
        ok->setDefault(true);
}

void TDialogViewBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The window system showing it again (after it was minimised) changes nothing.
    if (event->spontaneous())
        return;
    KeepOnScreen(this);
    for (QComboBox* box : findChildren<QComboBox*>())
        if (box->isEditable())
            box->installEventFilter(this);
    if (QWidget* first = FirstField()) {
        first->setFocus(Qt::OtherFocusReason);
        SelectAll(first);
    }
    if (QWidget* active = QApplication::activeWindow(); active && active != this)
        FOpener = active;
    activateWindow();
}

void TDialogViewBase::setVisible(bool visible)
{
    // The window it was opened over takes the keyboard back, so that the keys go on
    // working there at once (without a window manager to hand it on, no window would have
    // it). Only when this one had it: a dialog hidden in the background takes nothing.
    const bool hiding = !visible && isVisible();
    const bool handBack = hiding && isActiveWindow();
    QDialog::setVisible(visible);
    if (hiding && FPresenter && !FPresenter->Closed())
        FPresenter->Close();
    if (!handBack)
        return;
    QWidget* owner = FOpener;
    if (!owner || !owner->isVisible())
        owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (owner && owner->isVisible())
        owner->activateWindow();
}

bool TDialogViewBase::eventFilter(QObject* watched, QEvent* event)
{
    // An editable list selects its text when it takes the focus, and Enter on a selection
    // only takes it as the list's completion: the text stays, and Enter goes on to "确定".
    if (event->type() == QEvent::KeyPress)
        if (auto* box = qobject_cast<QComboBox*>(watched); box && box->lineEdit()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !box->view()->isVisible())
                box->lineEdit()->deselect();
        }
    return QDialog::eventFilter(watched, event);
}

void TDialogViewBase::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        if (FCancel && FCancel->isVisible() && FCancel->isEnabled())
            FCancel->click();
        else
            close();
        return;
    }
    QDialog::keyPressEvent(event);
}
