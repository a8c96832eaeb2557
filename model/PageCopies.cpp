// Copies of objects: free copies moved by a vector, and duplicates through the
// object's stored form.

#include "model/ClassFactory.h"
#include "model/Page.h"
#include "objects/panels/Panel.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"

namespace {

// The earlier copy of a point made within the current copy command, if it is still
// on the page.
TDPoint* ExistingCopy(const TPage& page, TDPoint& point)
{
    return dynamic_cast<TDPoint*>(page.HasObj(point.CloneObj.Get()));
}

} // namespace

TDPoint* TPage::AddClonePoint(TDPoint& Source, double dx, double dy, double dz)
{
    auto* copy = new TDPoint(this);
    copy->Assign(Source);
    copy->SetText(Source.Text() + QLatin1Char('\''));
    copy->Add_dxyz(dx, dy, dz);
    Source.CloneObj.Reset(copy);
    Add(copy);
    return copy;
}

TShapeObj* TPage::AddCloneObj(TShapeObj* Source, double dx, double dy, double dz, bool ConnectLine)
{
    if (auto* point = dynamic_cast<TDPoint*>(Source)) {
        TDPoint* copy = AddClonePoint(*point, dx, dy, dz);
        if (ConnectLine)
            Add(new TDLine2P(this, point, copy));
        return copy;
    }
    if (auto* segment = dynamic_cast<TDLine2P*>(Source)) {
        if (!segment->StarPoint() || !segment->EndPoint())
            return nullptr;
        TDPoint* ends[2] = {segment->StarPoint(), segment->EndPoint()};
        for (TDPoint*& end : ends)
            if (TDPoint* earlier = ExistingCopy(*this, *end))
                end = earlier;
            else
                end = AddClonePoint(*end, dx, dy, dz);
        auto* copy = new TDLine2P(this, ends[0], ends[1]);
        Source->CloneObj.Reset(copy);
        return Add(copy);
    }
    return Source ? Source->AddMovedCopy(dx, dy, dz) : nullptr;
}

void TPage::ColoneObj(TShapeObj* pobj)
{
    if (!pobj || !pobj->Node)
        return;
    if (!FScratch.document_element())
        FScratch.append_child("Korvex");
    pobj->XMLWrite(FScratch.document_element());
    const pugi::xml_node element = pobj->Node;
    TShapeObj* copy = NewObj(QString::fromUtf8(element.name()));
    if (!copy)
        return;
    copy->Node = element;
    copy->XMLRead();
    Add(copy);
    if (auto* panel = dynamic_cast<TDPanel*>(copy)) {
        panel->SetLeft(panel->Left() + 5);
        panel->SetTop(panel->Top() + 5);
    }
    copy->MoveDuplicate();
    copy->UpdateProperty();
    copy->Draw();
}
