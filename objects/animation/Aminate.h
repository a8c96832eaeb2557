#pragma once
// Animations: page objects that change other page objects as a function of one
// controller's value. Each acts inside its time window MinValue..MaxValue (a part of the
// controller's 0..1), derives its progress t in 0..1 from the controller's value and the
// window whenever it is drawn, and shows one line of text stacked under its controller.
// An empty window (MinValue = MaxValue) acts as a step at that value.
//
// The kinds: a rotation turns points (and shows turned copies of traces) about an axis;
// a rotate-cube animation grows a solid of revolution (its sweep) or a curve; a trace animation
// runs a point along a trace; a visibility animation shows or hides objects inside its window.

#include "objects/animation/AminateCtrl.h"
#include "objects/panels/Panel.h"

#include <optional>
#include <vector>

class TDTrace;
class TDPoint;
class TGLLines;

// --- TDAminate

class TDAminate : public TDPanel {
public:
    static constexpr int FontSize = 16;

    explicit TDAminate(TPage* owner, const std::type_info& cls = typeid(TDAminate));
    const char* ClassName() const override { return "TDAminate"; }

    // DisplayText with the window "(min,max)" appended while showTime, then the panel's
    // update. Every kind sets DisplayText afresh before it calls this.
    void UpdateProperty() override;
    bool Valid() override;
    using TShapeObj::Valid;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    bool CtrlObjSelected() const override;
    // Its line stands where its controller places it, so moving it is not worth undoing.
    bool RecordsMove() const override { return false; }
    TObjectMenu PopupMenu() const override;

    // The controller's value lies in the window (both ends included).
    bool Active() const;
    // The controller's value, or nothing without a controller.
    std::optional<double> CtrlValue() const;
    // The label's frame-clock handler: Draw.
    void OnProgress(double deltaTime, double newTime);
    // For the dialogs: with ClearBeforeAdd empties AList; AddOrJian 1 appends the selected
    // objects (in page order) that are no controllers or panels, not yet listed and, with
    // PointOnly, points; -1 removes the selected objects; other values change nothing more.
    void SelectToList(std::vector<TShapeRef<TShapeObj>>& AList, bool ClearBeforeAdd, int AddOrJian,
                      bool PointOnly) const;
    // The names of the animated objects on the page, joined by sep.
    QString ObjectNames(const std::vector<TShapeRef<TShapeObj>>& list, const QString& sep) const;

    std::vector<TShapeRef<TShapeObj>> AminateObj;
    QString AminateObjData;
    TShapeRef<TDAminateCtrl> AminateCtrl;
    bool showTime = true;
    double MinValue = 0, MaxValue = 1;

protected:
    // t in 0..1: 0 below the window, 1 above it. With inclusiveStart the start of the
    // window counts as below (the rotation); else its end counts as above.
    double Progress(bool inclusiveStart) const;
    // The kinds' common construction: font, window 0..1, name from word.
    void Init(const QString& word);
};

// --- TDAminateRotate

class TDAminateRotate : public TDAminate {
public:
    explicit TDAminateRotate(TPage* owner, const std::type_info& cls = typeid(TDAminateRotate));
    ~TDAminateRotate() override;
    const char* ClassName() const override { return "TDAminateRotate"; }

    // Turns the points by the change of the angle since the last drawing and rebuilds the
    // turned copies of the traces.
    void Draw() override;
    void UpdateProperty() override;
    bool Valid() override;
    using TShapeObj::Valid;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    int AddPosition() const override { return InsertBehindAnimations(AminateCtrl.Get()); }
    bool InControllerBlock() const override { return true; }

    // The angle for the controller's value, radians: -t * MaxAng degrees.
    double Ang() const;
    // ToBeRotateV turned about the line through AxisPoint along AxisDirection by
    // -ADetaAng radians (counter-clockwise about the direction); w is kept.
    static TVector4f RotatePoint(const TVector4f& ToBeRotateV, const TVector4f& AxisPoint,
                                 double ADetaAng, const TVector4f& AxisDirection);
    // The names of the animated objects on the page, joined without separator.
    QString GeneratePointDataA() const;
    void SetAxis(TShapeObj* axis);
    TShapeObj* Axis() const { return FAxis.Get(); }

    QString AxisXYZ = QStringLiteral("Y轴");
    double CurrentAng = 0;
    double MaxAng = 90;
    TGLLines* RotateLine;

private:
    // The axis point and direction; false when there is no axis to turn about.
    bool AxisLine(TVector4f& point, TVector4f& direction) const;
    void RebuildTurnedTraces(const TVector4f& point, const TVector4f& direction);

    TShapeRef<TShapeObj> FAxis;
    // An axis object was given (it may have been deleted since).
    bool FAxisSet = false;
};

// --- TDAminateRotateCube

class TDAminateRotateCube : public TDAminate {
public:
    explicit TDAminateRotateCube(TPage* owner,
                                 const std::type_info& cls = typeid(TDAminateRotateCube));
    TDAminateRotateCube(TPage* owner, TShapeObj* AAminateObj, TDAminateCtrl* pAminateCtrl);
    // Shows the grown object whole again when it is still on the page.
    ~TDAminateRotateCube() override;
    const char* ClassName() const override { return "TDAminateRotateCube"; }

    // Grows a solid of revolution's sweep, a curve, or any object that grows by itself
    // (GrowTo: an integral region's strips) to the fraction RotateK; objects that cannot
    // grow are left alone.
    void Draw() override;
    void UpdateProperty() override;
    bool Valid() override;
    using TShapeObj::Valid;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    int AddPosition() const override { return InsertBehindAnimations(AminateCtrl.Get()); }
    bool InControllerBlock() const override { return true; }

    double RotateK() const;
    TShapeObj* Target() const;
    // Grows obj from now on; the object grown so far shows whole again.
    void SetTarget(TShapeObj* obj);

    int AminateType = 0;
    bool rotateValueReverse = false;

private:
    void ShowTargetWhole();
};

// --- TDAminateTrace

class TDAminateTrace : public TDAminate {
public:
    explicit TDAminateTrace(TPage* owner, const std::type_info& cls = typeid(TDAminateTrace));
    TDAminateTrace(TPage* owner, TDTrace* ATrace);
    const char* ClassName() const override { return "TDAminateTrace"; }

    // Puts the point at the fraction of the trace's vertex list the window gives.
    void Draw() override;
    void UpdateProperty() override;
    bool Valid() override;
    using TShapeObj::Valid;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    int AddPosition() const override { return InsertBehindAnimations(AminateCtrl.Get()); }
    bool InControllerBlock() const override { return true; }

    // The position along the vertex list, 0..n-1.
    double pos() const;
    TDPoint* Point() const;
    void SetPoint(TDPoint* point);

    TShapeRef<TDTrace> Trace;
    bool TraceReverse = false;
    bool showTraceLine = false;
};

// --- TDAminateVisible

class TDAminateVisible : public TDAminate {
public:
    explicit TDAminateVisible(TPage* owner, const std::type_info& cls = typeid(TDAminateVisible));
    const char* ClassName() const override { return "TDAminateVisible"; }

    // Shows (visibleIn) or hides its objects while the controller's value is in the window,
    // the opposite outside it.
    void Draw() override;
    void UpdateProperty() override;
    bool Valid() override;
    using TShapeObj::Valid;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // The names of its objects on the page, joined by ",".
    QString GeneratePointDataA() const;

    // The objects shown and hidden: a list of its own, apart from the base's.
    std::vector<TShapeRef<TShapeObj>> AminateObj;
    QString PointData;
    bool visibleIn = true;

private:
    // What the last drawing applied and to which objects.
    struct TApplied {
        bool Show;
        std::vector<const TShapeObj*> Objects;
        bool operator==(const TApplied&) const = default;
    };
    std::optional<TApplied> FApplied;
};
