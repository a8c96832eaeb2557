/*
 * Builds two modeless edit windows that share small helpers: one for an integral region and one
 * for a ruled surface. Both follow the same cycle: widgets into the presenter's State, one
 * presenter call such as a bind, a mode change or Commit, then State back into the widgets. Both
 * are deleted on close and polled by a timer that closes them once Refresh fails, and Show moves
 * both to the fixed position kLeft, kTop. The region window additionally registers with a
 * TPickRouter each time it is shown and unregisters when destroyed, records in State.Focus which
 * bound field has the focus, and reloads its widgets from State on every timer tick.
 */
#include "app/views/SurfaceDialogViews.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// How often an edit dialog looks whether its object is still there.
constexpr int kCheckMs = 300;
// Where both windows stand each time they are shown.
constexpr int kLeft = 0;
// Window position given to move() on each Show, so a window the user dragged away returns there
// next time.
constexpr int kTop = 380;

// Bound fields are read-only: their text comes from the presenter's bind results, never from
// typing.
QLineEdit* ReadOnlyField(QWidget* parent, const QString& name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setMinimumWidth(160);
    return edit;
}

// "确定" and "取消" in a row; OK runs ok, Cancel closes the dialog.
QHBoxLayout* OkCancel(QDialog* dialog, const std::function<void()>& ok)
{
    // Both buttons are children of dialog with fixed object names, which is how the constructors
    // find them again with findChild for SetOkCancel.
    auto* row = new QHBoxLayout;
    auto* okButton = new QPushButton(QStringLiteral("确定"), dialog);
    okButton->setObjectName(QStringLiteral("BitBtnOk"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), dialog);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    // dialog is the connection context, so the ok callback is disconnected when the dialog is
    // destroyed.
    QObject::connect(okButton, &QPushButton::clicked, dialog, ok);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::close);
    row->addStretch();
    row->addWidget(okButton);
    row->addWidget(cancel);
    return row;
}

} // namespace

// --- integral region

TIntegralRegionDialogView::TIntegralRegionDialogView(QWidget* parent, TDialogServices& services,
                                                     TPickRouter& router,
                                                     std::function<void()> afterCommit)
    : TDialogViewBase(parent), FDialog(services), FRouter(router),
      FAfterCommit(std::move(afterCommit))
{
    setObjectName(QStringLiteral("JiFenYinYingform"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* modes = new QHBoxLayout;
    FUpDown = new QRadioButton(QStringLiteral("上下界"), this);
    FUpDown->setObjectName(QStringLiteral("RadioButton1"));
    FLeftRight = new QRadioButton(QStringLiteral("左右界"), this);
    FLeftRight->setObjectName(QStringLiteral("RadioButton2"));
    FFill = new QCheckBox(QStringLiteral("填充"), this);
    FFill->setObjectName(QStringLiteral("CheckBox2"));
    modes->addWidget(FUpDown);
    modes->addWidget(FLeftRight);
    modes->addWidget(FFill);
    layout->addLayout(modes);
    // toggled fires for the button turning off as well; reacting only to the one turning on runs
    // ChooseMode once per switch.
    connect(FUpDown, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Act([&] { FDialog.ChooseMode(true); });
    });
    connect(FLeftRight, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Act([&] { FDialog.ChooseMode(false); });
    });

    auto* grid = new QGridLayout;
    const char* const names[] = {"EditTop", "EditBottom", "EditLeft", "EditRight"};
    // Index i ties together the label, field, FocusIn tracking and Bind(TRegionRow(i)); the object
    // names are listed in the same order.
    for (int i = 0; i < 4; ++i) {
        FLabels[i] = new QLabel(this);
        FFields[i] = ReadOnlyField(this, QString::fromLatin1(names[i]));
        // The filter lets eventFilter record which bound field gained focus.
        FFields[i]->installEventFilter(this);
        auto* bind = new QPushButton(QStringLiteral("绑定"), this);
        // NoFocus keeps the focus, and so State.Focus, on the bound field while its bind button is
        // clicked.
        bind->setFocusPolicy(Qt::NoFocus);
        connect(bind, &QPushButton::clicked, this,
                [this, i] { Act([&] { FDialog.Bind(TRegionRow(i)); }); });
        grid->addWidget(FLabels[i], i, 0);
        grid->addWidget(FFields[i], i, 1);
        grid->addWidget(bind, i, 2);
    }
    layout->addLayout(grid);
    auto* count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("等分数："), this));
    FN = new QLineEdit(this);
    FN->setObjectName(QStringLiteral("Edit1"));
    FAuto = new QCheckBox(QStringLiteral("自动"), this);
    FAuto->setObjectName(QStringLiteral("CheckBox1"));
    count->addWidget(FN);
    count->addWidget(FAuto);
    layout->addLayout(count);
    layout->addLayout(OkCancel(this, [this] { Ok(); }));
    SetOkCancel(findChild<QPushButton*>(QStringLiteral("BitBtnOk")),
                findChild<QPushButton*>(QStringLiteral("BitBtnCancel")));

    auto* timer = new QTimer(this);
    // Unlike the ruled-surface window, every tick also reloads the widgets, so State changes made
    // by the presenter between ticks appear without a user action.
    connect(timer, &QTimer::timeout, this, [this] {
        if (!FDialog.Refresh())
            close();
        else
            FromState();
    });
    timer->start(kCheckMs);
}

TIntegralRegionDialogView::~TIntegralRegionDialogView()
{
    // Unregisters so the router is not left pointing at a deleted window; registration happens in
    // showEvent.
    FRouter.Unregister(TPickSlot::IntegralRegion, this);
}

QWidget* TIntegralRegionDialogView::FirstField() const
{
    // The first bound: a curve picked on the view goes to the field with the focus.
    return FFields[0];
}

void TIntegralRegionDialogView::Show(TDPlaneJiFen* region)
{
    FDialog.Show(region);
    FromState();
    move(kLeft, kTop);
    show();
}

bool TIntegralRegionDialogView::eventFilter(QObject* watched, QEvent* event)
{
    // Only FocusIn on one of the four bound fields changes State.Focus; the event is always passed
    // on to the base class.
    if (event->type() == QEvent::FocusIn)
        for (int i = 0; i < 4; ++i)
            if (watched == FFields[i])
                FDialog.State.Focus = TRegionRow(i);
    return TDialogViewBase::eventFilter(watched, event);
}

void TIntegralRegionDialogView::showEvent(QShowEvent* event)
{
    // Visible mirrors whether the window is shown, and the window registers for picks each time it
    // appears.
    FDialog.Visible = true;
    FRouter.Register(TPickSlot::IntegralRegion, this);
    TDialogViewBase::showEvent(event);
}

void TIntegralRegionDialogView::hideEvent(QHideEvent* event)
{
    FDialog.Visible = false;
    TDialogViewBase::hideEvent(event);
}

void TIntegralRegionDialogView::Ok()
{
    ToState();
    const bool committed = FDialog.Commit();
    FromState();
    if (committed && FAfterCommit)
        FAfterCommit();
    if (FDialog.Closed())
        close();
}

void TIntegralRegionDialogView::ToState()
{
    TIntegralRegionState& s = FDialog.State;
    s.UpDown = FUpDown->isChecked();
    s.Fill = FFill->isChecked();
    s.AutoN = FAuto->isChecked();
    s.NText = FN->text();
}

void TIntegralRegionDialogView::FromState()
{
    const TIntegralRegionState& s = FDialog.State;
    setWindowTitle(s.Caption);
    // Blocking both radio buttons keeps their toggled handlers from calling ChooseMode again while
    // State is written back; the blockers release at scope end.
    const QSignalBlocker a(FUpDown), b(FLeftRight);
    FUpDown->setChecked(s.UpDown);
    FLeftRight->setChecked(!s.UpDown);
    FFill->setChecked(s.Fill);
    FAuto->setChecked(s.AutoN);
    // setText clears the undo history and moves the cursor to the end, so it runs only when the
    // text differs, which matters here because the timer calls FromState every tick.
    if (FN->text() != s.NText)
        FN->setText(s.NText);
    for (int i = 0; i < 4; ++i) {
        FLabels[i]->setText(s.Labels[i] + QStringLiteral("："));
        if (FFields[i]->text() != s.Fields[i])
            FFields[i]->setText(s.Fields[i]);
    }
}

// --- ruled surface

TRuledSurfaceDialogView::TRuledSurfaceDialogView(QWidget* parent, TDialogServices& services,
                                                 std::function<void()> afterCommit)
    : TDialogViewBase(parent), FDialog(services), FAfterCommit(std::move(afterCommit))
{
    setObjectName(QStringLiteral("PlaneCurveForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // LabelUp and LabelDown are read once here; later State changes do not update these labels.
    const TRuledSurfaceState& s = FDialog.State;
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* grid = new QGridLayout;
    FTop = ReadOnlyField(this, QStringLiteral("EditTop"));
    FBottom = ReadOnlyField(this, QStringLiteral("EditBottom"));
    auto* bindFirst = new QPushButton(QStringLiteral("绑定"), this);
    bindFirst->setObjectName(QStringLiteral("Button3"));
    auto* bindSecond = new QPushButton(QStringLiteral("绑定"), this);
    bindSecond->setObjectName(QStringLiteral("Button4"));
    connect(bindFirst, &QPushButton::clicked, this, [this] { Act([&] { FDialog.BindFirst(); }); });
    connect(bindSecond, &QPushButton::clicked, this,
            [this] { Act([&] { FDialog.BindSecond(); }); });
    grid->addWidget(new QLabel(s.LabelUp, this), 0, 0);
    grid->addWidget(FTop, 0, 1);
    grid->addWidget(bindFirst, 0, 2);
    grid->addWidget(new QLabel(s.LabelDown, this), 1, 0);
    grid->addWidget(FBottom, 1, 1);
    grid->addWidget(bindSecond, 1, 2);
    layout->addLayout(grid);
    auto* count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("等分数："), this));
    FN = new QLineEdit(this);
    FN->setObjectName(QStringLiteral("Edit1"));
    FAuto = new QCheckBox(QStringLiteral("自动"), this);
    FAuto->setObjectName(QStringLiteral("CheckBox1"));
    FFill = new QCheckBox(QStringLiteral("填充"), this);
    FFill->setObjectName(QStringLiteral("CheckBox2"));
    count->addWidget(FN);
    count->addWidget(FAuto);
    count->addWidget(FFill);
    layout->addLayout(count);
    layout->addLayout(OkCancel(this, [this] { Ok(); }));
    SetOkCancel(findChild<QPushButton*>(QStringLiteral("BitBtnOk")),
                findChild<QPushButton*>(QStringLiteral("BitBtnCancel")));

    auto* timer = new QTimer(this);
    // This timer only closes the window; unlike the region window it does not reload widgets from
    // State.
    connect(timer, &QTimer::timeout, this, [this] {
        if (!FDialog.Refresh())
            close();
    });
    timer->start(kCheckMs);
}

QWidget* TRuledSurfaceDialogView::FirstField() const
{
    return FN; // the one number typed; the curves are bound
}

void TRuledSurfaceDialogView::Show(TDPlaneCurve* surface)
{
    // Loads the surface before FromState so the fields show its State, then moves the window to
    // its fixed position before showing it.
    FDialog.Show(surface);
    FromState();
    move(kLeft, kTop);
    show();
}

void TRuledSurfaceDialogView::Ok()
{
    ToState();
    // afterCommit runs only on a true Commit; a failed commit keeps the window open unless the
    // presenter reports Closed.
    const bool committed = FDialog.Commit();
    FromState();
    if (committed && FAfterCommit)
        FAfterCommit();
    if (FDialog.Closed())
        close();
}

void TRuledSurfaceDialogView::ToState()
{
    TRuledSurfaceState& s = FDialog.State;
    s.NText = FN->text();
    s.AutoN = FAuto->isChecked();
    s.Fill = FFill->isChecked();
}

void TRuledSurfaceDialogView::FromState()
{
    const TRuledSurfaceState& s = FDialog.State;
    setWindowTitle(s.Caption);
    // The curve fields are always rewritten; only the typed count is compared first, to avoid
    // resetting the cursor in it.
    FTop->setText(s.EditTop);
    FBottom->setText(s.EditBottom);
    if (FN->text() != s.NText)
        FN->setText(s.NText);
    FAuto->setChecked(s.AutoN);
    FFill->setChecked(s.Fill);
}
