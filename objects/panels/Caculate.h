#pragma once
// Calculated values, and the substitution of a page's variables into formula texts.
//
// A formula names the page's measurements and variables (the Param list) by their
// variable names and may use "π"; before it is evaluated (formula/Formula.h) the names are
// replaced by the current values (formula/Substitution.h).

#include "objects/panels/Measure.h"

#include <span>

class TDCaculate : public TDMeasure {
public:
    explicit TDCaculate(TPage* owner, const std::type_info& cls = typeid(TDCaculate));
    TDCaculate(TPage* owner, const QString& AVarName, const QString& AFormu, int ADigit);
    const char* ClassName() const override { return "TDCaculate"; }

    // Sets the display text to the formula and Text to "计算" VarName "=" Formu.
    void UpdateProperty() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    // Formu over the page's other variables, computed at every reading; 0 when Formu is
    // empty or fails (a formula that names its own value fails: that name is not replaced).
    double DataValue() const override;
    // StoredValue, so calculated values never evaluate each other.
    double ParamValue() const override { return StoredValue; }

    // --- formula texts of a page
    // AExpression with "π" and every variable of the page's Param list replaced, except
    // the one named NoReplaceVarName, by its ParamValue (a calculated value by its
    // StoredValue, so calculated values never evaluate each other).
    static QString CaculateALLParamStr(const TPage& page, const QString& AExpression,
                                       const QString& NoReplaceVarName);
    // The same with every variable of one of the names left out.
    static QString CaculateALLParamStr(const TPage& page, const QString& AExpression,
                                       std::span<const QString> leftOut);
    // CaculateALLParamStr with nothing left out, then EvalFormula.
    static bool CaculateALLParam(const TPage& page, const QString& AExpression,
                                 double& ResultValue);
    // AExpression names one of the page's variables, so its value may change as they do.
    static bool HasAminateVar(const TPage& page, const QString& AExpression);

    QString Formu;
    // The display text shows the formula too (not stored).
    bool ShowFormu = true;
};
