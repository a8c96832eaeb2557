#include "scene/GLPicker.h"

#include "scene/GLHUD.h"
#include "scene/GLLines.h"

#include <QPointF>
#include <QRectF>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

// All hit tests run in eye space (the camera's view frame: eye at the origin, looking
// along -z), so one matrix per node takes its local geometry straight to where the
// ray and the screen projection are simplest. The view matrix is rigid, so
// distances measured there are distances in the scene.

namespace {

constexpr float kNoHit = std::numeric_limits<float>::infinity();

QVector3D LinearColumn(const TMatrix4f& m, int i)
{
    return m.column(i).toVector3D();
}

// False for frames that collapse a dimension (a zero scale) or hold non-finite values:
// such nodes have no extent on screen and are never hit.
bool UsableFrame(const TMatrix4f& m)
{
    const QVector3D x = LinearColumn(m, 0), y = LinearColumn(m, 1), z = LinearColumn(m, 2);
    const QVector3D t = LinearColumn(m, 3);
    return std::isnormal(QVector3D::dotProduct(x, QVector3D::crossProduct(y, z))) &&
           std::isfinite(t.x()) && std::isfinite(t.y()) && std::isfinite(t.z());
}

// An upper bound of the factor by which the frame stretches lengths: the root of a
// Gershgorin bound of the largest eigenvalue of AᵀA, exact when the axes are orthogonal.
float MaxStretch(const TMatrix4f& m)
{
    const QVector3D axes[3] = {LinearColumn(m, 0), LinearColumn(m, 1), LinearColumn(m, 2)};
    float bound = 0.0f;
    for (const QVector3D& a : axes) {
        float row = 0.0f;
        for (const QVector3D& b : axes)
            row += std::fabs(QVector3D::dotProduct(a, b));
        bound = std::max(bound, row);
    }
    return std::sqrt(bound);
}

// A local frame is a rotation times its scale, so it stretches by its largest scale.
float MaxScale(const TGLBaseSceneObject& node)
{
    const QVector3D s = node.Scale();
    return std::max({std::fabs(s.x()), std::fabs(s.y()), std::fabs(s.z())});
}

// A point of the node's own frame in its parent's frame: through its local matrix, which
// is not built for the common frame that is only moved and scaled.
QVector3D InParent(const TGLBaseSceneObject& node, const QVector3D& p)
{
    if (node.Direction() == TVector4f(0, 0, 1, 0) && node.Up() == TVector4f(0, 1, 0, 0))
        return node.Position().toVector3D() + node.Scale() * p;
    return node.LocalMatrix().map(p);
}

float Depth(const QVector3D& eyePoint)
{
    return -eyePoint.z();
}

// Ray parameter where the ray from the origin along dir meets triangle abc (Möller-Trumbore).
float RayTriangle(const QVector3D& dir, const QVector3D& a, const QVector3D& b, const QVector3D& c)
{
    const QVector3D e1 = b - a, e2 = c - a;
    const QVector3D p = QVector3D::crossProduct(dir, e2);
    const float det = QVector3D::dotProduct(e1, p);
    if (!(std::fabs(det) > 1e-12f))
        return kNoHit;
    const QVector3D s = -a;
    const float u = QVector3D::dotProduct(s, p) / det;
    if (!(u >= 0.0f && u <= 1.0f))
        return kNoHit;
    const QVector3D q = QVector3D::crossProduct(s, e1);
    const float v = QVector3D::dotProduct(dir, q) / det;
    if (!(v >= 0.0f && u + v <= 1.0f))
        return kNoHit;
    const float t = QVector3D::dotProduct(e2, q) / det;
    return t > 0.0f && std::isfinite(t) ? t : kNoHit;
}

class TPickWalk {
public:
    TPickWalk(const TGLSceneBuffer& buffer, float x, float y, float tolerance);
    // The hits in root's subtree, in tree order; root must be visible in its tree.
    std::vector<TGLPickHit> Run(const TGLBaseSceneObject& root);
    int NodesTested() const { return FNodesTested; }

private:
    // Where a node's local frame lies in eye space, and an upper bound of how much
    // it stretches lengths (accumulated down the tree, cheaper than from the matrix).
    struct TFrame {
        TMatrix4f ToEye;
        float Stretch;
    };
    // Tests the node and its visible descendants.
    void Visit(const TGLBaseSceneObject& node, const TFrame& frame);
    bool MayHit(const TGLBaseSceneObject& leaf, const TFrame& parent) const;
    void Test(const TGLBaseSceneObject& node, const TFrame& frame);
    bool SpriteHit(const TGLHUDSprite& sprite) const;
    bool NearRay(const QVector3D& centre, float radius) const;
    float TriangleDistance(const TGLGeometry& g, const TMatrix4f& toEye) const;
    float LineDistance(const TGLGeometry& g, const TMatrix4f& toEye) const;
    float SegmentDistance(QVector3D a, QVector3D b) const;
    float MarkerDistance(const TGLLines& lines, const TFrame& frame) const;
    QPointF Project(const QVector3D& eyePoint) const;

    std::vector<TGLPickHit> FHits;
    int FNodesTested = 0;
    TMatrix4f FView;
    QPointF FPixel;
    QVector3D FRay; // unit direction in eye space
    float FPixelsPerUnit;
    QPointF FCentre;
    float FTolerance;
    float FNear;
};

TPickWalk::TPickWalk(const TGLSceneBuffer& buffer, float x, float y, float tolerance)
    : FView(buffer.ViewMatrix()), FPixel(x, y),
      FRay(FView.mapVector(buffer.EyeRay(x, y).Direction).normalized()),
      FPixelsPerUnit(buffer.PixelsPerUnitAt(1.0f)),
      FCentre(buffer.Width * 0.5, buffer.Height * 0.5), FTolerance(tolerance),
      FNear(std::max(buffer.Camera->NearPlane(), 1e-6f))
{
}

std::vector<TGLPickHit> TPickWalk::Run(const TGLBaseSceneObject& root)
{
    const TMatrix4f absolute = root.AbsoluteMatrix();
    Visit(root, {FView * absolute, MaxStretch(absolute)});
    return std::move(FHits);
}

void TPickWalk::Visit(const TGLBaseSceneObject& node, const TFrame& frame)
{
    if (node.Pickable)
        Test(node, frame);
    for (const TGLBaseSceneObject* child : node.Children())
        if (child->Visible && (!child->Children().empty() || MayHit(*child, frame)))
            Visit(*child, {frame.ToEye * child->LocalMatrix(), frame.Stretch * MaxScale(*child)});
}

// Most leaves are far from the ray: a first look from the parent's frame spares building
// their own. The leaf's bounding sphere has its centre taken into the parent's frame and
// its radius stretched by the leaf's largest scale. Screen-space nodes have no geometry
// in scene units.
bool TPickWalk::MayHit(const TGLBaseSceneObject& leaf, const TFrame& parent) const
{
    if (!leaf.Pickable)
        return false;
    const TGLGeometry& g = leaf.Geometry();
    if (g.Empty())
        return dynamic_cast<const TGLHUDSprite*>(&leaf) != nullptr;
    const float reach = g.BoundsRadius * MaxScale(leaf) * parent.Stretch;
    return NearRay(parent.ToEye.map(InParent(leaf, g.BoundsCenter)), reach);
}

void TPickWalk::Test(const TGLBaseSceneObject& node, const TFrame& frame)
{
    ++FNodesTested;
    auto* self = const_cast<TGLBaseSceneObject*>(&node);
    if (auto* sprite = dynamic_cast<const TGLHUDSprite*>(&node)) {
        if (SpriteHit(*sprite))
            FHits.push_back({self, 0.0f});
        return;
    }
    const TGLGeometry& g = node.Geometry();
    if (g.Empty() || !NearRay(frame.ToEye.map(g.BoundsCenter), g.BoundsRadius * frame.Stretch) ||
        !UsableFrame(frame.ToEye) || dynamic_cast<const TGLHUDText*>(&node))
        return;
    float best = std::min(TriangleDistance(g, frame.ToEye), LineDistance(g, frame.ToEye));
    if (auto* lines = dynamic_cast<const TGLLines*>(&node))
        best = std::min(best, MarkerDistance(*lines, frame));
    if (best < kNoHit)
        FHits.push_back({self, best});
}

bool TPickWalk::SpriteHit(const TGLHUDSprite& sprite) const
{
    const QRectF rect = sprite.Rect();
    // Undo the sprite's counter-clockwise turn (y runs down) about its centre.
    const double a = qDegreesToRadians(double(sprite.Rotation));
    const QPointF d = FPixel - rect.center();
    const QPointF local(d.x() * std::cos(a) - d.y() * std::sin(a),
                        d.x() * std::sin(a) + d.y() * std::cos(a));
    return std::fabs(local.x()) <= rect.width() * 0.5 &&
           std::fabs(local.y()) <= rect.height() * 0.5;
}

// Whether a sphere (in eye space), widened by the pixel tolerance at its far side, can
// touch the ray in front of the near plane.
bool TPickWalk::NearRay(const QVector3D& c, float r) const
{
    const float farDepth = Depth(c) + r;
    if (!(farDepth > FNear))
        return false;
    const float reach = r + FTolerance * farDepth / FPixelsPerUnit;
    const float along = QVector3D::dotProduct(c, FRay);
    const float off2 = c.lengthSquared() - along * along;
    return along > -reach && off2 <= reach * reach;
}

float TPickWalk::TriangleDistance(const TGLGeometry& g, const TMatrix4f& toEye) const
{
    float best = kNoHit;
    const auto& p = g.TrianglePositions;
    for (std::size_t i = 0; i + 2 < p.size(); i += 3)
        best = std::min(
            best, RayTriangle(FRay, toEye.map(p[i]), toEye.map(p[i + 1]), toEye.map(p[i + 2])));
    return best;
}

float TPickWalk::LineDistance(const TGLGeometry& g, const TMatrix4f& toEye) const
{
    float best = kNoHit;
    std::vector<QVector3D> eye;
    for (const TGLPolyline& line : g.Lines) {
        eye.clear();
        for (const QVector3D& p : line.Points)
            eye.push_back(toEye.map(p));
        if (eye.size() == 1)
            best = std::min(best, SegmentDistance(eye[0], eye[0]));
        for (std::size_t i = 1; i < eye.size(); ++i)
            best = std::min(best, SegmentDistance(eye[i - 1], eye[i]));
        if (line.Closed && eye.size() > 2)
            best = std::min(best, SegmentDistance(eye.back(), eye.front()));
    }
    return best;
}

// Distance from the eye to the point of segment ab (eye space) nearest the pixel on
// screen, when that point lies within the tolerance of the pixel.
float TPickWalk::SegmentDistance(QVector3D a, QVector3D b) const
{
    float za = Depth(a), zb = Depth(b);
    if (!(za >= FNear) && !(zb >= FNear))
        return kNoHit;
    // Clip the part behind the near plane.
    if (za < FNear) {
        a += (b - a) * ((FNear - za) / (zb - za));
        za = FNear;
    } else if (zb < FNear) {
        b += (a - b) * ((FNear - zb) / (za - zb));
        zb = FNear;
    }
    const QPointF sa = Project(a), sb = Project(b);
    const QPointF ab = sb - sa;
    const double len2 = QPointF::dotProduct(ab, ab);
    const double s =
        len2 > 0.0 ? std::clamp(QPointF::dotProduct(FPixel - sa, ab) / len2, 0.0, 1.0) : 0.0;
    const QPointF off = FPixel - (sa + ab * s);
    if (!(std::hypot(off.x(), off.y()) <= FTolerance))
        return kNoHit;
    // Screen-space s to the segment parameter: 1/depth varies linearly on screen.
    const float t = float(s * za / ((1.0 - s) * zb + s * za));
    return (a + (b - a) * t).length();
}

// Markers are centred on the line nodes; they count within the tolerance of their extent.
float TPickWalk::MarkerDistance(const TGLLines& lines, const TFrame& frame) const
{
    if (lines.NodesAspect() == TGLLineNodesAspect::Invisible)
        return kNoHit;
    const float halfSize = lines.NodeSize() * 0.5f * frame.Stretch;
    float best = kNoHit;
    for (const TGLLinesNode& node : lines.Nodes()) {
        const QVector3D p = frame.ToEye.map(node.Position);
        const float depth = Depth(p);
        if (!(depth >= FNear))
            continue;
        const QPointF off = FPixel - Project(p);
        if (std::hypot(off.x(), off.y()) <= FTolerance + halfSize * FPixelsPerUnit / depth)
            best = std::min(best, p.length());
    }
    return best;
}

QPointF TPickWalk::Project(const QVector3D& eyePoint) const
{
    const double k = FPixelsPerUnit / Depth(eyePoint);
    return FCentre + QPointF(eyePoint.x() * k, -eyePoint.y() * k);
}

} // namespace

std::vector<TGLPickHit> TGLPicker::PickAll(const TGLBaseSceneObject& root, float x, float y) const
{
    FNodesTested = 0;
    if (!FBuffer.Camera || !root.VisibleInTree())
        return {};
    TPickWalk walk(FBuffer, x, y, TolerancePixels);
    std::vector<TGLPickHit> hits = walk.Run(root);
    FNodesTested = walk.NodesTested();
    std::stable_sort(hits.begin(), hits.end(), [](const TGLPickHit& a, const TGLPickHit& b) {
        return a.Distance < b.Distance;
    });
    return hits;
}

TGLBaseSceneObject* TGLPicker::Pick(const TGLBaseSceneObject& root, float x, float y) const
{
    const std::vector<TGLPickHit> hits = PickAll(root, x, y);
    return hits.empty() ? nullptr : hits.front().Node;
}
