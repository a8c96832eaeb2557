/*
 * Ties a TDLine's ends to two page points held by TShapeRef. An end is copied from its point when
 * the point is set and again on each Draw, and the line exists exactly while both points do. The
 * name is the two point names joined, checked again on each property pass. Copies and translations
 * copy the points first and then join the copies with a new line. The stored form keeps only
 * references to the two points.
 */
#include "objects/points/Line2P.h"

#include "model/Page.h"
#include "scene/GLLines.h"

TDLine2P::TDLine2P(TPage* owner, TDPoint* pStarPoint, TDPoint* pEndPoint, const std::type_info& cls)
    : TDLine(owner, cls)
{
    // Fifty instead of the base's 100. The frame hook on L goes to OnProgress, which does nothing.
    DefaultPointCount = 50;
    SetStarPoint(pStarPoint);
    SetEndPoint(pEndPoint);
    SetSelected(false);
    L->SetOnProgress([this](double deltaTime, double newTime) { OnProgress(deltaTime, newTime); });
    if (pStarPoint && pEndPoint)
        SetText(pStarPoint->Text() + pEndPoint->Text());
}

void TDLine2P::SetStarPoint(TDPoint* value)
{
    // A null point clears the reference but leaves the old end in place.
    FStarPoint.Reset(value);
    if (value)
        SetVa(value->Position());
}

void TDLine2P::SetEndPoint(TDPoint* value)
{
    FEndPoint.Reset(value);
    if (value)
        SetVb(value->Position());
}

void TDLine2P::Draw()
{
    TDPoint* star = StarPoint();
    TDPoint* end = EndPoint();
    // With an end missing, the line keeps its last ends and is not drawn. Exists is set only when
    // it changes.
    if (!star || !end)
        return;
    SetVa(star->Position());
    SetVb(end->Position());
    const bool exists = star->Exists() && end->Exists();
    if (exists != Exists())
        SetExists(exists);
    TDLine::Draw();
}

TShapeObj* TDLine2P::Ownered(TShapeObj* subObj)
{
    // Either end point is returned as itself; anything else is left to the base.
    if (subObj && (subObj == StarPoint() || subObj == EndPoint()))
        return subObj;
    return TDLine::Ownered(subObj);
}

void TDLine2P::UpdateProperty()
{
    // A point's new name reaches its lines in the next property pass (the name is put
    // together only when it changed).
    if (StarPoint() && EndPoint()) {
        const QString &a = StarPoint()->Text(), &b = EndPoint()->Text();
        const QString& text = Text();
        // The three tests together hold only when the text is exactly a + b. For points A and B,
        // "AB" stays; after B is renamed C, the text becomes "AC".
        if (text.size() != a.size() + b.size() || !text.startsWith(a) || !text.endsWith(b))
            SetText(a + b);
    }
    TDLine::UpdateProperty();
}

bool TDLine2P::Valid()
{
    return TDLine::Valid() && Valid(FStarPoint) && Valid(FEndPoint);
}

void TDLine2P::OnProgress(double, double) {}

bool TDLine2P::PointOnLine(TDPoint* pPoint)
{
    return pPoint && (pPoint == StarPoint() || pPoint == EndPoint());
}

TShapeObj* TDLine2P::AddClone(TPage& page, double dx, double dy, double dz, bool)
{
    if (!StarPoint() || !EndPoint())
        return nullptr;
    // Ends go through CloneOnce, so two copied lines that share a point share one copy.
    // ConnectLine plays no part here.
    TDPoint* ends[2] = {StarPoint(), EndPoint()};
    for (TDPoint*& end : ends)
        end = end->CloneOnce(page, dx, dy, dz);
    auto* copy = new TDLine2P(&page, ends[0], ends[1]);
    CloneObj.Reset(copy);
    return page.Add(copy);
}

TShapeObj* TDLine2P::AddTranslate(TPage& page, double dx, double dy, double dz, bool,
                                  TShapeObj* VectorA, TShapeObj* VectorB)
{
    if (!StarPoint() || !EndPoint())
        return nullptr;
    TDPoint* ends[2] = {StarPoint(), EndPoint()};
    for (TDPoint*& end : ends) {
        // A result that is not a point counts as failure and gives null.
        end =
            dynamic_cast<TDPoint*>(page.AddTranslateObj(end, dx, dy, dz, false, VectorA, VectorB));
        if (!end)
            return nullptr;
    }
    return page.Add(new TDLine2P(&page, ends[0], ends[1]));
}

bool TDLine2P::FollowsPointAtOnce(const TShapeObj& point) const
{
    return StarPoint() == &point || EndPoint() == &point;
}

void TDLine2P::Reverse()
{
    // Swapping the points reverses the direction, so the flag is cleared to keep it from reversing
    // twice.
    Reversed = false;
    TDPoint* star = StarPoint();
    SetStarPoint(EndPoint());
    SetEndPoint(star);
    Draw();
}

void TDLine2P::XMLWrite(pugi::xml_node root)
{
    TDLine::XMLWrite(root);
    WriteReference(QStringLiteral("StarPoint"), StarPoint());
    WriteReference(QStringLiteral("EndPoint"), EndPoint());
}

void TDLine2P::XMLRead()
{
    TDLine::XMLRead();
    // A reference that does not resolve to a point leaves the end unset: the line is then
    // not Valid and the page's validity sweep removes it.
    SetStarPoint(ReadPointerKey<TDPoint>(QStringLiteral("StarPoint")));
    SetEndPoint(ReadPointerKey<TDPoint>(QStringLiteral("EndPoint")));
}
