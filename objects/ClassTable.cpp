/*
 * Maps each class name that an object element can carry to a function that creates the matching
 * page object, and hands that table to the model's class factory. Every row points to an
 * instantiation of one creator template, so all rows share one function type and the table is a
 * compile-time constant array. Two pairs of names lead to one class each: TD2CurvePanel and
 * TDPanelFormu both make TDPanelFormu, and TDButton and TDButtonValue both make TDButtonValue.
 * Installing also gives TDPoint a maker for translated copies of a point, which builds a
 * TDPointTranslate.
 */
#include "objects/ClassTable.h"

#include "model/ClassFactory.h"
#include "objects/animation/Aminate.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/animation/AminateMore.h"
#include "objects/animation/Button.h"
#include "objects/calculus/Integrals.h"
#include "objects/calculus/Intervals.h"
#include "objects/constructions/ConstructedLines.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/Intersections.h"
#include "objects/constructions/SpaceLines.h"
#include "objects/constructions/SpacePoints.h"
#include "objects/curves/Axes.h"
#include "objects/curves/Circle.h"
#include "objects/curves/Conics.h"
#include "objects/curves/Curve.h"
#include "objects/curves/ElementaryGraphs.h"
#include "objects/curves/FormulaPanel.h"
#include "objects/curves/Implicit.h"
#include "objects/measures/AngleMeasures.h"
#include "objects/measures/Measurements.h"
#include "objects/panels/Caculate.h"
#include "objects/panels/Panel.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Line.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/points/TextOnObj.h"
#include "objects/points/Trace.h"
#include "objects/solids/Planes.h"
#include "objects/solids/Revolution.h"
#include "objects/solids/Solids.h"

namespace {

// One creator serves every class that can be constructed from a page pointer alone. A row names
// Create<T> for its class, so adding a class takes only its header and one row.
template <class T>
TShapeObj* Create(TPage* page)
{
    // Each call makes a new object, and the table holds no instances, so two elements of the same
    // class give two separate objects.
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
    {"TDYuanZhuiCurve", Create<TDYuanZhuiCurve>},
    {"TDTuoYuan", Create<TDTuoYuan>},
    {"TDShuangQiLine", Create<TDShuangQiLine>},
    {"TDPaoWuLine", Create<TDPaoWuLine>},
    {"TDAxe", Create<TDAxe>},
    {"TDCircle1P", Create<TDCircle1P>},
    {"TDCircle2P", Create<TDCircle2P>},
    {"TDInEqu", Create<TDInEqu>},
    {"TDPlaneLineLine", Create<TDPlaneLineLine>},
    {"TDPlanePointLine", Create<TDPlanePointLine>},
    {"TDPlaneNPoint", Create<TDPlaneNPoint>},
    {"TDPlanePointChuiLine", Create<TDPlanePointChuiLine>},
    {"TDPlaneJiFen", Create<TDPlaneJiFen>},
    {"TDPlaneCurve", Create<TDPlaneCurve>},
    {"TDPanel", Create<TDPanel>},
    {"TDCircle3P", Create<TDCircle3P>},
    {"TD3Y", Create<TD3Y>},
    {"TD3X", Create<TD3X>},
    {"TD3Z", Create<TD3Z>},
    {"TDLogLine", Create<TDLogLine>},
    {"TDExpLine", Create<TDExpLine>},
    {"TDMiExpLine", Create<TDMiExpLine>},
    {"TDPointFocus", Create<TDPointFocus>},
    {"TD2LineZhun", Create<TD2LineZhun>},
    {"TDParabola", Create<TDParabola>},
    {"TDBall", Create<TDBall>},
    {"TDCircleM", Create<TDCircleM>},
    {"TDCircleRotate", Create<TDCircleRotate>},
    {"TDRotateCubeByPoints", Create<TDRotateCubeByPoints>},
    {"TDRotateCubeByTrace", Create<TDRotateCubeByTrace>},
    {"TDTextOnObj", Create<TDTextOnObj>},
    {"TDImg", Create<TDImg>},
    {"TD2Curve", Create<TD2Curve>},
    {"TD2Edge", Create<TD2Edge>},
    {"TDPanelFormu", Create<TDPanelFormu>},
    {"TD2CurvePanel", Create<TDPanelFormu>},
    {"TDFunFx", Create<TDFunFx>},
    {"TDAminateCtrl", Create<TDAminateCtrl>},
    {"TDVar", Create<TDVar>},
    {"TDAminate", Create<TDAminate>},
    {"TDAminateRotate", Create<TDAminateRotate>},
    {"TDAminateRotateCube", Create<TDAminateRotateCube>},
    {"TDAminateTrace", Create<TDAminateTrace>},
    {"TDAminateVisible", Create<TDAminateVisible>},
    {"TDAminateColor", Create<TDAminateColor>},
    {"TDAminateMove", Create<TDAminateMove>},
    {"TDAminateGlobal", Create<TDAminateGlobal>},
    {"TDButtonVisible", Create<TDButtonVisible>},
    {"TDButtonAminateCtrl", Create<TDButtonAminateCtrl>},
    {"TDButtonValue", Create<TDButtonValue>},
    // Older pages name value buttons by their base class.
    {"TDButton", Create<TDButtonValue>},
    {"TDPointMiddle", Create<TDPointMiddle>},
    {"TDPointOnTrace", Create<TDPointOnTrace>},
    {"TDPointOnLine", Create<TDPointOnLine>},
    {"TDPointTranslate", Create<TDPointTranslate>},
    {"TDPointChuiZuToLine", Create<TDPointChuiZuToLine>},
    {"TDPointChuiZuToFace", Create<TDPointChuiZuToFace>},
    {"TDPointReflect", Create<TDPointReflect>},
    {"TDLinePenFen", Create<TDLinePenFen>},
    {"TD2LineK", Create<TD2LineK>},
    {"TDSpring", Create<TDSpring>},
    {"TDPointLineLine", Create<TDPointLineLine>},
    {"TDPointCircleQie", Create<TDPointCircleQie>},
    {"TD2PointCircleLine", Create<TD2PointCircleLine>},
    {"TD2PointCircleCircle", Create<TD2PointCircleCircle>},
    {"TDAng", Create<TDAng>},
    {"TDMeasureLine", Create<TDMeasureLine>},
    {"TDK", Create<TDK>},
    {"TDd", Create<TDd>},
    {"TDMeasureCircle", Create<TDMeasureCircle>},
    {"TDxyz", Create<TDxyz>},
    {"TDAng2L", Create<TDAng2L>},
    {"TDAng2F", Create<TDAng2F>},
    {"TDAngFL", Create<TDAngFL>},
    {"TDAngLab", Create<TDAngLab>},
    {"TDCube", Create<TDCube>},
    {"TDAnnulus", Create<TDAnnulus>},
    {"TDCylinder", Create<TDCylinder>},
    {"TDSphere", Create<TDSphere>},
    {"TDLengZhui", Create<TDLengZhui>},
    {"TDFace12", Create<TDFace12>},
    {"TDFace20", Create<TDFace20>},
    {"TDPointCaculate", Create<TDPointCaculate>},
    {"TDTraceBezier", Create<TDTraceBezier>},
    {"TDPointLinePlane", Create<TDPointLinePlane>},
    {"TDPointRotate", Create<TDPointRotate>},
    {"TDPointChuiZuOnLine", Create<TDPointChuiZuOnLine>},
    {"TDPointLineTrace", Create<TDPointLineTrace>},
    {"TDPoint2Trace", Create<TDPoint2Trace>},
    {"TDTraceReflect", Create<TDTraceReflect>},
    {"TDLinePingXing", Create<TDLinePingXing>},
    {"TDPointZhongXing", Create<TDPointZhongXing>},
};

} // namespace

void InstallObjectClasses()
{
    // The whole array is passed, so the row order above is the order the factory receives.
    InstallObjCreators(kFactory);
    // The maker receives the page, the point to copy, the offsets dx, dy and dz, and two vector
    // objects. The lambda captures nothing, so it stays usable after this function returns.
    TDPoint::InstallTranslatedPointMaker([](TPage& page, TDPoint& source, double dx, double dy,
                                            double dz, TShapeObj* VectorA,
                                            TShapeObj* VectorB) -> TDPoint* {
        // The translated copy is built on the given page from the source point and the three
        // offsets.
        auto* copy = new TDPointTranslate(&page, &source, dx, dy, dz);
        // The first vector goes through its setter, while the second is reset directly.
        // dynamic_cast gives null for a VectorB that is not a TDPoint, or is null, so Vector2 is
        // then reset with null.
        copy->SetVector1(VectorA);
        copy->Vector2.Reset(dynamic_cast<TDPoint*>(VectorB));
        // The copy is drawn once before the caller gets it back.
        copy->Draw();
        return copy;
    });
}
