// View navigation of the main window: the zoom and turn buttons with the frame clock,
// the grid and 2D/3D buttons and the overlay. The commands themselves (grid and view
// modes, original zoom, speed) are in commands/ViewCommands.

#include "app/MainForm.h"

#include "app/GLSceneViewer.h"
#include "app/ToolIcons.h"

#include "commands/ViewCommands.h"
#include "model/Page.h"

#include <QMenu>
#include <QToolBar>

#include <algorithm>

namespace {

// The navigation buttons in the order the frame clock looks for the one down.
struct TNavigation {
    TToolButton* TMainForm::*Button;
    const char* Direction;
};
const TNavigation kNavigation[] = {
    {&TMainForm::TurnLeftBtn, "左"}, {&TMainForm::TurnRightBtn, "右"},
    {&TMainForm::TurnUpBtn, "上"},   {&TMainForm::TurnDownBtn, "下"},
    {&TMainForm::ZoomInBtn, "放大"}, {&TMainForm::ZoomOutBtn, "缩小"},
};

// The menu items that belong to the grid button (the first three) or the 2D/3D button.
void ShowMenuPart(QMenu& menu, bool gridPart)
{
    const QList<QAction*> items = menu.actions();
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i]->setVisible((i < 3) == gridPart);
}

} // namespace

QString TMainForm::NavigationDirection() const
{
    for (const TNavigation& n : kNavigation)
        if ((this->*n.Button)->isChecked())
            return QString::fromUtf8(n.Direction);
    return {};
}

void TMainForm::ZoomInBtnClick()
{
    FContext.SetGLCadencerEnable();
}

void TMainForm::ReleaseNavigationButtons()
{
    for (const TNavigation& n : kNavigation)
        (this->*n.Button)->setChecked(false);
    FContext.SetGLCadencerEnable();
}

void TMainForm::UnZoomBtnClick()
{
    UnZoom(*FCommands);
}

void TMainForm::SpeedUpBtnClick()
{
    SpeedUp(*FCommands);
}

void TMainForm::SpeedDownBtnClick()
{
    SpeedDown(*FCommands);
}

void TMainForm::RotateByButton(double, double deltaTime)
{
    if (!FPage)
        return;
    FContext.RotateGlobal(NavigationDirection(), 10.0 * FContext.NavigationSpeed * deltaTime);
    FPage->Draw();
}

void TMainForm::AfterViewerSet()
{
    if (std::ranges::none_of(ToolBarLeft->findChildren<QToolButton*>(), &QToolButton::isChecked))
        SelectBtn->setChecked(true);
    for (QToolButton* b : ToolBarMain->findChildren<QToolButton*>())
        if (b != GridBtn && b != ConvertD2D3Btn && b != HandleViewBtn)
            b->setChecked(false);
    FContext.SetGLCadencerEnable();
    MenuItemVset();
}

// --- grid modes

void TMainForm::GridModeClick(const QString& mode)
{
    SetGridMode(*FCommands, mode);
}

void TMainForm::GridBtnMouseDown(Qt::MouseButton button)
{
    ShowMenuPart(*DrapMenuGridShowMode, true);
    if (button == Qt::RightButton)
        CycleGridMode(*FCommands);
}

// --- view modes

void TMainForm::ConvertD2D3BtnMouseDown(Qt::MouseButton button)
{
    ShowMenuPart(*DrapMenuGridShowMode, false);
    if (button == Qt::RightButton)
        CycleViewMode(*FCommands);
}

void TMainForm::ConvertD2D3BtnClick()
{
    // Down means 3D.
    Switch2D3D(*FCommands, ConvertD2D3Btn->isChecked());
}

void TMainForm::D2D3SwitchNClick(TD2D3ViewMode mode)
{
    SetViewMode(*FCommands, mode);
}

void TMainForm::N3D1Click()
{
    ConvertD2D3Btn->click();
}

void TMainForm::SyncViewButtons()
{
    if (!FPage)
        return;
    const TCommandRow& grid = GridModeRow(FPage->GridMode);
    GridBtn->setIcon(ToolIcon(QLatin1String(grid.Icon)));
    Action(QLatin1String(grid.Name))->setChecked(true);
    const TD2D3ViewMode mode = CurrentViewMode(*FPage);
    ConvertD2D3Btn->setIcon(ToolIcon(QLatin1String(ViewModeRow(mode).Icon)));
    ConvertD2D3Btn->setChecked(mode != TD2D3ViewMode::vD2);
}

// --- overlay

void TMainForm::GLDirectOpenGL1Render(QPainter& painter)
{
    for (const auto& layer : FOverlayLayers)
        if (layer)
            layer(painter);
}
