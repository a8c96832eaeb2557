/*
 * Opens the animation dialogs through the context's dialog host. The menu commands pass null, so
 * the dialog starts a new animation. ShowAnimationWindow instead hands over an object already on
 * the page, so that object's own window opens on it. Every entry does nothing without a document.
 */
#include "commands/AnimationWindowCommands.h"

#include "commands/DialogHost.h"
#include "interaction/MouseInteraction.h"
#include "model/Page.h"
#include "objects/animation/Aminate.h"
#include "objects/animation/AminateMore.h"

void ShowAminateColor(TCommandContext& context)
{
    if (context.HasDocument())
        context.Dialogs().ShowAminateColorDialog(nullptr);
}

void ShowAminateMove(TCommandContext& context)
{
    if (context.HasDocument())
        context.Dialogs().ShowAminateMoveDialog(nullptr);
}

void ShowAminateVisible(TCommandContext& context)
{
    if (context.HasDocument())
        context.Dialogs().ShowAminateVisibleDialog(nullptr);
}

void ShowAminateGlobal(TCommandContext& context)
{
    if (context.HasDocument())
        context.Dialogs().ShowAminateGlobalDialog(nullptr);
}

void ShowAminatePane(TCommandContext& context)
{
    // The bool result is dropped: a picked object with no window simply opens nothing.
    if (context.HasDocument())
        ShowAnimationWindow(context, context.Mouse().MouseDownPickedObj());
}

bool ShowAnimationWindow(TCommandContext& context, TShapeObj* obj)
{
    // A picked object that is no longer on the page, such as one deleted since the mouse-down,
    // opens nothing.
    if (!context.HasDocument() || !context.Page().HasObj(obj))
        return false;
    TDialogHost& host = context.Dialogs();
    // The first cast that matches wins, so a class derived from one tested later must stay above
    // it.
    if (auto* ctrl = dynamic_cast<TDAminateCtrl*>(obj))
        host.ShowAminateList(ctrl);
    else if (auto* colour = dynamic_cast<TDAminateColor*>(obj))
        host.ShowAminateColorDialog(colour);
    else if (auto* move = dynamic_cast<TDAminateMove*>(obj))
        host.ShowAminateMoveDialog(move);
    else if (auto* visible = dynamic_cast<TDAminateVisible*>(obj))
        host.ShowAminateVisibleDialog(visible);
    else if (auto* global = dynamic_cast<TDAminateGlobal*>(obj))
        host.ShowAminateGlobalDialog(global);
    else if (auto* rotate = dynamic_cast<TDAminateRotate*>(obj))
        host.ShowAminateRotateDialog(rotate);
    else if (auto* cube = dynamic_cast<TDAminateRotateCube*>(obj))
        host.ShowAminateRotateCubeDialog(cube);
    else if (auto* trace = dynamic_cast<TDAminateTrace*>(obj))
        host.ShowAminateTraceDialog(trace);
    else
        return false;
    return true;
}
