/*
 * Holds two modeless, self-deleting dialog views over presenters: one for an interval mark and one
 * for a computed point. Each view copies its controls into the presenter's State (ToState), calls
 * a presenter action, and copies State back (FromState). A timer asks the presenter to Refresh
 * every 300 ms and closes the window when that returns false. "确定" commits, runs the after-commit
 * callback only when the commit succeeded, and closes only when the presenter reports itself
 * closed.
 */
#include "app/views/FormulaDialogViews.h"

#include "app/views/DialogWidgets.h"
#include "app/views/FormulaBuilderView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The period, in milliseconds, of the Refresh check.
constexpr int kCheckMs = 300;

// A tool button that never takes the focus, so clicking it leaves the keyboard in the field being
// typed into.
QToolButton* NoFocusButton(QWidget* parent, const QString& text)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Builds the button row. The views find these buttons again by object name to hand them to
// SetOkCancel, and each view builds this row exactly once.
QHBoxLayout* OkCancel(QDialog* dialog, const std::function<void()>& ok)
{
    auto* row = new QHBoxLayout;
    auto* okButton = new QPushButton(QStringLiteral("确定"), dialog);
    okButton->setObjectName(QStringLiteral("BitBtnOk"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), dialog);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    QObject::connect(okButton, &QPushButton::clicked, dialog, ok);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::close);
    row->addStretch();
    row->addWidget(okButton);
    row->addWidget(cancel);
    return row;
}

} // namespace

// --- interval

TIntervalDialogView::TIntervalDialogView(QWidget* parent, TDialogServices& services,
                                         TPickRouter& router, std::function<void()> afterCommit)
    : TDialogViewBase(parent), FDialog(services), FServices(services), FRouter(router),
      FAfterCommit(std::move(afterCommit))
{
    setObjectName(QStringLiteral("InEquForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* forms = new QHBoxLayout;
    FInequality = new QRadioButton(QStringLiteral("不等式表示"), this);
    FInequality->setObjectName(QStringLiteral("RadioButton1"));
    FInterval = new QRadioButton(QStringLiteral("区间表示"), this);
    FInterval->setObjectName(QStringLiteral("RadioButton2"));
    forms->addWidget(FInequality);
    forms->addWidget(FInterval);
    layout->addLayout(forms);

    auto* bounds = new QHBoxLayout;
    // The bound's edit and its "…" button share one container, so hiding the container hides both.
    // The field pointer is captured by value for the builder.
    const auto boundBox = [&](QWidget*& box, QLineEdit*& edit, const char* name,
                              const TTextFieldPtr& field) {
        box = new QWidget(this);
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        edit = new QLineEdit(box);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaximumWidth(90);
        QToolButton* builder = NoFocusButton(box, QStringLiteral("…"));
        connect(builder, &QToolButton::clicked, this, [this, field] { OpenBuilder(field); });
        h->addWidget(edit);
        h->addWidget(builder);
    };
    const auto relationBox = [&](const char* name) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->addItems(TIntervalDialog::Relations());
        return box;
    };
    // Widgets are laid out left to right as bound, relation, "x", relation, bound, so the row
    // reads like 1 ≤ x < 3.
    boundBox(FLeftBound, FX1, "x1Edit", FDialog.State.x1Edit);
    FRelL = relationBox("ComboBoxL");
    FRelR = relationBox("ComboBoxR");
    boundBox(FRightBound, FX2, "x2Edit", FDialog.State.x2Edit);
    bounds->addWidget(FLeftBound);
    bounds->addWidget(FRelL);
    bounds->addWidget(new QLabel(QStringLiteral("x"), this));
    bounds->addWidget(FRelR);
    bounds->addWidget(FRightBound);
    layout->addLayout(bounds);

    auto* options = new QHBoxLayout;
    FLeftInf = new QCheckBox(QStringLiteral("负无穷"), this);
    FLeftInf->setObjectName(QStringLiteral("CheckBoxL"));
    FRightInf = new QCheckBox(QStringLiteral("正无穷"), this);
    FRightInf->setObjectName(QStringLiteral("CheckBoxR"));
    FColor = new QComboBox(this);
    FColor->setObjectName(QStringLiteral("ColorBox1"));
    FillColourBox(FColor);
    FShowAsValue = new QCheckBox(QStringLiteral("以数值显示"), this);
    FShowAsValue->setObjectName(QStringLiteral("CheckBox1"));
    options->addWidget(FLeftInf);
    options->addWidget(FRightInf);
    options->addWidget(FColor);
    options->addWidget(FShowAsValue);
    layout->addLayout(options);
    // An infinite end has no bound to type.
    const auto showBounds = [this] {
        FLeftBound->setVisible(!FLeftInf->isChecked());
        FRelL->setVisible(!FLeftInf->isChecked());
        FRightBound->setVisible(!FRightInf->isChecked());
        FRelR->setVisible(!FRightInf->isChecked());
    };
    // A checked infinity box hides that side's bound and relation.
    connect(FLeftInf, &QCheckBox::toggled, this, showBounds);
    connect(FRightInf, &QCheckBox::toggled, this, showBounds);
    layout->addLayout(OkCancel(this, [this] { Ok(); }));
    SetOkCancel(findChild<QPushButton*>(QStringLiteral("BitBtnOk")),
                findChild<QPushButton*>(QStringLiteral("BitBtnCancel")));

    auto* timer = new QTimer(this);
    // When Refresh returns false the window closes, and since it deletes on close, the view is
    // destroyed too.
    connect(timer, &QTimer::timeout, this, [this] {
        if (!FDialog.Refresh())
            close();
    });
    timer->start(kCheckMs);
}

QWidget* TIntervalDialogView::FirstField() const
{
    // When both ends are infinite this is null, and Qt chooses the first field.
    return FirstShown({FX1, FX2}); // the first finite bound
}

void TIntervalDialogView::Show(TDInEqu* mark)
{
    FDialog.Show(mark);
    FromState();
    show();
}

void TIntervalDialogView::OpenBuilder(const TTextFieldPtr& field)
{
    // The edits are copied first so that BuilderFor sees what was typed.
    ToState();
    const auto [target, selfVar] = FDialog.BuilderFor(field);
    // The builder is a child of this dialog's parent, not of this dialog, and deletes itself when
    // it closes.
    auto* builder = new TFormulaBuilderView(parentWidget(), FServices, FRouter);
    // The connection's context is this view, so it is dropped if the view is destroyed first; on
    // Written the edits are reloaded from State.
    connect(builder, &TFormulaBuilderView::Written, this, [this] { FromState(); });
    builder->EditFormu(target, selfVar);
}

void TIntervalDialogView::Ok()
{
    ToState();
    const bool committed = FDialog.Commit();
    // State is shown again whether or not the commit succeeded, so the presenter's changes appear
    // even when the window stays open.
    FromState();
    if (committed && FAfterCommit)
        FAfterCommit();
    if (FDialog.Closed())
        close();
}

void TIntervalDialogView::ToState()
{
    TIntervalState& s = FDialog.State;
    s.QiJian = FInterval->isChecked();
    s.x1Edit->SetText(FX1->text());
    s.x2Edit->SetText(FX2->text());
    s.RelationL = FRelL->currentText();
    s.RelationR = FRelR->currentText();
    s.LeftInfinite = FLeftInf->isChecked();
    s.RightInfinite = FRightInf->isChecked();
    s.Color = ColourInBox(FColor);
    s.ShowAsValue = FShowAsValue->isChecked();
}

void TIntervalDialogView::FromState()
{
    const TIntervalState& s = FDialog.State;
    setWindowTitle(s.Caption);
    FInterval->setChecked(s.QiJian);
    FInequality->setChecked(!s.QiJian);
    FX1->setText(s.x1Edit->Text);
    FX2->setText(s.x2Edit->Text);
    // A relation that is not "≤" is an open end.
    FRelL->setCurrentIndex(s.RelationL == TIntervalDialog::Relations()[0] ? 0 : 1);
    FRelR->setCurrentIndex(s.RelationR == TIntervalDialog::Relations()[0] ? 0 : 1);
    // A colour that is not one of the named ones lands in the custom entry.
    ShowColourInBox(FColor, s.Color);
    FLeftInf->setChecked(s.LeftInfinite);
    FRightInf->setChecked(s.RightInfinite);
    FShowAsValue->setChecked(s.ShowAsValue);
    // Visibility is set here directly, because toggled is emitted only when a box's state changes;
    // if the state did not change, showBounds would not run.
    FLeftBound->setVisible(!s.LeftInfinite);
    FRelL->setVisible(!s.LeftInfinite);
    FRightBound->setVisible(!s.RightInfinite);
    FRelR->setVisible(!s.RightInfinite);
}

// --- computed point

TComputedPointDialogView::TComputedPointDialogView(QWidget* parent, TDialogServices& services,
                                                   std::function<void()> afterCommit)
    : TDialogViewBase(parent), FDialog(services), FAfterCommit(std::move(afterCommit))
{
    setObjectName(QStringLiteral("EditPointCaculateForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    TComputedPointState& s = FDialog.State;
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* functions = NoFocusButton(this, QStringLiteral("插入函数"));
    functions->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(functions);
    for (const QString& item : TComputedPointDialog::FunctionItems()) {
        if (item.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        connect(menu->addAction(item), &QAction::triggered, this,
                [this, item] { Act([&] { FDialog.FunctionItem(item); }); });
    }
    functions->setMenu(menu);
    layout->addWidget(functions);

    auto* symbols = new QHBoxLayout;
    for (const QString& caption : TComputedPointDialog::SymbolCaptions()) {
        QToolButton* button = NoFocusButton(this, caption);
        connect(button, &QToolButton::clicked, this,
                [this, caption] { Act([&] { FDialog.SymbolButton(caption); }); });
        symbols->addWidget(button);
    }
    QToolButton* back = NoFocusButton(this, QStringLiteral("←"));
    // Edit(nullptr) returns the edit of the field last being edited, and null when there is none.
    connect(back, &QToolButton::clicked, this, [this] {
        if (QLineEdit* edit = Edit(nullptr))
            edit->setFocus();
    });
    symbols->addWidget(back);
    layout->addLayout(symbols);

    auto* place = new QHBoxLayout;
    FAbsolute = new QRadioButton(QStringLiteral("绝对坐标"), this);
    FRelative = new QRadioButton(QStringLiteral("相对于点："), this);
    FPoint = new QLineEdit(this);
    FPoint->setObjectName(QStringLiteral("Edit1"));
    FPoint->setReadOnly(true);
    FPoint->setPlaceholderText(QStringLiteral("请在屏幕选择点并绑定"));
    auto* bind = new QPushButton(QStringLiteral("绑定"), this);
    bind->setFocusPolicy(Qt::NoFocus);
    connect(bind, &QPushButton::clicked, this, [this] { Act([&] { FDialog.Bind(); }); });
    place->addWidget(FAbsolute);
    place->addWidget(FRelative);
    place->addWidget(FPoint);
    place->addWidget(bind);
    layout->addLayout(place);

    // label[0] names each edit, so the first row's edit becomes "Editx".
    const std::pair<const char*, TTextFieldPtr> rows[] = {
        {"x=", s.Editx}, {"y=", s.Edity}, {"z=", s.Editz}};
    for (const auto& [label, field] : rows) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QString::fromLatin1(label), this));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Edit") + QChar::fromLatin1(label[0]));
        edit->setMinimumWidth(200);
        // This view's eventFilter sees the focus moving into each coordinate edit.
        edit->installEventFilter(this);
        // The map is keyed by the field's raw pointer from State, and ToState and FromState walk
        // it to copy each field.
        FEdits[field.get()] = edit;
        row->addWidget(edit);
        layout->addLayout(row);
    }
    layout->addLayout(OkCancel(this, [this] { Ok(); }));
    SetOkCancel(findChild<QPushButton*>(QStringLiteral("BitBtnOk")),
                findChild<QPushButton*>(QStringLiteral("BitBtnCancel")));

    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] {
        if (!FDialog.Refresh())
            close();
    });
    timer->start(kCheckMs);
}

QWidget* TComputedPointDialogView::FirstField() const
{
    // Keyboard starts in the x field each time.
    return Edit(FDialog.State.Editx);
}

QLineEdit* TComputedPointDialogView::Edit(const TTextFieldPtr& field) const
{
    // A null field means the field currently being edited, which the presenter records as
    // EditingBox.
    TTextField* key = field ? field.get() : FDialog.State.EditingBox;
    const auto it = FEdits.find(key);
    return it == FEdits.end() ? nullptr : it->second;
}

bool TComputedPointDialogView::eventFilter(QObject* watched, QEvent* event)
{
    // Focus entering an edit tells the presenter which field later inserts, binds and picks go to.
    // Every event is still passed on to the base filter.
    if (event->type() == QEvent::FocusIn)
        for (const auto& [field, edit] : FEdits)
            if (edit == watched)
                FDialog.Focus(field);
    return TDialogViewBase::eventFilter(watched, event);
}

void TComputedPointDialogView::ShowCaculatePoint(TDPointCaculate* point)
{
    FDialog.ShowCaculatePoint(point);
    FromState();
    show();
}

void TComputedPointDialogView::Ok()
{
    ToState();
    const bool committed = FDialog.Commit();
    FromState();
    if (committed && FAfterCommit)
        FAfterCommit();
    if (FDialog.Closed())
        close();
}

void TComputedPointDialogView::ToState()
{
    for (const auto& [field, edit] : FEdits) {
        field->Text = edit->text();
        // The caret is copied too, so presenter insertions land at the cursor.
        field->Caret = edit->cursorPosition();
    }
    FDialog.State.Absolute = FAbsolute->isChecked();
}

void TComputedPointDialogView::FromState()
{
    const TComputedPointState& s = FDialog.State;
    setWindowTitle(s.Caption);
    for (const auto& [field, edit] : FEdits) {
        // setText is skipped when the text is unchanged, which keeps the edit's undo history; the
        // caret is set in either case.
        if (edit->text() != field->Text)
            edit->setText(field->Text);
        edit->setCursorPosition(field->Caret);
    }
    FAbsolute->setChecked(s.Absolute);
    FRelative->setChecked(!s.Absolute);
    // The read-only point field only shows what the presenter holds after Bind.
    FPoint->setText(s.PointField);
}
