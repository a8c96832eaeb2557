#pragma once
// The main window: the tool bars, the menus, the 3D view, the page tabs and the status
// bar; the undo history, the document and the current page; the view navigation by
// buttons, keys and the frame clock; the menu commands, as QActions over the rows of
// commands/ (whose handlers run on Commands()) and the window's own handlers for what
// needs its widgets. It is the object model's window (TUiServices, with the one message
// service), the commands' dialog host (TDialogHost) and its view services
// (TMainViewContext). The page tabs mirror the document's page order and hand the
// user's clicks back to it.
//
// The controls carry the names the rest of the program knows them by (GridBtn,
// ID_FILE_SAVE, ...); menu items and tool buttons whose commands are built elsewhere
// are created here, disabled until their command connects, and found by name (Action).

#include "app/KeyboardFilter.h"
#include "app/MainViewContext.h"
#include "commands/DialogHost.h"
#include "dialogs/DialogServices.h"
#include "dialogs/PickRouter.h"
#include "document/PageOrder.h"
#include "interaction/MouseInteraction.h"
#include "model/UiServices.h"

#include <QMainWindow>
#include <QToolButton>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QStatusBar;
class QTabBar;
class QToolBar;
class TCommandContext;
class TDocument;
class TGLSceneViewer;
class THistory;
struct TViewerMouseEvent;
class TPage;

// A tool button that reports every press, any mouse button, before it acts on it.
class TToolButton : public QToolButton {
    Q_OBJECT
public:
    using QToolButton::QToolButton;
    std::function<void(Qt::MouseButton)> OnMouseDown;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// Painters of the overlay drawn over the rendered view, in this order.
enum class TOverlayLayer {
    PanelMarks, // frames round selected panels and animations
    MouseDrag,  // the pen shape or the rubber band while the left button is held
    ToolDots,   // the dot under the mouse of the point, line and circle tools
};

class TMainForm : public QMainWindow,
                  public TUiServices,
                  public TDialogHost,
                  private TMouseWindow,
                  private TPageOrderObserver {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    TMainViewContext& ViewContext() { return FContext; }
    TGLSceneViewer& GLSceneViewer1() { return *FViewer; }
    // The current page and the document exist from creation until the window closes
    // with the save question answered Yes (or nothing to save).
    TPage& Page() { return *FPage; }
    bool HasDocument() const { return FDocument != nullptr; }
    TDocument& Document() { return *FDocument; }
    THistory& History() { return *FHistory; }
    // The mouse on the view: tools, picking, selection, dragging.
    TMouseInteraction& Mouse() { return *FMouse; }
    // What the menu commands work on; it has no document once the window freed it.
    TCommandContext& Commands() { return *FCommands; }

    // The menu item or popup item with that object name; null when there is none.
    QAction* Action(const QString& name) const;
    // The keys held down now (for the drag constraints).
    const THeldKeys& HeldKeys() const { return FKeyboard->Held(); }

    // The first command-line argument; opened on the first activation when it names a file.
    QString CommandLineFile;
    bool FirstActivation = true;
    // Whether a change of the active page tab switches pages; while false, the clicked
    // page only becomes the active one of the document.
    bool doPageOnChange = true;
    // The note of the last undo snapshot (no control shows it).
    QString LastBackupNote;

    // The painter of one overlay layer; empty draws nothing.
    std::function<void(QPainter&)>& OverlayLayer(TOverlayLayer layer)
    {
        return FOverlayLayers[std::size_t(layer)];
    }

    // --- controls
    QToolBar* ToolBarMain = nullptr; // the tool bar of ControlBar1
    QToolBar* ToolBarLeft = nullptr;
    TToolButton *FontAddBtn, *FontReduceBtn, *GridBtn, *ConvertD2D3Btn;
    TToolButton *ZoomInBtn, *UnZoomBtn, *ZoomOutBtn;
    TToolButton *TurnLeftBtn, *TurnUpBtn, *TurnDownBtn, *TurnRightBtn;
    TToolButton *HandleViewBtn, *SpeedUpBtn, *SpeedDownBtn, *ObjectViewBtn, *ExampleBtn;
    TToolButton *SelectBtn, *PointBtn, *LineBtn, *CircleBtn, *TextBtn, *PenBtn;
    TToolButton *FillFaceBtn, *ToolButton37, *MutiFaceBtn, *DeleteObject, *SetColorToolButton;
    QTabBar* TabSet1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel0 = nullptr; // the mouse's world position
    QLabel* StatusPanel1 = nullptr; // the fixed hint

    QMenu *FileMenu, *View, *EditN, *Construction, *Transaction, *AminateN, *Calculate, *AxeN,
        *Help;
    QMenu *PopupMenuEmpty, *PopupMenuPoint, *PopupMenuLine, *PopupMenuPlane, *PopupMenuAminate,
        *PopupMenuMeasure, *PopupMenuImg, *PageMenu, *DrapMenuGridShowMode, *DrapMenuMutiFace,
        *DropMenuItemOther, *AddCircleItem, *PenN, *ColorSetN;

    // --- menu and tool-bar state
    void MenuItemVset(QObject* obj = nullptr);

    // Runs a command of a menu or popup item, a tool button or a key, then asks the view
    // for a frame, so whatever the command changed is on the screen once the event loop
    // turns (the paints asked for meanwhile make one).
    void RunCommand(const std::function<void()>& command);

    // --- mouse tools (MainMouse.cpp)
    // A pen item: the pen tool in that item's mode.
    void PenFreeNClick();
    // A circle item: the circle tool in that item's mode, starting afresh.
    void PointPointCircleClick(const QString& item);

    // --- navigation (MainNavigation.cpp); those that touch only the view forward to
    // commands/ViewCommands
    void ZoomInBtnClick();
    void UnZoomBtnClick();
    void SpeedUpBtnClick();
    void SpeedDownBtnClick();
    void GridModeClick(const QString& mode);
    void GridBtnMouseDown(Qt::MouseButton button);
    void ConvertD2D3BtnMouseDown(Qt::MouseButton button);
    void ConvertD2D3BtnClick();
    void D2D3SwitchNClick(TD2D3ViewMode mode);
    void N3D1Click();
    // One frame-clock step: turn or zoom by the button that is down, then draw.
    void RotateByButton(double newTime, double deltaTime);
    // Releases the six zoom and turn buttons and re-evaluates the frame clock.
    void ReleaseNavigationButtons();
    // The direction of the first zoom or turn button down ("左", ..., "放大", "缩小"; "").
    QString NavigationDirection() const;

    // --- file commands (MainFileCommands.cpp); those that touch only the document
    // forward to commands/FileCommands
    void FileNewClick();
    void FileCloseClick();
    void OpenBtnClick();
    void SaveBtnClick();
    void ID_FILE_SAVEASClick();
    void ID_SYS_QUITClick();
    void ID_VIEW_FULLSCREENClick();
    void ID_VIEW_STATUSClick();
    void zet1Click();
    void ID_HELP_ABOUTClick();

    // --- edit commands that need the window (MainEdit.cpp)
    // "复制区域": the next rubber band on the view goes to the clipboard as a picture.
    void ID_EDIT_COPY_RECTClick();
    // "删除": the delete button, when this is the active window.
    void ID_EDIT_DELClick();
    // Opens a document file in place of the current one; false when it was not opened.
    bool OpenDocument(const QString& fileName);

    // --- page tabs (MainUiServices.cpp)
    // The user chose the tab at index: with doPageOnChange the page left is stored and
    // that page loaded (a page that cannot be read is reported and the page left stays).
    void TabSet1Change(int index);

    // --- TUiServices
    // Shows the text in a message box once the current handler has returned (no event
    // loop runs inside model operations); while an error box is open or about to open,
    // further reports are not shown.
    void ReportError(const QString& text) override;
    // An information box, and an error box, opened once the current handler has returned.
    void ShowMessage(const QString& text) override;
    void ShowError(const QString& text) override;
    TAnswer AskYesNoCancel(const QString& text, const QString& caption) override;
    std::optional<QString> AskSaveFileName(const QString& proposed) override;
    void SetCaption(const QString& text) override;
    void HistoryChanged(bool canUndo, bool canRedo) override;
    void BackupNote(const QString& note) override;

    // --- TDialogHost
    std::optional<QString> AskOpenFileName() override;
    bool AskOkCancel(const QString& text, const QString& caption) override;
    // The object dialogs (MainDialogs.cpp).
    void ShowCurveDialog(TD2Curve* curve) override;
    void ShowCaculateDialog(TDCaculate* value) override;
    void ShowAminateRotateDialog(TDAminateRotate* rotate) override;
    void ShowAminateRotateCubeDialog(TDAminateRotateCube* cube) override;
    void ShowAminateTraceDialog(TDAminateTrace* trace) override;
    void ShowEditAminateDialog(TDAminateCtrl* ctrl) override;
    std::optional<QString> AskText(const QString& caption, const QString& prompt,
                                   const QString& text) override;
    void ShowPageManager() override;
    // The construction and transform dialogs (MainDialogs.cpp).
    void ShowButtonDialog(TDButtonValue* button) override;
    void ShowVarDialog(TDVar* var) override;
    void ShowSolidDialog(TDSolid* solid) override;
    void ShowMoveDialog(TDPointTranslate* point) override;
    void ShowMoveFreeDialog() override;
    void ShowRotateDialog(TDPointRotate* rotater, TShapeObj* centre) override;
    // The property and appearance dialogs (MainDialogs.cpp).
    void ShowPointDialog(TDPoint* point) override;
    void ShowLabelDialog(TDTextOnObj* label) override;
    void ShowMeasureDialog(TDMeasure* measure) override;
    void ShowAngLabDialog(TDAngLab* mark) override;
    void ShowSpringDialog(TDSpring* spring) override;
    void ShowTraceDialog(TDTrace* trace) override;
    void ShowPlaneDialog(TDPlaneDrawer* plane) override;
    void ShowColorGrid(TColorTarget target) override;
    // The animation windows (MainDialogs.cpp).
    void ShowAminateColorDialog(TDAminateColor* animation) override;
    void ShowAminateMoveDialog(TDAminateMove* animation) override;
    void ShowAminateVisibleDialog(TDAminateVisible* animation) override;
    void ShowAminateGlobalDialog(TDAminateGlobal* animation) override;
    void ShowAminateList(TDAminateCtrl* ctrl) override;
    void ShowIntervalDialog(TDInEqu* mark) override;
    void ShowIntegralRegionDialog(TDPlaneJiFen* region) override;
    void ShowRuledSurfaceDialog(TDPlaneCurve* surface) override;
    void ShowComputedPointDialog(TDPointCaculate* point) override;
    void ShowCircleDialog(TDCircle* circle) override;
    void ShowRevolutionDialog(TDRotateCube* solid) override;
    std::optional<TColor> AskColor(TColor initial) override;
    std::optional<QString> AskPictureFileName() override;
    void ShowPictureDialog(TDImg* img) override;
    void ShowThreeViewSettings() override;
    // The small windows (MainDialogs.cpp); ShowProperty (MainEdit.cpp) serves the object
    // list and a double click.
    void ShowObjectList() override;
    void ShowShortcutList() override;
    void ShowExamples() override;
    void ShowCoordinateSettings() override;
    void ShowTextDialog(TShapeObj* obj) override;
    // "光照": the lighting window (a window handler, MainDialogs.cpp).
    void ShowLights();

    // Where the file association is written, and for which program.
    virtual QString AssociationDataHome() const;
    virtual QString ProgramPath() const;

protected:
    // Double clicks on the view.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Building the window (MainMenus.cpp).
    void CreateControls();
    void CreateToolBars();
    void CreateMenus();
    void CreateStatusArea();
    void ConnectViewContext();
    void ConnectMouse();

    void FormShow();
    void FormActivate();
    void FormResize();
    // The answer of the close question: true when the window may close.
    bool FormClose();
    void FreePageAndDocument();
    void SetEditingEnabled(bool enabled);
    void KeyDown(const QKeyEvent& key);
    // The window steps of ViewerSet.
    void AfterViewerSet();
    // The images of the grid and 2D/3D buttons and the 3D state follow the page.
    void SyncViewButtons();
    // Draws the overlay over the rendered view.
    void GLDirectOpenGL1Render(QPainter& painter);

    // --- the mouse (MainMouse.cpp)
    TMouseTools MouseTools() const;
    TMouseRecord MouseRecord(const TViewerMouseEvent& e) const;
    // Hands a viewer event to the mouse; a closed document takes none.
    void FeedMouse(void (TMouseInteraction::*handler)(const TMouseRecord&),
                   const TViewerMouseEvent& e);
    // The undo and redo items follow the history and a line or circle waiting for its
    // second click.
    void SyncUndoItems();
    // TMouseWindow and TDialogHost
    void RefreshMenus() override;
    void SetStatusText(const QString& text) override;
    void SetViewCursor(Qt::CursorShape shape) override;
    void ShowPopupMenu(const TPopupRequest& request) override;
    // The edit commands' side of the mouse (MainEdit.cpp): the copied area, the pen's
    // pictures and the property dialog of a double click.
    bool TakeCopyArea(const QRect& rect) override;
    void AddPicture(const TPenPicture& picture) override;
    void ShowProperty(TShapeObj* obj) override;
    // The colour items of the popups' "颜色" submenus; the popups' items that depend on
    // the picked object.
    void AddColorMenu();
    void PreparePopups();
    // Picks go to the open dialogs that listen (MainDialogs.cpp).
    void HandToDialogs(TShapeObj* obj) override;
    // The text tool on empty space: the text dialog for a new text (MainDialogs.cpp).
    void ShowAddText(const QPoint& pixel) override;
    // Frees the open dialog windows before what they use goes.
    void CloseDialogViews();
    // TPageOrderObserver: the tabs follow the document's page order.
    void PageNamesChanged(const TPageOrder& order) override;
    void ActivePageChanged(const TPageOrder& order) override;

    TMainViewContext FContext; // outlives the page, whose objects call it
    std::unique_ptr<THistory> FHistory;
    std::unique_ptr<TPage> FPage;
    std::unique_ptr<TDocument> FDocument;
    TGLSceneViewer* FViewer; // the central widget
    std::unique_ptr<TKeyboardFilter> FKeyboard;
    std::unique_ptr<TMouseInteraction> FMouse;
    std::unique_ptr<TCommandContext> FCommands;
    // The dialog presenters' services over the command context, and the pick routing.
    std::unique_ptr<TDialogServices> FDialogServices;
    TPickRouter FPickRouter;
    std::array<std::function<void(QPainter&)>, 3> FOverlayLayers;
    // Shared with the open error box, which may be deleted with the window, after the
    // window's own members are gone.
    std::shared_ptr<bool> FErrorBoxOpen = std::make_shared<bool>(false);
};
