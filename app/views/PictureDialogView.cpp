/*
 * Builds the picture editing window over TPictureDialog. Each widget signal goes through Act,
 * which puts the lock box into the presenter's state, runs one presenter action, writes the whole
 * state back into the widgets and calls afterChange; FSyncing makes the signals raised by that
 * write-back return at once. A timer asks the presenter to Refresh every 300 ms and closes the
 * window when it fails, and closing deletes it.
 */
#include "app/views/PictureDialogView.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <climits>

namespace {

// How often the dialog looks whether its picture is still there.
constexpr int kCheckMs = 300;

} // namespace

TPictureDialogView::TPictureDialogView(QWidget* parent, TDialogServices& services,
                                       std::function<void()> afterChange)
    : TDialogViewBase(parent), FDialog(services), FAfterChange(std::move(afterChange))
{
    SetPresenter(FDialog);
    setObjectName(QStringLiteral("ImageEditForm"));
    setWindowTitle(QStringLiteral("图片编辑"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    const auto spin = [this](const char* name) {
        auto* box = new QSpinBox(this);
        box->setObjectName(QLatin1String(name));
        box->setRange(INT_MIN / 2, INT_MAX / 2);
        return box;
    };
    SpinEdit1 = spin("SpinEdit1");
    SpinEdit2 = spin("SpinEdit2");
    form->addRow(QStringLiteral("水平缩放%"), SpinEdit1);
    form->addRow(QStringLiteral("竖直缩放%"), SpinEdit2);
    CheckBox1 = new QCheckBox(QStringLiteral("锁定纵横比"), this);
    // Lock starts on, and Act reads it before every action, so even the first change runs with it
    // set.
    CheckBox1->setChecked(true);
    CheckBoxU = new QCheckBox(QStringLiteral("水平翻转"), this);
    CheckBoxV = new QCheckBox(QStringLiteral("竖直翻转"), this);
    layout->addWidget(CheckBox1);
    layout->addWidget(CheckBoxU);
    layout->addWidget(CheckBoxV);
    auto* bindRow = new QHBoxLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setEnabled(false);
    auto* bind = new QPushButton(QStringLiteral("绑定点或面"), this);
    auto* unbind = new QPushButton(QStringLiteral("解除绑定"), this);
    bindRow->addWidget(Edit1);
    bindRow->addWidget(bind);
    bindRow->addWidget(unbind);
    layout->addLayout(bindRow);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("BitBtnOk"));
    layout->addWidget(ok);
    SetOkCancel(ok, nullptr);

    connect(SpinEdit1, &QSpinBox::valueChanged, this,
            [this](int v) { Act([&] { FDialog.SetHorizontal(v); }); });
    connect(SpinEdit2, &QSpinBox::valueChanged, this,
            [this](int v) { Act([&] { FDialog.SetVertical(v); }); });
    connect(CheckBoxU, &QCheckBox::toggled, this,
            [this](bool on) { Act([&] { FDialog.SetMirrorU(on); }); });
    connect(CheckBoxV, &QCheckBox::toggled, this,
            [this](bool on) { Act([&] { FDialog.SetMirrorV(on); }); });
    connect(bind, &QPushButton::clicked, this, [this] { Act([&] { FDialog.Bind(); }); });
    connect(unbind, &QPushButton::clicked, this, [this] { Act([&] { FDialog.Unbind(); }); });
    connect(ok, &QPushButton::clicked, this, [this] {
        // There is no cancel path: each change has already gone to the presenter as it was made.
        FDialog.Ok();
        close();
    });
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] {
        // The timer is a child of the window, so it stops when the closed window is deleted.
        if (!FDialog.Refresh())
            close();
    });
    timer->start(kCheckMs);
}

QWidget* TPictureDialogView::FirstField() const
{
    return SpinEdit1;
}

void TPictureDialogView::Show(TDImg* img)
{
    FDialog.Show(img);
    // The widgets are filled before show, with their signals muted by FSyncing, so showing does
    // not send the picture's own values back as changes.
    FromState();
    show();
}

void TPictureDialogView::Act(const std::function<void()>& action)
{
    if (FSyncing)
        return;
    // Only the lock box is copied here; every other value reaches the presenter as the action's
    // argument.
    FDialog.State.Lock = CheckBox1->isChecked();
    action();
    FromState();
    if (FAfterChange)
        FAfterChange();
}

void TPictureDialogView::FromState()
{
    FSyncing = true;
    const TPictureDialogState& s = FDialog.State;
    SpinEdit1->setValue(s.Horizontal);
    SpinEdit2->setValue(s.Vertical);
    CheckBox1->setChecked(s.Lock);
    CheckBoxU->setChecked(s.MirrorU);
    CheckBoxV->setChecked(s.MirrorV);
    Edit1->setText(s.BindName);
    FSyncing = false;
}
