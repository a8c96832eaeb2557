/*
 * Implements the copy passes. Rotated copies go through AddD2RotateObj, which reuses an existing
 * image point and builds a segment's copy from the images of its ends. Translated and free copies
 * are handed to the page's AddTranslateObj and AddCloneObj. Each pass clears the page's copy
 * references first and answers how much the page's object count grew.
 */
#include "dialogs/TransformCopies.h"

#include "model/Page.h"
#include "objects/constructions/SpacePoints.h"
#include "objects/curves/Circle.h"
#include "objects/points/Line2P.h"
#include "objects/solids/Planes.h"

#include <typeinfo>

namespace {

// The rotated point of source by (Ang, k) about centre already on the page.
TDPointRotate* RotatedImage(const TPage& page, const TDPoint& source, const TShapeObj* centre,
                            double Ang, double k)
{
    // Only exact TDPointRotate objects match: same centre, plus the angle and factor test of
    // IsRotatedImageOf.
    for (TShapeObj* obj : page.Objects())
        if (auto* r = dynamic_cast<TDPointRotate*>(obj);
            r && typeid(*obj) == typeid(TDPointRotate) && r->IsRotatedImageOf(source, Ang, k) &&
            r->Center.Get() == centre)
            return r;
    return nullptr;
}

// Whether obj is copied by a rotation about centre (axis: centre as a line, else null).
bool Rotates(const TPage& page, TShapeObj* obj, const TShapeObj* centre, TDLine* axis)
{
    // The centre itself and objects not on the page are never copied.
    if (obj == centre || !page.HasObj(obj))
        return false;
    auto* point = dynamic_cast<TDPoint*>(obj);
    const bool segment = dynamic_cast<TDLine2P*>(obj) != nullptr;
    if (axis)
        return segment || (point && !axis->PointOnLine(point) && !point->PointOnLine(axis));
    // About a point, the page's marked centre is skipped as well.
    return obj != page.Center.Get() &&
           (point || segment || dynamic_cast<TDCircle1P*>(obj) != nullptr);
}

// Whether obj is copied by a following translation.
bool Translates(const TShapeObj* obj)
{
    return dynamic_cast<const TDPoint*>(obj) || dynamic_cast<const TDCircle2P*>(obj) ||
           dynamic_cast<const TDLine2P*>(obj) || dynamic_cast<const TDPlaneNPoint*>(obj);
}

} // namespace

TShapeObj* AddD2RotateObj(TPage& page, TShapeObj* Sourse, TShapeObj* ACenter, double Ang, double k)
{
    if (auto* point = dynamic_cast<TDPoint*>(Sourse)) {
        // The centre is its own image, so a segment ending at the centre keeps that end.
        if (Sourse == ACenter)
            return ACenter;
        // An image about another centre is another point.
        if (TDPointRotate* image = RotatedImage(page, *point, ACenter, Ang, k))
            return image;
        auto* rotated = new TDPointRotate(&page, point, ACenter, Ang, k);
        // The source keeps a reference to its new image in CloneObj.
        point->CloneObj.Reset(rotated);
        page.Add(rotated);
        return rotated;
    }
    // Only an exact TDLine2P is copied as a segment; anything else gives null.
    if (Sourse && typeid(*Sourse) == typeid(TDLine2P)) {
        auto* line = static_cast<TDLine2P*>(Sourse);
        const auto image = [&](TDPoint* end) {
            return dynamic_cast<TDPoint*>(AddD2RotateObj(page, end, ACenter, Ang, k));
        };
        // Both ends go through this function, so an end that already has an image at this angle
        // and factor is reused. For example, two selected segments sharing an end get one image of
        // that end.
        TDPoint* start = image(line->StarPoint());
        TDPoint* end = image(line->EndPoint());
        // A segment whose end has no image gets no copy.
        if (!start || !end)
            return nullptr;
        auto* copy = new TDLine2P(&page, start, end);
        page.Add(copy);
        return copy;
    }
    return nullptr;
}

int AddRotatedCopies(TPage& page, TShapeObj* centre, float ang, float k, int count)
{
    if (!page.HasObj(centre))
        return 0;
    auto* axis = dynamic_cast<TDLine*>(centre);
    const int before = page.Count();
    page.ClearCloneObjRefer();
    // The loop walks a copy of the list, so adding objects does not disturb the iteration.
    const std::vector<TShapeObj*> selected = page.SelectList;
    for (TShapeObj* obj : selected) {
        if (!Rotates(page, obj, centre, axis))
            continue;
        for (int j = 1; j <= count; ++j)
            AddD2RotateObj(page, obj, centre, float(j * double(ang)), k);
    }
    // The count is the page's growth, so new end points made for segments count too.
    return page.Count() - before;
}

int AddTranslatedCopies(TPage& page, const std::vector<TShapeObj*>& objects, double dx, double dy,
                        double dz, bool connect, TShapeObj* vectorA, TShapeObj* vectorB)
{
    const int before = page.Count();
    page.ClearCloneObjRefer();
    for (TShapeObj* obj : objects)
        if (page.HasObj(obj) && Translates(obj))
            page.AddTranslateObj(obj, dx, dy, dz, connect, page.HasObj(vectorA),
                                 page.HasObj(vectorB));
    return page.Count() - before;
}

int AddFreeCopies(TPage& page, double dx, double dy, double dz, bool connect)
{
    const int before = page.Count();
    page.ClearCloneObjRefer();
    std::vector<TShapeObj*> selected;
    for (TShapeObj* obj : page.Objects())
        if (obj->Selected())
            selected.push_back(obj);
    for (TShapeObj* obj : selected) {
        // Each source's copy reference is cleared again just before it is copied.
        obj->CloneObj.Reset();
        page.AddCloneObj(obj, dx, dy, dz, connect);
    }
    return page.Count() - before;
}
