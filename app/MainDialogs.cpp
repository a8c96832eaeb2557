// The main window as the host of the object dialogs: each call opens a new modeless
// dialog window over the command context's services; picks on the view reach the
// listening dialogs through the pick router.

#include "app/MainForm.h"
#include "app/views/AppearanceDialogViews.h"
#include "app/views/CurveDialogView.h"
#include "app/views/FormulaBuilderView.h"
#include "app/views/PropertyDialogViews.h"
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

// The modal property dialogs: a dialog with something to show runs until it closes.
void TMainForm::ShowPointDialog(TDPoint* point)
{
    auto* view = new TPointDialogView(this, Services(FDialogServices, Commands()),
                                      [this] { RefreshMenus(); });
    if (view->EditPoint(point))
        view->exec();
    else
        delete view;
}

void TMainForm::ShowLabelDialog(TDTextOnObj* label)
{
    auto* view = new TLabelDialogView(this, Services(FDialogServices, Commands()),
                                      [this] { RefreshMenus(); });
    if (view->EditLabel(label))
        view->exec();
    else
        delete view;
}

void TMainForm::ShowMeasureDialog(TDMeasure* measure)
{
    auto* view = new TMeasureDialogView(this, Services(FDialogServices, Commands()),
                                        [this] { RefreshMenus(); });
    if (view->Show(measure))
        view->exec();
    else
        delete view;
}

void TMainForm::ShowAngLabDialog(TDAngLab* mark)
{
    auto* view = new TAngLabDialogView(this, Services(FDialogServices, Commands()),
                                       [this] { RefreshMenus(); });
    if (view->Show(mark))
        view->exec();
    else
        delete view;
}

void TMainForm::ShowSpringDialog(TDSpring* spring)
{
    auto* view = new TSpringDialogView(this, Services(FDialogServices, Commands()),
                                       [this] { RefreshMenus(); });
    if (!view->EditSpring(spring)) {
        delete view;
        return;
    }
    view->setWindowFlag(Qt::WindowStaysOnTopHint);
    view->show();
}

void TMainForm::ShowTraceDialog(TDTrace* trace)
{
    auto* view = new TTraceDialogView(
        this, Services(FDialogServices, Commands()), [this] { RefreshMenus(); },
        [this](TDTextOnObj* label) { ShowLabelDialog(label); });
    if (view->EditTrace(trace))
        view->exec();
    else
        delete view;
}

void TMainForm::ShowPlaneDialog(TDPlaneDrawer* plane)
{
    auto* view = new TPlaneDialogView(this, Services(FDialogServices, Commands()),
                                      [this] { RefreshMenus(); });
    if (view->Show(plane))
        view->exec();
    else
        delete view;
}

void TMainForm::ShowColorGrid(TColorTarget target)
{
    auto* view =
        new TColorGridView(this, Services(FDialogServices, Commands()), [this] { RefreshMenus(); });
    view->ShowColorForm(target, frameGeometry().topLeft() + QPoint(60, 300));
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
    for (TSpringDialogView* view : findChildren<TSpringDialogView*>())
        delete view;
    for (TColorGridView* view : findChildren<TColorGridView*>())
        delete view;
}
