/*
 * Opens the variable, button, move and rotate dialogs for the current document. These commands
 * first check the selection or the page's centre or axis mark.
 */
#include "commands/ConstructionDialogCommands.h"

#include "commands/CommandContext.h"
#include "commands/DialogHost.h"
#include "model/Page.h"
#include "model/UiServices.h"

namespace {

// Opens the rotation dialog about mark (the page's centre or axis) when the page still
// holds it and something is selected.
void Rotate(TCommandContext& context, const TShapeRef<TShapeObj>& mark, const QString& noMark)
{
    if (!context.HasDocument())
        return;
    TPage& page = context.Page();
    // A mark that is unset or no longer on the page gives null, and the command shows noMark.
    TShapeObj* centre = page.HasObj(mark.Get());
    if (!centre) {
        context.Ui().ShowMessage(noMark);
        return;
    }
    // The mark is checked before the selection, so a missing mark is reported first.
    if (page.SelectedCount() == 0) {
        context.Ui().ShowMessage(QStringLiteral("未选定对象"));
        return;
    }
    context.Dialogs().ShowRotateDialog(nullptr, centre);
}

} // namespace

void N11Click(TCommandContext& context)
{
    if (context.HasDocument())
        context.Dialogs().ShowVarDialog(nullptr);
}

void N54Click(TCommandContext& context)
{
    if (context.HasDocument())
        context.Dialogs().ShowButtonDialog(nullptr);
}

void ID_TRANSLATE_MOVEClick(TCommandContext& context)
{
    if (!context.HasDocument())
        return;
    if (context.Page().SelectedCount() == 0) {
        context.Ui().ShowMessage(QStringLiteral("未选择对象"));
        return;
    }
    context.Dialogs().ShowMoveDialog(nullptr);
}

void N85Click(TCommandContext& context)
{
    // N85 rotates about the page's Mirror axis, while ID_TRANSLATE_ROTATE rotates about its Center
    // point.
    if (context.HasDocument())
        Rotate(context, context.Page().Mirror, QStringLiteral("先标识一条直线为轴"));
}

void ID_TRANSLATE_ROTATEClick(TCommandContext& context)
{
    if (context.HasDocument())
        Rotate(context, context.Page().Center, QStringLiteral("先标识一点为中心"));
}
