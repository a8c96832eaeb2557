/*
 * Builds the modeless window for editing a solid of revolution and keeps its widgets in step with
 * a TRevolutionDialog presenter. Each bind button and the OK button copy the widgets into the
 * presenter's State, run one presenter call, then copy State back, so values the presenter changes
 * reappear in the fields. A timer asks the presenter to Refresh every kCheckMs milliseconds and
 * closes the window once that returns false; because the window is deleted on close, the timer and
 * all widgets go with it. Show has to run first to load the solid before any action makes sense.
 */
#include "app/views/RevolutionDialogView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Poll period of the Refresh timer in milliseconds, so a vanished solid closes the window within
// about 300 ms.
constexpr int kCheckMs = 300;

} // namespace

TRevolutionDialogView::TRevolutionDialogView(QWidget* parent, TDialogServices& services,
                                             std::function<void()> afterCommit)
    : TDialogViewBase(parent), FDialog(services), FAfterCommit(std::move(afterCommit))
{
    setObjectName(QStringLiteral("RotateCubeForm"));
    // Deleted when closed, together with its presenter, so callers must not keep the pointer past
    // close.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    // SetFixedSize fixes the window at the layout's size hint and prevents resizing.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* grid = new QGridLayout;
    const auto edit = [this](const char* name, bool enabled) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setEnabled(enabled);
        return e;
    };
    // NoFocus keeps the keyboard focus in the typed field while a bind button is clicked;
    // FBindButtons lets FromState switch all bind buttons on or off at once through BindEnabled.
    const auto button = [this](const QString& text, const char* name, auto action) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, action] { Act([&] { action(); }); });
        FBindButtons.push_back(b);
        return b;
    };
    FStarAng = edit("EditStarAng", true);
    FAng = edit("EditAng", true);
    // Axis and object fields are not editable: they show AxisText and ObjText, which only the bind
    // calls fill.
    FAxis = edit("EditAxis", false);
    FObj = edit("EditRotateObj", false);
    FObj->setPlaceholderText(TRevolutionDialog::ObjPrompt());
    grid->addWidget(new QLabel(QStringLiteral("起始角度"), this), 0, 0);
    grid->addWidget(FStarAng, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("旋转角度"), this), 1, 0);
    grid->addWidget(FAng, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("旋转轴(中心)："), this), 2, 0);
    grid->addWidget(FAxis, 2, 1);
    grid->addWidget(button(QStringLiteral("绑定直线"), "Button3", [this] { FDialog.BindAxis(); }),
                    2, 2);
    grid->addWidget(button(QStringLiteral("绑定y轴"), "Button4", [this] { FDialog.BindYAxis(); }),
                    2, 3);
    grid->addWidget(new QLabel(QStringLiteral("在画板中选择直线\r\n(点)为转轴(中心)"), this), 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("旋转对象："), this), 4, 0);
    grid->addWidget(FObj, 4, 1);
    grid->addWidget(
        button(QStringLiteral("绑定点"), "BingPointBtn", [this] { FDialog.BindPoints(); }), 4, 2);
    grid->addWidget(
        button(QStringLiteral("绑定曲线"), "BingTraceBtn", [this] { FDialog.BindTrace(); }), 4, 3);
    layout->addLayout(grid);
    auto* kinds = new QHBoxLayout;
    FFace = new QRadioButton(QStringLiteral("旋转面"), this);
    FFace->setObjectName(QStringLiteral("RadioButton1"));
    FLine = new QRadioButton(QStringLiteral("旋转线"), this);
    FLine->setObjectName(QStringLiteral("RadioButton2"));
    kinds->addWidget(FFace);
    kinds->addWidget(FLine);
    layout->addLayout(kinds);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("BitBtnOk"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    SetOkCancel(ok, cancel);
    connect(ok, &QPushButton::clicked, this, &TRevolutionDialogView::Ok);
    // Cancel copies nothing into State, so unapplied edits in the fields are dropped.
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // The timer is a child of the window and stops with it; a false Refresh closes and therefore
    // deletes the window.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] {
        if (!FDialog.Refresh())
            close();
    });
    timer->start(kCheckMs);
}

QWidget* TRevolutionDialogView::FirstField() const
{
    return FStarAng;
}

void TRevolutionDialogView::Show(TDRotateCube* solid)
{
    // The presenter is loaded before FromState so the fields show this solid's State; show()
    // returns at once because the window is modeless.
    FDialog.Show(solid);
    FromState();
    show();
}

void TRevolutionDialogView::Ok()
{
    // Widgets go into State before Commit and come back after it; afterCommit runs only when
    // Commit returned true, and the window closes only when the presenter reports Closed, so a
    // failed commit leaves it open for correction.
    ToState();
    const bool committed = FDialog.Commit();
    FromState();
    if (committed && FAfterCommit)
        FAfterCommit();
    if (FDialog.Closed())
        close();
}

void TRevolutionDialogView::ToState()
{
    TRevolutionState& s = FDialog.State;
    s.StarAng = FStarAng->text();
    s.RotateAng = FAng->text();
    // Only the line button is read; the two radio buttons share a parent and are exclusive, so the
    // face choice is its negation.
    s.RotateLine = FLine->isChecked();
}

void TRevolutionDialogView::FromState()
{
    const TRevolutionState& s = FDialog.State;
    setWindowTitle(s.Caption);
    FStarAng->setText(s.StarAng);
    FAng->setText(s.RotateAng);
    FAxis->setText(s.AxisText);
    FObj->setText(s.ObjText);
    FLine->setChecked(s.RotateLine);
    // Both buttons are set so exactly one is checked even on first load.
    FFace->setChecked(!s.RotateLine);
    for (QPushButton* b : FBindButtons)
        b->setEnabled(s.BindEnabled);
}
