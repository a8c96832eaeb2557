/*
 * Builds the move and rotation windows over TMoveDialog and TRotateDialog presenters. Both use one
 * cycle: ToState copies the field texts into the presenter's State, the presenter acts, and
 * FromState rewrites captions, labels, fields and button texts from that state, so the presenter
 * decides what the window shows. Ok commits and calls afterCommit only when the commit reports
 * true; the move window also accepts once the presenter reports Closed. A timer in each window
 * calls Refresh every 300 ms and closes the window once Refresh returns false.
 */
#include "app/views/TransformDialogViews.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// How often an edit dialog looks whether its point is still there.
constexpr int kCheckMs = 300;

QLineEdit* NamedEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// Puts ok and cancel at the right end of a new row under the layout's other content.
QHBoxLayout* Buttons(QVBoxLayout* layout, QPushButton* ok, QPushButton* cancel)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    return row;
}

} // namespace

// --- move dialog

TMoveDialogView::TMoveDialogView(QWidget* parent, TDialogServices& services,
                                 std::function<void()> afterCommit)
    : TDialogViewBase(parent), FDialog(services), FAfterCommit(std::move(afterCommit))
{
    setObjectName(QStringLiteral("MoveForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    // The window takes its size hint, so it shrinks or grows as FromState hides tabs or changes
    // texts.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    FSourceLabel = new QLabel(this);
    FSourceLabel->setObjectName(QStringLiteral("SourceLabel"));
    layout->addWidget(FSourceLabel);

    auto* tabs = new QHBoxLayout;
    auto* tabGroup = new QButtonGroup(this);
    // Checkable buttons in an exclusive group act as tabs. They are made in the order polar,
    // rectangular, vector, the same order as the pages, because FromState picks both the button
    // and the page by int(State.Tab).
    const auto tab = [&](const QString& text, TMoveTab which) {
        auto* button = new QToolButton(this);
        button->setText(text);
        button->setCheckable(true);
        button->setAutoRaise(true);
        tabGroup->addButton(button);
        tabs->addWidget(button);
        connect(button, &QToolButton::clicked, this,
                [this, which] { Act([&] { FDialog.State.Tab = which; }); });
        return button;
    };
    FPolarTab = tab(QStringLiteral("极坐标"), TMoveTab::Polar);
    FRectTab = tab(QStringLiteral("直角坐标"), TMoveTab::Rect);
    FVectorTab = tab(QStringLiteral("向量"), TMoveTab::Vector);
    tabs->addStretch();
    layout->addLayout(tabs);

    FPages = new QStackedWidget(this);
    auto* polar = new QWidget(FPages);
    auto* polarForm = new QFormLayout(polar);
    FEdit1 = NamedEdit(polar, "Edit1");
    FEdit2 = NamedEdit(polar, "Edit2");
    polarForm->addRow(QStringLiteral("角度"), FEdit1);
    polarForm->addRow(QStringLiteral("距离"), FEdit2);
    auto* rect = new QWidget(FPages);
    auto* rectForm = new QFormLayout(rect);
    FxEdit = NamedEdit(rect, "xEdit");
    FyEdit = NamedEdit(rect, "yEdit");
    FzEdit = NamedEdit(rect, "zEdit");
    rectForm->addRow(QStringLiteral("△x（左右）"), FxEdit);
    rectForm->addRow(QStringLiteral("△y（上下）"), FyEdit);
    rectForm->addRow(QStringLiteral("△z（前后）"), FzEdit);
    auto* vector = new QWidget(FPages);
    auto* vectorLayout = new QVBoxLayout(vector);
    auto* twoPoints = new QHBoxLayout;
    FTwoPoints = new QRadioButton(QStringLiteral("绑定两点从"), vector);
    FButtonA = new QPushButton(vector);
    FButtonA->setObjectName(QStringLiteral("ButtonA"));
    FButtonB = new QPushButton(vector);
    FButtonB->setObjectName(QStringLiteral("ButtonB"));
    twoPoints->addWidget(FTwoPoints);
    twoPoints->addWidget(FButtonA);
    twoPoints->addWidget(new QLabel(QStringLiteral("至"), vector));
    twoPoints->addWidget(FButtonB);
    auto* line = new QHBoxLayout;
    FLine = new QRadioButton(QStringLiteral("绑定线段"), vector);
    FButtonLine = new QPushButton(vector);
    FButtonLine->setObjectName(QStringLiteral("ButtonLine"));
    line->addWidget(FLine);
    line->addWidget(FButtonLine);
    vectorLayout->addLayout(twoPoints);
    vectorLayout->addLayout(line);
    // Each binding goes through the presenter; FromState then shows the bound names as the button
    // texts.
    connect(FButtonA, &QPushButton::clicked, this, [this] { Act([&] { FDialog.BindA(); }); });
    connect(FButtonB, &QPushButton::clicked, this, [this] { Act([&] { FDialog.BindB(); }); });
    connect(FButtonLine, &QPushButton::clicked, this, [this] { Act([&] { FDialog.BindLine(); }); });
    FPages->addWidget(polar);
    FPages->addWidget(rect);
    FPages->addWidget(vector);
    layout->addWidget(FPages);

    FCheckBox1 = new QCheckBox(QStringLiteral("目标点与源点连线"), this);
    FCheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    layout->addWidget(FCheckBox1);
    FButton1 = new QPushButton(this);
    FButton1->setObjectName(QStringLiteral("Button1"));
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("ButtonClose"));
    Buttons(layout, FButton1, close);
    SetOkCancel(FButton1, close);
    connect(FButton1, &QPushButton::clicked, this, &TMoveDialogView::Ok);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // The timer is a child of the window, so it stops when the window is freed.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] {
        if (!FDialog.Refresh())
            QDialog::close();
    });
    timer->start(kCheckMs);
}

QWidget* TMoveDialogView::FirstField() const
{
    // The first offset of the page shown; the vector page has only bindings.
    return FirstShown({FEdit1, FxEdit});
}

void TMoveDialogView::EditRotateTranslate(TDPointTranslate* APoint)
{
    FDialog.EditRotateTranslate(APoint);
    FromState();
    // Modeless: show returns at once and the window stays open beside the view.
    setModal(false);
    show();
}

void TMoveDialogView::AddRotateTranslateFree()
{
    FDialog.AddRotateTranslateFree();
    FromState();
    exec();
}

void TMoveDialogView::Ok()
{
    ToState();
    // The state is repainted even when nothing was committed, so the presenter's changes to fields
    // and texts still show.
    const bool committed = FDialog.Commit();
    FromState();
    if (committed && FAfterCommit)
        FAfterCommit();
    // accept also ends the exec of a free copy.
    if (FDialog.Closed())
        accept();
}

void TMoveDialogView::ToState()
{
    TMoveDialogState& s = FDialog.State;
    s.Edit1 = FEdit1->text();
    s.Edit2 = FEdit2->text();
    s.xEdit = FxEdit->text();
    s.yEdit = FyEdit->text();
    s.zEdit = FzEdit->text();
    // With neither radio checked the vector is None; two points is checked first.
    s.Vector = FTwoPoints->isChecked() ? TMoveVector::TwoPoints
               : FLine->isChecked()    ? TMoveVector::Line
                                       : TMoveVector::None;
    s.CheckBox1 = FCheckBox1->isChecked();
}

void TMoveDialogView::FromState()
{
    const TMoveDialogState& s = FDialog.State;
    setWindowTitle(s.Caption);
    FSourceLabel->setText(s.SourceLabel);
    FPolarTab->setVisible(s.PolarVisible);
    FRectTab->setVisible(s.RectVisible);
    FVectorTab->setVisible(s.VectorVisible);
    QToolButton* tabs[] = {FPolarTab, FRectTab, FVectorTab};
    // int(s.Tab) must be 0, 1 or 2 to index these three buttons.
    tabs[int(s.Tab)]->setChecked(true);
    FPages->setCurrentIndex(int(s.Tab));
    FEdit1->setText(s.Edit1);
    FEdit2->setText(s.Edit2);
    FxEdit->setText(s.xEdit);
    FyEdit->setText(s.yEdit);
    FzEdit->setText(s.zEdit);
    // Exclusivity is lifted for the update because a checked auto-exclusive radio ignores
    // setChecked(false); with Vector None and two points checked, that radio would otherwise stay
    // checked.
    FTwoPoints->setAutoExclusive(false);
    FLine->setAutoExclusive(false);
    FTwoPoints->setChecked(s.Vector == TMoveVector::TwoPoints);
    FLine->setChecked(s.Vector == TMoveVector::Line);
    FTwoPoints->setAutoExclusive(true);
    FLine->setAutoExclusive(true);
    FButtonA->setText(s.ButtonA);
    FButtonB->setText(s.ButtonB);
    FButtonLine->setText(s.ButtonLine);
    FCheckBox1->setChecked(s.CheckBox1);
    FCheckBox1->setEnabled(s.CheckBox1Enabled);
    FButton1->setText(s.Button1);
}

// --- rotation dialog

TRotateDialogView::TRotateDialogView(QWidget* parent, TDialogServices& services,
                                     std::function<void()> afterCommit)
    : TDialogViewBase(parent), FDialog(services), FAfterCommit(std::move(afterCommit))
{
    setObjectName(QStringLiteral("RotateForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    FLabel1 = new QLabel(this);
    FLabel1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(FLabel1);
    auto* form = new QFormLayout;
    FEdit1 = NamedEdit(this, "Edit1");
    FEdit2 = NamedEdit(this, "Edit2");
    FSpinEdit1 = new QSpinBox(this);
    FSpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // The presenter's limits bound the iteration count; out-of-range values are clamped by the
    // spin box.
    FSpinEdit1->setRange(TRotateDialog::kMinIterations, TRotateDialog::kMaxIterations);
    form->addRow(QStringLiteral("旋转角度"), FEdit1);
    form->addRow(QStringLiteral("缩放比例"), FEdit2);
    form->addRow(QStringLiteral("迭代次数"), FSpinEdit1);
    layout->addLayout(form);
    FButton1 = new QPushButton(this);
    FButton1->setObjectName(QStringLiteral("Button1"));
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("ButtonClose"));
    Buttons(layout, FButton1, close);
    SetOkCancel(FButton1, close);
    connect(FButton1, &QPushButton::clicked, this, &TRotateDialogView::Ok);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] {
        // reject ends the modal exec, so EditPointRotate returns.
        if (!FDialog.Refresh())
            reject();
    });
    timer->start(kCheckMs);
}

QWidget* TRotateDialogView::FirstField() const
{
    return FEdit1; // the angle
}

// Fills the widgets without showing; EditPointRotate then runs the window modally.
void TRotateDialogView::Load(TDPointRotate* APointRotate, TShapeObj* ACenter)
{
    FDialog.EditPointRotate(APointRotate, ACenter);
    FromState();
}

void TRotateDialogView::EditPointRotate(TDPointRotate* APointRotate, TShapeObj* ACenter)
{
    Load(APointRotate, ACenter);
    exec();
}

void TRotateDialogView::Ok()
{
    ToState();
    const bool committed = FDialog.Commit();
    // Unlike the move window, a commit never closes this one; it stays until "关闭".
    FromState();
    if (committed && FAfterCommit)
        FAfterCommit();
}

void TRotateDialogView::ToState()
{
    TRotateDialogState& s = FDialog.State;
    s.Edit1 = FEdit1->text();
    s.Edit2 = FEdit2->text();
    s.SpinEdit1 = FSpinEdit1->cleanText();
}

void TRotateDialogView::FromState()
{
    const TRotateDialogState& s = FDialog.State;
    setWindowTitle(s.Caption);
    FLabel1->setText(s.Label1);
    FEdit1->setText(s.Edit1);
    FEdit2->setText(s.Edit2);
    // A non-numeric text gives 0, which setValue then clamps into kMinIterations to
    // kMaxIterations.
    FSpinEdit1->setValue(s.SpinEdit1.toInt());
    FButton1->setText(s.Button1);
}
