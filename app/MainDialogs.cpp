// The main window as the host of the object dialogs: each call opens a new modeless
// dialog window over the command context's services; picks on the view reach the
// listening dialogs through the pick router.

#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "app/views/CurveDialogView.h"
#include "app/views/EditAxeView.h"
#include "app/views/ExampleView.h"
#include "app/views/FormulaBuilderView.h"
#include "app/views/LightView.h"
#include "app/views/ObjectListView.h"
#include "app/views/TextDialogView.h"
#include "commands/CommandDialogServices.h"
#include "objects/animation/Button.h"
#include "objects/curves/Curve.h"
#include "objects/panels/Caculate.h"
#include "objects/panels/Panel.h"
#include "objects/points/TextOnObj.h"
#include "objects/solids/Planes.h"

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
    for (TAddTextForm* view : findChildren<TAddTextForm*>())
        delete view;
    for (TExampleForm* view : findChildren<TExampleForm*>())
        delete view;
    for (TLightForm* view : findChildren<TLightForm*>())
        delete view;
}

void TMainForm::ShowProperty(TShapeObj* obj)
{
    // The dialogs built so far; other classes open nothing yet.
    if (!obj)
        return;
    if (auto* curve = dynamic_cast<TD2Curve*>(obj))
        ShowCurveDialog(curve);
    else if (auto* value = dynamic_cast<TDCaculate*>(obj))
        ShowCaculateDialog(value);
    else if (typeid(*obj) == typeid(TDText) || typeid(*obj) == typeid(TDTextOnObj) ||
             dynamic_cast<TDPlaneDrawer*>(obj) || dynamic_cast<TDButtonVisible*>(obj)) {
        auto* view = new TAddTextForm(this, Services(FDialogServices, Commands()),
                                      [this] { RefreshMenus(); });
        view->Edit(obj);
    }
}

void TMainForm::ShowAddText(const QPoint& pixel)
{
    if (!Commands().HasDocument())
        return;
    auto* view =
        new TAddTextForm(this, Services(FDialogServices, Commands()), [this] { RefreshMenus(); });
    view->Add(pixel.x(), pixel.y(), GLSceneViewer1().mapToGlobal(QPoint(0, 0)));
}

void TMainForm::ShowObjectList()
{
    if (!Commands().HasDocument())
        return;
    TObjViewerForm form(Commands(), this);
    form.exec();
}

void TMainForm::ShowShortcutList()
{
    TShortCuthelpForm form(this);
    form.exec();
}

void TMainForm::ShowExamples()
{
    if (!Commands().HasDocument())
        return;
    auto* form = findChild<TExampleForm*>();
    if (!form)
        form = new TExampleForm(Commands(), this);
    form->show();
    form->raise();
}

void TMainForm::ShowLights()
{
    auto* form = new TLightForm(
        ViewContext().Parts(), [this] { GLSceneViewer1().update(); }, this);
    form->show();
}

void TMainForm::ShowCoordinateSettings()
{
    if (!Commands().HasDocument())
        return;
    TEditAxeForm form(
        Commands(), [this] { UnZoomBtnClick(); }, this);
    form.move(50, std::lround(height() / 2.0 - form.sizeHint().height() / 2.0));
    form.exec();
}
