/*
 * Builds the windows of the point, label, measurement, angle-mark and spring dialogs over their
 * presenters. They share one order of calls: the edit or show method hands the object to the
 * presenter, copies its state into the widgets and returns false when the presenter has already
 * closed; Ok copies the widgets into the state, commits, copies the state back, runs afterCommit
 * only when the commit succeeded and closes the window once the presenter reports itself closed.
 * The first four are modal; the spring window is modeless, runs afterCommit after each binding
 * too, and closes itself when a 300 ms check of its spring fails.
 */
#include "app/views/PropertyDialogViews.h"

#include "app/KeyboardReturn.h"
#include "app/views/DialogWidgets.h"
#include "objects/points/Point.h"
#include "objects/points/TextOnObj.h"

#include <utility>

#include <QCheckBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// How often the modeless spring dialog looks whether its spring is still there.
constexpr int kCheckMs = 300;

QLineEdit* NamedEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QCheckBox* NamedCheck(QWidget* parent, const QString& text, const char* name)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The dialog's button row: the OK button (named "BitBtnOk") and "取消".
std::pair<QPushButton*, QPushButton*> AddButtons(QDialog* dialog, QVBoxLayout* layout,
                                                 const QString& okText)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton(okText, dialog);
    ok->setObjectName(QStringLiteral("BitBtnOk"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), dialog);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    // Only cancel is wired here; each caller connects OK to its own Ok so that it commits before
    // closing.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return {ok, cancel};
}

// A row of symbol buttons beside edit; a click hands its caption to press.
QHBoxLayout* SymbolRow(QWidget* parent, QLineEdit* edit, const QStringList& captions,
                       const std::function<void(const QString&)>& press)
{
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    for (const QString& caption : captions) {
        auto* button = new QToolButton(parent);
        button->setText(caption);
        // The buttons take no focus, so a click leaves the focus and caret in the edit the symbol
        // is meant for.
        button->setFocusPolicy(Qt::NoFocus);
        QObject::connect(button, &QToolButton::clicked, parent,
                         [press, caption] { press(caption); });
        row->addWidget(button);
    }
    return row;
}

// Sets what every property window shares: its object name, deletion on close and modality.
void Prepare(QDialog* dialog, const char* name, bool modal)
{
    dialog->setObjectName(QString::fromLatin1(name));
    // Every window prepared here is deleted once it closes, so a pointer to it must not be used
    // after that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(modal);
}

} // namespace

// --- the point dialog

TPointDialogView::TPointDialogView(QWidget* parent, TDialogServices& services,
                                   TAfterCommit afterCommit)
    : TDialogViewBase(parent), FDialog(services), FAfterCommit(std::move(afterCommit))
{
    SetPresenter(FDialog);
    // Modal: the rest of the application is blocked while the point window is open.
    Prepare(this, "EditPointForm", true);
    auto* layout = new QVBoxLayout(this);
    FPosition = new QGroupBox(this);
    auto* xyz = new QFormLayout(FPosition);
    FEditx = NamedEdit(FPosition, "Editx");
    FEdity = NamedEdit(FPosition, "Edity");
    FEditz = NamedEdit(FPosition, "Editz");
    xyz->addRow(QStringLiteral("x="), FEditx);
    xyz->addRow(QStringLiteral("y="), FEdity);
    xyz->addRow(QStringLiteral("z="), FEditz);
    layout->addWidget(FPosition);

    FLabVisible = NamedCheck(this, QStringLiteral("显示标签"), "chkLabVisible");
    layout->addWidget(FLabVisible);
    auto* label = new QFormLayout;
    FEditText = NamedEdit(this, "EditText");
    FColor = new TColorButton(this, "ColorBox1");
    label->addRow(QStringLiteral("点标记字母："), FEditText);
    label->addRow(QStringLiteral("颜色："), FColor);
    layout->addLayout(label);
    auto* fonts = new QPushButton(QStringLiteral("更多字体"), this);
    connect(fonts, &QPushButton::clicked, this, &TPointDialogView::MoreFonts);
    layout->addWidget(fonts);
    // The OK button reads "修改"; cancel rejects without running Ok.
    const auto [ok, cancel] = AddButtons(this, layout, QStringLiteral("修改"));
    SetOkCancel(ok, cancel);
    connect(ok, &QPushButton::clicked, this, &TPointDialogView::Ok);
}

QWidget* TPointDialogView::FirstField() const
{
    // The position when it can be typed, else the letter.
    return FirstShown({FEditx, FEditText});
}

bool TPointDialogView::EditPoint(TDPoint* point)
{
    FDialog.EditPoint(point);
    FromState();
    // A false result tells the caller the presenter closed at once, so the window need not be
    // shown.
    return !FDialog.Closed();
}

void TPointDialogView::MoreFonts()
{
    TDPoint* point = FDialog.Point();
    // Without a point there is no base font to start the font dialog from.
    if (!point)
        return;
    bool ok = false;
    const TFont base = point->Font();
    const QFont chosen = RunAndGiveKeyboardBack(
        this, [&](QWidget* parent) { return QFontDialog::getFont(&ok, ToQFont(base), parent); });
    // getFont leaves ok false when its dialog is cancelled, and nothing changes then.
    if (!ok)
        return;
    // The widgets go into the state first because FromState below writes the state back; without
    // this, text typed but not yet committed would be replaced by the older state.
    ToState();
    TFont font = FromQFont(chosen, base);
    // The font's colour is set from the colour button, whatever FromQFont gave it.
    font.Color = FColor->Color();
    FDialog.SetFont(font);
    FromState();
}

void TPointDialogView::Ok()
{
    ToState();
    const bool committed = FDialog.Commit();
    // The state is shown again even when the commit fails, so the widgets show whatever the
    // presenter left in it.
    FromState();
    if (committed && FAfterCommit)
        FAfterCommit();
    // The window stays open until the presenter reports itself closed.
    if (FDialog.Closed())
        accept();
}

void TPointDialogView::ToState()
{
    TPointDialogState& s = FDialog.State;
    s.Editx = FEditx->text();
    s.Edity = FEdity->text();
    s.Editz = FEditz->text();
    s.EditText = FEditText->text();
    s.Color = FColor->Color();
    s.chkLabVisible = FLabVisible->isChecked();
}

void TPointDialogView::FromState()
{
    const TPointDialogState& s = FDialog.State;
    setWindowTitle(s.Caption);
    FPosition->setTitle(s.PositionCaption);
    // The presenter decides the position box's caption and whether it can be edited.
    FPosition->setEnabled(s.PositionEnabled);
    FEditx->setText(s.Editx);
    FEdity->setText(s.Edity);
    FEditz->setText(s.Editz);
    FEditText->setText(s.EditText);
    FColor->SetColor(s.Color);
    FLabVisible->setChecked(s.chkLabVisible);
}

// --- the label dialog

TLabelDialogView::TLabelDialogView(QWidget* parent, TDialogServices& services,
                                   TAfterCommit afterCommit)
    : TDialogViewBase(parent), FDialog(services), FAfterCommit(std::move(afterCommit))
{
    SetPresenter(FDialog);
    Prepare(this, "EditLabelForm", true);
    auto* layout = new QVBoxLayout(this);
    FShow = NamedCheck(this, QStringLiteral("显示标签"), "CheckBox1");
    layout->addWidget(FShow);
    auto* form = new QFormLayout;
    FEditText = NamedEdit(this, "EditText");
    FColor = new TColorButton(this, "ColorBox1");
    form->addRow(QStringLiteral("标记字母："), FEditText);
    form->addRow(QStringLiteral("颜色："), FColor);
    layout->addLayout(form);
    auto* fontRow = new QHBoxLayout;
    auto* more = new QPushButton(QStringLiteral("更多字体"), this);
    auto* standard = new QPushButton(QStringLiteral("默认字体"), this);
    fontRow->addWidget(more);
    fontRow->addWidget(standard);
    layout->addLayout(fontRow);
    // Unlike the point window, the chosen font goes to the presenter directly, without copying the
    // widgets to or from its state and without taking the colour button's colour.
    connect(more, &QPushButton::clicked, this, [this] {
        TDTextOnObj* label = FDialog.Label();
        if (!label)
            return;
        bool ok = false;
        const TFont base = label->Font();
        const QFont chosen = RunAndGiveKeyboardBack(this, [&](QWidget* parent) {
            return QFontDialog::getFont(&ok, ToQFont(base), parent);
        });
        if (ok)
            FDialog.SetFont(FromQFont(chosen, base));
    });
    // The default font likewise changes the presenter alone; the widgets are not refreshed.
    connect(standard, &QPushButton::clicked, this, [this] { FDialog.DefaultFont(); });
    const auto [ok, cancel] = AddButtons(this, layout, QStringLiteral("修改"));
    SetOkCancel(ok, cancel);
    connect(ok, &QPushButton::clicked, this, &TLabelDialogView::Ok);
}

QWidget* TLabelDialogView::FirstField() const
{
    return FEditText;
}

bool TLabelDialogView::EditLabel(TDTextOnObj* label)
{
    FDialog.EditLabel(label);
    FromState();
    // As with the point window, false means the presenter closed at once.
    return !FDialog.Closed();
}

void TLabelDialogView::Ok()
{
    ToState();
    const bool committed = FDialog.Commit();
    FromState();
    if (committed && FAfterCommit)
        FAfterCommit();
    if (FDialog.Closed())
        accept();
}

void TLabelDialogView::ToState()
{
    TLabelDialogState& s = FDialog.State;
    // CheckBox1 in the state is the "显示标签" box.
    s.CheckBox1 = FShow->isChecked();
    s.EditText = FEditText->text();
    s.Color = FColor->Color();
}

void TLabelDialogView::FromState()
{
    const TLabelDialogState& s = FDialog.State;
    setWindowTitle(s.Caption);
    FShow->setChecked(s.CheckBox1);
    FEditText->setText(s.EditText);
    FColor->SetColor(s.Color);
}

// --- the measurement dialog

TMeasureDialogView::TMeasureDialogView(QWidget* parent, TDialogServices& services,
                                       TAfterCommit afterCommit)
    : TDialogViewBase(parent), FDialog(services), FAfterCommit(std::move(afterCommit))
{
    Prepare(this, "EditMeasureForm", true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    FEdit1 = NamedEdit(this, "Edit1");
    form->addRow(
        QStringLiteral("变量名："),
        SymbolRow(this, FEdit1, TMeasureDialog::SymbolCaptions(), [this](const QString& c) {
            // ToState first so the presenter applies the symbol to the name as currently typed;
            // FromState then shows the result.
            ToState();
            FDialog.SymbolButton(c);
            FromState();
        }));
    FCheckBox1 = NamedCheck(this, QStringLiteral("显示变量名"), "CheckBox1");
    form->addRow(FCheckBox1);
    FEdit2 = NamedEdit(this, "Edit2");
    // The original identifier is only shown: FromState fills it and ToState never reads it.
    FEdit2->setReadOnly(true);
    form->addRow(QStringLiteral("原标识："), FEdit2);
    FSpinEdit1 = new QSpinBox(this);
    FSpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // Decimal places run from 0 to the presenter's MaxDigits.
    FSpinEdit1->setRange(0, TMeasureDialog::MaxDigits);
    form->addRow(QStringLiteral("小数位："), FSpinEdit1);
    layout->addLayout(form);
    const auto [ok, cancel] = AddButtons(this, layout, QStringLiteral("确定"));
    SetOkCancel(ok, cancel);
    connect(ok, &QPushButton::clicked, this, &TMeasureDialogView::Ok);
}

QWidget* TMeasureDialogView::FirstField() const
{
    return FEdit1; // the name
}

bool TMeasureDialogView::Show(TDMeasure* measure)
{
    FDialog.Show(measure);
    FromState();
    return !FDialog.Closed();
}

void TMeasureDialogView::Ok()
{
    ToState();
    const bool committed = FDialog.Commit();
    FromState();
    if (committed && FAfterCommit)
        FAfterCommit();
    if (FDialog.Closed())
        accept();
}

void TMeasureDialogView::ToState()
{
    TMeasureDialogState& s = FDialog.State;
    s.Edit1 = FEdit1->text();
    s.CheckBox1 = FCheckBox1->isChecked();
    s.SpinEdit1 = FSpinEdit1->value();
}

void TMeasureDialogView::FromState()
{
    const TMeasureDialogState& s = FDialog.State;
    setWindowTitle(s.Caption);
    FEdit1->setText(s.Edit1);
    FEdit2->setText(s.Edit2);
    FCheckBox1->setChecked(s.CheckBox1);
    // The spin box clamps the state's value into its 0 to MaxDigits range.
    FSpinEdit1->setValue(s.SpinEdit1);
}

// --- the angle-mark dialog

TAngLabDialogView::TAngLabDialogView(QWidget* parent, TDialogServices& services,
                                     TAfterCommit afterCommit)
    : TDialogViewBase(parent), FDialog(services), FAfterCommit(std::move(afterCommit))
{
    Prepare(this, "EditAngLabForm", true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    FEdit1 = NamedEdit(this, "Edit1");
    form->addRow(QStringLiteral("标签："),
                 SymbolRow(this, FEdit1, TAngLabDialog::SymbolCaptions(), [this](const QString& c) {
                     // Same order as the measurement window: the symbol is applied to the label
                     // text as typed, and the result is shown.
                     ToState();
                     FDialog.SymbolButton(c);
                     FromState();
                 }));
    layout->addLayout(form);
    FCheckBox1 = NamedCheck(this, QStringLiteral("填充"), "CheckBox1");
    FCheckBox2 = NamedCheck(this, QStringLiteral("显示角标签"), "CheckBox2");
    FCheckBox3 = NamedCheck(this, QStringLiteral("直角标签"), "CheckBox3");
    // The three boxes stack in this order under the label row.
    for (QCheckBox* box : {FCheckBox1, FCheckBox2, FCheckBox3})
        layout->addWidget(box);
    const auto [ok, cancel] = AddButtons(this, layout, QStringLiteral("确定"));
    SetOkCancel(ok, cancel);
    connect(ok, &QPushButton::clicked, this, &TAngLabDialogView::Ok);
}

QWidget* TAngLabDialogView::FirstField() const
{
    return FEdit1;
}

bool TAngLabDialogView::Show(TDAngLab* mark)
{
    FDialog.Show(mark);
    FromState();
    return !FDialog.Closed();
}

void TAngLabDialogView::Ok()
{
    ToState();
    const bool committed = FDialog.Commit();
    FromState();
    if (committed && FAfterCommit)
        FAfterCommit();
    if (FDialog.Closed())
        accept();
}

void TAngLabDialogView::ToState()
{
    TAngLabDialogState& s = FDialog.State;
    s.Edit1 = FEdit1->text();
    s.CheckBox1 = FCheckBox1->isChecked();
    s.CheckBox2 = FCheckBox2->isChecked();
    s.CheckBox3 = FCheckBox3->isChecked();
}

void TAngLabDialogView::FromState()
{
    const TAngLabDialogState& s = FDialog.State;
    setWindowTitle(s.Caption);
    FEdit1->setText(s.Edit1);
    FCheckBox1->setChecked(s.CheckBox1);
    FCheckBox2->setChecked(s.CheckBox2);
    FCheckBox3->setChecked(s.CheckBox3);
}

// --- the spring dialog

TSpringDialogView::TSpringDialogView(QWidget* parent, TDialogServices& services,
                                     TAfterCommit afterCommit)
    : TDialogViewBase(parent), FDialog(services), FAfterCommit(std::move(afterCommit))
{
    SetPresenter(FDialog);
    // Modeless, unlike the other four windows: the rest of the application stays usable while it
    // is open.
    Prepare(this, "EditSpringForm", false);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Each binding row pairs a button with a disabled edit; the button syncs the state, calls the
    // given presenter method, shows the result and runs afterCommit without waiting for OK.
    const auto bindRow = [&](const QString& caption, QLineEdit*& edit, const char* name,
                             void (TSpringDialog::*bind)()) {
        auto* button = new QPushButton(caption, this);
        edit = NamedEdit(this, name);
        // The bound names are shown only; ToState never reads these two edits.
        edit->setEnabled(false);
        form->addRow(button, edit);
        connect(button, &QPushButton::clicked, this, [this, bind] {
            ToState();
            (FDialog.*bind)();
            FromState();
            if (FAfterCommit)
                FAfterCommit();
        });
    };
    bindRow(QStringLiteral("绑定起点"), FEdit1, "Edit1", &TSpringDialog::BindStart);
    bindRow(QStringLiteral("绑定终点"), FEdit2, "Edit2", &TSpringDialog::BindEnd);
    FEdit3 = NamedEdit(this, "Edit3");
    FEdit6 = NamedEdit(this, "Edit6");
    FEdit4 = NamedEdit(this, "Edit4");
    // The edits are created in field-name order but laid out as turns, radius and the two lengths.
    FEdit5 = NamedEdit(this, "Edit5");
    form->addRow(QStringLiteral("弹簧圈数："), FEdit3);
    form->addRow(QStringLiteral("弹簧半径："), FEdit6);
    form->addRow(QStringLiteral("上辅长："), FEdit4);
    form->addRow(QStringLiteral("下辅长："), FEdit5);
    layout->addLayout(form);
    const auto [ok, cancel] = AddButtons(this, layout, QStringLiteral("确定"));
    SetOkCancel(ok, cancel);
    connect(ok, &QPushButton::clicked, this, &TSpringDialogView::Ok);

    auto* timer = new QTimer(this);
    // CheckObject runs every 300 ms for as long as the window exists.
    connect(timer, &QTimer::timeout, this, &TSpringDialogView::CheckObject);
    timer->start(kCheckMs);
}

QWidget* TSpringDialogView::FirstField() const
{
    return FEdit3; // the number of turns
}

bool TSpringDialogView::EditSpring(TDSpring* spring)
{
    FDialog.EditSpring(spring);
    FromState();
    return !FDialog.Closed();
}

void TSpringDialogView::Ok()
{
    ToState();
    const bool committed = FDialog.Commit();
    FromState();
    // afterCommit runs only on a successful commit here, while the binding buttons run it
    // unconditionally.
    if (committed && FAfterCommit)
        FAfterCommit();
    if (FDialog.Closed())
        close();
}

void TSpringDialogView::CheckObject()
{
    // When Refresh fails the window closes itself, without committing.
    if (!FDialog.Refresh())
        close();
}

void TSpringDialogView::ToState()
{
    TSpringDialogState& s = FDialog.State;
    // Only the four typed values go into the state; the bound names come from the presenter alone.
    s.Edit3 = FEdit3->text();
    s.Edit4 = FEdit4->text();
    s.Edit5 = FEdit5->text();
    s.Edit6 = FEdit6->text();
}

void TSpringDialogView::FromState()
{
    const TSpringDialogState& s = FDialog.State;
    setWindowTitle(s.Caption);
    FEdit1->setText(s.Edit1);
    FEdit2->setText(s.Edit2);
    FEdit3->setText(s.Edit3);
    FEdit4->setText(s.Edit4);
    FEdit5->setText(s.Edit5);
    FEdit6->setText(s.Edit6);
}
