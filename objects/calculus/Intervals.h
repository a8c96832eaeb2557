#pragma once
// The interval mark: a solution set of an inequality drawn on the x axis the way it is
// drawn in class. A bracket-shaped polyline stands above the axis from the left end to
// the right end, with a small ring at each finite end, filled for a closed end ("≤") and
// hollow for an open one; an end at infinity is a horizontal arm running off to its side.
// The ends are formula texts over the page's variables, so a mark follows an animated
// variable. The text form, as an inequality (-2≤x<3) or as an interval ([-2,3)), is shown
// by a screen panel the mark refers to; the mark only uses the panel while it is on the
// page.
//
// The mark drags by screen pixels: up and down moves the bracket, sideways stretches the
// arm of an infinite end, never below one world unit.

#include "model/ShapeObj.h"
#include "model/ShapeRef.h"

class TDAxe;
class TDPanel;
class TGLDisk;
class TGLLines;

class TDInEqu : public TShapeObj {
public:
    explicit TDInEqu(TPage* owner, const std::type_info& cls = typeid(TDInEqu));
    ~TDInEqu() override;
    const char* ClassName() const override { return "TDInEqu"; }

    void Draw() override;
    // The text form (see the class's prose): of the formulas, or with ShowAsValue of the
    // values to 2 decimals.
    QString GetDisplayText() const override;
    // Evaluates the ends and lays out the bracket, the rings and the panel's text.
    void UpdateProperty() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    // A drag reshapes the mark alone: up and down moves the bracket, sideways stretches
    // the arm of an infinite end. The press says where the drag starts.
    TDragKind DragKind() const override { return TDragKind::Reshape; }
    TPressAnswer TakePress(int x, int y, bool leftButton) override;
    void CloseTo(int mx, int my) override;

    // The axis system the mark belongs to; the dialog binds it (nothing is drawn from it).
    void attachAxe(TDAxe* axe);
    // The panel while it is on the page.
    TDPanel* ListedPanel() const;

    // The relation of a closed end.
    static const QString kClosed;

    TShapeRef<TDAxe> AXE;
    TShapeRef<TDPanel> DispPanel;
    double HeightValue = 0.8;
    QString InEquL, InEquR;
    bool LeftInfinite = false;
    bool RightInfinite = false;
    // The text form is an interval (true) or an inequality (false).
    bool QiJian = false;
    bool ShowAsValue = false;
    double WidthValue = 4.5;
    double x1 = 0, x2 = 0;
    QString x1Str = QStringLiteral("-2");
    QString x2Str = QStringLiteral("3");

    // --- scene nodes, owned by the mark
    TGLLines* Line;
    TGLDisk* RingL1;
    TGLDisk* RingR1;
    // The white inner disks of an open end, children of the rings.
    TGLDisk* RingL2;
    TGLDisk* RingR2;

private:
    double EvalEnd(const QString& text) const;
    TGLDisk* MakeRing();

    // The pixel the drag has reached; its x stays while an arm is held at its shortest,
    // until the mouse comes back past it.
    int FDragX = 0;
    int FDragY = 0;
};
