/*
 * Shows the three-view settings as three spin boxes bound to the Front, Top and Left texts of a
 * TThreeViewDialog presenter. ShowSettings loads the presenter and fills the boxes while FLoaded
 * is false, so the textChanged signals this raises are ignored; after that each edit copies all
 * three values into the state and calls Changed at once.
 */
#include "app/views/ThreeViewDialogView.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace {

QSpinBox* SpinEdit(const char* name)
{
    auto* spin = new QSpinBox;
    spin->setObjectName(QLatin1String(name));
    // The full int range lets any loaded value show unclamped; a spin box's default range is only
    // 0 to 99.
    spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return spin;
}

} // namespace

TThreeViewDialogView::TThreeViewDialogView(QWidget* parent, TDialogServices& services)
    : TDialogViewBase(parent, Qt::Tool | Qt::WindowStaysOnTopHint), FDialog(services)
{
    setObjectName(QStringLiteral("TxyzViewSetForm"));
    setWindowTitle(QStringLiteral("三视图显示调整"));
    setModal(false);
    SpinEdit1 = SpinEdit("SpinEdit1");
    SpinEdit2 = SpinEdit("SpinEdit2");
    SpinEdit3 = SpinEdit("SpinEdit3");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("主视图："), SpinEdit1);
    form->addRow(QStringLiteral("俯视图："), SpinEdit2);
    form->addRow(QStringLiteral("左视图："), SpinEdit3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("三视图投影位置设置：")));
    layout->addLayout(form);
    for (QSpinBox* spin : {SpinEdit1, SpinEdit2, SpinEdit3})
        connect(spin, &QSpinBox::textChanged, this, &TThreeViewDialogView::SpinChanged);
}

void TThreeViewDialogView::ShowSettings()
{
    FLoaded = false;
    FDialog.Load();
    FromState();
    FLoaded = true;
    // Only a hidden window is centred; showing it again while open keeps where the user moved it.
    if (!isVisible()) {
        adjustSize();
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    show();
    raise();
    activateWindow();
}

QWidget* TThreeViewDialogView::FirstField() const
{
    return SpinEdit1;
}

void TThreeViewDialogView::SpinChanged()
{
    if (!FLoaded)
        return;
    ToState();
    FDialog.Changed();
}

void TThreeViewDialogView::ToState()
{
    // cleanText gives the number without prefix or suffix.
    FDialog.State.Front = SpinEdit1->cleanText();
    FDialog.State.Top = SpinEdit2->cleanText();
    FDialog.State.Left = SpinEdit3->cleanText();
}

void TThreeViewDialogView::FromState()
{
    // Text that is not a number becomes 0.
    const auto put = [](QSpinBox* spin, const QString& text) { spin->setValue(text.toInt()); };
    put(SpinEdit1, FDialog.State.Front);
    put(SpinEdit2, FDialog.State.Top);
    put(SpinEdit3, FDialog.State.Left);
}
