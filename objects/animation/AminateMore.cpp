/*
 * Implements the colour, move and whole-view animations. Each Draw reads the progress of the
 * controller's value, works out what the objects or the view should show, and keeps a record of
 * what it already did: FApplied for colours, prePos for moves, CurrentAng with FZoomBase for the
 * view. That record lets a drawing at an unchanged progress do nothing, and lets moves and turns
 * apply only the change. XMLRead clears or resets the record, so the first drawing after loading
 * starts from what the page already shows.
 */
#include "objects/animation/AminateMore.h"

#include "codec/ValueText.h"
#include "model/Page.h"
#include "model/ViewContext.h"
#include "objects/points/Line.h"
#include "objects/points/Point.h"
#include "objects/points/Trace.h"
#include "objects/solids/Solids.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <typeinfo>

namespace {

constexpr float ColourScale = 255.0f;
constexpr double Percent = 100.0;
// The polar form of a movement has always used this value of pi; stored offsets keep it.
constexpr double PolarPi = 3.1415926;
// The x used for the angle of a vertical movement.
constexpr double PolarZeroX = 0.00001;

// The colour as fractions of 255 (system colours resolved), with the opacity.
std::array<float, 4> Components(TColor c, double alpha)
{
    const QColor q = ToQColor(c);
    return {float(q.red()) / ColourScale, float(q.green()) / ColourScale,
            float(q.blue()) / ColourScale, float(alpha)};
}

// A fraction of 255 as a colour channel: nearest integer, halves to even, within 0..255.
int Channel(float f)
{
    // f = 0.5 gives 127.5, which rounds to the even 128; f = 1.2 clamps to 255. Draw calls this
    // only for finite components.
    return int(std::nearbyint(std::clamp(f * ColourScale, 0.0f, ColourScale)));
}

// Packs the flags into bits, the first flag lowest: {true, false, true} gives 0b101 = 5. TApplied
// can then compare all five switches as one number.
unsigned FlagBits(std::initializer_list<bool> flags)
{
    unsigned bits = 0, bit = 1;
    for (bool f : flags) {
        bits |= f ? bit : 0;
        bit <<= 1;
    }
    return bits;
}

} // namespace

// --- TDAminateColor

TDAminateColor::TDAminateColor(TPage* owner, const std::type_info& cls) : TDAminate(owner, cls)
{
    Init(QStringLiteral("颜色动画"));
}

TDAminateColor::TDAminateColor(TPage* owner, TDAminateCtrl* pAminateCtrl) : TDAminateColor(owner)
{
    AminateCtrl.Reset(pAminateCtrl);
}

double TDAminateColor::Pos() const
{
    return Progress(false);
}

std::array<float, 4> TDAminateColor::Blend(double t) const
{
    const std::array<float, 4> a = Components(Color1, Alpha1);
    const std::array<float, 4> b = Components(Color2, Alpha2);
    // A straight blend per component: Color1 red 255 (1.0) to Color2 red 0 (0.0) at t = 0.25 gives
    // 0.75, which Channel turns into 191.
    const float k = float(t);
    std::array<float, 4> c{};
    for (std::size_t i = 0; i < c.size(); ++i)
        c[i] = a[i] + (b[i] - a[i]) * k;
    return c;
}

void TDAminateColor::Draw()
{
    // Without a controller or objects, FApplied is kept as it is, so nothing is set again later
    // unless something differs.
    if (!Valid(AminateCtrl) || AminateObj.empty())
        return;
    // Objects gone from the page leave the list before the snapshot, so the snapshot holds only
    // live objects.
    Owner()->DeleteUnValidFromList(AminateObj);
    TApplied now{
        Blend(Pos()),
        FlagBits({AminColor, AminateLineColor, AminateBrushColor, AminateFontColor, AminAlpha}),
        {}};
    // A component that is no number compares equal to itself from one drawing to the next.
    for (float& f : now.Blend)
        if (std::isnan(f))
            f = std::numeric_limits<float>::infinity();
    // Objects are compared by address, so adding, removing or reordering an object counts as a
    // change and reapplies everything.
    now.Objects.reserve(AminateObj.size());
    for (const TShapeRef<TShapeObj>& r : AminateObj)
        now.Objects.push_back(r.Get());
    if (FApplied == now)
        return;

    const std::array<float, 4>& c = now.Blend;
    const bool rgbFinite = std::isfinite(c[0]) && std::isfinite(c[1]) && std::isfinite(c[2]);
    const bool colours = AminColor && rgbFinite;
    const bool alpha = AminAlpha && std::isfinite(c[3]);
    // The 0 is never set on an object, because colours is false whenever rgbFinite is.
    const TColor colour = rgbFinite ? ColorFromRGB(Channel(c[0]), Channel(c[1]), Channel(c[2])) : 0;
    for (const TShapeRef<TShapeObj>& r : AminateObj) {
        TShapeObj* obj = r.Get();
        if (colours && AminateBrushColor)
            obj->SetBrushColor(colour);
        if (colours && AminateFontColor) {
            TFont font = obj->Font();
            font.Color = colour;
            obj->SetFont(font);
        }
        if (colours && AminateLineColor) {
            obj->SetPenColor(colour);
            // A trace also gets its end pen colour, so both ends of it follow the blend.
            if (auto* trace = dynamic_cast<TDTrace*>(obj))
                trace->EndPenColor = colour;
        }
        if (alpha)
            obj->SetAlpha(std::clamp(double(c[3]), 0.0, 1.0));
        // Some objects take their colours to their scene nodes only here.
        if (colours || alpha)
            obj->UpdateProperty();
    }
    // Recorded even when no switch applied anything, so the same drawing repeated is skipped.
    FApplied = std::move(now);
}

std::optional<double> TDAminateColor::GetAlpha(const QString& transparency)
{
    // " 20 % " is trimmed, loses its "%", is trimmed again to "20" and gives 1 - 0.2 = 0.8,
    // rounded to single precision. A text that does not parse gives nothing.
    QString text = transparency.trimmed();
    if (text.endsWith(u'%'))
        text.chop(1);
    bool ok = false;
    const double x = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(x))
        return std::nullopt;
    return double(float(1.0 - x / Percent));
}

QString TDAminateColor::TransparencyText(double alpha)
{
    // 0.8 gives 20, so "20%"; 0.875 gives 12.5, which rounds to the even 12; a non-finite alpha
    // gives "0%".
    const double t = std::isfinite(alpha) ? Percent - alpha * Percent : 0.0;
    return QString::number(std::nearbyint(t), 'f', 0) + u'%';
}

QString TDAminateColor::GetAminateObjText(std::vector<TShapeRef<TShapeObj>>& AList) const
{
    // Pruning changes the caller's list, which is why AList is taken by non-const reference.
    Owner()->DeleteUnValidFromList(AList);
    return ObjectNames(AList, QStringLiteral(","));
}

QString TDAminateColor::GetAminateObjText()
{
    return GetAminateObjText(AminateObj);
}

void TDAminateColor::UpdateProperty()
{
    SetDisplayText(Text() + GetAminateObjText());
    TDAminate::UpdateProperty();
}

bool TDAminateColor::Valid()
{
    Owner()->DeleteUnValidFromList(AminateObj);
    return TDAminate::Valid();
}

void TDAminateColor::XMLRead()
{
    TDAminate::XMLRead();
    // Defaults: both colours -1, both opacities 0, every switch on. FApplied is cleared so the
    // next drawing applies the read settings even if they equal what was applied before.
    Color1 = ReadColor(QStringLiteral("Color1"), -1);
    Color2 = ReadColor(QStringLiteral("Color2"), -1);
    Alpha1 = ReadFloat(QStringLiteral("Alpha1"), 0);
    Alpha2 = ReadFloat(QStringLiteral("Alpha2"), 0);
    AminateLineColor = ReadBool(QStringLiteral("AminateLineColor"), true);
    AminateBrushColor = ReadBool(QStringLiteral("AminateBrushColor"), true);
    AminateFontColor = ReadBool(QStringLiteral("AminateFontColor"), true);
    AminColor = ReadBool(QStringLiteral("AminColor"), true);
    AminAlpha = ReadBool(QStringLiteral("AminAlpha"), true);
    FApplied.reset();
}

void TDAminateColor::XMLWrite(pugi::xml_node root)
{
    TDAminate::XMLWrite(root);
    WriteColor(QStringLiteral("Color1"), Color1, -1);
    WriteColor(QStringLiteral("Color2"), Color2, -1);
    WriteFloat(QStringLiteral("Alpha1"), Alpha1, 0);
    WriteFloat(QStringLiteral("Alpha2"), Alpha2, 0);
    WriteBool(QStringLiteral("AminateLineColor"), AminateLineColor, true);
    WriteBool(QStringLiteral("AminateBrushColor"), AminateBrushColor, true);
    WriteBool(QStringLiteral("AminateFontColor"), AminateFontColor, true);
    WriteBool(QStringLiteral("AminColor"), AminColor, true);
    WriteBool(QStringLiteral("AminAlpha"), AminAlpha, true);
}

// --- TDAminateMove

TDAminateMove::TDAminateMove(TPage* owner, const std::type_info& cls) : TDAminate(owner, cls)
{
    Init(QStringLiteral("平移动画"));
}

TDAminateMove::TDAminateMove(TPage* owner, double px, double py, double pz) : TDAminateMove(owner)
{
    dx = px;
    dy = py;
    dz = pz;
}

double TDAminateMove::pos() const
{
    return Progress(false);
}

bool TDAminateMove::AddAminateObj(TShapeObj* p)
{
    // Only an exact TDPoint counts, so classes derived from TDPoint are refused, while every kind
    // of TDSolid is accepted; an object already listed is refused too.
    const bool movable = p && (typeid(*p) == typeid(TDPoint) || dynamic_cast<TDSolid*>(p));
    if (!movable ||
        std::ranges::any_of(AminateObj, [p](const TShapeRef<TShapeObj>& r) { return r == p; }))
        return false;
    AminateObj.emplace_back(p);
    // The stored text is rebuilt from the whole list after each addition.
    AminateObjData = Owner()->PointArrayToString(AminateObj, QStringLiteral("-"));
    return true;
}

void TDAminateMove::SetVector1(TShapeObj* value)
{
    FVector1.Reset(value);
    // Passing null switches the movement back to the fixed (dx, dy, dz).
    isVectorMove = value != nullptr;
}

std::pair<double, double> TDAminateMove::PolarToOffset(double angle, double distance)
{
    // Angle 90 and distance 2 give about (0, 2). OffsetToPolar converts back with
    // std::numbers::pi, so a round trip can differ in the last digits.
    const double a = angle * PolarPi / 180.0;
    return {std::cos(a) * distance, std::sin(a) * distance};
}

std::pair<double, double> TDAminateMove::OffsetToPolar(double px, double py)
{
    // atan gives -90..90 degrees, and a negative px adds 180: (-1, 1) gives -45 + 180 = 135
    // degrees and distance √2. For (0, 1) the angle is just under 90.
    double a = std::atan(py / (px == 0 ? PolarZeroX : px));
    if (px < 0)
        a += std::numbers::pi;
    return {a * 180.0 / std::numbers::pi, std::sqrt(px * px + py * py)};
}

bool TDAminateMove::Movement(TVector4f& w) const
{
    if (!isVectorMove) {
        w = TVector4f(float(dx), float(dy), float(dz), 0);
        return true;
    }
    TShapeObj* v1 = FVector1.Get();
    if (!Valid(v1))
        return false;
    if (auto* line = dynamic_cast<TDLine*>(v1)) {
        // The line is drawn first so that Va and Vb hold its current ends before their difference
        // is taken.
        line->Draw();
        w = line->Vb() - line->Va();
    } else if (auto* start = dynamic_cast<TDPoint*>(v1)) {
        const TDPoint* end = Vector2.Get();
        if (!Valid(end))
            return false;
        w = end->Position() - start->Position();
    } else {
        return false;
    }
    // With the fourth component 0, adding the movement to a position leaves that position's fourth
    // component unchanged.
    w.setW(0);
    return true;
}

void TDAminateMove::Draw()
{
    if (!Valid(AminateCtrl))
        return;
    const double t = pos();
    // After loading, the first drawing only takes the current progress as its baseline.
    if (prePos == -1)
        prePos = t;
    if (t == prePos)
        return;
    TVector4f w;
    // prePos is not advanced here, so when the vector object returns, the whole change piled up
    // since then is applied at once.
    if (!Movement(w))
        return;
    // w = (4, 0, 0) with progress going from 0.25 to 0.75 moves each object by (2, 0, 0); going
    // back moves it by (-2, 0, 0).
    const TVector4f s = w * float(t - prePos);
    Owner()->DeleteUnValidFromList(AminateObj);
    for (const TShapeRef<TShapeObj>& r : AminateObj) {
        TShapeObj* obj = r.Get();
        // The same exact-type rule as in AddAminateObj.
        if (typeid(*obj) == typeid(TDPoint)) {
            auto* p = static_cast<TDPoint*>(obj);
            p->SetPosition(p->Position() + s);
        } else if (auto* solid = dynamic_cast<TDSolid*>(obj)) {
            solid->SetPosition(solid->Position() + s);
        }
    }
    prePos = t;
}

void TDAminateMove::UpdateProperty()
{
    SetDisplayText(Text());
    TDAminate::UpdateProperty();
}

bool TDAminateMove::Valid()
{
    if (!TDAminate::Valid())
        return false;
    Owner()->DeleteUnValidFromList(AminateObj);
    if (AminateObj.empty())
        return false;
    if (!isVectorMove)
        return true;
    if (!Valid(FVector1))
        return false;
    // A point as Vector1 needs its end point Vector2; a line is enough by itself.
    return !dynamic_cast<TDPoint*>(FVector1.Get()) || Valid(Vector2);
}

void TDAminateMove::XMLRead()
{
    TDAminate::XMLRead();
    dx = ReadFloat(QStringLiteral("dx"), 0);
    dy = ReadFloat(QStringLiteral("dy"), 0);
    dz = ReadFloat(QStringLiteral("dz"), 0);
    // Whether the key resolves to an object decides isVectorMove.
    SetVector1(ReadPointerKey<TShapeObj>(QStringLiteral("Vector1")));
    Vector2.Reset(ReadPointerKey<TDPoint>(QStringLiteral("Vector2")));
    // The objects already show the progress they were saved at.
    prePos = -1;
}

void TDAminateMove::XMLWrite(pugi::xml_node root)
{
    TDAminate::XMLWrite(root);
    WriteFloat(QStringLiteral("dx"), dx, 0);
    WriteFloat(QStringLiteral("dy"), dy, 0);
    WriteFloat(QStringLiteral("dz"), dz, 0);
    if (FVector1)
        WriteReference(QStringLiteral("Vector1"), FVector1.Get());
    if (Vector2)
        WriteReference(QStringLiteral("Vector2"), Vector2.Get());
}

// --- TDAminateGlobal

const QString TDAminateGlobal::Left = QStringLiteral("左");
const QString TDAminateGlobal::Right = QStringLiteral("右");
const QString TDAminateGlobal::Up = QStringLiteral("上");
const QString TDAminateGlobal::Down = QStringLiteral("下");
const QString TDAminateGlobal::ZoomIn = QStringLiteral("放大");
const QString TDAminateGlobal::ZoomOut = QStringLiteral("缩小");

TDAminateGlobal::TDAminateGlobal(TPage* owner, const std::type_info& cls) : TDAminate(owner, cls)
{
    // No name of its own: its text is what it does (see UpdateProperty).
    L->Font = View().Parts().FontNormal;
}

double TDAminateGlobal::Ang() const
{
    return MaxAng * Progress(true);
}

bool TDAminateGlobal::IsZoom() const
{
    return RotateType == ZoomIn || RotateType == ZoomOut;
}

double TDAminateGlobal::ZoomFactor(double amount)
{
    // Amount 50 gives 1.5; -150 would give -0.5 and becomes 0.01; an amount that is no number
    // gives 1.
    const double f = 1.0 + amount / 100.0;
    return std::isfinite(f) ? std::max(f, MinZoomFactor) : 1.0;
}

void TDAminateGlobal::Draw()
{
    if (!AminateCtrl)
        return;
    const double target = Ang();
    const double delta = target - CurrentAng;
    // A non-finite or zero change leaves CurrentAng as it is, so a later finite amount is measured
    // from the last applied one.
    if (delta == 0 || !std::isfinite(delta))
        return;
    if (IsZoom())
        ApplyZoom(target);
    else
        View().RotateGlobal(RotateType, delta);
    CurrentAng = target;
}

void TDAminateGlobal::ApplyZoom(double amount)
{
    TViewContext& view = View();
    const bool in = RotateType == ZoomIn;
    const double scale = view.ZoomScale();
    // The comparison is exact, so any outside change of the scale, however small, makes the base
    // be taken again.
    if (!FZoomBase || scale != FZoomApplied) {
        // The view was zoomed by something else (or this is the first step): what it shows
        // now counts as the zoom already applied.
        const double f = ZoomFactor(CurrentAng);
        // Zooming in with CurrentAng 50 at scale 3 gives the base 3 / 1.5 = 2; amount 100 then
        // sets 2 × 2 = 4.
        FZoomBase = in ? scale / f : scale * f;
    }
    const double f = ZoomFactor(amount);
    view.SetZoomScale(in ? *FZoomBase * f : *FZoomBase / f);
    // Keeps the scale as the view reports it after setting, since that is what the next call
    // compares against.
    FZoomApplied = view.ZoomScale();
}

void TDAminateGlobal::UpdateProperty()
{
    QString text;
    // The pan amount is MaxAng / 10: 30 shows as 3 units.
    if (IsZoom())
        text = QStringLiteral("全局") + RotateType + FloatToText(MaxAng) + u'%';
    else if (Owner()->is3D())
        text = u'向' + RotateType + QStringLiteral("旋转") + FloatToText(MaxAng) + u'°';
    else
        text = u'向' + RotateType + QStringLiteral("平移") + FloatToText(MaxAng / 10) +
               QStringLiteral("个单位");
    SetDisplayText(text);
    // Sets the name text as well as the display text, so the two stay the same.
    SetText(text);
    TDAminate::UpdateProperty();
}

void TDAminateGlobal::XMLRead()
{
    TDAminate::XMLRead();
    MaxAng = ReadFloat(QStringLiteral("MaxAng"), 0);
    CurrentAng = ReadFloat(QStringLiteral("CurrentAng"), 0);
    // A finite CurrentAng keeps the first delta in Draw finite.
    if (!std::isfinite(CurrentAng))
        CurrentAng = 0;
    RotateType = ReadKey(QStringLiteral("RotateType"));
    // The next zoom takes its base from the scale the view shows then.
    FZoomBase.reset();
}

void TDAminateGlobal::XMLWrite(pugi::xml_node root)
{
    TDAminate::XMLWrite(root);
    WriteFloat(QStringLiteral("MaxAng"), MaxAng, 0);
    WriteFloat(QStringLiteral("CurrentAng"), CurrentAng, 0);
    WriteString(QStringLiteral("RotateType"), RotateType);
}
