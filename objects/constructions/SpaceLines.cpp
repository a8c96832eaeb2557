/*
 * Builds three kinds of derived curve: the line through a point parallel to another line, the
 * mirror image of a sampled curve in a point or a line, and a Bezier or Catmull-Rom curve sampled
 * through chosen points. Draw does the building; OnProgress first recomputes or compares what the
 * object was last built from (its two ends, the source's samples and the mirror's place, or the
 * control positions) and calls Draw only when that changed. Where the code passes the sources to
 * SourcesExist, the object's existence follows theirs. The fitted curve also owns a marker node
 * that shows its control points while it is focused or selected.
 */
#include "objects/constructions/SpaceLines.h"

#include "model/Page.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/Geometry.h"
#include "scene/GLLines.h"

#include <cmath>

namespace {

// $0080FF: orange.
constexpr TColor kFittedBrush = 0x0080FF;
// Size handed to SetNodeSize for the cube markers of the fitted curve's control points.
constexpr float kMarkerSize = 0.2f;
// RGBA marker colours used by UpdateMarkers while the curve is focused and while it is selected.
const QVector4D kFocusedMarker(0, 0.5f, 0, 1);
const QVector4D kSelectedMarker(1, 0, 0, 1);
// A line pattern that draws nothing: the marker node shows only its markers.
constexpr std::uint16_t kNoLine = 0;

// XML keys shared by the writers and readers below, so a saved reference is read back under the
// same name.
const QString kPoint = QStringLiteral("Point");
const QString kLine = QStringLiteral("Line");
const QString kPointData = QStringLiteral("PointData");

// Uniform Catmull-Rom segment running from p1 at t = 0 to p2 at t = 1, with p0 and p3 shaping the
// tangents: at t = 0 the sum is 2·p1, halved to p1; at t = 1 the p0, p1 and p3 terms cancel and
// 2·p2 halves to p2.
TVec3d CatmullRom(const TVec3d& p0, const TVec3d& p1, const TVec3d& p2, const TVec3d& p3, double t)
{
    const double t2 = t * t;
    const double t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5;
}

} // namespace

// --- TDLinePingXing

TDLinePingXing::TDLinePingXing(TPage* owner, TDPoint* pPoint, TDLine* pLine,
                               const std::type_info& cls)
    : TDLine(owner, cls), Line(pLine), Point(pPoint)
{
    SetLineType(QStringLiteral("直线"));
    // The default-constructed object, as made before XMLRead, gets no text and no drawing; its
    // references are filled in later.
    if (pPoint && pLine) {
        SetText(QStringLiteral("平行线") + pPoint->Text() + QLatin1Char('-') + pLine->Text());
        Draw();
    }
}

void TDLinePingXing::Draw()
{
    TDPoint* point = Point.Get();
    TDLine* line = Line.Get();
    // With either reference empty the line keeps its old ends and is not redrawn.
    if (!point || !line)
        return;
    // SetExists is called only when the value really changes.
    const bool exists = SourcesExist({point, line});
    if (exists != Exists())
        SetExists(exists);
    // Va is the through-point and Vb that point moved by the other line's unnormalised direction,
    // so the two lines run the same way: point (1, 2, 0) with direction (3, 0, 0) gives Vb (4, 2,
    // 0).
    const TVec3d p(point->Position());
    SetVa(p.ToVector4f(0));
    SetVb((p + TVec3d(line->DirectionUnNormal())).ToVector4f(0));
    // The base class draws from the Va and Vb set just above.
    TDLine::Draw();
}

// Recomputes both ends exactly as Draw would and redraws only when an end or the existence flag
// differs from what is stored.
void TDLinePingXing::OnProgress(double, double)
{
    TDPoint* point = Point.Get();
    TDLine* line = Line.Get();
    if (!point || !line)
        return;
    const TVec3d p(point->Position());
    const TVector4f a = p.ToVector4f(0);
    const TVector4f b = (p + TVec3d(line->DirectionUnNormal())).ToVector4f(0);
    if (SameVectorXYZ(a, Va()) && SameVectorXYZ(b, Vb()) && Exists() == SourcesExist({point, line}))
        return;
    Draw();
}

// The through-point is answered as belonging to this line; anything else is left to TDLine's rule.
TShapeObj* TDLinePingXing::Ownered(TShapeObj* subObj)
{
    if (subObj && subObj == Point.Get())
        return subObj;
    return TDLine::Ownered(subObj);
}

// Only the point the parallel was built through counts; any other point gives false here.
bool TDLinePingXing::PointOnLine(TDPoint* pPoint)
{
    return pPoint && pPoint == Point.Get();
}

bool TDLinePingXing::Valid()
{
    // Valid only while the line itself and both of its sources are valid.
    return TDLine::Valid() && Valid(Line) && Valid(Point);
}

void TDLinePingXing::XMLWrite(pugi::xml_node root)
{
    TDLine::XMLWrite(root);
    WriteReference(kPoint, Point.Get());
    WriteReference(kLine, Line.Get());
}

void TDLinePingXing::XMLRead()
{
    TDLine::XMLRead();
    Point.Reset(ReadPointerKey<TDPoint>(kPoint));
    Line.Reset(ReadPointerKey<TDLine>(kLine));
}

// --- TDTraceReflect

TDTraceReflect::TDTraceReflect(TPage* owner, TDTrace* pSourse, TShapeObj* pReflect,
                               const std::type_info& cls)
    : TDTrace(owner, cls), FReflect(pReflect), FSourse(pSourse)
{
    if (pSourse && pReflect) {
        // The image takes the source's text with a prime added, passed through GiveName.
        SetText(owner->GiveName(pSourse->Text() + u'\'', QStringLiteral("A/")));
        Draw();
    }
}

// Replaces pv by the mirror image of every source sample, one per sample and in order: reflection
// through the point for a point mirror, in the line through Va and Vb for a line mirror. For any
// other mirror kind pv is left empty. The source samples and mirror ends are kept for OnProgress.
void TDTraceReflect::Rebuild()
{
    TDTrace* source = FSourse.Get();
    TShapeObj* mirror = FReflect.Get();
    if (!source || !mirror)
        return;
    const bool exists = SourcesExist({source, mirror});
    if (exists != Exists())
        SetExists(exists);
    // Set before the samples are made, so OnProgress may skip the next redraw once nothing has
    // changed.
    FBuilt = true;
    FSourceSamples = source->pv;
    pv.clear();
    pv.reserve(FSourceSamples.size());
    if (auto* centre = dynamic_cast<TDPoint*>(mirror)) {
        // A point mirror stores its centre in both ends, so OnProgress can compare the same two
        // fields for either mirror kind.
        FMirrorA = FMirrorB = centre->Position();
        for (const TVector4f& q : FSourceSamples) {
            const TVec3d image(TDPointReflect::CaculatePointReflectPoint(FMirrorA, q));
            AddNode(image.x, image.y, image.z);
        }
    } else if (auto* line = dynamic_cast<TDLine*>(mirror)) {
        FMirrorA = line->Va();
        FMirrorB = line->Vb();
        for (const TVector4f& q : FSourceSamples) {
            const TVec3d image(TDPointReflect::CaculateLineReflectPoint(FMirrorA, FMirrorB, q));
            AddNode(image.x, image.y, image.z);
        }
    }
    // The base rebuild runs only once pv holds the mirrored samples.
    TDTrace::Rebuild();
}

void TDTraceReflect::Draw()
{
    // Order matters: the samples are rebuilt before the base class draws them, and UpdateProperty
    // comes last.
    Rebuild();
    TDTrace::Draw();
    UpdateProperty();
}

void TDTraceReflect::OnProgress(double, double)
{
    TDTrace* source = FSourse.Get();
    TShapeObj* mirror = FReflect.Get();
    if (!source || !mirror)
        return;
    TVector4f a, b;
    // The mirror's place is gathered as Rebuild stores it, so an unchanged mirror compares equal.
    if (auto* centre = dynamic_cast<TDPoint*>(mirror)) {
        a = b = centre->Position();
    } else if (auto* line = dynamic_cast<TDLine*>(mirror)) {
        a = line->Va();
        b = line->Vb();
    }
    // Comparing pv against the cached copy is linear in the number of samples, still cheaper than
    // mirroring and redrawing them all.
    if (FBuilt && a == FMirrorA && b == FMirrorB && source->pv == FSourceSamples &&
        Exists() == SourcesExist({source, mirror}))
        return;
    Draw();
}

bool TDTraceReflect::Valid()
{
    return TDTrace::Valid() && Valid(FReflect) && Valid(FSourse);
}

void TDTraceReflect::XMLWrite(pugi::xml_node root)
{
    TDTrace::XMLWrite(root);
    WriteReference(QStringLiteral("Reflect"), FReflect.Get());
    WriteReference(QStringLiteral("Sourse"), FSourse.Get());
}

void TDTraceReflect::XMLRead()
{
    TDTrace::XMLRead();
    FReflect.Reset(ReadPointerKey<TShapeObj>(QStringLiteral("Reflect")));
    FSourse.Reset(ReadPointerKey<TDTrace>(QStringLiteral("Sourse")));
    // The cached samples belong to the object before loading, so the next OnProgress must rebuild.
    FBuilt = false;
}

// --- TDTraceBezier

const QString TDTraceBezier::BezierMode = QStringLiteral("贝塞尔");
// SplineMode equal to BezierMode selects the Bezier curve; IsBezier treats every other value as
// the spline.
const QString TDTraceBezier::SplineModeCubic = QStringLiteral("三次样条");

// The marker node draws no line pattern, only cubes at the control points, and stays hidden and
// unpickable until UpdateMarkers shows it.
TDTraceBezier::TDTraceBezier(TPage* owner, const std::type_info& cls)
    : TDTrace(owner, cls), Markers(Own(new TGLLines(LineDummy)))
{
    SetBrushColor(kFittedBrush);
    SetText(QStringLiteral("拟合曲线"));
    Markers->LinePattern = kNoLine;
    Markers->SetNodeSize(kMarkerSize);
    Markers->SetNodesAspect(TGLLineNodesAspect::Cube);
    Markers->Pickable = false;
    Markers->Visible = false;
}

TDTraceBezier::~TDTraceBezier()
{
    PointD.clear();
    delete Markers;
}

// The page index and a '-' are appended, then the whole string is parsed again into PointD, so the
// two stay in step: points 3 and 7 give "3-7-". A null point is ignored.
void TDTraceBezier::AddPoint(TDPoint* Point)
{
    if (!Point)
        return;
    PointData += QString::number(Point->Index()) + QLatin1Char('-');
    Owner()->PointStringToArray(PointData, PointD);
}

// Takes Divisions steps for each side of the control polygon, at least Divisions in all: four
// control points give 96 steps and 97 samples. A single control point gives 33 copies of itself;
// no control points give no samples.
std::vector<TVector4f> TDTraceBezier::BezierSamples(const std::vector<TVector4f>& controls)
{
    std::vector<TVector4f> samples;
    if (controls.empty())
        return samples;
    const std::size_t n = controls.size();
    const int steps = Divisions * int(std::max<std::size_t>(n - 1, 1));
    std::vector<TVec3d> work(n);
    samples.reserve(std::size_t(steps) + 1);
    for (int s = 0; s <= steps; ++s) {
        const double t = double(s) / steps;
        // de Casteljau: stable for any number of control points.
        for (std::size_t i = 0; i < n; ++i)
            work[i] = TVec3d(controls[i]);
        for (std::size_t level = 1; level < n; ++level)
            for (std::size_t i = 0; i + level < n; ++i)
                work[i] = work[i] * (1 - t) + work[i + 1] * t;
        samples.push_back(work[0].ToVector4f(0));
    }
    // The curve starts and ends exactly at the end points.
    samples.front() = TVector4f(controls.front().toVector3D(), 0);
    samples.back() = TVector4f(controls.back().toVector3D(), 0);
    return samples;
}

// Each segment between neighbouring controls adds its start point and Divisions − 1 interpolated
// samples, then the last control closes the curve: three controls give 2·32 + 1 = 65 samples. The
// clamped lookup repeats an end point where a neighbour is missing; a single control gives just
// that point.
std::vector<TVector4f> TDTraceBezier::SplineSamples(const std::vector<TVector4f>& controls)
{
    std::vector<TVector4f> samples;
    const std::size_t n = controls.size();
    if (n == 0)
        return samples;
    const auto at = [&](std::ptrdiff_t i) {
        return TVec3d(
            controls[std::size_t(std::clamp<std::ptrdiff_t>(i, 0, std::ptrdiff_t(n) - 1))]);
    };
    samples.reserve((n - 1) * Divisions + 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const auto k = std::ptrdiff_t(i);
        // The first sample of each segment is its control point itself.
        samples.push_back(TVector4f(controls[i].toVector3D(), 0));
        for (int step = 1; step < Divisions; ++step)
            samples.push_back(
                CatmullRom(at(k - 1), at(k), at(k + 1), at(k + 2), double(step) / Divisions)
                    .ToVector4f(0));
    }
    samples.push_back(TVector4f(controls.back().toVector3D(), 0));
    return samples;
}

// References that are no longer valid are skipped; Rebuild and OnProgress both read positions
// through here, so their lists compare like for like.
std::vector<TVector4f> TDTraceBezier::ControlPositions() const
{
    std::vector<TVector4f> controls;
    for (const auto& p : PointD)
        if (Valid(p))
            controls.push_back(TVector4f(p->Position().toVector3D(), 0));
    return controls;
}

void TDTraceBezier::Rebuild()
{
    FControls = ControlPositions();
    FBuilt = true;
    // Exists only while every valid control point exists; invalid references do not count against
    // it.
    bool exists = true;
    for (const auto& p : PointD)
        exists = exists && (!Valid(p) || p->Exists());
    if (exists != Exists())
        SetExists(exists);
    pv = IsBezier() ? BezierSamples(FControls) : SplineSamples(FControls);
    std::vector<TGLLinesNode> nodes;
    nodes.reserve(FControls.size());
    for (const TVector4f& c : FControls)
        nodes.push_back({c.toVector3D(), Markers->NodeColor()});
    // One cube for each control point, coloured with the marker node's current colour.
    Markers->SetNodes(std::move(nodes));
    TDTrace::Rebuild();
}

void TDTraceBezier::UpdateMarkers()
{
    // Markers show only while the curve is focused or selected and also visible and existing;
    // focus takes the colour before selection, and otherwise the pen colour is used.
    const bool shown = (Focused() || Selected()) && Visible() && Exists();
    Markers->SetNodeColor(Focused()    ? kFocusedMarker
                          : Selected() ? kSelectedMarker
                                       : ToVector(PenColor()));
    Markers->Visible = shown;
}

void TDTraceBezier::SetFocused(bool value)
{
    // Each state setter lets the base class record the new state first, because UpdateMarkers
    // reads that state back; the null check skips the markers while there are none.
    TDTrace::SetFocused(value);
    if (Markers)
        UpdateMarkers();
}

void TDTraceBezier::SetSelected(bool value)
{
    TDTrace::SetSelected(value);
    if (Markers)
        UpdateMarkers();
}

void TDTraceBezier::SetVisible(bool value)
{
    TDTrace::SetVisible(value);
    if (Markers)
        UpdateMarkers();
}

void TDTraceBezier::SetExists(bool value)
{
    TDTrace::SetExists(value);
    if (Markers)
        UpdateMarkers();
}

void TDTraceBezier::UpdateProperty()
{
    // Draw reaches Rebuild through here; the markers are updated last so they see the freshly
    // built state.
    Rebuild();
    TDTrace::UpdateProperty();
    UpdateMarkers();
}

void TDTraceBezier::Draw()
{
    UpdateProperty();
    TDTrace::Draw();
}

void TDTraceBezier::OnProgress(double, double)
{
    // Compares only control positions with those of the last Rebuild, rebuilding the whole curve
    // on any difference.
    if (FBuilt && ControlPositions() == FControls)
        return;
    Draw();
}

bool TDTraceBezier::Valid()
{
    // Has a side effect: invalid references are dropped from PointD first, and the curve then
    // needs three or more points left.
    Owner()->DeleteUnValidFromList(PointD);
    return TDTrace::Valid() && PointD.size() > 2;
}

void TDTraceBezier::XMLWrite(pugi::xml_node root)
{
    TDTrace::XMLWrite(root);
    // PointData is rebuilt from the pruned PointD, so dropped points are not saved.
    PointData = Owner()->PointArrayToString(PointD, QStringLiteral("-"));
    WriteString(kPointData, PointData);
    WriteString(QStringLiteral("SplineMode"), SplineMode);
}

void TDTraceBezier::XMLRead()
{
    TDTrace::XMLRead();
    PointData = ReadKey(kPointData);
    Owner()->PointStringToArray(PointData, PointD);
    SplineMode = ReadKey(QStringLiteral("SplineMode"));
    // The cached control positions predate the load, so the next OnProgress rebuilds.
    FBuilt = false;
}
