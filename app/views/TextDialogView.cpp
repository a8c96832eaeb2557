/*
 * Builds the "编辑文字" window over a TTextDialog presenter and keeps the memo, the bold and italic
 * boxes and the colour box in step with the presenter's State. Each control's handler copies the
 * memo lines into the state with ToState, lets the presenter or a direct state change act, then
 * repaints every widget from the state with FromState. Add shows the window modally at a place
 * from the presenter offset by the view origin; Edit shows it modelessly, or closes it when the
 * presenter is not editing. OkClick hands the memo to the presenter's Ok before accepting, and
 * every way of closing runs the closed callback.
 */
#include "app/views/TextDialogView.h"

#include "app/KeyboardReturn.h"
#include "app/views/DialogWidgets.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Size is used as a pixel size; zero or a negative size becomes 1 so setPixelSize always gets a
// positive value.
QFont QtFont(const TFont& f)
{
    QFont font(f.Name);
    font.setPixelSize(std::max(1, f.Size));
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    font.setUnderline(f.Underline);
    font.setStrikeOut(f.StrikeOut);
    return font;
}

} // namespace

TAddTextForm::TAddTextForm(QWidget* parent, TDialogServices& services, std::function<void()> closed)
    : TDialogViewBase(parent), FDialog(services), FClosed(std::move(closed))
{
    setObjectName(QStringLiteral("AddTextForm"));
    setWindowTitle(QStringLiteral("编辑文字"));
    // The window frees itself once it closes, so a caller must not use its pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(693, 287);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* larger = new QToolButton(this);
    larger->setText(QStringLiteral("A+"));
    larger->setObjectName(QStringLiteral("SpeedButtonLarger"));
    auto* smaller = new QToolButton(this);
    smaller->setText(QStringLiteral("A-"));
    smaller->setObjectName(QStringLiteral("SpeedButtonSmaller"));
    auto* Button1 = new QPushButton(QStringLiteral("确定"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    auto* Button2 = new QPushButton(QStringLiteral("取消"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // Enter in the memo starts a new line; "确定" is the default for the other controls.
    SetOkCancel(Button1, Button2);
    ChkBold = new QCheckBox(QStringLiteral("粗体"), this);
    ChkBold->setObjectName(QStringLiteral("ChkBold"));
    ChkXie = new QCheckBox(QStringLiteral("斜体"), this);
    ChkXie->setObjectName(QStringLiteral("ChkXie"));
    auto* Button3 = new QPushButton(QStringLiteral("设置字体"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    // Without this the font button would become the default while it has the focus, and Enter
    // there would reopen the font dialog instead of pressing "确定".
    Button3->setAutoDefault(false);
    ColorBox1 = new QComboBox(this);
    ColorBox1->setObjectName(QStringLiteral("ColorBox1"));
    ColorBox1->setMaxVisibleItems(30);
    FillColourBox(ColorBox1);
    auto* Button4 = new QPushButton(QStringLiteral("数学字体"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->setAutoDefault(false);

    auto* bottom = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{larger, smaller, Button1, Button2, ChkBold,
                                                      ChkXie, Button3, ColorBox1, Button4})
        bottom->addWidget(w);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addLayout(bottom);

    // Memo first, then the step, then a full repaint: without ToState first, the repaint in
    // FromState would overwrite lines typed since the last action.
    auto act = [this](auto&& step) {
        ToState();
        step();
        FromState();
    };
    connect(larger, &QToolButton::clicked, this,
            [this, act] { act([this] { FDialog.Larger(); }); });
    connect(smaller, &QToolButton::clicked, this,
            [this, act] { act([this] { FDialog.Smaller(); }); });
    connect(Button4, &QPushButton::clicked, this,
            [this, act] { act([this] { FDialog.MathFont(); }); });
    // clicked and activated fire only on user input, not on setChecked or ShowColourInBox in
    // FromState, so a repaint never loops back into these handlers.
    connect(ChkBold, &QCheckBox::clicked, this,
            [this, act](bool on) { act([this, on] { FDialog.State.Font.Bold = on; }); });
    connect(ChkXie, &QCheckBox::clicked, this,
            [this, act](bool on) { act([this, on] { FDialog.State.Font.Italic = on; }); });
    connect(ColorBox1, &QComboBox::activated, this, [this, act](int) {
        const TColor c = ColourInBox(ColorBox1);
        act([this, c] { FDialog.State.Font.Color = c; });
    });
    connect(Button3, &QPushButton::clicked, this, [this] {
        ToState();
        bool ok = false;
        const QFont chosen = RunAndGiveKeyboardBack(this, [&](QWidget* parent) {
            return QFontDialog::getFont(&ok, QtFont(FDialog.State.Font), parent);
        });
        // Cancelling leaves the font as it was; only the memo lines were copied into the state.
        if (!ok)
            return;
        TFont& f = FDialog.State.Font;
        f.Name = chosen.family();
        // A font picked by point size reports pixelSize() as -1, so Size keeps its old value; a
        // pick of 20 pixels sets Size to 20.
        if (chosen.pixelSize() > 0)
            f.Size = chosen.pixelSize();
        f.Bold = chosen.bold();
        f.Italic = chosen.italic();
        f.Underline = chosen.underline();
        f.StrikeOut = chosen.strikeOut();
        FromState();
    });
    connect(Button1, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Closing by any way gives the select tool back.
    connect(this, &QDialog::finished, this, [this] {
        if (FClosed)
            FClosed();
    });
}

TAddTextForm::~TAddTextForm() = default;

QWidget* TAddTextForm::FirstField() const
{
    return Memo1;
}

void TAddTextForm::ToState()
{
    // An empty memo gives one empty line, not an empty list.
    FDialog.State.Lines = Memo1->toPlainText().split(QLatin1Char('\n'));
}

void TAddTextForm::FromState()
{
    const TFont& f = FDialog.State.Font;
    QFont font = QtFont(f);
    Memo1->setFont(font);
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Text, ToQColor(f.Color));
    Memo1->setPalette(palette);
    // The memo is rewritten only when its text differs from the state, so a font or colour change
    // keeps the user's cursor and selection.
    if (Memo1->toPlainText() != FDialog.State.Lines.join(QLatin1Char('\n')))
        Memo1->setPlainText(FDialog.State.Lines.join(QLatin1Char('\n')));
    ChkBold->setChecked(f.Bold);
    ChkXie->setChecked(f.Italic);
    ShowColourInBox(ColorBox1, f.Color);
}

void TAddTextForm::Add(int x, int y, const QPoint& viewOrigin)
{
    FDialog.Add(x, y);
    FromState();
    // The proposed line goes as soon as the user types.
    Memo1->selectAll();
    // WindowPos is relative to the view, so adding the view's origin places the window beside the
    // clicked point.
    move(viewOrigin + FDialog.WindowPos());
    setModal(true);
    exec();
}

void TAddTextForm::Edit(TShapeObj* obj)
{
    FDialog.Edit(obj);
    // When the presenter does not take obj for editing, the window closes without showing.
    if (!FDialog.Editing()) {
        close();
        return;
    }
    FromState();
    show();
}

void TAddTextForm::OkClick()
{
    // The memo goes into the state first so Ok commits the text as typed, not as last repainted.
    ToState();
    FDialog.Ok();
    accept();
}
