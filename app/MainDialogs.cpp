// The main window as the host of the object dialogs: each call opens a new modeless
// dialog window over the command context's services; picks on the view reach the
// listening dialogs through the pick router.

#include "app/MainForm.h"
#include "app/views/CurveDialogView.h"
#include "app/views/FormulaBuilderView.h"
#include "app/views/ThreeViewDialogView.h"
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

void TMainForm::ShowThreeViewSettings()
{
    auto* view = findChild<TThreeViewDialogView*>();
    if (!view)
        view = new TThreeViewDialogView(this, Services(FDialogServices, Commands()));
    view->ShowSettings();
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
    for (TThreeViewDialogView* view : findChildren<TThreeViewDialogView*>())
        delete view;
}
