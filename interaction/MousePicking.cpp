/*
 * Answers two picking questions. For one pixel, a single ray pick gives every hit, nearest first,
 * and the layers are searched in turn, with the page's own hit test between the main and label
 * layers. For a rectangle, TRectWalk goes depth first from the dummy base and tests each visible
 * pickable node: a sprite by its screen rectangle, any other node by its projected triangle
 * vertices and line segments. A bounding-sphere test skips a node whose sphere cannot reach the
 * rectangle before any vertex is projected.
 */
#include "interaction/MousePicking.h"

#include "model/Page.h"
#include "model/ViewContext.h"
#include "scene/GLHUD.h"
#include "scene/GLPicker.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace {

// The object of the nearest hit in a layer; hits come nearest first. Nodes without an
// object (the view's own furniture) never count.
TShapeObj* NearestInLayer(const std::vector<TGLPickHit>& hits, TPickLayer layer)
{
    for (const TGLPickHit& hit : hits)
        if (TShapeObj* obj = hit.Node->ShapeItem; obj && obj->PickLayer() == layer)
            return obj;
    return nullptr;
}

// An upper bound of how much the matrix stretches lengths (its Frobenius norm).
float Stretch(const TMatrix4f& m)
{
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i)
        sum += m.column(i).toVector3D().lengthSquared();
    return std::sqrt(sum);
}

bool Crosses(const QLineF& segment, const QRectF& rect)
{
    // When neither end is inside, a segment that reaches the rectangle must cut one of its four
    // edges.
    if (rect.contains(segment.p1()) || rect.contains(segment.p2()))
        return true;
    const QLineF edges[] = {{rect.topLeft(), rect.topRight()},
                            {rect.topRight(), rect.bottomRight()},
                            {rect.bottomRight(), rect.bottomLeft()},
                            {rect.bottomLeft(), rect.topLeft()}};
    return std::ranges::any_of(edges, [&segment](const QLineF& edge) {
        return segment.intersects(edge, nullptr) == QLineF::BoundedIntersection;
    });
}

// Collects the objects of the nodes that show inside a rectangle.
class TRectWalk {
public:
    TRectWalk(const TGLSceneBuffer& buffer, const QRect& rect, std::size_t max)
        : FBuffer(buffer), FRect(rect), FMax(max)
    {
    }

    void Visit(const TGLBaseSceneObject& node)
    {
        // Once max nodes are taken, no further node is visited; an invisible node hides its whole
        // subtree.
        if (FNodes == FMax || !node.Visible)
            return;
        if (node.Pickable && node.ShapeItem && Shows(node))
            Take(*node.ShapeItem);
        for (const TGLBaseSceneObject* child : node.Children())
            Visit(*child);
    }

    std::vector<TShapeObj*> Objects;

private:
    void Take(TShapeObj& obj)
    {
        ++FNodes;
        // The count is of nodes, not objects: each node of one object counts towards max, but the
        // object is listed once.
        if (std::ranges::find(Objects, &obj) == Objects.end())
            Objects.push_back(&obj);
    }

    bool Shows(const TGLBaseSceneObject& node) const
    {
        if (auto* sprite = dynamic_cast<const TGLHUDSprite*>(&node))
            return sprite->Rect().intersects(FRect);
        // The triangles are built only for a node whose bounds may reach the rectangle.
        const TGLBounds bounds = node.Bounds();
        // HUD texts and nodes with empty bounds never show here; sprites were already decided by
        // their screen rectangle alone.
        if (bounds.Empty || dynamic_cast<const TGLHUDText*>(&node))
            return false;
        const TMatrix4f m = node.AbsoluteMatrix();
        if (!MayReach(bounds, m))
            return false;
        const TGLGeometry& g = node.Geometry();
        return std::ranges::any_of(g.TrianglePositions,
                                   [&](const QVector3D& p) { return Inside(m.map(p)); }) ||
               std::ranges::any_of(g.Lines,
                                   [&](const TGLPolyline& line) { return LineShows(line, m); });
    }

    // False when the bounding sphere certainly projects outside the rectangle.
    bool MayReach(const TGLBounds& bounds, const TMatrix4f& m) const
    {
        const auto centre = FBuffer.WorldToScreen(m.map(bounds.Center));
        const float radius = bounds.Radius * Stretch(m);
        if (!centre || centre->z() <= radius)
            return true; // at or behind the eye: the vertices decide
        // The radius is turned into pixels at the sphere's nearest depth, centre depth minus
        // radius: a radius of 1 with 50 pixels per unit there widens the rectangle by 50 pixels on
        // each side.
        const float reach = radius * FBuffer.PixelsPerUnitAt(centre->z() - radius);
        return FRect.adjusted(-reach, -reach, reach, reach).contains(centre->toPointF());
    }

    bool Inside(const QVector3D& absolute) const
    {
        const auto screen = FBuffer.WorldToScreen(absolute);
        return screen && FRect.contains(screen->toPointF());
    }

    bool LineShows(const TGLPolyline& line, const TMatrix4f& m) const
    {
        const std::size_t n = line.Points.size();
        if (n == 1)
            return Inside(m.map(line.Points[0]));
        // A closed polyline of three or more points also joins its last point back to the first
        // through the modulo; with n = 4, segment 3 runs from point 3 to point 0.
        const std::size_t segments = line.Closed && n > 2 ? n : n - 1;
        for (std::size_t i = 0; i < segments; ++i) {
            const auto a = FBuffer.WorldToScreen(m.map(line.Points[i]));
            const auto b = FBuffer.WorldToScreen(m.map(line.Points[(i + 1) % n]));
            // A segment with an end that does not project is skipped, not clipped.
            if (a && b && Crosses(QLineF(a->toPointF(), b->toPointF()), FRect))
                return true;
        }
        return false;
    }

    const TGLSceneBuffer& FBuffer;
    QRectF FRect;
    std::size_t FMax;
    std::size_t FNodes = 0;
};

} // namespace

TShapeObj* PickObjAt(TViewContext& view, const TPage& page, int x, int y)
{
    TViewScene& parts = view.Parts();
    if (parts.GLCadencer11.Enabled())
        return page.Hit(x, y);
    // One pick gathers all hits, and each layer search below reuses them.
    const std::vector<TGLPickHit> hits =
        TGLPicker(parts.Buffer).PickAll(*parts.GLDummyBase, float(x), float(y));
    if (TShapeObj* obj = NearestInLayer(hits, TPickLayer::Main))
        return obj;
    if (TShapeObj* obj = page.Hit(x, y))
        return obj;
    if (TShapeObj* obj = NearestInLayer(hits, TPickLayer::Label))
        return obj;
    return NearestInLayer(hits, TPickLayer::Trace);
}

std::vector<TShapeObj*> PickObjectsInRect(TViewContext& view, const QRect& rect, std::size_t max)
{
    TViewScene& parts = view.Parts();
    TRectWalk walk(parts.Buffer, rect, max);
    // A tree that is not visible yields no objects at all.
    if (parts.GLDummyBase->VisibleInTree())
        walk.Visit(*parts.GLDummyBase);
    return std::move(walk.Objects);
}
