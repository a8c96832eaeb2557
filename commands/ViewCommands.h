#pragma once
// The view commands that need no widget: the grid modes, the view modes (2D, 3D with z
// up, 3D with y up), the original zoom and the navigation speed. The grid and view-mode
// items form the drop-down menu of the grid and 2D/3D buttons; the zoom and speed
// commands are tool buttons. The window's buttons follow the page through the view
// context's hooks.

#include "commands/CommandRow.h"
#include "model/ViewContext.h"

#include <QString>

// The rows of the grid and view-mode menu ("DrapMenuGridShowMode"): the three grid modes,
// then the three view modes, then the later axis settings.
const TCommandRows& GridShowModeRows();
// The menu row that sets a grid mode ("Show", "ShowAndAlign", "Hide"; any other counts as
// "Hide"), and the one that sets a view mode.
const TCommandRow& GridModeRow(const QString& mode);
const TCommandRow& ViewModeRow(TD2D3ViewMode mode);
// The grid mode after this one: "Show", "ShowAndAlign", "Hide", and round again.
QString NextGridMode(const QString& mode);
// The page's view mode, and the one after it: 2D, 3D z up, 3D y up, and round again.
TD2D3ViewMode CurrentViewMode(const TPage& page);
TD2D3ViewMode NextViewMode(TD2D3ViewMode mode);

// The rows of the three views in the View menu: "三视图" and "三视图设置".
const TCommandRows& ThreeViewRows();
// "三视图设置" opens the three-view settings window (the dialog host's).
// "三视图": shows or hides the page's three views (the shadows of lines and curves on the
// three projection planes) and draws the page.
void ToggleThreeViews(TCommandContext& context);

// Shows, shows and snaps to, or hides the grid; the page keeps the mode.
void SetGridMode(TCommandContext& context, const QString& mode);
// The next grid mode (a right press on the grid button).
void CycleGridMode(TCommandContext& context);
void SetViewMode(TCommandContext& context, TD2D3ViewMode mode);
// The next view mode (a right press on the 2D/3D button).
void CycleViewMode(TCommandContext& context);
// 2D, or 3D with the page's own up axis (the 2D/3D button).
void Switch2D3D(TCommandContext& context, bool threeD);
// "原始状态": the camera's original zoom, the zoom and turn buttons released.
void UnZoom(TCommandContext& context);
// The navigation step grows or shrinks by a tenth, within bounds.
void SpeedUp(TCommandContext& context);
void SpeedDown(TCommandContext& context);
