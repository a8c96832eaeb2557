// Copies of objects: free copies moved by a vector, and duplicates through the
// object's stored form.

#include "model/ClassFactory.h"
#include "model/Page.h"

TShapeObj* TPage::AddCloneObj(TShapeObj* Source, double dx, double dy, double dz, bool ConnectLine)
{
    return Source ? Source->AddClone(*this, dx, dy, dz, ConnectLine) : nullptr;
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
    copy->MoveDuplicateAside();
    copy->UpdateProperty();
    copy->Draw();
}
