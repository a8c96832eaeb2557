#pragma once
// The text dialog "编辑文字": creates a screen text (TDText) at a pixel of the view, or
// edits the text and font of a text, an object's label, a plane's label or a show/hide
// button. The state is the memo's lines and font; the formatting buttons change the font.
//
// In edit mode the object is held as a weak handle: once it has gone (an undo, a
// deletion) the dialog closes and OK writes nothing.

#include "dialogs/Dialog.h"
#include "model/Types.h"

#include <QPoint>
#include <QStringList>

class TShapeObj;

struct TTextDialogState {
    QStringList Lines{QStringLiteral("ABCD")};
    TFont Font;
};

class TTextDialog : public TDialogPresenter {
public:
    static constexpr int kNewTextSize = 28;
    // The window's top-left corner lies this far right of and below the clicked pixel.
    static constexpr int kWindowOffset = 25;

    explicit TTextDialog(TDialogServices& services);

    TTextDialogState State;

    // A new text at the viewer pixel (x, y): the memo holds "在此加入文字" in size 28.
    void Add(int x, int y);
    // Where the window of a new text opens.
    QPoint WindowPos() const { return FPixel + QPoint(kWindowOffset, kWindowOffset); }
    // Edits obj's text and font (nothing for null).
    void Edit(TShapeObj* obj);
    bool Editing() const { return FEditing; }
    // The edited object while it is on the live page (a label while the object carrying
    // it is); null for a new text.
    TShapeObj* Object() const;

    // "字体增大" / "字体缩小": the size times 1.1 / 0.9, rounded.
    void Larger();
    void Smaller();
    // "数学字体": Times New Roman, italic only.
    void MathFont();

    // "确定": writes the memo into the object (or creates the text) and closes. In edit
    // mode with the object gone nothing is written.
    void Ok();
    // An edit dialog whose object has gone closes; true while it stays open.
    bool Refresh();

private:
    TShapeRef<TShapeObj> FObject;
    bool FEditing = false;
    QPoint FPixel;
};
