#pragma once
// The conics in standard position about the origin of the plane z = 0: the ellipse, the
// hyperbola, the parabola y = ax² + bx + c and the parabola by its parameter p and its
// opening, with their common base TDYuanZhuiCurve; beside them the focus point and the
// directrix line that follow a conic's parameters. Each conic computes its samples into
// the page's sample buffer and draws them as pieces of its trace.
//
// Ellipse and hyperbola name their focus axis ("在x轴" or "在y轴"): a lies along it. The
// foci of an ellipse always lie on its major axis, also when b is the larger semi-axis.
// A conic answers its own foci and directrices (Focus, Directrix), so the focus point
// and the directrix line need not know the kinds of conic.

#include "model/ShapeRef.h"
#include "objects/curves/ElementaryGraphs.h"
#include "objects/points/Line.h"
#include "objects/points/Point.h"

#include <optional>
#include <utility>

class TGLLines;

namespace ConicText {
// The focus axis texts and the openings of a parabola.
inline constexpr char16_t OnX[] = u"在x轴";
inline constexpr char16_t OnY[] = u"在y轴";
inline constexpr char16_t Up[] = u"向上";
inline constexpr char16_t Down[] = u"向下";
inline constexpr char16_t Left[] = u"向左";
inline constexpr char16_t Right[] = u"向右";
} // namespace ConicText

class TDYuanZhuiCurve : public TD2Trace {
public:
    explicit TDYuanZhuiCurve(TPage* owner, const std::type_info& cls = typeid(TDYuanZhuiCurve));
    const char* ClassName() const override { return "TDYuanZhuiCurve"; }
    void Assign(const TShapeObj& Source) override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // The focus with index 1 (the one on the negative side) or 2; none for a conic
    // without foci.
    virtual std::optional<TVector4f> Focus(int index) const;
    // The ends of the directrix with index 1 or 2, spanning lo .. hi along it (the line's
    // own range); none when the conic has no directrix there.
    virtual std::optional<std::pair<TVector4f, TVector4f>>
    Directrix(int index, double xLo, double xHi, double yLo, double yHi) const;
    // The equation as the equation panel shows it; none for the bare base.
    virtual std::optional<QString> EquationText() const { return std::nullopt; }

    bool FocusOnY() const { return JiaoDianPosition == QStringView(ConicText::OnY); }

    double a = 0;
    double b = 0;
    double p = 0;
    QString Direction;
    QString JiaoDianPosition = QString::fromUtf16(ConicText::OnX);
    bool ShowZhunXian = false;
    // Not used by the conics; kept for the stored pages that name it.
    TShapeRef<TShapeObj> DFun;
};

// x²/a² + y²/b² = 1 (a along the focus axis), sampled over one turn.
class TDTuoYuan : public TDYuanZhuiCurve {
public:
    explicit TDTuoYuan(TPage* owner, double pa = 5, double pb = 3);
    const char* ClassName() const override { return "TDTuoYuan"; }
    void Draw() override { Rebuild(); }
    void Rebuild() override;

    std::optional<TVector4f> Focus(int index) const override;
    std::optional<std::pair<TVector4f, TVector4f>> Directrix(int index, double xLo, double xHi,
                                                             double yLo, double yHi) const override;
    std::optional<QString> EquationText() const override;

    // The semi-axes along x and along y.
    double SemiX() const { return FocusOnY() ? b : a; }
    double SemiY() const { return FocusOnY() ? a : b; }
    // The major axis is the y axis.
    bool MajorOnY() const { return SemiY() > SemiX(); }
    // The distance of the foci from the centre.
    double C() const;
};

// x²/a² − y²/b² = 1 (a along the focus axis): two branches, an optional box of the
// semi-axes and optional asymptotes.
class TDShuangQiLine : public TDYuanZhuiCurve {
public:
    explicit TDShuangQiLine(TPage* owner, double pa = 3, double pb = 4);
    ~TDShuangQiLine() override;
    const char* ClassName() const override { return "TDShuangQiLine"; }
    void Assign(const TShapeObj& Source) override;
    void Draw() override;
    void Rebuild() override;
    void UpdateProperty() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    std::optional<TVector4f> Focus(int index) const override;
    std::optional<std::pair<TVector4f, TVector4f>> Directrix(int index, double xLo, double xHi,
                                                             double yLo, double yHi) const override;
    std::optional<QString> EquationText() const override;

    double C() const;

    bool ShowBox = false;
    bool ShowJianJinLine = false;
    // The box of the semi-axes (a closed loop) and the asymptotes (separate segments).
    TGLLines* Lbox = nullptr;
    TGLLines* LJianjin = nullptr;

private:
    // The samples split into the two branches, as pieces of the trace.
    void BranchesFromSamples();
    void BuildBoxAndAsymptotes();
};

// y = ax² + bx + c over the trace's x range.
class TDPaoWuLine : public TDYuanZhuiCurve {
public:
    explicit TDPaoWuLine(TPage* owner, double pa = 1, double pb = 1, double pc = 0);
    const char* ClassName() const override { return "TDPaoWuLine"; }
    void Assign(const TShapeObj& Source) override;
    void Draw() override { Rebuild(); }
    void Rebuild() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    std::optional<QString> EquationText() const override;

    double c = 0;
};

// x² = ±2py or y² = ±2px by the opening Direction, with the parameter p.
class TDParabola : public TDYuanZhuiCurve {
public:
    explicit TDParabola(TPage* owner);
    TDParabola(TPage* owner, const QString& pDirection, double pP);
    const char* ClassName() const override { return "TDParabola"; }
    void Draw() override { Rebuild(); }
    void Rebuild() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    std::optional<TVector4f> Focus(int index) const override;
    std::optional<std::pair<TVector4f, TVector4f>> Directrix(int index, double xLo, double xHi,
                                                             double yLo, double yHi) const override;
    std::optional<QString> EquationText() const override;
    // Opens up or down (x² = ±2py).
    bool Vertical() const;
    // p with the sign of the opening: negative downwards and to the left.
    double SignedP() const;
};

// A focus of a conic (an ellipse, a hyperbola or a parabola by parameter).
class TDPointFocus : public TDPoint {
public:
    explicit TDPointFocus(TPage* owner);
    TDPointFocus(TPage* owner, TDYuanZhuiCurve* pCurve, int pindex);
    const char* ClassName() const override { return "TDPointFocus"; }
    void Draw() override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    void OnProgress(double, double) override { Draw(); }

    TShapeRef<TDYuanZhuiCurve> Curve;
    int Pointindex = -1;
};

// A directrix of a conic; it follows the conic while the conic shows its directrix.
class TD2LineZhun : public TDLine {
public:
    explicit TD2LineZhun(TPage* owner);
    TD2LineZhun(TPage* owner, TDYuanZhuiCurve* pCurve, int pindex);
    const char* ClassName() const override { return "TD2LineZhun"; }
    void Draw() override;
    using TShapeObj::Valid;
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    TShapeRef<TDYuanZhuiCurve> Curve;
    int Pointindex = -1;
};
