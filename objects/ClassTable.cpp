#include "objects/ClassTable.h"

#include "model/ClassFactory.h"
#include "objects/curves/Axes.h"
#include "objects/curves/Circle.h"
#include "objects/curves/Curve.h"
#include "objects/curves/ElementaryGraphs.h"
#include "objects/curves/FormulaPanel.h"
#include "objects/curves/Implicit.h"
#include "objects/panels/Caculate.h"
#include "objects/panels/Panel.h"
#include "objects/points/Line.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/points/TextOnObj.h"
#include "objects/points/Trace.h"

namespace {

template <class T>
TShapeObj* Create(TPage* page)
{
    return new T(page);
}

// In the order the names are tried. Each class adds its row when it is built; until
// then its elements are unknown to the page. The labels the label commands add to the
// page list are stored, so they are read back too.
constexpr TFactoryEntry kFactory[] = {
    {"TDTrace", Create<TDTrace>},
    {"TDLine", Create<TDLine>},
    {"TDCaculate", Create<TDCaculate>},
    {"TDText", Create<TDText>},
    {"TDMeasure", Create<TDMeasure>},
    {"TD2Trace", Create<TD2Trace>},
    {"T3DObj", Create<T3DObj>},
    {"TDExp", Create<TDExp>},
    {"TDPoint", Create<TDPoint>},
    {"TDTriAngFun", Create<TDTriAngFun>},
    {"TDLine2P", Create<TDLine2P>},
    {"TDSin", Create<TDSin>},
    {"TDTan", Create<TDTan>},
    {"TDCtg", Create<TDCtg>},
    {"TDCos", Create<TDCos>},
    {"TDAxe", Create<TDAxe>},
    {"TDCircle1P", Create<TDCircle1P>},
    {"TDCircle2P", Create<TDCircle2P>},
    {"TDPanel", Create<TDPanel>},
    {"TDCircle3P", Create<TDCircle3P>},
    {"TD3Y", Create<TD3Y>},
    {"TD3X", Create<TD3X>},
    {"TD3Z", Create<TD3Z>},
    {"TDLogLine", Create<TDLogLine>},
    {"TDExpLine", Create<TDExpLine>},
    {"TDMiExpLine", Create<TDMiExpLine>},
    {"TDCircleM", Create<TDCircleM>},
    {"TDTextOnObj", Create<TDTextOnObj>},
    {"TD2Curve", Create<TD2Curve>},
    {"TD2Edge", Create<TD2Edge>},
    {"TDPanelFormu", Create<TDPanelFormu>},
    {"TD2CurvePanel", Create<TDPanelFormu>},
    {"TDFunFx", Create<TDFunFx>},
};

} // namespace

void InstallObjectClasses()
{
    InstallObjCreators(kFactory);
}
