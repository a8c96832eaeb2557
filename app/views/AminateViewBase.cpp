/*
 * Implements the shared window behaviour. The constructor makes the window modeless and deleted on
 * close, and starts a 300 ms timer that runs Check. Open loads the presenter's state into the
 * widgets and closes at once when the presenter is already closed; otherwise it takes the pick
 * slot and shows the window. The widget helpers route their clicks through Act or Commit, so the
 * widget state reaches the presenter before each action and returns after it.
 */
#include "app/views/AminateViewBase.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// How often a window looks whether the page still holds what it shows.
constexpr int kCheckMs = 300;
// The designed place of the animation windows.
constexpr int kDesignedLeft = 20;
constexpr int kDesignedTop = 350;
// A read-only field of a name is at least this wide.
constexpr int kNameFieldWidth = 220;

} // namespace

TAminateViewBase::TAminateViewBase(QWidget* parent, TPickRouter& router,
                                   std::optional<TPickSlot> slot, std::function<void()> afterChange)
    : TDialogViewBase(parent), FRouter(router), FSlot(slot), FAfterChange(std::move(afterChange))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFont(QFont(QStringLiteral("微软雅黑")));
    // The timer is parented to the window, so it is deleted with it. It starts at once, before
    // Open shows anything.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &TAminateViewBase::Check);
    timer->start(kCheckMs);
}

TAminateViewBase::~TAminateViewBase()
{
    // FListener is set only when a slot exists and Open registered, so only a registered window
    // unregisters.
    if (FListener && FSlot)
        FRouter.Unregister(*FSlot, this);
}

bool TAminateViewBase::ListensNow() const
{
    // A hidden window takes no picks even while it still holds its slot.
    return FListener && isVisible() && FListener->ListensNow();
}

void TAminateViewBase::SetSelectObj(TShapeObj* Obj)
{
    if (FListener)
        Act([&] { FListener->SetSelectObj(Obj); });
}

void TAminateViewBase::Open(bool designedPlace)
{
    // The widgets are filled first, so a presenter that is already closed never gets the slot or
    // is shown.
    FromState();
    if (Presenter().Closed()) {
        close();
        return;
    }
    // Each Open chooses the listener again and takes the slot only when the presenter takes picks.
    FListener = FSlot ? Listener() : nullptr;
    if (FListener)
        FRouter.Register(*FSlot, this);
    if (designedPlace)
        move(kDesignedLeft, kDesignedTop);
    show();
}

void TAminateViewBase::showEvent(QShowEvent* event)
{
    SetVisibleFlag(true);
    TDialogViewBase::showEvent(event);
}

void TAminateViewBase::hideEvent(QHideEvent* event)
{
    SetVisibleFlag(false);
    TDialogViewBase::hideEvent(event);
}

void TAminateViewBase::Check()
{
    // Widgets go to the state before the refresh, so pending edits are not overwritten. The
    // refreshed state then comes back.
    ToState();
    const bool open = PresenterRefresh();
    FromState();
    if (!open)
        close();
}

QLineEdit* TAminateViewBase::AddEdit(QBoxLayout* layout, const char* name, int width)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    // A width of 0 or less leaves the field free to size. AddCtrlRow passes 0.
    if (width > 0)
        edit->setFixedWidth(width);
    layout->addWidget(edit);
    return edit;
}

QPushButton* TAminateViewBase::AddButton(QBoxLayout* layout, const QString& text, const char* name)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(name));
    // With autoDefault off, Enter in a line edit does not press a button of this dialog.
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

void TAminateViewBase::SetText(QLineEdit* edit, const QString& text)
{
    // QLineEdit::setText resets the cursor and the undo history, so an unchanged text is left
    // alone on each 300 ms check.
    if (edit->text() != text)
        edit->setText(text);
}

QLineEdit* TAminateViewBase::AddCtrlRow(QBoxLayout* layout, const QString& label,
                                        std::function<void()> add)
{
    layout->addWidget(new QLabel(label, this));
    QLineEdit* edit = AddEdit(layout, "EditAminateCtrl", 0);
    edit->setReadOnly(true);
    // The field only displays. The row changes only through its button.
    edit->setEnabled(false);
    QPushButton* button = AddButton(layout, QStringLiteral("新增"), "AddAminateCtrl");
    // changesPage is true, so afterChange runs after the add.
    connect(button, &QPushButton::clicked, this, [this, add] { Act(add, true); });
    return edit;
}

QLineEdit* TAminateViewBase::Edit(const char* name, bool readOnly)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(readOnly);
    // Read-only fields show names and prompts, so they get a minimum width.
    if (readOnly)
        edit->setMinimumWidth(kNameFieldWidth);
    return edit;
}

QLabel* TAminateViewBase::NewCtrlLink(std::function<void()> add)
{
    auto* link = new QLabel(QStringLiteral("<a href=\"new\">新增</a>"), this);
    link->setObjectName(QStringLiteral("NewCtrlLink"));
    connect(link, &QLabel::linkActivated, this, [this, add] { Act(add, true); });
    return link;
}

void TAminateViewBase::AddOkCancel(QVBoxLayout* layout, std::function<bool()> commit)
{
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    // The leading stretch pushes both buttons to the right.
    row->addStretch();
    QPushButton* ok = AddButton(row, QStringLiteral("确定"), "BitBtnOk");
    QPushButton* cancel = AddButton(row, QStringLiteral("取消"), "BitBtnCancel");
    SetOkCancel(ok, cancel);
    connect(ok, &QPushButton::clicked, this, [this, commit] { Commit(commit); });
    // Cancel closes without ToState, so unsaved widget edits are dropped.
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}
