/*
 * Builds three appearance windows: the line-style dialog, the plane dialog and a colour-grid
 * popup. The two dialogs share one round trip: ToState copies widgets into the presenter's State,
 * the presenter acts, and FromState writes the state back with FSyncing set. The signals that
 * setChecked and setCurrentText fire while syncing are therefore ignored. Both dialogs are modal
 * and deleted on close. The colour grid is a frameless tool window of swatches; a swatch, the
 * system colour dialog or losing activation ends it.
 */
#include "app/views/AppearanceDialogViews.h"

#include "app/KeyboardReturn.h"
#include "app/views/DialogWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Editable combos take typed values; non-editable ones only accept their listed items.
QComboBox* NamedCombo(QWidget* parent, const char* name, const QStringList& items, bool editable)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(editable);
    box->addItems(items);
    return box;
}

// For an editable box the text is written only when it differs, since rewriting the line edit
// moves its cursor and emits currentTextChanged again while the user types. For a fixed list the
// text must match an item: findText gives -1 for a text not in the list, and the current selection
// is then left as it was.
void SetComboText(QComboBox* box, const QString& text)
{
    if (box->isEditable()) {
        if (box->currentText() != text)
            box->setCurrentText(text);
        return;
    }
    const int index = box->findText(text);
    if (index >= 0)
        box->setCurrentIndex(index);
}

// Names a button and returns it, so creating and naming fit in one expression.
QPushButton* Named(QPushButton* button, const char* name)
{
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

// --- the line-style dialog

TTraceDialogView::TTraceDialogView(QWidget* parent, TDialogServices& services,
                                   std::function<void()> afterChange,
                                   std::function<void(TDTextOnObj*)> openLabel)
    : TDialogViewBase(parent), FDialog(services), FAfterChange(std::move(afterChange)),
      FOpenLabel(std::move(openLabel))
{
    SetPresenter(FDialog);
    setObjectName(QStringLiteral("EditTraceForm"));
    // The window deletes itself on close, so no pointer to it may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* kinds = new QHBoxLayout;
    FSingle = new QRadioButton(QStringLiteral("单色"), this);
    FSingle->setObjectName(QStringLiteral("RadioButton1"));
    FGradient = new QRadioButton(QStringLiteral("渐变色"), this);
    FGradient->setObjectName(QStringLiteral("RadioButton2"));
    FMask = new QCheckBox(QStringLiteral("显示标记"), this);
    FMask->setObjectName(QStringLiteral("chkMask"));
    kinds->addWidget(FSingle);
    kinds->addWidget(FGradient);
    kinds->addWidget(FMask);
    layout->addLayout(kinds);
    // Only FSingle is connected: the two radios are auto-exclusive, so picking either one toggles
    // FSingle, with single true or false. FSyncing drops the toggles that FromState itself causes.
    connect(FSingle, &QRadioButton::toggled, this, [this](bool single) {
        if (FSyncing)
            return;
        ToState();
        FDialog.SetSingleColor(single);
        FromState();
    });
    // Unlike the colour-kind switch, a mask change also runs FAfterChange at once.
    connect(FMask, &QCheckBox::toggled, this, [this](bool show) {
        if (FSyncing)
            return;
        ToState();
        FDialog.SetShowMask(show);
        FromState();
        if (FAfterChange)
            FAfterChange();
    });

    auto* form = FForm = new QFormLayout;
    FColor1 = new TColorButton(this, "ColorBox1");
    form->addRow(QStringLiteral("颜色："), FColor1);
    FColor2 = new TColorButton(this, "ColorBox2");
    // setRowVisible takes a row's field widget, so these pointers stand for the end-colour and
    // line-type rows; FromState hides or shows each whole row, label included.
    FColor2Row = FColor2;
    form->addRow(QStringLiteral("终止颜色："), FColor2);
    FWidth = NamedCombo(this, "ComboBoxPenWidth", TTraceDialog::PenWidths(), true);
    form->addRow(QStringLiteral("线宽："), FWidth);
    FStyle = NamedCombo(this, "ComboBox1", TTraceDialog::PenStyles(), false);
    form->addRow(QStringLiteral("类型："), FStyle);
    FLineType = NamedCombo(this, "ComboBox2", TTraceDialog::LineTypes(), false);
    FLineTypeRow = FLineType;
    form->addRow(QStringLiteral("线类："), FLineType);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    auto* label = new QPushButton(QStringLiteral("编辑标签"), this);
    auto* ok = Named(new QPushButton(QStringLiteral("确定"), this), "BitBtnOk");
    auto* apply = Named(new QPushButton(QStringLiteral("应用"), this), "BitBtnApply");
    auto* cancel = Named(new QPushButton(QStringLiteral("取消"), this), "BitBtnCancel");
    // Places the buttons left to right: label, OK, Apply, Cancel.
    for (QPushButton* b : {label, ok, apply, cancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(label, &QPushButton::clicked, this, [this] {
        // Nothing opens when LabelToEdit gives null or no openLabel callback was passed.
        if (TDTextOnObj* text = FDialog.LabelToEdit(); text && FOpenLabel)
            FOpenLabel(text);
    });
    connect(ok, &QPushButton::clicked, this, &TTraceDialogView::Ok);
    connect(apply, &QPushButton::clicked, this, &TTraceDialogView::Apply);
    // Cancel rejects without calling the presenter; anything an earlier Apply did is not undone
    // here.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    SetOkCancel(ok, cancel);
}

QWidget* TTraceDialogView::FirstField() const
{
    return FWidth; // the one value typed; the colours and kinds are chosen
}

// FromState runs even when the presenter closes at once, so the widgets are filled either way; the
// result is true only while the presenter stays open.
bool TTraceDialogView::EditTrace(TDTrace* trace)
{
    FDialog.EditTrace(trace);
    FromState();
    return !FDialog.Closed();
}

// Copies the widgets into the state first so Apply sees the current input. FromState then shows
// what the presenter made of it, and FAfterChange runs only when Apply reports a change.
void TTraceDialogView::Apply()
{
    ToState();
    const bool changed = FDialog.Apply();
    FromState();
    if (changed && FAfterChange)
        FAfterChange();
}

void TTraceDialogView::Ok()
{
    ToState();
    const bool changed = FDialog.Commit();
    FromState();
    if (changed && FAfterChange)
        FAfterChange();
    // The window accepts only once the presenter reports itself closed; a commit that leaves the
    // presenter open keeps the dialog up.
    if (FDialog.Closed())
        accept();
}

void TTraceDialogView::ToState()
{
    TTraceDialogState& s = FDialog.State;
    s.RadioButton1 = FSingle->isChecked();
    s.chkMask = FMask->isChecked();
    s.ColorBox1 = FColor1->Color();
    s.ColorBox2 = FColor2->Color();
    s.ComboBoxPenWidth = FWidth->currentText();
    s.ComboBox1 = FStyle->currentText();
    s.ComboBox2 = FLineType->currentText();
}

void TTraceDialogView::FromState()
{
    // Holds FSyncing for the whole sync, because every setChecked below can fire toggled and the
    // handlers return early while it is true.
    FSyncing = true;
    const TTraceDialogState& s = FDialog.State;
    setWindowTitle(s.Caption);
    FSingle->setChecked(s.RadioButton1);
    FGradient->setChecked(!s.RadioButton1);
    FMask->setChecked(s.chkMask);
    // The mask box shares its visibility flag with the line-type row.
    FMask->setVisible(s.LineRowsVisible);
    FColor1->SetColor(s.ColorBox1);
    FColor2->SetColor(s.ColorBox2);
    FForm->setRowVisible(FColor2Row, s.EndColorVisible);
    SetComboText(FWidth, s.ComboBoxPenWidth);
    SetComboText(FStyle, s.ComboBox1);
    SetComboText(FLineType, s.ComboBox2);
    FForm->setRowVisible(FLineTypeRow, s.LineRowsVisible);
    FSyncing = false;
}

// --- the plane dialog

TPlaneDialogView::TPlaneDialogView(QWidget* parent, TDialogServices& services,
                                   std::function<void()> afterChange)
    : TDialogViewBase(parent), FDialog(services), FAfterChange(std::move(afterChange))
{
    SetPresenter(FDialog);
    setObjectName(QStringLiteral("EditPlaneForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    FScaleGroup = new QGroupBox(QStringLiteral("缩放比例"), this);
    auto* grid = new QGridLayout(FScaleGroup);
    FY1 = NamedCombo(FScaleGroup, "ComboBoxY1", TPlaneDialog::WideScales(), true);
    FY0 = NamedCombo(FScaleGroup, "ComboBoxY0", TPlaneDialog::NarrowScales(), true);
    FX0 = NamedCombo(FScaleGroup, "ComboBoxX0", TPlaneDialog::WideScales(), true);
    FX1 = NamedCombo(FScaleGroup, "ComboBoxX1", TPlaneDialog::NarrowScales(), true);
    // Pairs each combo with the side it scales, in grid order.
    const std::pair<QComboBox*, TPlaneSide> sides[] = {{FY1, TPlaneSide::Top},
                                                       {FY0, TPlaneSide::Bottom},
                                                       {FX0, TPlaneSide::Left},
                                                       {FX1, TPlaneSide::Right}};
    const char* captions[] = {"上：", "下：", "左：", "右："};
    // Lays out four label-and-combo cells on a 2×2 grid: row i / 2, label column (i % 2) * 2,
    // combo one column to the right. So top (i = 0) fills row 0, columns 0–1; bottom row 0,
    // columns 2–3; left row 1, columns 0–1; right row 1, columns 2–3.
    for (int i = 0; i < 4; ++i) {
        QComboBox* box = sides[i].first;
        const TPlaneSide side = sides[i].second;
        // The captions are UTF-8 byte strings in the source, hence fromUtf8.
        grid->addWidget(new QLabel(QString::fromUtf8(captions[i]), FScaleGroup), i / 2,
                        (i % 2) * 2);
        grid->addWidget(box, i / 2, (i % 2) * 2 + 1);
        // Each text change, typed or chosen, goes through Act at once: the presenter rescales that
        // side and FAfterChange runs, with no separate Apply step.
        connect(box, &QComboBox::currentTextChanged, this,
                [this, side](const QString& text) { Act([&] { FDialog.SetScale(side, text); }); });
    }
    FLockY = new QCheckBox(QStringLiteral("锁定上下比例"), FScaleGroup);
    FLockY->setObjectName(QStringLiteral("CheckBox1"));
    FLockX = new QCheckBox(QStringLiteral("锁定左右比例"), FScaleGroup);
    FLockX->setObjectName(QStringLiteral("CheckBox2"));
    // The lock boxes have no handler; their state reaches the presenter through ToState before the
    // next scale, transparency or colour action.
    grid->addWidget(FLockY, 2, 0, 1, 2);
    grid->addWidget(FLockX, 2, 2, 1, 2);
    layout->addWidget(FScaleGroup);

    auto* fill = new QGroupBox(QStringLiteral("填充"), this);
    auto* form = new QFormLayout(fill);
    FAlpha = NamedCombo(fill, "ComboBox2", TPlaneDialog::Transparencies(), true);
    form->addRow(QStringLiteral("透明度："), FAlpha);
    FColor = new TColorButton(fill, "ColorBox2");
    form->addRow(QStringLiteral("颜色："), FColor);
    layout->addWidget(fill);
    connect(FAlpha, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { Act([&] { FDialog.SetTransparency(text); }); });
    // The colour button reports a pick through OnPicked, which runs the same Act round trip.
    FColor->OnPicked = [this](TColor color) { Act([&] { FDialog.SetColor(color); }); };

    auto* ok = Named(new QPushButton(QStringLiteral("确定"), this), "BitBtnOk");
    layout->addWidget(ok, 0, Qt::AlignRight);
    // Passes nullptr as the cancel button, since this dialog has none.
    SetOkCancel(ok, nullptr);
    // OK commits and then accepts, whatever Commit returns.
    connect(ok, &QPushButton::clicked, this, [this] {
        FDialog.Commit();
        accept();
    });
}

QWidget* TPlaneDialogView::FirstField() const
{
    // The top scale, when the plane has an extent; else the transparency.
    return FirstShown({FY1, FAlpha});
}

// Follows the same rule as EditTrace: the widgets are filled, and the result is true only while
// the presenter stays open.
bool TPlaneDialogView::Show(TDPlaneDrawer* plane)
{
    FDialog.Show(plane);
    FromState();
    return !FDialog.Closed();
}

// Copies only the lock boxes; scales, transparency and colour reach the presenter through their
// own actions, never through here.
void TPlaneDialogView::ToState()
{
    TPlaneDialogState& s = FDialog.State;
    s.CheckBox1 = FLockY->isChecked();
    s.CheckBox2 = FLockX->isChecked();
}

void TPlaneDialogView::FromState()
{
    FSyncing = true;
    const TPlaneDialogState& s = FDialog.State;
    setWindowTitle(s.Caption);
    // Disabling the group disables every scale combo and both lock boxes with it.
    FScaleGroup->setEnabled(s.ScaleEnabled);
    SetComboText(FY1, s.ComboBoxY1);
    SetComboText(FY0, s.ComboBoxY0);
    SetComboText(FX0, s.ComboBoxX0);
    SetComboText(FX1, s.ComboBoxX1);
    FLockY->setChecked(s.CheckBox1);
    FLockX->setChecked(s.CheckBox2);
    SetComboText(FAlpha, s.ComboBox2);
    FColor->SetColor(s.ColorBox2);
    FSyncing = false;
}

// --- the colour grid

TColorGridView::TColorGridView(QWidget* parent, TDialogServices& services,
                               std::function<void()> afterTake)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint), FGrid(services),
      FAfterTake(std::move(afterTake)), FOpener(parent)
{
    // Qt::Tool with FramelessWindowHint makes this a borderless top-level window over parent
    // rather than a child widget.
    setObjectName(QStringLiteral("ColorForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    const auto& colors = TColorGrid::Colors();
    // Lays out one 22×22 swatch per palette colour, filled row by row. With N =
    // TColorGrid::Columns, colour i sits at row i / N, column i % N, so index N + 1 lands at row
    // 1, column 1.
    for (int i = 0; i < int(colors.size()); ++i) {
        const TColor color = colors[std::size_t(i)];
        auto* swatch = new QToolButton(this);
        swatch->setObjectName(QStringLiteral("Swatch%1").arg(i));
        swatch->setFixedSize(22, 22);
        // name() gives the colour as #rrggbb for the style sheet.
        swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;")
                                  .arg(ToQColor(color).name()));
        // color is captured by value, so each swatch takes its own colour.
        connect(swatch, &QToolButton::clicked, this, [this, color] { Take(color); });
        grid->addWidget(swatch, i / TColorGrid::Columns, i % TColorGrid::Columns);
    }
    layout->addLayout(grid);
    auto* other = new QPushButton(QStringLiteral("其它颜色"), this);
    other->setObjectName(QStringLiteral("OtherColor"));
    connect(other, &QPushButton::clicked, this, &TColorGridView::OtherColor);
    layout->addWidget(other);
}

void TColorGridView::ShowColorForm(TColorTarget target, const QPoint& at)
{
    // Tells the presenter the target before the popup appears. The popup is moved to at and sized
    // to its swatches before KeepOnScreen runs, so KeepOnScreen sees the final position and size.
    FGrid.ShowColorForm(target);
    move(at);
    adjustSize();
    TDialogViewBase::KeepOnScreen(this);
    show();
    // Activates the popup because only an active popup receives the WindowDeactivate that closes
    // it in event().
    activateWindow();
}

void TColorGridView::Take(TColor color)
{
    // The presenter takes the colour before FAfterTake runs, and Done comes last, so the callback
    // runs while the popup is still open.
    FGrid.Take(color);
    if (FAfterTake)
        FAfterTake();
    Done();
}

void TColorGridView::Done()
{
    close(); // released later, by the event loop
    // With WA_DeleteOnClose, close only defers the deletion, so FOpener is still alive here to
    // hand the keyboard back.
    FOpener.GiveBack();
}

void TColorGridView::OtherColor()
{
    // Raised for the whole choice so the deactivation caused by the colour dialog opening does not
    // close this popup in the middle of this call.
    FChoosing = true;
    std::optional<TColor> chosen;
    // When ChooseColor is set it replaces the dialog; otherwise QColorDialog opens on the grid's
    // current colour.
    if (ChooseColor) {
        chosen = ChooseColor();
    } else {
        const QColor color = RunAndGiveKeyboardBack(this, [&](QWidget* parent) {
            return QColorDialog::getColor(ToQColor(FGrid.AColor), parent);
        });
        // getColor gives an invalid colour when the user cancels, which leaves chosen empty.
        if (color.isValid())
            chosen = FromQColor(color);
    }
    FChoosing = false;
    if (chosen) {
        Take(*chosen);
        return;
    }
    // Cancelling still ends the popup, after telling the presenter.
    FGrid.Cancel();
    Done();
}

bool TColorGridView::event(QEvent* event)
{
    // Losing activation closes the popup, except to the colour dialog of "其它颜色",
    // whose handler is still running and closes it when it is done.
    if (event->type() == QEvent::WindowDeactivate && !FChoosing && isVisible())
        close();
    // Passes every event on to QFrame. Closing on deactivation above skips Done, so the presenter
    // gets no Cancel and the keyboard is not handed back; activation has already gone to another
    // window.
    return QFrame::event(event);
}
