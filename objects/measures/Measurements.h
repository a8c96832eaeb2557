#pragma once
// Measurements of the figure: the angle at a point, a line's length, slope or
// inclination, the distance from a point to a point, a line or a plane, a circle's
// radius, central angle, arc length, circumference or area, and a point's coordinate.
//
// Each is a measurement panel: it shows VarName "=" its value (rounded to Digit
// decimals, in degrees when its unit is "°") and formulas of the page use the value
// under VarName. The value is computed from the sources at every reading; a source that
// does not exist (an intersection point whose lines are parallel) gives no value, shown
// as the measurement's "no value" text.

#include "objects/panels/Measure.h"

class TDCircle;
class TDLine;
class TDPoint;

// The kinds of a line measurement and of a circle measurement.
namespace MeasureKind {
inline const QString Length = QStringLiteral("长度");
inline const QString Slope = QStringLiteral("斜率");
inline const QString Inclination = QStringLiteral("倾斜角");
inline const QString Radius = QStringLiteral("半径");
inline const QString CentralAngle = QStringLiteral("圆心角");
inline const QString Radian = QStringLiteral("弧度");
inline const QString Circumference = QStringLiteral("周长");
inline const QString ArcLength = QStringLiteral("弧长");
inline const QString Area = QStringLiteral("面积");
inline const QString Degree = QStringLiteral("°");
} // namespace MeasureKind

// --- the angle Point1-CenterPoint-Point3 (radians 0 .. pi, shown in degrees)
class TDAng : public TDMeasure {
public:
    explicit TDAng(TPage* owner, TDPoint* pPoint1 = nullptr, TDPoint* pCenterPoint = nullptr,
                   TDPoint* pPoint3 = nullptr, const std::type_info& cls = typeid(TDAng));
    const char* ClassName() const override { return "TDAng"; }

    double DataValue() const override;
    void UpdateProperty() override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    TShapeRef<TDPoint> Point1;
    TShapeRef<TDPoint> CenterPoint;
    TShapeRef<TDPoint> Point3;
};

// --- a line's length, slope or inclination (ValueType)
class TDMeasureLine : public TDMeasure {
public:
    explicit TDMeasureLine(TPage* owner, TDLine* pLine = nullptr,
                           const QString& pValueType = QString(),
                           const std::type_info& cls = typeid(TDMeasureLine));
    const char* ClassName() const override { return "TDMeasureLine"; }

    double DataValue() const override;
    // Sets the unit of the kind, then draws while visible.
    void Draw() override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // The value of a kind for a line: its length, its slope (1e12 when vertical) or its
    // inclination in radians (0 .. pi); 0 for another kind.
    static double LineValue(const TDLine& line, const QString& kind);

    TShapeRef<TDLine> FLine;
    QString ValueType;
};

// --- the line measurement of older pages: its inclination is shown in radians
class TDK : public TDMeasure {
public:
    explicit TDK(TPage* owner, const std::type_info& cls = typeid(TDK));
    const char* ClassName() const override { return "TDK"; }

    double DataValue() const override;
    void Draw() override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    TShapeRef<TDLine> FLine;
    QString ValueType;
};

// --- the distance from a point to a point, a line (the infinite line) or a plane
class TDd : public TDMeasure {
public:
    explicit TDd(TPage* owner, TDPoint* APoint = nullptr, TShapeObj* AObj = nullptr,
                 const std::type_info& cls = typeid(TDd));
    const char* ClassName() const override { return "TDd"; }

    double DataValue() const override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    TShapeRef<TDPoint> FPoint;
    TShapeRef<TShapeObj> FObj;
};

// --- a circle's radius, central angle, radian measure, circumference, arc length or
// area (ValueType)
class TDMeasureCircle : public TDMeasure {
public:
    explicit TDMeasureCircle(TPage* owner, TDCircle* pCircle = nullptr,
                             const QString& pValueType = QString(),
                             const std::type_info& cls = typeid(TDMeasureCircle));
    const char* ClassName() const override { return "TDMeasureCircle"; }

    double DataValue() const override;
    void Draw() override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // The value of a kind for radius R and central angle A (degrees); a clockwise arc
    // (negative A) measures the same as a counter-clockwise one.
    static double CircleValue(double R, double A, const QString& kind);

    TShapeRef<TShapeObj> FCircle;
    QString ValueType;
};

// --- a point's coordinate XYZ ("x", "y" or "z")
class TDxyz : public TDMeasure {
public:
    explicit TDxyz(TPage* owner, TDPoint* pPoint = nullptr, const QString& pXYZ = QString(),
                   const std::type_info& cls = typeid(TDxyz));
    const char* ClassName() const override { return "TDxyz"; }

    double DataValue() const override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    TShapeRef<TDPoint> Point;
    QString XYZ;
};
