#pragma once
// What a command needs of a window: the dialogs that only a window can open, and the
// refresh of the menu and tool-bar state after a command changed the document, and the
// object dialogs. The main window implements it; tests use a recording implementation. A
// question returns only once it is answered.

#include "model/Types.h"

#include <QString>

#include <optional>

class TD2Curve;
class TDButtonValue;
class TDAminateCtrl;
class TDAminateRotate;
class TDAminateRotateCube;
class TDAminateTrace;
class TDAminateColor;
class TDAminateGlobal;
class TDAminateMove;
class TDAminateVisible;
class TDCaculate;
class TDPointRotate;
class TDPointTranslate;
class TDSolid;
class TDVar;
class TShapeObj;
class TDAngLab;
class TDMeasure;
class TDPlaneDrawer;
class TDPoint;
class TDSpring;
class TDTextOnObj;
class TDTrace;
enum class TColorTarget;
class TDCircle;
class TDInEqu;
class TDPlaneCurve;
class TDPlaneJiFen;
class TDPointCaculate;
class TDRotateCube;
class TDImg;

class TDialogHost {
public:
    virtual ~TDialogHost() = default;

    // The open dialog for document files: the chosen file, or nothing when cancelled.
    virtual std::optional<QString> AskOpenFileName() = 0;
    // An OK/Cancel question; true for OK.
    virtual bool AskOkCancel(const QString& text, const QString& caption) = 0;
    // The menu items, tool bars and caption follow the document (its Active state, the
    // page's view mode and grid mode); the page is drawn again.
    virtual void RefreshMenus() = 0;

    // The modeless dialogs: each call opens a new one and returns at once.
    // The curve dialog on curve (a graph by formula or an implicit curve), or to create one.
    virtual void ShowCurveDialog(TD2Curve* curve) = 0;
    // The computed-expression dialog on value, or to create one.
    virtual void ShowCaculateDialog(TDCaculate* value) = 0;
    // A text entry box; the text entered, or nothing when cancelled.
    virtual std::optional<QString> AskText(const QString& caption, const QString& prompt,
                                           const QString& text) = 0;
    // The page manager ("页面管理"), shown modally.
    virtual void ShowPageManager() = 0;

    // The construction and transform dialogs.
    // The value-button dialog ("设置按钮") on button, or to create one; modeless.
    virtual void ShowButtonDialog(TDButtonValue* button) = 0;
    // The variable dialog ("变量") on var, or to create one; modeless.
    virtual void ShowVarDialog(TDVar* var) = 0;
    // The solid dialog ("绘制多面体") on solid; modeless.
    virtual void ShowSolidDialog(TDSolid* solid) = 0;
    // The move dialog: copies of the selection that follow their sources (point null) or
    // the edit of a translated point; modeless.
    virtual void ShowMoveDialog(TDPointTranslate* point) = 0;
    // The move dialog for free copies of the selection, shown modally.
    virtual void ShowMoveFreeDialog() = 0;
    // The rotation dialog, shown modally: the edit of rotater, or (null) copies of the
    // selection about centre (a point or a line).
    virtual void ShowRotateDialog(TDPointRotate* rotater, TShapeObj* centre) = 0;
    // The animation dialogs on an animation, or to create one (null); the loop interval
    // of a controller.
    virtual void ShowAminateRotateDialog(TDAminateRotate* rotate) = 0;
    virtual void ShowAminateRotateCubeDialog(TDAminateRotateCube* cube) = 0;
    virtual void ShowAminateTraceDialog(TDAminateTrace* trace) = 0;
    virtual void ShowEditAminateDialog(TDAminateCtrl* ctrl) = 0;
    // The property and appearance dialogs. The modal ones return once closed.
    // The point dialog ("编辑点") on point, modal.
    virtual void ShowPointDialog(TDPoint* point) = 0;
    // The label dialog ("编辑标签") on the name label of a line, curve or circle, modal.
    virtual void ShowLabelDialog(TDTextOnObj* label) = 0;
    // The measurement dialog ("变量") on measure, modal.
    virtual void ShowMeasureDialog(TDMeasure* measure) = 0;
    // The angle-mark dialog on mark, modal.
    virtual void ShowAngLabDialog(TDAngLab* mark) = 0;
    // The spring dialog ("编辑弹簧") on spring, modeless.
    virtual void ShowSpringDialog(TDSpring* spring) = 0;
    // The line-style dialog ("编辑线条") on trace; null shows the selection's first line,
    // else its first line or curve, and nothing opens when there is none. Modal.
    virtual void ShowTraceDialog(TDTrace* trace) = 0;
    // The plane dialog ("调整平面显示") on plane, modal.
    virtual void ShowPlaneDialog(TDPlaneDrawer* plane) = 0;
    // The colour grid, a popup that colours the selection's fill, text or pen and closes.
    virtual void ShowColorGrid(TColorTarget target) = 0;
    // The animation windows, modeless; null animations are created. The colour ("颜色动画"),
    // move ("平移动画") and show/hide ("显隐动画") dialogs, the view-animation window
    // ("全局动画") and the list of a controller's animations ("动画管理").
    virtual void ShowAminateColorDialog(TDAminateColor* animation) = 0;
    virtual void ShowAminateMoveDialog(TDAminateMove* animation) = 0;
    virtual void ShowAminateVisibleDialog(TDAminateVisible* animation) = 0;
    virtual void ShowAminateGlobalDialog(TDAminateGlobal* animation) = 0;
    virtual void ShowAminateList(TDAminateCtrl* ctrl) = 0;
    // The dialogs of intervals, shaded regions, ruled surfaces and computed points, each on
    // its object or (null) to create one.
    virtual void ShowIntervalDialog(TDInEqu* mark) = 0;
    virtual void ShowIntegralRegionDialog(TDPlaneJiFen* region) = 0;
    virtual void ShowRuledSurfaceDialog(TDPlaneCurve* surface) = 0;
    virtual void ShowComputedPointDialog(TDPointCaculate* point) = 0;
    // The circle dialog on circle (edit only: nothing opens for null).
    virtual void ShowCircleDialog(TDCircle* circle) = 0;
    // The solid-of-revolution dialog on solid, or to create one.
    virtual void ShowRevolutionDialog(TDRotateCube* solid) = 0;
    // --- the edit and style commands
    // The colour dialog starting at a colour; the colour chosen, or nothing when cancelled.
    virtual std::optional<TColor> AskColor(TColor initial) = 0;
    // The open dialog for picture files; the chosen file, or nothing when cancelled.
    virtual std::optional<QString> AskPictureFileName() = 0;
    // The picture dialog on a picture (modeless).
    virtual void ShowPictureDialog(TDImg* img) = 0;
    // The three-view settings ("三视图显示调整"): one window, kept when closed and shown
    // again with the page's planes.
    virtual void ShowThreeViewSettings() = 0;
    // --- the small windows
    // The property dialog that fits obj (nothing for a class without one).
    virtual void ShowProperty(TShapeObj* obj) = 0;
    // The object list ("对象查看"), shown modally.
    virtual void ShowObjectList() = 0;
    // The list of the view keys ("快捷方式"), shown modally.
    virtual void ShowShortcutList() = 0;
    // The example window ("课件库"), modeless; one for the program's lifetime.
    virtual void ShowExamples() = 0;
    // The coordinate settings ("坐标设置"), shown modally.
    virtual void ShowCoordinateSettings() = 0;
    // The text window ("编辑文字") on a text, a label, a plane's label or a show/hide
    // button; modeless.
    virtual void ShowTextDialog(TShapeObj* obj) = 0;
};
