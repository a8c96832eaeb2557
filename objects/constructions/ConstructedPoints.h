#pragma once
// Points built from other objects, which follow them: the point dividing a segment in
// a ratio, a point sliding on a trace, a translated point, the feet of perpendiculars
// to a line and to a plane, and the mirror image of a point in a point or a line.
//
// Each recomputes its position from its sources whenever it is drawn and on every tick
// of the frame clock. A constructed point exists only while its sources exist; one whose
// figure is degenerate (a zero-length line, three collinear plane points) keeps its last
// position. References are stored as page indexes, numbers are left out when 0.

#include "objects/points/Point.h"

#include <optional>

class TDLine;
class TDLine2P;
class TDTrace;

// Gives a constructed point its new state: where pos holds a value the point exists and
// moves there; where it holds none the point does not exist and stays where it was.
void PlaceConstructedPoint(TDPoint& point, const std::optional<TVector4f>& pos);
// Whether every given source is set and exists.
bool SourcesExist(std::initializer_list<const TShapeObj*> sources);

// --- the point P1 + (P2 - P1) * k; k 0.5 is the midpoint
class TDPointMiddle : public TDPoint {
public:
    explicit TDPointMiddle(TPage* owner, TDPoint* pPoint1 = nullptr, double Ak = 0.5,
                           TDPoint* pPoint2 = nullptr,
                           const std::type_info& cls = typeid(TDPointMiddle));
    // The point of a two-point line at the ratio Ak from its start.
    TDPointMiddle(TPage* owner, TDLine2P* Line, double Ak);
    const char* ClassName() const override { return "TDPointMiddle"; }

    void Draw() override;
    void OnProgress(double deltaTime, double newTime) override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    TShapeRef<TDPoint> FPoint1;
    TShapeRef<TDPoint> FPoint2;
    double k = 0.5;
};

// --- a point on a trace at the fraction k (0 .. 1) of its nodes
class TDPointOnTrace : public TDPoint {
public:
    explicit TDPointOnTrace(TPage* owner, TDTrace* pTrace = nullptr,
                            const std::type_info& cls = typeid(TDPointOnTrace));
    // Put on the trace where the window pixel (mx, my) shows it.
    TDPointOnTrace(TPage* owner, TDTrace* pTrace, int mx, int my);
    const char* ClassName() const override { return "TDPointOnTrace"; }

    // Slides the point to the place of the trace nearest to the eye ray through (mx, my):
    // onto the piece between the nearest node and the next nearest one, and k follows. A
    // ray that finds no place (parallel to the piece) leaves point and k alone.
    void CloseTo(int mx, int my) override;
    TDragKind DragKind() const override { return TDragKind::Itself; }
    void Draw() override;
    void OnProgress(double deltaTime, double newTime) override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // The position at fraction k of the nodes (k clamped, not a number as 0); nothing for
    // a trace without nodes.
    static std::optional<TVector4f> PositionAt(const TDTrace& trace, double k);

    TShapeRef<TDTrace> Trace;
    double k = 0.333;
};

// --- the source moved by a vector: a line's direction, the vector between two points,
// or (dx, dy, dz)
class TDPointTranslate : public TDPoint {
public:
    explicit TDPointTranslate(TPage* owner, TDPoint* pSourse = nullptr, double px = 0,
                              double py = 0, double pz = 0,
                              const std::type_info& cls = typeid(TDPointTranslate));
    const char* ClassName() const override { return "TDPointTranslate"; }

    void Draw() override;
    void OnProgress(double deltaTime, double newTime) override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    TShapeObj* Vector1() const { return FVector1.Get(); }
    // A line or a point (then Vector2 is the vector's end); none moves by (dx, dy, dz).
    void SetVector1(TShapeObj* value);

    TShapeRef<TDPoint> Sourse;
    TShapeRef<TDPoint> Vector2;
    double dx = 0, dy = 0, dz = 0;
    bool isVectorMove = false;

private:
    TShapeRef<TShapeObj> FVector1;
};

// --- the foot of the perpendicular from a point to a line (the infinite line)
class TDPointChuiZuToLine : public TDPoint {
public:
    explicit TDPointChuiZuToLine(TPage* owner, TDPoint* pPoint = nullptr, TDLine* pLine = nullptr,
                                 const std::type_info& cls = typeid(TDPointChuiZuToLine));
    const char* ClassName() const override { return "TDPointChuiZuToLine"; }

    void Draw() override;
    // Recomputes only when the point or an end of the line moved since the last time.
    void OnProgress(double deltaTime, double newTime) override;
    bool PointOnLine(TDLine* pLine) override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // The foot of p on the line through a and b; nothing when a and b coincide.
    static std::optional<TVector4f> Foot(const TVector4f& p, const TVector4f& a,
                                         const TVector4f& b);

    TShapeRef<TDPoint> FPoint;
    TShapeRef<TDLine> FLine;
    // The source positions at the last recomputation.
    TVector4f vp, va, vb;
};

// --- the foot of the perpendicular from Point1 to a plane: through the points Point2,
// Point3, Point4, or a plane object as Point2
class TDPointChuiZuToFace : public TDPoint {
public:
    explicit TDPointChuiZuToFace(TPage* owner, TDPoint* pPoint1 = nullptr,
                                 TDPoint* pPoint2 = nullptr, TDPoint* pPoint3 = nullptr,
                                 TDPoint* pPoint4 = nullptr,
                                 const std::type_info& cls = typeid(TDPointChuiZuToFace));
    // The foot on a plane object (one that answers PlaneVertices).
    TDPointChuiZuToFace(TPage* owner, TDPoint* pPoint1, TShapeObj* pDFace);
    const char* ClassName() const override { return "TDPointChuiZuToFace"; }

    void Draw() override;
    void OnProgress(double deltaTime, double newTime) override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // The foot of p on the plane through q1, q2, q3; nothing when they are collinear.
    static std::optional<TVector4f> Foot(const TVector4f& p, const TVector4f& q1,
                                         const TVector4f& q2, const TVector4f& q3);

    TShapeRef<TDPoint> Point1;
    TShapeRef<TShapeObj> Point2;
    TShapeRef<TDPoint> Point3;
    TShapeRef<TDPoint> Point4;

private:
    // The three points of the plane; false when the plane has none.
    bool PlanePoints(TVector4f& q1, TVector4f& q2, TVector4f& q3) const;
};

// --- the mirror image of a point in a point or in a line
class TDPointReflect : public TDPoint {
public:
    explicit TDPointReflect(TPage* owner, TShapeObj* pReflect = nullptr, TDPoint* pSourse = nullptr,
                            const std::type_info& cls = typeid(TDPointReflect));
    const char* ClassName() const override { return "TDPointReflect"; }

    void Draw() override;
    void OnProgress(double deltaTime, double newTime) override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // The two mirror rules: in the point ACenterPoint, and in the line through its ends
    // (a zero-length line mirrors in its one point).
    bool IsReflectionOf(const TShapeObj& source, const TShapeObj& mirror) const override
    {
        return FSourse.Get() == &source && FReflect.Get() == &mirror;
    }

    static TVector4f CaculatePointReflectPoint(const TVector4f& ACenterPoint,
                                               const TVector4f& sPosition);
    static TVector4f CaculateLineReflectPoint(const TDLine& ACenterLine,
                                              const TVector4f& sPosition);
    static TVector4f CaculateLineReflectPoint(const TVector4f& a, const TVector4f& b,
                                              const TVector4f& sPosition);

    TShapeRef<TShapeObj> FReflect;
    TShapeRef<TDPoint> FSourse;
};

// --- a point that slides on a line: Va + k (Vb - Va) of the line; k outside 0 .. 1 puts
// it on the line's extension
class TDPointOnLine : public TDPoint {
public:
    // k 0.5: the middle of Va and Vb.
    explicit TDPointOnLine(TPage* owner, TDLine* pLine = nullptr,
                           const std::type_info& cls = typeid(TDPointOnLine));
    // Put on the line where the window pixel (x1, y1) shows it.
    TDPointOnLine(TPage* owner, TDLine* pLine, int x1, int y1);
    const char* ClassName() const override { return "TDPointOnLine"; }

    // Slides the point to the place of the line nearest to the eye ray through (mx, my);
    // k is measured along the axis on which the line extends most (x before y before z).
    // A ray that finds no place leaves point and k alone.
    void CloseTo(int mx, int my) override;
    TDragKind DragKind() const override { return TDragKind::Itself; }
    void Draw() override;
    void OnProgress(double deltaTime, double newTime) override;
    bool PointOnLine(TDLine* pLine) override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    TShapeRef<TDLine> FLine;
    double k = 0.5;
};
