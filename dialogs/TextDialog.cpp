/*
 * Builds and applies the text dialog's state. Add and Edit load the memo lines and the font, the
 * format buttons change the font, and Ok writes both back. A new text or an exact TDText is
 * changed inside a suspended history and recorded as one undo step. Labels, plane labels and
 * buttons are changed directly and record no undo step. The edited object is held through a weak
 * handle, so Refresh and Ok stop once it has gone.
 */
#include "dialogs/TextDialog.h"

#include "document/History.h"
#include "model/ShapeObj.h"
#include "objects/animation/Button.h"
#include "objects/panels/Panel.h"
#include "objects/points/TextOnObj.h"
#include "objects/solids/Planes.h"

#include <cmath>

namespace {

int RoundedSize(double size)
{
    return int(std::nearbyint(size));
}

} // namespace

TTextDialog::TTextDialog(TDialogServices& services) : TDialogPresenter(services) {}

void TTextDialog::Add(int x, int y)
{
    FEditing = false;
    FObject.Reset();
    FPixel = QPoint(x, y);
    State.Lines = QStringList{QStringLiteral("在此加入文字")};
    State.Font.Size = kNewTextSize;
}

void TTextDialog::Edit(TShapeObj* obj)
{
    if (!obj)
        return;
    FEditing = true;
    FObject.Reset(obj);
    State.Font = obj->Font();
    // The exact type test keeps subclasses of TDText out of this branch; they fall to the later
    // branches or to Text().
    if (typeid(*obj) == typeid(TDText)) {
        State.Lines = static_cast<TDText*>(obj)->Lines();
    } else if (auto* label = dynamic_cast<TDTextOnObj*>(obj);
               label && typeid(*obj) == typeid(TDTextOnObj)) {
        // A label shows its parent's text, and is empty once the parent is gone.
        const TShapeObj* parent = label->ParentObj.Get();
        State.Lines = QStringList{parent ? parent->Text() : QString()};
    } else if (auto* plane = dynamic_cast<TDPlaneDrawer*>(obj)) {
        // Multi-line texts are kept joined with CR LF, and splitting on it gives the memo's lines.
        State.Lines = plane->LabText().split(QStringLiteral("\r\n"));
    } else if (auto* button = dynamic_cast<TDButtonVisible*>(obj)) {
        State.Lines = button->UserText.split(QStringLiteral("\r\n"));
    } else {
        State.Lines = QStringList{obj->Text()};
    }
}

TShapeObj* TTextDialog::Object() const
{
    if (TShapeObj* obj = Resolve(FObject))
        return obj;
    // An object's own label is not in the page's list: it lives with its object.
    if (auto* label = dynamic_cast<TDTextOnObj*>(FObject.Get()))
        if (Resolve(label->ParentObj))
            return label;
    return nullptr;
}

void TTextDialog::Larger()
{
    State.Font.Size = RoundedSize(State.Font.Size * 1.1);
}

void TTextDialog::Smaller()
{
    State.Font.Size = RoundedSize(State.Font.Size * 0.9);
}

void TTextDialog::MathFont()
{
    State.Font.Name = QStringLiteral("Times New Roman");
    State.Font.Bold = false;
    State.Font.Italic = true;
    State.Font.Underline = false;
    State.Font.StrikeOut = false;
}

bool TTextDialog::Refresh()
{
    if (FEditing && !Object())
        Close();
    return !Closed();
}

void TTextDialog::Ok()
{
    TPage* page = Page();
    // Refresh closes an edit dialog whose object has gone, so Ok then writes nothing.
    if (Closed() || !page || !Refresh())
        return;
    TShapeObj* obj = Object();
    State.Lines = TypedLines(State.Lines);
    const QString memo = State.Lines.join(QStringLiteral("\r\n"));
    // A new text or an exact TDText takes the undo path; every other kind is changed in place.
    if (!obj || typeid(*obj) == typeid(TDText)) {
        THistory& history = Services().History();
        {
            BeginCommit();
            THistory::TSuspend suspend(history);
            if (obj) {
                // The static_cast relies on the exact typeid test above.
                static_cast<TDText*>(obj)->SetLines(State.Lines);
            } else {
                obj = new TDText(page, FPixel.x(), FPixel.y(), State.Lines);
                page->Add(obj);
                // The handle now holds the new text, so a second Ok would edit it rather than add
                // another.
                FObject.Reset(obj);
            }
            obj->SetFont(State.Font);
            obj->UpdateProperty();
        }
        RecordCommit(QStringLiteral("添加文本") + State.Lines.value(0));
    } else {
        BeginCommit();
        if (auto* plane = dynamic_cast<TDPlaneDrawer*>(obj))
            plane->SetLabText(memo);
        else if (auto* button = dynamic_cast<TDButtonVisible*>(obj)) {
            button->UserText = memo;
            // SetText gets true only when the list has a first object and that object is not
            // visible.
            button->SetText(!button->ObjList.empty() && button->ObjList.front() &&
                            !button->ObjList.front()->Visible());
        }
        obj->SetFont(State.Font);
        obj->UpdateProperty();
        // This branch records no undo step.
        MarkModifiedIfChanged();
    }
    page->Draw();
    Close();
}
