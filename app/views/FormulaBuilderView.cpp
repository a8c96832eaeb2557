/*
 * Builds the formula builder window: a function menu, a grid of symbol buttons, one line edit and
 * the two buttons. Each button action goes through Act, which copies the edit's text and caret
 * into the presenter, runs the action and copies them back, so insertions land at the caret. The
 * window registers with the pick router when opened or shown and unregisters only when destroyed;
 * it deletes itself on close. "确定" writes through the presenter, emits Written so the opener can
 * reload its field, then closes.
 */
#include "app/views/FormulaBuilderView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kSymbolColumns = 10;

} // namespace

TFormulaBuilderView::TFormulaBuilderView(QWidget* parent, TDialogServices& services,
                                         TPickRouter& router)
    : TDialogViewBase(parent), FBuilder(services), FRouter(router)
{
    setObjectName(QStringLiteral("FormuBuliderForm"));
    setWindowTitle(QStringLiteral("公式编辑"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    auto* layout = new QVBoxLayout(this);

    auto* functions = new QToolButton(this);
    functions->setText(QStringLiteral("插入函数"));
    functions->setPopupMode(QToolButton::InstantPopup);
    // Buttons that take no focus leave the keyboard in the edit while they are clicked.
    functions->setFocusPolicy(Qt::NoFocus);
    auto* menu = new QMenu(functions);
    for (const QString& item : TFormulaBuilder::FunctionItems()) {
        // An empty item in the list stands for a separator.
        if (item.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        // Act runs the inner lambda at once, so its capture by reference cannot outlive item.
        menu->addAction(item, this, [this, item] { Act([&] { FBuilder.FunctionItem(item); }); });
    }
    functions->setMenu(menu);
    layout->addWidget(functions);

    auto* symbols = new QGridLayout;
    int index = 0;
    for (const QString& caption : TFormulaBuilder::SymbolCaptions()) {
        auto* button = new QToolButton(this);
        button->setText(caption);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this,
                [this, caption] { Act([&] { FBuilder.SymbolButton(caption); }); });
        // The grid fills row by row, ten buttons to a row; for example, the button at index 12
        // goes to row 1, column 2.
        symbols->addWidget(button, index / kSymbolColumns, index % kSymbolColumns);
        ++index;
    }
    auto* back = new QToolButton(this);
    back->setText(QStringLiteral("←"));
    back->setFocusPolicy(Qt::NoFocus);
    connect(back, &QToolButton::clicked, this, [this] { FEdit->setFocus(); });
    // The back button takes the next cell after the last symbol.
    symbols->addWidget(back, index / kSymbolColumns, index % kSymbolColumns);
    layout->addLayout(symbols);

    FEdit = new QLineEdit(this);
    FEdit->setObjectName(QStringLiteral("FormuEdit"));
    FEdit->setToolTip(QStringLiteral("此处角均为角度，变量值通常为弧度，可乘180/π转换"));
    layout->addWidget(FEdit);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("可在画板选择变量或测量值"), this));
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("BitBtnOk"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
    connect(ok, &QPushButton::clicked, this, [this] {
        // The edit is copied first so that Ok writes the latest text. Written is emitted before
        // close, which then deletes the window.
        ToState();
        FBuilder.Ok();
        emit Written();
        close();
    });
    // Cancel copies nothing into the presenter, so the caller's field is left as it was.
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    SetOkCancel(ok, cancel);
}

QWidget* TFormulaBuilderView::FirstField() const
{
    return FEdit;
}

TFormulaBuilderView::~TFormulaBuilderView()
{
    // The router is told to forget this listener before the object is gone.
    FRouter.Unregister(TPickSlot::FormulaBuilder, this);
}

void TFormulaBuilderView::EditFormu(const TTextFieldPtr& field, const QString& selfVar)
{
    FBuilder.EditFormu(field, selfVar);
    FromState();
    FRouter.Register(TPickSlot::FormulaBuilder, this);
    show();
}

void TFormulaBuilderView::showEvent(QShowEvent* event)
{
    // Visible is set before the base showEvent moves the keyboard into the edit.
    FBuilder.Visible = true;
    FRouter.Register(TPickSlot::FormulaBuilder, this);
    TDialogViewBase::showEvent(event);
}

void TFormulaBuilderView::hideEvent(QHideEvent* event)
{
    FBuilder.Visible = false;
    TDialogViewBase::hideEvent(event);
}

void TFormulaBuilderView::ToState()
{
    FBuilder.FormuEdit.Text = FEdit->text();
    FBuilder.FormuEdit.Caret = FEdit->cursorPosition();
}

void TFormulaBuilderView::FromState()
{
    FEdit->setText(FBuilder.FormuEdit.Text);
    // The caret is restored after setText, which moves it to the end.
    FEdit->setCursorPosition(FBuilder.FormuEdit.Caret);
}
