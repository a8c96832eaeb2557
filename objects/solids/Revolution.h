#pragma once
// Solids of revolution: the surface a profile sweeps when it turns about an axis line.
// The profile is an ordered list of points (a polyline, or a smooth spline through them)
// or a computed curve. Each profile node becomes (distance from the axis, signed height
// along the axis) in the frame of a revolution-solid node that stands on the axis with
// its y axis along it. The sweep starts at StarAng and runs RotateAng degrees (the other
// way when negative), of which the growth animation shows the fraction RotateK.
// Without an axis (none chosen, or deleted) the raw positions are swept about the
// world's y axis. A profile that lies entirely on the axis sweeps nothing.
//
// TDCircleRotate is the circle one profile point describes during the sweep.

#include "model/ShapeObj.h"
#include "objects/curves/Circle.h"

#include <vector>

class TDLine;
class TDPoint;
class TDTrace;
class TGLRevolutionSolid;

class TDRotateCube : public TShapeObj {
public:
    explicit TDRotateCube(TPage* owner, const std::type_info& cls = typeid(TDRotateCube));
    ~TDRotateCube() override;
    TObjectMenu PopupMenu() const override { return {QStringLiteral("PopupMenuPlane"), {}}; }

    void SetSelected(bool value) override;
    // Sweeps the profile (classes set the profile first).
    void Draw() override;
    void UpdateProperty() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    // The frame-clock handler: draws again (the geometry is rebuilt only when it changed).
    void OnProgress(double deltaTime, double newTime);

    // The axis while it is on the page.
    TDLine* LiveAxis() const;
    // The growth animation: RotateK := k and the node sweeps that fraction at once (the
    // profile stays as the last drawing built it).
    void Grow(double k);

    TShapeRef<TDLine> Axis;
    TGLRevolutionSolid* RevolutionSolid = nullptr;
    double RotateAng = 360;
    bool RotateFace = true;
    double RotateK = 1;
    bool SmoothNode = false;
    double StarAng = 0;

protected:
    // Sets the node's profile from profile positions, in the axis frame when there is an
    // axis; answers the farthest point from the axis (none when all lie on it).
    std::optional<TVector3f> SetProfile(const std::vector<TVector3f>& points);
};

// The profile through points, in their order.
class TDRotateCubeByPoints : public TDRotateCube {
public:
    explicit TDRotateCubeByPoints(TPage* owner,
                                  const std::type_info& cls = typeid(TDRotateCubeByPoints));
    TDRotateCubeByPoints(TPage* owner, const QString& pPointerdata);
    ~TDRotateCubeByPoints() override;
    const char* ClassName() const override { return "TDRotateCubeByPoints"; }

    void Draw() override;
    void UpdateProperty() override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    void AddPoint(TDPoint* Point);
    // The names of the profile points still on the page, joined.
    QString PointsText() const;

    std::vector<TShapeRef<TDPoint>> PointD;
    QString PointData;
};

// The profile of a computed curve, in its sample order.
class TDRotateCubeByTrace : public TDRotateCube {
public:
    explicit TDRotateCubeByTrace(TPage* owner, TDTrace* ATrace = nullptr,
                                 const std::type_info& cls = typeid(TDRotateCubeByTrace));
    const char* ClassName() const override { return "TDRotateCubeByTrace"; }

    // The curve's current samples (drawn before this object in the draw pass).
    void Draw() override;
    // The curve recomputes its samples first.
    void UpdateProperty() override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    TShapeRef<TDTrace> Trace;

private:
    void TakeProfile();
};

// The circle a profile point describes about the axis of its solid.
class TDCircleRotate : public TDCircle {
public:
    explicit TDCircleRotate(TPage* owner, TDPoint* APoint = nullptr,
                            TDRotateCubeByPoints* ACtrlObj = nullptr,
                            const std::type_info& cls = typeid(TDCircleRotate));
    const char* ClassName() const override { return "TDCircleRotate"; }

    bool CalculateDirectionPositionRadius() override;
    void OnProgress(double deltaTime, double newTime) override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    TShapeRef<TDPoint> ControlPoint;
    TShapeRef<TDRotateCubeByPoints> CtrlObj;

protected:
    bool SourcesExist() const override;
};
