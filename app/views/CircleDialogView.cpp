/*
 * Builds the circle dialog from three panels (angles, radius with normal and up direction, turn
 * angle), a sample row and the buttons, each widget standing for a field of the presenter's State.
 * ToState copies every widget into that state and FromState copies it back, also showing or hiding
 * the panels; Act wraps each immediate action between the two. Formula rows are kept in FEdits so
 * both passes walk them. A timer calls Refresh and closes the window once it fails, and Commit
 * runs the afterCommit callback only when the presenter reports a change.
 */
#include "app/views/CircleDialogView.h"

#include "app/views/FormulaBuilderView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Milliseconds between calls to the presenter's Refresh; the window closes on the first call that
// returns false.
constexpr int kCheckMs = 300;

// The layout comes back through the reference so the caller can fill the panel, which FromState
// then shows or hides as a whole.
QWidget* Panel(QWidget* parent, QVBoxLayout*& layout)
{
    auto* panel = new QWidget(parent);
    layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    return panel;
}

// A button with no focus leaves the keyboard focus, and so the caret, in the field that had it
// when clicked.
QPushButton* Button(QWidget* parent, const QString& text, const char* name = nullptr)
{
    auto* button = new QPushButton(text, parent);
    button->setFocusPolicy(Qt::NoFocus);
    if (name)
        button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

TCircleDialogView::TCircleDialogView(QWidget* parent, TDialogServices& services,
                                     TPickRouter& router, std::function<void()> afterCommit)
    : TDialogViewBase(parent), FDialog(services), FServices(services), FRouter(router),
      FAfterCommit(std::move(afterCommit))
{
    // Registered with the base, so hiding the window also closes the presenter.
    SetPresenter(FDialog);
    setObjectName(QStringLiteral("EditCircleForm"));
    // The view is destroyed after it closes, so no caller may keep its pointer past a close.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // Only used to hand each formula field to FormulaRow; the other widgets reach the state
    // through ToState and FromState.
    TCircleDialogState& s = FDialog.State;
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Each Panel call repoints v at the new panel's layout, so rows added afterwards land in that
    // panel.
    QVBoxLayout* v = nullptr;
    FAnglePanel = Panel(this, v);
    FCenterAng = FormulaRow(v, QStringLiteral("圆心角："), s.EditCenterAng, "EditCenterAng");
    FCenterAngAuto = new QCheckBox(QStringLiteral("自动"), FAnglePanel);
    FCenterAngAuto->setObjectName(QStringLiteral("CheckBoxCenterAng"));
    v->addWidget(FCenterAngAuto);
    // Acts at once, so FromState can apply the state's new CenterAngEnabled to the centre-angle
    // field straight away.
    connect(FCenterAngAuto, &QCheckBox::clicked, this,
            [this](bool on) { Act([&] { FDialog.SetCenterAngAuto(on); }); });
    FStarAng = FormulaRow(v, QStringLiteral("起点角："), s.EditStarAng, "EditStarAng");
    // This edit is not kept as a member; only FEdits reaches it.
    FormulaRow(v, QStringLiteral("环内径："), s.EditInnerRadius, "EditInnerRadius");
    layout->addWidget(FAnglePanel);

    FRadiusPanel = Panel(this, v);
    FR = FormulaRow(v, QStringLiteral("r ="), s.EditFormuR, "EditFormuR");
    // Grid rows: 0 holds the fixed normal with x, y, z and its default button, 1 the line normal,
    // 2 the up direction.
    auto* normal = new QGridLayout;
    FFixedNormal = new QRadioButton(QStringLiteral("定值法向量(x,y,z)："), FRadiusPanel);
    FFixedNormal->setObjectName(QStringLiteral("RadioButton1"));
    FX = new QLineEdit(FRadiusPanel);
    FX->setObjectName(QStringLiteral("xDirEdit"));
    FY = new QLineEdit(FRadiusPanel);
    FY->setObjectName(QStringLiteral("yDirEdit"));
    FZ = new QLineEdit(FRadiusPanel);
    FZ->setObjectName(QStringLiteral("zDirEdit"));
    QPushButton* byDefault = Button(FRadiusPanel, QStringLiteral("默认"));
    connect(byDefault, &QPushButton::clicked, this,
            [this] { Act([&] { FDialog.DefaultNormal(); }); });
    normal->addWidget(FFixedNormal, 0, 0);
    normal->addWidget(FX, 0, 1);
    normal->addWidget(FY, 0, 2);
    normal->addWidget(FZ, 0, 3);
    normal->addWidget(byDefault, 0, 4);
    FLineNormal = new QRadioButton(QStringLiteral("以线段为法向量："), FRadiusPanel);
    FLineNormal->setObjectName(QStringLiteral("RadioButton2"));
    FDirLine = new QLineEdit(FRadiusPanel);
    FDirLine->setObjectName(QStringLiteral("EditDirLine"));
    // Read-only: its text comes only from the state's DirLineText, which the bind button fills.
    FDirLine->setReadOnly(true);
    QPushButton* bindNormal = Button(FRadiusPanel, QStringLiteral("绑定"), "BindNormal");
    connect(bindNormal, &QPushButton::clicked, this,
            [this] { Act([&] { FDialog.BindNormal(); }); });
    normal->addWidget(FLineNormal, 1, 0);
    // Spans columns 1 to 3 so it lines up with the x, y and z fields above.
    normal->addWidget(FDirLine, 1, 1, 1, 3);
    normal->addWidget(bindNormal, 1, 4);
    normal->addWidget(new QLabel(QStringLiteral("正方向："), FRadiusPanel), 2, 0);
    FUp = new QLineEdit(FRadiusPanel);
    FUp->setObjectName(QStringLiteral("EditUp"));
    FUp->setReadOnly(true);
    QPushButton* bindUp = Button(FRadiusPanel, QStringLiteral("绑定"), "BindUp");
    connect(bindUp, &QPushButton::clicked, this, [this] { Act([&] { FDialog.BindUp(); }); });
    QPushButton* unbindUp = Button(FRadiusPanel, QStringLiteral("取消绑定"));
    connect(unbindUp, &QPushButton::clicked, this, [this] { Act([&] { FDialog.UnbindUp(); }); });
    normal->addWidget(FUp, 2, 1, 1, 2);
    normal->addWidget(bindUp, 2, 3);
    normal->addWidget(unbindUp, 2, 4);
    v->addLayout(normal);
    layout->addWidget(FRadiusPanel);

    FTwoPointPanel = Panel(this, v);
    FTurn = FormulaRow(v, QStringLiteral("转动角："), s.TurnAngEdit, "TurnAngEdit");
    layout->addWidget(FTwoPointPanel);

    auto* samples = new QHBoxLayout;
    samples->addWidget(new QLabel(QStringLiteral("样本数："), this));
    FSamples = new QComboBox(this);
    FSamples->setObjectName(QStringLiteral("ComboBoxPointCount"));
    FSamples->setEditable(true);
    // Editable, so a count outside the list can be typed; ToState copies the raw text into
    // PointCountText.
    FSamples->addItems(TCircleDialog::SampleCounts());
    FSamples->setToolTip(QStringLiteral("样本越多绘图速度越慢"));
    // The sample box and this check box have no signal; their values reach the state only at the
    // next action or commit.
    FAuto = new QCheckBox(QStringLiteral("自动"), this);
    FAuto->setObjectName(QStringLiteral("CheckBoxPointCountAuto"));
    FFill = new QCheckBox(QStringLiteral("填充"), this);
    FFill->setObjectName(QStringLiteral("CheckBox1"));
    connect(FFill, &QCheckBox::clicked, this,
            [this](bool on) { Act([&] { FDialog.SetFill(on); }); });
    samples->addWidget(FSamples);
    samples->addWidget(FAuto);
    samples->addWidget(FFill);
    layout->addLayout(samples);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("BitBtnOk"));
    auto* apply = new QPushButton(QStringLiteral("应用"), this);
    apply->setObjectName(QStringLiteral("BitBtnApply"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    // Makes ok the Enter default and cancel the button that Escape clicks.
    SetOkCancel(ok, cancel);
    // Ok commits and asks to close; apply commits and keeps the window open.
    connect(ok, &QPushButton::clicked, this, [this] { Commit(true); });
    connect(apply, &QPushButton::clicked, this, [this] { Commit(false); });
    // Closing copies nothing into the state, so unsaved edits are dropped.
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(apply);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // Parented to the view, so the polling stops when the view is destroyed.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] {
        if (!FDialog.Refresh())
            close();
    });
    timer->start(kCheckMs);
}

// The static_cast needs a box layout; every caller passes a panel's QVBoxLayout. Registering the
// pair in FEdits puts the edit under ToState and FromState.
QLineEdit* TCircleDialogView::FormulaRow(QLayout* layout, const QString& label,
                                         const TTextFieldPtr& field, const char* name)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(label, this));
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setToolTip(TCircleDialog::AngleHint());
    row->addWidget(edit);
    auto* builder = new QToolButton(this);
    builder->setText(QStringLiteral("…"));
    builder->setFocusPolicy(Qt::NoFocus);
    // The field is captured by value, so the button still names it when clicked.
    connect(builder, &QToolButton::clicked, this, [this, field] { OpenBuilder(field); });
    row->addWidget(builder);
    static_cast<QBoxLayout*>(layout)->addLayout(row);
    FEdits.emplace_back(field, edit);
    return edit;
}

// ToState runs first so BuilderFor sees the text just typed; the builder sits on the parent
// window, and its Written signal re-reads the state into the widgets.
void TCircleDialogView::OpenBuilder(const TTextFieldPtr& field)
{
    ToState();
    const auto [target, selfVar] = FDialog.BuilderFor(field);
    auto* builder = new TFormulaBuilderView(parentWidget(), FServices, FRouter);
    connect(builder, &TFormulaBuilderView::Written, this, [this] { FromState(); });
    builder->EditFormu(target, selfVar);
}

QWidget* TCircleDialogView::FirstField() const
{
    // The radius where it is typed, else the centre angle, else the start angle.
    return FirstShown({FR, FCenterAng, FStarAng});
}

// With no circle the window is never shown and is released later.
void TCircleDialogView::ShowCircle(TDCircle* circle)
{
    if (!circle) {
        deleteLater();
        return;
    }
    FDialog.ShowCircle(circle);
    FromState();
    show();
}

// Widgets go into the state before the commit and back after it, so a rejected commit still shows
// what the presenter left; the window closes only when the presenter says it closed.
void TCircleDialogView::Commit(bool close)
{
    ToState();
    const bool committed = FDialog.Commit(close);
    FromState();
    if (committed && FAfterCommit)
        FAfterCommit();
    if (FDialog.Closed())
        this->close();
}

// The caret is saved with each text so the presenter knows where typing stood.
void TCircleDialogView::ToState()
{
    TCircleDialogState& s = FDialog.State;
    for (const auto& [field, edit] : FEdits) {
        field->Text = edit->text();
        field->Caret = edit->cursorPosition();
    }
    s.CenterAngAuto = FCenterAngAuto->isChecked();
    s.NormalIsLine = FLineNormal->isChecked();
    s.xDir = FX->text();
    s.yDir = FY->text();
    s.zDir = FZ->text();
    s.PointCountText = FSamples->currentText();
    s.PointCountAuto = FAuto->isChecked();
    s.Fill = FFill->isChecked();
}

// Text is set only when it differs, since setText moves the caret to the end and clears the
// field's undo history.
void TCircleDialogView::FromState()
{
    const TCircleDialogState& s = FDialog.State;
    setWindowTitle(s.Caption);
    for (const auto& [field, edit] : FEdits)
        if (edit->text() != field->Text)
            edit->setText(field->Text);
    FAnglePanel->setVisible(s.AnglePanel);
    FRadiusPanel->setVisible(s.RadiusPanel);
    FTwoPointPanel->setVisible(s.TwoPointPanel);
    FCenterAngAuto->setVisible(s.CenterAngAutoVisible);
    FCenterAngAuto->setChecked(s.CenterAngAuto);
    FCenterAng->setEnabled(s.CenterAngEnabled);
    FR->setEnabled(s.REnabled);
    FTurn->setToolTip(s.TurnHint);
    // Both radio buttons are set explicitly so exactly one reflects NormalIsLine.
    FFixedNormal->setChecked(!s.NormalIsLine);
    FLineNormal->setChecked(s.NormalIsLine);
    FX->setText(s.xDir);
    FY->setText(s.yDir);
    FZ->setText(s.zDir);
    FDirLine->setText(s.DirLineText);
    FUp->setText(s.UpText);
    FSamples->setCurrentText(s.PointCountText);
    FAuto->setChecked(s.PointCountAuto);
    FFill->setChecked(s.Fill);
}
