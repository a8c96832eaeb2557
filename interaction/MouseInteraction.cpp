/*
 * Turns mouse presses, moves and releases on the view into selection, object and panel dragging,
 * camera movement, point placing and two-click line and circle constructions on the current page,
 * recording undo steps through the history. MouseDown first lets an object under the mouse take
 * the press, then applies selection and the tool. MouseMove picks exactly one of pen stroke, knob
 * drag, hand, object drag, preview or rubber band, and MouseUp completes the drag, releases
 * presses and records the step. Held objects live in references that can read empty, so each event
 * starts with DropVanishedFirstPoint. A construction turns snapshots off at its first click, and
 * the step that builds the object, ForgetFirstPoint or CancelConstruction turns them on again.
 */
#include "interaction/MouseInteraction.h"

#include "interaction/MousePicking.h"

#include "document/History.h"
#include "model/Page.h"
#include "model/ViewContext.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/curves/Axes.h"
#include "objects/curves/Circle.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/solids/Solids.h"

#include <QPainter>
#include <QScopeGuard>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace {

// A press and release further apart than this (squared pixels) drags a line's second point.
constexpr int kMinLineDrag2 = 9;
// The circle preview: nodes every 6 degrees, the first repeated at 360.
constexpr int kCirclePreviewSteps = 60;
// The rubber band takes at most this many nodes.
constexpr std::size_t kMaxBandNodes = 64;
// The tool dot is a disc of this radius in the given colour, with a red centre of
// kDotCentreRadius.
constexpr qreal kDotRadius = 6;
constexpr qreal kDotCentreRadius = 3;

// Tests the buttons held at the event, not the button that caused it.
bool LeftHeld(const TMouseRecord& e)
{
    return e.Buttons.testFlag(Qt::LeftButton);
}

bool CtrlHeld(const TMouseRecord& e)
{
    // Ctrl counts when either the keyboard filter saw it or the event carries the modifier.
    return e.Keys.Ctrl || e.Modifiers.testFlag(Qt::ControlModifier);
}

// The status bar's form of a world point.
QString ShowVector(const TVector4f& v)
{
    // Two decimals per coordinate, for example "x:1.00 y:-2.50 z:0.00".
    return QString::asprintf("x:%.2f y:%.2f z:%.2f", v.x(), v.y(), v.z());
}

// An object as undo notes name it: its name and subscript.
QString NoteName(const TShapeObj& obj)
{
    return obj.Text() + obj.TextXiaBiao;
}

// The plane objects are dragged in: the drawing plane, or the upright plane that the Y
// key (y up) or the Z key (z up) chooses, so the up axis can be reached.
TVector4f DragPlaneNormal(const TPage& page, const THeldKeys& keys)
{
    // Directions, so w is 0.
    const TVector4f y(0, 1, 0, 0), z(0, 0, 1, 0);
    if (page.is2D())
        return z;
    // With y up, a plain drag runs in the x-z plane (normal y), and holding Y turns it to the x-y
    // plane (normal z) so y can change.
    if (page.YUp)
        return keys.Y ? z : y;
    // With z up, a plain drag runs in the x-y plane, and holding Z turns it to the x-z plane
    // (normal y).
    return keys.Z ? y : z;
}

// The part of a drag step that the held keys let through. In 3D nothing moves without
// a key, so a click does not push points off their height by accident.
TVector4f Constrained(const TVector4f& d, const TPage& page, const TMouseRecord& e)
{
    const THeldKeys& k = e.Keys;
    const auto axes = [&d](bool x, bool y, bool z) {
        return TVector4f(x ? d.x() : 0.0f, y ? d.y() : 0.0f, z ? d.z() : 0.0f, 0.0f);
    };
    if (page.is2D())
        return k.X || k.Y ? axes(k.X, k.Y, k.Z) : axes(true, true, true);
    if (k.X || k.Y || k.Z)
        return axes(k.X, !k.X && k.Y, !k.X && !k.Y);
    if (CtrlHeld(e))
        return axes(true, !page.YUp, page.YUp);
    return {};
}

void PaintDot(QPainter& painter, const QPointF& at, const QColor& colour)
{
    // No pen, so both discs are plain fills; the brush stays red afterwards, which is why callers
    // save and restore the painter.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(at, kDotRadius, kDotRadius);
    painter.setBrush(Qt::red);
    painter.drawEllipse(at, kDotCentreRadius, kDotCentreRadius);
}

} // namespace

// Keeps references to the view, history and window, which must outlive this object.
TMouseInteraction::TMouseInteraction(TViewContext& view, THistory& history, TMouseWindow& window)
    : FView(view), FHistory(history), FWindow(window)
{
}

void TMouseInteraction::SetTools(const TMouseTools& tools)
{
    // Only a change of tool or circle mode ends a waiting construction; settings such as the pen
    // mode keep the first point.
    const bool otherTool = tools.Tool != FTools.Tool || tools.Circle != FTools.Circle;
    FTools = tools;
    if (otherTool)
        ForgetFirstPoint();
}

void TMouseInteraction::ForgetFirstPoint()
{
    const TDPoint* first = AddPoint1();
    // The note is built before StopWaiting clears the first point, and it names the point only
    // when the first click made it; a picked existing point leaves the note empty.
    const QString note =
        first && FFirstPointMade ? QStringLiteral("添加点“%1”").arg(NoteName(*first)) : QString();
    // With nothing pending the history is left as it is.
    if (!StopWaiting())
        return;
    // The construction ends without its second point: what changed while snapshots were off
    // (the point its first click made, what a dialog closed meanwhile changed) is a step of
    // its own, not part of whatever step comes next.
    FHistory.ResumeBackup(note);
}

bool TMouseInteraction::StopWaiting()
{
    // The first point and the preview are cleared in every case; the result only says whether a
    // construction was waiting, so callers resume snapshots just then.
    FAddPoint1.Reset();
    FView.Parts().GLLinesPublic->Visible = false;
    if (!FFirstPointPending)
        return false;
    FFirstPointPending = false;
    return true;
}

bool TMouseInteraction::CancelConstruction()
{
    // A first point that vanished ends the wait through ForgetFirstPoint first, and this then
    // returns false.
    DropVanishedFirstPoint();
    if (!FFirstPointPending || !FPage)
        return false;
    // Both are read before StopWaiting clears them.
    TDPoint* first = AddPoint1();
    const bool made = FFirstPointMade;
    StopWaiting();
    // Whatever else was asked for while the line waited (a dialog closed meanwhile) stays, as
    // a step of its own, once the point is gone; nothing else is recorded.
    const bool askedMeanwhile = FHistory.AskedWhileOff() > FAskedAtFirstClick;
    // The guard runs on return, after the point is deleted and the page redrawn, so the deletion
    // falls inside the time snapshots are off.
    const auto resume = qScopeGuard([this, askedMeanwhile] {
        if (askedMeanwhile)
            FHistory.ResumeBackup(QString());
        else
            FHistory.EnableBackup();
    });
    if (first && made) {
        // Deleted as the delete command deletes, with whatever was selected (and is still
        // there) selected again.
        std::vector<TShapeRef<TShapeObj>> selected;
        // The selection is kept in references, so objects the delete takes away with the point are
        // skipped afterwards.
        for (TShapeObj* obj : FPage->SelectList)
            if (obj != first)
                selected.emplace_back(obj);
        FPage->UnSelectALL();
        // Only the first point is selected for DeleteSelected, so nothing else the user had
        // selected is deleted.
        first->SetSelected(true);
        FPage->DeleteSelected();
        for (const TShapeRef<TShapeObj>& obj : selected)
            if (TShapeObj* kept = obj.Get(); kept && FPage->HasObj(kept))
                kept->SetSelected(true);
    }
    FPage->UpdateProperty();
    FPage->Draw();
    FView.Repaint();
    return true;
}

void TMouseInteraction::DropVanishedFirstPoint()
{
    // Waiting with an empty reference means the first point was removed by other means.
    if (FFirstPointPending && !FAddPoint1)
        ForgetFirstPoint();
}

bool TMouseInteraction::IsSnapping() const
{
    // Grid snapping is on only in this grid mode.
    return FPage->GridMode == QLatin1String("ShowAndAlign");
}

// --- press

void TMouseInteraction::MouseDown(const TMouseRecord& e)
{
    if (!FPage)
        return;
    DropVanishedFirstPoint();
    FButtons = e.Buttons;
    // Every drag anchor starts at the press point, so the first move steps from there.
    FMouseDown = FMouseMove = FPreviousMove = FPanelDragFrom = QPoint(e.X, e.Y);
    // The 2D hand pan offsets the camera from this position, not from the previous move.
    FCameraPosition = FView.Parts().GLCamera1->Position();
    // MoveSelection anchors the drag at the press when it sees this flag.
    FFirstMove = true;
    FMoveedNeedBackup = false;
    // HandMove converts pixels with this value.
    FView.PixPerUnitCaculate();
    // A press that an object takes gets no selection, tool action, dialog or menu.
    if (TakenByObject(e))
        return;
    FPen.Start(FTools.Pen, FMouseDown);
    ApplyPressSelection(e);
    FWindow.RefreshMenus();
    ApplyPressTool(e);
    if (TShapeObj* picked = MouseDownPickedObj())
        FWindow.HandToDialogs(picked);
    // The menu is chosen after selection, so it belongs to the object just picked.
    if (e.Button == Qt::RightButton)
        FWindow.ShowPopupMenu(PopupFor(e));
    FPage->UpdateProperty();
    FPage->Draw();
    FView.Repaint();
}

bool TMouseInteraction::TakenByObject(const TMouseRecord& e)
{
    // Controllers and buttons under the mouse take presses on their own parts.
    FocusObjAt(e.X, e.Y);
    TShapeObj* hover = FocusObj();
    // Every press starts with no taker; only a Taken answer sets one.
    FPressTaker.Reset();
    const auto answer = hover ? hover->TakePress(e.X, e.Y, e.Button == Qt::LeftButton)
                              : TShapeObj::TPressAnswer::Ignored;
    if (answer == TShapeObj::TPressAnswer::Taken) {
        FPressTaker.Reset(hover);
        FMouseDownPickedObj.Reset();
        FPage->Draw();
        FView.Repaint();
        return true;
    }
    // The object becomes the picked one without being selected; any other answer selects whatever
    // is under the mouse.
    if (answer == TShapeObj::TPressAnswer::PickedUnselected)
        FMouseDownPickedObj.Reset(hover);
    else
        FMouseDownPickedObj.Reset(SelectObjAt(e.X, e.Y));
    return false;
}

TShapeObj* TMouseInteraction::SelectObjAt(int x, int y)
{
    // The hover object, as found at this very pixel: the scene may have changed since
    // the last move.
    FocusObjAt(x, y);
    TShapeObj* obj = FocusObj();
    // A press that hits nothing makes a later left drag with the Select tool draw a rubber band.
    FSelectMissed = !obj;
    if (obj) {
        obj->SetSelected(true);
        obj->UpdateProperty();
    }
    return obj;
}

void TMouseInteraction::FocusObjAt(int x, int y)
{
    TShapeObj* obj = PickObjAt(x, y);
    FFocusObj.Reset(obj);
    if (!obj)
        FWindow.SetViewCursor(Qt::ArrowCursor);
    // Focus flags and cursor change only when the object under the mouse differs from the last
    // one.
    if (FOldFocusObj == obj)
        return;
    if (TShapeObj* old = FOldFocusObj.Get()) {
        old->SetFocused(false);
        FWindow.SetViewCursor(Qt::ArrowCursor);
    }
    if (obj) {
        obj->SetFocused(true);
        FWindow.SetViewCursor(Qt::PointingHandCursor);
    }
    FOldFocusObj.Reset(obj);
}

void TMouseInteraction::ApplyPressSelection(const TMouseRecord& e)
{
    TShapeObj* picked = MouseDownPickedObj();
    if (picked && FTools.Tool == TMouseTool::Select) {
        // True when the picked object was not already selected; the rest of the selection stays,
        // so a drag moves all of it together.
        FMoveSingle = std::ranges::find(FPage->SelectList, picked) == FPage->SelectList.end();
        if (FMoveSingle) {
            picked->SetSelected(true);
            picked->UpdateProperty();
        }
    } else if (!CtrlHeld(e)) {
        FPage->UnSelectALL();
    }
}

void TMouseInteraction::ApplyPressTool(const TMouseRecord& e)
{
    switch (FTools.Tool) {
    case TMouseTool::Text:
        TextToolAt(e);
        break;
    case TMouseTool::Point:
        AddPointAt(e.X, e.Y, true);
        break;
    case TMouseTool::Line:
        TwoClickConstruction(e.X, e.Y);
        break;
    case TMouseTool::Circle:
        if (FTools.Circle != TCircleMode::None)
            TwoClickConstruction(e.X, e.Y);
        break;
    default:
        break;
    }
}

void TMouseInteraction::TextToolAt(const TMouseRecord& e)
{
    TShapeObj* picked = MouseDownPickedObj();
    // A click on a label toggles it; any other text-tool press opens the add-text dialog at the
    // press point.
    if (picked && picked->ToggleLabelAt(e.X, e.Y))
        FPage->MarkModified();
    else
        FWindow.ShowAddText(QPoint(e.X, e.Y));
}

void TMouseInteraction::TwoClickConstruction(int x, int y)
{
    // Every click of a construction turns snapshots off; the step that builds the object turns
    // them on again, and a click that builds nothing leaves them off while waiting.
    FHistory.DisableBackup();
    TDPoint* first = AddPoint1();
    if (!first) {
        const int before = FPage->Count();
        FAddPoint1.Reset(AddPointAt(x, y, false));
        // A picked existing point leaves the count unchanged, so FFirstPointMade stays false and
        // cancelling deletes nothing.
        FFirstPointMade = FPage->Count() > before;
        FFirstPointPending = true;
        // CancelConstruction compares against this count to see whether anything was asked for
        // during the wait.
        FAskedAtFirstClick = FHistory.AskedWhileOff();
        if (!AddPoint1())
            ForgetFirstPoint(); // the eye ray missed the plane: nothing to wait for
        return;
    }
    const bool circle = FTools.Tool == TMouseTool::Circle;
    if (circle && FTools.Circle == TCircleMode::CentreAndRadius) {
        // The radius reaches to where the mouse last moved on the drawing plane.
        const double radius =
            (FMouseMoveAbsolute4f.toVector3D() - first->Position().toVector3D()).length();
        FPage->Add(new TDCircle1P(FPage, first, radius, 360, 0));
        Built();
    } else {
        TDPoint* second = AddPointAt(x, y, false);
        // Snapshots stay off here, as the wait continues.
        if (!second || second == first)
            return; // still waiting for another point
        AddSecond(first, second);
    }
    // The object just built is the page's last item, and the note names it.
    const TShapeObj& built = *FPage->Items(FPage->Count() - 1);
    FHistory.Backup((circle ? QStringLiteral("添加") : QStringLiteral("添加线段")) + built.Text(),
                    true);
}

void TMouseInteraction::AddSecond(TDPoint* first, TDPoint* second)
{
    // Two points give a circle through the second point around the first, or a segment between
    // them.
    if (FTools.Tool == TMouseTool::Circle)
        FPage->Add(new TDCircle2P(FPage, first, second));
    else
        FPage->Add(new TDLine2P(FPage, first, second));
    Built();
}

void TMouseInteraction::Built()
{
    // The snapshot that follows switches snapshots on again.
    FAddPoint1.Reset();
    FFirstPointPending = false;
    FView.Parts().GLLinesPublic->Visible = false;
}

TPopupRequest TMouseInteraction::PopupFor(const TMouseRecord& e) const
{
    const QPoint at(e.X, e.Y);
    // A picked object supplies its own menu and check states; a press on nothing asks for the
    // empty-page menu by name.
    if (const TShapeObj* picked = MouseDownPickedObj()) {
        TObjectMenu menu = picked->PopupMenu();
        return {std::move(menu.Menu), at, std::move(menu.Checks)};
    }
    return {QStringLiteral("PopupMenuEmpty"), at, {}};
}

void TMouseInteraction::DoubleClick()
{
    // Uses the object of the press, not the one under the mouse now.
    if (TShapeObj* picked = MouseDownPickedObj())
        FWindow.ShowProperty(picked);
}

// --- move

void TMouseInteraction::MouseMove(const TMouseRecord& e)
{
    if (!FPage)
        return;
    DropVanishedFirstPoint();
    // The world point comes first, so the preview and the status bar follow this move.
    UpdateWorldPoint(e.X, e.Y);
    FocusObjAt(e.X, e.Y);
    FButtons = e.Buttons;
    // The 3D hand rotation steps from the previous move, so the old position is kept before it is
    // overwritten.
    FPreviousMove = FMouseMove;
    FMouseMove = FPen.To = QPoint(e.X, e.Y);
    const bool left = LeftHeld(e);
    const bool select = FTools.Tool == TMouseTool::Select;
    // The branches are tried in order: free pen stroke, then a knob or control that takes the
    // drag, the hand on empty space, a drag of the picked object, and the preview. The rubber band
    // is drawn only after a Select-tool left press that missed, without the hand; moves without a
    // button always preview.
    if (FTools.Tool == TMouseTool::Pen && FTools.Pen == TPenMode::Free && left)
        FPen.Extend(FMouseMove);
    else if (left && select && DragTaken(e))
        KnobMoved();
    else if (left && FTools.Hand && !MouseDownPickedObj())
        HandMove(e);
    else if (left && select && MouseDownPickedObj())
        DragPicked(e);
    else if (!(left && select && !FTools.Hand && FSelectMissed))
        Preview();
    else
        RubberBand(e);
    FView.Repaint();
}

void TMouseInteraction::UpdateWorldPoint(int x, int y)
{
    // A ray that misses the plane keeps the last point.
    if (const auto p = FView.ScreenVectorIntersectWithPlane(x, y, IsSnapping())) {
        FMouseMoveAbsolute4f = *p;
        FWindow.SetStatusText(ShowVector(*p));
    }
}

void TMouseInteraction::HandMove(const TMouseRecord& e)
{
    TViewScene& parts = FView.Parts();
    TGLCamera& camera = *parts.GLCamera1;
    if (FPage->is3D()) {
        const bool yUp = FPage->YUp;
        const QVector3D up = yUp ? QVector3D(0, 1, 0) : QVector3D(0, 0, 1);
        // The pitch axis lies across the up axis and the camera's direction, so a vertical drag
        // tilts the view.
        const QVector3D pitchAxis =
            QVector3D::crossProduct(up, camera.Position().toVector3D()).normalized();
        const float dy = float(FPreviousMove.y() - e.Y);
        // Rotation is by the pixel step since the previous move, and the sign flips with z up.
        parts.GLDummyWei->RotateAboutLocalAxis(pitchAxis, yUp ? dy : -dy);
        parts.GLDummyJin->RotateAboutLocalAxis(up, float(FPreviousMove.x() - e.X));
    } else {
        // For example, with 50 pixels per unit a drag 100 px right puts the camera 2 units left of
        // its press position, so the drawing follows the mouse; y adds because screen y grows
        // downward.
        const float ppu = FView.PixPerUnit();
        camera.SetPosition(FCameraPosition.x() - float(e.X - FMouseDown.x()) / ppu,
                           FCameraPosition.y() + float(e.Y - FMouseDown.y()) / ppu,
                           FCameraPosition.z());
    }
    FPage->Draw();
}

bool TMouseInteraction::DragTaken(const TMouseRecord& e)
{
    // The object under the mouse, or the one that took the press (a knob dragged past
    // its panel's edge).
    TShapeObj* hover = FocusObj();
    // The object under the mouse is asked first; the taker is asked only when it is another
    // object, so none is asked twice.
    if (hover && hover->TakeDrag(e.X, e.Y))
        return true;
    TShapeObj* taker = FPressTaker.Get();
    return taker && taker != hover && taker->TakeDrag(e.X, e.Y);
}

void TMouseInteraction::DragPicked(const TMouseRecord& e)
{
    TShapeObj* picked = MouseDownPickedObj();
    const TDragKind kind = picked->DragKind();
    // Reshaping is tested before the drag block and the selection flag, so it works even when
    // drags are blocked, and it redraws nothing here.
    if (kind == TDragKind::Reshape) {
        picked->CloseTo(e.X, e.Y);
        Changed();
        return;
    }
    // The first drag step of an object that was not selected at the press clears the flag.
    if (FMoveSingle) {
        FMoveSingle = false;
        picked->SetSelected(true);
        picked->UpdateProperty();
    }
    if (FWindow.DragBlocked())
        return;
    switch (kind) {
    // A label drag returns without redrawing the page.
    case TDragKind::Label:
        picked->CloseTo(e.X, e.Y);
        Changed();
        return;
    case TDragKind::Itself:
        picked->CloseTo(e.X, e.Y);
        Changed();
        break;
    case TDragKind::ScreenPixels:
        DragPanels(e);
        break;
    case TDragKind::Selection:
        if (MoveSelection(e))
            Changed();
        break;
    case TDragKind::Reshape:
        break;
    }
    FPage->Draw();
}

void TMouseInteraction::KnobMoved()
{
    Changed();
    FPage->Draw();
}

void TMouseInteraction::Changed()
{
    FPage->MarkModified();
    FMoveedNeedBackup = true;
}

void TMouseInteraction::DragPanels(const TMouseRecord& e)
{
    const QPoint at(e.X, e.Y);
    // The step runs from the last panel position, which starts at the press point, so panels move
    // by pixel differences.
    const QPoint step = at - FPanelDragFrom;
    FPanelDragFrom = at;
    if (step.isNull())
        return;
    for (TShapeObj* obj : FPage->Objects()) {
        if (!obj->Selected() || obj->DragKind() != TDragKind::ScreenPixels ||
            !obj->MoveByPixels(step.x(), step.y()))
            continue;
        FPage->MarkModified();
        // Every moved panel marks the page modified, but only ones that record moves ask for an
        // undo step.
        if (obj->RecordsMove())
            FMoveedNeedBackup = true;
    }
}

bool TMouseInteraction::MoveSelection(const TMouseRecord& e)
{
    const auto* point = dynamic_cast<const TDPoint*>(MouseDownPickedObj());
    // The drag plane passes through a picked point, or through the origin when the picked object
    // is no point.
    const TVector4f through(point ? point->Position().toVector3D() : QVector3D(), 1.0f);
    const auto p = FView.ScreenVectorIntersectWithPlane(e.X, e.Y, through,
                                                        DragPlaneNormal(*FPage, e.Keys), false);
    if (!p)
        return false;
    if (FFirstMove) {
        // The drag starts where the button went down, not at the first move event,
        // which may come several pixels later.
        const auto pressed = FView.ScreenVectorIntersectWithPlane(
            FMouseDown.x(), FMouseDown.y(), through, DragPlaneNormal(*FPage, e.Keys), false);
        if (!pressed)
            return false;
        FFirstMove = false;
        FMouseMoveOld4f = *pressed;
    }
    // The anchor advances by the whole step even when keys block some axes, so blocked motion is
    // dropped, not saved up for later.
    const TVector4f d = *p - FMouseMoveOld4f;
    FMouseMoveOld4f = *p;
    return MoveSelected(d, Constrained(d, *FPage, e));
}

bool TMouseInteraction::MoveSelected(const TVector4f& d, const TVector4f& keyed)
{
    // Tags are cleared on every object each step, even one that moves nothing.
    for (TShapeObj* obj : FPage->Objects())
        obj->tag = 0;
    if (d.toVector3D().isNull())
        return false;
    // tag marks what this step has moved, so a point shared by several selected objects
    // moves once.
    bool moved = false;
    // An object is tagged before the zero test, so it is visited only once even when its step is
    // zero.
    const auto move = [&moved](TShapeObj* obj, const TVector4f& by, auto&& apply) {
        if (!obj || obj->tag)
            return;
        obj->tag = 1;
        if (by.toVector3D().isNull())
            return;
        apply(by);
        moved = true;
    };
    const auto movePoint = [&move](TDPoint* point, const TVector4f& by) {
        move(point, by, [point](const TVector4f& v) { point->SetPosition(point->Position() + v); });
    };
    const bool flat = FPage->is2D();
    for (TShapeObj* obj : FPage->Objects()) {
        if (!obj->Selected())
            continue;
        const std::type_info& cls = typeid(*obj);
        // Only exact free points (and solids) follow the keyed step; types derived from TDPoint
        // fall to the other branches, and axis systems, lines and circles move their points by the
        // whole step d.
        if (cls == typeid(TDPoint)) {
            movePoint(static_cast<TDPoint*>(obj), keyed);
        } else if (auto* solid = dynamic_cast<TDSolid*>(obj)) {
            move(solid, keyed,
                 [solid](const TVector4f& v) { solid->SetPosition(solid->Position() + v); });
        } else if (auto* axis = dynamic_cast<TD3X*>(obj)) {
            // A world axis system never moves.
            if (TDAxe* system = axis->AXE.Get(); system && !system->WorldAxe)
                movePoint(system, d);
        } else if (flat && cls == typeid(TDLine2P)) {
            const auto* line = static_cast<TDLine2P*>(obj);
            movePoint(line->StarPoint(), d);
            movePoint(line->EndPoint(), d);
        } else if (flat && cls == typeid(TDCircle2P)) {
            const auto* circle = static_cast<TDCircle2P*>(obj);
            movePoint(circle->Center(), d);
            movePoint(circle->ControlPoint(), d);
        } else if (flat && cls == typeid(TDCircle1P)) {
            movePoint(static_cast<TDCircle1P*>(obj)->Center(), d);
        }
    }
    return moved;
}

void TMouseInteraction::Preview()
{
    TGLLines& lines = *FView.Parts().GLLinesPublic;
    const TDPoint* first = AddPoint1();
    const bool line = FTools.Tool == TMouseTool::Line;
    const bool circle = FTools.Tool == TMouseTool::Circle && FTools.Circle != TCircleMode::None;
    // Without a waiting first point, or with another tool, the preview is hidden.
    if (!first || !(line || circle)) {
        lines.Visible = false;
        return;
    }
    lines.LineColor = QVector4D(1, 1, 0, 1);
    lines.LineWidth = 2;
    lines.LinePattern = 0xFFFF;
    const QVector3D centre = first->Position().toVector3D();
    if (line) {
        // The segment runs from the first point to the mouse's world point.
        lines.SetNodes({{centre}, {FMouseMoveAbsolute4f.toVector3D()}});
    } else {
        const float r = (FMouseMoveAbsolute4f.toVector3D() - centre).length();
        // In the drawing plane: x-y in 2D and with z up, x-z with y up.
        const bool yUp = FPage->is3D() && FPage->YUp;
        std::vector<TGLLinesNode> nodes;
        // i runs from 0 to 60, giving 61 nodes, and i*360/60 is 6i degrees; i = 60 gives 360,
        // which repeats the first node and closes the circle.
        for (int i = 0; i <= kCirclePreviewSteps; ++i) {
            const float t = qDegreesToRadians(float(i * 360 / kCirclePreviewSteps));
            const float c = r * std::cos(t);
            const float s = r * std::sin(t);
            nodes.push_back({centre + (yUp ? QVector3D(c, 0, s) : QVector3D(c, s, 0))});
        }
        lines.SetNodes(nodes);
    }
    lines.Visible = true;
}

void TMouseInteraction::RubberBand(const TMouseRecord& e)
{
    const QPoint at(e.X, e.Y);
    // A band of no width or height still takes what lies at the press pixel.
    const QRect band = at.x() == FMouseDown.x() || at.y() == FMouseDown.y()
                           ? QRect(FMouseDown - QPoint(1, 1), QSize(2, 2))
                           : QRect(FMouseDown, at).normalized();
    // The band only adds to the selection; nothing is unselected here.
    for (TShapeObj* obj : PickObjectsInRect(FView, band, kMaxBandNodes))
        obj->SetSelected(true);
    FPage->hit(band.left(), band.top(), band.right(), band.bottom(),
               e.Modifiers.testFlag(Qt::ShiftModifier));
}

// --- release

void TMouseInteraction::MouseUp(const TMouseRecord& e)
{
    if (!FPage)
        return;
    DropVanishedFirstPoint();
    // Runs before FButtons is updated, so it sees the buttons of the last press or move.
    FinishDrag(e);
    FButtons = e.Buttons;
    FPressTaker.Reset();
    // Every object is told of the release, not just the taker.
    for (TShapeObj* obj : FPage->Objects())
        obj->ReleasePress();
    // A copy-area request takes the release rectangle first, and then no tool acts.
    if (!FWindow.TakeCopyArea(QRect(FMouseDown, QPoint(e.X, e.Y)).normalized()))
        ReleaseTool(e);
    // Cleared after ReleaseTool has read it, so the next drag starts unrecorded.
    FMoveedNeedBackup = false;
    FView.Repaint();
}

void TMouseInteraction::FinishDrag(const TMouseRecord& e)
{
    // The window system need not send a move to the pixel of the release: the drag takes
    // that last step itself, so what it moves ends under the mouse.
    const bool dragging = e.Button == Qt::LeftButton && FButtons.testFlag(Qt::LeftButton) &&
                          (FTools.Tool == TMouseTool::Select || FTools.Hand);
    if (!dragging || QPoint(e.X, e.Y) == FMouseMove)
        return;
    TMouseRecord last = e;
    // The synthetic move has no button change but keeps the left button held, so MouseMove takes
    // its drag branches.
    last.Button = Qt::NoButton;
    last.Buttons = e.Buttons | Qt::LeftButton;
    MouseMove(last);
}

void TMouseInteraction::ReleaseTool(const TMouseRecord& e)
{
    // A waiting line or circle can be finished by dragging out the second point before the
    // release.
    if ((FTools.Tool == TMouseTool::Line || FTools.Tool == TMouseTool::Circle) && AddPoint1())
        ReleaseSecondPoint(e.X, e.Y);
    else if (FTools.Tool == TMouseTool::Pen)
        FinishPen();
    else if (FTools.Tool == TMouseTool::Select && FMoveedNeedBackup)
        FHistory.Backup(QStringLiteral("移动对象"), true);
}

void TMouseInteraction::ReleaseSecondPoint(int x, int y)
{
    const QPoint d = QPoint(x, y) - FMouseDown;
    // For example, a release 3 px to the right gives 9 and builds nothing, while 3 right and 1
    // down gives 10.
    if (QPoint::dotProduct(d, d) <= kMinLineDrag2)
        return;
    TDPoint* first = AddPoint1();
    TDPoint* second = AddPointAt(x, y, true);
    if (second && second != first)
        AddSecond(first, second);
    else
        FHistory.DisableBackup(); // still waiting for another point
}

void TMouseInteraction::FinishPen()
{
    // Any stroke that makes no picture is dropped, and the stroke is cleared either way.
    if (const auto picture = PenPicture(FPen))
        FWindow.AddPicture(*picture);
    FPen.Stroke.clear();
}

// --- placing points

TShapeObj* TMouseInteraction::PickObjAt(int x, int y)
{
    // Nothing is picked without a page.
    return FPage ? ::PickObjAt(FView, *FPage, x, y) : nullptr;
}

TDPoint* TMouseInteraction::PickPointRoundedAt(int mx, int my)
{
    // The mouse snaps to a grid node, whose world position is turned back into a pixel, so a point
    // already at that node is found and reused.
    const auto snapped = FView.ScreenVectorIntersectWithPlane(mx, my, true);
    if (!snapped)
        return nullptr;
    const TVector4f absolute =
        FView.Parts().GLXYZGrid1->LocalToAbsolute(TVector4f(snapped->toVector3D(), 1.0f));
    int x = 0, y = 0;
    if (!FView.WordToScreen(absolute, x, y))
        return nullptr;
    return dynamic_cast<TDPoint*>(PickObjAt(x, y));
}

TDPoint* TMouseInteraction::AddFreePointAt(int mx, int my, bool ABackup)
{
    if (ABackup)
        FHistory.DisableBackup();
    // Existing points are reused only when snapping is on.
    TDPoint* existing = IsSnapping() ? PickPointRoundedAt(mx, my) : nullptr;
    TDPoint* created = nullptr;
    if (!existing)
        if (const auto p = FView.ScreenVectorIntersectWithPlane(mx, my, IsSnapping()))
            created = AddNewFreePoint(*p);
    // A step is recorded only for a new point; otherwise snapshots are just turned on again.
    if (ABackup && created)
        FHistory.Backup(QStringLiteral("添加点“%1”").arg(NoteName(*created)), true);
    else if (ABackup)
        FHistory.EnableBackup();
    return created ? created : existing;
}

TDPoint* TMouseInteraction::AddPointAt(int mx, int my, bool ABackup)
{
    // Anything but a point, a line or a curve under the mouse (a name, a panel, the axes)
    // places a free point, which records its own step, and none when it makes nothing.
    TShapeObj* picked = PickObjAt(mx, my);
    // Only points, lines and traces are used by what is picked; for all else a free point is
    // placed.
    if (!picked || (!dynamic_cast<TDPoint*>(picked) && !dynamic_cast<TDLine*>(picked) &&
                    !dynamic_cast<TDTrace*>(picked)))
        return AddFreePointAt(mx, my, ABackup);
    if (ABackup)
        FHistory.DisableBackup();
    TDPoint* result = nullptr;
    if (auto* point = dynamic_cast<TDPoint*>(picked))
        result = FTools.Tool == TMouseTool::Point ? AddPointCopy(*point) : point;
    else if (auto* line = dynamic_cast<TDLine*>(picked))
        result = static_cast<TDPoint*>(FPage->Add(new TDPointOnLine(FPage, line, mx, my)));
    else if (auto* trace = dynamic_cast<TDTrace*>(picked))
        result = static_cast<TDPoint*>(FPage->Add(new TDPointOnTrace(FPage, trace, mx, my)));
    if (ABackup && result)
        FHistory.Backup(QStringLiteral("添加点") + NoteName(*result), true);
    else if (ABackup)
        FHistory.EnableBackup();
    return result;
}

TDPoint* TMouseInteraction::AddPointCopy(TDPoint& source)
{
    // Cloned with no offset, so the copy lies on its source and keeps its subscript.
    auto* copy = static_cast<TDPoint*>(FPage->AddCloneObj(&source, 0, 0, 0, false));
    copy->TextXiaBiao = source.TextXiaBiao;
    copy->UpdateProperty();
    copy->Draw();
    return copy;
}

TDPoint* TMouseInteraction::AddNewFreePoint(const TVector4f& position)
{
    auto* point = new TDPoint(FPage, position);
    FPage->Add(point);
    return point;
}

// --- overlay

void TMouseInteraction::PaintMouseDrag(QPainter& painter) const
{
    // The overlay draws only while the left button was held at the last event.
    if (!FButtons.testFlag(Qt::LeftButton))
        return;
    if (FTools.Tool == TMouseTool::Pen) {
        PaintPenShape(painter, FPen);
        return;
    }
    // The rubber-band rectangle appears only for a Select press that picked nothing, without the
    // hand.
    if (FTools.Tool != TMouseTool::Select || FTools.Hand || MouseDownPickedObj())
        return;
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(FMouseDown, FMouseMove).normalized());
    painter.restore();
}

void TMouseInteraction::PaintToolDot(QPainter& painter) const
{
    const TMouseTool tool = FTools.Tool;
    if (tool != TMouseTool::Point && tool != TMouseTool::Line && tool != TMouseTool::Circle)
        return;
    painter.save();
    int x = 0, y = 0;
    const auto* point = dynamic_cast<const TDPoint*>(FocusObj());
    // A focused point gets a green dot at its screen position; otherwise a yellow dot follows the
    // mouse.
    if (point && FView.WordToScreen(point->p->AbsolutePosition(), x, y))
        PaintDot(painter, QPointF(x, y), Qt::green);
    else
        PaintDot(painter, FMouseMove, Qt::yellow);
    painter.restore();
}

// --- rebuilding the page in place

void TMouseInteraction::ForgetPicked()
{
    // Drops the press pick so later moves and double clicks act on nothing.
    FMouseDownPickedObj.Reset();
}

std::vector<int> TMouseInteraction::RememberedIndexes() const
{
    const auto index = [this](const TShapeObj* obj) {
        // -1 stands for an empty reference or an object no longer on the page.
        return obj && FPage && FPage->HasObj(obj) ? obj->Index() : -1;
    };
    // The order is fixed as focus, old focus, press pick, taker, first point, and RecallIndexes
    // reads that same order.
    return {index(FFocusObj.Get()), index(FOldFocusObj.Get()), index(FMouseDownPickedObj.Get()),
            index(FPressTaker.Get()), index(FAddPoint1.Get())};
}

void TMouseInteraction::RecallIndexes(const std::vector<int>& indexes)
{
    // Any list that is not exactly five entries is ignored.
    if (!FPage || indexes.size() != 5)
        return;
    const auto at = [this](int index) { return FPage->ObjectAt<TShapeObj>(index); };
    FFocusObj.Reset(at(indexes[0]));
    FOldFocusObj.Reset(at(indexes[1]));
    FMouseDownPickedObj.Reset(at(indexes[2]));
    FPressTaker.Reset(at(indexes[3]));
    // The first point is looked up as a point, so another type at that index is not kept as one.
    FAddPoint1.Reset(FPage->ObjectAt<TDPoint>(indexes[4]));
    // Only the focused object gets its flag again; the old focus is just remembered, so
    // FocusObjAt's comparison goes on.
    if (TShapeObj* focus = FFocusObj.Get())
        focus->SetFocused(true);
}
