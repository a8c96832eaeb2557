/*
 * Builds the modeless solid-editing window around a TSolidDialog presenter and copies values
 * between its widgets and the presenter's State: ToState before Bind or Commit, FromState after.
 * The size rows are created only in ShowSolid, one editable combo box per entry of State.Sizes, so
 * ShowSolid must run once before the window is used. The turn and tilt spin boxes push every
 * change to the presenter at once and run afterCommit, while FSyncing mutes those handlers while
 * FromState writes into them. A timer polls Refresh and closes the window when it fails.
 */
#include "app/views/SolidDialogView.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace {

// How often the dialog looks whether its solid is still there.
constexpr int kCheckMs = 300;
// Upper bound of the zoom spin boxes, which hold percentages with 0 as lower bound: 100000 allows
// scaling up to a thousandfold.
constexpr int kMaxZoom = 100000;

QLineEdit* NamedEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// QSpinBox clamps any value set later into [low, high], so values loaded from State outside this
// range are shown clamped.
QSpinBox* Spin(QWidget* parent, const char* name, int low, int high)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(low, high);
    return spin;
}

} // namespace

TSolidDialogView::TSolidDialogView(QWidget* parent, TDialogServices& services,
                                   std::function<void()> afterCommit)
    : TDialogViewBase(parent), FDialog(services), FAfterCommit(std::move(afterCommit))
{
    SetPresenter(FDialog);
    setObjectName(QStringLiteral("MuitfaceForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The size group starts with an empty form; its rows are added in ShowSolid once the solid's
    // kind is known.
    FSizePage = new QGroupBox(this);
    new QFormLayout(FSizePage);
    layout->addWidget(FSizePage);

    auto* place = new QGroupBox(QStringLiteral("位置"), this);
    auto* placeLayout = new QVBoxLayout(place);
    FAbsolute = new QRadioButton(QStringLiteral("绝对坐标"), place);
    FRelative = new QRadioButton(QStringLiteral("相对于点："), place);
    auto* relative = new QHBoxLayout;
    FEdit1 = NamedEdit(place, "Edit1");
    // Read-only: this field only shows State.Edit1 as set by Bind.
    FEdit1->setReadOnly(true);
    FEdit1->setToolTip(QStringLiteral("请在屏幕选择点并绑定"));
    auto* bind = new QPushButton(QStringLiteral("绑定"), place);
    connect(bind, &QPushButton::clicked, this, [this] {
        // ToState runs first so coordinates typed but not yet committed survive the FromState that
        // follows Bind.
        ToState();
        FDialog.Bind();
        FromState();
    });
    relative->addWidget(FRelative);
    relative->addWidget(FEdit1);
    relative->addWidget(bind);
    placeLayout->addWidget(FAbsolute);
    placeLayout->addLayout(relative);
    auto* xyz = new QHBoxLayout;
    FEditx = NamedEdit(place, "Editx");
    FEdity = NamedEdit(place, "Edity");
    FEditz = NamedEdit(place, "Editz");
    for (auto [label, edit] : {std::pair{"x=", FEditx}, {"y=", FEdity}, {"z=", FEditz}}) {
        xyz->addWidget(new QLabel(QString::fromLatin1(label), place));
        xyz->addWidget(edit);
    }
    placeLayout->addLayout(xyz);
    layout->addWidget(place);

    auto* turn = new QGroupBox(QStringLiteral("旋转"), this);
    auto* turnLayout = new QFormLayout(turn);
    // Turn and tilt accept the whole int range, so no stored angle is clamped when loaded.
    constexpr int kLow = std::numeric_limits<int>::min();
    constexpr int kHigh = std::numeric_limits<int>::max();
    FTurn = Spin(turn, "SpinEdit1", kLow, kHigh);
    FRoll = Spin(turn, "SpinEdit2", kLow, kHigh);
    turnLayout->addRow(QStringLiteral("旋转角"), FTurn);
    turnLayout->addRow(QStringLiteral("倾斜角"), FRoll);
    // Each text change applies the angle immediately using cleanText, the number without prefix or
    // suffix; FSyncing skips changes made by FromState, which would otherwise send the loaded
    // value straight back and run afterCommit for each spin box.
    connect(FTurn, &QSpinBox::textChanged, this, [this](const QString&) {
        if (FSyncing)
            return;
        FDialog.SetTurnAng(FTurn->cleanText());
        if (FAfterCommit)
            FAfterCommit();
    });
    connect(FRoll, &QSpinBox::textChanged, this, [this](const QString&) {
        if (FSyncing)
            return;
        FDialog.SetRollAng(FRoll->cleanText());
        if (FAfterCommit)
            FAfterCommit();
    });
    layout->addWidget(turn);

    auto* zoom = new QGroupBox(QStringLiteral("缩放(%)"), this);
    auto* zoomLayout = new QHBoxLayout(zoom);
    FZoomX = Spin(zoom, "SpinEditZoomX", 0, kMaxZoom);
    FZoomY = Spin(zoom, "SpinEditZoomY", 0, kMaxZoom);
    FZoomZ = Spin(zoom, "SpinEditZoomZ", 0, kMaxZoom);
    for (auto [label, spin] : {std::pair{"x", FZoomX}, {"y", FZoomY}, {"z", FZoomZ}}) {
        zoomLayout->addWidget(new QLabel(QString::fromLatin1(label), zoom));
        zoomLayout->addWidget(spin);
    }
    layout->addWidget(zoom);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("BitBtnOk"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    SetOkCancel(ok, cancel);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TSolidDialogView::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);

    // The timer is a child of the window; when Refresh reports the solid gone, closing also
    // deletes the window.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] {
        if (!FDialog.Refresh())
            close();
    });
    timer->start(kCheckMs);
}

QWidget* TSolidDialogView::FirstField() const
{
    // The first size of the solid's kind, else its position.
    return FSizes.empty() ? static_cast<QWidget*>(FEditx) : FSizes.front();
}

void TSolidDialogView::ShowSolid(TDSolid* solid)
{
    FDialog.ShowSolid(solid);
    // When the presenter did not accept the solid, the window closes and, being deleted on close,
    // must not be used afterwards.
    if (!FDialog.Solid()) {
        close();
        return;
    }
    // The cast holds because the constructor gave FSizePage a QFormLayout.
    auto* form = static_cast<QFormLayout*>(FSizePage->layout());
    for (std::size_t i = 0; i < FDialog.State.Sizes.size(); ++i) {
        const TSolidSizeField& field = FDialog.State.Sizes[i];
        auto* box = new QComboBox(FSizePage);
        box->setObjectName(field.Name);
        box->setEditable(true);
        // SizeItems supplies preset entries for size i of this kind; the box stays editable, so
        // any text can still be typed.
        box->addItems(TSolidDialog::SizeItems(FDialog.State.Kind, int(i)));
        form->addRow(field.Label, box);
        FSizes.push_back(box);
    }
    // The group is hidden when the kind has no sizes, and FirstField then falls back to Editx.
    FSizePage->setVisible(!FSizes.empty());
    FromState();
    show();
}

void TSolidDialogView::Ok()
{
    ToState();
    // afterCommit runs only when Commit returned true; the window closes only when the presenter
    // reports Closed.
    const bool committed = FDialog.Commit();
    FromState();
    if (committed && FAfterCommit)
        FAfterCommit();
    if (FDialog.Closed())
        close();
}

void TSolidDialogView::ToState()
{
    TSolidDialogState& s = FDialog.State;
    // Both counts bound the loop, so a mismatch between built boxes and State.Sizes skips the
    // extra entries rather than indexing past either list.
    for (std::size_t i = 0; i < FSizes.size() && i < s.Sizes.size(); ++i)
        s.Sizes[i].Text = FSizes[i]->currentText();
    s.Absolute = FAbsolute->isChecked();
    s.Editx = FEditx->text();
    s.Edity = FEdity->text();
    s.Editz = FEditz->text();
    // Turn and tilt were already applied while they changed; they are written again here so Commit
    // sees the current values.
    s.TurnAng = FTurn->value();
    s.RollAng = FRoll->value();
    s.ZoomX = FZoomX->value();
    s.ZoomY = FZoomY->value();
    s.ZoomZ = FZoomZ->value();
}

void TSolidDialogView::FromState()
{
    // Raised for the whole copy so the spin boxes' textChanged handlers ignore the values set
    // below.
    FSyncing = true;
    const TSolidDialogState& s = FDialog.State;
    setWindowTitle(s.Caption);
    FSizePage->setTitle(s.PageCaption);
    for (std::size_t i = 0; i < FSizes.size() && i < s.Sizes.size(); ++i)
        FSizes[i]->setCurrentText(s.Sizes[i].Text);
    (s.Absolute ? FAbsolute : FRelative)->setChecked(true);
    FEdit1->setText(s.Edit1);
    FEditx->setText(s.Editx);
    FEdity->setText(s.Edity);
    FEditz->setText(s.Editz);
    FTurn->setValue(s.TurnAng);
    FRoll->setValue(s.RollAng);
    FZoomX->setValue(s.ZoomX);
    FZoomY->setValue(s.ZoomY);
    FZoomZ->setValue(s.ZoomZ);
    FSyncing = false;
}
