// The main window's keyboard table. Every key press meant for the main window reaches
// it (after the menu shortcuts) and is consumed, whether the table has it or not.

#include "app/MainForm.h"

#include <QAction>
#include <QKeyEvent>

namespace {

using TCommand = std::function<void(TMainForm&)>;

constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
// The modifiers a key must match; the keypad flag counts only where an entry asks for it.
constexpr Qt::KeyboardModifiers kMatched =
    Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;

struct TKey {
    int Key;
    Qt::KeyboardModifiers Modifiers;
    TCommand Command;
};

TCommand Click(TToolButton* TMainForm::*button)
{
    return [button](TMainForm& f) { (f.*button)->click(); };
}

// Runs the menu item of that name once its command exists.
TCommand Trigger(const char* name)
{
    return [name](TMainForm& f) {
        if (QAction* action = f.Action(QLatin1String(name)); action && action->isEnabled())
            action->trigger();
    };
}

void LeaveFullScreen(TMainForm& f)
{
    if (f.isFullScreen())
        f.Action(QStringLiteral("ID_VIEW_FULLSCREEN"))->trigger();
}

const TKey kKeys[] = {
    {Qt::Key_Delete, {}, Click(&TMainForm::DeleteObject)},
    {Qt::Key_Plus, Qt::KeypadModifier, Click(&TMainForm::SpeedUpBtn)},
    {Qt::Key_Minus, Qt::KeypadModifier, Click(&TMainForm::SpeedDownBtn)},
    {Qt::Key_Return, {}, &TMainForm::ReleaseNavigationButtons},
    {Qt::Key_Enter, Qt::KeypadModifier, &TMainForm::ReleaseNavigationButtons},
    {Qt::Key_Left, {}, Click(&TMainForm::TurnLeftBtn)},
    {Qt::Key_Up, {}, Click(&TMainForm::TurnUpBtn)},
    {Qt::Key_Right, {}, Click(&TMainForm::TurnRightBtn)},
    {Qt::Key_Down, {}, Click(&TMainForm::TurnDownBtn)},
    {Qt::Key_PageUp, {}, Click(&TMainForm::ZoomInBtn)},
    {Qt::Key_PageDown, {}, Click(&TMainForm::ZoomOutBtn)},
    {Qt::Key_End, {}, Click(&TMainForm::UnZoomBtn)},
    {Qt::Key_Escape, {}, LeaveFullScreen},
    {Qt::Key_F11, {}, LeaveFullScreen},
    {Qt::Key_V, kCtrl, Trigger("PasteN")},
    {Qt::Key_C, kCtrl, Trigger("CopyN")},
    {Qt::Key_Z, kCtrl, Trigger("ID_EDIT_Undo")},
    {Qt::Key_Z, kCtrlShift, Trigger("ID_EDIT_REDO")},
};

bool Matches(const TKey& entry, const QKeyEvent& key)
{
    const Qt::KeyboardModifiers held = key.modifiers();
    return entry.Key == key.key() && (held & kMatched) == (entry.Modifiers & kMatched) &&
           (!(entry.Modifiers & Qt::KeypadModifier) || (held & Qt::KeypadModifier));
}

} // namespace

void TMainForm::KeyDown(const QKeyEvent& key)
{
    // A disabled button stays disabled for its key too.
    for (const TKey& entry : kKeys)
        if (Matches(entry, key)) {
            RunCommand([&] { entry.Command(*this); });
            return;
        }
}
