/*
 * Builds the object list window and the key-help window. The object window passes each control to
 * its TObjectList presenter and then calls UpdateList, which rebuilds the check list from the
 * presenter's entries, so list row i is entry i. FFilling keeps that rebuild from reporting its
 * own check states back, and LayoutColumns sizes the wrapping grid from the column count and the
 * viewport's width. Closing by any route passes through done, which closes the presenter first.
 */
#include "app/views/ObjectListView.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QPushButton* Button(QWidget* parent, const char* text, const char* name)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QLatin1String(name));
    // With auto-default off, a button does not turn into the default when it takes the focus, so
    // Enter does not press it.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TObjViewerForm::TObjViewerForm(TCommandContext& context, QWidget* parent)
    : TDialogViewBase(parent), FList(context)
{
    setObjectName(QStringLiteral("ObjViewerForm"));
    setWindowTitle(QStringLiteral("对象查看"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setSizeGripEnabled(true);
    resize(640, 400);

    CheckBoxSelectAll = new QCheckBox(QStringLiteral("全选"), this);
    CheckBoxSelectAll->setObjectName(QStringLiteral("CheckBoxSelectAll"));
    QPushButton* invert = Button(this, "反选", "ButtonInvert");
    QPushButton* hide = Button(this, "隐藏/显示", "ButtonHide");
    QPushButton* del = Button(this, "删除", "ButtonDelete");
    QPushButton* property = Button(this, "属性", "ButtonProperty");
    CheckBoxOnlySelected = new QCheckBox(QStringLiteral("显示选中"), this);
    CheckBoxOnlySelected->setObjectName(QStringLiteral("CheckBoxOnlySelected"));
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // The column count runs from 1 to 12 and starts at the presenter's default.
    SpinEdit1->setRange(1, 12);
    SpinEdit1->setValue(TObjectList::kDefaultColumns);
    QPushButton* up = Button(this, "↑", "ButtonUp");
    QPushButton* down = Button(this, "↓", "ButtonDown");

    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    CheckListBox1->setFlow(QListView::TopToBottom);
    CheckListBox1->setWrapping(true);
    CheckListBox1->setResizeMode(QListView::Adjust);
    CheckListBox1->setUniformItemSizes(true);
    // The filter watches the viewport rather than the list, since the viewport's width is what
    // LayoutColumns divides.
    CheckListBox1->viewport()->installEventFilter(this);

    auto* top = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBoxSelectAll, invert, hide, del,
                                                      property, CheckBoxOnlySelected})
        top->addWidget(w);
    top->addWidget(new QLabel(QStringLiteral("列数："), this));
    top->addWidget(SpinEdit1);
    top->addWidget(up);
    top->addWidget(down);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(CheckListBox1, 1);

    connect(CheckListBox1, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // UpdateList's setCheckState calls emit itemChanged too; returning here keeps them from
        // going back to the presenter as user changes.
        if (FFilling)
            return;
        // The row is the entry's index because UpdateList adds the entries in the presenter's
        // order.
        FList.SetChecked(CheckListBox1->row(item), item->checkState() == Qt::Checked);
    });
    connect(CheckBoxSelectAll, &QCheckBox::clicked, this, [this](bool checked) {
        FList.CheckAll(checked);
        UpdateList();
    });
    connect(invert, &QPushButton::clicked, this, [this] {
        FList.InvertChecks();
        UpdateList();
    });
    connect(hide, &QPushButton::clicked, this, [this] {
        FList.ToggleVisible();
        UpdateList();
    });
    connect(del, &QPushButton::clicked, this, [this] {
        FList.Delete();
        UpdateList();
    });
    connect(property, &QPushButton::clicked, this, [this] { FList.ShowProperties(); });
    connect(CheckBoxOnlySelected, &QCheckBox::clicked, this, [this](bool checked) {
        FList.SetOnlySelected(checked);
        UpdateList();
    });
    // The column count changes only the grid, so the entries are not refilled.
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] { LayoutColumns(); });
    connect(up, &QPushButton::clicked, this, [this] {
        FList.MoveUp();
        UpdateList();
    });
    connect(down, &QPushButton::clicked, this, [this] {
        FList.MoveDown();
        UpdateList();
    });
    UpdateList();
}

void TObjViewerForm::UpdateList()
{
    FFilling = true;
    CheckListBox1->clear();
    for (const TObjectListEntry& entry : FList.Entries()) {
        auto* item = new QListWidgetItem(entry.Caption, CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(entry.Checked ? Qt::Checked : Qt::Unchecked);
    }
    FFilling = false;
    // The grid is recomputed after every refill, since the widest name may have changed.
    LayoutColumns();
}

void TObjViewerForm::LayoutColumns()
{
    // Items flow top to bottom and wrap into columns of equal width: the list's width
    // shared by the columns, and never narrower than the widest name with its check box.
    QSize widest(0, CheckListBox1->fontMetrics().height() + 6);
    for (int i = 0; i < CheckListBox1->count(); ++i)
        widest =
            widest.expandedTo(CheckListBox1->sizeHintForIndex(CheckListBox1->model()->index(i, 0)));
    constexpr int kGap = 6;
    // The lower bound keeps the division below from ever dividing by zero.
    const int columns = std::max(1, SpinEdit1->value());
    // For example, a viewport 604 wide with 3 columns shares (604 - 4) / 3 = 200 to each; if the
    // widest item hints 230, the grid is 236 wide instead and only two columns fit.
    const int shared = (CheckListBox1->viewport()->width() - 4) / columns;
    CheckListBox1->setGridSize(QSize(std::max(widest.width() + kGap, shared), widest.height()));
}

bool TObjViewerForm::eventFilter(QObject* watched, QEvent* event)
{
    // The columns follow the list's own size, which it has only once the window is laid
    // out and shown.
    if (watched == CheckListBox1->viewport() && event->type() == QEvent::Resize)
        LayoutColumns();
    return TDialogViewBase::eventFilter(watched, event);
}

void TObjViewerForm::done(int result)
{
    // accept and reject both end here, so the presenter is closed on either way out.
    FList.Close();
    TDialogViewBase::done(result);
}

TShortCuthelpForm::TShortCuthelpForm(QWidget* parent) : TDialogViewBase(parent)
{
    setObjectName(QStringLiteral("ShortCuthelpForm"));
    setWindowTitle(QStringLiteral("快捷方式"));
    // Each line becomes one label, in this order, above the OK button.
    static const char* const kLines[] = {
        "向左转：←",
        "向右转：→",
        "向上转：↑",
        "向下转：↓",
        "放大：PageUp",
        "缩小：PageDown",
        "复原：End",
        "停止：再次按停止",
        "加速：+",
        "减速：-",
        "全屏/视窗切换: Esc或F11",
    };
    auto* layout = new QVBoxLayout(this);
    for (const char* line : kLines)
        layout->addWidget(new QLabel(QString::fromUtf8(line), this));
    QPushButton* ok = Button(this, "确定", "Button1");
    SetOkCancel(ok, nullptr);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}
