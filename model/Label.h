#pragma once
// The painter of an object's text on the view: it paints a point name (digits as a
// subscript) or lines of text with a small markup (#sub# and \sup\) into an image,
// shows the image on a screen sprite, and answers hits by its screen rectangle.
// It paints again only when its text, items or font change; moving it only moves
// its sprite.
//
// Painting needs a QGuiApplication (the font database).
//
// Also the steps by which a name label stands by the object it belongs to
// (TNameLabel): the object chooses the step for its kind.

#include "model/Types.h"
#include "scene/GLHUD.h"

#include <QImage>
#include <QStringList>

class TShapeObj;

class TDLabel {
public:
    // A screen sprite under the owner page's line group; hits and picking answer AOwner.
    TDLabel(TShapeObj* AOwner, bool Hud);
    ~TDLabel();
    TDLabel(const TDLabel&) = delete;
    TDLabel& operator=(const TDLabel&) = delete;

    TShapeObj* Owner() const { return FOwner; }
    TGLHUDSprite* GLSprite() const { return FSprite; }

    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& font); // paints again when the font differs
    const QStringList& Items() const { return FItems; }
    void SetItems(const QStringList& items); // LabelType "Items"; paints when changed
    QString PointLabel() const { return FPointLabel; }
    void SetPointLabel(const QString& name); // LabelType "PointLabel"; paints when changed
    QString SimpleText() const { return FSimpleText; }
    void SetSimpleText(const QString& text); // the single item
    // "PointLabel" or "Items": which painter ReDraw uses.
    QString LabelType;
    // Paints again now, with the painter LabelType names.
    void ReDraw();

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    void SetLeft(int left);
    void SetTop(int top);
    int Width() const { return FWidth; }
    int height() const { return FHeight; }
    // Centre on the screen, in window pixels.
    TVector4f Position() const { return FPosition; }
    void SetPosition(const TVector4f& v);
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);

    // The owner when the label is visible and (Hitx, Hity) lies strictly inside it.
    TShapeObj* Hit(int Hitx, int Hity) const;

    // The last painted image (tests look at it) and how often it was painted.
    const QImage& Image() const;
    int PaintCount() const
    {
        const_cast<TDLabel*>(this)->PaintDeferred();
        return FPaintCount;
    }
    // Paints the image now if it is still owed (the sprite asks for it when it is first
    // drawn; tests and callers that need the pixels ask through Image()).
    void PaintDeferred();

private:
    void PaintPointLabel();
    void PaintItems();
    // The images of the two painters, as the text, font and size now are.
    QImage PointLabelImage() const;
    QImage ItemsImage() const;
    void ShowImage(const QImage& image, int spriteWidth);
    void CentreSprite();
    // Puts the painting off until the image is first asked for (the size is known
    // already, so hits and placing work); false while the owed painting runs.
    bool Defer();

    TShapeObj* FOwner;
    TGLHUDSprite* FSprite;
    TFont FFont;
    QStringList FItems;
    QString FPointLabel;
    QString FSimpleText;
    int FLeft = 20;
    int FTop = 50;
    int FWidth = 0;
    int FHeight = 0;
    TVector4f FPosition;
    bool FVisible = true;
    int FPaintCount = 0;
    bool FDeferred = false;
    bool FPaintingNow = false;
};

// A name label as the object it stands by sees it: the placing and dragging steps for
// each way an object carries its label (by a point, along a line, at a sample of a
// curve). The object chooses the step (TShapeObj::PlaceLabel, TShapeObj::DragLabel), so
// the label never asks its parent for its class.
class TNameLabel {
public:
    // Beside a point, at the point's offset LabPos (world units).
    virtual void DrawOnPointLab() = 0;
    // At the line's place LabK between its ends, plus LabPos (world units).
    virtual void DrawOnLineLab() = 0;
    // At the curve's sample LabK, plus LabPos (window pixels).
    virtual void DrawOnTraceLab() = 0;
    // The drag steps to a window pixel, for the same three ways.
    virtual void CloseToPoint(int mx, int my) = 0;
    virtual void CloseToLine(int mx, int my) = 0;
    virtual void CloseToTrace(int mx, int my) = 0;

protected:
    ~TNameLabel() = default;
};

// The text as the Symbol font shows it: its Latin letters are the Greek letters the
// Symbol encoding puts at their codes (a -> α, q -> θ, W -> Ω); other characters stay.
QString SymbolToGreek(const QString& text);
