/*
 * Builds the coordinate settings window from three radio groups and a group of check boxes, and
 * keeps a copy of the page's settings in FState. Most handlers first copy the controls into FState
 * (ToState), apply one change through the coordinate-settings commands, and, where that change can
 * touch other settings, show FState again (FromState). The 2D/3D group switches the view directly
 * and leaves FState alone. The handedness group writes the page field itself and then calls the
 * reset callback.
 */
#include "app/views/EditAxeView.h"

#include "model/Page.h"
#include "model/SceneViewContext.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Puts one radio button per item into a titled group box added to column. Ids in the returned
// group follow item order, so the third item has id 2. The group is a child of the box, so it
// lives as long as the box does.
QButtonGroup* RadioGroup(QWidget* parent, QVBoxLayout* column, const char* title,
                         std::initializer_list<const char*> items)
{
    auto* box = new QGroupBox(QString::fromUtf8(title), parent);
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    int id = 0;
    for (const char* item : items) {
        auto* radio = new QRadioButton(QString::fromUtf8(item), box);
        group->addButton(radio, id++);
        layout->addWidget(radio);
    }
    column->addWidget(box);
    return group;
}

} // namespace

TEditAxeForm::TEditAxeForm(TCommandContext& context, std::function<void()> resetView,
                           QWidget* parent)
    : TDialogViewBase(parent), FContext(context), FResetView(std::move(resetView))
{
    setObjectName(QStringLiteral("EditAxeForm"));
    setWindowTitle(QStringLiteral("坐标设置"));
    setFont(QFont(QStringLiteral("微软雅黑")));
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    // Ids run 0 to 5 in this order, and FState.Type holds the checked id.
    AxeRadioGroup = RadioGroup(this, left, "坐标类型",
                               {"数轴", "直角坐标系（数值）", "直角坐标系（角度）",
                                "直角坐标系（弧度）", "极坐标系", "删除坐标系"});
    D2D3SetRadioGroup =
        RadioGroup(this, right, "3D设置", {"2D（XOY平面)", "3D（Y轴向上）", "3D（Z轴向上）"});
    auto* show = new QGroupBox(QStringLiteral("显示设置"), this);
    auto* showLayout = new QVBoxLayout(show);
    CheckBoxShowGrid = new QCheckBox(QStringLiteral("显示网格"), show);
    CheckBoxKedu = new QCheckBox(QStringLiteral("显示刻度"), show);
    CheckBoxKeduValue = new QCheckBox(QStringLiteral("显示刻度值"), show);
    CheckBoxAlignGrid = new QCheckBox(QStringLiteral("画点时吸附网格"), show);
    for (QCheckBox* box : {CheckBoxShowGrid, CheckBoxKedu, CheckBoxKeduValue, CheckBoxAlignGrid})
        showLayout->addWidget(box);
    right->addWidget(show);
    RadioGroupLR = RadioGroup(this, right, "左右坐标系", {"右手坐标系", "左手坐标系"});
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right);

    // This must come after every control exists, because FromState sets each of them.
    FState = ReadCoordinateSettings(context);
    FromState();

    // idClicked comes after the button is checked, so ToState already reads id as Type. Except for
    // the delete entry, the settings are read back from the page and Type is forced to id, so the
    // clicked button stays checked whatever the page reports. After a delete, FState keeps what
    // the controls showed before the click.
    connect(AxeRadioGroup, &QButtonGroup::idClicked, this, [this](int id) {
        ToState();
        SetCoordinateType(FContext, id, FState.ShowGrid, FState.AlignGrid);
        if (id != kDeleteAxes) {
            FState = ReadCoordinateSettings(FContext);
            FState.Type = id;
        }
        FromState();
    });
    connect(D2D3SetRadioGroup, &QButtonGroup::idClicked, this, [this](int id) {
        static const TD2D3ViewMode modes[] = {TD2D3ViewMode::vD2, TD2D3ViewMode::vD3yUp,
                                              TD2D3ViewMode::vD3zUp};
        // The clamp keeps the table index in 0..2, so any other id maps to the nearest end.
        FContext.View().D2D3Switch(modes[std::clamp(id, 0, 2)]);
    });
    for (QCheckBox* box : {CheckBoxShowGrid, CheckBoxAlignGrid})
        connect(box, &QCheckBox::clicked, this, [this] {
            ToState();
            // FromState then shows FState again, so both grid boxes match it once the change has
            // been applied.
            ApplyGridBoxes(FContext, FState);
            FromState();
        });
    for (QCheckBox* box : {CheckBoxKedu, CheckBoxKeduValue})
        connect(box, &QCheckBox::clicked, this, [this] {
            ToState();
            // The tick boxes only apply the change; nothing else on the form depends on them, so
            // the controls are not refreshed.
            ApplyTicks(FContext, FState);
        });
    connect(RadioGroupLR, &QButtonGroup::idClicked, this, [this](int id) {
        // Without a document the click does nothing, although the clicked button stays checked.
        if (!FContext.HasDocument())
            return;
        FContext.Page().isLeftAxe = id == 1;
        if (FResetView)
            FResetView();
    });
}

void TEditAxeForm::ToState()
{
    // checkedId is -1 when no button is checked; max turns that into 0, the first type.
    FState.Type = std::max(0, AxeRadioGroup->checkedId());
    FState.ShowGrid = CheckBoxShowGrid->isChecked();
    FState.AlignGrid = CheckBoxAlignGrid->isChecked();
    FState.KeDu = CheckBoxKedu->isChecked();
    FState.KeDuValue = CheckBoxKeduValue->isChecked();
}

// setChecked does not emit clicked, so refreshing the controls here never runs the handlers again.
void TEditAxeForm::FromState()
{
    // button returns null for an id with no button, so an out-of-range value leaves that group as
    // it was.
    if (QAbstractButton* b = AxeRadioGroup->button(FState.Type))
        b->setChecked(true);
    if (QAbstractButton* b = D2D3SetRadioGroup->button(FState.D2D3))
        b->setChecked(true);
    if (QAbstractButton* b = RadioGroupLR->button(FState.LeftHanded ? 1 : 0))
        b->setChecked(true);
    CheckBoxShowGrid->setChecked(FState.ShowGrid);
    CheckBoxAlignGrid->setChecked(FState.AlignGrid);
    CheckBoxKedu->setChecked(FState.KeDu);
    CheckBoxKeduValue->setChecked(FState.KeDuValue);
}
