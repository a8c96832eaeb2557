#pragma once
// The name label a point, a line or a curve carries: a text sprite next to its
// parent, placed by the parent's kind whenever the parent moves, and dragged by the
// user (which changes only the parent's label offset LabPos and place LabK).
// A parent's own label is not on the page list and is never stored; the label
// commands may add further labels to the page list.

#include "model/Label.h"
#include "model/ShapeObj.h"

class TDPoint;

class TDTextOnObj : public TShapeObj, public TNameLabel {
public:
    // The label of pTrace. pText and ak are accepted for the callers' sake and not used.
    TDTextOnObj(TShapeObj* pTrace, bool AHUD, const QString& pText, double ak,
                const std::type_info& cls = typeid(TDTextOnObj));
    // A label of the page list being read: XMLRead binds it to its parent.
    explicit TDTextOnObj(TPage* owner, const std::type_info& cls = typeid(TDTextOnObj));
    // The label of a parent made earlier without one (TDTrace makes its label on first
    // need): it is what the first constructor would have made then, before the parent
    // styled it, on a page with no labels on its list and, with onBlack, a black
    // background. The parent was already styled (StyleParent) and is left alone.
    static TDTextOnObj* MadeLate(TShapeObj& parent, bool onBlack);
    // What making a label does to its parent: the label font and a black pen.
    static void StyleParent(TShapeObj& parent);
    ~TDTextOnObj() override;
    const char* ClassName() const override { return "TDTextOnObj"; }

    // The painter; its sprite's ShapeItem is this label.
    TDLabel* DLabel;
    bool FHUD;
    // The point, line or curve the label belongs to.
    TShapeRef<TShapeObj> ParentObj;

    // Placed by the parent, which chooses the step for its kind (TShapeObj::PlaceLabel).
    void Draw() override;
    // Places the label; its image needs no repainting, since the painter repaints
    // whenever its text or font changes.
    void UpdateProperty() override;
    // The drag step to a window pixel, chosen by the parent the same way
    // (TShapeObj::DragLabel); marks the page modified.
    void CloseTo(int mx, int my) override;
    TShapeObj* Hit(int x, int y) override;
    // Labels on the page list are stored with their parent's index and their text.
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    // While on the page list: valid as long as its parent is.
    bool Valid() override;
    using TShapeObj::Valid;

    void SetFont(const TFont& value) override;
    void SetDisplayText(const QString& value) override;
    void SetSelected(bool value) override; // a label is never shown selected
    void SetVisible(bool value) override;
    bool Pickable() const { return FPickable; }
    void SetPickable(bool value);

    // Labels are picked after points and panels, before lines and curves, and follow
    // the mouse themselves when dragged.
    TPickLayer PickLayer() const override { return TPickLayer::Label; }
    TDragKind DragKind() const override { return TDragKind::Label; }

    // The placing steps; each does nothing unless the parent is of its kind.
    void DrawOnPointLab() override;
    void DrawOnLineLab() override;
    void DrawOnTraceLab() override;
    // Hands a position to the painter: window pixels when isHUDPosition, else a
    // position in the frame of the page's object group, projected to the window.
    void UpdateLabelPosition(const TVector4f& APosition, bool isHUDPosition);
    // (P - A) / (B - A) on the axis along which B - A is longest (x before y before z);
    // 0 when A and B coincide.
    static double GetK(const TVector4f& P, const TVector4f& A, const TVector4f& B);

    // Where the label was last placed (for tests and the drag steps).
    TVector4f FLabePosition;
    TVector4f FPointPosition;
    TVector4f va, vb;
    double Labk = 0;

private:
    // The drag steps; the parent chooses the one of its kind, and each does nothing
    // unless the parent is of its kind.
    void CloseToPoint(int mx, int my) override;
    void CloseToLine(int mx, int my) override;
    // A label dragged onto the last sample gets a LabK just below 1 that still rounds to
    // that sample (LabK 1 is not drawn), so it stays on the curve.
    void CloseToTrace(int mx, int my) override;
    // Puts the label at the point's position plus its offset, kept within 0.8.
    void PlaceAtPoint(TDPoint& point);
    // The camera's position in the frame of the drawing root.
    TVector4f CameraPosition() const;

    bool FPickable = true;
};
