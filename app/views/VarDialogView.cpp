/*
 * Shows a modeless form for editing one page variable: its animation window, name, minimum,
 * maximum, controller and decimal places. The widgets do not hold the data themselves. Before each
 * action, ToState copies the editable fields into the presenter's State; the presenter call
 * follows, and FromState copies State back, title included. A timer asks the presenter every few
 * hundred milliseconds whether to stay open. The window registers with the pick router each time
 * it is shown and unregisters only when it is destroyed, which closing triggers because of
 * WA_DeleteOnClose.
 */
#include "app/views/VarDialogView.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// How often an edit dialog looks whether its variable is still there.
constexpr int kCheckMs = 300;

// The parent takes ownership of the edit. The object name lets the field be looked up by name
// later.
QLineEdit* NamedEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

} // namespace

TVarDialogView::TVarDialogView(QWidget* parent, TDialogServices& services, TPickRouter& router,
                               std::function<void()> afterCommit)
    : TDialogViewBase(parent), FDialog(services), FRouter(router),
      FAfterCommit(std::move(afterCommit))
{
    setObjectName(QStringLiteral("AddVarForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    // The dialog takes the size of its contents and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    auto* window = new QHBoxLayout;
    FEditMin = NamedEdit(this, "EditMin");
    FEditMax = NamedEdit(this, "EditMax");
    FEditMin->setToolTip(QStringLiteral("动画控制器值在此范围内时变量受控制"));
    FEditMax->setToolTip(FEditMin->toolTip());
    window->addWidget(FEditMin);
    window->addWidget(new QLabel(QStringLiteral("至"), this));
    window->addWidget(FEditMax);
    window->addWidget(new QLabel(QStringLiteral("（0～1）"), this));
    form->addRow(QStringLiteral("动画时段"), window);

    auto* name = new QHBoxLayout;
    FEdit1 = NamedEdit(this, "Edit1");
    name->addWidget(FEdit1);
    for (const QString& letter : TVarDialog::Letters()) {
        auto* button = new QToolButton(this);
        button->setText(letter);
        // With no focus, a click leaves the caret in the name edit. The lambda calls ToState first
        // so the presenter sees text that was typed but not yet committed, and FromState
        // afterwards shows what Letter changed.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, letter] {
            ToState();
            FDialog.Letter(letter);
            FromState();
        });
        name->addWidget(button);
    }
    form->addRow(QStringLiteral("变量名"), name);
    FEdit2 = NamedEdit(this, "Edit2");
    FEdit2->setToolTip(QStringLiteral("变量最小值"));
    form->addRow(QStringLiteral("最小值"), FEdit2);
    FEdit3 = NamedEdit(this, "Edit3");
    FEdit3->setToolTip(QStringLiteral("变量最大值"));
    form->addRow(QStringLiteral("最大值"), FEdit3);
    FEdit4 = NamedEdit(this, "Edit4");
    // ToState never reads this field, so the controller's name reaches it only from the
    // presenter's State, for instance after SetSelectObj.
    FEdit4->setReadOnly(true);
    form->addRow(QStringLiteral("动画控制器"), FEdit4);
    FDigit = new QSpinBox(this);
    FDigit->setObjectName(QStringLiteral("SpinEdit1"));
    // setValue in FromState clamps a State digit outside 0..kMaxDigit into this range.
    FDigit->setRange(0, TVarDialog::kMaxDigit);
    form->addRow(QStringLiteral("小数位"), FDigit);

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
    connect(ok, &QPushButton::clicked, this, &TVarDialogView::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);

    // The timer is parented to the dialog and dies with it. When Refresh returns false, close()
    // runs, and WA_DeleteOnClose then frees the view.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] {
        if (!FDialog.Refresh())
            close();
    });
    timer->start(kCheckMs);
}

TVarDialogView::~TVarDialogView()
{
    // hideEvent only clears Visible, so a hidden dialog stays registered until it is destroyed.
    FRouter.Unregister(TPickSlot::Var, this);
}

void TVarDialogView::Show(TDVar* var)
{
    FDialog.Show(var);
    FromState();
    show();
}

QWidget* TVarDialogView::FirstField() const
{
    return FEdit1; // the name
}

void TVarDialogView::SetSelectObj(TShapeObj* Obj)
{
    ToState();
    FDialog.SetSelectObj(Obj);
    FromState();
}

void TVarDialogView::showEvent(QShowEvent* event)
{
    FDialog.Visible = true;
    FRouter.Register(TPickSlot::Var, this);
    TDialogViewBase::showEvent(event);
}

void TVarDialogView::hideEvent(QHideEvent* event)
{
    FDialog.Visible = false;
    TDialogViewBase::hideEvent(event);
}

void TVarDialogView::Ok()
{
    ToState();
    const bool committed = FDialog.Commit();
    // The fields are refreshed whether or not the commit succeeded. The callback runs only on
    // success, and the dialog closes only when the presenter reports Closed.
    FromState();
    if (committed && FAfterCommit)
        FAfterCommit();
    if (FDialog.Closed())
        close();
}

void TVarDialogView::ToState()
{
    TVarDialogState& s = FDialog.State;
    s.EditMin = FEditMin->text();
    s.EditMax = FEditMax->text();
    s.Edit1 = FEdit1->text();
    s.Edit2 = FEdit2->text();
    s.Edit3 = FEdit3->text();
    s.Digit = FDigit->value();
}

void TVarDialogView::FromState()
{
    const TVarDialogState& s = FDialog.State;
    setWindowTitle(s.Caption);
    FEditMin->setText(s.EditMin);
    FEditMax->setText(s.EditMax);
    FEdit1->setText(s.Edit1);
    FEdit2->setText(s.Edit2);
    FEdit3->setText(s.Edit3);
    FEdit4->setText(s.Edit4);
    FDigit->setValue(s.Digit);
}
