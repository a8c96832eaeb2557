/*
 * Edits a value button: whether it jumps or animates to a stop value, which controller or variable
 * it drives and its caption. The window is modeless and deletes itself on close. While shown it is
 * registered with the pick router under TPickSlot::Button, and a timer polls the presenter every
 * kCheckMs and closes the window once Refresh fails. Each change follows ToState, a presenter
 * call, then FromState, with FSyncing masking the signals FromState sets off.
 */
#include "app/views/ButtonDialogView.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// How often an edit dialog looks whether its button is still there.
constexpr int kCheckMs = 300;

} // namespace

TButtonDialogView::TButtonDialogView(QWidget* parent, TDialogServices& services,
                                     TPickRouter& router, std::function<void()> afterCommit)
    : TDialogViewBase(parent), FDialog(services), FRouter(router),
      FAfterCommit(std::move(afterCommit))
{
    setObjectName(QStringLiteral("AddBottonForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Kept modeless so the drawing stays usable for picking the controller while the window is
    // open.
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* mode = new QHBoxLayout;
    FAtOnce = new QRadioButton(QStringLiteral("即时"), this);
    FAtOnce->setObjectName(QStringLiteral("RadioButton1"));
    FRun = new QRadioButton(QStringLiteral("动画至"), this);
    FRun->setObjectName(QStringLiteral("RadioButton2"));
    mode->addWidget(FAtOnce);
    mode->addWidget(FRun);
    layout->addLayout(mode);

    auto* form = new QFormLayout;
    layout->addLayout(form);
    FEdit2 = new QLineEdit(this);
    FEdit2->setObjectName(QStringLiteral("Edit2"));
    // Read-only: the controlled object comes from a pick, never from typing.
    FEdit2->setReadOnly(true);
    form->addRow(QStringLiteral("控制对象"), FEdit2);
    form->addRow(new QLabel(QStringLiteral("注：画板中选择\n动画控制器或变量"), this));
    auto* value = new QHBoxLayout;
    FEdit1 = new QLineEdit(this);
    FEdit1->setObjectName(QStringLiteral("Edit1"));
    FLabel6 = new QLabel(this);
    FLabel6->setObjectName(QStringLiteral("Label6"));
    value->addWidget(FEdit1);
    value->addWidget(FLabel6);
    form->addRow(QStringLiteral("停止值"), value);
    FEditCaption = new QLineEdit(this);
    FEditCaption->setObjectName(QStringLiteral("EditCaption"));
    form->addRow(QStringLiteral("按钮文字"), FEditCaption);
    // Sends each keystroke in the stop value to the presenter at once, which may change Label6 and
    // other fields. setText in FromState also fires textChanged, hence the FSyncing check.
    connect(FEdit1, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (FSyncing)
            return;
        ToState();
        FDialog.SetValueText(text);
        FromState();
    });

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("BitBtnOk"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    SetOkCancel(ok, cancel);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TButtonDialogView::Ok);
    // Cancel only closes; with WA_DeleteOnClose that also deletes the window.
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);

    auto* timer = new QTimer(this);
    // Once Refresh returns false the window closes on the next tick, at most about 300 ms later;
    // the timer is a child of the window and dies with it.
    connect(timer, &QTimer::timeout, this, [this] {
        if (!FDialog.Refresh())
            close();
    });
    timer->start(kCheckMs);
}

TButtonDialogView::~TButtonDialogView()
{
    // Removes the router entry added in showEvent here, while the window still exists; hiding
    // leaves it in place.
    FRouter.Unregister(TPickSlot::Button, this);
}

void TButtonDialogView::Show(TDButtonValue* button)
{
    // Loads the button, fills the widgets, then shows the window; show returns at once because the
    // window is modeless.
    FDialog.Show(button);
    FromState();
    show();
}

QWidget* TButtonDialogView::FirstField() const
{
    return FEdit1; // the value; the controller is picked on the view
}

void TButtonDialogView::SetSelectObj(TShapeObj* Obj)
{
    // Saves typed text first so the pick does not lose it; FromState then shows the new control
    // object.
    ToState();
    FDialog.SetSelectObj(Obj);
    FromState();
}

void TButtonDialogView::showEvent(QShowEvent* event)
{
    FDialog.Visible = true;
    // Registers on every show; hideEvent only clears Visible and leaves the registration to the
    // destructor.
    FRouter.Register(TPickSlot::Button, this);
    TDialogViewBase::showEvent(event);
}

void TButtonDialogView::hideEvent(QHideEvent* event)
{
    FDialog.Visible = false;
    TDialogViewBase::hideEvent(event);
}

void TButtonDialogView::Ok()
{
    ToState();
    const bool committed = FDialog.Commit();
    FromState();
    if (committed && FAfterCommit)
        FAfterCommit();
    // The window stays open when the presenter is still open after Commit.
    if (FDialog.Closed())
        close();
}

void TButtonDialogView::ToState()
{
    TButtonDialogState& s = FDialog.State;
    s.AminateSetValue = FRun->isChecked();
    s.Edit1 = FEdit1->text();
    s.EditCaption = FEditCaption->text();
}

void TButtonDialogView::FromState()
{
    FSyncing = true;
    const TButtonDialogState& s = FDialog.State;
    // The title follows the state; next, checking the chosen radio unchecks the other, as both are
    // auto-exclusive children of this window.
    setWindowTitle(s.Caption);
    (s.AminateSetValue ? FRun : FAtOnce)->setChecked(true);
    FEdit2->setText(s.Edit2);
    // Rewrites the text only when it differs, so the sync started by the user's own typing does
    // not disturb the edit.
    if (FEdit1->text() != s.Edit1)
        FEdit1->setText(s.Edit1);
    FLabel6->setText(s.Label6);
    FEditCaption->setText(s.EditCaption);
    // The caption edit and the control-object field both take the state's font family and italic,
    // previewing the caption font.
    QFont font = FEditCaption->font();
    font.setFamily(s.CaptionFontName);
    font.setItalic(s.CaptionFontItalic);
    FEditCaption->setFont(font);
    FEdit2->setFont(font);
    FSyncing = false;
}
