#pragma once
// The coordinate settings window "坐标设置": the kind of axis system, the 2D/3D view, the
// grid, tick and handedness boxes. Opening only shows the page's settings; each control
// then acts at once (there is no cancel). A thin view over the coordinate settings.

#include "commands/CoordinateSettings.h"

#include "app/views/DialogViewBase.h"

#include <functional>

class QButtonGroup;
class QCheckBox;

class TEditAxeForm : public TDialogViewBase {
public:
    // resetView: the "原始状态" button of the main window.
    TEditAxeForm(TCommandContext& context, std::function<void()> resetView, QWidget* parent);

    QButtonGroup* AxeRadioGroup = nullptr;
    QButtonGroup* D2D3SetRadioGroup = nullptr;
    QButtonGroup* RadioGroupLR = nullptr;
    QCheckBox* CheckBoxShowGrid = nullptr;
    QCheckBox* CheckBoxKedu = nullptr;
    QCheckBox* CheckBoxKeduValue = nullptr;
    QCheckBox* CheckBoxAlignGrid = nullptr;

private:
    void ToState();
    void FromState();

    TCommandContext& FContext;
    std::function<void()> FResetView;
    TCoordinateSettings FState;
};
