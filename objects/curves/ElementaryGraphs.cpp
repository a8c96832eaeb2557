/*
 * Draws graphs tied to a coordinate system. TD2Trace keeps the coordinate-system reference and the
 * stored settings. SampleAndDraw runs the shared pipeline: a subclass's Sample fills the page's
 * DrawTrace buffer with samples closed by an Eof marker, NodesFromSamples turns the usable ones
 * into nodes whose fourth component marks where a new piece starts, and TDTrace::Rebuild draws
 * them. The exponential and logarithm graphs share one grid of a^x, and the power graph picks its
 * grid from its exponent. The trigonometric graphs sample A f(w x + x0°) on x = -10 .. 10, and
 * PoleBetween lets tangent, cotangent and negative powers break between two samples that straddle
 * a pole.
 */
#include "objects/curves/ElementaryGraphs.h"

#include "model/Page.h"
#include "objects/curves/Axes.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace {

const TVector4f kGraphLabPos(0, 0, 0, 1);
// Samples farther out than this are no use on any view and would only strain the
// renderer's single precision; they break the graph like undefined samples.
constexpr double kFarOut = 1e6;
constexpr double kPi = std::numbers::pi;

// A sample that becomes a node; any other sample ends the current piece in NodesFromSamples.
bool Usable(const D3point& s)
{
    return s.valid && std::isfinite(s.x) && std::isfinite(s.y) && std::fabs(s.x) <= kFarOut &&
           std::fabs(s.y) <= kFarOut;
}

D3point MakeSample(double x, double y)
{
    D3point s;
    s.x = x;
    s.y = y;
    // Overflow or a domain error marks the sample invalid; for example, a negative base in
    // ExpSamples gives a NaN power.
    s.valid = std::isfinite(x) && std::isfinite(y);
    return s;
}

// The buffer sized to entries, the samples from the first entry on and Eof behind them.
void Fill(std::vector<D3point>& buffer, std::size_t entries, const std::vector<D3point>& samples)
{
    // entries must exceed samples.size(), since the Eof marker goes at index samples.size(); for
    // the exponential, 126 samples in 162 entries put it at 126.
    buffer.assign(entries, D3point{});
    std::copy(samples.begin(), samples.end(), buffer.begin());
    buffer[samples.size()].Eof = true;
}

// a^(i/8) for i = -45 .. 80, as (exponent, power) pairs.
std::vector<D3point> ExpSamples(double a)
{
    std::vector<D3point> samples;
    // i takes 80 - (-45) + 1 = 126 values, so x runs from -5.625 to 10.
    samples.reserve(126);
    for (int i = -45; i <= 80; ++i) {
        const double x = i / 8.0;
        // exp(x ln a) is a^x; with a = 1 every y is 1, and with a < 0 the logarithm is NaN, so no
        // sample is usable.
        samples.push_back(MakeSample(x, std::exp(x * std::log(a))));
    }
    return samples;
}

// An integer part of a fraction text; empty reads as 1.
std::optional<long long> FractionPart(const QString& text)
{
    const QString trimmed = text.trimmed();
    // So "/3" reads as 1/3 and "2/" as 2/1; text that is no integer gives nothing.
    if (trimmed.isEmpty())
        return 1;
    bool ok = false;
    const long long value = trimmed.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

bool Odd(long long v)
{
    return v % 2 != 0;
}

} // namespace

// --- graphs of a coordinate system

TD2Trace::TD2Trace(TPage* owner, const std::type_info& cls) : TDTrace(owner, cls)
{
    attachAxe();
}

void TD2Trace::SetAxe(TDAxe* value)
{
    // FAxeBound records whether an axe was given, so a graph created without one stays valid.
    FAxe.Reset(value);
    FAxeBound = value != nullptr;
}

void TD2Trace::attachAxe()
{
    // An axe already held is kept; a held or selected axe that is not valid falls back to the
    // coordinate system of the first selected axis.
    if (!FAxe)
        SetAxe(Owner()->Selected<TDAxe>(1));
    if (!Valid(FAxe))
        if (const TD3X* axis = Owner()->Selected<TD3X>(1); axis && axis->AXE)
            SetAxe(axis->AXE.Get());
}

bool TD2Trace::Valid()
{
    return TDTrace::Valid() && (!FAxeBound || Valid(FAxe));
}

void TD2Trace::XMLWrite(pugi::xml_node root)
{
    TDTrace::XMLWrite(root);
    WriteString(QStringLiteral("xMaxS"), xMaxS);
    WriteString(QStringLiteral("xMinS"), xMinS);
    WriteBool(QStringLiteral("ShowArea"), ShowArea, false);
    WriteInteger(QStringLiteral("AreaN"), AreaN);
    WriteVector4f(QStringLiteral("LabPos"), LabPos, kGraphLabPos);
    WriteString(QStringLiteral("TextXiaBiao"), TextXiaBiao);
    WriteString(QStringLiteral("DisplayText"), DisplayText());
    WriteReference(QStringLiteral("Axe"), FAxe.Get());
}

void TD2Trace::XMLRead()
{
    TDTrace::XMLRead();
    xMaxS = ReadKey(QStringLiteral("xMaxS"));
    xMinS = ReadKey(QStringLiteral("xMinS"));
    ShowArea = ReadBool(QStringLiteral("ShowArea"), false);
    AreaN = ReadInteger(QStringLiteral("AreaN"), -1);
    // A reference that reads as null leaves the graph unbound, so Valid no longer checks an axe.
    SetAxe(ReadPointerKey<TDAxe>(QStringLiteral("Axe")));
    SetDisplayText(ReadKey(QStringLiteral("DisplayText")));
    TextXiaBiao = ReadKey(QStringLiteral("TextXiaBiao"));
    LabPos = ReadVector4f(QStringLiteral("LabPos"), kGraphLabPos);
}

void TD2Trace::SampleAndDraw()
{
    // DrawTrace belongs to the page, so the nodes are taken from it straight after this graph
    // fills it.
    Sample();
    NodesFromSamples(Owner()->DrawTrace);
    TDTrace::Rebuild();
}

void TD2Trace::NodesFromSamples(const std::vector<D3point>& samples)
{
    pv.clear();
    std::size_t count = 0;
    while (count < samples.size() && !samples[count].Eof)
        ++count;
    pv.reserve(count);
    // True at the start so the first usable sample opens a piece.
    bool breakNext = true;
    const D3point* previous = nullptr;
    for (const D3point& s : samples) {
        if (s.Eof)
            break;
        if (!Usable(s)) {
            breakNext = true;
            continue;
        }
        // The fourth component is 1 for a piece start: at the first sample, after skipped samples,
        // or when a pole lies between this sample and the previous usable one.
        const bool opens = breakNext || (previous && PoleBetween(previous->x, s.x));
        pv.emplace_back(float(s.x), float(s.y), float(s.z), opens ? 1.0f : 0.0f);
        previous = &s;
        breakNext = false;
    }
}

// --- stored object with a z value

T3DObj::T3DObj(TPage* owner, const std::type_info& cls) : TShapeObj(owner, cls) {}

void T3DObj::XMLWrite(pugi::xml_node root)
{
    TShapeObj::XMLWrite(root);
    WriteFloat(QStringLiteral("z"), z, 0);
}

void T3DObj::XMLRead()
{
    TShapeObj::XMLRead();
    z = ReadFloat(QStringLiteral("z"), 0);
}

// --- exponential, logarithm and power graphs

TDExp::TDExp(TPage* owner, double pa, const std::type_info& cls) : TD2Trace(owner, cls), a(pa)
{
    DefaultPointCount = 160;
    struct TStartWord {
        const std::type_info* Class;
        const char* Word;
    };
    static const TStartWord kWords[] = {
        {&typeid(TDExpLine), "指数函数"},
        {&typeid(TDMiExpLine), "幂函数"},
        {&typeid(TDLogLine), "对数函数"},
    };
    // Any text already set is kept; otherwise the exact class picks the start word for a generated
    // name, and a class outside the table, such as TDExp itself, stays unnamed.
    if (!Text().isEmpty())
        return;
    for (const TStartWord& w : kWords)
        if (*w.Class == cls)
            SetText(owner->GiveName(QString::fromUtf8(w.Word), QStringLiteral("A1A2A3")));
}

void TDExp::XMLWrite(pugi::xml_node root)
{
    TD2Trace::XMLWrite(root);
    WriteFloat(QStringLiteral("a"), a, 0);
}

void TDExp::XMLRead()
{
    TD2Trace::XMLRead();
    a = ReadFloat(QStringLiteral("a"), 0);
}

void TDExpLine::Sample()
{
    Fill(Owner()->DrawTrace, 162, ExpSamples(a));
}

void TDLogLine::Sample()
{
    // Exchanging the coordinates gives points (a^x, x), the inverse function's graph, with x from
    // a^-5.625 to a^10.
    std::vector<D3point> samples = ExpSamples(a);
    for (D3point& s : samples)
        std::swap(s.x, s.y);
    std::vector<D3point>& buffer = Owner()->DrawTrace;
    Fill(buffer, 162, samples);
    // The logarithm's list ends on its last sample.
    buffer[samples.size() - 1].Eof = true;
    buffer[samples.size()].Eof = false;
}

void TDMiExpLine::XMLWrite(pugi::xml_node root)
{
    TDExp::XMLWrite(root);
    WriteString(QStringLiteral("S"), S);
}

void TDMiExpLine::XMLRead()
{
    TDExp::XMLRead();
    S = ReadKey(QStringLiteral("S"));
}

bool TDMiExpLine::BothSides(bool fraction, long long q) const
{
    // An odd denominator gives a real root for negative x, as does an integer exponent: "1/3" and
    // a = 2 take both sides, while "1/2" and a = 2.5 take only x >= 0.
    return fraction ? Odd(q) : a == std::floor(a);
}

double TDMiExpLine::Power(double x, bool fraction, long long p, long long q) const
{
    if (!fraction)
        return std::pow(x, a);
    // An even numerator makes the power even: "2/3" at -8 gives 8^(2/3) = 4.
    if (!Odd(p))
        return std::pow(std::fabs(x), a);
    if (x > 0)
        return std::pow(x, a);
    if (!Odd(q))
        return 0;
    // An odd numerator over an odd denominator makes it odd: "1/3" at -8 gives -2, and x = 0 gives
    // 0.
    return x < 0 ? -std::pow(-x, a) : 0;
}

void TDMiExpLine::Sample()
{
    // A text that is no fraction of integers keeps the stored exponent.
    long long p = 1, q = 1;
    bool fraction = false;
    if (const int slash = S.indexOf(QLatin1Char('/')); slash >= 0) {
        const auto num = FractionPart(S.left(slash));
        const auto den = FractionPart(S.mid(slash + 1));
        // A zero denominator or an unreadable part keeps the stored a.
        fraction = num && den && *den != 0;
        if (fraction) {
            p = *num;
            q = *den;
            // S overrides a, and the new a is what XMLWrite stores.
            a = double(p) / double(q);
        }
    }
    const bool both = BothSides(fraction, q);
    // Both sides gives 161 samples on x = -10 .. 10 in steps of 1/8; one side gives 81 samples on
    // x = 0 .. 20 in steps of 1/4.
    const double step = both ? 0.125 : 0.25;
    std::vector<D3point> samples;
    for (int j = both ? -80 : 0; j <= 80; ++j) {
        const double x = j * step;
        // A negative exponent skips the pole at 0; on the two-sided grid, PoleBetween then breaks
        // between -0.125 and 0.125.
        if (j == 0 && a < 0)
            continue;
        samples.push_back(MakeSample(x, Power(x, fraction, p, q)));
    }
    // Five spare entries leave room for the Eof marker at samples.size().
    Fill(Owner()->DrawTrace, samples.size() + 5, samples);
}

// --- trigonometric graphs

TDTriAngFun::TDTriAngFun(TPage* owner, const std::type_info& cls) : TD2Trace(owner, cls) {}

TDTriAngFun::TDTriAngFun(TPage* owner, double pA, double pW, double px0, const std::type_info& cls)
    : TD2Trace(owner, cls), A(pA), w(pW), x0(px0)
{
    struct TStartWord {
        const std::type_info* Class;
        const char* Word;
        int PointCount;
    };
    static const TStartWord kWords[] = {
        {&typeid(TDSin), "正弦曲线", 160},
        {&typeid(TDCos), "余弦曲线", 160},
        {&typeid(TDTan), "正切曲线", 1600},
        {&typeid(TDCtg), "余切曲线", 1600},
    };
    for (const TStartWord& s : kWords) {
        if (*s.Class != cls)
            continue;
        // Only the four listed classes set DefaultPointCount; the tangent and cotangent get ten
        // times more.
        DefaultPointCount = s.PointCount;
        if (Text().isEmpty())
            SetText(owner->GiveName(QString::fromUtf8(s.Word), QStringLiteral("A1A2A3")));
    }
}

void TDTriAngFun::Assign(const TShapeObj& Source)
{
    TD2Trace::Assign(Source);
    // A source of another kind passes only the base graph's fields.
    if (const auto* source = dynamic_cast<const TDTriAngFun*>(&Source)) {
        A = source->A;
        w = source->w;
        x0 = source->x0;
    }
}

void TDTriAngFun::XMLWrite(pugi::xml_node root)
{
    TD2Trace::XMLWrite(root);
    WriteFloat(QStringLiteral("A"), A, 0);
    WriteFloat(QStringLiteral("w"), w, 0);
    WriteFloat(QStringLiteral("x0"), x0, 0);
}

void TDTriAngFun::XMLRead()
{
    TD2Trace::XMLRead();
    A = ReadFloat(QStringLiteral("A"), 0);
    w = ReadFloat(QStringLiteral("w"), 0);
    x0 = ReadFloat(QStringLiteral("x0"), 0);
}

double TDTriAngFun::Argument(double x) const
{
    // The phase converts from degrees: w = 2 and x0 = 30 give 2x + pi/6.
    return w * x + x0 * kPi / 180;
}

template <class F>
void TDTriAngFun::SampleGrid(F y)
{
    std::vector<D3point> samples;
    // i / 15 for i = -150 .. 150 gives 301 samples on x = -10 .. 10; the 302 entries leave room
    // for the Eof marker.
    samples.reserve(301);
    for (int i = -150; i <= 150; ++i) {
        const double x = i / 15.0;
        samples.push_back(MakeSample(x, y(Argument(x))));
    }
    Fill(Owner()->DrawTrace, 302, samples);
}

bool TDTriAngFun::CrossesMultipleOfPi(double xa, double xb, double offset) const
{
    // Example for the tangent with w = 1 and x0 = 0: from x = 23/15 to 24/15, ua = (1.5333 -
    // 1.5708)/pi floors to -1 and ub = (1.6 - 1.5708)/pi floors to 0, so a pole lies between.
    const double ua = (Argument(xa) - offset) / kPi;
    const double ub = (Argument(xb) - offset) / kPi;
    return std::floor(ua) != std::floor(ub);
}

TDSin::TDSin(TPage* owner, double pA, double pW, double px0)
    : TDTriAngFun(owner, pA, pW, px0, typeid(TDSin))
{
}

TDCos::TDCos(TPage* owner, double pA, double pW, double px0)
    : TDTriAngFun(owner, pA, pW, px0, typeid(TDCos))
{
}

void TDSin::Sample()
{
    SampleGrid([this](double u) { return A * std::sin(u); });
}

void TDCos::Sample()
{
    SampleGrid([this](double u) { return A * std::cos(u); });
}

TDTan::TDTan(TPage* owner, double pA, double pW, double px0)
    : TDTriAngFun(owner, pA, pW, px0, typeid(TDTan))
{
}

void TDTan::Sample()
{
    SampleGrid([this](double u) { return A * std::tan(u); });
}

bool TDTan::PoleBetween(double xa, double xb) const
{
    // The tangent's poles are at pi/2 + k pi.
    return CrossesMultipleOfPi(xa, xb, kPi / 2);
}

TDCtg::TDCtg(TPage* owner, double pA, double pW, double px0)
    : TDTriAngFun(owner, pA, pW, px0, typeid(TDCtg))
{
}

void TDCtg::Sample()
{
    SampleGrid([this](double u) {
        const double t = std::tan(u);
        // An exact zero of tan gives A * 1e8, which is beyond kFarOut for |A| > 0.01, so that
        // sample is dropped rather than divided by zero.
        return A / (t == 0 ? 1e-8 : t);
    });
}

bool TDCtg::PoleBetween(double xa, double xb) const
{
    // The cotangent's poles are at k pi, where tan is 0.
    return CrossesMultipleOfPi(xa, xb, 0);
}
