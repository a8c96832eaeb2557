#include "scene/GLPicker.h"

#include "scene/GLHUD.h"
#include "scene/GLLines.h"

#include <QPointF>
#include <QRectF>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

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

// A point through a frame's matrix. Frames only turn, scale and move (their last row is
// 0, 0, 0, 1), so this is the matrix's map without its general case.
QVector3D MapPoint(const TMatrix4f& m, const QVector3D& p)
{
    const float* d = m.constData(); // column by column
    return {d[0] * p.x() + d[4] * p.y() + d[8] * p.z() + d[12],
            d[1] * p.x() + d[5] * p.y() + d[9] * p.z() + d[13],
            d[2] * p.x() + d[6] * p.y() + d[10] * p.z() + d[14]};
}

// A point of the node's own frame in its parent's frame: through its local matrix, which
// is not built for the common frame that is only moved and scaled.
QVector3D InParent(const TGLBaseSceneObject& node, const QVector3D& p)
{
    if (node.Direction() == TVector4f(0, 0, 1, 0) && node.Up() == TVector4f(0, 1, 0, 0))
        return node.Position().toVector3D() + node.Scale() * p;
    return MapPoint(node.LocalMatrix(), p);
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

// A group with many children keeps, while its children stay as they are, the bounding
// spheres of its leaves in its own frame in a tree of spheres, so that a pick looks at the
// few leaves near the ray instead of all of them. Groups and leaves without geometry (the
// screen sprites) are listed apart and looked at on every pick. An index is built on the
// second pick that finds the children as the first did: while they change from pick to
// pick (a drag), the leaves are looked at one by one.
class TChildIndex : public TGLNodeCache {
public:
    struct TBall {
        QVector3D Centre;
        float Radius = 0.0f;
    };
    // A node of the tree: the ball round its leaves' balls, and either its two halves
    // (Count 0) or a range of Entries.
    struct TTreeNode {
        TBall Ball;
        int First = 0, Count = 0;
        int Left = -1, Right = -1;
    };
    struct TEntry {
        std::uint32_t Child; // its index among the group's children
        TBall Ball;
    };

    // Groups with fewer children are looked at child by child.
    static constexpr std::size_t kIndexedChildren = 64;

    std::uint64_t Revision = 0; // the children revision last seen
    bool Built = false;
    std::vector<std::uint32_t> Always; // children looked at on every pick
    std::vector<TEntry> Entries;
    std::vector<TTreeNode> Tree;

    void Build(const std::vector<TGLBaseSceneObject*>& children);

private:
    static constexpr int kLeafSize = 8;
    int BuildRange(int first, int count);
};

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
    void VisitChild(const TGLBaseSceneObject& child, const TFrame& frame);
    // The children through the group's index (false when it has none to use yet).
    bool VisitIndexed(const TGLBaseSceneObject& node, const TFrame& frame);
    bool MayHit(const TGLBaseSceneObject& leaf, const TFrame& parent) const;
    bool BallNearRay(const TChildIndex::TBall& ball, const TFrame& parent) const;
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
    std::vector<std::uint32_t> FCandidates, FStack;
    TMatrix4f FView;
    QPointF FPixel;
    QVector3D FRay; // unit direction in eye space
    float FPixelsPerUnit;
    QPointF FCentre;
    float FTolerance;
    // The tolerance in scene units at depth 1.
    float FToleranceAtUnitDepth;
    float FNear;
};

TPickWalk::TPickWalk(const TGLSceneBuffer& buffer, float x, float y, float tolerance)
    : FView(buffer.ViewMatrix()), FPixel(x, y),
      FRay(FView.mapVector(buffer.EyeRay(x, y).Direction).normalized()),
      FPixelsPerUnit(buffer.PixelsPerUnitAt(1.0f)),
      FCentre(buffer.Width * 0.5, buffer.Height * 0.5), FTolerance(tolerance),
      FToleranceAtUnitDepth(tolerance / FPixelsPerUnit),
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
    if (VisitIndexed(node, frame))
        return;
    for (const TGLBaseSceneObject* child : node.Children())
        if (child->Visible && (child->HasChildren() || MayHit(*child, frame)))
            VisitChild(*child, frame);
}

void TPickWalk::VisitChild(const TGLBaseSceneObject& child, const TFrame& frame)
{
    Visit(child, {frame.ToEye * child.LocalMatrix(), frame.Stretch * MaxScale(child)});
}

bool TPickWalk::VisitIndexed(const TGLBaseSceneObject& node, const TFrame& frame)
{
    const std::vector<TGLBaseSceneObject*>& children = node.Children();
    if (children.size() < TChildIndex::kIndexedChildren)
        return false;
    auto* index = dynamic_cast<TChildIndex*>(node.Cache());
    if (!index) {
        auto made = std::make_unique<TChildIndex>();
        made->Revision = node.ChildrenRevision();
        node.SetCache(std::move(made));
        return false;
    }
    if (index->Revision != node.ChildrenRevision()) {
        index->Revision = node.ChildrenRevision();
        index->Built = false;
        index->Entries.clear();
        index->Tree.clear();
        index->Always.clear();
        return false;
    }
    if (!index->Built)
        index->Build(children);

    // The leaves whose balls come near the ray, and the children always looked at, in
    // the order of the children (the order of the hits).
    FCandidates.assign(index->Always.begin(), index->Always.end());
    FStack.clear();
    if (!index->Tree.empty())
        FStack.push_back(0);
    while (!FStack.empty()) {
        const TChildIndex::TTreeNode& tree = index->Tree[FStack.back()];
        FStack.pop_back();
        if (!BallNearRay(tree.Ball, frame))
            continue;
        if (tree.Count == 0) {
            FStack.push_back(std::uint32_t(tree.Left));
            FStack.push_back(std::uint32_t(tree.Right));
            continue;
        }
        for (int i = tree.First; i < tree.First + tree.Count; ++i) {
            const TChildIndex::TEntry& entry = index->Entries[std::size_t(i)];
            if (BallNearRay(entry.Ball, frame))
                FCandidates.push_back(entry.Child);
        }
    }
    std::ranges::sort(FCandidates);
    // A visit reaches other groups and uses the scratch lists again.
    const std::vector<std::uint32_t> candidates = std::move(FCandidates);
    for (const std::uint32_t i : candidates) {
        const TGLBaseSceneObject& child = *children[i];
        // A leaf of the tree came near the ray already; it was a leaf with geometry when
        // the index was built, and is one as long as the children revision holds.
        const bool inTree = !child.HasChildren() && !child.Bounds().Empty;
        if (child.Visible &&
            (child.HasChildren() || (inTree ? child.Pickable : MayHit(child, frame))))
            VisitChild(child, frame);
    }
    return true;
}

void TChildIndex::Build(const std::vector<TGLBaseSceneObject*>& children)
{
    for (std::size_t i = 0; i < children.size(); ++i) {
        const TGLBaseSceneObject& child = *children[i];
        const TGLBounds bounds = child.Bounds();
        if (child.HasChildren() || bounds.Empty)
            Always.push_back(std::uint32_t(i));
        else
            Entries.push_back({std::uint32_t(i),
                               {InParent(child, bounds.Center), bounds.Radius * MaxScale(child)}});
    }
    if (!Entries.empty())
        BuildRange(0, int(Entries.size()));
    Built = true;
}

int TChildIndex::BuildRange(int first, int count)
{
    const auto begin = Entries.begin() + first, end = begin + count;
    // The ball round the balls: centred in the box of their centres.
    QVector3D low = begin->Ball.Centre, high = low;
    for (auto it = begin; it != end; ++it) {
        const QVector3D& c = it->Ball.Centre;
        low =
            QVector3D(std::min(low.x(), c.x()), std::min(low.y(), c.y()), std::min(low.z(), c.z()));
        high = QVector3D(std::max(high.x(), c.x()), std::max(high.y(), c.y()),
                         std::max(high.z(), c.z()));
    }
    TTreeNode node;
    node.Ball.Centre = (low + high) * 0.5f;
    for (auto it = begin; it != end; ++it)
        node.Ball.Radius = std::max(
            node.Ball.Radius, (it->Ball.Centre - node.Ball.Centre).length() + it->Ball.Radius);
    // Rounding must not make the ball smaller than the balls it holds.
    node.Ball.Radius = node.Ball.Radius * 1.0001f + 1e-6f;
    const int at = int(Tree.size());
    Tree.push_back(node);
    if (count <= kLeafSize) {
        Tree[std::size_t(at)].First = first;
        Tree[std::size_t(at)].Count = count;
        return at;
    }
    // Halves at the median along the longest side of the box.
    const QVector3D side = high - low;
    const int axis = side.x() >= side.y() && side.x() >= side.z() ? 0
                     : side.y() >= side.z()                       ? 1
                                                                  : 2;
    const int half = count / 2;
    std::nth_element(begin, begin + half, end, [axis](const TEntry& a, const TEntry& b) {
        return a.Ball.Centre[axis] < b.Ball.Centre[axis];
    });
    const int left = BuildRange(first, half);
    const int right = BuildRange(first + half, count - half);
    Tree[std::size_t(at)].Left = left;
    Tree[std::size_t(at)].Right = right;
    return at;
}

// Most leaves are far from the ray: a first look from the parent's frame spares building
// their own. The leaf's bounding sphere has its centre taken into the parent's frame and
// its radius stretched by the leaf's largest scale. Screen-space nodes have no geometry
// in scene units.
bool TPickWalk::MayHit(const TGLBaseSceneObject& leaf, const TFrame& parent) const
{
    if (!leaf.Pickable)
        return false;
    const TGLBounds bounds = leaf.Bounds();
    if (bounds.Empty)
        return dynamic_cast<const TGLHUDSprite*>(&leaf) != nullptr;
    return BallNearRay({InParent(leaf, bounds.Center), bounds.Radius * MaxScale(leaf)}, parent);
}

// A ball given in the parent's frame.
bool TPickWalk::BallNearRay(const TChildIndex::TBall& ball, const TFrame& parent) const
{
    return NearRay(MapPoint(parent.ToEye, ball.Centre), ball.Radius * parent.Stretch);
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
    // The triangles are built only for a node whose bounds come near the ray.
    const TGLBounds bounds = node.Bounds();
    if (bounds.Empty || !NearRay(frame.ToEye.map(bounds.Center), bounds.Radius * frame.Stretch) ||
        !UsableFrame(frame.ToEye) || dynamic_cast<const TGLHUDText*>(&node))
        return;
    const TGLGeometry& g = node.Geometry();
    float best = std::min(TriangleDistance(g, frame.ToEye), LineDistance(g, frame.ToEye));
    if (auto* lines = dynamic_cast<const TGLLines*>(&node))
        best = std::min(best, MarkerDistance(*lines, frame));
    if (best < kNoHit)
        FHits.push_back({self, best});
}

bool TPickWalk::SpriteHit(const TGLHUDSprite& sprite) const
{
    const QRectF rect = sprite.Rect();
    const QPointF d = FPixel - rect.center();
    if (sprite.Rotation == 0.0f) // most are not turned
        return std::fabs(d.x()) <= rect.width() * 0.5 && std::fabs(d.y()) <= rect.height() * 0.5;
    // Undo the sprite's counter-clockwise turn (y runs down) about its centre.
    const double a = qDegreesToRadians(double(sprite.Rotation));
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
    const float reach = r + FToleranceAtUnitDepth * farDepth;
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
