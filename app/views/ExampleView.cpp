/*
 * Builds one tab per entry of ExampleTabs, each a read-only table of page names, and sends a click
 * on a row to the TExampleWindow presenter with that tab's caption and the row's name. The window
 * is modeless and stays on top. Closing it by the close box or by Esc closes the presenter but
 * only hides the window, so the same form can be shown again.
 */
#include "app/views/ExampleView.h"

#include "commands/ExamplePages.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

TExampleForm::TExampleForm(TCommandContext& context, QWidget* parent)
    : TDialogViewBase(parent), FWindow(context)
{
    setObjectName(QStringLiteral("ExampleForm"));
    setWindowTitle(QStringLiteral("课件库"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    resize(780, 480);

    FTabs = new QTabWidget(this);
    FTabs->setObjectName(QStringLiteral("PageControl1"));
    int n = 0;
    for (const TExampleTab& tab : ExampleTabs()) {
        auto* list = new QTableWidget(int(tab.Pages.size()), 2, FTabs);
        // n numbers the tables from 1 in tab order.
        list->setObjectName(QStringLiteral("ValueListEditor%1").arg(++n));
        list->setHorizontalHeaderLabels({tab.NameTitle, QStringLiteral("值")});
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->verticalHeader()->hide();
        for (int row = 0; row < int(tab.Pages.size()); ++row) {
            list->setItem(row, 0, new QTableWidgetItem(tab.Pages[row]));
            list->setItem(row, 1, new QTableWidgetItem);
        }
        // Only a click of the user loads a page, never the focus or the current row.
        connect(list, &QTableWidget::cellClicked, this,
                [this, list, caption = tab.Caption](int row) {
                    if (QTableWidgetItem* item = list->item(row, 0))
                        FWindow.Select(caption, item->text());
                });
        FTabs->addTab(list, tab.Caption);
    }
    auto* status = new QLabel(QStringLiteral("课件内容将持续增加..."), this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FTabs, 1);
    layout->addWidget(status);
    if (parent)
        move(parent->geometry().center() - rect().center());
}

QTableWidget* TExampleForm::List(int index) const
{
    return qobject_cast<QTableWidget*>(FTabs->widget(index));
}

void TExampleForm::FitNameColumns()
{
    // The name column fills the list, so the page texts stay out of view.
    for (int i = 0; i < FTabs->count(); ++i)
        if (QTableWidget* list = List(i))
            list->setColumnWidth(0, std::max(100, width() - 30));
}

void TExampleForm::resizeEvent(QResizeEvent* event)
{
    TDialogViewBase::resizeEvent(event);
    FitNameColumns();
}

void TExampleForm::closeEvent(QCloseEvent* event)
{
    FWindow.Close();
    event->accept(); // only hidden: the window is kept
}

void TExampleForm::reject()
{
    // Esc reaches reject, so it ends the same way as the close box: the presenter closes and the
    // window is hidden.
    FWindow.Close();
    hide();
}
