// The main window's side of the mouse: the view's events go to the interaction state
// machine, the tool bars tell it the tools, and its menus, cursor and status text
// are shown here.

#include "app/MainForm.h"

#include "app/GLSceneViewer.h"
#include "commands/AnimationCommands.h"

#include "document/Document.h"
#include "model/Page.h"
#include "objects/panels/Panel.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

struct TToolOf {
    TToolButton* TMainForm::*Button;
    TMouseTool Tool;
};
const TToolOf kToolButtons[] = {
    {&TMainForm::SelectBtn, TMouseTool::Select}, {&TMainForm::PointBtn, TMouseTool::Point},
    {&TMainForm::LineBtn, TMouseTool::Line},     {&TMainForm::CircleBtn, TMouseTool::Circle},
    {&TMainForm::TextBtn, TMouseTool::Text},     {&TMainForm::PenBtn, TMouseTool::Pen},
};

template <class Mode>
struct TItemMode {
    const char* Item;
    Mode Value;
};
const TItemMode<TCircleMode> kCircleItems[] = {
    {"PointPointCircle", TCircleMode::CentreAndPoint},
    {"PointRCircle", TCircleMode::CentreAndRadius},
};
const TItemMode<TPenMode> kPenItems[] = {
    {"PenFreeN", TPenMode::Free},
    {"PenLineN", TPenMode::Line},
    {"PenRectN", TPenMode::Rect},
    {"PenEllipseN", TPenMode::Ellipse},
};

} // namespace

namespace {

// A fuchsia frame round every selected panel, so a selection that has no scene node
// still shows.
void PaintPanelMarks(const TPage& page, QPainter& p)
{
    p.setPen(QPen(QColor(255, 0, 255), 2));
    p.setBrush(Qt::NoBrush);
    for (TShapeObj* obj : page.Objects())
        if (const auto* panel = dynamic_cast<const TDPanel*>(obj); panel && panel->Selected())
            p.drawRect(QRect(QPoint(panel->Left(), panel->Top() - 3),
                             QPoint(panel->Left() + panel->Width, panel->Top() + panel->Height)));
}

} // namespace

void TMainForm::ConnectMouse()
{
    TMouseWindow& window = *this;
    FMouse = std::make_unique<TMouseInteraction>(FContext, *FHistory, window);
    FMouse->SetPage(FPage.get());
    FViewer->OnMouseDown = [this](const TViewerMouseEvent& e) {
        FeedMouse(&TMouseInteraction::MouseDown, e);
    };
    FViewer->OnMouseMove = [this](const TViewerMouseEvent& e) {
        FeedMouse(&TMouseInteraction::MouseMove, e);
    };
    FViewer->OnMouseUp = [this](const TViewerMouseEvent& e) {
        FeedMouse(&TMouseInteraction::MouseUp, e);
    };
    FViewer->installEventFilter(this);
    OverlayLayer(TOverlayLayer::PanelMarks) = [this](QPainter& p) { PaintPanelMarks(*FPage, p); };
    OverlayLayer(TOverlayLayer::MouseDrag) = [this](QPainter& p) { FMouse->PaintMouseDrag(p); };
    OverlayLayer(TOverlayLayer::ToolDots) = [this](QPainter& p) { FMouse->PaintToolDot(p); };

    const auto sync = [this] {
        FMouse->SetTools(MouseTools());
        SyncUndoItems();
    };
    for (const TToolOf& t : kToolButtons)
        connect(this->*t.Button, &QAbstractButton::toggled, this, sync);
    connect(HandleViewBtn, &QAbstractButton::toggled, this, sync);
    for (const QMenu* menu : {AddCircleItem, PenN})
        for (QAction* item : menu->actions())
            connect(item, &QAction::toggled, this, sync);
    sync();
}

TMouseTools TMainForm::MouseTools() const
{
    TMouseTools tools{.Tool = TMouseTool::None, .Hand = HandleViewBtn->isChecked()};
    for (const TToolOf& t : kToolButtons)
        if ((this->*t.Button)->isChecked()) {
            tools.Tool = t.Tool;
            break;
        }
    for (const auto& item : kCircleItems)
        if (Action(QLatin1String(item.Item))->isChecked())
            tools.Circle = item.Value;
    for (const auto& item : kPenItems)
        if (Action(QLatin1String(item.Item))->isChecked())
            tools.Pen = item.Value;
    return tools;
}

TMouseRecord TMainForm::MouseRecord(const TViewerMouseEvent& e) const
{
    return {.X = e.X,
            .Y = e.Y,
            .Button = e.Button,
            .Buttons = e.Buttons,
            .Modifiers = e.Modifiers,
            .Keys = HeldKeys()};
}

void TMainForm::FeedMouse(void (TMouseInteraction::*handler)(const TMouseRecord&),
                          const TViewerMouseEvent& e)
{
    if (!FDocument || !FDocument->Active)
        return;
    const bool waiting = FMouse->ConstructionWaiting();
    (FMouse.get()->*handler)(MouseRecord(e));
    // A first click of a line or circle gives undo something to take back, and its second
    // click takes that away again; the items are looked up only then, not on every move.
    if (FMouse->ConstructionWaiting() != waiting)
        SyncUndoItems();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != FViewer || event->type() != QEvent::MouseButtonDblClick)
        return QMainWindow::eventFilter(watched, event);
    // A fast second click is a press as well.
    const auto& mouse = static_cast<const QMouseEvent&>(*event);
    const QPoint p = mouse.position().toPoint();
    FeedMouse(&TMouseInteraction::MouseDown, {.X = p.x(),
                                              .Y = p.y(),
                                              .Button = mouse.button(),
                                              .Buttons = mouse.buttons(),
                                              .Modifiers = mouse.modifiers()});
    if (FDocument && FDocument->Active)
        FMouse->DoubleClick();
    return true;
}

void TMainForm::PenFreeNClick()
{
    PenBtn->setChecked(true);
}

void TMainForm::PointPointCircleClick(const QString& item)
{
    QAction* action = Action(item);
    action->setChecked(true);
    if (!action->icon().isNull())
        CircleBtn->setIcon(action->icon());
    CircleBtn->setChecked(true);
    FMouse->ForgetFirstPoint();
}

// --- TMouseWindow

void TMainForm::RefreshMenus()
{
    MenuItemVset();
}

void TMainForm::SetStatusText(const QString& text)
{
    StatusPanel0->setText(text);
}

void TMainForm::SetViewCursor(Qt::CursorShape shape)
{
    FViewer->setCursor(shape);
}

void TMainForm::ShowPopupMenu(const TPopupRequest& request)
{
    QMenu* menu = findChild<QMenu*>(request.Menu);
    if (!menu)
        return;
    // The controller's items on a controller, the animation's on an animation.
    if (menu == PopupMenuAminate)
        if (const auto shown = AminatePopupShown(FMouse->MouseDownPickedObj()))
            for (int i = 0; i < menu->actions().size() && i < int(shown->size()); ++i)
                menu->actions()[i]->setVisible((*shown)[std::size_t(i)]);
    for (const auto& [text, checked] : request.Checks)
        for (QAction* item : menu->actions())
            if (item->text() == text)
                item->setChecked(checked);
    const QPoint at = FViewer->mapToGlobal(request.At);
    // Opened once the mouse handler has returned; a menu whose items are not there yet
    // stays closed.
    QTimer::singleShot(0, menu, [menu, at] {
        if (!menu->isEmpty())
            menu->popup(at);
    });
}
