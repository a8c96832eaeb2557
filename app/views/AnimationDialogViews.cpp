/*
 * Builds the windows of four animation dialogs on TAminateViewBase: rotation, the growth or strip
 * animation of an object, the trace animation and a controller's loop interval. Each constructor
 * lays out rows of labelled edits and routes each button to its presenter FDialog through Act. The
 * presenter keeps the values in a State struct. ToState copies what the user can type or tick into
 * that state, and FromState writes the state back into the widgets, so a view holds no values of
 * its own. Edit, SetText, NewCtrlLink, AddOkCancel and Open come from the base.
 */
#include "app/views/AnimationDialogViews.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

namespace {

// Adds a new horizontal row under layout and hands it back; layout takes ownership of the row, so
// callers never delete it.
QHBoxLayout* Row(QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    return row;
}

// Makes a named button that is not auto-default, so in a dialog it never becomes the default
// button just by taking focus.
QPushButton* Button(QWidget* parent, const QString& text, const char* name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

// --- TAminateRotateView

TAminateRotateView::TAminateRotateView(QWidget* parent, TDialogServices& services,
                                       TPickRouter& router, std::function<void()> afterCommit)
    : TAminateViewBase(parent, router, TPickSlot::RotateAnimation, std::move(afterCommit)),
      FDialog(services)
{
    setObjectName(QStringLiteral("AminateRotateForm"));
    setWindowTitle(QStringLiteral("旋转动画"));
    auto* layout = new QVBoxLayout(this);
    // SetFixedSize makes the window take its layout's size hint and stops the user resizing it;
    // the window follows its contents' size instead.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    QHBoxLayout* row = Row(layout);
    row->addWidget(new QLabel(QStringLiteral("激活区间"), this));
    row->addWidget(FMin = Edit("EditMin"));
    row->addWidget(new QLabel(QStringLiteral("至"), this));
    row->addWidget(FMax = Edit("EditMax"));
    row = Row(layout);
    row->addWidget(new QLabel(QStringLiteral("旋转角度"), this));
    row->addWidget(FAng = Edit("EditAng"));

    row = Row(layout);
    row->addWidget(new QLabel(QStringLiteral("控制器"), this));
    row->addWidget(FCtrl = Edit("EditAminateCtrl", true));
    QPushButton* add = Button(this, QStringLiteral("新增"), "NewCtrlButton");
    // The lambda captures only this, and the inner [&] reaches FDialog through it; the new
    // controller is made by the presenter.
    connect(add, &QPushButton::clicked, this, [this] { Act([&] { FDialog.AddCtrl(); }); });
    row->addWidget(add);

    row = Row(layout);
    row->addWidget(new QLabel(QStringLiteral("转轴"), this));
    row->addWidget(FAxis = Edit("EditAxis", true));
    QPushButton* bindAxis = Button(this, QStringLiteral("绑定"), "Button3");
    connect(bindAxis, &QPushButton::clicked, this, [this] { Act([&] { FDialog.BindAxis(); }); });
    row->addWidget(bindAxis);
    QPushButton* axes = Button(this, QStringLiteral("绑定坐标轴"), "AxeButton");
    auto* axisMenu = new QMenu(axes);
    // Adds one menu action per axis name; item is captured by value, so each action binds its own
    // name after the loop variable is gone.
    for (const QString& item : TAminateRotateDialog::AxisItems())
        connect(axisMenu->addAction(item), &QAction::triggered, this,
                [this, item] { Act([&] { FDialog.BindAxisItem(item); }); });
    // The menu opens at (10, 50) in the button's own coordinates, mapped to the screen: 10 px
    // right of and 50 px below the button's top-left corner. The menu is parented to the button
    // and is deleted with it.
    connect(axes, &QPushButton::clicked, this,
            [axes, axisMenu] { axisMenu->popup(axes->mapToGlobal(QPoint(10, 50))); });
    row->addWidget(axes);

    row = Row(layout);
    row->addWidget(new QLabel(QStringLiteral("旋转对象"), this));
    row->addWidget(FObjects = Edit("EditAminateObj", true));
    // Bind, delete-selected and copy-bind all act on the object list, which the user never types
    // into; the field only shows the presenter's state.
    QPushButton* bind = Button(this, QStringLiteral("绑定"), "BingBtn");
    connect(bind, &QPushButton::clicked, this, [this] { Act([&] { FDialog.Bind(); }); });
    QPushButton* unbind = Button(this, QStringLiteral("删除选定"), "BingBtnJian");
    connect(unbind, &QPushButton::clicked, this, [this] { Act([&] { FDialog.Unbind(); }); });
    QPushButton* copies = Button(this, QStringLiteral("副本绑定"), "KongLongBingBtn");
    connect(copies, &QPushButton::clicked, this, [this] { Act([&] { FDialog.BindCopies(); }); });
    row->addWidget(bind);
    row->addWidget(unbind);
    row->addWidget(copies);

    row = Row(layout);
    FPointOnly = new QCheckBox(QStringLiteral("只绑定点"), this);
    FPointOnly->setObjectName(QStringLiteral("chkPointOnly"));
    FClear = new QCheckBox(QStringLiteral("绑定时清除已有对象"), this);
    FClear->setObjectName(QStringLiteral("CheckBoxClear"));
    row->addWidget(FPointOnly);
    row->addWidget(FClear);
    // Commit is handed over as a callable, so it runs when OK is pressed, not while the window is
    // built.
    AddOkCancel(layout, [this] { return FDialog.Commit(); });
}

QWidget* TAminateRotateView::FirstField() const
{
    return FMin; // the interval
}

// Loads rotate into the presenter before Open, so the window opens on this animation's values.
// This view passes true to Open, while the other three pass false.
void TAminateRotateView::EditAminate(TDAminateRotate* rotate)
{
    FDialog.EditAminate(rotate);
    Open(true);
}

// Only the typed and ticked fields go back into the state. Axis, objects and controller are never
// read from their edits, so those state fields change only through presenter actions.
void TAminateRotateView::ToState()
{
    TAminateRotateState& s = FDialog.State;
    s.EditMin = FMin->text();
    s.EditMax = FMax->text();
    s.EditAng = FAng->text();
    s.chkPointOnly = FPointOnly->isChecked();
    s.CheckBoxClear = FClear->isChecked();
}

void TAminateRotateView::FromState()
{
    // Refreshes the controller text from the presenter before anything is shown, so the edit shows
    // CtrlText() as it is now rather than the state's earlier copy.
    FDialog.State.EditAminateCtrl = FDialog.CtrlText();
    const TAminateRotateState& s = FDialog.State;
    SetText(FMin, s.EditMin);
    SetText(FMax, s.EditMax);
    SetText(FAng, s.EditAng);
    SetText(FAxis, s.EditAxis);
    SetText(FObjects, s.EditAminateObj);
    SetText(FCtrl, s.EditAminateCtrl);
    FPointOnly->setChecked(s.chkPointOnly);
    FClear->setChecked(s.CheckBoxClear);
}

// --- TAminateRotateCubeView

TAminateRotateCubeView::TAminateRotateCubeView(QWidget* parent, TDialogServices& services,
                                               TPickRouter& router,
                                               std::function<void()> afterCommit)
    : TAminateViewBase(parent, router, TPickSlot::RotateCubeAnimation, std::move(afterCommit)),
      FDialog(services)
{
    setObjectName(QStringLiteral("AminateRotateCubeForm"));
    setWindowTitle(QStringLiteral("对象属性动画"));
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    QHBoxLayout* row = Row(layout);
    row->addWidget(new QLabel(QStringLiteral("激活区间"), this));
    row->addWidget(FMin = Edit("EditMin"));
    row->addWidget(new QLabel(QStringLiteral("至"), this));
    row->addWidget(FMax = Edit("EditMax"));
    row->addWidget(new QLabel(QStringLiteral("(0~1)"), this));

    row = Row(layout);
    row->addWidget(new QLabel(QStringLiteral("控制器"), this));
    row->addWidget(FCtrl = Edit("EditAminateCtrl", true));
    row->addWidget(NewCtrlLink([this] { FDialog.NewCtrl(); }));

    row = Row(layout);
    row->addWidget(new QLabel(QStringLiteral("对象"), this));
    row->addWidget(FObject = Edit("EditAminateObj", true));
    // Shows the animated object without letting it be edited; only FromState fills it.
    FObject->setEnabled(false);

    row = Row(layout);
    FGrow = new QRadioButton(QStringLiteral("渐伸动画"), this);
    FGrow->setObjectName(QStringLiteral("RadioButton1"));
    FStrips = new QRadioButton(QStringLiteral("等分动画"), this);
    FStrips->setObjectName(QStringLiteral("RadioButton2"));
    FSpin = new QSpinBox(this);
    FSpin->setObjectName(QStringLiteral("SpinEdit1"));
    // A QSpinBox defaults to 0..99, so a stored 150 would show as 99. Widening the range to the
    // full int range lets FromState show any stored value.
    FSpin->setRange(INT_MIN, INT_MAX);
    // clicked, unlike toggled, is not emitted by setChecked, so FromState can set the radios
    // without calling SetGrow again.
    connect(FGrow, &QRadioButton::clicked, this, [this] { Act([&] { FDialog.SetGrow(true); }); });
    connect(FStrips, &QRadioButton::clicked, this,
            [this] { Act([&] { FDialog.SetGrow(false); }); });
    row->addWidget(FGrow);
    row->addWidget(FStrips);
    row->addWidget(FSpin);
    FReverse = new QCheckBox(QStringLiteral("反向"), this);
    FReverse->setObjectName(QStringLiteral("CheckBoxRotateReverse"));
    row->addWidget(FReverse);
    AddOkCancel(layout, [this] { return FDialog.Commit(); });
}

QWidget* TAminateRotateCubeView::FirstField() const
{
    return FMin; // the interval
}

// Uses the same load-then-open order as EditAminate, with false passed to Open.
void TAminateRotateCubeView::Show(TDAminateRotateCube* cube)
{
    FDialog.Show(cube);
    Open(false);
}

void TAminateRotateCubeView::ToState()
{
    // The strip radio is not stored; it is taken as the negation of RadioGrow.
    TAminateRotateCubeState& s = FDialog.State;
    s.EditMin = FMin->text();
    s.EditMax = FMax->text();
    s.CheckBoxRotateReverse = FReverse->isChecked();
    s.RadioGrow = FGrow->isChecked();
    s.SpinEdit1 = FSpin->value();
}

void TAminateRotateCubeView::FromState()
{
    FDialog.State.EditAminateCtrl = FDialog.CtrlText();
    const TAminateRotateCubeState& s = FDialog.State;
    SetText(FMin, s.EditMin);
    SetText(FMax, s.EditMax);
    SetText(FObject, s.EditAminateObj);
    SetText(FCtrl, s.EditAminateCtrl);
    FReverse->setChecked(s.CheckBoxRotateReverse);
    // Sets both radios explicitly from the one flag: RadioGrow false checks FStrips and clears
    // FGrow, so the pair never keeps the previous choice.
    FGrow->setChecked(s.RadioGrow);
    FStrips->setChecked(!s.RadioGrow);
    FSpin->setValue(s.SpinEdit1);
    // SpinEnabled is a separate state field from RadioGrow; the presenter decides it.
    FSpin->setEnabled(s.SpinEnabled);
}

// --- TAminateTraceView

TAminateTraceView::TAminateTraceView(QWidget* parent, TDialogServices& services,
                                     TPickRouter& router, std::function<void()> afterCommit)
    : TAminateViewBase(parent, router, TPickSlot::TraceAnimation, std::move(afterCommit)),
      FDialog(services)
{
    // Sets no title here; FromState takes it from the state's Caption on each sync.
    setObjectName(QStringLiteral("AminateTraceform"));
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    QHBoxLayout* row = Row(layout);
    row->addWidget(new QLabel(QStringLiteral("动画激活区间"), this));
    row->addWidget(FMin = Edit("EditMin"));
    row->addWidget(new QLabel(QStringLiteral("终点值"), this));
    row->addWidget(FMax = Edit("EditMax"));
    row->addWidget(new QLabel(QStringLiteral("0～1"), this));

    row = Row(layout);
    row->addWidget(new QLabel(QStringLiteral("控制器"), this));
    row->addWidget(FCtrl = Edit("EditAminateCtrl", true));
    row->addWidget(NewCtrlLink([this] { FDialog.AddCtrl(); }));

    row = Row(layout);
    row->addWidget(new QLabel(QStringLiteral("轨迹"), this));
    row->addWidget(FTrace = Edit("EditTrace", true));
    // Trace and moving point are display-only; only FromState writes them.
    FTrace->setEnabled(false);
    row = Row(layout);
    row->addWidget(new QLabel(QStringLiteral("运动点"), this));
    row->addWidget(FPoint = Edit("EditAminateObj", true));
    FPoint->setEnabled(false);
    FHint = new QLabel(this);
    FHint->setObjectName(QStringLiteral("HintLabel"));
    // Shows the hint in red with whatever HintLabel the presenter sets; an empty text leaves a
    // blank label.
    FHint->setStyleSheet(QStringLiteral("color: red"));
    layout->addWidget(FHint);
    FReverse = new QCheckBox(QStringLiteral("反向"), this);
    FReverse->setObjectName(QStringLiteral("CheckBoxReverse"));
    layout->addWidget(FReverse);
    AddOkCancel(layout, [this] { return FDialog.Commit(); });
}

QWidget* TAminateTraceView::FirstField() const
{
    return FMin; // the interval
}

void TAminateTraceView::Show(TDAminateTrace* trace)
{
    FDialog.Show(trace);
    Open(false);
}

void TAminateTraceView::ToState()
{
    TAminateTraceState& s = FDialog.State;
    s.EditMin = FMin->text();
    s.EditMax = FMax->text();
    // Copies only interval and reverse; trace, point, controller and hint come from the presenter
    // alone.
    s.CheckBoxReverse = FReverse->isChecked();
}

void TAminateTraceView::FromState()
{
    FDialog.State.EditAminateCtrl = FDialog.CtrlText();
    const TAminateTraceState& s = FDialog.State;
    // The title follows the state, so it can change between syncs.
    setWindowTitle(s.Caption);
    SetText(FMin, s.EditMin);
    SetText(FMax, s.EditMax);
    SetText(FTrace, s.EditTrace);
    SetText(FPoint, s.EditAminateObj);
    SetText(FCtrl, s.EditAminateCtrl);
    FHint->setText(s.HintLabel);
    FReverse->setChecked(s.CheckBoxReverse);
}

// --- TEditAminateView

TEditAminateView::TEditAminateView(QWidget* parent, TDialogServices& services, TPickRouter& router,
                                   std::function<void()> afterCommit)
    : TAminateViewBase(parent, router, std::nullopt, std::move(afterCommit)), FDialog(services)
{
    // This is the only view here built with std::nullopt as its pick slot, and its header gives it
    // no Listener or SetVisibleFlag override.
    setObjectName(QStringLiteral("EditAminateForm"));
    setWindowTitle(QStringLiteral("设定循环区间"));
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    QHBoxLayout* row = Row(layout);
    row->addWidget(new QLabel(QStringLiteral("指定循环区间（0～1）："), this));
    row->addWidget(FEdit1 = Edit("Edit1"));
    row->addWidget(new QLabel(QStringLiteral("至"), this));
    row->addWidget(FEdit2 = Edit("Edit2"));
    AddOkCancel(layout, [this] { return FDialog.Commit(); });
}

QWidget* TEditAminateView::FirstField() const
{
    return FEdit1;
}

void TEditAminateView::EditAminateCtrl(TDAminateCtrl* ctrl)
{
    // Loads ctrl into the presenter before Open, as the other views do.
    FDialog.EditAminateCtrl(ctrl);
    Open(false);
}

void TEditAminateView::ToState()
{
    // Copies both ends as raw text; turning them into numbers is left to the presenter.
    FDialog.State.Edit1 = FEdit1->text();
    FDialog.State.Edit2 = FEdit2->text();
}

void TEditAminateView::FromState()
{
    SetText(FEdit1, FDialog.State.Edit1);
    SetText(FEdit2, FDialog.State.Edit2);
}
