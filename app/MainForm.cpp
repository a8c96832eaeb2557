// The main window's life: creation, show, activation, resize and close, and the
// refresh of the menu and tool-bar state.

#include "app/MainForm.h"

#include "app/GLSceneViewer.h"

#include "commands/CommandContext.h"

#include "document/Document.h"
#include "document/History.h"
#include "model/Page.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent), FHistory(std::make_unique<THistory>(*this)),
      FPage(std::make_unique<TPage>(&FContext)),
      FDocument(std::make_unique<TDocument>(*FPage, *FHistory, *this)),
      FViewer(new TGLSceneViewer(FContext.Parts(), this))
{
    FContext.SetMessages(this);
    setWindowTitle(QStringLiteral("Korvex"));
    CommandLineFile = QCoreApplication::arguments().value(1);
    FContext.SetPage(FPage.get());
    FContext.SetViewer(FViewer);
    FViewer->OnResize = [this](int, int) { FormResize(); };
    FViewer->OnRenderError = [this](const QString& text) { FContext.ReportError(text); };
    FViewer->OnOverlay = [this](QPainter& painter) { GLDirectOpenGL1Render(painter); };
    setCentralWidget(FViewer);
    CreateControls();
    ConnectViewContext();
    FKeyboard = std::make_unique<TKeyboardFilter>(this, [this](const QKeyEvent& k) { KeyDown(k); });
    ConnectMouse();
    FCommands = std::make_unique<TCommandContext>(FContext, *FHistory, *this, *FMouse, *this);
    FCommands->SetDocument(FPage.get(), FDocument.get());
    // The document starts with one empty page; the tabs show its pages from now on.
    FDocument->PageOrder().SetObserver(this);
    PageNamesChanged(FDocument->PageOrder());
    connect(TabSet1, &QTabBar::currentChanged, this, &TMainForm::TabSet1Change);
    FPage->D2D3 = 3;
    MenuItemVset();
}

TMainForm::~TMainForm()
{
    CloseDialogViews();
    FKeyboard.reset();
    FContext.Parts().GLCadencer11.OnProgress = nullptr;
    FContext.HandToolDown = nullptr;
    FContext.OnViewerSet = nullptr;
    FContext.OnD2D3Switch = nullptr;
    FContext.OnGridModeChanged = nullptr;
    // The page's objects free their scene nodes and may ask for a repaint, so the
    // page goes while the viewer is still there, and the viewer before the scene.
    FreePageAndDocument();
    FContext.SetViewer(nullptr);
    delete FViewer;
    FContext.SetMessages(nullptr);
}

void TMainForm::ConnectViewContext()
{
    FContext.HandToolDown = [this] { return HandleViewBtn->isChecked(); };
    FContext.OnViewerSet = [this] { AfterViewerSet(); };
    FContext.OnD2D3Switch = [this](TD2D3ViewMode mode) {
        if (mode == TD2D3ViewMode::vD2)
            HandleViewBtn->setChecked(false);
        SyncViewButtons();
    };
    FContext.OnGridModeChanged = [this] { SyncViewButtons(); };
    FContext.Parts().GLCadencer11.OnProgress = [this](double deltaTime, double newTime) {
        RotateByButton(newTime, deltaTime);
    };
    for (QAbstractButton* b :
         {ZoomInBtn, ZoomOutBtn, TurnLeftBtn, TurnUpBtn, TurnDownBtn, TurnRightBtn})
        connect(b, &QAbstractButton::toggled, this,
                [this] { FContext.SetZoomMoving(!NavigationDirection().isEmpty()); });
}

QAction* TMainForm::Action(const QString& name) const
{
    return findChild<QAction*>(name);
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Restoring a minimised window is a spontaneous show; only the program's own counts.
    if (!event->spontaneous())
        FormShow();
}

void TMainForm::FormShow()
{
    if (!FPage)
        return;
    FPage->D2D3 = 2;
    MenuItemVset();
    UnZoomBtnClick();
    FContext.Parts().GLXYZGrid1->Visible = false;
    Action("GridShowN")->trigger();
    Action("D2D3SwitchN")->trigger();
    // The starting state is no change of the document.
    const bool modified = FDocument->Modified;
    FHistory->Backup(QStringLiteral("初始状态"), true);
    FDocument->Modified = modified;
    // Without a window manager (or when it does not hand the focus over) no activation
    // arrives; the command-line document must open all the same, once.
    QTimer::singleShot(0, this, [this] {
        if (FirstActivation)
            FormActivate();
    });
}

void TMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TMainForm::FormActivate()
{
    // Cleared first: a file that fails to open is reported once, not at every activation.
    const bool first = FirstActivation;
    FirstActivation = false;
    if (first && FDocument && !CommandLineFile.isEmpty() && QFileInfo::exists(CommandLineFile))
        OpenDocument(CommandLineFile);
}

void TMainForm::FormResize()
{
    if (!isActiveWindow() || !FPage)
        return;
    FContext.PixPerUnitCaculate();
    FPage->UpdateProperty();
    FPage->Draw();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

bool TMainForm::FormClose()
{
    if (!FDocument)
        return true;
    switch (FDocument->AskSave()) {
    case TAnswer::Yes:
        FreePageAndDocument();
        return true;
    case TAnswer::No:
        return true;
    case TAnswer::Cancel:
        break;
    }
    return false;
}

void TMainForm::FreePageAndDocument()
{
    // Without a page nothing animates: releasing the buttons stops the frame clock.
    FContext.SetPage(nullptr);
    FMouse->SetPage(nullptr);
    FCommands->SetDocument(nullptr, nullptr);
    ReleaseNavigationButtons();
    FHistory->SetDocument(nullptr);
    if (FPage) {
        FPage->OnDocumentModified = nullptr;
        FPage->OnBackup = nullptr;
        FPage->OnBeforeObjectsLeave = nullptr;
    }
    FDocument.reset();
    FPage.reset();
}

void TMainForm::MenuItemVset(QObject*)
{
    if (!FDocument)
        return;
    const bool active = FDocument->Active;
    Action("ID_FILE_SAVEAS")->setEnabled(active);
    Action("ID_FILE_CLOSE")->setEnabled(active);
    const bool is2D = FPage->is2D();
    TurnLeftBtn->setToolTip(is2D ? QStringLiteral("左移") : QStringLiteral("左旋"));
    TurnUpBtn->setToolTip(is2D ? QStringLiteral("上移") : QStringLiteral("上旋"));
    TurnDownBtn->setToolTip(is2D ? QStringLiteral("下移") : QStringLiteral("下旋"));
    TurnRightBtn->setToolTip(is2D ? QStringLiteral("右移") : QStringLiteral("右旋"));
    SyncViewButtons();
    const QList<QToolButton*> tools = ToolBarLeft->findChildren<QToolButton*>();
    if (std::ranges::none_of(tools, &QToolButton::isChecked))
        SelectBtn->setChecked(true);
    SetEditingEnabled(active);
    SyncUndoItems();
    FDocument->SetMainFormCaption();
    FPage->Draw();
    FContext.Repaint();
}

void TMainForm::RunCommand(const std::function<void()>& command)
{
    command();
    FContext.Repaint();
}

void TMainForm::SetEditingEnabled(bool enabled)
{
    // The bars themselves, not their buttons: buttons of later commands keep their own state.
    ToolBarMain->setEnabled(enabled);
    ToolBarLeft->setEnabled(enabled);
    for (QMenu* menu : {EditN, Construction, Transaction, AminateN, Calculate, AxeN})
        menu->menuAction()->setEnabled(enabled);
}
