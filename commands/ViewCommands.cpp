/*
 * Builds the grid and view-mode menu rows and the handlers that set, cycle and switch the page's
 * grid and view mode through the view context, along with the three-view toggle, the zoom reset
 * and the navigation speed steps. The tables kGridModes and kViewModes give both the cycling order
 * and the row order. GridModeRow and ViewModeRow index GridShowModeRows by a mode's position in
 * its table, so the first three rows must stay the grid modes and the next three the view modes,
 * in table order.
 */
#include "commands/ViewCommands.h"

#include "commands/DialogHost.h"

#include "model/Page.h"
#include "model/SceneViewContext.h"

#include <algorithm>
#include <iterator>

namespace {

// The speed stays where a turn step is neither lost nor wild.
constexpr float kMinSpeed = 0.05f;
// Upper bound for SpeedUp: a speed of 480 times 1.1 is 528 and is clamped to 500.
constexpr float kMaxSpeed = 500.0f;
// The focal length UnZoom restores, together with a scene scale of 1.
constexpr float kOriginalFocalLength = 500.0f;

// The grid modes in cycling order, as the first rows of the menu.
const char* const kGridModes[] = {"Show", "ShowAndAlign", "Hide"};
// The index of "Hide", which any unknown grid mode name falls back to.
constexpr std::size_t kHideIndex = 2;
// The view modes in cycling order, as the rows after the grid modes.
const TD2D3ViewMode kViewModes[] = {TD2D3ViewMode::vD2, TD2D3ViewMode::vD3zUp,
                                    TD2D3ViewMode::vD3yUp};
// The view rows start right after the grid rows, at row 3.
constexpr std::size_t kFirstViewRow = std::size(kGridModes);

std::size_t GridModeIndex(const QString& mode)
{
    const auto found = std::ranges::find_if(
        kGridModes, [&mode](const char* m) { return mode == QLatin1String(m); });
    // An unknown name counts as Hide: "Foo" gives 2, and so does an empty string.
    return found == std::end(kGridModes) ? kHideIndex : std::size_t(found - kGridModes);
}

std::size_t ViewModeIndex(TD2D3ViewMode mode)
{
    // The position of mode in kViewModes: 0, 1 or 2 for the three listed modes.
    return std::size_t(std::ranges::find(kViewModes, mode) - kViewModes);
}

TCommandHandler Grid(const char* mode)
{
    // The handler keeps the pointer itself, which is valid for the program's life because the rows
    // pass string literals.
    return [mode](TCommandContext& c) { SetGridMode(c, QLatin1String(mode)); };
}

TCommandHandler View(TD2D3ViewMode mode)
{
    return [mode](TCommandContext& c) { SetViewMode(c, mode); };
}

} // namespace

const TCommandRows& GridShowModeRows()
{
    static const TCommandRows rows{
        {"显示网格", "GridShowN", "", Grid("Show"), kCheckable, "grid-show"},
        {"显示并吸附网格", "GridAlignN", "", Grid("ShowAndAlign"), kCheckable, "grid-align"},
        {"不显示网格", "GridNoShowN", "", Grid("Hide"), kCheckable, "grid-hide"},
        {"2D-XOY平面", "D2D3SwitchN", "", View(TD2D3ViewMode::vD2), kPlain, "2d"},
        {"3D-Z轴向上", "D3zUpN", "", View(TD2D3ViewMode::vD3zUp), kPlain, "3d-zup"},
        {"3D-Y轴向上", "D3yUpN", "", View(TD2D3ViewMode::vD3yUp), kPlain, "3d-yup"},
        {"坐标设置", "N173", "",
         [](TCommandContext& context) { context.Dialogs().ShowCoordinateSettings(); }},
    };
    return rows;
}

const TCommandRow& GridModeRow(const QString& mode)
{
    return GridShowModeRows()[GridModeIndex(mode)];
}

const TCommandRow& ViewModeRow(TD2D3ViewMode mode)
{
    return GridShowModeRows()[kFirstViewRow + ViewModeIndex(mode)];
}

QString NextGridMode(const QString& mode)
{
    // Wraps with the modulo: Hide (2) gives (2+1)%3 = 0, Show, and an unknown mode also counts as
    // Hide, so it gives Show.
    return QLatin1String(kGridModes[(GridModeIndex(mode) + 1) % std::size(kGridModes)]);
}

TD2D3ViewMode CurrentViewMode(const TPage& page)
{
    if (page.is2D())
        return TD2D3ViewMode::vD2;
    // A 3D page reports y up or z up from its YUp flag.
    return page.YUp ? TD2D3ViewMode::vD3yUp : TD2D3ViewMode::vD3zUp;
}

TD2D3ViewMode NextViewMode(TD2D3ViewMode mode)
{
    // Wraps the same way: vD3yUp (2) goes back to vD2 (0).
    return kViewModes[(ViewModeIndex(mode) + 1) % std::size(kViewModes)];
}

void SetGridMode(TCommandContext& context, const QString& mode)
{
    context.View().ApplyGridMode(mode);
}

void CycleGridMode(TCommandContext& context)
{
    // Without a document there is no page mode to read, so the press does nothing.
    if (context.HasDocument())
        SetGridMode(context, NextGridMode(context.Page().GridMode));
}

void SetViewMode(TCommandContext& context, TD2D3ViewMode mode)
{
    context.View().D2D3Switch(mode);
}

void CycleViewMode(TCommandContext& context)
{
    if (context.HasDocument())
        SetViewMode(context, NextViewMode(CurrentViewMode(context.Page())));
}

void Switch2D3D(TCommandContext& context, bool threeD)
{
    if (!context.HasDocument())
        return;
    if (!threeD)
        SetViewMode(context, TD2D3ViewMode::vD2);
    else
        SetViewMode(context, context.Page().YUp ? TD2D3ViewMode::vD3yUp : TD2D3ViewMode::vD3zUp);
}

const TCommandRows& ThreeViewRows()
{
    static const TCommandRows rows{
        {"三视图", "N165", "", ToggleThreeViews},
        {"三视图设置", "N178", "",
         [](TCommandContext& c) {
             if (c.HasDocument())
                 c.Dialogs().ShowThreeViewSettings();
         }},
    };
    return rows;
}

void ToggleThreeViews(TCommandContext& context)
{
    if (!context.HasDocument())
        return;
    TViewScene& parts = context.View().Parts();
    parts.GLDummyPrj->Visible = !parts.GLDummyPrj->Visible;
    // The trace projection copies the new visibility, so the two projections are always shown or
    // hidden together.
    parts.GLDummyPrjTrace->Visible = parts.GLDummyPrj->Visible;
    context.Page().Draw();
}

void UnZoom(TCommandContext& context)
{
    if (!context.HasDocument())
        return;
    TSceneViewContext& view = context.View();
    TPage& page = context.Page();
    TGLCamera& camera = *view.Parts().GLCamera1;
    // Zoom and scale are reset before ViewerSet, and only then are the pixel scale and the page
    // properties worked out again from the camera.
    camera.FocalLength = kOriginalFocalLength;
    camera.SceneScale = 1.0f;
    // ViewerSet releases the zoom and turn buttons and re-evaluates the frame clock.
    view.ViewerSet(page.D2D3, true);
    view.PixPerUnitCaculate();
    page.UpdateProperty();
    page.Draw();
}

void SpeedUp(TCommandContext& context)
{
    float& speed = context.View().NavigationSpeed;
    speed = std::min(speed * 1.1f, kMaxSpeed);
}

void SpeedDown(TCommandContext& context)
{
    float& speed = context.View().NavigationSpeed;
    // The lower clamp: 0.05 times 0.9 is 0.045, which goes back up to 0.05.
    speed = std::max(speed * 0.9f, kMinSpeed);
}
