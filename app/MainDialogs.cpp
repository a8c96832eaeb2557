// The main window as the host of the object dialogs: each call opens a new modeless
// dialog window over the command context's services; picks on the view reach the
// listening dialogs through the pick router.

#include "app/MainForm.h"
#include "app/views/CircleDialogView.h"
#include "app/views/CurveDialogView.h"
#include "app/views/FormulaBuilderView.h"
#include "app/views/FormulaDialogViews.h"
#include "app/views/RevolutionDialogView.h"
#include "app/views/SurfaceDialogViews.h"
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

void TMainForm::ShowIntervalDialog(TDInEqu* mark)
{
    auto* view = new TIntervalDialogView(this, Services(FDialogServices, Commands()), FPickRouter,
                                         [this] { RefreshMenus(); });
    view->Show(mark);
}

void TMainForm::ShowIntegralRegionDialog(TDPlaneJiFen* region)
{
    auto* view = new TIntegralRegionDialogView(this, Services(FDialogServices, Commands()),
                                               FPickRouter, [this] { RefreshMenus(); });
    view->Show(region);
}

void TMainForm::ShowRuledSurfaceDialog(TDPlaneCurve* surface)
{
    auto* view = new TRuledSurfaceDialogView(this, Services(FDialogServices, Commands()),
                                             [this] { RefreshMenus(); });
    view->Show(surface);
}

void TMainForm::ShowComputedPointDialog(TDPointCaculate* point)
{
    auto* view = new TComputedPointDialogView(this, Services(FDialogServices, Commands()),
                                              [this] { RefreshMenus(); });
    view->ShowCaculatePoint(point);
}

void TMainForm::ShowCircleDialog(TDCircle* circle)
{
    if (!circle)
        return;
    auto* view = new TCircleDialogView(this, Services(FDialogServices, Commands()), FPickRouter,
                                       [this] { RefreshMenus(); });
    view->ShowCircle(circle);
}

void TMainForm::ShowRevolutionDialog(TDRotateCube* solid)
{
    auto* view = new TRevolutionDialogView(this, Services(FDialogServices, Commands()),
                                           [this] { RefreshMenus(); });
    view->Show(solid);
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
    for (TIntervalDialogView* view : findChildren<TIntervalDialogView*>())
        delete view;
    for (TIntegralRegionDialogView* view : findChildren<TIntegralRegionDialogView*>())
        delete view;
    for (TRuledSurfaceDialogView* view : findChildren<TRuledSurfaceDialogView*>())
        delete view;
    for (TRevolutionDialogView* view : findChildren<TRevolutionDialogView*>())
        delete view;
    for (TCircleDialogView* view : findChildren<TCircleDialogView*>())
        delete view;
    for (TComputedPointDialogView* view : findChildren<TComputedPointDialogView*>())
        delete view;
}
