// The main window as the host of the object dialogs: each call opens a new modeless
// dialog window over the command context's services; picks on the view reach the
// listening dialogs through the pick router.

#include "app/MainForm.h"
#include "app/views/AnimationDialogViews.h"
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

void TMainForm::ShowAminateRotateDialog(TDAminateRotate* rotate)
{
    auto* view = new TAminateRotateView(this, Services(FDialogServices, Commands()), FPickRouter,
                                        [this] { RefreshMenus(); });
    view->EditAminate(rotate);
}

void TMainForm::ShowAminateRotateCubeDialog(TDAminateRotateCube* cube)
{
    auto* view = new TAminateRotateCubeView(this, Services(FDialogServices, Commands()),
                                            FPickRouter, [this] { RefreshMenus(); });
    view->Show(cube);
}

void TMainForm::ShowAminateTraceDialog(TDAminateTrace* trace)
{
    auto* view = new TAminateTraceView(this, Services(FDialogServices, Commands()), FPickRouter,
                                       [this] { RefreshMenus(); });
    view->Show(trace);
}

void TMainForm::ShowEditAminateDialog(TDAminateCtrl* ctrl)
{
    auto* view = new TEditAminateView(this, Services(FDialogServices, Commands()), FPickRouter,
                                      [this] { RefreshMenus(); });
    view->EditAminateCtrl(ctrl);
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
    for (TAnimationDialogView* view : findChildren<TAnimationDialogView*>())
        delete view;
}
