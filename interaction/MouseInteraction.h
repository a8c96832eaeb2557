#pragma once
// The mouse on the 3D view: hover, selection, dragging objects with the X/Y/Z and
// Ctrl constraints, the hand tool, the rubber band, and the point, line, text and pen
// tools. It is a state machine fed by plain event records, so it runs without a
// window; what it needs of the window (menus, dialogs, the status bar, the cursor)
// goes through TMouseWindow. Objects it remembers (the hovered and the picked
// object, the first point of a line) are weak handles, so emptying or reloading the
// page forgets them.
//
// Nothing here runs an event loop: the window opens menus and dialogs once the
// handler has returned.

#include "interaction/HeldKeys.h"
#include "interaction/MousePen.h"
#include "model/ShapeRef.h"
#include "scene/GLSceneObject.h"

#include <QRect>
#include <QString>

#include <utility>
#include <vector>

class QPainter;
class TDPoint;
class THistory;
class TPage;
class TShapeObj;
class TViewContext;

enum class TMouseTool { None, Select, Point, Line, Circle, Text, Pen };
enum class TCircleMode { None, CentreAndPoint, CentreAndRadius };

// The state of the tool bars that the mouse follows.
struct TMouseTools {
    TMouseTool Tool = TMouseTool::Select;
    TCircleMode Circle = TCircleMode::None;
    TPenMode Pen = TPenMode::Free;
    bool Hand = false; // the hand tool: drags turn (3D) or pan (2D) the view
    bool operator==(const TMouseTools&) const = default;
};

// One mouse event, in viewer pixels.
struct TMouseRecord {
    int X = 0;
    int Y = 0;
    Qt::MouseButton Button = Qt::NoButton; // pressed or released
    Qt::MouseButtons Buttons = {};         // held
    Qt::KeyboardModifiers Modifiers = {};
    THeldKeys Keys = {}; // X, Y, Z and Ctrl held
};

// The popup menu a press chose (by object name), where, and the check marks of its
// items (by item text).
struct TPopupRequest {
    QString Menu;
    QPoint At;
    std::vector<std::pair<QString, bool>> Checks;
};

// What the mouse asks of the window. Dialogs that are not part of the program yet
// keep the default, which does nothing.
class TMouseWindow {
public:
    virtual ~TMouseWindow() = default;
    // The menu and tool-bar state after a press; pushes the select tool when no tool is down.
    virtual void RefreshMenus() {}
    // The world position of the mouse, for the status bar.
    virtual void SetStatusText(const QString&) {}
    virtual void SetViewCursor(Qt::CursorShape) {}
    virtual void ShowPopupMenu(const TPopupRequest&) {}
    // The property dialog of an object (a double click).
    virtual void ShowProperty(TShapeObj*) {}
    // The dialog that adds a text at a pixel (the text tool on empty space).
    virtual void ShowAddText(const QPoint&) {}
    // Hands a picked object to the open dialogs that take objects from the view.
    virtual void HandToDialogs(TShapeObj*) {}
    // True while a dialog is open during which objects must not be dragged.
    virtual bool DragBlocked() const { return false; }
    // Takes the rectangle of a press and release when the copy-area command waits for
    // one; false when it does not.
    virtual bool TakeCopyArea(const QRect&) { return false; }
    // A picture drawn with the pen, to be added to the page at a viewer pixel.
    virtual void AddPicture(const TPenPicture&) {}
};

class TMouseInteraction {
public:
    TMouseInteraction(TViewContext& view, THistory& history, TMouseWindow& window);
    TMouseInteraction(const TMouseInteraction&) = delete;
    TMouseInteraction& operator=(const TMouseInteraction&) = delete;

    // The page the mouse works on; without one, events do nothing.
    void SetPage(TPage* page) { FPage = page; }

    const TMouseTools& Tools() const { return FTools; }
    // Another tool or circle mode forgets the first point of a line.
    void SetTools(const TMouseTools& tools);
    // Forgets an unfinished line's first point and switches undo snapshots back on: what
    // changed while the line waited (the point its first click made, say) is recorded as a
    // step of its own.
    void ForgetFirstPoint();
    // A line or circle waits for its second click.
    bool ConstructionWaiting() const { return FFirstPointPending && AddPoint1(); }
    // Takes back a line or circle waiting for its second click, and nothing else: the
    // point its first click made goes (a point that was there stays), and snapshots are on
    // again. False when no construction waits.
    bool CancelConstruction();

    void MouseDown(const TMouseRecord& e);
    void MouseMove(const TMouseRecord& e);
    void MouseUp(const TMouseRecord& e);
    // A double click, after the mouse-down steps of its second press: the picked
    // object's properties.
    void DoubleClick();

    // --- placing points, also for the construction commands
    TShapeObj* PickObjAt(int x, int y);
    // The point standing at the grid-snapped spot under the pixel, or null.
    TDPoint* PickPointRoundedAt(int mx, int my);
    // A new free point on the drawing plane (snapped with the grid), or the point already
    // at the snapped spot; null when the eye ray misses the plane. With ABackup one undo
    // snapshot is recorded for a new point.
    TDPoint* AddFreePointAt(int mx, int my, bool ABackup);
    // The point under the pixel (a copy of it with the point tool), else a free point.
    TDPoint* AddPointAt(int mx, int my, bool ABackup);

    // --- the overlay
    // The pen shape, or the rubber band, while the left button is held.
    void PaintMouseDrag(QPainter& painter) const;
    // The dot of the point, line and circle tools: green on a point, yellow elsewhere.
    void PaintToolDot(QPainter& painter) const;

    // --- state shared with the commands
    TShapeObj* MouseDownPickedObj() const { return FMouseDownPickedObj.Get(); }
    TShapeObj* FocusObj() const { return FFocusObj.Get(); }
    TDPoint* AddPoint1() const { return FAddPoint1.Get(); }
    int MouseDown_x() const { return FMouseDown.x(); }
    int MouseDown_y() const { return FMouseDown.y(); }
    // The world point of the mouse on the drawing plane (snapped with the grid).
    TVector4f MouseMoveAbsolute4f() const { return FMouseMoveAbsolute4f; }
    // The last press found no object.
    bool SelectMissed() const { return FSelectMissed; }
    // Forgets the picked object (it was deleted, or a command is done with it).
    void ForgetPicked();
    // The objects the mouse remembers, as list indexes of its page (-1: none), and those
    // found again at the same indexes once the page was read anew (a command that rebuilds
    // the page in place keeps what is hovered and picked).
    std::vector<int> RememberedIndexes() const;
    void RecallIndexes(const std::vector<int>& indexes);

private:
    // --- press steps
    // Hands the press to the object under the mouse (controllers, buttons); true when it
    // took the press, which then ends. Otherwise sets the picked object.
    bool TakenByObject(const TMouseRecord& e);
    TShapeObj* SelectObjAt(int x, int y);
    void FocusObjAt(int x, int y);
    void ApplyPressSelection(const TMouseRecord& e);
    void ApplyPressTool(const TMouseRecord& e);
    void TextToolAt(const TMouseRecord& e);
    void TwoClickConstruction(int x, int y);
    TPopupRequest PopupFor(const TMouseRecord& e) const;
    // --- move steps
    // A drag step taken by the object that took the press (a controller's knob).
    bool DragTaken(const TMouseRecord& e);
    // The knob's value changed: the document is modified and the page drawn.
    void KnobMoved();
    // A drag step changed the page: the document is modified, and the release records
    // the drag as one undo step.
    void Changed();
    void UpdateWorldPoint(int x, int y);
    void HandMove(const TMouseRecord& e);
    void DragPicked(const TMouseRecord& e);
    // Moves the selected panels by the pixels the mouse went since the last step.
    void DragPanels(const TMouseRecord& e);
    // Moves the selection with the mouse on the plane of movement; true when anything moved.
    bool MoveSelection(const TMouseRecord& e);
    // Moves the selection by the step d: free points and solids by the part keyed of it
    // that the held keys let through, the axis system of an axis by d and, in 2D, the
    // points of segments and circles by d; each object at most once.
    bool MoveSelected(const TVector4f& d, const TVector4f& keyed);
    void Preview();
    void RubberBand(const TMouseRecord& e);
    // --- release steps
    // A release of the left button away from the last move pixel ends the drag there.
    void FinishDrag(const TMouseRecord& e);
    void ReleaseTool(const TMouseRecord& e);
    void ReleaseSecondPoint(int x, int y);
    void FinishPen();
    // --- helpers
    // Forgets a first point whose object is gone (the page was emptied or reloaded).
    void DropVanishedFirstPoint();
    // Forgets the first point and its preview; true when a construction was waiting (and
    // snapshots are still off).
    bool StopWaiting();
    // The second object of a two-click construction: a segment, or a circle about the
    // first point through the second.
    void AddSecond(TDPoint* first, TDPoint* second);
    // The construction is complete: its first point and preview are forgotten.
    void Built();
    TDPoint* AddPointCopy(TDPoint& source);
    TDPoint* AddNewFreePoint(const TVector4f& position);
    bool IsSnapping() const;

    TViewContext& FView;
    THistory& FHistory;
    TMouseWindow& FWindow;
    TPage* FPage = nullptr;
    TMouseTools FTools;

    TShapeRef<TShapeObj> FFocusObj;
    TShapeRef<TShapeObj> FOldFocusObj;
    TShapeRef<TShapeObj> FMouseDownPickedObj;
    TShapeRef<TDPoint> FAddPoint1;
    // The object that took the last press itself.
    TShapeRef<TShapeObj> FPressTaker;
    // Snapshots are suspended for an unfinished line.
    bool FFirstPointPending = false;
    // The first click of the unfinished line made its first point.
    bool FFirstPointMade = false;
    // The steps asked for while snapshots were off once its first click was done (the point
    // it made asks for one): more when the line is left mean a change of something else.
    int FAskedAtFirstClick = 0;

    QPoint FMouseDown;         // the last press
    QPoint FMouseMove;         // the last move
    QPoint FPreviousMove;      // the move before it
    QPoint FPanelDragFrom;     // the pixel of the last panel drag step
    Qt::MouseButtons FButtons; // held at the last event
    TVector4f FCameraPosition; // at the last press
    TVector4f FMouseMoveAbsolute4f{0, 0, 0, 1};
    TVector4f FMouseMoveOld4f; // the world point of the previous drag step
    bool FFirstMove = false;
    bool FMoveSingle = false;
    bool FMoveedNeedBackup = false; // a drag changed the page: the release records it
    bool FSelectMissed = false;
    TPenShape FPen;
};
