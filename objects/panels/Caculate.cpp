#include "objects/panels/Caculate.h"

#include "formula/Formula.h"
#include "formula/Substitution.h"
#include "model/Page.h"

#include <algorithm>
#include <numbers>

TDCaculate::TDCaculate(TPage* owner, const std::type_info& cls) : TDMeasure(owner, cls) {}

TDCaculate::TDCaculate(TPage* owner, const QString& AVarName, const QString& AFormu, int ADigit)
    : TDCaculate(owner)
{
    VarName = AVarName;
    Formu = AFormu;
    SetDigit(ADigit);
}

double TDCaculate::DataValue() const
{
    double value = 0;
    if (!Formu.isEmpty())
        EvalFormula(CaculateALLParamStr(*Owner(), Formu, VarName), value);
    StoredValue = value;
    return value;
}

void TDCaculate::UpdateProperty()
{
    if (ShowVarName)
        SetDisplayText(VarName + u'=' + (ShowFormu ? Formu + u'=' : QString()));
    SetText(QStringLiteral("计算") + VarName + u'=' + Formu);
    TDMeasure::UpdateProperty();
}

void TDCaculate::XMLRead()
{
    TDMeasure::XMLRead();
    Formu = ReadKey(QStringLiteral("Formu"));
}

void TDCaculate::XMLWrite(pugi::xml_node root)
{
    TDMeasure::XMLWrite(root);
    WriteString(QStringLiteral("Formu"), Formu);
}

namespace {

// The names formulas of the page may use, indexed once for a pass (TPage::Shared): "π",
// then the variables of the Param list that are measurements, in order, by their
// VarName; and the ParamName of every entry of the list.
struct TPageVariables {
    explicit TPageVariables(const TPage& page)
    {
        Substituted.Add(TFormulaText::PiName);
        Measures.push_back(nullptr);
        for (const TShapeObj* obj : page.Param) {
            if (!obj)
                continue;
            Named.Add(obj->ParamName());
            if (const auto* measure = dynamic_cast<const TDMeasure*>(obj)) {
                Substituted.Add(measure->VarName);
                Measures.push_back(measure);
            }
        }
    }

    TFormulaNames Substituted;
    // The measurement of each number of Substituted (null for "π").
    std::vector<const TDMeasure*> Measures;
    TFormulaNames Named;
};

} // namespace

QString TDCaculate::CaculateALLParamStr(const TPage& page, const QString& AExpression,
                                        const QString& NoReplaceVarName)
{
    return CaculateALLParamStr(page, AExpression, std::span<const QString>(&NoReplaceVarName, 1));
}

QString TDCaculate::CaculateALLParamStr(const TPage& page, const QString& AExpression,
                                        std::span<const QString> leftOut)
{
    const std::shared_ptr<const TPageVariables> variables = page.Shared<TPageVariables>();
    // A value is asked for only where its name stands in the text.
    return TFormulaText::SubstituteAll(
        AExpression, variables->Substituted, [&](int number) -> std::optional<double> {
            const TDMeasure* measure = variables->Measures[std::size_t(number)];
            if (!measure)
                return std::numbers::pi;
            if (std::ranges::find(leftOut, measure->VarName) != leftOut.end())
                return std::nullopt;
            return measure->ParamValue();
        });
}

bool TDCaculate::CaculateALLParam(const TPage& page, const QString& AExpression,
                                  double& ResultValue)
{
    return EvalFormula(CaculateALLParamStr(page, AExpression, QString()), ResultValue);
}

bool TDCaculate::HasAminateVar(const TPage& page, const QString& AExpression)
{
    return TFormulaText::ExpressionUsesAny(AExpression, page.Shared<TPageVariables>()->Named);
}
