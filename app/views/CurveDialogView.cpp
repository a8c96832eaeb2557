/*
 * Builds the curve and computed-value dialog: a kind menu, symbol buttons, range, sample and
 * variable rows, formula rows and a bottom row, each bound to a field of the presenter's State.
 * Every action runs inside Act: ToState copies widgets and carets into the state, the presenter
 * acts, FromState writes the state back and sets which rows show. FEdits maps each state field to
 * its edit; the event filter reports focus so the presenter knows the insertion field. FSyncing
 * keeps the sample box's change signal quiet while FromState writes, and a timer closes the window
 * once Refresh fails.
 */
#include "app/views/CurveDialogView.h"

#include "app/views/FormulaBuilderView.h"
#include "app/views/PropertyDialogViews.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// How often an edit dialog looks whether its object is still there.
constexpr int kCheckMs = 300;

QWidget* Row(QWidget* parent, QHBoxLayout*& layout)
{
    auto* row = new QWidget(parent);
    layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    return row;
}

// Symbol buttons take no focus, so the focused edit keeps its caret while one is clicked.
QToolButton* NoFocusButton(QWidget* parent, const QString& text)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TCurveDialogView::TCurveDialogView(QWidget* parent, TDialogServices& services, TPickRouter& router,
                                   std::function<void()> afterCommit)
    : TDialogViewBase(parent), FDialog(services), FServices(services), FRouter(router),
      FAfterCommit(std::move(afterCommit))
{
    setObjectName(QStringLiteral("Custom_2DCurveForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    TCurveDialogState& s = FDialog.State;
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    FKindButton = new QToolButton(this);
    FKindButton->setText(QStringLiteral("▼选择方程类型▼"));
    FKindButton->setPopupMode(QToolButton::InstantPopup);
    auto* kinds = new QMenu(FKindButton);
    auto* group = new QActionGroup(kinds);
    // Action i stands for TCurveKind(i), and FKindActions keeps the same order so FromState can
    // index it by s.Kind.
    for (int i = 0; i < TCurveDialog::KindItems().size(); ++i) {
        QAction* action = kinds->addAction(TCurveDialog::KindItems()[i]);
        action->setCheckable(true);
        group->addAction(action);
        // The implicit kind is hidden but still added, so the indices stay aligned with the kinds.
        action->setVisible(TCurveKind(i) != TCurveKind::Implicit);
        connect(action, &QAction::triggered, this,
                [this, i] { Act([&] { FDialog.SelectKind(TCurveKind(i)); }); });
        FKindActions.push_back(action);
    }
    FKindButton->setMenu(kinds);
    layout->addWidget(FKindButton);

    QHBoxLayout* h = nullptr;
    QWidget* symbols = Row(this, h);
    for (const QString& caption : TCurveDialog::SymbolCaptions()) {
        QToolButton* button = NoFocusButton(symbols, caption);
        // ToState inside Act saves every caret first, so the presenter knows where to insert the
        // caption.
        connect(button, &QToolButton::clicked, this,
                [this, caption] { Act([&] { FDialog.SymbolButton(caption); }); });
        h->addWidget(button);
    }
    QToolButton* back = NoFocusButton(symbols, QStringLiteral("←"));
    // Gives the focus back to the edit of the current insertion field.
    connect(back, &QToolButton::clicked, this, [this] {
        if (QLineEdit* edit = FEdits[FDialog.State.EditingBox])
            edit->setFocus();
    });
    h->addWidget(back);
    layout->addWidget(symbols);

    FRangeRow = Row(this, h);
    h->addWidget(new QLabel(QStringLiteral("范围："), FRangeRow));
    h->addWidget(AddEdit(s.EditselfVar, "EditselfVar"));
    QToolButton* rangeHelp = NoFocusButton(FRangeRow, QStringLiteral("？"));
    connect(rangeHelp, &QToolButton::clicked, this, [this] {
        FServices.ShowMessage(QStringLiteral("输入自变量(参数)及范围(支持表达式及变量)"));
    });
    h->addWidget(rangeHelp);
    QToolButton* trig = NoFocusButton(FRangeRow, QStringLiteral("三角"));
    connect(trig, &QToolButton::clicked, this, [this] { Act([&] { FDialog.Trig(); }); });
    h->addWidget(trig);
    QToolButton* numeric = NoFocusButton(FRangeRow, QStringLiteral("数值"));
    connect(numeric, &QToolButton::clicked, this, [this] { Act([&] { FDialog.Numeric(); }); });
    h->addWidget(numeric);
    // These check boxes have no signal; their values reach the state only at the next ToState.
    FShowFanWei = new QCheckBox(QStringLiteral("显示范围"), FRangeRow);
    FShowAsValue = new QCheckBox(QStringLiteral("以数值显示"), FRangeRow);
    h->addWidget(FShowFanWei);
    h->addWidget(FShowAsValue);
    layout->addWidget(FRangeRow);

    FSampleRow = Row(this, h);
    h->addWidget(new QLabel(QStringLiteral("样本数："), FSampleRow));
    FSamples = new QComboBox(FSampleRow);
    FSamples->setObjectName(QStringLiteral("ComboBoxPointCount"));
    FSamples->setEditable(true);
    FSamples->addItems(TCurveDialog::SampleCounts());
    FSamples->setToolTip(QStringLiteral("样本越多绘图速度越慢"));
    // Fires on typed text too; without the FSyncing check, FromState's own setCurrentText would
    // start a nested Act inside FromState.
    connect(FSamples, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!FSyncing)
            Act([&] { FDialog.SetSampleText(text); });
    });
    h->addWidget(FSamples);
    FAuto = new QCheckBox(QStringLiteral("自动"), FSampleRow);
    FAuto->setObjectName(QStringLiteral("CheckBoxPointCountAuto"));
    FFill = new QCheckBox(QStringLiteral("封闭曲线填充"), FSampleRow);
    FFill->setObjectName(QStringLiteral("CheckBoxFill"));
    h->addWidget(FAuto);
    h->addWidget(FFill);
    layout->addWidget(FSampleRow);

    FVarRow = Row(this, h);
    h->addWidget(new QLabel(QStringLiteral("变量名："), FVarRow));
    h->addWidget(AddEdit(s.EditVarName, "EditVarName"));
    QToolButton* nameHelp = NoFocusButton(FVarRow, QStringLiteral("？"));
    connect(nameHelp, &QToolButton::clicked, this, [this] {
        FServices.ShowMessage(QStringLiteral("变量名用于存储表达式计算结果，并可在其它算式中引用"));
    });
    h->addWidget(nameHelp);
    FShowFormu = new QCheckBox(QStringLiteral("显示公式"), FVarRow);
    h->addWidget(FShowFormu);
    layout->addWidget(FVarRow);

    // h is captured by reference and Row repoints it, so each call's widgets go into its new row;
    // labelOut lets a caller keep the label, as the y row does for FYLabel.
    const auto formulaRow = [&](QWidget*& row, const QString& label, const TTextFieldPtr& field,
                                const char* name, QLabel** labelOut) {
        row = Row(this, h);
        auto* text = new QLabel(label, row);
        if (labelOut)
            *labelOut = text;
        h->addWidget(text);
        h->addWidget(AddEdit(field, name));
        QToolButton* builder = NoFocusButton(row, QStringLiteral("…"));
        connect(builder, &QToolButton::clicked, this, [this, field] { OpenBuilder(field); });
        h->addWidget(builder);
        layout->addWidget(row);
    };
    formulaRow(FFormuRow, QStringLiteral("表达式："), s.EditFormu, "EditFormu", nullptr);
    FDigitRow = Row(this, h);
    h->addWidget(new QLabel(QStringLiteral("小数位："), FDigitRow));
    FDigit = new QSpinBox(FDigitRow);
    FDigit->setObjectName(QStringLiteral("DigitSpinEdit"));
    // Decimal places are limited to 0 through 10.
    FDigit->setRange(0, 10);
    h->addWidget(FDigit);
    layout->addWidget(FDigitRow);
    // These rows show or hide in FromState according to the kind and the class of the dialog.
    formulaRow(FXRow, QStringLiteral("x="), s.Editx, "Editx", nullptr);
    formulaRow(FYRow, QStringLiteral("y="), s.Edity, "Edity", &FYLabel);
    formulaRow(FZRow, QStringLiteral("z="), s.Editz, "Editz", nullptr);
    formulaRow(FFxyRow, QStringLiteral("f(x,y)=a"), s.EditFxy, "EditFxy", nullptr);

    QWidget* bottom = Row(this, h);
    FExample1 = new QPushButton(QStringLiteral("示例1"), bottom);
    FExample2 = new QPushButton(QStringLiteral("示例2"), bottom);
    connect(FExample1, &QPushButton::clicked, this, [this] { Act([&] { FDialog.Example(1); }); });
    connect(FExample2, &QPushButton::clicked, this, [this] { Act([&] { FDialog.Example(2); }); });
    // A rich-text link; clicking it raises linkActivated, which opens the label dialog.
    FLabelLink = new QLabel(QStringLiteral("<a href=\"label\">标签设置</a>"), bottom);
    auto* ok = new QPushButton(QStringLiteral("确定"), bottom);
    ok->setObjectName(QStringLiteral("BitBtnOk"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), bottom);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    for (QWidget* w : std::initializer_list<QWidget*>{FExample1, FExample2, FLabelLink, ok, cancel})
        h->addWidget(w);
    layout->addWidget(bottom);
    connect(FLabelLink, &QLabel::linkActivated, this, [this] {
        // The label dialog gets the same afterCommit; it runs modally only when EditLabel accepts
        // the object, otherwise it is deleted unshown.
        auto* label = new TLabelDialogView(parentWidget(), FServices, FAfterCommit);
        if (label->EditLabel(FDialog.LabelToEdit()))
            label->exec();
        else
            delete label;
    });
    connect(ok, &QPushButton::clicked, this, &TCurveDialogView::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    SetOkCancel(ok, cancel);

    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &TCurveDialogView::CheckObject);
    timer->start(kCheckMs);
}

// The filter lets eventFilter see focus and double clicks; edits are keyed by the field's raw
// pointer.
QLineEdit* TCurveDialogView::AddEdit(const TTextFieldPtr& field, const char* name)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->installEventFilter(this);
    FEdits[field.get()] = edit;
    return edit;
}

// Uses find so an unknown field yields null without adding an entry.
QLineEdit* TCurveDialogView::Edit(const TTextFieldPtr& field) const
{
    const auto it = FEdits.find(field.get());
    return it == FEdits.end() ? nullptr : it->second;
}

// On focus-in the matching field becomes the presenter's focus; a double click on the x field
// opens the builder; everything then goes on to the base filter.
bool TCurveDialogView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        for (const auto& [field, edit] : FEdits)
            if (edit == watched)
                FDialog.Focus(field);
    if (event->type() == QEvent::MouseButtonDblClick && watched == Edit(FDialog.State.Editx))
        OpenBuilder(FDialog.State.Editx);
    return TDialogViewBase::eventFilter(watched, event);
}

// FromState runs before show, and its focus step needs a visible window, so on first show the
// focus comes from the base's FirstField.
void TCurveDialogView::showCurve(TD2Curve* curve)
{
    FDialog.showCurve(curve);
    FromState();
    show();
}

void TCurveDialogView::ShowCaculate(TDCaculate* value)
{
    FDialog.ShowCaculate(value);
    FromState();
    show();
}

// Null when the insertion field has no edit, so the base then focuses nothing.
QWidget* TCurveDialogView::FirstField() const
{
    // The insertion field: the first formula of the kind, or the name of a computed value.
    const auto it = FEdits.find(FDialog.State.EditingBox);
    return it == FEdits.end() ? nullptr : it->second;
}

// FromState runs before the builder opens so any state change made by BuilderFor shows; Written
// re-reads the state once the builder writes.
void TCurveDialogView::OpenBuilder(const TTextFieldPtr& field)
{
    ToState();
    const auto [target, selfVar] = FDialog.BuilderFor(field);
    FromState();
    auto* builder = new TFormulaBuilderView(parentWidget(), FServices, FRouter);
    connect(builder, &TFormulaBuilderView::Written, this, [this] { FromState(); });
    builder->EditFormu(target, selfVar);
}

// A failed commit leaves the window open, re-filled from the state; afterCommit runs only when the
// commit changed the page.
void TCurveDialogView::Ok()
{
    ToState();
    const bool committed = FDialog.Commit();
    FromState();
    if (committed && FAfterCommit)
        FAfterCommit();
    if (FDialog.Closed())
        close();
}

void TCurveDialogView::CheckObject()
{
    if (!FDialog.Refresh())
        close();
}

// The caret is saved with each text so symbol insertion and the builder know the position.
void TCurveDialogView::ToState()
{
    TCurveDialogState& s = FDialog.State;
    for (const auto& [field, edit] : FEdits) {
        field->Text = edit->text();
        field->Caret = edit->cursorPosition();
    }
    s.PointCountText = FSamples->currentText();
    s.PointCountAuto = FAuto->isChecked();
    s.Fill = FFill->isChecked();
    s.ShowFanWei = FShowFanWei->isChecked();
    s.ShowAsValue = FShowAsValue->isChecked();
    s.ShowFormu = FShowFormu->isChecked();
    s.Digit = FDigit->value();
}

// FSyncing is raised for the whole pass and lowered at the end, so widget signals raised here
// start no action.
void TCurveDialogView::FromState()
{
    FSyncing = true;
    const TCurveDialogState& s = FDialog.State;
    setWindowTitle(s.Caption);
    for (const auto& [field, edit] : FEdits) {
        if (edit->text() != field->Text)
            edit->setText(field->Text);
        // The caret is restored after setText, which would otherwise leave it at the end.
        edit->setCursorPosition(field->Caret);
    }
    FKindButton->setVisible(s.KindMenuVisible);
    FKindButton->setEnabled(s.KindMenuEnabled);
    // s.Kind must be a valid index into the kind actions; the action group unchecks the others.
    FKindActions[std::size_t(s.Kind)]->setChecked(true);
    FRangeRow->setVisible(s.RangeRowsVisible);
    FSampleRow->setVisible(s.RangeRowsVisible);
    FVarRow->setVisible(s.ExpressionRowsVisible);
    FFormuRow->setVisible(s.ExpressionRowsVisible);
    FDigitRow->setVisible(s.ExpressionRowsVisible);
    // In the computed-value class the x, y, z and f(x,y) rows stay hidden whatever the state says.
    const bool curveMode = s.AClass != TCurveDialogClass::Caculate;
    FXRow->setVisible(curveMode && s.XRow);
    FYRow->setVisible(curveMode && s.YRow);
    FZRow->setVisible(curveMode && s.ZRow);
    FFxyRow->setVisible(curveMode && s.FxyRow);
    FYLabel->setText(s.YLabel);
    FSamples->setCurrentText(s.PointCountText);
    FAuto->setChecked(s.PointCountAuto);
    FFill->setChecked(s.Fill);
    FShowFanWei->setChecked(s.ShowFanWei);
    FShowAsValue->setChecked(s.ShowAsValue);
    FShowFormu->setChecked(s.ShowFormu);
    FDigit->setValue(s.Digit);
    FExample1->setVisible(s.ExamplesVisible);
    FExample2->setVisible(s.ExamplesVisible);
    FLabelLink->setVisible(s.LabelLinkVisible);
    FLabelLink->setEnabled(s.LabelLinkEnabled);
    // Focus moves only in a shown window and only when the edit lacks it, so an edit that already
    // has the focus keeps its selection.
    if (s.EditingBox && isVisible())
        if (QLineEdit* edit = FEdits[s.EditingBox]; edit && !edit->hasFocus())
            edit->setFocus();
    FSyncing = false;
}
