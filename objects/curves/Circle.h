#pragma once
// Circles, arcs and sectors: a polyline of nodes on a circle of radius R about the centre
// Position, in the plane whose normal is Direction, starting at StarAng degrees from Up
// and running over CenterAng degrees; and a filled disk sector (an annular one with an
// inner radius) shown when the brush is solid. The angles and the inner radius are formula
// texts that may follow page variables. The subclasses fix centre, radius and plane from
// their sources: a centre and a radius formula, a centre and a point on the circle, three
// points on the arc, or a centre and a measurement.
//
// The circles on points (all but the circle of a solid of revolution) have free copies:
// a circle of the same class on free copies of its points, with its radius formula,
// angles, plane and style.
//
// A circle whose radius is not a positive finite number (three collinear points, two
// coincident points, a failed formula) does not exist: it is hidden until its sources give
// a circle again.

#include "objects/points/Point.h"
#include "objects/points/Trace.h"

class TGLDisk;

class TDCircle : public TDTrace {
public:
    explicit TDCircle(TPage* owner, const std::type_info& cls = typeid(TDCircle));
    ~TDCircle() override;
    const char* ClassName() const override { return "TDCircle"; }

    void SetExists(bool value) override;
    void SetVisible(bool value) override;
    void Draw() override;
    void UpdateProperty() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    // Centre, radius, plane and angles first; then the fill and the nodes, so both agree.
    void Rebuild() override;
    // Centre, radius and plane from the sources; answers whether the radius changed.
    virtual bool CalculateDirectionPositionRadius();

    TVector4f Direction() const { return FDirection; }
    TVector4f Up() const { return FUp; }
    // Both ignore a vector within 0.001 of the stored one in x, y and z.
    void SetDirection(const TVector4f& value);
    void SetUp(const TVector4f& value);
    // The node count of a sweep: bounded, so a huge radius cannot exhaust memory.
    int NodeCount() const;
    // The sweep folded into one turn; a positive multiple of 360 stays a full circle.
    static double FoldCenterAng(double value);

    TVector4f Position{0, 0, 0, 1};
    double R = 0;
    QString StarAngStr = QStringLiteral("0");
    double StarAng = 0;
    QString CenterAngStr = QStringLiteral("360");
    double CenterAng = 0;
    QString InnerRadiusStr = QStringLiteral("0");
    double InnerRadius = 0;
    // The central angle is computed from the sources (three-point arcs).
    bool DefaultCenterAng = false;
    bool FHasAminateVar = true;
    QString Shape = QStringLiteral("弓形");
    // The fill, owned by the circle.
    TGLDisk* ring = nullptr;

protected:
    // Whether the source points exist (hidden points hide the circle too).
    virtual bool SourcesExist() const { return true; }
    // Completes a free copy of this circle made on copies of its points: the copy keeps
    // the name it was made with and takes this circle's style (Assign) and fill opacity,
    // its angles, inner radius and node settings; it becomes this circle's CloneObj and
    // is added to page.
    TShapeObj* AddCopy(TPage& page, TDCircle* copy);
    // The value of a formula text over the page's variables; 0 when empty or failing.
    double EvalText(const QString& text) const;
    bool UsesPageVar(const QString& text) const;

private:
    void EvaluateAngles();
    // Position of the fill just behind the outline, seen from the camera.
    TVector4f BehindPosition() const;
    void PlaceRing();
    void BuildNodes();
    void UpdateRingVisibility();

    TVector4f FDirection{0, 0, 1, 0};
    TVector4f FUp{1, 0, 0, 0};
};

// A centre point and a radius formula; the plane normal may come from a line or two points.
class TDCircle1P : public TDCircle {
public:
    explicit TDCircle1P(TPage* owner, TDPoint* pCenter = nullptr, double pR = 0,
                        double pCentAng = 360, double pStarAng = 0,
                        const std::type_info& cls = typeid(TDCircle1P));
    const char* ClassName() const override { return "TDCircle1P"; }

    bool CalculateDirectionPositionRadius() override;
    void Draw() override;
    void UpdateProperty() override;
    TShapeObj* Ownered(TShapeObj* subObj) override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    void OnProgress(double deltaTime, double newTime) override;
    // A circle of the same class about a free copy of the centre (one made earlier in the
    // copy command is reused), with this circle's radius formula and its present plane;
    // the copy's normal and up follow no line. Null while a source is missing.
    TShapeObj* AddClone(TPage& page, double dx, double dy, double dz, bool ConnectLine) override;

    TDPoint* Center() const { return FCenter.Get(); }
    void SetCenter(TDPoint* value);
    TShapeObj* Vector1() const { return FVector1.Get(); }
    // A line gives the normal alone; a point gives it with Vector2.
    void SetVector1(TShapeObj* value);

    QString RStr;
    TShapeRef<TDPoint> Vector2;
    // A line whose direction is the circle's Up.
    TShapeRef<TShapeObj> VectorUp;
    bool DirectionIsLine = false;

protected:
    // R from the radius formula; the measurement circle takes it from its measurement.
    virtual void UpdateRadius();
    // A new circle of this class about centre, not yet on the page (AddClone).
    virtual TDCircle1P* NewAbout(TPage& page, TDPoint* centre) const;
    bool SourcesExist() const override;
    TVector4f LastCenter{0, 0, 0, 0};

private:
    void ApplyNormalSource();

    TShapeRef<TDPoint> FCenter;
    TShapeRef<TShapeObj> FVector1;
};

// A centre point and a point on the circle; TurnAngStr turns the plane about the radius.
class TDCircle2P : public TDCircle {
public:
    explicit TDCircle2P(TPage* owner, TDPoint* pCenterPoint = nullptr, TDPoint* pCtrPoint = nullptr,
                        const std::type_info& cls = typeid(TDCircle2P));
    const char* ClassName() const override { return "TDCircle2P"; }

    bool CalculateDirectionPositionRadius() override;
    void Draw() override;
    TShapeObj* Ownered(TShapeObj* subObj) override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    void OnProgress(double deltaTime, double newTime) override;

    // The circle is redrawn at once when its centre or control point moves.
    bool FollowsPointAtOnce(const TShapeObj& point) const override;
    // A circle on free copies of the two points (copies made earlier in the copy command
    // are reused), turned as this one. Null while a point is missing.
    TShapeObj* AddClone(TPage& page, double dx, double dy, double dz, bool ConnectLine) override;
    TDPoint* Center() const { return FCenter.Get(); }
    TDPoint* ControlPoint() const { return FControlPoint.Get(); }
    void SetCenter(TDPoint* value) { FCenter.Reset(value); }
    void SetControlPoint(TDPoint* value) { FControlPoint.Reset(value); }

    QString TurnAngStr = QStringLiteral("0");
    TVector4f Ctrlpv{0, 0, 0, 0};

protected:
    bool SourcesExist() const override;

private:
    TShapeRef<TDPoint> FCenter;
    TShapeRef<TDPoint> FControlPoint;
    double FTurnAng = 0;
};

// The circumcircle of three points; with DefaultCenterAng the arc from Point1 through
// Point2 to Point3.
class TDCircle3P : public TDCircle {
public:
    explicit TDCircle3P(TPage* owner, TDPoint* P1 = nullptr, TDPoint* P2 = nullptr,
                        TDPoint* P3 = nullptr, const std::type_info& cls = typeid(TDCircle3P));
    const char* ClassName() const override { return "TDCircle3P"; }

    bool CalculateDirectionPositionRadius() override;
    TShapeObj* Ownered(TShapeObj* subObj) override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    // Redraws only when a point moved or a formula follows page variables.
    void OnProgress(double deltaTime, double newTime) override;
    // An arc or circle through free copies of the three points (copies made earlier in
    // the copy command are reused). Null while a point is missing.
    TShapeObj* AddClone(TPage& page, double dx, double dy, double dz, bool ConnectLine) override;

    TDPoint* Point(int i) const { return FPoints[i].Get(); }
    void SetPoint(int i, TDPoint* value) { FPoints[i].Reset(value); }

protected:
    bool SourcesExist() const override;

private:
    // Whether a point moved since the last call; refreshes the cache.
    bool PointsMoved();

    TShapeRef<TDPoint> FPoints[3];
    TVector4f FLastPositions[3];
};

// A centre point and a radius taken from a measurement or from another circle.
class TDCircleM : public TDCircle1P {
public:
    explicit TDCircleM(TPage* owner, TDPoint* pCenter = nullptr, TShapeObj* pRefer = nullptr,
                       const std::type_info& cls = typeid(TDCircleM));
    const char* ClassName() const override { return "TDCircleM"; }

    bool CalculateDirectionPositionRadius() override;
    TShapeObj* Ownered(TShapeObj* subObj) override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    // Redraws when the radius source or the centre changed.
    void OnProgress(double deltaTime, double newTime) override;

    // The measurement's value, the other circle's radius, or 0.
    double ReferValue() const;

    TShapeRef<TShapeObj> Refer;

protected:
    void UpdateRadius() override;
    // The copy keeps the same radius source: its radius follows the same measurement.
    TDCircle1P* NewAbout(TPage& page, TDPoint* centre) const override;
};
