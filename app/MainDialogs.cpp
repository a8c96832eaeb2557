// The main window as the host of the object dialogs: each call opens a new modeless
// dialog window over the command context's services; picks on the view reach the
// listening dialogs through the pick router.

#include "app/MainForm.h"
#include "app/views/AminateViews.h"
#include "app/views/CurveDialogView.h"
#include "app/views/FormulaBuilderView.h"
#include "commands/CommandDialogServices.h"

namespace {

// The dialog services of the window, made on first use.
TDialogServices& Services(std::unique_ptr<TDialogServices>& services, TCommandContext& context)
{
    if (!services)
        services = std::make_unique<TCommandDialogServices>(context);
    return *services;
}

} // namespace

void TMainForm::ShowCurveDialog(TD2Curve* curve)
{
    auto* view = new TCurveDialogView(this, Services(FDialogServices, Commands()), FPickRouter,
                                      [this] { RefreshMenus(); });
    view->showCurve(curve);
}

void TMainForm::ShowCaculateDialog(TDCaculate* value)
{
    auto* view = new TCurveDialogView(this, Services(FDialogServices, Commands()), FPickRouter,
                                      [this] { RefreshMenus(); });
    view->ShowCaculate(value);
}

void TMainForm::ShowAminateColorDialog(TDAminateColor* animation)
{
    auto* view = new TAminateColorDialogView(this, Services(FDialogServices, Commands()),
                                             FPickRouter, [this] { RefreshMenus(); });
    view->Show(animation);
}

void TMainForm::ShowAminateMoveDialog(TDAminateMove* animation)
{
    auto* view = new TAminateMoveDialogView(this, Services(FDialogServices, Commands()),
                                            FPickRouter, [this] { RefreshMenus(); });
    view->EditAminateMove(animation);
}

void TMainForm::ShowAminateVisibleDialog(TDAminateVisible* animation)
{
    auto* view = new TAminateVisibleDialogView(this, Services(FDialogServices, Commands()),
                                               FPickRouter, [this] { RefreshMenus(); });
    view->Show(animation);
}

void TMainForm::ShowAminateGlobalDialog(TDAminateGlobal* animation)
{
    // One view-animation window at a time.
    for (TAminateGlobalView* open : findChildren<TAminateGlobalView*>())
        open->close();
    auto* view = new TAminateGlobalView(this, Services(FDialogServices, Commands()), FPickRouter,
                                        [this] { RefreshMenus(); });
    view->Show(animation);
}

void TMainForm::ShowAminateList(TDAminateCtrl* ctrl)
{
    auto* view = new TAminateListView(this, Services(FDialogServices, Commands()), FPickRouter,
                                      [this] { RefreshMenus(); });
    view->ShowListForm(ctrl);
}

void TMainForm::HandToDialogs(TShapeObj* obj)
{
    FPickRouter.Route(obj);
}

void TMainForm::CloseDialogViews()
{
    for (TFormulaBuilderView* view : findChildren<TFormulaBuilderView*>())
        delete view;
    for (TCurveDialogView* view : findChildren<TCurveDialogView*>())
        delete view;
    for (TAminateViewBase* view : findChildren<TAminateViewBase*>())
        delete view;
}
