// View navigation of the main window: the zoom and turn buttons with the frame clock,
// the speed buttons, the grid modes, the view modes and the overlay.

#include "app/MainForm.h"

#include "app/GLSceneViewer.h"
#include "app/ToolIcons.h"

#include "model/Page.h"

#include <QMenu>
#include <QToolBar>

#include <algorithm>

namespace {

// The speed stays where a turn step is neither lost nor wild.
constexpr float kMinSpeed = 0.05f;
constexpr float kMaxSpeed = 500.0f;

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

// The grid modes in cycling order, with the item that sets each and its image.
struct TGridMode {
    const char* Mode;
    const char* Item;
    const char* Icon;
};
const TGridMode kGridModes[] = {
    {"Show", "GridShowN", "grid-show"},
    {"ShowAndAlign", "GridAlignN", "grid-align"},
    {"Hide", "GridNoShowN", "grid-hide"},
};

// Any other text counts as "Hide".
const TGridMode& GridModeOf(const QString& mode)
{
    const auto found = std::ranges::find_if(
        kGridModes, [&mode](const TGridMode& m) { return mode == QLatin1String(m.Mode); });
    return found == std::end(kGridModes) ? kGridModes[2] : *found;
}

const TGridMode& NextGridMode(const QString& mode)
{
    const auto index = &GridModeOf(mode) - kGridModes;
    return kGridModes[(index + 1) % std::size(kGridModes)];
}

// The menu items that belong to the grid button (the first three) or the 2D/3D button.
void ShowMenuPart(QMenu& menu, bool gridPart)
{
    const QList<QAction*> items = menu.actions();
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i]->setVisible((i < 3) == gridPart);
}

TD2D3ViewMode CurrentMode(const TPage& page)
{
    if (page.is2D())
        return TD2D3ViewMode::vD2;
    return page.YUp ? TD2D3ViewMode::vD3yUp : TD2D3ViewMode::vD3zUp;
}

// 2D, then 3D with z up, then 3D with y up.
TD2D3ViewMode NextMode(TD2D3ViewMode mode)
{
    switch (mode) {
    case TD2D3ViewMode::vD2:
        return TD2D3ViewMode::vD3zUp;
    case TD2D3ViewMode::vD3zUp:
        return TD2D3ViewMode::vD3yUp;
    case TD2D3ViewMode::vD3yUp:
        break;
    }
    return TD2D3ViewMode::vD2;
}

const char* ModeIcon(TD2D3ViewMode mode)
{
    switch (mode) {
    case TD2D3ViewMode::vD2:
        return "2d";
    case TD2D3ViewMode::vD3zUp:
        return "3d-zup";
    case TD2D3ViewMode::vD3yUp:
        break;
    }
    return "3d-yup";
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
    if (!FPage)
        return;
    TGLCamera& camera = *FContext.Parts().GLCamera1;
    camera.FocalLength = 500.0f;
    camera.SceneScale = 1.0f;
    // ViewerSet releases the zoom and turn buttons and re-evaluates the frame clock.
    FContext.ViewerSet(FPage->D2D3, true);
    FContext.PixPerUnitCaculate();
    FPage->UpdateProperty();
    FPage->Draw();
    FContext.Repaint();
}

void TMainForm::SpeedUpBtnClick()
{
    FContext.NavigationSpeed = std::min(FContext.NavigationSpeed * 1.1f, kMaxSpeed);
}

void TMainForm::SpeedDownBtnClick()
{
    FContext.NavigationSpeed = std::max(FContext.NavigationSpeed * 0.9f, kMinSpeed);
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
    FContext.ApplyGridMode(mode);
}

void TMainForm::GridBtnMouseDown(Qt::MouseButton button)
{
    ShowMenuPart(*DrapMenuGridShowMode, true);
    if (button == Qt::RightButton && FPage)
        Action(QLatin1String(NextGridMode(FPage->GridMode).Item))->trigger();
}

// --- view modes

void TMainForm::ConvertD2D3BtnMouseDown(Qt::MouseButton button)
{
    ShowMenuPart(*DrapMenuGridShowMode, false);
    if (button == Qt::RightButton && FPage)
        D2D3SwitchNClick(NextMode(CurrentMode(*FPage)));
}

void TMainForm::ConvertD2D3BtnClick()
{
    if (!FPage)
        return;
    // Down means 3D, with the page's own up axis.
    if (!ConvertD2D3Btn->isChecked())
        D2D3SwitchNClick(TD2D3ViewMode::vD2);
    else
        D2D3SwitchNClick(FPage->YUp ? TD2D3ViewMode::vD3yUp : TD2D3ViewMode::vD3zUp);
}

void TMainForm::D2D3SwitchNClick(TD2D3ViewMode mode)
{
    FContext.D2D3Switch(mode);
}

void TMainForm::N3D1Click()
{
    ConvertD2D3Btn->click();
}

void TMainForm::SyncViewButtons()
{
    if (!FPage)
        return;
    const TGridMode& grid = GridModeOf(FPage->GridMode);
    GridBtn->setIcon(ToolIcon(QLatin1String(grid.Icon)));
    Action(QLatin1String(grid.Item))->setChecked(true);
    const TD2D3ViewMode mode = CurrentMode(*FPage);
    ConvertD2D3Btn->setIcon(ToolIcon(QLatin1String(ModeIcon(mode))));
    ConvertD2D3Btn->setChecked(mode != TD2D3ViewMode::vD2);
}

// --- overlay

void TMainForm::GLDirectOpenGL1Render(QPainter& painter)
{
    for (const auto& layer : FOverlayLayers)
        if (layer)
            layer(painter);
}
