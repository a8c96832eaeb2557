/*
 * Builds the drawn traces of the conics in their own plane: the ellipse, the hyperbola, the
 * parabola y = ax² + bx + c and the parabola given by a direction and a parameter. It also builds
 * the focus points and directrix lines that follow a curve. Each Rebuild fills the page's shared
 * DrawTrace buffer with samples, marks an Eof sample, and turns the samples before that mark into
 * pv pieces before handing on to TDTrace::Rebuild. Focus and Directrix are virtual on the common
 * base, which gives neither, and TDPointFocus and TD2LineZhun ask for them with their index on
 * each Draw. The hyperbola also owns two helper line sets, its box and its asymptotes, which are
 * emptied and refilled on each Draw.
 */
#include "objects/curves/Conics.h"

#include "model/Page.h"
#include "scene/GLLines.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace {

constexpr double kDegree = std::numbers::pi / 180;
// Samples farther out than this are no use on any view: the branches break there.
constexpr double kFarOut = 1e6;
// The value that marks a sample of y = ax² + bx + c as not valid.
constexpr double kNoValue = 999999999;
// The parabola's value where its signed parameter is 0.
constexpr double kParabolaInfinite = 999999999999999;
// The x range of a parabola y = ax² + bx + c whose range is unset starts here.
constexpr double kDefaultStart = -5;
// A directrix whose own range is empty spans this far either side.
constexpr double kDefaultSpan = 5;
constexpr int kEllipsePoints = 160;
constexpr int kParabolaPoints = 200;
// A stored sample count is kept within these bounds, so a damaged page cannot exhaust
// memory or leave the quadratic without a sample.
constexpr int kMinPoints = 2;
constexpr int kMaxPoints = 100000;
// The asymptotes run this many semi-axis boxes out.
constexpr double kAsymptoteReach = 100;
const QVector4D kBoxColor(0, 0, 1, 1);
const QVector4D kAsymptoteColor(1, 0, 0, 1);

D3point MakeSample(double x, double y, bool valid = true)
{
    D3point s;
    s.x = x;
    s.y = y;
    s.valid = valid;
    return s;
}

// A sample counts only when it is marked valid, finite, and within kFarOut on both axes. Near a
// pole, such as a hyperbola sample where cos t is almost 0, a / cos t is huge, so the sample is
// dropped and the branch breaks there.
bool Usable(const D3point& s)
{
    return s.valid && std::isfinite(s.x) && std::isfinite(s.y) && std::fabs(s.x) <= kFarOut &&
           std::fabs(s.y) <= kFarOut;
}

// A number in the general format, up to 15 significant digits (never "-0").
QString General(double v)
{
    // Adding 0.0 turns -0 into +0, so a vanishing value prints "0".
    return QString::number(v + 0.0, 'g', 15);
}

// The square of a number as its text gives it.
QString SquareOfText(double v)
{
    // Squares the value as it prints, not its binary value: 0.1 prints "0.1", 0.1 × 0.1 =
    // 0.010000000000000002 in binary, and 15 digits print that as "0.01".
    const double shown = General(v).toDouble();
    return General(shown * shown);
}

// The pieces of a trace from samples in order: a piece opens at the first usable sample
// and after every sample that is not usable.
void AppendPieces(std::vector<TVector4f>& pv, const std::vector<D3point>& samples)
{
    pv.reserve(pv.size() + samples.size());
    // The w component marks the pieces: 1 opens a piece and 0 continues it. Usable, not usable,
    // usable, usable gives w = 1, then 1, 0.
    bool opens = true;
    for (const D3point& s : samples) {
        if (!Usable(s)) {
            opens = true;
            continue;
        }
        pv.emplace_back(float(s.x), float(s.y), 0.0f, opens ? 1.0f : 0.0f);
        opens = false;
    }
}

// The samples in front of the buffer's end mark.
std::vector<D3point> SamplesBeforeEof(const std::vector<D3point>& buffer)
{
    std::vector<D3point> samples;
    // Stops at the first Eof sample and drops everything after it; a buffer with no mark is taken
    // whole.
    for (const D3point& s : buffer) {
        if (s.Eof)
            break;
        samples.push_back(s);
    }
    return samples;
}

// lo .. hi, or the default span either side of 0 when the range is empty.
std::pair<double, double> Span(double lo, double hi)
{
    // The comparison is exact: Span(3, 3) gives (-5, 5).
    return lo == hi ? std::pair(-kDefaultSpan, kDefaultSpan) : std::pair(lo, hi);
}

TColor RandomPenColor()
{
    // The generator is seeded once and shared by all calls. Channels run from 0 to 254.
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> channel(0, 254);
    // Red and green are drawn into locals first, so they take the first two draws in order
    // whatever order the call evaluates its arguments.
    const int r = channel(generator);
    const int g = channel(generator);
    return ColorFromRGB(r, g, channel(generator));
}

// The directrix x = d (vertical) or y = d spanning the range along it.
std::pair<TVector4f, TVector4f> DirectrixAt(bool vertical, double d, double xLo, double xHi,
                                            double yLo, double yHi)
{
    // A vertical directrix x = d spans the y range, a horizontal one the x range. Both ends have w
    // = 0.
    if (vertical) {
        const auto [lo, hi] = Span(yLo, yHi);
        return {TVector4f(float(d), float(lo), 0, 0), TVector4f(float(d), float(hi), 0, 0)};
    }
    const auto [lo, hi] = Span(xLo, xHi);
    return {TVector4f(float(lo), float(d), 0, 0), TVector4f(float(hi), float(d), 0, 0)};
}

// Index 1 names the focus or directrix on the negative side.
double Side(int index)
{
    return index == 1 ? -1.0 : 1.0;
}

} // namespace

// --- the common base

TDYuanZhuiCurve::TDYuanZhuiCurve(TPage* owner, const std::type_info& cls) : TD2Trace(owner, cls) {}

void TDYuanZhuiCurve::Assign(const TShapeObj& Source)
{
    // The conic fields are copied only from another conic; any other source passes on just its
    // TD2Trace part. Subclasses copy their own extra fields.
    TD2Trace::Assign(Source);
    if (const auto* source = dynamic_cast<const TDYuanZhuiCurve*>(&Source)) {
        a = source->a;
        b = source->b;
        p = source->p;
        Direction = source->Direction;
        JiaoDianPosition = source->JiaoDianPosition;
        ShowZhunXian = source->ShowZhunXian;
    }
}

void TDYuanZhuiCurve::XMLWrite(pugi::xml_node root)
{
    TD2Trace::XMLWrite(root);
    // p is not written here; TDParabola writes it as "P". Defaults are 0 and false.
    WriteFloat(QStringLiteral("a"), a, 0);
    WriteFloat(QStringLiteral("b"), b, 0);
    WriteString(QStringLiteral("Direction"), Direction);
    WriteString(QStringLiteral("JiaoDianPosition"), JiaoDianPosition);
    WriteBool(QStringLiteral("ShowZhunXian"), ShowZhunXian, false);
}

void TDYuanZhuiCurve::XMLRead()
{
    TD2Trace::XMLRead();
    a = ReadFloat(QStringLiteral("a"), 0);
    b = ReadFloat(QStringLiteral("b"), 0);
    Direction = ReadKey(QStringLiteral("Direction"));
    JiaoDianPosition = ReadKey(QStringLiteral("JiaoDianPosition"));
    ShowZhunXian = ReadBool(QStringLiteral("ShowZhunXian"), false);
}

std::optional<TVector4f> TDYuanZhuiCurve::Focus(int) const
{
    // The base gives no focus and no directrix, so a focus point or directrix line on such a curve
    // keeps its last position.
    return std::nullopt;
}

std::optional<std::pair<TVector4f, TVector4f>> TDYuanZhuiCurve::Directrix(int, double, double,
                                                                          double, double) const
{
    return std::nullopt;
}

// --- ellipse

TDTuoYuan::TDTuoYuan(TPage* owner, double pa, double pb) : TDYuanZhuiCurve(owner, typeid(TDTuoYuan))
{
    a = pa;
    b = pb;
    DefaultPointCount = kEllipsePoints;
    // A curve that already has a text keeps it; otherwise the page gives it a fresh name.
    if (Text().isEmpty())
        SetText(owner->GiveName(QStringLiteral("椭圆"), QStringLiteral("A1A2A3")));
}

double TDTuoYuan::C() const
{
    // The absolute value keeps C real whichever axis is major: a = 3, b = 5 gives 4.
    return std::sqrt(std::fabs(a * a - b * b));
}

void TDTuoYuan::Rebuild()
{
    // The ellipse always takes DefaultPointCount and writes it back into PointCount, so a stored
    // count is overwritten.
    const int n = DefaultPointCount;
    PointCount = n;
    std::vector<D3point>& buffer = Owner()->DrawTrace;
    // The buffer holds n + 1 cleared samples: n samples before the mark, plus one more slot.
    buffer.assign(std::size_t(n) + 1, D3point{});
    for (int i = 0; i <= n; ++i) {
        // The step is 360/(n − 1) degrees. With n = 160, sample 159 lands on 360° and closes the
        // loop, and sample 160 is computed but then marked Eof and dropped.
        const double t = i * 360.0 / (n - 1) * kDegree;
        buffer[std::size_t(i)] = MakeSample(SemiX() * std::cos(t), SemiY() * std::sin(t));
    }
    // The list ends on its last sample, which repeats the first.
    buffer[std::size_t(n)].Eof = true;
    pv.clear();
    AppendPieces(pv, SamplesBeforeEof(buffer));
    TDTrace::Rebuild();
}

std::optional<TVector4f> TDTuoYuan::Focus(int index) const
{
    // Side gives the sign: index 1 puts the focus at −C on the major axis, and any other index
    // puts it at +C.
    const float c = float(Side(index) * C());
    return MajorOnY() ? TVector4f(0, c, 0, 0) : TVector4f(c, 0, 0, 0);
}

std::optional<std::pair<TVector4f, TVector4f>>
TDTuoYuan::Directrix(int index, double xLo, double xHi, double yLo, double yHi) const
{
    const double c = C();
    // A circle (a = b) has C = 0 and no directrix, so the line keeps its ends.
    if (c == 0)
        return std::nullopt;
    const double major = std::max(std::fabs(a), std::fabs(b));
    // d = ±major²/C: a = 5, b = 3 gives C = 4 and d = ±6.25. The directrix is vertical when the
    // major axis lies on x.
    const double d = Side(index) * major * major / c;
    return DirectrixAt(!MajorOnY(), d, xLo, xHi, yLo, yHi);
}

std::optional<QString> TDTuoYuan::EquationText() const
{
    // Semi-axes 2 and 1 give "x^2/4+y^2/1=1".
    return QStringLiteral("x^2/") + SquareOfText(SemiX()) + QStringLiteral("+y^2/") +
           SquareOfText(SemiY()) + QStringLiteral("=1");
}

// --- hyperbola

TDShuangQiLine::TDShuangQiLine(TPage* owner, double pa, double pb)
    : TDYuanZhuiCurve(owner, typeid(TDShuangQiLine)), Lbox(Own(new TGLLines(CurrentDummy()))),
      LJianjin(Own(new TGLLines(CurrentDummy())))
{
    a = pa;
    b = pb;
    DefaultPointCount = kEllipsePoints;
    if (Text().isEmpty())
        SetText(owner->GiveName(QStringLiteral("双曲线"), QStringLiteral("A1A2A3")));
    // Loop closes the four box corners into a rectangle. Segments pairs the four asymptote nodes
    // into two separate lines.
    Lbox->SetSplineMode(TGLLineSplineMode::Loop);
    LJianjin->SetSplineMode(TGLLineSplineMode::Segments);
    for (TGLLines* helper : {Lbox, LJianjin}) {
        helper->SetNodesAspect(TGLLineNodesAspect::Invisible);
        helper->LineWidth = 1;
    }
    Lbox->LineColor = kBoxColor;
    LJianjin->LineColor = kAsymptoteColor;
}

TDShuangQiLine::~TDShuangQiLine()
{
    // Deletes the two helper line sets.
    delete Lbox;
    delete LJianjin;
}

double TDShuangQiLine::C() const
{
    // a = 3, b = 4 gives C = 5.
    return std::sqrt(a * a + b * b);
}

void TDShuangQiLine::Assign(const TShapeObj& Source)
{
    TDYuanZhuiCurve::Assign(Source);
    if (const auto* source = dynamic_cast<const TDShuangQiLine*>(&Source)) {
        ShowBox = source->ShowBox;
        ShowJianJinLine = source->ShowJianJinLine;
    }
}

void TDShuangQiLine::Rebuild()
{
    std::vector<D3point>& buffer = Owner()->DrawTrace;
    // t runs from −90° to 270° in 3° steps. That is 121 samples plus one slot for the Eof mark, so
    // kLast − kFirst + 2 = 122 slots.
    constexpr int kFirst = -30, kLast = 90;
    buffer.assign(kLast - kFirst + 2, D3point{});
    for (int i = kFirst; i <= kLast; ++i) {
        const double t = 3.0 * i * kDegree;
        // x = a sec t and y = b tan t. Sec t is positive from −90° to 90° and negative from 90° to
        // 270°, which gives the two branches. Near ±90° and 270° the values blow up and Usable
        // drops them.
        const double across = a / std::cos(t);
        const double along = b * std::tan(t);
        buffer[std::size_t(i - kFirst)] =
            FocusOnY() ? MakeSample(along, across) : MakeSample(across, along);
    }
    buffer.back().Eof = true;
    BranchesFromSamples();
    TDTrace::Rebuild();
}

void TDShuangQiLine::BranchesFromSamples()
{
    std::vector<D3point> first, second;
    for (const D3point& s : SamplesBeforeEof(Owner()->DrawTrace)) {
        // Each sample goes to one branch by its sign on the focal axis. AppendPieces opens a new
        // piece at the start of each list, so the two branches are never joined by a stroke.
        const bool toFirst = FocusOnY() ? s.y > 0 : s.x < 0;
        (toFirst ? first : second).push_back(s);
    }
    pv.clear();
    AppendPieces(pv, first);
    AppendPieces(pv, second);
}

void TDShuangQiLine::BuildBoxAndAsymptotes()
{
    // u and v are the half-sizes along x and y. When the focus is on y, the x half-size is b and
    // the y half-size is a.
    const float u = float(FocusOnY() ? b : a);
    const float v = float(FocusOnY() ? a : b);
    if (ShowBox)
        for (const TVector3f& corner :
             {TVector3f(u, -v, 0), TVector3f(u, v, 0), TVector3f(-u, v, 0), TVector3f(-u, -v, 0)})
            Lbox->AddNode(corner);
    if (ShowJianJinLine) {
        // Each asymptote passes through opposite corners of the box, y = ±(v/u)x, and runs 100
        // boxes out from the centre.
        const float r = float(kAsymptoteReach);
        LJianjin->AddNode(TVector3f(-r * u, -r * v, 0));
        LJianjin->AddNode(TVector3f(r * u, r * v, 0));
        LJianjin->AddNode(TVector3f(-r * u, r * v, 0));
        LJianjin->AddNode(TVector3f(r * u, -r * v, 0));
    }
}

void TDShuangQiLine::Draw()
{
    TDTrace::Draw();
    // BuildBoxAndAsymptotes only adds nodes, so both helper sets are emptied on every Draw. A
    // curve that is neither visible nor selected leaves them empty and is not rebuilt.
    Lbox->ClearNodes();
    LJianjin->ClearNodes();
    if (!Visible() && !Selected())
        return;
    Rebuild();
    BuildBoxAndAsymptotes();
}

void TDShuangQiLine::UpdateProperty()
{
    TDYuanZhuiCurve::UpdateProperty();
    // The box and the asymptotes are shown or hidden along with the curve.
    Lbox->Visible = Visible();
    LJianjin->Visible = Visible();
}

void TDShuangQiLine::XMLWrite(pugi::xml_node root)
{
    TDYuanZhuiCurve::XMLWrite(root);
    WriteBool(QStringLiteral("ShowJianJinLine"), ShowJianJinLine, false);
    WriteBool(QStringLiteral("ShowBox"), ShowBox, false);
}

void TDShuangQiLine::XMLRead()
{
    TDYuanZhuiCurve::XMLRead();
    ShowJianJinLine = ReadBool(QStringLiteral("ShowJianJinLine"), false);
    ShowBox = ReadBool(QStringLiteral("ShowBox"), false);
}

std::optional<TVector4f> TDShuangQiLine::Focus(int index) const
{
    const float c = float(Side(index) * C());
    return FocusOnY() ? TVector4f(0, c, 0, 0) : TVector4f(c, 0, 0, 0);
}

std::optional<std::pair<TVector4f, TVector4f>>
TDShuangQiLine::Directrix(int index, double xLo, double xHi, double yLo, double yHi) const
{
    const double c = C();
    if (c == 0)
        return std::nullopt;
    // The hyperbola uses the transverse semi-axis: a = 3, b = 4 gives C = 5 and d = ±1.8.
    const double d = Side(index) * a * a / c;
    return DirectrixAt(!FocusOnY(), d, xLo, xHi, yLo, yHi);
}

std::optional<QString> TDShuangQiLine::EquationText() const
{
    // With the focus on x, a = 3 and b = 4 give "x^2/9-y^2/16=1".
    const QString along = SquareOfText(a), across = SquareOfText(b);
    if (FocusOnY())
        return QStringLiteral("y^2/") + along + QStringLiteral("-x^2/") + across +
               QStringLiteral("=1");
    return QStringLiteral("x^2/") + along + QStringLiteral("-y^2/") + across + QStringLiteral("=1");
}

// --- parabola y = ax² + bx + c

TDPaoWuLine::TDPaoWuLine(TPage* owner, double pa, double pb, double pc)
    : TDYuanZhuiCurve(owner, typeid(TDPaoWuLine)), c(pc)
{
    a = pa;
    b = pb;
    DefaultPointCount = kEllipsePoints;
    // Each new parabola of this kind gets a random pen colour.
    SetPenColor(RandomPenColor());
    if (Text().isEmpty())
        SetText(owner->GiveName(QStringLiteral("抛物线"), QStringLiteral("A1A2A3")));
}

void TDPaoWuLine::Assign(const TShapeObj& Source)
{
    TDYuanZhuiCurve::Assign(Source);
    if (const auto* source = dynamic_cast<const TDPaoWuLine*>(&Source))
        c = source->c;
}

void TDPaoWuLine::Rebuild()
{
    // The count is PointCount when positive, otherwise DefaultPointCount, kept between 2 and
    // 100000.
    const int n =
        std::clamp(PointCount > 0 ? PointCount : DefaultPointCount, kMinPoints, kMaxPoints);
    // When both xMin and xMax are 0, x starts at −5 but still ends toward xMax = 0. With n = 160,
    // x runs from −5 up to about −0.031.
    const double start = xMin == 0 && xMax == 0 ? kDefaultStart : xMin;
    std::vector<D3point>& buffer = Owner()->DrawTrace;
    buffer.assign(std::size_t(n), D3point{});
    for (int i = 0; i < n; ++i) {
        // The step divides by n, so the last x falls one step short of xMax. The last sample is
        // then marked Eof, so n − 1 samples are drawn. With xMin = −2, xMax = 2 and n = 4, the
        // drawn x values are −2, −1 and 0.
        const double x = start + i * (xMax - start) / n;
        const double y = a * x * x + b * x + c;
        // A sample is invalid only when y exactly equals kNoValue.
        buffer[std::size_t(i)] = MakeSample(x, y, y != kNoValue);
    }
    // The list ends on its last sample.
    buffer.back().Eof = true;
    pv.clear();
    AppendPieces(pv, SamplesBeforeEof(buffer));
    TDTrace::Rebuild();
}

void TDPaoWuLine::XMLWrite(pugi::xml_node root)
{
    TDYuanZhuiCurve::XMLWrite(root);
    // c is stored under its own key "C", apart from the base's "a" and "b".
    WriteFloat(QStringLiteral("C"), c, 0);
}

void TDPaoWuLine::XMLRead()
{
    TDYuanZhuiCurve::XMLRead();
    c = ReadFloat(QStringLiteral("C"), 0);
}

std::optional<QString> TDPaoWuLine::EquationText() const
{
    // Terms joined with their own signs: "2x^2-3x+1", "-x^2+4", "x"; "0" when all vanish.
    struct TTerm {
        double Factor;
        const char* Letter;
    };
    const TTerm terms[] = {{a, "x^2"}, {b, "x"}, {c, ""}};
    QString text;
    for (const TTerm& term : terms) {
        if (term.Factor == 0)
            continue;
        const QString letter = QString::fromLatin1(term.Letter);
        QString factor = General(term.Factor);
        // For a factor of ±1 on a letter term, General gives "1" or "-1", and chopping the last
        // character leaves "" or "-". So a = −1, b = 0, c = 4 gives "-x^2+4".
        if (!letter.isEmpty() && (term.Factor == 1 || term.Factor == -1))
            factor.chop(1);
        // A "+" is added only between terms; a negative factor carries its own "-".
        if (!text.isEmpty() && term.Factor > 0)
            text += QLatin1Char('+');
        text += factor + letter;
    }
    return text.isEmpty() ? QStringLiteral("0") : text;
}

// --- parabola by parameter

TDParabola::TDParabola(TPage* owner) : TDYuanZhuiCurve(owner, typeid(TDParabola))
{
    DefaultPointCount = kParabolaPoints;
}

TDParabola::TDParabola(TPage* owner, const QString& pDirection, double pP) : TDParabola(owner)
{
    Direction = pDirection;
    p = pP;
    if (Text().isEmpty())
        SetText(owner->GiveName(QStringLiteral("抛物线"), QStringLiteral("A1A2A3")));
}

bool TDParabola::Vertical() const
{
    // Up and Down put the axis on y (x² = ±2py); any other direction puts it on x.
    return Direction == QStringView(ConicText::Up) || Direction == QStringView(ConicText::Down);
}

double TDParabola::SignedP() const
{
    // Down and Left open toward the negative side.
    const bool negative =
        Direction == QStringView(ConicText::Down) || Direction == QStringView(ConicText::Left);
    return negative ? -p : p;
}

void TDParabola::Rebuild()
{
    const double q = SignedP();
    // Without a y range the x range serves for both, and nothing is clipped.
    const bool yRange = yMin != yMax;
    // The parameter s spans the chosen width centred on 0, in 160 steps.
    const double width = Vertical() || !yRange ? std::fabs(xMax - xMin) : std::fabs(yMax - yMin);
    const double step = width / 160;
    std::vector<D3point>& buffer = Owner()->DrawTrace;
    // 161 parameter values plus one slot for the Eof mark.
    buffer.assign(162, D3point{});
    std::size_t n = 0;
    for (int i = -80; i <= 80; ++i) {
        const double s = i * step;
        // value = s²/(2q): q = 2 and s = 4 give 4. When q = 0, every value is kParabolaInfinite,
        // which lies beyond kFarOut, so nothing is drawn.
        const double value = q == 0 ? kParabolaInfinite : s * s / (2 * q);
        const D3point sample = Vertical() ? MakeSample(s, value) : MakeSample(value, s);
        // Samples with y outside 1.2·yMin to 1.2·yMax are left out of the buffer: yMin = −5 and
        // yMax = 5 keep y from −6 to 6. Skipped samples leave no invalid marker, so their
        // neighbours join.
        if (yRange && (sample.y < 1.2 * yMin || sample.y > 1.2 * yMax))
            continue;
        buffer[n++] = sample;
    }
    // The mark goes right after the last kept sample.
    buffer[n].Eof = true;
    pv.clear();
    AppendPieces(pv, SamplesBeforeEof(buffer));
    TDTrace::Rebuild();
}

void TDParabola::XMLWrite(pugi::xml_node root)
{
    TDYuanZhuiCurve::XMLWrite(root);
    WriteFloat(QStringLiteral("P"), p, 0);
}

void TDParabola::XMLRead()
{
    TDYuanZhuiCurve::XMLRead();
    p = ReadFloat(QStringLiteral("P"), 0);
}

std::optional<TVector4f> TDParabola::Focus(int) const
{
    // The focus sits at half the signed parameter on the axis: Down with p = 4 gives (0, −2).
    const float half = float(SignedP() / 2);
    return Vertical() ? TVector4f(0, half, 0, 0) : TVector4f(half, 0, 0, 0);
}

std::optional<std::pair<TVector4f, TVector4f>> TDParabola::Directrix(int, double xLo, double xHi,
                                                                     double yLo, double yHi) const
{
    // The directrix lies opposite the focus at −q/2. A vertical parabola has a horizontal
    // directrix.
    const double d = -SignedP() / 2;
    auto ends = DirectrixAt(!Vertical(), d, xLo, xHi, yLo, yHi);
    // The directrix of a parabola opening right runs downwards.
    if (Direction == QStringView(ConicText::Right))
        std::swap(ends.first, ends.second);
    return ends;
}

std::optional<QString> TDParabola::EquationText() const
{
    // A parabola that does not exist gives a fixed message instead of an equation.
    if (!Exists())
        return QStringLiteral("方程不存在");
    // The text uses the unsigned p, and the direction supplies the sign: p = 3 and Left give
    // "y^2=-6x". Up, and any other direction text, fall through to "x^2=…y".
    const QString twoP = General(2 * p);
    if (Direction == QStringView(ConicText::Right))
        return QStringLiteral("y^2=") + twoP + QLatin1Char('x');
    if (Direction == QStringView(ConicText::Left))
        return QStringLiteral("y^2=-") + twoP + QLatin1Char('x');
    if (Direction == QStringView(ConicText::Down))
        return QStringLiteral("x^2=-") + twoP + QLatin1Char('y');
    return QStringLiteral("x^2=") + twoP + QLatin1Char('y');
}

// --- focus point

TDPointFocus::TDPointFocus(TPage* owner) : TDPoint(owner, typeid(TDPointFocus)) {}

TDPointFocus::TDPointFocus(TPage* owner, TDYuanZhuiCurve* pCurve, int pindex) : TDPointFocus(owner)
{
    Curve.Reset(pCurve);
    Pointindex = pindex;
    // Every focus point gets a fresh name from the page, even one that has a text already.
    SetText(owner->GiveName(QStringLiteral("F"), QStringLiteral("A1A2A3")));
}

bool TDPointFocus::Valid()
{
    // A focus point is valid only while its curve reference is valid too.
    return TDPoint::Valid() && Valid(Curve);
}

void TDPointFocus::Draw()
{
    // The position follows the curve's focus for this index. With no curve, or no focus, the point
    // stays where it was. It is drawn only when visible.
    if (const TDYuanZhuiCurve* curve = Curve.Get())
        if (const auto focus = curve->Focus(Pointindex))
            SetPosition(*focus);
    if (Visible())
        TDPoint::Draw();
}

void TDPointFocus::XMLWrite(pugi::xml_node root)
{
    TDPoint::XMLWrite(root);
    WriteReference(QStringLiteral("Curve"), Curve.Get());
    WriteInteger(QStringLiteral("Pointindex"), Pointindex);
}

void TDPointFocus::XMLRead()
{
    TDPoint::XMLRead();
    Curve.Reset(ReadPointerKey<TDYuanZhuiCurve>(QStringLiteral("Curve")));
    // A missing index reads as −1, which Side treats as the positive side.
    Pointindex = ReadInteger(QStringLiteral("Pointindex"), -1);
}

// --- directrix

TD2LineZhun::TD2LineZhun(TPage* owner) : TDLine(owner, typeid(TD2LineZhun)) {}

TD2LineZhun::TD2LineZhun(TPage* owner, TDYuanZhuiCurve* pCurve, int pindex) : TD2LineZhun(owner)
{
    Curve.Reset(pCurve);
    Pointindex = pindex;
}

bool TD2LineZhun::Valid()
{
    return TDLine::Valid() && Valid(Curve);
}

void TD2LineZhun::Draw()
{
    const TDYuanZhuiCurve* curve = Curve.Get();
    // The line is not drawn at all without a curve or while the curve hides its directrices.
    if (!curve || !curve->ShowZhunXian)
        return;
    // The line's own range is passed in. For an ellipse with a = 5 and b = 3, index 1 gives x =
    // −6.25 spanning the line's y range, or −5 to 5 when that range is empty. Without ends, the
    // last ones stay.
    if (const auto ends = curve->Directrix(Pointindex, xMin, xMax, yMin, yMax)) {
        SetVa(ends->first);
        SetVb(ends->second);
    }
    TDLine::Draw();
}

void TD2LineZhun::XMLWrite(pugi::xml_node root)
{
    TDLine::XMLWrite(root);
    WriteReference(QStringLiteral("Curve"), Curve.Get());
    // Each of the focus point and the directrix reads the same key it writes, and the two keys
    // differ in case.
    WriteInteger(QStringLiteral("PointIndex"), Pointindex);
}

void TD2LineZhun::XMLRead()
{
    TDLine::XMLRead();
    Curve.Reset(ReadPointerKey<TDYuanZhuiCurve>(QStringLiteral("Curve")));
    Pointindex = ReadInteger(QStringLiteral("PointIndex"), -1);
}
