/*
 * Builds the coordinate system: TDAxe is the origin point and holds the system's type, its tick
 * flags and an optional polar grid; TD3X and its subclasses TD3Y and TD3Z are the axis lines,
 * which are tied to one TDAxe through AXE. Axis ends are kept in a zoom-scaled form and turned
 * into world vectors from the origin at each draw, so an axis keeps its on-screen length while
 * zooming. On a property update or a scale change, an axis picks a tick unit from AxeTicks for the
 * current pixels per unit and rebuilds its tick segments and its HUD number labels. Dragging an
 * end of an axis changes that axis's length, and the first TDAxe on a page hides the view's
 * default axis lines.
 */
#include "objects/curves/Axes.h"

#include "model/Page.h"
#include "model/ViewContext.h"
#include "objects/points/TextOnObj.h"
#include "scene/GLHUD.h"
#include "scene/GLLines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <numeric>
#include <unordered_map>

namespace {

// The axis-type values: IsRadian, IsDegree and BuildPolarGrid compare against them exactly, and
// IsPolar tests only whether the type contains kPolar.
const QString kNumbers = QStringLiteral("数坐标系");
const QString kPolar = QStringLiteral("极坐标系");
const QString kRadian = QStringLiteral("弧度坐标系");
const QString kDegree = QStringLiteral("角度坐标系");

constexpr double kPi = std::numbers::pi;
constexpr TColor kGray = 0x808080;

// Live coordinate systems per page: the main window's default axis lines come back only
// when the last one goes. Kept here because a page that frees its objects may hold
// cleared slots while it does so.
std::unordered_map<const TPage*, int>& AxeCounts()
{
    static std::unordered_map<const TPage*, int> counts;
    return counts;
}

// Per-axis defaults, indexed by the axis number 0 (x), 1 (y) and 2 (z) that TD3X keeps in XYZ.
struct TAxisDefaults {
    const char* Letter;
    const char* Name;
    TColor Pen;
    TVector4f Va, Vb;         // stored (screen-proportional) ends
    // The read defaults carry w = 1 because XMLWrite writes ends with w = 1, so an unchanged end
    // matches its default.
    TVector4f ReadVa, ReadVb; // world ends a document without them gets
    TVector4f LabPos;
};

const std::array<TAxisDefaults, 3> kAxes{{
    {"x",
     "X轴",
     clRed,
     {-6.5f, 0, 0, 0},
     {6.7f, 0, 0, 0},
     {-6.5f, 0, 0, 1},
     {6.7f, 0, 0, 1},
     {0, -0.26f, 0, 0}},
    {"y",
     "Y轴",
     clGreen,
     {0, -5.5f, 0, 0},
     {0, 5.5f, 0, 0},
     {0, -6.5f, 0, 1},
     {0, 6.5f, 0, 1},
     {-0.36f, 0, 0, 0}},
    {"z",
     "z轴",
     clBlue,
     {0, 0, -5.5f, 0},
     {0, 0, 5.5f, 0},
     {0, 0, -6.5f, 1},
     {0, 0, 6.5f, 1},
     {-0.24f, -0.14f, -0.2f, 0}},
}};

QVector4D ToVector(const QColor& c)
{
    return {float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF())};
}

// The grid's sampling step along one axis (0 x, 1 y, 2 z).
void SetGridStep(TGLXYZGrid& grid, int axis, float step)
{
    using TGetter = const TGLSamplingScale& (TGLXYZGrid::*)() const;
    using TSetter = void (TGLXYZGrid::*)(const TGLSamplingScale&);
    // Getter and setter member pointers per axis. The axis number must be 0, 1 or 2, because
    // nothing checks the index.
    static constexpr std::array<std::pair<TGetter, TSetter>, 3> kScales{{
        {&TGLXYZGrid::XSamplingScale, &TGLXYZGrid::SetXSamplingScale},
        {&TGLXYZGrid::YSamplingScale, &TGLXYZGrid::SetYSamplingScale},
        {&TGLXYZGrid::ZSamplingScale, &TGLXYZGrid::SetZSamplingScale},
    }};
    const auto [get, set] = kScales[std::size_t(axis)];
    TGLSamplingScale scale = (grid.*get)();
    scale.Step = step;
    (grid.*set)(scale);
}

} // namespace

// --- tick tables

double AxeTicks::NumberUnit(double pixPerUnit, double previous)
{
    // The first unit, largest first, whose tick spacing is under 100 pixels. At 40 pixels per
    // unit, 3 gives 120 (too wide) and 2 gives 80, so ticks fall every 2 units. If even 0.01 is
    // too wide (more than 10000 pixels per unit), the previous unit is kept.
    static constexpr std::array kUnits{2048.0, 1024.0, 512.0, 256.0, 128.0, 64.0, 32.0,
                                       16.0,   8.0,    4.0,   3.0,   2.0,   1.0,  0.5,
                                       0.2,    0.1,    0.05,  0.02,  0.01};
    const auto* it = std::ranges::find_if(kUnits, [&](double u) { return pixPerUnit * u < 100.0; });
    return it == kUnits.end() ? previous : *it;
}

double AxeTicks::PiUnit(double pixPerUnit, double previous)
{
    // Units of π/d: the first d that brings pixPerUnit/d under 40 wins. At 50 pixels per unit, d =
    // 1 gives 50 and d = 2 gives 25, so the unit is π/2, about 78.5 pixels apart.
    static constexpr std::array kDivisors{0.05, 0.1,  0.25, 0.5,  1.0,  2.0,  3.0,   4.0,
                                          6.0,  12.0, 24.0, 36.0, 48.0, 72.0, 144.0, 288.0};
    const auto* it =
        std::ranges::find_if(kDivisors, [&](double d) { return pixPerUnit / d < 40.0; });
    return it == kDivisors.end() ? previous : kPi / *it;
}

QString AxeTicks::NumberText(double h)
{
    // Rounds to two decimals. A result equal to zero is replaced by 0.0, so a value like -0.001
    // prints as "0", not "-0".
    const double r = std::round(h * 100.0) / 100.0;
    return QString::number(r == 0.0 ? 0.0 : r, 'g', 12);
}

QString AxeTicks::DegreeText(double h)
{
    // h is in radians. h·1800/π rounded, then divided by 10, gives degrees to one decimal: π/6
    // becomes 300 / 10, shown as "30°".
    const double r = std::round(h * 1800.0 / kPi) / 10.0;
    return QString::number(r == 0.0 ? 0.0 : r, 'g', 12) + QChar(0x00B0);
}

// --- TDAxe

TDAxe::TDAxe(TPage* owner, const QString& pAxeType, const std::type_info& cls)
    : TDPoint(owner, cls), Line(Own(new TGLLines(CurrentDummy())))
{
    SetText(QStringLiteral("O"));
    SetDisplayText(QStringLiteral("O"));
    TFont font = GetFont();
    font.Size = 24;
    SetFont(font);
    Line->LineColor = ToVector(ToQColor(kGray));
    Line->LineWidth = 1;
    Line->AntiAliased = true;
    Line->SetNodesAspect(TGLLineNodesAspect::Invisible);
    Line->Visible = false;
    Line->Pickable = false;
    LabPos = TVector4f(-20, -20, 0, 0);
    // Counts the axes per page. The first one hides the view's default axis lines, and the
    // destructor shows them again when the count for the page falls back to zero.
    if (++AxeCounts()[owner] == 1)
        View().Parts().GLLinesXYZ->Visible = false;
    SetAxeType(pAxeType.isEmpty() ? kNumbers : pAxeType);
}

TDAxe::~TDAxe()
{
    delete Line;
    auto& counts = AxeCounts();
    // The map entry is removed at zero, so a later axis on the same page counts from 1 again.
    if (--counts[Owner()] == 0) {
        counts.erase(Owner());
        View().Parts().GLLinesXYZ->Visible = true;
    }
}

bool TDAxe::IsRadian() const
{
    return FAxeType == kRadian;
}

bool TDAxe::IsDegree() const
{
    return FAxeType == kDegree;
}

bool TDAxe::IsPolar() const
{
    return FAxeType.contains(kPolar);
}

void TDAxe::SetAxeType(const QString& value)
{
    FAxeType = value;
    BuildPolarGrid();
}

void TDAxe::SetShowJiZuoBiaoGrid(bool value)
{
    FShowJiZuoBiaoGrid = value;
    BuildPolarGrid();
}

// Called again on every change of type or flag. Clearing the old children first keeps the circles
// and spokes from piling up. The grid shows only when the type is exactly kPolar.
void TDAxe::BuildPolarGrid()
{
    Line->DeleteChildren();
    Line->Visible = FAxeType == kPolar;
    if (!Line->Visible)
        return;
    auto addChild = [this](TGLLineSplineMode mode) {
        auto* child = Own(new TGLLines(Line));
        child->LineColor = Line->LineColor;
        child->LineWidth = 1;
        child->AntiAliased = true;
        child->Pickable = false;
        child->SetNodesAspect(TGLLineNodesAspect::Invisible);
        child->SetSplineMode(mode);
        return child;
    };
    // Ten circles of radius 1 to 10. Each has 61 nodes, one every 6 degrees, so the last node (360
    // degrees) meets the first.
    for (int r = 1; r <= 10; ++r) {
        TGLLines* circle = addChild(TGLLineSplineMode::CubicSpline);
        for (int i = 0; i <= 60; ++i) {
            const double a = i * 6.0 * kPi / 180.0;
            circle->AddNode(TVector3f(float(r * std::cos(a)), float(r * std::sin(a)), 0));
        }
    }
    // In Segments mode each pair of nodes is one line, giving 24 spokes of length 10 from the
    // origin, one every 15 degrees.
    TGLLines* spokes = addChild(TGLLineSplineMode::Segments);
    for (int i = 0; i < 24; ++i) {
        const double a = i * 15.0 * kPi / 180.0;
        spokes->AddNode(TVector3f(0, 0, 0));
        spokes->AddNode(TVector3f(float(10 * std::cos(a)), float(10 * std::sin(a)), 0));
    }
}

void TDAxe::XMLWrite(pugi::xml_node root)
{
    TDPoint::XMLWrite(root);
    WriteBool(QStringLiteral("WorldAxe"), WorldAxe, false);
    WriteString(QStringLiteral("AxeType"), FAxeType);
    WriteBool(QStringLiteral("ShowJiZuoBiaoGrid"), FShowJiZuoBiaoGrid, true);
    WriteBool(QStringLiteral("KeDuVisible"), KeDuVisible, true);
    WriteBool(QStringLiteral("KeDuValueVisible"), KeDuValueVisible, true);
}

void TDAxe::XMLRead()
{
    TDPoint::XMLRead();
    WorldAxe = ReadBool(QStringLiteral("WorldAxe"), false);
    // The type is set before the grid flag; each setter rebuilds the polar grid from the current
    // state.
    SetAxeType(ReadKey(QStringLiteral("AxeType")));
    SetShowJiZuoBiaoGrid(ReadBool(QStringLiteral("ShowJiZuoBiaoGrid"), true));
    KeDuVisible = ReadBool(QStringLiteral("KeDuVisible"), true);
    KeDuValueVisible = ReadBool(QStringLiteral("KeDuValueVisible"), true);
    if (LabObj)
        LabObj->DrawOnPointLab();
}

// --- TD3X

TD3X::TD3X(TPage* owner, TDAxe* pAxe) : TD3X(owner, pAxe, typeid(TD3X), 0) {}

TD3X::TD3X(TPage* owner, TDAxe* pAxe, const std::type_info& cls, int axis)
    : TDLine(owner, cls), XYZ(QString::fromLatin1(kAxes[std::size_t(axis)].Letter)),
      KeDuLine(Own(new TGLLines(L)))
{
    // The axis number chooses the defaults. The letter it stores in XYZ is what AxisIndex later
    // reads back.
    const TAxisDefaults& d = kAxes[std::size_t(axis)];
    FStoredVa = Stored(d.Va);
    FStoredVb = Stored(d.Vb);
    SetText(QString::fromUtf8(d.Name));
    SetDisplayText(XYZ);
    SetPenColor(d.Pen);
    LabPos = d.LabPos;
    TFont font = GetFont();
    font.Size = 16;
    SetFont(font);
    SetLineType(QStringLiteral("箭头→"));
    DefaultPointCount = 100;
    LabK = 1.0;
    SetShowText(true);
    KeDuLine->SetSplineMode(TGLLineSplineMode::Segments);
    KeDuLine->SetNodesAspect(TGLLineNodesAspect::Invisible);
    KeDuLine->LineColor = QVector4D(0, 0, 0, 1);
    KeDuLine->Pickable = false;
    AXE.Reset(pAxe);
    if (pAxe)
        CreateLabel(false);
}

TD3X::~TD3X()
{
    FreeLabels();
    delete KeDuLine;
}

int TD3X::AxisIndex() const
{
    return XYZ == QLatin1String("y") ? 1 : XYZ == QLatin1String("z") ? 2 : 0;
}

TVector4f TD3X::Origin() const
{
    return AXE ? TVector4f(AXE->Position().toVector3D(), 0) : TVector4f();
}

// Stored ends scale as 1/PixPerUnit: doubling the zoom halves the world length, so the axis keeps
// its on-screen size. FromWorld is the inverse.
TVector4f TD3X::World(const TStoredEnd& end) const
{
    const double ppu = View().PixPerUnit();
    auto world = [ppu](double v) { return float(v * AxeTicks::kStoredPixels / ppu); };
    return TVector4f(world(end.x), world(end.y), world(end.z), 0);
}

TD3X::TStoredEnd TD3X::FromWorld(const TVector4f& world) const
{
    const double ppu = View().PixPerUnit();
    auto stored = [ppu](float v) { return double(v) * ppu / AxeTicks::kStoredPixels; };
    return {stored(world.x()), stored(world.y()), stored(world.z())};
}

TVector4f TD3X::GetVa() const
{
    return World(FStoredVa);
}

TVector4f TD3X::GetVb() const
{
    return World(FStoredVb);
}

void TD3X::SetAxisVa(const TVector4f& world)
{
    FStoredVa = FromWorld(world);
}

void TD3X::SetAxisVb(const TVector4f& world)
{
    FStoredVb = FromWorld(world);
}

TVector4f TD3X::AlongAxis(double c, double across) const
{
    TVector4f v = Origin();
    const int a = AxisIndex();
    v[a] += float(c);
    // The x axis offsets across along y; the y and z axes along x.
    v[a == 0 ? 1 : 0] += float(across);
    return v;
}

bool TD3X::UsesPiUnit() const
{
    // Only the x axis of a radian or degree system uses units of π; every other axis uses plain
    // number units.
    return AxisIndex() == 0 && AXE && (AXE->IsRadian() || AXE->IsDegree());
}

void TD3X::CaculatePiUnitAndiUnit()
{
    const double p = View().PixPerUnit();
    if (UsesPiUnit())
        PiUnit = AxeTicks::PiUnit(p, PiUnit);
    else
        iUnit = AxeTicks::NumberUnit(p, iUnit);
}

void TD3X::CreateLabel(bool forceReDraw)
{
    if (!AXE)
        return;
    CaculatePiUnitAndiUnit();
    const double p = View().PixPerUnit();
    // The unit is recomputed on every call, but unless forced, labels are rebuilt only when the
    // zoom changed by at least 5%. With an old value of 40 and a new one of 41 (a 2.5% change),
    // nothing is rebuilt.
    if (!forceReDraw && PixPerUnitOld > 0 && std::abs(p - PixPerUnitOld) / PixPerUnitOld < 0.05)
        return;
    PixPerUnitOld = p;
    FreeLabels();
    const double U = UsesPiUnit() ? PiUnit : iUnit;
    TGLXYZGrid* grid = View().Parts().GLXYZGrid1;
    // The shared grid gets this axis's step in units of π even while the grid is hidden, and
    // otherwise only while the grid is visible.
    if (UsesPiUnit() || grid->Visible)
        SetGridStep(*grid, AxisIndex(), float(U));
    CreateKeDu(U);
    CreateNumber(U);
}

void TD3X::FreeLabels()
{
    // Children come after their parent, so freeing from the back never frees twice.
    for (auto it = LabList.rbegin(); it != LabList.rend(); ++it)
        delete it->Text;
    LabList.clear();
}

void TD3X::CreateKeDu(double U)
{
    KeDuLine->LineWidth = 2;
    KeDuLine->LineColor = ToVector(ToQColor(PenColor()));
    KeDuLine->ClearNodes();
    if (!AXE->KeDuVisible)
        return;
    const double p = View().PixPerUnit();
    // The ticks run from the negative end to the positive end less the arrow gap, both clamped to
    // one buffer width in units. This keeps a long axis at high zoom from producing an unbounded
    // number of ticks.
    const double limit = View().Parts().Buffer.Width / p;
    const double s = std::max(-double(GetVa().toVector3D().length()), -limit);
    const double e = std::min(GetVb().toVector3D().length() - AxeTicks::kArrowGap / p, limit);
    // At far zoom-out a tick closer than 4 pixels to the next one is left out.
    const int stride = std::max(1, int(std::ceil(4.0 / (p * U))));
    for (long q = long(std::ceil(s / U)); q <= long(std::floor(e / U)); ++q) {
        if (q % stride != 0)
            continue;
        // Each tick is a pair of nodes, 2 pixels to either side of the axis; Segments mode draws
        // one line per pair.
        KeDuLine->AddNode(AlongAxis(q * U, -2.0 / p).toVector3D());
        KeDuLine->AddNode(AlongAxis(q * U, 2.0 / p).toVector3D());
    }
}

void TD3X::CreateNumber(double U)
{
    if (!AXE->KeDuValueVisible)
        return;
    const double p = View().PixPerUnit();
    const double limit = View().Parts().Buffer.Width / p;
    const double s = std::max(-double(GetVa().toVector3D().length()), -limit);
    const double e = std::min(GetVb().toVector3D().length() - AxeTicks::kArrowGap / p, limit);
    // Labels are thinned the same way, with kLabelSpacing as the minimum gap. The tick at 0 is
    // skipped.
    const int stride = std::max(1, int(std::ceil(AxeTicks::kLabelSpacing / (p * U))));
    const bool radian = AxisIndex() == 0 && AXE->IsRadian();
    // N is π/U rounded, that is, the d from PiUnit. Each label stands for h = q·π/N.
    const long N = std::max(1L, std::lround(std::nearbyint(kPi / U)));
    for (long q = long(std::ceil(s / U)); q <= long(std::floor(e / U)); ++q) {
        if (q == 0 || q % stride != 0)
            continue;
        const double h = q * U;
        if (radian)
            HuDuLabelAdd(int(kPi / U < 1 ? std::lround(h / kPi) : q), int(N < 2 ? 1 : N),
                         AlongAxis(h));
        else if (UsesPiUnit())
            AddNumber(h, AxeTicks::DegreeText(h));
        else
            AddNumber(h,
                      AxeTicks::NumberText(AxisIndex() == 2 || AXE->IsPolar() ? std::abs(h) : h));
    }
}

void TD3X::AddNumber(double h, const QString& text)
{
    const double p = View().PixPerUnit();
    TVector4f at = AlongAxis(h);
    // Labels on the z axis move 12 pixels toward -x so they sit beside the axis.
    if (AxisIndex() == 2)
        at[0] -= float(12.0 / p);
    TGLAbsoluteHUDText* label = AddLabel(L, View().Parts().FontAxeNumber, text, 0, at.y());
    label->SetPosition(at);
    if (AxisIndex() == 0) {
        label->Layout = TGLTextLayout::Top;
        label->Alignment = TGLTextAlignment::Center;
    } else {
        label->Layout = TGLTextLayout::Center;
        label->Alignment = TGLTextAlignment::Right;
    }
}

TGLAbsoluteHUDText* TD3X::AddLabel(TGLBaseSceneObject* parent, const TGLBitmapFont& font,
                                   const QString& text, int labelTag, float rememberedY)
{
    auto* label = new TGLAbsoluteHUDText(parent);
    label->Font = font;
    label->Font.Color = ToQColor(GetFont().Color);
    label->Text = text;
    label->Pickable = false;
    label->Visible = Visible();
    // The tag and the remembered y are what HuDuLabelReAlignMent later uses to place the label;
    // tag 0 is never moved.
    LabList.push_back({label, labelTag, rememberedY});
    return label;
}

void TD3X::HuDuLabelAdd(int k, int m, const TVector4f& P)
{
    // Reduces the fraction: k = 2, m = 4 becomes 1/2, which has a denominator. k = -3, m = 1
    // becomes the text "3p" with a separate minus label. The max guards against a gcd of 0.
    const int g = std::max(1, std::gcd(k, m));
    k /= g;
    m /= g;
    const TViewScene& parts = View().Parts();
    const bool fraction = std::abs(m) > 1;
    const QString text =
        std::abs(k) == 1 ? QStringLiteral("p") : QString::number(std::abs(k)) + QLatin1Char('p');
    // Tags: 1 is a plain main label, 10 a fraction's main label, 2 a denominator, 3 a minus on a
    // plain label and 30 a minus on a fraction. Children are placed relative to the main label.
    TGLAbsoluteHUDText* main = AddLabel(L, fraction ? parts.FontSymbolUnderline : parts.FontSymbol,
                                        text, fraction ? 10 : 1, P.y());
    main->SetPosition(P);
    main->Layout = TGLTextLayout::Top;
    main->Alignment = TGLTextAlignment::Center;
    if (fraction) {
        TGLAbsoluteHUDText* den =
            AddLabel(main, parts.FontSymbol, QString::number(std::abs(m)), 2, 0);
        den->Alignment = TGLTextAlignment::Right;
        den->SetPosition(0.2f, -0.8f, 0);
    }
    if (k < 0) {
        TGLAbsoluteHUDText* minus =
            AddLabel(main, parts.FontSymbol, QStringLiteral("-"), fraction ? 30 : 3, 0);
        minus->Alignment = TGLTextAlignment::Left;
        if (fraction)
            minus->SetPosition(-1.0f, -0.33f, 0);
        else
            minus->SetPosition(-0.65f, 0, 0);
    }
}

void TD3X::HuDuLabelReAlignMent()
{
    // Offsets are given in pixels and turned into world units with px, so the layout holds at any
    // zoom. For example, tag 1 sits 7 pixels below its remembered y.
    const float px = 1.0f / View().PixPerUnit();
    for (const TAxeLabel& lab : LabList) {
        TVector4f at = lab.Text->Position();
        switch (lab.Tag) {
        case 1:
            at.setY(lab.RememberedY - 7 * px);
            break;
        case 10:
            at.setY(lab.RememberedY);
            break;
        case 2:
            at = TVector4f(10 * px, -40 * px, 0, 1);
            break;
        case 3:
            at = TVector4f(-34 * px, 0, 0, 1);
            break;
        case 30:
            at = TVector4f(-45 * px, -16.5f * px, 0, 1);
            break;
        default:
            continue;
        }
        lab.Text->SetPosition(at);
    }
}

void TD3X::Draw()
{
    if (AXE) {
        // The stored ends are relative to the origin, so the line follows whenever the origin
        // point moves.
        SetVa(Origin() + GetVa());
        SetVb(Origin() + GetVb());
    }
    TDLine::Draw();
}

void TD3X::UpdateProperty()
{
    TDLine::UpdateProperty();
    if (!AXE)
        return;
    CreateLabel(false);
    // A world axis is drawn in fixed dark grey in place of its pen color.
    if (AXE->WorldAxe)
        L->LineColor = QVector4D(0.3f, 0.3f, 0.3f, 1);
    else if (TDTextOnObj* label = LabelInUse())
        label->DrawOnLineLab();
    StyleLabels();
}

void TD3X::FollowScale()
{
    TDLine::FollowScale();
    if (!AXE)
        return;
    CreateLabel(false);
    StyleLabels();
}

void TD3X::StyleLabels()
{
    HuDuLabelReAlignMent();
    const int size = GetFont().Size;
    for (const TAxeLabel& lab : LabList) {
        const bool letter = lab.Text->Text == QLatin1String("x") ||
                            lab.Text->Text == QLatin1String("y") ||
                            lab.Text->Text == QLatin1String("z");
        // The axis letters get 1.1 times the font size and the other labels 0.9 times: at size 16
        // that is 18 and 14.
        SetLabelFontSizeByScale(*lab.Text, int(std::lround((letter ? 1.1 : 0.9) * size)));
    }
}

void TD3X::SetVisible(bool value)
{
    TDLine::SetVisible(value);
    for (const TAxeLabel& lab : LabList)
        lab.Text->Visible = value;
}

bool TD3X::Valid()
{
    return TDLine::Valid() && Valid(AXE);
}

std::optional<TVector4f> TD3X::NearestOnAxis(int mx, int my) const
{
    return EyeLineIntersetWithVector(Origin() + GetVa(), Origin() + GetVb(), mx, my);
}

bool TD3X::PickedPos(int mx, int my)
{
    pickingStar = pickingEnd = false;
    const std::optional<TVector4f> at = NearestOnAxis(mx, my);
    if (!at)
        return false;
    const TVector3f v = at->toVector3D();
    // Only the ends can be picked: points within 1.3 world units of either end. A press on the
    // middle of the axis is ignored by TakePress.
    pickingStar = (v - (Origin() + GetVa()).toVector3D()).length() < 1.3f;
    pickingEnd = (v - (Origin() + GetVb()).toVector3D()).length() < 1.3f;
    return pickingStar || pickingEnd;
}

TShapeObj::TPressAnswer TD3X::TakePress(int x, int y, bool)
{
    return PickedPos(x, y) ? TPressAnswer::PickedUnselected : TPressAnswer::Ignored;
}

void TD3X::CloseTo(int mx, int my)
{
    const std::optional<TVector4f> at = NearestOnAxis(mx, my);
    if (!at || !AXE)
        return;
    const int a = AxisIndex();
    const float c = ((*at) - Origin())[a];
    const float m = float(AxeTicks::kArrowGap / View().PixPerUnit());
    if (pickingEnd) {
        TVector4f vb = GetVb();
        // The positive end stays at least the arrow gap (in pixels) on the positive side, and the
        // negative end at least that far on the negative side, so an axis cannot be dragged
        // through its origin.
        vb[a] = std::max(c, m);
        SetAxisVb(vb);
    } else if (pickingStar) {
        TVector4f va = GetVa();
        va[a] = std::min(c, -m);
        SetAxisVa(va);
    } else {
        return;
    }
    // Forced, because the length changed without a zoom change, which the 5% test would otherwise
    // skip.
    CreateLabel(true);
    UpdateProperty();
    Draw();
}

void TD3X::XMLWrite(pugi::xml_node root)
{
    TDLine::XMLWrite(root);
    WriteReference(QStringLiteral("Axe"), AXE.Get());
    // Each value is written against the default it is read with: a value left out reads
    // back as itself (an end at the origin stays there).
    const TAxisDefaults& d = kAxes[std::size_t(AxisIndex())];
    WriteVector4f(QStringLiteral("Va"), TVector4f(GetVa().toVector3D(), 1), d.ReadVa);
    WriteVector4f(QStringLiteral("Vb"), TVector4f(GetVb().toVector3D(), 1), d.ReadVb);
    WriteFloat(QStringLiteral("LabUnit"), LabUnit, 1);
}

void TD3X::XMLRead()
{
    TDLine::XMLRead();
    AXE.Reset(ReadPointerKey<TDAxe>(QStringLiteral("Axe")));
    const TAxisDefaults& d = kAxes[std::size_t(AxisIndex())];
    SetAxisVa(ReadVector4f(QStringLiteral("Va"), d.ReadVa));
    SetAxisVb(ReadVector4f(QStringLiteral("Vb"), d.ReadVb));
    LabUnit = ReadFloat(QStringLiteral("LabUnit"), 1);
    // Forced, since the ends were just replaced and any labels built during construction used the
    // default ends.
    CreateLabel(true);
}

// --- TD3Y, TD3Z

TD3Y::TD3Y(TPage* owner, TDAxe* pAxe) : TD3X(owner, pAxe, typeid(TD3Y), 1) {}

TD3Z::TD3Z(TPage* owner, TDAxe* pAxe) : TD3X(owner, pAxe, typeid(TD3Z), 2) {}

void TD3Z::Draw()
{
    // The z axis is shown only while the page is in 3D; this is checked again on every draw.
    SetVisible(Owner()->is3D());
    TD3X::Draw();
}
