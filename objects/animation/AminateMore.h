#pragma once
// Colour, move and whole-view animations: further kinds of TDAminate, driven like the
// others by their controller's value through their window MinValue..MaxValue.
//
// A colour animation blends the pen, brush and font colours and the opacity of its
// objects from one setting to another. It remembers what it last applied and sets
// nothing again while the blend, its settings and its objects stay the same, so an
// object's style is free to be edited while the controller rests.
//
// A move animation moves free points and solids along a vector: the fixed (dx, dy, dz),
// the direction of a line, or the vector between two points. The movement is
// incremental: each drawing moves by the change of the progress since the last drawing,
// so running the controller back moves the objects back, and the whole window moves them
// by the vector once.
//
// A whole-view animation turns (3D) or pans (2D) the view, or zooms it. Turns and pans
// apply the change of the amount since the last drawing. A zoom by p percent sets the
// view's scale to the scale it had at progress 0 times (1 + p/100) (or divided by it when
// zooming out), so the result does not depend on the frame rate, playing back returns
// the scale exactly, and the factor never falls to 0 or below.

#include "objects/animation/Aminate.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

class TDLine;
class TDPoint;

// --- TDAminateColor

class TDAminateColor : public TDAminate {
public:
    explicit TDAminateColor(TPage* owner, const std::type_info& cls = typeid(TDAminateColor));
    TDAminateColor(TPage* owner, TDAminateCtrl* pAminateCtrl);
    const char* ClassName() const override { return "TDAminateColor"; }

    // Sets the blended colours and opacity on the listed objects (dropping those no longer
    // on the page), unless exactly that was applied last.
    void Draw() override;
    void UpdateProperty() override;
    // Only the controller is needed: without objects the animation has no effect.
    bool Valid() override;
    using TShapeObj::Valid;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // The progress in the window: 0 before it, 1 after it.
    double Pos() const;
    // The blend at progress t as (r, g, b, alpha), the colours as fractions of 255.
    std::array<float, 4> Blend(double t) const;
    // Transparency texts as the dialogs show them ("20%" is the opacity 0.8): the opacity
    // of a text, a trailing "%" dropped, in single precision; nothing for a text that is
    // no finite number.
    static std::optional<double> GetAlpha(const QString& transparency);
    // 100 - alpha * 100 rounded to an integer, with "%".
    static QString TransparencyText(double alpha);
    // The names of the listed objects joined by ",".
    QString GetAminateObjText();
    // The names of AList's objects on the page joined by ","; the others leave the list.
    QString GetAminateObjText(std::vector<TShapeRef<TShapeObj>>& AList) const;

    TColor Color1 = 0, Color2 = 0;
    double Alpha1 = 0, Alpha2 = 0;
    bool AminColor = false;
    bool AminateLineColor = false;
    bool AminateBrushColor = false;
    bool AminateFontColor = false;
    bool AminAlpha = false;

private:
    // What the last drawing applied and to which objects.
    struct TApplied {
        std::array<float, 4> Blend;
        unsigned Flags;
        std::vector<const TShapeObj*> Objects;
        bool operator==(const TApplied&) const = default;
    };
    std::optional<TApplied> FApplied;
};

// --- TDAminateMove

class TDAminateMove : public TDAminate {
public:
    explicit TDAminateMove(TPage* owner, const std::type_info& cls = typeid(TDAminateMove));
    TDAminateMove(TPage* owner, double px, double py, double pz);
    const char* ClassName() const override { return "TDAminateMove"; }

    // Moves the listed free points and solids by the change of the progress times the
    // vector.
    void Draw() override;
    void UpdateProperty() override;
    bool Valid() override;
    using TShapeObj::Valid;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    int AddPosition() const override { return InsertBehindAnimations(AminateCtrl.Get()); }

    // Lists p when it is a free point (exactly TDPoint) or a solid and not yet listed;
    // answers whether it was added.
    bool AddAminateObj(TShapeObj* p);
    // The progress in the window: 0 before it, 1 after it.
    double pos() const;
    // A line or a point (then Vector2 is the end point); null for the fixed vector.
    void SetVector1(TShapeObj* value);
    TShapeObj* Vector1() const { return FVector1.Get(); }
    // The polar form of a movement in the plane, angle in degrees: the offset of an angle
    // and a distance, and back (the angle of dx = 0 is taken as of dx = 0.00001).
    static std::pair<double, double> PolarToOffset(double angle, double distance);
    static std::pair<double, double> OffsetToPolar(double px, double py);
    // The movement over the whole window; false when a vector object is missing.
    bool Movement(TVector4f& w) const;

    double dx = 0, dy = 0, dz = 0;
    TShapeRef<TDPoint> Vector2;
    bool isVectorMove = false;
    // The progress already applied; -1: the current progress counts as applied.
    double prePos = 0;

private:
    TShapeRef<TShapeObj> FVector1;
};

// --- TDAminateGlobal

class TDAminateGlobal : public TDAminate {
public:
    // Turn or pan directions and the two zooms.
    static const QString Left, Right, Up, Down, ZoomIn, ZoomOut;
    // A zoom never uses a factor (1 + amount/100) below this.
    static constexpr double MinZoomFactor = 0.01;

    explicit TDAminateGlobal(TPage* owner, const std::type_info& cls = typeid(TDAminateGlobal));
    const char* ClassName() const override { return "TDAminateGlobal"; }

    // Applies the change of the amount since the last drawing to the view.
    void Draw() override;
    void UpdateProperty() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // The amount for the controller's value: MaxAng * t.
    double Ang() const;
    bool IsZoom() const;
    // The zoom factor for an amount: 1 + amount/100, never below MinZoomFactor.
    static double ZoomFactor(double amount);

    // "左", "右", "上", "下", "放大", "缩小"; the initial "Left" does nothing.
    QString RotateType = QStringLiteral("Left");
    // Degrees of turn, tenths of a unit of pan, or percent of zoom over the window.
    double MaxAng = 30;
    double CurrentAng = 0;

private:
    void ApplyZoom(double amount);

    // The view's scale at amount 0, and the scale this animation last set: when the view
    // still shows that scale, the base holds; otherwise it is taken afresh from the view.
    std::optional<double> FZoomBase;
    double FZoomApplied = 0;
};
