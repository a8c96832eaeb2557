#pragma once
// Two panels that show equations as screen text.
//
// The formula panel of a function graph: its equations as screen text, one line for
// cartesian and polar curves, two or three lines held together by a brace (and an
// optional range line) for parametric curves.

#include "model/ShapeRef.h"
#include "objects/panels/Panel.h"

class TD2Curve;
class TDTrace;

class TDPanelFormu : public TDPanel {
public:
    explicit TDPanelFormu(TPage* owner, const std::type_info& cls = typeid(TDPanelFormu));
    ~TDPanelFormu() override;
    const char* ClassName() const override { return "TDPanelFormu"; }

    void Draw() override { UpdateProperty(); }
    void UpdateProperty() override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // Lays out pLabNum lines (1 to 3) of ADCurve's equations.
    void UpdatePanel(int pLabNum, TD2Curve* ADCurve);
    // Places, scales and colours the lines and takes the hit box from them.
    void LabReAlign();

    TShapeRef<TD2Curve> DCurve;
    int LabNum = 0;
    bool ShowAsValue = false;
    bool ShowFanWei = false;
    TGLHUDText* LabKeHao = nullptr;
    TGLHUDText* LabY = nullptr;
    TGLHUDText* LabZ = nullptr;
    TGLHUDText* LabFanWei = nullptr;

private:
    // Font colour and L's scale for a further line, at (Left + dx, Top + dy).
    void PlaceLine(TGLHUDText* line, double dx, double dy);
    int TextWidth(const TGLHUDText* line) const;
};

// The equation panel of a line, circle, conic or elementary graph: its equation from the
// object's current position, shown anew in every pass and on every frame-clock tick.
class TDFunFx : public TDPanel {
public:
    explicit TDFunFx(TPage* owner, const std::type_info& cls = typeid(TDFunFx));
    // The panel of pLine, named after it.
    TDFunFx(TPage* owner, TDTrace* pLine);
    const char* ClassName() const override { return "TDFunFx"; }

    void Draw() override;
    void UpdateProperty() override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    virtual void OnProgress(double deltaTime, double newTime);

    // The equation of FunLine into the display text; other objects leave it as it was.
    void UpdateDisplayText();

    TShapeRef<TDTrace> FunLine;
};
