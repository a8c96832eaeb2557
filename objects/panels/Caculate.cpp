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

QString TDCaculate::CaculateALLParamStr(const TPage& page, const QString& AExpression,
                                        const QString& NoReplaceVarName)
{
    QList<TFormulaParam> params{{TFormulaText::PiName, std::numbers::pi}};
    for (const TShapeObj* obj : page.Param) {
        const auto* measure = dynamic_cast<const TDMeasure*>(obj);
        if (!measure || measure->VarName == NoReplaceVarName)
            continue;
        params.append({measure->VarName, measure->ParamValue()});
    }
    return TFormulaText::SubstituteAll(AExpression, params);
}

bool TDCaculate::CaculateALLParam(const TPage& page, const QString& AExpression,
                                  double& ResultValue)
{
    return EvalFormula(CaculateALLParamStr(page, AExpression, QString()), ResultValue);
}

bool TDCaculate::HasAminateVar(const TPage& page, const QString& AExpression)
{
    return std::ranges::any_of(page.Param, [&](const TShapeObj* obj) {
        return TFormulaText::ExpressionUsesParam(AExpression, obj->ParamName());
    });
}
