/*
 * Opens the curve dialog and the computed-expression dialog in creation mode, passing null to the
 * host, and exposes each command as a static menu row.
 */
#include "commands/CurveCommands.h"

#include "commands/DialogHost.h"

void ShowCurve(TCommandContext& context)
{
    if (context.HasDocument())
        context.Dialogs().ShowCurveDialog(nullptr);
}

void ShowCaculate(TCommandContext& context)
{
    if (context.HasDocument())
        context.Dialogs().ShowCaculateDialog(nullptr);
}

const TCommandRow& CustomCurveRow()
{
    // The row holds the caption, the item name, an empty key sequence and the handler. It is built
    // on first use and lives as long as the program.
    static const TCommandRow row{"自定义曲线", "ID_CURVE_D2", "", ShowCurve};
    return row;
}

const TCommandRow& CaculateRow()
{
    static const TCommandRow row{"计算", "N71", "", ShowCaculate};
    return row;
}
