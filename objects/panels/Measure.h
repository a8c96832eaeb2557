#pragma once
// The base of measurements, variables and calculated values: a screen panel that shows
// "name=value" and whose value formulas of the page use under its variable name.
// Each class supplies the value through DataValue; the base turns it into the shown
// text, paints that into an image on a screen sprite, and refreshes it on every tick of
// the frame clock, painting again only when the shown text changed.
//
// Painting needs a QGuiApplication (the font database).

#include "objects/panels/Panel.h"

#include <QImage>

class TGLHUDSprite;

class TDMeasure : public TDPanel {
public:
    // Shown in place of a value that is not finite (a measure of a degenerate figure).
    static const QString NoValueText;

    explicit TDMeasure(TPage* owner, const std::type_info& cls = typeid(TDMeasure));
    ~TDMeasure() override;
    const char* ClassName() const override { return "TDMeasure"; }
    TObjectMenu PopupMenu() const override { return {QStringLiteral("PopupMenuMeasure"), {}}; }

    void SetFont(const TFont& value) override;
    // VarName "=" value UnitName: with a unit the value (radians) is shown in degrees;
    // rounded to Digit decimals, halves to even; -0 shows as 0.
    QString GetDisplayText() const override;
    // Stores the text and paints the shown text, which is always built from the value.
    // Nothing is painted while the page is read: the sources of a measurement may not be
    // read yet, and the page's draw pass paints it.
    void SetDisplayText(const QString& value) override;
    // Paints again when the shown text changed since the last painting.
    void Draw() override;
    void UpdateProperty() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    // The panel's bitmap-font sizing does not apply: the painted text gives the size.
    void UpdateFont() override {}
    bool IsMeasure() const override { return true; }
    QString ParamName() const override { return VarName; }
    QString AddNote() const override;

    // The value formulas see; every measurement class overrides it and keeps it in
    // StoredValue.
    virtual double DataValue() const;
    // The value that replaces VarName in the page's formula texts: DataValue.
    virtual double ParamValue() const { return DataValue(); }
    // The sprite's frame-clock handler: Draw.
    virtual void OnProgress(double deltaTime, double newTime);

    int Digit() const { return FDigit; }
    // Clamped to 0..15 decimals.
    void SetDigit(int value);

    // The painted image and how often it was painted.
    const QImage& Image() const;
    int RenderCount() const { return FRenderCount; }

    QString VarName;
    // "°" for the angle measurements, else empty.
    QString UnitName;
    bool ShowVarName = true;
    // The value at the last reading of DataValue.
    mutable double StoredValue = 0;
    // The text painted last.
    QString StoreDisplaytext;
    // Shows the painted text; owned by the measurement.
    TGLHUDSprite* GLHUDSprite;

private:
    void Render(const QString& shown);
    void CentreSprite();

    int FDigit = 2;
    int FRenderCount = 0;
};
