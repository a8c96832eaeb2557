#pragma once
// Lines built from other objects: the bisector of an angle of three points (a ray from
// the vertex), the line through a point with a given slope, and a spring drawn between
// two points. Each sets its nodes from its sources whenever it is drawn.

#include "objects/points/Line.h"
#include "objects/points/Point.h"
#include "objects/points/Trace.h"

// --- the bisector of the angle Point1-AngPoint-Point2, a ray from the vertex AngPoint
class TDLinePenFen : public TDLine {
public:
    explicit TDLinePenFen(TPage* owner, TDPoint* pPoint1 = nullptr, TDPoint* pAngPoint = nullptr,
                          TDPoint* pPoint2 = nullptr,
                          const std::type_info& cls = typeid(TDLinePenFen));
    const char* ClassName() const override { return "TDLinePenFen"; }

    void Draw() override;
    // Redraws only when one of the three points moved since the last time.
    void OnProgress(double deltaTime, double newTime) override;
    // Draw sets the whole line: there is nothing to rebuild.
    void Rebuild() override {}
    TShapeObj* Ownered(TShapeObj* subObj) override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // The foot of the bisector on the segment P1P2 (the angle-bisector theorem).
    static TVector4f BisectorFoot(const TVector4f& p1, const TVector4f& v, const TVector4f& p2);

    TShapeRef<TDPoint> Point1;
    TShapeRef<TDPoint> AngPoint;
    TShapeRef<TDPoint> Point2;
    // Their positions at the last recomputation.
    TVector4f p1, p2, p3;
};

// --- the line y - y0 = k (x - x0) in the plane z = 0, drawn across the visible view
class TD2LineK : public TDLine {
public:
    explicit TD2LineK(TPage* owner, double px0 = 0, double py0 = 0, double pk = 1,
                      const std::type_info& cls = typeid(TD2LineK));
    const char* ClassName() const override { return "TD2LineK"; }

    void Draw() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // Sets the ends for the drawing range: across x from xLeft to xRight when |k| < 1,
    // else across y from yBottom to yTop.
    void SetEnds(double xLeft, double xRight, double yBottom, double yTop);

    double Fk = 1;
    double x0 = 0;
    double y0 = 0;
};

// --- a coil spring between two points: straight pieces at both ends and CircleCount
// turns of radius R between them
class TDSpring : public TDTrace {
public:
    // The turn count is kept within 0 .. MaxCircleCount.
    static constexpr int MaxCircleCount = 1000;
    // Nodes per turn (one every 5 degrees).
    static constexpr int NodesPerTurn = 72;

    explicit TDSpring(TPage* owner, TDPoint* pStarPoint = nullptr, TDPoint* pEndPoint = nullptr,
                      int pCircleCount = 10, double pR = 1,
                      const std::type_info& cls = typeid(TDSpring));
    const char* ClassName() const override { return "TDSpring"; }

    void Draw() override;
    // Fills the nodes from the two points, then draws the polyline.
    void Rebuild() override;
    void OnProgress(double deltaTime, double newTime) override;
    TShapeObj* Ownered(TShapeObj* subObj) override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    int CircleCount() const { return FCircleCount; }
    void SetCircleCount(int value);

    TShapeRef<TDPoint> StarPoint;
    TShapeRef<TDPoint> EndPoint;
    double R = 1;
    double HeadL = 0.3;
    double EndL = 0.7;
    // The spring's frame: a unit vector across the axis, kept from one drawing to the next
    // so that the coil does not spin when an end moves.
    TVector4f Across{1, 0, 0, 0};

private:
    int FCircleCount = 10;
};
