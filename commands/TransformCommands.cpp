/*
 * Keeps the page's centre and axis marks and builds mirror images through them. The mark commands
 * store a selected or last-picked point or line in the page's Center or Mirror handle, and
 * MarkedCenter and MarkedAxis read it back only while the object is still on the page and of the
 * right kind. Reflect works recursively over a segment's two ends and adds point or curve images
 * to the page. ReflectSelection runs it over a copy of the selection with snapshots suspended,
 * then records one snapshot. RotationMark checks the mark and the selection before a rotation
 * dialog opens.
 */
#include "commands/TransformCommands.h"

#include "commands/ConstructionDialogCommands.h"

#include "document/History.h"
#include "interaction/MouseInteraction.h"
#include "model/Page.h"
#include "model/SceneViewContext.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/SpaceLines.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"

#include <typeinfo>

namespace {

// Null when there is no document or it is not active, so every command that calls this does
// nothing then.
TPage* LivePage(TCommandContext& context)
{
    if (!context.HasDocument() || !context.Document().Active)
        return nullptr;
    return &context.Page();
}

void Message(TCommandContext& context, const QString& text)
{
    context.View().ShowMessage(text);
}

// The mirror image of source in mirror (a line or a point).
TShapeObj* Reflect(TPage& page, TShapeObj* source, TShapeObj* mirror)
{
    // A missing source, or a missing mirror because nothing is marked, gives null and adds
    // nothing.
    if (!source || !mirror)
        return nullptr;
    // The mirror is its own image, so reflecting the marked line or point returns it and adds
    // nothing.
    if (source == mirror)
        return source;
    // An exact type match: only a plain two-point segment is rebuilt from its ends, and a type
    // merely derived from TDLine2P is not handled here.
    if (typeid(*source) == typeid(TDLine2P)) {
        auto* line = static_cast<TDLine2P*>(source);
        // Each end is reflected recursively, so an end that is the mirror stays itself and an end
        // already mirrored is reused.
        auto* start = dynamic_cast<TDPoint*>(Reflect(page, line->StarPoint(), mirror));
        auto* end = dynamic_cast<TDPoint*>(Reflect(page, line->EndPoint(), mirror));
        if (!start || !end)
            return nullptr;
        TShapeObj* image = page.Add(new TDLine2P(&page, start, end));
        // The new segment takes over the source segment's properties.
        image->CopyPropertyFromObj(*source, true, true, true);
        return image;
    }
    if (auto* point = dynamic_cast<TDPoint*>(source)) {
        // A point already mirrored in this mirror returns its existing image instead of adding a
        // second one.
        if (TShapeObj* image = page.HasReflectObj(point, mirror))
            return image;
        return page.Add(new TDPointReflect(&page, mirror, point));
    }
    if (auto* trace = dynamic_cast<TDTrace*>(source))
        return page.Add(new TDTraceReflect(&page, trace, mirror));
    // Any other kind of object has no image.
    return nullptr;
}

// The reflection commands: the images of the selected points and curves.
void ReflectSelection(TCommandContext& context, bool inAxis)
{
    TPage* page = LivePage(context);
    if (!page || page->SelectList.empty())
        return;
    // A mark lost by deletion or by reading the page again reads as null here, so the message
    // shows and nothing is built.
    TShapeObj* mirror = inAxis ? MarkedAxis(*page) : MarkedCenter(*page);
    if (!mirror) {
        Message(context, inAxis ? QStringLiteral("未标识对称轴，请选择一直线并标识为对称轴")
                                : QStringLiteral("未标识中心，请选择一点并标识为对称中心"));
        return;
    }
    // Snapshots are held back while the images are added, and the Backup at the end records the
    // whole command as one snapshot.
    THistory::TSuspend suspend(context.History());
    // The images join the page, not the selection; the list is taken as it stands.
    const std::vector<TShapeObj*> selected = page->SelectList;
    // Only points and curves still on the page are reflected; any other selected object is left
    // alone.
    for (TShapeObj* obj : selected)
        if (page->HasObj(obj) && (dynamic_cast<TDPoint*>(obj) || dynamic_cast<TDTrace*>(obj)))
            Reflect(*page, obj, mirror);
    // Only the centre reflection clears the selection; after an axis reflection the sources stay
    // selected.
    if (!inAxis)
        page->UnSelectALL();
    page->UpdateProperty();
    page->Draw();
    context.History().Backup(
        inAxis ? QStringLiteral("添加轴对称对象") : QStringLiteral("添加中心对称对象"), true);
}

} // namespace

// --- marks

TShapeObj* MarkedCenter(const TPage& page)
{
    // Center is a weak handle: HasObj checks the object is still on the page and the cast turns
    // anything but a point into null.
    TShapeObj* centre = page.Center.Get();
    return dynamic_cast<TDPoint*>(page.HasObj(centre));
}

TShapeObj* MarkedAxis(const TPage& page)
{
    TShapeObj* axis = page.Mirror.Get();
    return dynamic_cast<TDLine*>(page.HasObj(axis));
}

void ID_TRANSLATE_MARKCENTERClick(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    // The first selected point; without one the earlier mark is kept and only the message shows.
    TDPoint* point = page->Selected<TDPoint>(1);
    if (!point) {
        Message(context, QStringLiteral("请选择一点才可标识为中心"));
        return;
    }
    // Replaces any earlier centre; no snapshot is recorded for a mark.
    page->Center.Reset(point);
}

void ID_TRANSLATE_MARKAXEClick(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    TDLine* line = page->Selected<TDLine>(1);
    if (!line) {
        Message(context, QStringLiteral("请选择一条直线才可标识为对称轴"));
        return;
    }
    page->Mirror.Reset(line);
}

void N131Click(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    // The object picked at the last mouse press must still be on the page and be a point,
    // otherwise nothing happens and no message is shown.
    if (auto* point = dynamic_cast<TDPoint*>(page->HasObj(context.Mouse().MouseDownPickedObj())))
        page->Center.Reset(point);
}

void LineMaskasAxeNClick(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    if (auto* line = dynamic_cast<TDLine*>(page->HasObj(context.Mouse().MouseDownPickedObj())))
        page->Mirror.Reset(line);
}

// --- mirror images

TShapeObj* AddLineReflectObj(TPage& page, TShapeObj* source)
{
    // With no marked axis, Reflect gets a null mirror and returns null.
    return Reflect(page, source, MarkedAxis(page));
}

TShapeObj* AddPointReflectObj(TPage& page, TShapeObj* source)
{
    return Reflect(page, source, MarkedCenter(page));
}

void ID_TRANSLATE_AXEClick(TCommandContext& context)
{
    ReflectSelection(context, true);
}

void ID_TRANSLATE_CENTERClick(TCommandContext& context)
{
    ReflectSelection(context, false);
}

// --- rotation

TShapeObj* RotationMark(TCommandContext& context, bool axis)
{
    TPage* page = LivePage(context);
    if (!page)
        return nullptr;
    // The mark is checked before the selection, so without a mark only its message shows.
    TShapeObj* mark = axis ? MarkedAxis(*page) : MarkedCenter(*page);
    if (!mark) {
        Message(context,
                axis ? QStringLiteral("先标识一条直线为轴") : QStringLiteral("先标识一点为中心"));
        return nullptr;
    }
    if (page->SelectList.empty()) {
        Message(context, QStringLiteral("未选定对象"));
        return nullptr;
    }
    return mark;
}

// --- the rows

const TCommandRows& TransactionMenuRows()
{
    // Built once, on the first call, and shared by every caller afterwards.
    static const TCommandRows rows{
        {"标识中心", "ID_TRANSLATE_MARKCENTER", "", ID_TRANSLATE_MARKCENTERClick},
        {"标识对称（旋转）轴", "ID_TRANSLATE_MARKAXE", "", ID_TRANSLATE_MARKAXEClick},
        {},
        {"轴对称", "ID_TRANSLATE_AXE", "", ID_TRANSLATE_AXEClick},
        {"中心对称", "ID_TRANSLATE_CENTER", "", ID_TRANSLATE_CENTERClick},
        {},
        // The rotation dialog opens here on RotationMark(context, true).
        {"轴旋转(缩放)", "N85", "", N85Click},
        // The rotation dialog opens here on RotationMark(context, false).
        {"中心旋转(缩放)", "ID_TRANSLATE_ROTATE", "", ID_TRANSLATE_ROTATEClick},
        // The move dialog opens here on the selection ("未选择对象" without one).
        {"平移", "ID_TRANSLATE_MOVE", "", ID_TRANSLATE_MOVEClick},
    };
    return rows;
}

const TCommandRows& PointPopupMarkRows()
{
    static const TCommandRows rows{
        {"标记中心", "N131", "", N131Click},
    };
    return rows;
}

const TCommandRows& LinePopupMarkRows()
{
    static const TCommandRows rows{
        {"标记对称(旋转)轴", "LineMaskasAxeN", "", LineMaskasAxeNClick},
    };
    return rows;
}
