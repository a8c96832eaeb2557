/*
 * Keeps the page's object list and its side lists in step as objects come and go, and runs the
 * per-object passes. Add inserts and calls the document and undo hooks. Every removal goes through
 * Free, which takes the object out of SelectList and Param before deleting it. Each object caches
 * its list index, and Renumber rebuilds these lazily whenever FIndexValid was cleared.
 * UpdateProperty and Draw wrap each object in Attempt, so one object's exception is reported and
 * the pass goes on.
 */
#include "Page.h"

#include "ViewContext.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace {

// Runs one object's step of a pass; answers the error text when it failed.
template <class Step>
std::optional<QString> Attempt(Step step)
{
    // Any exception, standard or not, becomes text, so a pass never unwinds through the page.
    try {
        step();
        return std::nullopt;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

TPage::TPage(TViewContext* view)
    : FView(view), FBackGroundColor(FromQColor(view->Parts().Buffer.BackgroundColor))
{
}

TPage::~TPage()
{
    DeleteALL();
}

int TPage::IndexOf(const TShapeObj* obj) const
{
    if (!HasObj(obj))
        return -1;
    // Indices are rebuilt only on demand: appends keep them valid, while middle inserts and
    // removals clear the flag. Inserting at 1 into [A,B,C] shifts B and C, so their cached 1 and 2
    // are stale until Renumber runs.
    if (!FIndexValid)
        Renumber();
    return obj->FIndex;
}

void TPage::Renumber() const
{
    // A pass of RemoveWhere may leave empty slots until it compacts the list.
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i])
            FItems[i]->FIndex = int(i);
    FIndexValid = true;
}

TShapeObj* TPage::Add(TShapeObj* Item)
{
    Q_ASSERT(Item && Item->FOwner == this && !Item->FListed);
    // While Loading, items go to the end in file order; otherwise AddPosition chooses the slot.
    Insert(Item, Loading ? -1 : Item->AddPosition());
    if (Item->IsMeasure())
        Param.push_back(Item);
    MarkModified();
    if (!Loading && OnBackup)
        OnBackup(Item->AddNote());
    return Item;
}

void TPage::Insert(TShapeObj* item, int index)
{
    item->FListed = true;
    // Appending keeps every other cached index valid, so only this object's index is set. An index
    // past the end also appends, and a negative one other than -1 inserts at the front.
    if (index == -1 || index >= Count()) {
        item->FIndex = Count();
        FItems.push_back(item);
        return;
    }
    FItems.insert(FItems.begin() + std::max(index, 0), item);
    FIndexValid = false;
}

void TPage::MarkModified()
{
    Modified = true;
    if (OnDocumentModified)
        OnDocumentModified();
}

int TPage::RemoveWhere(const std::function<bool(TShapeObj&)>& doomed)
{
    // Survivors move down to [0, kept); a freed object's slot is cleared before it is
    // freed, so the list never holds a freed pointer.
    std::size_t kept = 0;
    int removed = 0;
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        TShapeObj* obj = FItems[i];
        if (doomed(*obj)) {
            FItems[i] = nullptr;
            Free(obj);
            ++removed;
        } else {
            FItems[kept++] = obj;
        }
    }
    FItems.resize(kept);
    if (removed > 0)
        FIndexValid = false;
    return removed;
}

void TPage::Free(TShapeObj* obj)
{
    obj->FListed = false;
    FIndexValid = false;
    // The selection flag mirrors membership in SelectList, so SelectList is searched only for
    // selected objects.
    if (obj->FSelected) {
        obj->FSelected = false;
        std::erase(SelectList, obj);
    }
    if (obj->IsMeasure())
        std::erase(Param, obj);
    delete obj;
}

void TPage::DeleteSelected()
{
    // The selection is emptied first, so freeing each selected object does not search it.
    const std::vector<TShapeObj*> selection = std::move(SelectList);
    SelectList.clear();
    for (TShapeObj* obj : selection)
        if (!obj->FListed)
            obj->FSelected = false;
    RemoveWhere([](TShapeObj& obj) { return obj.FSelected; });
    // Objects built on the deleted ones now answer Valid false and go in the cascade.
    CheckValid();
    MarkModified();
}

void TPage::CheckValid()
{
    // Valid only ever turns false as objects go, so repeating front-to-back passes until
    // one frees nothing removes the same objects as restarting from the end after each.
    while (RemoveWhere([](TShapeObj& obj) { return !obj.Valid(); }) > 0) {
    }
}

void TPage::DeleteALL()
{
    for (TShapeObj* obj : SelectList)
        obj->FSelected = false;
    SelectList.clear();
    Param.clear();
    while (!FItems.empty()) {
        // Freed from the back, so each object goes before the objects it is computed from.
        TShapeObj* obj = FItems.back();
        FItems.pop_back();
        Free(obj);
    }
    FIndexValid = true;
}

void TPage::Close()
{
    Active = false;
    DeleteALL();
    Modified = false;
}

void TPage::UnSelectALL()
{
    // Emptied first, so each object's SetSelected(false) finds nothing to search.
    const std::vector<TShapeObj*> selection = std::move(SelectList);
    SelectList.clear();
    for (TShapeObj* obj : selection)
        obj->SetSelected(false);
}

TShapeObj* TPage::Selected(const QString& ShapeClassName, int Index) const
{
    for (TShapeObj* obj : SelectList)
        if (ShapeClassName == QLatin1String(obj->ClassName()) && --Index == 0)
            return obj;
    return nullptr;
}

TShapeObj* TPage::HasObj(const TShapeObj* ShapeObj) const
{
    // Free clears FListed before delete, so an object taken out of the list fails here even while
    // it is alive.
    if (!ShapeObj || !ShapeObj->FListed || ShapeObj->FOwner != this)
        return nullptr;
    return const_cast<TShapeObj*>(ShapeObj);
}

TShapeObj* TPage::LastObj(const std::type_info& findClass) const
{
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
        if (typeid(**it) == findClass)
            return *it;
    return nullptr;
}

int TPage::IndexStrof(const QString& ObjTxt) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Text() == ObjTxt)
            return i;
    return -1;
}

TShapeObj* TPage::Hit(int Intx, int Inty) const
{
    for (TShapeObj* obj : FItems)
        if (TShapeObj* answer = obj->Hit(Intx, Inty))
            return answer;
    return nullptr;
}

TShapeObj* TPage::hit(int lx, int ly, int rx, int ry, bool)
{
    TShapeObj* answer = nullptr;
    for (TShapeObj* obj : FItems) {
        if (!obj->IsPanel())
            continue;
        answer = obj->hit(lx, ly, rx, ry);
        if (answer)
            answer->SetSelected(true);
    }
    return answer;
}

void TPage::UpdateProperty()
{
    for (int i = 0; i < Count(); ++i) {
        TShapeObj* obj = Items(i);
        // Only the class name is reported, and on every failing pass; Draw instead deduplicates
        // through Report.
        if (Attempt([obj] { obj->UpdateProperty(); }))
            View().ReportError(QLatin1String(obj->ClassName()));
    }
}

void TPage::Draw()
{
    for (int i = 0; i < Count(); ++i) {
        TShapeObj* obj = Items(i);
        if (const auto error = Attempt([obj] { obj->Draw(); }))
            Report(QStringLiteral("%1: %2").arg(QLatin1String(obj->ClassName()), *error));
    }
}

void TPage::Report(const QString& text)
{
    // A broken object fails on every draw; its error is shown once per page life.
    if (FReported.contains(text))
        return;
    FReported.insert(text);
    View().ReportError(text);
}

TGLBaseSceneObject* TPage::CurrentDummy() const
{
    return View().Parts().GLDummy3D;
}

TGLBaseSceneObject* TPage::CurrentDummyLine() const
{
    return View().Parts().GLDummyBase;
}

void TPage::SetBackGroundColor(TColor colour)
{
    FBackGroundColor = colour;
    TViewScene& parts = View().Parts();
    parts.Buffer.BackgroundColor = ToQColor(colour);
    // The grid colour follows the background: one grey for black, a lighter tone for every other
    // colour.
    parts.GLXYZGrid1->LineColor = colour == clBlack ? QVector4D(0.25f, 0.25f, 0.25f, 1.0f)
                                                    : QVector4D(0.91f, 0.76f, 0.65f, 1.0f);
}

TVector3f TPage::MoveSmallToDistance(const TVector3f& pv, const TGLBaseSceneObject& base,
                                     double dist) const
{
    // The camera is brought into base's frame and pv is pushed along the ray from the camera
    // through it. With the camera at the local origin, pv (0,0,2) and dist 0.1 give (0,0,2.1).
    const TVector4f eye = View().Parts().GLCamera1->AbsolutePosition();
    const TVector3f c = base.AbsoluteToLocal(eye).toVector3D();
    return pv + float(dist) * (pv - c).normalized();
}

TVector4f TPage::MoveSmallToDistance(const TVector4f& pv, const TGLBaseSceneObject& base) const
{
    return TVector4f(MoveSmallToDistance(pv.toVector3D(), base, 0.1), pv.w());
}
