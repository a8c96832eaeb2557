// The main window as the host of the object dialogs: each call opens a new modeless
// dialog window over the command context's services; picks on the view reach the
// listening dialogs through the pick router.

#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "app/views/AminateViews.h"
#include "app/views/AnimationDialogViews.h"
#include "app/views/AppearanceDialogViews.h"
#include "app/views/ButtonDialogView.h"
#include "app/views/CircleDialogView.h"
#include "app/views/CurveDialogView.h"
#include "app/views/EditAxeView.h"
#include "app/views/ExampleView.h"
#include "app/views/FormulaBuilderView.h"
#include "app/views/FormulaDialogViews.h"
#include "app/views/LightView.h"
#include "app/views/ObjectListView.h"
#include "app/views/PictureDialogView.h"
#include "app/views/PropertyDialogViews.h"
#include "app/views/RevolutionDialogView.h"
#include "app/views/SolidDialogView.h"
#include "app/views/SurfaceDialogViews.h"
#include "app/views/TextDialogView.h"
#include "app/views/ThreeViewDialogView.h"
#include "app/views/TransformDialogViews.h"
#include "app/views/VarDialogView.h"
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
    // The services are made once, on the first dialog opened, and kept in FDialogServices; every
    // later dialog of the window gets the same instance, built over the command context.
    if (!services)
        services = std::make_unique<TCommandDialogServices>(context);
    return *services;
}

} // namespace

void TMainForm::ShowCurveDialog(TD2Curve* curve)
{
    // The view is parented to the main window, so CloseDialogViews finds it by type. It takes the
    // pick router, which lets objects picked on the view reach it, and a callback that has the
    // main window refresh its menus.
    auto* view = new TCurveDialogView(this, Services(FDialogServices, Commands()), FPickRouter,
                                      [this] { RefreshMenus(); });
    view->showCurve(curve);
}

void TMainForm::ShowCaculateDialog(TDCaculate* value)
{
    // The curve view serves a calculated value as well, so CloseDialogViews removes it together
    // with the curve dialogs.
    auto* view = new TCurveDialogView(this, Services(FDialogServices, Commands()), FPickRouter,
                                      [this] { RefreshMenus(); });
    view->ShowCaculate(value);
}

void TMainForm::ShowButtonDialog(TDButtonValue* button)
{
    auto* view = new TButtonDialogView(this, Services(FDialogServices, Commands()), FPickRouter,
                                       [this] { RefreshMenus(); });
    view->Show(button);
}

void TMainForm::ShowVarDialog(TDVar* var)
{
    auto* view = new TVarDialogView(this, Services(FDialogServices, Commands()), FPickRouter,
                                    [this] { RefreshMenus(); });
    view->Show(var);
}

void TMainForm::ShowSolidDialog(TDSolid* solid)
{
    // This view gets no pick router, so objects picked on the view never reach it.
    auto* view = new TSolidDialogView(this, Services(FDialogServices, Commands()),
                                      [this] { RefreshMenus(); });
    view->ShowSolid(solid);
}

void TMainForm::ShowMoveDialog(TDPointTranslate* point)
{
    auto* view = new TMoveDialogView(this, Services(FDialogServices, Commands()),
                                     [this] { RefreshMenus(); });
    view->EditRotateTranslate(point);
}

void TMainForm::ShowMoveFreeDialog()
{
    // The same move view as ShowMoveDialog, started by adding a free rotate-translate instead of
    // editing an existing one.
    auto* view = new TMoveDialogView(this, Services(FDialogServices, Commands()),
                                     [this] { RefreshMenus(); });
    view->AddRotateTranslateFree();
}

void TMainForm::ShowRotateDialog(TDPointRotate* rotater, TShapeObj* centre)
{
    auto* view = new TRotateDialogView(this, Services(FDialogServices, Commands()),
                                       [this] { RefreshMenus(); });
    view->EditPointRotate(rotater, centre);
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

// The modal property dialogs: a dialog with something to show runs until it closes.
void TMainForm::ShowPointDialog(TDPoint* point)
{
    // EditPoint tells whether there is anything to show. When there is, exec blocks here until the
    // dialog closes; when there is not, the view was never shown and is deleted at once.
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
    // With nothing to edit, the view is deleted before it is shown.
    if (!view->EditSpring(spring)) {
        delete view;
        return;
    }
    // The spring dialog is modeless, unlike the property dialogs around it, and stays above the
    // main window while the user goes on working there.
    view->setWindowFlag(Qt::WindowStaysOnTopHint);
    view->show();
}

void TMainForm::ShowTraceDialog(TDTrace* trace)
{
    // The second callback lets the trace dialog open the label dialog of a label. That dialog is
    // modal too, so it runs over the trace dialog until it closes.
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
    // The grid opens at a fixed offset from the main window's frame. A frame whose top left is at
    // (100, 50) places it at (160, 350).
    view->ShowColorForm(target, frameGeometry().topLeft() + QPoint(60, 300));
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
    // A null circle opens nothing.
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

void TMainForm::ShowPictureDialog(TDImg* img)
{
    auto* view = new TPictureDialogView(this, Services(FDialogServices, Commands()),
                                        [this] { RefreshMenus(); });
    view->Show(img);
}

void TMainForm::ShowThreeViewSettings()
{
    // Only one settings window exists. A second call reuses the child that is already there, and
    // it is made without a menu-refresh callback.
    auto* view = findChild<TThreeViewDialogView*>();
    if (!view)
        view = new TThreeViewDialogView(this, Services(FDialogServices, Commands()));
    view->ShowSettings();
}

void TMainForm::HandToDialogs(TShapeObj* obj)
{
    // The router passes the object on to the dialogs that listen for picks, namely those built
    // with FPickRouter.
    FPickRouter.Route(obj);
}

void TMainForm::CloseDialogViews()
{
    // Every child window of each listed type is deleted at once, not closed. The destructor calls
    // this before the page and the viewer go.
    for (TFormulaBuilderView* view : findChildren<TFormulaBuilderView*>())
        delete view;
    for (TCurveDialogView* view : findChildren<TCurveDialogView*>())
        delete view;
    for (TButtonDialogView* view : findChildren<TButtonDialogView*>())
        delete view;
    for (TVarDialogView* view : findChildren<TVarDialogView*>())
        delete view;
    for (TSolidDialogView* view : findChildren<TSolidDialogView*>())
        delete view;
    for (TMoveDialogView* view : findChildren<TMoveDialogView*>())
        delete view;
    for (TSpringDialogView* view : findChildren<TSpringDialogView*>())
        delete view;
    for (TColorGridView* view : findChildren<TColorGridView*>())
        delete view;
    // One base type covers each view that derives from it.
    for (TAminateViewBase* view : findChildren<TAminateViewBase*>())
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
    for (TPictureDialogView* view : findChildren<TPictureDialogView*>())
        delete view;
    for (TThreeViewDialogView* view : findChildren<TThreeViewDialogView*>())
        delete view;
    for (TAddTextForm* view : findChildren<TAddTextForm*>())
        delete view;
    for (TExampleForm* view : findChildren<TExampleForm*>())
        delete view;
    for (TLightForm* view : findChildren<TLightForm*>())
        delete view;
}

void TMainForm::ShowTextDialog(TShapeObj* obj)
{
    auto* view =
        new TAddTextForm(this, Services(FDialogServices, Commands()), [this] { RefreshMenus(); });
    view->Edit(obj);
}

void TMainForm::ShowAddText(const QPoint& pixel)
{
    // Without a document there is nothing to add text to, so no window opens.
    if (!Commands().HasDocument())
        return;
    auto* view = new TAddTextForm(this, Services(FDialogServices, Commands()), [this] {
        // The text tool is released once its window closes, whichever way.
        SelectBtn->click();
        RefreshMenus();
    });
    // The clicked pixel is passed together with the viewer's global origin, so the form can place
    // itself on the screen near the click.
    view->Add(pixel.x(), pixel.y(), GLSceneViewer1().mapToGlobal(QPoint(0, 0)));
}

void TMainForm::ShowObjectList()
{
    if (!Commands().HasDocument())
        return;
    // The list is a modal window on the stack: exec returns when it closes, and the form is
    // destroyed on return.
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
    // Only one examples window exists. It is reused when present, then shown, raised and
    // activated, so that a window already open comes to the front.
    auto* form = findChild<TExampleForm*>();
    if (!form)
        form = new TExampleForm(Commands(), this);
    form->show();
    form->raise();
    form->activateWindow();
}

void TMainForm::ShowLights()
{
    // The light form works on the scene's parts directly. Its callback asks the viewer for a new
    // frame, so each change shows at once.
    auto* form = new TLightForm(
        ViewContext().Parts(), [this] { GLSceneViewer1().RequestFrame(); }, this);
    form->show();
}

void TMainForm::ShowCoordinateSettings()
{
    if (!Commands().HasDocument())
        return;
    // After the settings change, the callback runs UnZoomBtnClick on the main window.
    TEditAxeForm form(
        Commands(), [this] { UnZoomBtnClick(); }, this);
    // The form sits 50 pixels from the left and is centred vertically on the main window. A height
    // of 601 with a hint height of 200 gives lround(300.5 - 100) = 201.
    form.move(50, std::lround(height() / 2.0 - form.sizeHint().height() / 2.0));
    form.exec();
}
