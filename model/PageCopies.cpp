// Copies of objects: free copies moved by a vector, and duplicates through the
// object's stored form.

#include "codec/ImageUnit.h"
#include "model/ClassFactory.h"
#include "model/Page.h"

TShapeObj* TPage::AddCloneObj(TShapeObj* Source, double dx, double dy, double dz, bool ConnectLine)
{
    return Source ? Source->AddClone(*this, dx, dy, dz, ConnectLine) : nullptr;
}

TShapeObj* TPage::AddTranslateObj(TShapeObj* Source, double dx, double dy, double dz,
                                  bool ConnectLine, TShapeObj* VectorA, TShapeObj* VectorB)
{
    return Source ? Source->AddTranslate(*this, dx, dy, dz, ConnectLine, VectorA, VectorB)
                  : nullptr;
}

TShapeObj* TPage::HasReflectObj(TShapeObj* Sourse, TShapeObj* Reflect) const
{
    if (!Sourse || !Reflect)
        return nullptr;
    if (Sourse == Reflect)
        return Sourse;
    // A line that holds the point on itself (a segment's ends) mirrors it onto itself.
    if (TShapeObj* own = Reflect->Ownered(Sourse))
        return own;
    for (TShapeObj* obj : FItems)
        if (obj->IsReflectionOf(*Sourse, *Reflect))
            return obj;
    return nullptr;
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
    {
        // A copy of a picture the page refused is refused too.
        const TSharedPixelFloor pixels(&RefusedPictures);
        copy->XMLRead();
    }
    Add(copy);
    copy->MoveDuplicateAside();
    copy->UpdateProperty();
    copy->Draw();
}
