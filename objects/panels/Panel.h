#pragma once
// Page objects that live in screen space rather than in the 3D scene: a rectangle of
// window pixels (x right, y down) that takes clicks strictly inside it and rubber bands
// that cover one of its corners. TDPanel shows its DisplayText as a screen text node in
// one of the view's bitmap fonts; TDText shows lines of text, with the subscript and
// superscript markup of TDLabel, through a TDLabel instead.
//
// Measuring text needs a QGuiApplication (the font database).

#include "model/ShapeObj.h"

#include <QStringList>

class TDLabel;
class TGLHUDText;
struct TGLBitmapFont;

class TDPanel : public TShapeObj {
public:
    explicit TDPanel(TPage* owner, const std::type_info& cls = typeid(TDPanel));
    ~TDPanel() override;
    const char* ClassName() const override { return "TDPanel"; }

    TShapeObj* Hit(int x, int y) override;
    TShapeObj* hit(int lx, int ly, int rx, int ry) override;
    // Shows DisplayText (with a trailing "*" while the control object behind the panel is
    // selected) at the panel's corner, then UpdateFont.
    void UpdateProperty() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    bool IsPanel() const override { return true; }
    bool DefaultBrushIsWhite() const override { return true; }
    // A duplicate stands 5 pixels to the right and down.
    void MoveDuplicateAside() override;
    // Panels drag by the mouse's step in window pixels.
    TDragKind DragKind() const override { return TDragKind::ScreenPixels; }
    bool MoveByPixels(int dx, int dy) override;

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    virtual void SetLeft(int value);
    virtual void SetTop(int value);
    // Whether the control object behind the panel is selected (animation panels answer it).
    virtual bool CtrlObjSelected() const { return false; }
    // Picks the bitmap font by the font name, styles the text node with the font's colour
    // and size, and takes the panel's size from the text.
    virtual void UpdateFont();

    // Below the lowest panel of class T (or derived) that stands at the left (Left up to
    // 200): its Top + Height + 5; 35 when there is none. Of equal Tops the later counts.
    template <class T>
    static int CaculateTop(const TPage& page);
    // The width factor of the bitmap font: 1.3 for FontRoman, whose glyphs the text
    // measure underestimates, else 1.
    double WidthDiff() const;
    // A non-pickable text node under parent for further lines of a panel.
    TGLHUDText* LabCreate(TGLBaseSceneObject* parent, const QString& text);

    int Width = 0;
    int Height = 37;
    // The text node that shows DisplayText.
    TGLHUDText* L;
    bool Pickable = true;
    int ImageIndex = -1;
    // Stored and read back unchanged.
    QString Align;

private:
    static int LowestPanelTop(const TPage& page, bool (*isOfClass)(const TShapeObj*));
    const TGLBitmapFont& BitmapFont() const;

    int FLeft = 20;
    int FTop = 0;
    // Whether the text node shows the mark of a selected control object, and the pixels
    // the mark adds to Width. The mark follows the selection, which is not stored: the
    // panel stores the width of its text without it.
    bool FMarked = false;
    int FMarkWidth = 0;
};

// A text panel of lines. Its label paints the lines and decides its size; the panel's own
// text node stays empty.
class TDText : public TDPanel {
public:
    explicit TDText(TPage* owner, const std::type_info& cls = typeid(TDText));
    // A text at (pLeft, pTop) with the lines, named by the page's next free "文本n".
    TDText(TPage* owner, int pLeft, int pTop, const QStringList& pLines);
    ~TDText() override;
    const char* ClassName() const override { return "TDText"; }

    void SetFont(const TFont& value) override;
    TFont GetFont() const override;
    void SetVisible(bool value) override;
    // Takes the label's size and gives the label the font.
    void UpdateProperty() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    void SetLeft(int value) override;
    void SetTop(int value) override;

    const QStringList& Lines() const { return FLines; }
    // The lines of a text broken at CR LF, LF or CR: the program joins stored lines with
    // CR LF; a hand-written page or a pasted text may end them in LF or CR.
    static QStringList SplitLines(const QString& text);
    // DisplayText becomes the lines joined with CR LF; the label paints them.
    void SetLines(const QStringList& lines);
    int LineCount() const;

    // The painter of the lines, owned by the text.
    TDLabel* DLabel = nullptr;

private:
    // The older stored form of the lines: a child element "Lines" with one child element
    // per line, whose text is the line.
    QStringList ReadOlderLines() const;

    QStringList FLines;
};

template <class T>
int TDPanel::CaculateTop(const TPage& page)
{
    return LowestPanelTop(
        page, [](const TShapeObj* obj) { return dynamic_cast<const T*>(obj) != nullptr; });
}
