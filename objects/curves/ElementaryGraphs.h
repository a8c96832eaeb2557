#pragma once
// Graphs bound to a coordinate system, and the fixed elementary graphs among them: the
// exponential, logarithm and power graphs (the TDExp family) and the trigonometric graphs
// (the TDTriAngFun family). An elementary graph computes a fixed grid of samples of its
// function into the page's sample buffer and draws them as pieces that break at poles and
// at samples that are not finite, in every draw pass and on every frame-clock tick.

#include "model/ShapeRef.h"
#include "objects/points/Trace.h"

class TDAxe;
struct D3point;

class TD2Trace : public TDTrace {
public:
    explicit TD2Trace(TPage* owner, const std::type_info& cls = typeid(TD2Trace));
    const char* ClassName() const override { return "TD2Trace"; }

    using TShapeObj::Valid;
    // Invalid once its coordinate system has left the page.
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // The first selected coordinate system, else the one of the first selected axis.
    void attachAxe();
    TDAxe* Axe() const { return FAxe.Get(); }
    void SetAxe(TDAxe* value);

    QString Expression;
    bool ShowArea = false;
    int AreaN = -1;
    bool FHasAminateVar = false;

protected:
    // Fills the page's sample buffer; the base has no samples.
    virtual void Sample() {}
    // A pole of the function lies between two neighbouring sample abscissas.
    virtual bool PoleBetween(double, double) const { return false; }
    // Samples, then draws the usable samples with breaks.
    void SampleAndDraw();

private:
    // The buffer's samples as nodes; a piece starts after every break.
    void NodesFromSamples(const std::vector<D3point>& samples);

    TShapeRef<TDAxe> FAxe;
    // An axe was attached: losing it makes the graph invalid.
    bool FAxeBound = false;
};

// A minimal stored object with a z value.
class T3DObj : public TShapeObj {
public:
    explicit T3DObj(TPage* owner, const std::type_info& cls = typeid(T3DObj));
    const char* ClassName() const override { return "T3DObj"; }
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    double z = 0;
};

// --- exponential, logarithm and power graphs

class TDExp : public TD2Trace {
public:
    explicit TDExp(TPage* owner, double pa = 1, const std::type_info& cls = typeid(TDExp));
    const char* ClassName() const override { return "TDExp"; }
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // The base of the exponential and the logarithm, the exponent of the power graph.
    double a = 1;
    TShapeRef<TShapeObj> DFun;
};

// y = a^x for x = -45/8 .. 10 in steps of 1/8.
class TDExpLine : public TDExp {
public:
    explicit TDExpLine(TPage* owner, double pa = 1) : TDExp(owner, pa, typeid(TDExpLine)) {}
    const char* ClassName() const override { return "TDExpLine"; }
    void Draw() override { Rebuild(); }
    void Rebuild() override { SampleAndDraw(); }

protected:
    void Sample() override;
};

// y = log_a x: the exponential's samples with x and y exchanged.
class TDLogLine : public TDExp {
public:
    explicit TDLogLine(TPage* owner, double pa = 1) : TDExp(owner, pa, typeid(TDLogLine)) {}
    const char* ClassName() const override { return "TDLogLine"; }
    void Draw() override { Rebuild(); }
    void Rebuild() override { SampleAndDraw(); }

protected:
    void Sample() override;
};

// y = x^a, the exponent given as a fraction "p/q" in S or as a plain number.
class TDMiExpLine : public TDExp {
public:
    explicit TDMiExpLine(TPage* owner, double pa = 1) : TDExp(owner, pa, typeid(TDMiExpLine)) {}
    const char* ClassName() const override { return "TDMiExpLine"; }
    void Draw() override { Rebuild(); }
    void Rebuild() override { SampleAndDraw(); }
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    QString S;

protected:
    void Sample() override;
    // The pole at 0 of a negative exponent.
    bool PoleBetween(double x0, double x1) const override { return a < 0 && x0 < 0 && x1 > 0; }

private:
    // The exponent's odd-denominator or integer case: a grid over both signs of x.
    bool BothSides(bool fraction, long long q) const;
    double Power(double x, bool fraction, long long p, long long q) const;
};

// --- trigonometric graphs: y = A f(w x + x0°)

class TDTriAngFun : public TD2Trace {
public:
    explicit TDTriAngFun(TPage* owner, const std::type_info& cls = typeid(TDTriAngFun));
    TDTriAngFun(TPage* owner, double pA, double pW, double px0, const std::type_info& cls);
    const char* ClassName() const override { return "TDTriAngFun"; }
    void Assign(const TShapeObj& Source) override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // The argument w x + x0 of the function, in radians.
    double Argument(double x) const;

    double A = 0;
    double w = 0;
    // The phase in degrees.
    double x0 = 0;
    TShapeRef<TShapeObj> DFun;

protected:
    // Samples y(x) on x = -10 .. 10 in steps of 1/15.
    template <class F>
    void SampleGrid(F y);
    // The argument crosses offset + k pi between x0 and x1.
    bool CrossesMultipleOfPi(double x0, double x1, double offset) const;
};

class TDSin : public TDTriAngFun {
public:
    explicit TDSin(TPage* owner, double pA = 1, double pW = 1, double px0 = 0);
    const char* ClassName() const override { return "TDSin"; }
    void Draw() override { Rebuild(); }
    void Rebuild() override { SampleAndDraw(); }

protected:
    // Sampled on the tangent's grid: a stored graph shows its curve, not only its name.
    void Sample() override;
};

class TDCos : public TDTriAngFun {
public:
    explicit TDCos(TPage* owner, double pA = 1, double pW = 1, double px0 = 0);
    const char* ClassName() const override { return "TDCos"; }
    void Draw() override { Rebuild(); }
    void Rebuild() override { SampleAndDraw(); }

protected:
    // Sampled on the tangent's grid: a stored graph shows its curve, not only its name.
    void Sample() override;
};

class TDTan : public TDTriAngFun {
public:
    explicit TDTan(TPage* owner, double pA = 1, double pW = 1, double px0 = 0);
    const char* ClassName() const override { return "TDTan"; }
    void Draw() override { Rebuild(); }
    void Rebuild() override { SampleAndDraw(); }

protected:
    void Sample() override;
    bool PoleBetween(double x0, double x1) const override;
};

class TDCtg : public TDTriAngFun {
public:
    explicit TDCtg(TPage* owner, double pA = 1, double pW = 1, double px0 = 0);
    const char* ClassName() const override { return "TDCtg"; }
    void Draw() override { Rebuild(); }
    void Rebuild() override { SampleAndDraw(); }

protected:
    void Sample() override;
    bool PoleBetween(double x0, double x1) const override;
};
