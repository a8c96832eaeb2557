/*
 * Reads and applies the coordinate settings window's choices on the command context's page.
 * SetCoordinateType either deletes the axis system or sets the view grid and passes the chosen
 * kind to SetAxeKind. ReadCoordinateSettings fills a TCoordinateSettings from the page flags and
 * its axes without changing anything. ApplyGridBoxes and ApplyTicks each push one group of the
 * window's controls back onto the page. Every entry point does nothing while the context has no
 * document.
 */
#include "commands/CoordinateSettings.h"

#include "commands/AxisCommands.h"
#include "commands/DialogHost.h"
#include "document/History.h"
#include "model/Page.h"
#include "model/SceneViewContext.h"
#include "objects/curves/Axes.h"

#include <typeinfo>

namespace {

// Returns the first object whose dynamic type is exactly T, so an object of a class derived from T
// does not match; returns null when the page holds none.
template <class T>
T* FirstExact(TPage& page)
{
    for (TShapeObj* obj : page.Objects())
        if (typeid(*obj) == typeid(T))
            return static_cast<T*>(obj);
    return nullptr;
}

} // namespace

void SetCoordinateType(TCommandContext& context, int type, bool showGrid, bool alignGrid)
{
    if (!context.HasDocument())
        return;
    TPage& page = context.Page();
    // Deleting selects only the axis system that page.HasObj returns and removes it through the
    // ordinary delete-selected path, so the page's current selection is lost.
    if (type == kDeleteAxes) {
        {
            // History recording is suspended for the unselect, select, delete and redraw steps, so
            // they leave no snapshots of their own.
            THistory::TSuspend suspend(context.History());
            if (TDAxe* axe = page.HasObj<TDAxe>(1, true)) {
                page.UnSelectALL();
                axe->SetSelected(true);
                page.DeleteSelected();
                page.UpdateProperty();
                page.Draw();
            }
        }
        // The inner block closes before this line, so the suspension has ended and a single forced
        // snapshot covers the deletion; it is taken even when the page had no axis system.
        context.History().Backup(QStringLiteral("删除坐标系"), true);
    } else if (const auto kind = AxeKindOfIndex(type, showGrid)) {
        // The grid of the view goes with the window's boxes; the kind is the menu's.
        context.View().Parts().GLXYZGrid1->Visible = (showGrid || alignGrid) && type < kPolar;
        SetAxeKind(context, *kind);
    }
    // Menus are refreshed in every branch, including when AxeKindOfIndex yields nothing for an
    // unknown type and nothing else happens.
    context.Dialogs().RefreshMenus();
}

TCoordinateSettings ReadCoordinateSettings(const TCommandContext& context)
{
    TCoordinateSettings s;
    if (!context.HasDocument())
        return s;
    const TPage& page = context.Page();
    // 0 is 2D; a 3D page gives 1 when YUp is set and 2 otherwise, matching the window's "Y up" and
    // "Z up" entries.
    s.D2D3 = page.is2D() ? 0 : page.YUp ? 1 : 2;
    s.LeftHanded = page.isLeftAxe;
    s.ShowGrid = page.GridMode != QLatin1String("Hide");
    s.AlignGrid = page.GridMode == QLatin1String("ShowAndAlign");
    // An axis-type string that matches none of the five leaves Type unchanged, so it keeps its
    // default of kByValue.
    auto readType = [&s](const TDAxe& axe) {
        const QString t = axe.AxeType();
        if (t == QStringLiteral("数轴"))
            s.Type = kNumberLine;
        else if (t == QStringLiteral("数坐标系"))
            s.Type = kByValue;
        else if (t == QStringLiteral("角度坐标系"))
            s.Type = kByDegree;
        else if (t == QStringLiteral("弧度坐标系"))
            s.Type = kByRadian;
        else if (t == QStringLiteral("极坐标系") || t == QStringLiteral("极坐标系无网格"))
            s.Type = kPolar;
    };
    // The axes may stand in front of their system in the list: the first axis line's
    // system decides.
    for (TShapeObj* obj : page.Objects()) {
        // The first axis line found settles both the kind and the tick flags from its own system;
        // any TDAxe objects met earlier have only set Type provisionally.
        if (auto* axis = dynamic_cast<TD3X*>(obj)) {
            if (TDAxe* axe = axis->AXE.Get()) {
                readType(*axe);
                s.KeDu = axe->KeDuVisible;
                s.KeDuValue = axe->KeDuValueVisible;
            }
            // The loop stops at the first axis line even when that line has no system, so a later
            // system in the list is never read.
            break;
        }
        if (auto* axe = dynamic_cast<TDAxe*>(obj))
            readType(*axe);
    }
    return s;
}

void ApplyGridBoxes(TCommandContext& context, TCoordinateSettings& s)
{
    if (!context.HasDocument())
        return;
    // A polar system goes back through SetCoordinateType, which rebuilds its grid from ShowGrid
    // and skips the view-grid modes below.
    if (s.Type == kPolar) {
        SetCoordinateType(context, kPolar, s.ShowGrid, s.AlignGrid);
        return;
    }
    // Snapping needs a visible grid, so ShowGrid is set to true in the caller's settings as well,
    // and the window's box then shows it checked.
    if (s.AlignGrid) {
        s.ShowGrid = true;
        context.View().ApplyGridMode(QStringLiteral("ShowAndAlign"));
    } else {
        context.View().ApplyGridMode(s.ShowGrid ? QStringLiteral("Show") : QStringLiteral("Hide"));
    }
    context.Page().Draw();
}

void ApplyTicks(TCommandContext& context, const TCoordinateSettings& s)
{
    if (!context.HasDocument())
        return;
    TPage& page = context.Page();
    // Only the first three axis lines in list order are changed. The counter also counts a line
    // that has no system, and the loop stops once it reaches 3.
    int n = 0;
    for (TShapeObj* obj : page.Objects()) {
        auto* axis = dynamic_cast<TD3X*>(obj);
        if (!axis)
            continue;
        if (TDAxe* axe = axis->AXE.Get()) {
            axe->KeDuVisible = s.KeDu;
            axe->KeDuValueVisible = s.KeDuValue;
        }
        // The label is rebuilt for every counted axis line so that it shows the new tick flags.
        axis->CreateLabel(true);
        axis->UpdateProperty();
        if (++n == 3)
            break;
    }
    page.MarkModified();
    page.Draw();
}
