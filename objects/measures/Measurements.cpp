/*
 * Computes the figure's measurements: angles, line lengths, slopes and inclinations, distances,
 * circle quantities and point coordinates. Each class holds its sources in TShapeRef fields and
 * computes its value in DataValue, recording it in StoredValue through Keep. TDMeasure turns that
 * value into the shown text and into what formulas see. An unset source reference gives 0, while a
 * set source that SourcesExist rejects gives NaN, which the base shows as its no-value text.
 * Constructors build Text and VarName from the source names, XMLWrite stores the references and
 * kind under keys, and XMLRead restores them under the same keys.
 */
#include "objects/measures/Measurements.h"

#include "model/Page.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/Geometry.h"
#include "objects/curves/Circle.h"
#include "objects/points/Line.h"
#include "objects/points/Point.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// 65280: green.
constexpr TColor kAngleBrush = 65280;
// NaN is not finite, so TDMeasure's display text shows NoValueText in place of a number and leaves
// out the unit.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

const QString kLine = QStringLiteral("Line");
const QString kValueType = QStringLiteral("ValueType");
const QString kModeNumbered = QStringLiteral("a1a2a3");
const QString kModeGreek = QStringLiteral("角");

// Keeps the value as the one formulas last saw, and gives it.
double Keep(double& stored, double value)
{
    // StoredValue is mutable, so const DataValue methods may record the value through this.
    stored = value;
    return value;
}

// The distance from p to the infinite line through a along d; nothing without a direction.
std::optional<double> DistanceToLine(const TVec3d& p, const TVec3d& a, const TVec3d& d)
{
    // A direction of no length has no unit vector, so the caller must supply its own fallback.
    const auto u = d.Unit();
    if (!u)
        return std::nullopt;
    const TVec3d v = p - a;
    // Subtracts the projection of v onto the direction, leaving its perpendicular part. For
    // p=(4,3,0), a=(0,0,0) and d=(2,0,0): u=(1,0,0), v·u=4, and v−(4,0,0)=(0,3,0) has length 3.
    return (v - *u * v.Dot(*u)).Length();
}

} // namespace

// --- TDAng

TDAng::TDAng(TPage* owner, TDPoint* pPoint1, TDPoint* pCenterPoint, TDPoint* pPoint3,
             const std::type_info& cls)
    : TDMeasure(owner, cls), Point1(pPoint1), CenterPoint(pCenterPoint), Point3(pPoint3)
{
    // The value is in radians; with a unit set, the base converts it to degrees for display.
    UnitName = MeasureKind::Degree;
    if (pPoint1 && pCenterPoint && pPoint3) {
        SetPenColor(clRed);
        // For points A, B and C this gives "∠ABC", which also becomes the variable name formulas
        // use.
        SetText(QStringLiteral("∠") + pPoint1->Text() + pCenterPoint->Text() + pPoint3->Text());
        VarName = Text();
        ShowVarName = true;
        SetDisplayText(Text());
        SetBrushColor(kAngleBrush);
    }
}

double TDAng::DataValue() const
{
    const TDPoint* a = Point1.Get();
    const TDPoint* c = CenterPoint.Get();
    const TDPoint* b = Point3.Get();
    if (!SourcesExist({a, c, b}))
        return Keep(StoredValue, a && c && b ? kNoValue : 0);
    const TVec3d centre(c->Position());
    // Coincident points make no angle.
    const auto angle = AngleBetween(TVec3d(a->Position()) - centre, TVec3d(b->Position()) - centre);
    // AngleBetween gives nothing when a leg has no length, and that shows as no value.
    return Keep(StoredValue, angle.value_or(kNoValue));
}

void TDAng::UpdateProperty()
{
    // The unit is set again before the base refreshes, so the angle is always shown in degrees.
    UnitName = MeasureKind::Degree;
    TDMeasure::UpdateProperty();
}

bool TDAng::Valid()
{
    return TDMeasure::Valid() && Valid(Point1) && Valid(CenterPoint) && Valid(Point3);
}

void TDAng::XMLWrite(pugi::xml_node root)
{
    TDMeasure::XMLWrite(root);
    WriteReference(QStringLiteral("Point1"), Point1.Get());
    WriteReference(QStringLiteral("CenterPoint"), CenterPoint.Get());
    WriteReference(QStringLiteral("Point3"), Point3.Get());
}

void TDAng::XMLRead()
{
    TDMeasure::XMLRead();
    // Keys must match those written in XMLWrite, or the references come back unset.
    Point1.Reset(ReadPointerKey<TDPoint>(QStringLiteral("Point1")));
    CenterPoint.Reset(ReadPointerKey<TDPoint>(QStringLiteral("CenterPoint")));
    Point3.Reset(ReadPointerKey<TDPoint>(QStringLiteral("Point3")));
}

// --- TDMeasureLine

TDMeasureLine::TDMeasureLine(TPage* owner, TDLine* pLine, const QString& pValueType,
                             const std::type_info& cls)
    : TDMeasure(owner, cls), FLine(pLine), ValueType(pValueType)
{
    // Without a line nothing is named, and DataValue gives 0.
    if (!pLine)
        return;
    SetText(pLine->Text() + pValueType);
    ShowVarName = true;
    // A length is named after the line itself; slope and inclination ask the page for a free name
    // ("k" plus the line's name, or a Greek letter). Any other kind leaves VarName unchanged.
    if (pValueType == MeasureKind::Length)
        VarName = pLine->Text();
    else if (pValueType == MeasureKind::Slope)
        VarName = owner->GiveVarName(QStringLiteral("k") + pLine->Text(), kModeNumbered);
    else if (pValueType == MeasureKind::Inclination)
        VarName = owner->GiveVarName(QString(), kModeGreek);
}

double TDMeasureLine::LineValue(const TDLine& line, const QString& kind)
{
    if (kind == MeasureKind::Length)
        return line.GetLength();
    if (kind == MeasureKind::Slope)
        return line.k();
    if (kind == MeasureKind::Inclination)
        return line.getAng();
    // An unknown kind measures 0 rather than no value.
    return 0;
}

double TDMeasureLine::DataValue() const
{
    const TDLine* line = FLine.Get();
    if (!line)
        return Keep(StoredValue, 0);
    if (!SourcesExist({line}))
        return Keep(StoredValue, kNoValue);
    return Keep(StoredValue, LineValue(*line, ValueType));
}

void TDMeasureLine::Draw()
{
    // Only the inclination is converted from radians to degrees. Setting the unit here on each
    // draw follows any change of ValueType.
    UnitName = ValueType == MeasureKind::Inclination ? MeasureKind::Degree : QString();
    if (Visible())
        TDMeasure::Draw();
}

bool TDMeasureLine::Valid()
{
    return TDMeasure::Valid() && Valid(FLine);
}

void TDMeasureLine::XMLWrite(pugi::xml_node root)
{
    TDMeasure::XMLWrite(root);
    WriteReference(kLine, FLine.Get());
    WriteString(kValueType, ValueType);
}

void TDMeasureLine::XMLRead()
{
    TDMeasure::XMLRead();
    FLine.Reset(ReadPointerKey<TDLine>(kLine));
    ValueType = ReadKey(kValueType);
    // Setting the unit at read time makes the first display text correct before any Draw.
    UnitName = ValueType == MeasureKind::Inclination ? MeasureKind::Degree : QString();
}

// --- TDK

TDK::TDK(TPage* owner, const std::type_info& cls) : TDMeasure(owner, cls) {}

double TDK::DataValue() const
{
    const TDLine* line = FLine.Get();
    if (!line)
        return Keep(StoredValue, 0);
    if (!SourcesExist({line}))
        return Keep(StoredValue, kNoValue);
    // Shares TDMeasureLine's computation. Only the unit handling in Draw differs.
    return Keep(StoredValue, TDMeasureLine::LineValue(*line, ValueType));
}

void TDK::Draw()
{
    // Its inclination is shown in radians: no unit.
    UnitName.clear();
    if (Visible())
        TDMeasure::Draw();
}

bool TDK::Valid()
{
    return TDMeasure::Valid() && Valid(FLine);
}

void TDK::XMLWrite(pugi::xml_node root)
{
    TDMeasure::XMLWrite(root);
    WriteReference(kLine, FLine.Get());
    WriteString(kValueType, ValueType);
}

void TDK::XMLRead()
{
    TDMeasure::XMLRead();
    FLine.Reset(ReadPointerKey<TDLine>(kLine));
    // No unit is set here; Draw clears it before every painting.
    ValueType = ReadKey(kValueType);
}

// --- TDd

TDd::TDd(TPage* owner, TDPoint* APoint, TShapeObj* AObj, const std::type_info& cls)
    : TDMeasure(owner, cls), FPoint(APoint), FObj(AObj)
{
    if (!APoint || !AObj)
        return;
    // Between two points A and B, VarName is "AB" and no new name is asked of the page.
    if (dynamic_cast<TDPoint*>(AObj)) {
        VarName = APoint->Text() + AObj->Text();
        SetText(VarName + QStringLiteral("距离"));
        return;
    }
    // Any other target gets a free "d" name, and the text names a line target as a line.
    VarName = owner->GiveVarName(QStringLiteral("d"), kModeNumbered);
    const QString to =
        dynamic_cast<TDLine*>(AObj) ? QStringLiteral("到直线") : QStringLiteral("到");
    SetText(VarName + QStringLiteral("=点") + APoint->Text() + to + AObj->Text() +
            QStringLiteral("距离"));
}

double TDd::DataValue() const
{
    const TDPoint* point = FPoint.Get();
    const TShapeObj* obj = FObj.Get();
    if (!point || !obj)
        return Keep(StoredValue, 0);
    if (!SourcesExist({point, obj}))
        return Keep(StoredValue, kNoValue);
    const TVec3d p(point->Position());
    if (const auto* other = dynamic_cast<const TDPoint*>(obj))
        return Keep(StoredValue, (p - TVec3d(other->Position())).Length());
    if (const auto* line = dynamic_cast<const TDLine*>(obj)) {
        const TVec3d a(line->Va());
        // A line of no length: the distance to its one point.
        return Keep(StoredValue,
                    DistanceToLine(p, a, TVec3d(line->Vb()) - a).value_or((p - a).Length()));
    }
    // Neither a point nor a line: the object must give three plane vertices, or the value is 0.
    TVector4f q1, q2, q3;
    if (!obj->PlaneVertices(q1, q2, q3))
        return Keep(StoredValue, 0);
    const TVec3d v3(q3);
    // When the three vertices give no normal, the x axis is used in its place.
    const TVec3d normal = PlaneNormal(TVec3d(q1), TVec3d(q2), v3).value_or(TVec3d(1, 0, 0));
    // The absolute value makes the result the same on either side of the plane. For normal
    // (0,0,1), q3=(0,0,0) and p=(1,2,−3), this gives 3.
    return Keep(StoredValue, std::abs((p - v3).Dot(normal)));
}

bool TDd::Valid()
{
    return TDMeasure::Valid() && Valid(FPoint) && Valid(FObj);
}

void TDd::XMLWrite(pugi::xml_node root)
{
    TDMeasure::XMLWrite(root);
    WriteReference(QStringLiteral("FPoint"), FPoint.Get());
    WriteReference(QStringLiteral("FObj"), FObj.Get());
}

void TDd::XMLRead()
{
    TDMeasure::XMLRead();
    FPoint.Reset(ReadPointerKey<TDPoint>(QStringLiteral("FPoint")));
    FObj.Reset(ReadPointerKey<TShapeObj>(QStringLiteral("FObj")));
}

// --- TDMeasureCircle

TDMeasureCircle::TDMeasureCircle(TPage* owner, TDCircle* pCircle, const QString& pValueType,
                                 const std::type_info& cls)
    : TDMeasure(owner, cls), FCircle(pCircle), ValueType(pValueType)
{
    if (!pCircle)
        return;
    SetText(pCircle->Text() + pValueType);
    ShowVarName = true;
    struct TNaming {
        const QString& Kind;
        const char16_t* Word;
        const char16_t* Mode;
    };
    // Pairs each kind with the base word and naming mode passed to the page. A kind not listed
    // gets no new name.
    const TNaming namings[] = {
        {MeasureKind::Radius, u"r", u"a1a2a3"}, {MeasureKind::CentralAngle, u"", u"角"},
        {MeasureKind::Radian, u"", u"角"},      {MeasureKind::Circumference, u"c", u"a1a2a3"},
        {MeasureKind::ArcLength, u"l", u"abc"}, {MeasureKind::Area, u"s", u"a1a2a3"},
    };
    for (const TNaming& n : namings)
        if (pValueType == n.Kind)
            VarName = owner->GiveVarName(QString::fromUtf16(n.Word), QString::fromUtf16(n.Mode));
    // The variable name is appended to the text, so the panel's title includes it.
    SetText(Text() + VarName);
}

double TDMeasureCircle::CircleValue(double R, double A, const QString& kind)
{
    constexpr double pi = std::numbers::pi;
    // Both kinds convert the angle to radians; A=−90 gives π/2. CentralAngle is displayed in
    // degrees again through its unit, while Radian stays in radians.
    if (kind == MeasureKind::CentralAngle || kind == MeasureKind::Radian)
        return std::abs(A) * pi / 180;
    if (kind == MeasureKind::Circumference || kind == MeasureKind::ArcLength)
        return std::abs(2 * pi * R * A / 360);
    if (kind == MeasureKind::Area)
        return std::abs(pi * R * R * A / 360);
    // Radius, and any kind not matched above, is R itself.
    return R;
}

double TDMeasureCircle::DataValue() const
{
    // FCircle holds a general shape; anything that is not a TDCircle measures 0.
    const auto* circle = dynamic_cast<const TDCircle*>(FCircle.Get());
    if (!circle)
        return Keep(StoredValue, 0);
    if (!SourcesExist({circle}))
        return Keep(StoredValue, kNoValue);
    return Keep(StoredValue, CircleValue(circle->R, circle->CenterAng, ValueType));
}

void TDMeasureCircle::Draw()
{
    // Only the central angle takes a unit, so only it is converted to degrees.
    UnitName = ValueType == MeasureKind::CentralAngle ? MeasureKind::Degree : QString();
    if (Visible())
        TDMeasure::Draw();
}

bool TDMeasureCircle::Valid()
{
    return TDMeasure::Valid() && Valid(FCircle);
}

void TDMeasureCircle::XMLWrite(pugi::xml_node root)
{
    TDMeasure::XMLWrite(root);
    WriteReference(QStringLiteral("Circle"), FCircle.Get());
    WriteString(kValueType, ValueType);
}

void TDMeasureCircle::XMLRead()
{
    TDMeasure::XMLRead();
    FCircle.Reset(ReadPointerKey<TShapeObj>(QStringLiteral("Circle")));
    ValueType = ReadKey(kValueType);
    UnitName = ValueType == MeasureKind::CentralAngle ? MeasureKind::Degree : QString();
}

// --- TDxyz

TDxyz::TDxyz(TPage* owner, TDPoint* pPoint, const QString& pXYZ, const std::type_info& cls)
    : TDMeasure(owner, cls), Point(pPoint), XYZ(pXYZ)
{
    if (!pPoint)
        return;
    ShowVarName = true;
    // With "xyz", the text has no axis suffix and VarName is the whole text.
    const bool all = pXYZ == QStringLiteral("xyz");
    SetText(QStringLiteral("点") + pPoint->Text() + QStringLiteral("坐标") +
            (all ? QString() : pXYZ));
    VarName = all ? Text() : pPoint->Text() + pXYZ;
}

double TDxyz::DataValue() const
{
    const TDPoint* point = Point.Get();
    if (!point)
        return Keep(StoredValue, 0);
    // "x", "y" and "z" give index 0, 1 and 2. Any other text, "xyz" included, measures 0.
    const int axis = XYZ == u"x" ? 0 : XYZ == u"y" ? 1 : XYZ == u"z" ? 2 : -1;
    if (axis < 0)
        return Keep(StoredValue, 0);
    if (!SourcesExist({point}))
        return Keep(StoredValue, kNoValue);
    return Keep(StoredValue, double(point->Position()[axis]));
}

bool TDxyz::Valid()
{
    return TDMeasure::Valid() && Valid(Point);
}

void TDxyz::XMLWrite(pugi::xml_node root)
{
    TDMeasure::XMLWrite(root);
    WriteReference(QStringLiteral("Point"), Point.Get());
    WriteString(QStringLiteral("XYZ"), XYZ);
}

void TDxyz::XMLRead()
{
    TDMeasure::XMLRead();
    Point.Reset(ReadPointerKey<TDPoint>(QStringLiteral("Point")));
    // Read under the same "XYZ" key that XMLWrite uses.
    XYZ = ReadKey(QStringLiteral("XYZ"));
}
