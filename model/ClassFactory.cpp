#include "ClassFactory.h"

#include "Caculate.h"
#include "Line.h"
#include "Line2P.h"
#include "Panel.h"
#include "Point.h"
#include "Trace.h"
#include "objects/Axes.h"
#include "objects/Circle.h"
#include "objects/Curve.h"
#include "objects/ElementaryGraphs.h"
#include "objects/FormulaPanel.h"
#include "objects/TextOnObj.h"

#include <algorithm>
#include <iterator>

namespace {

template <class T>
TShapeObj* Create(TPage* page)
{
    return new T(page);
}

struct TFactoryEntry {
    std::string_view Name;
    TObjCreator Create;
};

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
    {"TDPanelFormu", Create<TDPanelFormu>},
    {"TD2CurvePanel", Create<TDPanelFormu>},
    {"TDFunFx", Create<TDFunFx>},
};

} // namespace

TObjCreator FindObjCreator(std::string_view name)
{
    const auto* entry =
        std::ranges::find(kFactory, name, [](const TFactoryEntry& e) { return e.Name; });
    return entry == std::end(kFactory) ? nullptr : entry->Create;
}
