#pragma once
// A coordinate system: the point TDAxe at its origin and up to three axis lines TD3X,
// TD3Y, TD3Z that refer to it. The axes keep their length on screen while the view
// zooms; their tick marks and number labels follow the zoom through fixed tables of
// tick units and are rebuilt only when the zoom has changed by 5 % since their last
// rebuild.

#include "model/ShapeRef.h"
#include "objects/points/Line.h"
#include "objects/points/Point.h"

#include <QString>

#include <optional>
#include <vector>

class TGLAbsoluteHUDText;
struct TGLBitmapFont;
class TGLBaseSceneObject;
class TGLLines;

namespace AxeTicks {
// Pixels per world unit the stored axis ends are scaled for: a stored 1.0 is 54 pixels.
inline constexpr double kStoredPixels = 54.0;
// The pixels before the arrow that stay free of ticks and numbers.
inline constexpr double kArrowGap = 16.2;
// Labels closer than this on screen are skipped.
inline constexpr double kLabelSpacing = 40.0;
// The tick unit of a numeric axis at pixPerUnit pixels per unit; previous when the table
// has no entry for it.
double NumberUnit(double pixPerUnit, double previous);
// The tick unit (pi / d) of the x axis of a radian or degree system.
double PiUnit(double pixPerUnit, double previous);
// h rounded to 2 decimals, as the numeric axes show it.
QString NumberText(double h);
// h (radians) in degrees, rounded to 1 decimal, with the degree sign.
QString DegreeText(double h);
} // namespace AxeTicks

class TDAxe : public TDPoint {
public:
    explicit TDAxe(TPage* owner, const QString& pAxeType = {},
                   const std::type_info& cls = typeid(TDAxe));
    ~TDAxe() override;
    const char* ClassName() const override { return "TDAxe"; }

    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // "数坐标系" numbers, "极坐标系" polar, "弧度坐标系" radian, "角度坐标系" degree;
    // any other text behaves as numbers. Writing it rebuilds the polar grid.
    QString AxeType() const { return FAxeType; }
    void SetAxeType(const QString& value);
    bool ShowJiZuoBiaoGrid() const { return FShowJiZuoBiaoGrid; }
    void SetShowJiZuoBiaoGrid(bool value);
    bool IsRadian() const;
    bool IsDegree() const;
    // Any kind whose text names the polar system shows radii without sign.
    bool IsPolar() const;

    bool KeDuVisible = false;
    bool KeDuValueVisible = false;
    bool WorldAxe = false;
    // The polar grid: ten circles and a set of spokes, its child lines.
    TGLLines* Line = nullptr;

private:
    void BuildPolarGrid();

    QString FAxeType;
    bool FShowJiZuoBiaoGrid = true;
};

class TD3X : public TDLine {
public:
    explicit TD3X(TPage* owner, TDAxe* pAxe = nullptr);
    ~TD3X() override;
    const char* ClassName() const override { return "TD3X"; }

    void Draw() override;
    void UpdateProperty() override;
    // Ticks and numbers for the new zoom (past the rebuild threshold), the pixel offsets of
    // the parts of pi numbers, the arrow head.
    void FollowScale() override;
    void SetVisible(bool value) override;
    // Drags the end the last press took (see PickedPos); nothing when it took none.
    void CloseTo(int mx, int my) override;
    // A press near an end takes that end: the axis is picked without being selected.
    TPressAnswer TakePress(int x, int y, bool leftButton) override;
    // A drag of an axis moves only an end it holds, never the selection.
    TDragKind DragKind() const override { return TDragKind::Reshape; }
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // The ends relative to the origin in world units, converted from their stored
    // screen-proportional form at the current zoom.
    TVector4f GetVa() const;
    TVector4f GetVb() const;
    void SetAxisVa(const TVector4f& world);
    void SetAxisVb(const TVector4f& world);

    // Rebuilds ticks and numbers when forced or when the zoom moved 5 % or more since
    // this axis's last rebuild.
    void CreateLabel(bool forceReDraw);
    // Whether the mouse is near an end of the axis; remembers which for CloseTo.
    bool PickedPos(int mx, int my);

    struct TAxeLabel {
        TGLAbsoluteHUDText* Text;
        // Tag 1, 10: pi numbers; 2: denominator; 3, 30: minus; 0: plain number.
        int Tag;
        float RememberedY;
    };

    TShapeRef<TDAxe> AXE;
    QString XYZ;
    double iUnit = 1.0;
    double PiUnit = 3.14159265358979 / 2;
    TGLLines* KeDuLine = nullptr;
    std::vector<TAxeLabel> LabList;
    // Stored and read back, used by nothing else. A stored axis without it reads 1, and a
    // new axis holds the same, so neither writes it.
    double LabUnit = 1;
    bool pickingStar = false;
    bool pickingEnd = false;
    // Pixels per unit at the last rebuild of ticks and numbers (0: never built).
    double PixPerUnitOld = 0;

protected:
    // The axis of coordinate index axis (0 x, 1 y, 2 z) with its defaults.
    TD3X(TPage* owner, TDAxe* pAxe, const std::type_info& cls, int axis);
    // The index of the axis's own coordinate: 0, 1 or 2.
    int AxisIndex() const;

private:
    bool UsesPiUnit() const;
    void CaculatePiUnitAndiUnit();
    void FreeLabels();
    void CreateKeDu(double U);
    void CreateNumber(double U);
    void AddNumber(double h, const QString& text);
    TGLAbsoluteHUDText* AddLabel(TGLBaseSceneObject* parent, const TGLBitmapFont& font,
                                 const QString& text, int tag, float rememberedY);
    void HuDuLabelAdd(int k, int m, const TVector4f& P);
    void HuDuLabelReAlignMent();
    // Realigns the number labels and gives them their font size.
    void StyleLabels();
    // The world point of the axis's own coordinate c (the origin's frame added).
    TVector4f AlongAxis(double c, double across = 0) const;
    TVector4f Origin() const;
    std::optional<TVector4f> NearestOnAxis(int mx, int my) const;

    // An end in its stored screen-proportional form (the world end times pixels per unit
    // over 54). Held in double precision: a single-precision world end converted in and
    // back at the same zoom then comes back to the very same value, so reading and writing
    // an axis does not move its ends.
    struct TStoredEnd {
        double x = 0, y = 0, z = 0;
    };
    static TStoredEnd Stored(const TVector4f& v) { return {v.x(), v.y(), v.z()}; }
    TVector4f World(const TStoredEnd& end) const;
    TStoredEnd FromWorld(const TVector4f& world) const;

    TStoredEnd FStoredVa, FStoredVb;
};

class TD3Y : public TD3X {
public:
    explicit TD3Y(TPage* owner, TDAxe* pAxe = nullptr);
    const char* ClassName() const override { return "TD3Y"; }
};

class TD3Z : public TD3X {
public:
    explicit TD3Z(TPage* owner, TDAxe* pAxe = nullptr);
    const char* ClassName() const override { return "TD3Z"; }
    // Shown only on 3D pages, decided again on every draw.
    void Draw() override;
};
