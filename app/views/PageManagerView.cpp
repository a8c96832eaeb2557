/*
 * Builds the page manager window over TPageManager. Every control runs one presenter action and
 * then Refill, which rebuilds the list and the name edit from the presenter's Names and Selected,
 * so the widgets hold no state of their own. The "增加页" tool button opens a menu whose "复制自..."
 * submenu is rebuilt from the current names each time, just before it is shown.
 */
#include "app/views/PageManagerView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TPageManagerForm::TPageManagerForm(TCommandContext& context, QWidget* parent)
    : TDialogViewBase(parent), FManager(context)
{
    setWindowTitle(QStringLiteral("页面管理"));
    setObjectName(QStringLiteral("PageManagerForm"));

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* title = PopupMenu1->addAction(QStringLiteral("增加页"));
    // The first entry only titles the menu and cannot be chosen.
    title->setEnabled(false);
    PopupMenu1->addSeparator();
    QAction* blank = PopupMenu1->addAction(QStringLiteral("空白页"));
    blank->setObjectName(QStringLiteral("NewPageN"));
    CopyFromMenu = PopupMenu1->addMenu(QStringLiteral("复制自..."));
    CopyFromMenu->setObjectName(QStringLiteral("CopyFromMenu"));

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("增加页"));
    auto* Button1 = new QPushButton(QStringLiteral("删除页"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    auto* BitBtnUp = new QPushButton(QStringLiteral("上移"), this);
    BitBtnUp->setObjectName(QStringLiteral("BitBtnUp"));
    auto* BitBtnDown = new QPushButton(QStringLiteral("下移"), this);
    BitBtnDown->setObjectName(QStringLiteral("BitBtnDown"));
    auto* Button3 = new QPushButton(QStringLiteral("确定"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    SetOkCancel(Button3, nullptr);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("页面名称："), this));
    nameRow->addWidget(Edit1);
    auto* buttons = new QVBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(SpeedButton1), static_cast<QWidget*>(Button1),
                       static_cast<QWidget*>(BitBtnUp), static_cast<QWidget*>(BitBtnDown)})
        buttons->addWidget(w);
    buttons->addStretch();
    buttons->addWidget(Button3);
    auto* body = new QHBoxLayout;
    body->addWidget(ListBox1, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addLayout(body);

    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        // The presenter's selection follows the list; Refill then shows that page's name in the
        // edit.
        FManager.Select(row);
        Refill();
    });
    connect(Edit1, &QLineEdit::editingFinished, this, [this] { Edit1Exit(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] {
        // The copy submenu is filled before exec, so it lists the pages as they are now.
        PopupMenu1Popup();
        // The menu opens at a fixed offset from the button's position in the window, mapped to
        // screen coordinates.
        PopupMenu1->exec(mapToGlobal(SpeedButton1->pos() + QPoint(15, 50)));
    });
    connect(blank, &QAction::triggered, this, [this] {
        FManager.AddBlank();
        Refill();
    });
    connect(Button1, &QPushButton::clicked, this, [this] {
        FManager.Delete();
        Refill();
    });
    connect(BitBtnUp, &QPushButton::clicked, this, [this] {
        FManager.MoveUp();
        Refill();
    });
    connect(BitBtnDown, &QPushButton::clicked, this, [this] {
        FManager.MoveDown();
        Refill();
    });
    connect(Button3, &QPushButton::clicked, this, &QDialog::accept);
    Refill();
}

QWidget* TPageManagerForm::FirstField() const
{
    return Edit1; // the name of the page shown
}

void TPageManagerForm::Refill()
{
    // Without the blocker, clear and setCurrentRow would emit currentRowChanged and call Select
    // and Refill again from inside Refill.
    const QSignalBlocker quiet(ListBox1);
    ListBox1->clear();
    ListBox1->addItems(FManager.Names());
    ListBox1->setCurrentRow(FManager.Selected());
    // QStringList::value gives an empty string when Selected is outside the list, such as -1, so
    // the edit is then cleared.
    Edit1->setText(FManager.Names().value(FManager.Selected()));
}

void TPageManagerForm::Edit1Exit()
{
    // editingFinished fires on Return and on losing the focus; comparing first keeps an unchanged
    // name from being renamed, and Refill afterwards shows the name the presenter kept.
    if (Edit1->text() != FManager.Names().value(FManager.Selected()))
        FManager.Rename(Edit1->text());
    Refill();
}

void TPageManagerForm::PopupMenu1Popup()
{
    // Clearing drops the items of the last opening, so the submenu never lists a page twice.
    CopyFromMenu->clear();
    const QStringList names = FManager.Names();
    for (int i = 0; i < names.size(); ++i) {
        // The caption shows the name as typed ("&" included); the item carries the name as
        // its data and copies the page of its place in the list.
        QAction* item = CopyFromMenu->addAction(
            QString(names[i]).replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setData(names[i]);
        connect(item, &QAction::triggered, this, [this, i] {
            // CopyFrom gets the index captured when the menu was built, not the name.
            FManager.CopyFrom(i);
            Refill();
        });
    }
}
