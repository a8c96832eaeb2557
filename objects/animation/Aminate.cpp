/*
 * Animations driven by the value of a controller object. The panel base holds a reference to the
 * controller, a value window from MinValue to MaxValue, and a list of animated objects, and
 * Progress maps the controller's value into 0..1 across that window. Each kind applies that value
 * in its Draw: one turns points about an axis, one grows a single target, one moves a point along
 * a trace, and one shows or hides its objects while the value lies inside the window. The progress
 * callback registered in the constructor redraws the object, and XMLRead and XMLWrite keep
 * references, window and options under the page's keys.
 */
#include "objects/animation/Aminate.h"

#include "codec/ValueText.h"
#include "model/Page.h"
#include "model/ViewContext.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/points/Trace.h"
#include "objects/solids/Revolution.h"
#include "scene/GLHUD.h"
#include "scene/GLLines.h"

#include <QQuaternion>

#include <cmath>
#include <numbers>

namespace {

// The number of decimals shown for the window bounds and the rotation angle in an object's text.
constexpr int WindowDecimals = 2;
// The line width of the turned copies of traces drawn by a rotation.
constexpr float TurnedTraceWidth = 2.0f;

QString Rounded(double v)
{
    return FloatToText(RoundTo(v, WindowDecimals));
}

// The objects a stored list ("2-0-") names.
void ReadObjectList(const TShapeObj& self, const QString& text,
                    std::vector<TShapeRef<TShapeObj>>& list)
{
    // The page turns the stored index text into objects, and assign then replaces whatever the
    // list held before.
    std::vector<TShapeObj*> objects;
    self.Owner()->PointStringToArray(text, objects);
    list.assign(objects.begin(), objects.end());
}

} // namespace

// --- TDAminate

TDAminate::TDAminate(TPage* owner, const std::type_info& cls) : TDPanel(owner, cls)
{
    TFont font = GetFont();
    font.Size = FontSize;
    SetFont(font);
    // OnProgress ignores both times it receives and just calls Draw, so each kind redraws itself
    // through its own Draw.
    L->SetOnProgress([this](double deltaTime, double newTime) { OnProgress(deltaTime, newTime); });
}

// The window starts as 0 to 1 for a new object. XMLRead later overwrites both bounds with stored
// values, which default to 0.
void TDAminate::Init(const QString& word)
{
    L->Font = View().Parts().FontNormal;
    MinValue = 0;
    MaxValue = 1;
    TFont font = GetFont();
    font.Size = FontSize;
    SetFont(font);
    SetText(Owner()->GiveName(word, QStringLiteral("A1A2A3")));
}

// Empty when no controller is referenced. Callers either skip drawing in that case or, like
// Progress, treat it as 0.
std::optional<double> TDAminate::CtrlValue() const
{
    if (const TDAminateCtrl* ctrl = AminateCtrl.Get())
        return ctrl->value;
    return std::nullopt;
}

// The value must lie in the window, both ends included, and a NaN MaxValue leaves the window open
// upward: with MinValue 0 and MaxValue NaN, a value of 5 is active. A NaN value fails the first
// comparison and so is never active.
bool TDAminate::Active() const
{
    const auto v = CtrlValue();
    return v && MinValue <= *v && (*v <= MaxValue || std::isnan(MaxValue));
}

// A linear fraction across the window: with MinValue 2, MaxValue 6 and value 3 it gives (3-2)/4 =
// 0.25. inclusiveStart decides the case of equal bounds. With both bounds at 5 and value 5, true
// gives 0 from the first test, while false reaches the formula with span 0 and gives 1. With
// MaxValue NaN the span is not positive, so any value at or past MinValue gives 1.
double TDAminate::Progress(bool inclusiveStart) const
{
    const double v = CtrlValue().value_or(0);
    if (std::isnan(v) || (inclusiveStart ? v <= MinValue : v < MinValue))
        return 0;
    if (inclusiveStart ? v >= MaxValue : v > MaxValue)
        return 1;
    const double span = MaxValue - MinValue;
    const double t = span > 0 ? (v - MinValue) / span : 1.0;
    return std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 0.0;
}

void TDAminate::OnProgress(double, double)
{
    Draw();
}

// Only objects for which the page's HasObj returns an object contribute a name. Empty references
// and objects no longer on the page are skipped, so the result may be empty.
QString TDAminate::ObjectNames(const std::vector<TShapeRef<TShapeObj>>& list,
                               const QString& sep) const
{
    QStringList names;
    for (const TShapeRef<TShapeObj>& r : list)
        if (const TShapeObj* obj = Owner()->HasObj(r.Get()))
            names << obj->Text();
    return names.join(sep);
}

// Walks the page's objects in page order and looks only at selected ones. AddOrJian 1 appends each
// one that is not a controller or panel, is a point when PointOnly is set, and is not listed yet.
// AddOrJian -1 removes every listed reference to it. Any other value changes nothing beyond the
// optional clearing.
void TDAminate::SelectToList(std::vector<TShapeRef<TShapeObj>>& AList, bool ClearBeforeAdd,
                             int AddOrJian, bool PointOnly) const
{
    if (ClearBeforeAdd)
        AList.clear();
    const auto listed = [&AList](const TShapeObj* obj) {
        return std::ranges::any_of(AList,
                                   [obj](const TShapeRef<TShapeObj>& r) { return r == obj; });
    };
    for (TShapeObj* obj : Owner()->Objects()) {
        if (!obj->Selected())
            continue;
        if (AddOrJian == 1) {
            const bool usable = !dynamic_cast<TDAminateCtrl*>(obj) && !obj->IsPanel() &&
                                (!PointOnly || obj->IsPoint());
            if (usable && !listed(obj))
                AList.emplace_back(obj);
        } else if (AddOrJian == -1) {
            std::erase_if(AList, [obj](const TShapeRef<TShapeObj>& r) { return r == obj; });
        }
    }
}

void TDAminate::UpdateProperty()
{
    // The kinds set DisplayText afresh; a plain animation keeps its text, so the window is
    // appended only once.
    const QString window = u'(' + Rounded(MinValue) + u',' + Rounded(MaxValue) + u')';
    if (showTime && !DisplayText().endsWith(window))
        SetDisplayText(DisplayText() + window);
    TDPanel::UpdateProperty();
}

// Only the controller reference is checked here; the kinds add their own conditions on top.
bool TDAminate::Valid()
{
    return Valid(AminateCtrl);
}

// Empty references are skipped, so a list of vanished objects counts as not selected.
bool TDAminate::CtrlObjSelected() const
{
    return std::ranges::any_of(
        AminateObj, [](const TShapeRef<TShapeObj>& r) { return r.Get() && r.Get()->Selected(); });
}

TObjectMenu TDAminate::PopupMenu() const
{
    return AminatePopupMenu();
}

// Older pages store a single object under AminatePoint or AminateObj, and the first one found
// wins. Otherwise the list is read from PointData, falling back to AminateObjData when that text
// is empty. The window bounds and showTime default to 0 and false when absent.
void TDAminate::XMLRead()
{
    TDPanel::XMLRead();
    TShapeObj* single = ReadPointerKey<TShapeObj>(QStringLiteral("AminatePoint"));
    if (!single)
        single = ReadPointerKey<TShapeObj>(QStringLiteral("AminateObj"));
    if (single) {
        AminateObj.assign(1, TShapeRef<TShapeObj>(single));
    } else {
        QString text = ReadKey(QStringLiteral("PointData"));
        if (text.isEmpty())
            text = ReadKey(QStringLiteral("AminateObjData"));
        ReadObjectList(*this, text, AminateObj);
    }
    AminateCtrl.Reset(ReadPointerKey<TDAminateCtrl>(QStringLiteral("AminateCtrl")));
    MaxValue = ReadFloat(QStringLiteral("MaxValue"), 0);
    MinValue = ReadFloat(QStringLiteral("MinValue"), 0);
    showTime = ReadBool(QStringLiteral("showTime"), false);
}

// The list is always written under AminateObjData as dash-separated indexes. The field is
// refreshed from the current list first, so it matches what is stored. The window bounds are
// written with a fallback of 0 and showTime with false.
void TDAminate::XMLWrite(pugi::xml_node root)
{
    TDPanel::XMLWrite(root);
    AminateObjData = Owner()->PointArrayToString(AminateObj, QStringLiteral("-"));
    WriteString(QStringLiteral("AminateObjData"), AminateObjData);
    WriteReference(QStringLiteral("AminateCtrl"), AminateCtrl.Get());
    WriteFloat(QStringLiteral("MaxValue"), MaxValue, 0);
    WriteFloat(QStringLiteral("MinValue"), MinValue, 0);
    WriteBool(QStringLiteral("showTime"), showTime, false);
}

// --- TDAminateRotate

TDAminateRotate::TDAminateRotate(TPage* owner, const std::type_info& cls)
    : TDAminate(owner, cls), RotateLine(Own(new TGLLines(CurrentDummy())))
{
    // RotateLine carries the turned copies of listed traces. Its nodes are not drawn, each
    // consecutive pair forms one segment, lines take their nodes' colours, and it cannot be
    // picked.
    Init(QStringLiteral("旋转动画"));
    RotateLine->AntiAliased = true;
    RotateLine->LineWidth = TurnedTraceWidth;
    RotateLine->SetNodesAspect(TGLLineNodesAspect::Invisible);
    RotateLine->SetSplineMode(TGLLineSplineMode::Segments);
    RotateLine->SetUseNodeColorForLines(true);
    RotateLine->Pickable = false;
}

TDAminateRotate::~TDAminateRotate()
{
    delete RotateLine;
}

// FAxisSet remembers that an axis object was given. If that object later disappears, AxisLine
// fails instead of falling back to the named axis in AxisXYZ.
void TDAminateRotate::SetAxis(TShapeObj* axis)
{
    FAxis.Reset(axis);
    FAxisSet = axis != nullptr;
}

// Negative radians of the swept part of MaxAng. MaxAng 90 at progress 0.5 gives -45 degrees, or
// -π/4, and RotatePoint flips the sign back to +45 degrees.
double TDAminateRotate::Ang() const
{
    return -Progress(true) * MaxAng * std::numbers::pi / 180.0;
}

// The angle is converted back to degrees with its sign flipped, and the point turns about the line
// through AxisPoint along AxisDirection. The point's w is kept unchanged.
TVector4f TDAminateRotate::RotatePoint(const TVector4f& ToBeRotateV, const TVector4f& AxisPoint,
                                       double ADetaAng, const TVector4f& AxisDirection)
{
    const QVector3D axis = AxisDirection.toVector3D().normalized();
    const double degrees = -ADetaAng * 180.0 / std::numbers::pi;
    const QQuaternion turn = QQuaternion::fromAxisAndAngle(axis, float(degrees));
    const QVector3D a = AxisPoint.toVector3D();
    const QVector3D p = a + turn.rotatedVector(ToBeRotateV.toVector3D() - a);
    return TVector4f(p, ToBeRotateV.w());
}

// A TDLine2P with a start point gives that point and the line's direction. A point gives a
// vertical axis through itself, and a TDLine is drawn before its Va and direction are read.
// Without an axis object, the name picks an axis through the origin, and "原点" acts like the Z
// axis. A zero or non-finite direction fails, so such an axis turns nothing.
bool TDAminateRotate::AxisLine(TVector4f& point, TVector4f& direction) const
{
    point = TVector4f(0, 0, 0, 0);
    if (TShapeObj* axis = FAxis.Get()) {
        if (auto* line2p = dynamic_cast<TDLine2P*>(axis); line2p && line2p->StarPoint()) {
            point = line2p->StarPoint()->Position();
            direction = line2p->DirectionUnNormal();
        } else if (auto* p = dynamic_cast<TDPoint*>(axis)) {
            point = p->Position();
            direction = TVector4f(0, 0, 1, 0);
        } else if (auto* line = dynamic_cast<TDLine*>(axis)) {
            line->Draw();
            point = line->Va();
            direction = line->DirectionUnNormal();
        } else {
            return false;
        }
    } else if (FAxisSet) {
        return false;
    } else if (AxisXYZ == QStringLiteral("X轴")) {
        direction = TVector4f(1, 0, 0, 0);
    } else if (AxisXYZ == QStringLiteral("Z轴") || AxisXYZ == QStringLiteral("原点")) {
        direction = TVector4f(0, 0, 1, 0);
    } else {
        direction = TVector4f(0, 1, 0, 0);
    }
    const QVector3D d = direction.toVector3D();
    return std::isfinite(d.lengthSquared()) && d.lengthSquared() > 0;
}

void TDAminateRotate::Draw()
{
    if (!AminateCtrl || AminateObj.empty())
        return;
    TVector4f point, direction;
    if (!AxisLine(point, direction)) {
        // Without a usable axis the turned trace copies are cleared, while points stay wherever
        // they were last turned to.
        RotateLine->ClearNodes();
        return;
    }
    Owner()->DeleteUnValidFromList(AminateObj);
    // Points keep their turned positions, so only the change since CurrentAng is applied. With
    // CurrentAng -π/4 and a target of -π/2, each point turns a further -π/4 and CurrentAng becomes
    // -π/2. Listed objects that are not points are not moved by this loop.
    const double delta = Ang() - CurrentAng;
    if (delta != 0 && std::isfinite(delta)) {
        for (const TShapeRef<TShapeObj>& r : AminateObj)
            if (auto* p = dynamic_cast<TDPoint*>(r.Get()))
                p->SetPosition(RotatePoint(p->Position(), point, delta, direction));
        CurrentAng += delta;
    }
    RebuildTurnedTraces(point, direction);
}

// Listed traces are not moved themselves. Instead, each of their segments is copied, turned by the
// whole CurrentAng, and added as a pair of nodes in the pen colour.
void TDAminateRotate::RebuildTurnedTraces(const TVector4f& point, const TVector4f& direction)
{
    std::vector<TGLLinesNode> nodes;
    if (CurrentAng != 0) {
        const QVector4D colour = ToVector(PenColor());
        for (const TShapeRef<TShapeObj>& r : AminateObj) {
            const auto* trace = dynamic_cast<const TDTrace*>(r.Get());
            if (!trace)
                continue;
            const std::vector<TVector4f>& pv = trace->pv;
            for (std::size_t i = 0; i + 1 < pv.size(); ++i) {
                // A point whose w is 1 starts a new piece of the trace, so no segment is drawn
                // into it.
                if (pv[i + 1].w() == 1.0f)
                    continue; // a new piece starts there
                for (std::size_t j : {i, i + 1})
                    nodes.push_back(
                        {RotatePoint(pv[j], point, CurrentAng, direction).toVector3D(), colour});
            }
        }
    }
    // Skips the update when there was nothing to show and still is nothing to show.
    if (nodes.empty() && RotateLine->Nodes().empty())
        return;
    RotateLine->SetNodes(std::move(nodes));
}

QString TDAminateRotate::GeneratePointDataA() const
{
    // The names are joined with no separator; the text is empty when no listed object is on the
    // page, which makes Valid fail.
    return ObjectNames(AminateObj, QString());
}

void TDAminateRotate::UpdateProperty()
{
    const TShapeObj* axis = FAxis.Get();
    // The text consists of the object names, "绕", the axis object's name or AxisXYZ, "旋转", the
    // rounded MaxAng and "°".
    SetText(GeneratePointDataA() + QStringLiteral("绕") + (axis ? axis->Text() : AxisXYZ) +
            QStringLiteral("旋转") + Rounded(MaxAng) + QStringLiteral("°"));
    SetDisplayText(Text());
    TDAminate::UpdateProperty();
}

bool TDAminateRotate::Valid()
{
    // The axis object is checked only when one was set; a named axis always passes.
    return TDAminate::Valid() && (!FAxisSet || Valid(FAxis.Get())) &&
           !GeneratePointDataA().isEmpty();
}

void TDAminateRotate::XMLRead()
{
    TDAminate::XMLRead();
    SetAxis(ReadPointerKey<TShapeObj>(QStringLiteral("Axis")));
    MaxAng = ReadFloat(QStringLiteral("MaxAng"), 0);
    // CurrentAng is restored so that a reloaded page continues from the stored turned positions
    // rather than turning the points again. A non-finite stored value restarts at 0.
    CurrentAng = ReadFloat(QStringLiteral("CurrentAng"), 0);
    if (!std::isfinite(CurrentAng))
        CurrentAng = 0;
    AxisXYZ = ReadKey(QStringLiteral("AxisXYZ"));
    // An empty name means the Y axis, the same axis AxisLine falls back to.
    if (AxisXYZ.isEmpty())
        AxisXYZ = QStringLiteral("Y轴");
}

void TDAminateRotate::XMLWrite(pugi::xml_node root)
{
    TDAminate::XMLWrite(root);
    // The axis reference is written only when it still names an object.
    if (FAxis)
        WriteReference(QStringLiteral("Axis"), FAxis.Get());
    WriteFloat(QStringLiteral("MaxAng"), MaxAng, 0);
    WriteFloat(QStringLiteral("CurrentAng"), CurrentAng, 0);
    WriteString(QStringLiteral("AxisXYZ"), AxisXYZ);
}

// --- TDAminateRotateCube

TDAminateRotateCube::TDAminateRotateCube(TPage* owner, const std::type_info& cls)
    : TDAminate(owner, cls)
{
    Init(QStringLiteral("旋转体动画"));
}

// A null object leaves the list empty, so Target stays null until SetTarget is called.
TDAminateRotateCube::TDAminateRotateCube(TPage* owner, TShapeObj* AAminateObj,
                                         TDAminateCtrl* pAminateCtrl)
    : TDAminateRotateCube(owner)
{
    if (AAminateObj)
        AminateObj.assign(1, TShapeRef<TShapeObj>(AAminateObj));
    AminateCtrl.Reset(pAminateCtrl);
}

TDAminateRotateCube::~TDAminateRotateCube()
{
    // A removed animation leaves its target shown whole rather than part-grown.
    ShowTargetWhole();
}

void TDAminateRotateCube::ShowTargetWhole()
{
    // The grown object shows whole at its next drawing.
    TShapeObj* target = Target();
    if (!target || !Valid(target))
        return;
    if (auto* trace = dynamic_cast<TDTrace*>(target))
        trace->Aminatek = 1.0;
    else if (auto* solid = dynamic_cast<TDRotateCube*>(target))
        solid->RotateK = 1.0;
}

// Setting the same target does nothing. Otherwise the old target is first shown whole, and the
// list's first slot, created when missing, takes the new one.
void TDAminateRotateCube::SetTarget(TShapeObj* obj)
{
    if (obj == Target())
        return;
    ShowTargetWhole();
    if (AminateObj.empty())
        AminateObj.emplace_back();
    AminateObj.front().Reset(obj);
}

TShapeObj* TDAminateRotateCube::Target() const
{
    return AminateObj.empty() ? nullptr : AminateObj.front().Get();
}

// Reversed, the growth runs backwards: a progress of 0.3 gives 0.7.
double TDAminateRotateCube::RotateK() const
{
    const double t = Progress(false);
    return rotateValueReverse ? 1 - t : t;
}

void TDAminateRotateCube::Draw()
{
    if (!Valid(AminateCtrl) || !Valid(Target()))
        return;
    const double k = RotateK();
    if (auto* solid = dynamic_cast<TDRotateCube*>(Target())) {
        // The solid's own drawing may have shown the whole sweep since (a property pass
        // resets its factor), so the sweep is set at every drawing.
        solid->Grow(k);
    } else if (auto* trace = dynamic_cast<TDTrace*>(Target())) {
        // A trace is regrown only when its factor changed, and the strip count in AminateType
        // decides how it grows.
        if (k != trace->Aminatek)
            trace->Aminating(k, AminateType);
    } else if (QString text; Target()->GrowTo(k, text) && !text.isEmpty()) {
        SetText(text);
        SetDisplayText(text);
    }
}

void TDAminateRotateCube::UpdateProperty()
{
    if (const auto* trace = dynamic_cast<const TDTrace*>(Target()))
        SetText(trace->Text() + QStringLiteral("线动动画"));
    SetDisplayText(Text());
    TDAminate::UpdateProperty();
}

bool TDAminateRotateCube::Valid()
{
    return TDAminate::Valid() && Valid(Target());
}

void TDAminateRotateCube::XMLRead()
{
    TDAminate::XMLRead();
    rotateValueReverse = ReadBool(QStringLiteral("rotateValueReverse"), false);
    // AminateType is the strip count; 0 means a plain growth, and XMLWrite stores nothing for it.
    AminateType = ReadInteger(QStringLiteral("AminateType"), 0);
}

void TDAminateRotateCube::XMLWrite(pugi::xml_node root)
{
    TDAminate::XMLWrite(root);
    WriteBool(QStringLiteral("rotateValueReverse"), rotateValueReverse, false);
    // The strip count of a growth in strips; a plain growth (0) stores nothing.
    if (AminateType != 0)
        WriteInteger(QStringLiteral("AminateType"), AminateType);
}

// --- TDAminateTrace

TDAminateTrace::TDAminateTrace(TPage* owner, const std::type_info& cls) : TDAminate(owner, cls)
{
    // The list gets one empty slot from the start, because Point and SetPoint work through its
    // first entry.
    Init(QStringLiteral("轨迹动画"));
    AminateObj.emplace_back();
}

TDAminateTrace::TDAminateTrace(TPage* owner, TDTrace* ATrace) : TDAminateTrace(owner)
{
    Trace.Reset(ATrace);
}

TDPoint* TDAminateTrace::Point() const
{
    return AminateObj.empty() ? nullptr : dynamic_cast<TDPoint*>(AminateObj.front().Get());
}

void TDAminateTrace::SetPoint(TDPoint* point)
{
    if (AminateObj.empty())
        AminateObj.emplace_back();
    AminateObj.front().Reset(point);
}

// A position in units of trace points: with 11 points and progress 0.35 it is 10*0.35 = 3.5, and
// with TraceReverse set it is 10*0.65 = 6.5. Fewer than two points give 0.
double TDAminateTrace::pos() const
{
    const TDTrace* trace = Trace.Get();
    const std::size_t n = trace ? trace->pv.size() : 0;
    if (n < 2)
        return 0;
    double t = Progress(false);
    if (TraceReverse)
        t = 1 - t;
    return double(n - 1) * t;
}

void TDAminateTrace::Draw()
{
    TDTrace* trace = Trace.Get();
    TDPoint* point = Point();
    // The point moves only while the controller's value lies inside the window, so outside it the
    // point stays where it last was.
    if (!Valid(AminateCtrl) || !Valid(trace) || !Valid(point) || trace->pv.size() < 2 || !Active())
        return;
    const std::size_t n = trace->pv.size();
    const double p = pos();
    const std::size_t i = std::min(std::size_t(std::floor(p)), n - 1);
    const TGLBaseSceneObject& from = *trace->LineDummy;
    const TGLBaseSceneObject& to = *CurrentDummy();
    // The trace's points are local to its LineDummy. They are mapped through absolute coordinates
    // into this object's CurrentDummy frame, and each keeps its own w.
    const auto convert = [&](const TVector4f& v) {
        const TVector4f local =
            to.AbsoluteToLocal(from.LocalToAbsolute(TVector4f(v.toVector3D(), 1)));
        return TVector4f(local.toVector3D(), v.w());
    };
    TVector4f at = convert(trace->pv[i]);
    const double f = p - double(i);
    // A fractional position blends linearly with the next point: 3.5 lands halfway between points
    // 3 and 4. At the last point there is no next point, so nothing is blended.
    if (f != 0 && i + 1 < n) {
        const TVector4f b = convert(trace->pv[i + 1]);
        at = at + (b - at) * float(f);
    }
    point->SetPosition(at);
}

void TDAminateTrace::UpdateProperty()
{
    const TDPoint* point = Point();
    // Without a point, neither the text nor the base's window text is updated.
    if (!point)
        return;
    const TDTrace* trace = Trace.Get();
    SetDisplayText(point->Text() + QStringLiteral("沿") + (trace ? trace->Text() : QString()) +
                   QStringLiteral("作轨迹运动"));
    SetText(DisplayText());
    TDAminate::UpdateProperty();
}

bool TDAminateTrace::Valid()
{
    return TDAminate::Valid() && Valid(Trace) && Valid(Point());
}

void TDAminateTrace::XMLRead()
{
    TDAminate::XMLRead();
    // The base's read may leave the list empty, so the point slot is restored before it is used.
    if (AminateObj.empty())
        AminateObj.emplace_back();
    Trace.Reset(ReadPointerKey<TDTrace>(QStringLiteral("Trace")));
    showTraceLine = ReadBool(QStringLiteral("showTraceLine"), false);
    TraceReverse = ReadBool(QStringLiteral("TraceReverse"), false);
}

void TDAminateTrace::XMLWrite(pugi::xml_node root)
{
    TDAminate::XMLWrite(root);
    WriteReference(QStringLiteral("Trace"), Trace.Get());
    WriteBool(QStringLiteral("showTraceLine"), showTraceLine, false);
    WriteBool(QStringLiteral("TraceReverse"), TraceReverse, false);
}

// --- TDAminateVisible

TDAminateVisible::TDAminateVisible(TPage* owner, const std::type_info& cls) : TDAminate(owner, cls)
{
    Init(QStringLiteral("显隐动画"));
}

void TDAminateVisible::Draw()
{
    const auto v = CtrlValue();
    if (!v)
        return;
    // The window includes both ends. Inside it the objects take visibleIn, and outside it the
    // opposite: with visibleIn set, a window of 1..3 and a value of 2, they are shown, and at 4
    // they are hidden.
    Owner()->DeleteUnValidFromList(AminateObj);
    const bool inside = MinValue <= *v && *v <= MaxValue;
    TApplied now{inside ? visibleIn : !visibleIn, {}};
    now.Objects.reserve(AminateObj.size());
    for (const TShapeRef<TShapeObj>& r : AminateObj)
        now.Objects.push_back(r.Get());
    // Nothing changed since the last drawing: the objects keep what they show, also when
    // a button or the user changed it meanwhile.
    if (FApplied == now)
        return;
    // Only objects whose visibility differs are changed, and each changed one updates its
    // properties.
    for (const TShapeRef<TShapeObj>& r : AminateObj) {
        TShapeObj* obj = r.Get();
        if (obj->Visible() == now.Show)
            continue;
        obj->SetVisible(now.Show);
        obj->UpdateProperty();
    }
    FApplied = std::move(now);
}

QString TDAminateVisible::GeneratePointDataA() const
{
    // Names are joined with commas, which gives a display text such as "显示(A,B)".
    return ObjectNames(AminateObj, QStringLiteral(","));
}

void TDAminateVisible::UpdateProperty()
{
    SetDisplayText((visibleIn ? QStringLiteral("显示(") : QStringLiteral("隐藏(")) +
                   GeneratePointDataA() + u')');
    TDAminate::UpdateProperty();
}

bool TDAminateVisible::Valid()
{
    return TDAminate::Valid() && !GeneratePointDataA().isEmpty();
}

void TDAminateVisible::XMLRead()
{
    TDAminate::XMLRead();
    // "PointData" names this kind's own list; the base's list is only its own key.
    ReadObjectList(*this, ReadKey(QStringLiteral("AminateObjData")), TDAminate::AminateObj);
    PointData = ReadKey(QStringLiteral("PointData"));
    ReadObjectList(*this, PointData, AminateObj);
    // The lower-case keys are read with the window read by the base as their fallback, so when
    // they are absent the window stays as it was.
    MinValue = ReadFloat(QStringLiteral("minValue"), MinValue);
    MaxValue = ReadFloat(QStringLiteral("maxValue"), MaxValue);
    visibleIn = ReadBool(QStringLiteral("visibleIn"), true);
    // The last applied state is forgotten, so the next Draw applies visibility afresh.
    FApplied.reset();
}

void TDAminateVisible::XMLWrite(pugi::xml_node root)
{
    TDAminate::XMLWrite(root);
    // The base has already written its own list under AminateObjData; this kind's list goes under
    // PointData.
    PointData = Owner()->PointArrayToString(AminateObj, QStringLiteral("-"));
    WriteString(QStringLiteral("PointData"), PointData);
    WriteFloat(QStringLiteral("minValue"), MinValue, 0);
    WriteFloat(QStringLiteral("maxValue"), MaxValue, 0);
    WriteBool(QStringLiteral("visibleIn"), visibleIn, true);
}
