/*
 * Builds two translucent face meshes spanned between page objects. A shared base owns the mesh and
 * a segment set used as the selection outline, and it sets colour, fill or wireframe, and
 * visibility from the object's style. The integral shading rebuilds quads in ReDraw, from
 * UpdateProperty or GrowTo, and finds each strip's top and bottom by scanning the curves' sample
 * arrays with a saved index. The ruled surface rebuilds a fan or a strip in Draw by interpolating
 * along the samples at equal fractions. The shading clamps its strip count to 1 to kMaxSteps,
 * while the ruled surface draws nothing when n is below 1.
 */
#include "objects/calculus/Integrals.h"

#include "model/Page.h"
#include "objects/curves/Curve.h"
#include "objects/points/Line.h"
#include "objects/points/Point.h"
#include "objects/points/Trace.h"
#include "scene/GLFaceMesh.h"
#include "scene/GLLines.h"

#include <algorithm>
#include <cmath>

namespace {

// A surface whose alpha is at or below this value is hidden, outline included.
constexpr double kHiddenAlpha = 0.05;
// With AutoN there is one strip per 0.1 of interval length, so an interval of length 3 gives 30
// strips.
constexpr double kAutoStripWidth = 0.1;
// In a 2D page, both ends of each strip are set to z = kLift2D.
constexpr float kLift2D = 0.1f;
constexpr float kFrontAlpha = 0.2f;
// funtype values marking a graph as y of x or x of y; such graphs meet a vertical or a horizontal
// line at most once.
const QString kYofX = QStringLiteral("直角坐标方程1");
const QString kXofY = QStringLiteral("直角坐标方程2");

// A count clamped to 1 .. the most steps a surface takes.
int ClampSteps(double value)
{
    // NaN and anything below 1 give 1; fractions are truncated, so 2.7 gives 2.
    if (!(value >= 1))
        return 1;
    return int(std::min(value, double(TDSpannedSurface::kMaxSteps)));
}

} // namespace

// --- TDSpannedSurface

TDSpannedSurface::TDSpannedSurface(TPage* owner, const std::type_info& cls)
    : TShapeObj(owner, cls), Mesh(Own(new TGLFaceMesh(CurrentDummy()))),
      EdgeSelect(new TGLLines(CurrentDummy()))
{
    BrushStyle = TBrushStyle::bsSolid;
    SetPenColor(ColorFromRGB(255, 0, 0));
    SetBrushColor(ColorFromRGB(0, 0, 255));
    SetAlpha(0.5);
    // Transparent blending with no culling, so both faces of the mesh are drawn.
    Mesh->EditMaterial().BlendingMode = TGLBlendingMode::Transparency;
    Mesh->EditMaterial().FaceCulling = TGLFaceCulling::NoCull;
    EdgeSelect->LineColor = ToVector(ColorFromRGB(255, 0, 0));
    EdgeSelect->LineWidth = 1.0f;
    // The outline is drawn as separate segments from node pairs, with no node markers.
    EdgeSelect->SetNodesAspect(TGLLineNodesAspect::Invisible);
    EdgeSelect->SetSplineMode(TGLLineSplineMode::Segments);
    EdgeSelect->Pickable = false;
}

TDSpannedSurface::~TDSpannedSurface()
{
    delete Mesh;
    delete EdgeSelect;
}

bool TDSpannedSurface::Shows() const
{
    return Visible() && Exists() && Alpha() > kHiddenAlpha;
}

void TDSpannedSurface::StyleMesh()
{
    const bool shows = Shows();
    if (shows) {
        // Colour and fill mode are updated only while the surface shows; a hidden mesh keeps its
        // old material.
        SetSceneObjectColor(*Mesh, BrushColor(), Alpha());
        // A clear brush draws the faces as wireframe.
        Mesh->EditMaterial().PolygonMode =
            BrushStyle == TBrushStyle::bsClear ? TGLPolygonMode::Lines : TGLPolygonMode::Fill;
    }
    Mesh->Visible = shows;
    EdgeSelect->Visible = shows && Selected();
}

void TDSpannedSurface::AddEdge(const TVector3f& a, const TVector3f& b)
{
    EdgeSelect->AddNode(a);
    EdgeSelect->AddNode(b);
}

QVector4D TDSpannedSurface::VertexColor() const
{
    return ToVector(BrushColor(), float(Alpha()));
}

// --- TDPlaneJiFen

TDPlaneJiFen::TDPlaneJiFen(TPage* owner, const std::type_info& cls) : TDSpannedSurface(owner, cls)
{
    SetText(QStringLiteral("积分阴影"));
    // Lines until the first property pass chooses by the brush.
    Mesh->EditMaterial().PolygonMode = TGLPolygonMode::Lines;
    Mesh->SetMode(TGLFaceMode::Quads);
    // Each progress report from the mesh re-runs UpdateProperty.
    Mesh->SetOnProgress([this](double, double) { UpdateProperty(); });
    UpdateProperty();
}

void TDPlaneJiFen::UpdateProperty()
{
    StyleMesh();
    // One pass draws the fraction k left by GrowTo; resetting k to 1 afterwards makes the next
    // pass draw every strip.
    ReDraw(k);
    k = 1;
}

int TDPlaneJiFen::StripCount(double nk) const
{
    // NaN counts as the full count. ceil makes any positive fraction draw at least one strip: with
    // n = 10, 0.25 gives ceil(2.5) = 3, and 0 is raised to 1.
    const double fraction = std::clamp(std::isfinite(nk) ? nk : 1.0, 0.0, 1.0);
    return std::clamp(int(std::ceil(fraction * n)), 1, std::max(n, 1));
}

bool TDPlaneJiFen::GrowTo(double pk, QString& text)
{
    ReDraw(pk);
    // The caption names the strips actually drawn; GrowTo always reports success.
    text = QStringLiteral("积分区域") + QString::number(StripCount(pk)) + QStringLiteral("等分");
    return true;
}

void TDPlaneJiFen::ReDraw(double nk)
{
    // k is recorded before the checks, so a fraction that cannot be drawn is still remembered.
    k = nk;
    const TDPoint* left = Valid(PointL) ? PointL.Get() : nullptr;
    const TDPoint* right = Valid(PointR) ? PointR.Get() : nullptr;
    if (!left || !right)
        return;
    const TVector4f pl = left->Position();
    const TVector4f pr = right->Position();
    const double L = UpDown ? pl.x() : pl.y();
    const double R = UpDown ? pr.x() : pr.y();
    const double length = std::abs(R - L);
    // AutoN overwrites the stored n. The clamp then also repairs a loaded n of -1, which becomes
    // 1.
    if (AutoN)
        n = ClampSteps(std::round(length / kAutoStripWidth));
    n = ClampSteps(n);
    EdgeSelect->ClearNodes();
    Mesh->ClearVertices();
    const TDTrace* top = Valid(CurveTop) ? CurveTop.Get() : nullptr;
    const TDTrace* bottom = Valid(CurveBottom) ? CurveBottom.Get() : nullptr;
    // An empty interval has no strips (their width would be 0).
    if (!top || !bottom || !(length > 0) || !std::isfinite(length))
        return;
    const int d = StripCount(nk);
    // The strip width uses the drawn count d, not n: length 3 with d = 3 gives w = 1 and half =
    // 0.5.
    const float w = float(length / d);
    const float half = w / 2;
    const QVector4D colour = VertexColor();
    const bool flat = Owner()->is2D();
    // The hints carry across strips, so each search resumes where the previous strip's crossing
    // was found.
    int topHint = 0, bottomHint = 0;
    for (int i = 0; i < d; ++i) {
        // Midpoint fractions for d = 4 are 0.125, 0.375, 0.625 and 0.875 of the chord from PointL
        // to PointR.
        const float fraction = (i + 0.5f) / float(d);
        const TVector4f c = pl + fraction * (pr - pl);
        TVector4f t, b;
        if (!Crossing(c, *top, true, topHint, t) || !Crossing(c, *bottom, false, bottomHint, b))
            continue;
        if (flat) {
            t.setZ(kLift2D);
            b.setZ(kLift2D);
        }
        TVector3f q[4];
        // The corners go top +half, top -half, bottom -half, bottom +half, so each quad winds
        // around its rectangle, and every four vertices form one quad.
        if (UpDown) {
            q[0] = TVector3f(t.x() + half, t.y(), t.z());
            q[1] = TVector3f(t.x() - half, t.y(), t.z());
            q[2] = TVector3f(b.x() - half, b.y(), b.z());
            q[3] = TVector3f(b.x() + half, b.y(), b.z());
        } else {
            q[0] = TVector3f(t.x(), t.y() + half, t.z());
            q[1] = TVector3f(t.x(), t.y() - half, t.z());
            q[2] = TVector3f(b.x(), b.y() - half, b.z());
            q[3] = TVector3f(b.x(), b.y() + half, b.z());
        }
        for (const TVector3f& corner : q)
            Mesh->AddVertex(corner, colour);
        if (Selected())
            for (int s = 0; s < 4; ++s)
                AddEdge(q[s], q[(s + 1) % 4]);
    }
}

bool TDPlaneJiFen::Crossing(const TVector4f& c, const TDTrace& trace, bool upper, int& hint,
                            TVector4f& result) const
{
    const auto search = [&](int& from) {
        return UpDown ? XIntersectPoint(c, trace, upper, from, result)
                      : YIntersectPoint(c, trace, upper, from, result);
    };
    // The search starts at the saved hint. A failure from index 0 is final; otherwise one retry
    // from the start runs, and its index is saved only if it succeeds.
    if (search(hint))
        return true;
    if (hint == 0)
        return false;
    // The strips may run against the curve's sample order: once more from the start.
    int fromStart = 0;
    if (!search(fromStart))
        return false;
    hint = fromStart;
    return true;
}

bool TDPlaneJiFen::XIntersectPoint(const TVector4f& CenterV, const TDTrace& ATrace, bool UpOrDown,
                                   int& BaseI, TVector4f& Ap) const
{
    return IntersectPoint(0, CenterV, ATrace, UpOrDown, BaseI, Ap);
}

bool TDPlaneJiFen::YIntersectPoint(const TVector4f& CenterV, const TDTrace& ATrace, bool UpOrDown,
                                   int& BaseI, TVector4f& Ap) const
{
    return IntersectPoint(1, CenterV, ATrace, UpOrDown, BaseI, Ap);
}

bool TDPlaneJiFen::IntersectPoint(int axis, const TVector4f& c, const TDTrace& trace, bool upper,
                                  int& hint, TVector4f& result) const
{
    // Curves that meet each perpendicular at most once keep the hint between strips.
    const auto* graph = dynamic_cast<const TD2Curve*>(&trace);
    // Lines, and graphs of the matching kind, stop at the first crossing and keep the hint; every
    // other curve resets the hint to 0 and looks for up to two crossings.
    const bool single = dynamic_cast<const TDLine*>(&trace) != nullptr ||
                        (graph && graph->funtype == (axis == 0 ? kYofX : kXofY));
    if (!single)
        hint = 0;
    const int along = axis;      // the coordinate the perpendicular fixes
    const int across = 1 - axis; // the coordinate the two crossings are compared on
    const std::vector<TVector4f>& p = trace.pv;
    const int count = int(p.size());
    // A stale hint, for example after the curve lost samples, falls back to 0.
    if (hint < 0 || hint >= count)
        hint = 0;
    TVector4f hits[2];
    int found = 0;
    for (int j = hint + 1; j < count && found < (single ? 1 : 2); ++j) {
        // A sample that starts a new piece is not joined to the one before it.
        if (p[j].w() == 1.0f)
            continue;
        const float a = p[j - 1][along] - c[along];
        const float b = p[j][along] - c[along];
        // A sample pair straddles or touches the line when the signed offsets have product <= 0;
        // NaN offsets fail this test.
        if (!(a * b <= 0))
            continue;
        const float span = p[j][along] - p[j - 1][along];
        // This is linear interpolation: offsets -0.2 and 0.3 give span 0.5 and t = 0.4.
        const float t = span == 0 ? 0.0f : std::abs(a / span);
        TVector4f hit = p[j - 1] + t * (p[j] - p[j - 1]);
        // w is cleared so the crossing is not read as the start of a new piece.
        hit.setW(0);
        hits[found++] = hit;
        // The hint keeps the start of the segment found, so the next search begins at that
        // segment.
        hint = j - 1;
    }
    if (found == 0)
        return false;
    if (found == 1) {
        result = hits[0];
        return true;
    }
    const bool beyond = c[across] >= hits[0][across];
    // With two crossings, the upper curve takes the second crossing when c lies at or beyond the
    // first one on the across coordinate, and the first otherwise; the lower curve does the
    // opposite.
    result = upper == beyond ? hits[1] : hits[0];
    return true;
}

bool TDPlaneJiFen::Valid()
{
    return Valid(CurveTop) && Valid(CurveBottom) && Valid(PointL) && Valid(PointR);
}

void TDPlaneJiFen::XMLWrite(pugi::xml_node root)
{
    TShapeObj::XMLWrite(root);
    WriteReference(QStringLiteral("CurveTop"), CurveTop.Get());
    WriteReference(QStringLiteral("CurveBottom"), CurveBottom.Get());
    WriteReference(QStringLiteral("PointL"), PointL.Get());
    WriteReference(QStringLiteral("PointR"), PointR.Get());
    WriteInteger(QStringLiteral("n"), n);
    WriteBool(QStringLiteral("AutoN"), AutoN, false);
    WriteBool(QStringLiteral("UpDown"), UpDown, true);
}

void TDPlaneJiFen::XMLRead()
{
    TShapeObj::XMLRead();
    CurveTop.Reset(ReadPointerKey<TDTrace>(QStringLiteral("CurveTop")));
    CurveBottom.Reset(ReadPointerKey<TDTrace>(QStringLiteral("CurveBottom")));
    PointL.Reset(ReadPointerKey<TDPoint>(QStringLiteral("PointL")));
    PointR.Reset(ReadPointerKey<TDPoint>(QStringLiteral("PointR")));
    // A page without "n" gives -1, which ReDraw clamps to 1.
    n = ReadInteger(QStringLiteral("n"), -1);
    AutoN = ReadBool(QStringLiteral("AutoN"), false);
    UpDown = ReadBool(QStringLiteral("UpDown"), true);
}

// --- TDPlaneCurve

TDPlaneCurve::TDPlaneCurve(TPage* owner, const std::type_info& cls) : TDSpannedSurface(owner, cls)
{
    SetText(QStringLiteral("曲面"));
    Mesh->SetMode(TGLFaceMode::TriangleStrip);
    UpdateProperty();
}

TVector4f TDPlaneCurve::PositionK(double pk, const TDTrace* ATrace) const
{
    // The origin is returned for a missing or invalid curve, or for one with fewer than 2 samples.
    if (!ATrace || !Valid(ATrace) || ATrace->pv.size() < 2)
        return TVector4f(0, 0, 0, 0);
    const std::vector<TVector4f>& p = ATrace->pv;
    // With 11 samples and pk 0.35: x = 3.5, j = 3, and the place is halfway from p[3] to p[4]; pk
    // outside 0 to 1 is clamped.
    const double x = double(p.size() - 1) * std::clamp(pk, 0.0, 1.0);
    const auto j = std::size_t(x);
    TVector4f place = p[j];
    // Exact sample positions, including the last sample, use p[j] without interpolating.
    if (double(j) != x && j + 1 < p.size())
        place = p[j] + float(x - double(j)) * (p[j + 1] - p[j]);
    place.setW(0);
    return place;
}

void TDPlaneCurve::Draw()
{
    Mesh->ClearVertices();
    EdgeSelect->ClearNodes();
    TShapeObj* first = Obj.Get();
    const TDTrace* curve = Curve.Get();
    // A stored step count below 1 has no places to join.
    if (!first || !Valid(first) || !curve || !Valid(curve) || n < 1)
        return;
    // Up to kMaxSteps steps, each giving steps + 1 places including both ends.
    const int steps = std::min(n, kMaxSteps);
    const QVector4D colour = VertexColor();
    const bool selected = Selected();
    if (const auto* apex = dynamic_cast<const TDPoint*>(first)) {
        // A fan starts with the apex vertex, followed by each place on the curve.
        Mesh->SetMode(TGLFaceMode::TriangleFan);
        const TVector3f a = apex->Position().toVector3D();
        Mesh->AddVertex(a, colour);
        for (int i = 0; i <= steps; ++i) {
            const TVector3f place = PositionK(double(i) / steps, curve).toVector3D();
            Mesh->AddVertex(place, colour);
            if (selected)
                AddEdge(a, place);
        }
    } else if (const auto* other = dynamic_cast<const TDTrace*>(first)) {
        // The strip alternates the first curve's place with the second's at each same fraction.
        Mesh->SetMode(TGLFaceMode::TriangleStrip);
        for (int i = 0; i <= steps; ++i) {
            const TVector3f a = PositionK(double(i) / steps, other).toVector3D();
            const TVector3f b = PositionK(double(i) / steps, curve).toVector3D();
            Mesh->AddVertex(a, colour);
            Mesh->AddVertex(b, colour);
            if (selected)
                AddEdge(a, b);
        }
    }
    // The two sides of the surface look different.
    Mesh->EditMaterial().FrontProperties.Diffuse.setW(kFrontAlpha);
    // The back diffuse alpha follows the object's alpha, while the front alpha is fixed at
    // kFrontAlpha.
    Mesh->EditMaterial().BackProperties.Diffuse.setW(float(Alpha()));
}

void TDPlaneCurve::UpdateProperty()
{
    // This updates only the style; the geometry is rebuilt in Draw.
    StyleMesh();
}

bool TDPlaneCurve::Valid()
{
    return Valid(Curve) && Valid(Obj);
}

void TDPlaneCurve::XMLWrite(pugi::xml_node root)
{
    TShapeObj::XMLWrite(root);
    WriteReference(QStringLiteral("Obj"), Obj.Get());
    WriteReference(QStringLiteral("Curve"), Curve.Get());
    WriteInteger(QStringLiteral("n"), n);
    WriteBool(QStringLiteral("AutoN"), AutoN, false);
}

void TDPlaneCurve::XMLRead()
{
    TShapeObj::XMLRead();
    Obj.Reset(ReadPointerKey<TShapeObj>(QStringLiteral("Obj")));
    Curve.Reset(ReadPointerKey<TDTrace>(QStringLiteral("Curve")));
    // A page without "n" gives -1, and Draw then draws nothing until n is set.
    n = ReadInteger(QStringLiteral("n"), -1);
    AutoN = ReadBool(QStringLiteral("AutoN"), false);
}
