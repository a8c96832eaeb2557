/*
 * Keeps the line's nodes in a vector that several TGLLines may share, and turns them into
 * polylines and optional marker meshes. Edits go through EditNodes, which creates the vector on
 * first use and copies it when it is shared, so the other owners keep their nodes. Setters skip
 * StructureChanged when a value is unchanged. BuildGeometry adds the polylines by spline mode,
 * then the markers.
 */
#include "scene/GLLines.h"

#include "scene/GLPrimitives.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

// Markers are tiny; a coarse sphere reads as round at that size.
constexpr int MarkerSlices = 8;
constexpr int MarkerStacks = 6;

// Colors gets one entry per point only when nodeColors is set; otherwise it stays empty, matching
// the two forms TGLPolyline allows.
TGLPolyline Strip(std::span<const TGLLinesNode> nodes, bool closed, bool nodeColors)
{
    TGLPolyline line;
    line.Closed = closed;
    for (const TGLLinesNode& node : nodes) {
        line.Points.push_back(node.Position);
        if (nodeColors)
            line.Colors.push_back(node.Color);
    }
    return line;
}

// The point at t (0..1) on the Catmull-Rom segment from p1 to p2, with p0 and p3 its
// neighbours.
QVector4D CatmullRom(const QVector4D& p0, const QVector4D& p1, const QVector4D& p2,
                     const QVector4D& p3, float t)
{
    // At t = 0 the result is p1 and at t = 1 it is p2, so neighbouring segments join at the nodes.
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

// A smooth curve through every node; the end nodes stand in for their missing neighbours.
TGLPolyline Spline(std::span<const TGLLinesNode> nodes, int divisions, bool nodeColors)
{
    TGLPolyline line;
    // Indices are clamped, so at(-1) repeats the first node and at(size) the last; w is 0 and is
    // dropped again by toVector3D.
    const auto at = [&](std::ptrdiff_t i) {
        const std::ptrdiff_t last = std::ptrdiff_t(nodes.size()) - 1;
        return QVector4D(nodes[std::size_t(std::clamp<std::ptrdiff_t>(i, 0, last))].Position, 0);
    };
    // Each segment gives divisions points for t from 0 up to, but not including, 1, and the last
    // node is added after the loop, so 3 nodes with 8 divisions make 17 points. Callers pass at
    // least two nodes.
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
        const auto k = std::ptrdiff_t(i);
        for (int step = 0; step < divisions; ++step) {
            const float t = float(step) / float(divisions);
            line.Points.push_back(
                CatmullRom(at(k - 1), at(k), at(k + 1), at(k + 2), t).toVector3D());
            // Colours blend linearly with t between the two nodes, while positions follow the
            // curve.
            if (nodeColors)
                line.Colors.push_back(nodes[i].Color + (nodes[i + 1].Color - nodes[i].Color) * t);
        }
    }
    line.Points.push_back(nodes.back().Position);
    if (nodeColors)
        line.Colors.push_back(nodes.back().Color);
    return line;
}

} // namespace

const std::vector<TGLLinesNode>& TGLLines::Nodes() const
{
    // An empty static vector gives a valid reference while FNodes is null.
    static const std::vector<TGLLinesNode> none;
    return FNodes ? *FNodes : none;
}

std::vector<TGLLinesNode>& TGLLines::EditNodes()
{
    // Creates the vector on the first edit, and copies a shared one so the other owners are not
    // changed.
    if (!FNodes)
        FNodes = std::make_shared<std::vector<TGLLinesNode>>();
    else if (FNodes.use_count() > 1)
        FNodes = std::make_shared<std::vector<TGLLinesNode>>(*FNodes);
    return *FNodes;
}

void TGLLines::AddNode(const TVector3f& p)
{
    AddNode(p, TGLLinesNode().Color);
}

void TGLLines::AddNode(const TVector3f& p, const QVector4D& color)
{
    EditNodes().push_back({p, color});
    StructureChanged();
}

void TGLLines::SetNode(int index, const TVector3f& p)
{
    const std::vector<TGLLinesNode>& nodes = Nodes();
    // Out-of-range indices and unchanged values return before EditNodes, so a call that changes
    // nothing never copies shared nodes.
    if (index < 0 || index >= int(nodes.size()) || nodes[std::size_t(index)].Position == p)
        return;
    EditNodes()[std::size_t(index)].Position = p;
    StructureChanged();
}

void TGLLines::SetNodeColor(int index, const QVector4D& color)
{
    const std::vector<TGLLinesNode>& nodes = Nodes();
    if (index < 0 || index >= int(nodes.size()) || nodes[std::size_t(index)].Color == color)
        return;
    EditNodes()[std::size_t(index)].Color = color;
    StructureChanged();
}

void TGLLines::ClearNodes()
{
    if (Nodes().empty())
        return;
    // Shared nodes stay with the others; the room of own ones is kept for the next nodes.
    if (FNodes.use_count() > 1)
        FNodes.reset();
    else
        FNodes->clear();
    StructureChanged();
}

void TGLLines::SetNodes(std::vector<TGLLinesNode> nodes)
{
    FNodes = std::make_shared<std::vector<TGLLinesNode>>(std::move(nodes));
    StructureChanged();
}

void TGLLines::ShareNodes(const TGLLines& other)
{
    FNodes = other.FNodes;
    StructureChanged();
}

void TGLLines::ReserveNodes(std::size_t count)
{
    // Only a request beyond the current capacity reaches EditNodes, so a vector that is already
    // large enough is neither copied nor reallocated.
    if (count > Nodes().capacity())
        EditNodes().reserve(count);
}

void TGLLines::SetNodeColor(const QVector4D& color)
{
    if (FNodeColor == color)
        return;
    FNodeColor = color;
    StructureChanged();
}

void TGLLines::SetUseNodeColorForLines(bool on)
{
    if (FUseNodeColorForLines == on)
        return;
    FUseNodeColorForLines = on;
    StructureChanged();
}

void TGLLines::SetSplineMode(TGLLineSplineMode mode)
{
    if (FSplineMode == mode)
        return;
    FSplineMode = mode;
    StructureChanged();
}

void TGLLines::SetNodesAspect(TGLLineNodesAspect aspect)
{
    if (FNodesAspect == aspect)
        return;
    FNodesAspect = aspect;
    StructureChanged();
}

void TGLLines::SetNodeSize(float size)
{
    // Non-finite sizes are ignored and negative ones become 0, which AddMarkers treats as no
    // markers.
    if (!std::isfinite(size))
        return;
    size = std::max(size, 0.0f);
    if (FNodeSize == size)
        return;
    FNodeSize = size;
    StructureChanged();
}

void TGLLines::BuildGeometry(TGLGeometry& geometry) const
{
    AddPolylines(geometry);
    AddMarkers(geometry);
}

void TGLLines::AddPolylines(TGLGeometry& geometry) const
{
    const std::span<const TGLLinesNode> nodes(Nodes());
    // Fewer than two nodes draw no line, which also keeps Spline's nodes.back() on a non-empty
    // list.
    if (nodes.size() < 2)
        return;
    switch (FSplineMode) {
    case TGLLineSplineMode::Lines:
    case TGLLineSplineMode::Loop:
        geometry.Lines.push_back(
            Strip(nodes, FSplineMode == TGLLineSplineMode::Loop, FUseNodeColorForLines));
        break;
    case TGLLineSplineMode::Segments:
        // A trailing unpaired node starts no segment.
        for (size_t i = 0; i + 1 < nodes.size(); i += 2)
            geometry.Lines.push_back(Strip(nodes.subspan(i, 2), false, FUseNodeColorForLines));
        break;
    case TGLLineSplineMode::CubicSpline:
        geometry.Lines.push_back(Spline(nodes, SplineDivisions, FUseNodeColorForLines));
        break;
    }
}

void TGLLines::AddMarkers(TGLGeometry& geometry) const
{
    if (FNodesAspect == TGLLineNodesAspect::Invisible || FNodeSize <= 0.0f)
        return;
    for (const TGLLinesNode& node : Nodes()) {
        // Spheres get half of NodeSize as their radius, so their diameter is NodeSize.
        if (FNodesAspect == TGLLineNodesAspect::Cube)
            AddBoxMesh(geometry, node.Position, FNodeSize);
        else
            AddSphereMesh(geometry, node.Position, FNodeSize / 2.0f, MarkerSlices, MarkerStacks,
                          false);
    }
    // One FNodeColor is assigned per triangle position in the geometry, so every marker vertex
    // takes the node colour.
    geometry.TriangleColors.assign(geometry.TrianglePositions.size(), FNodeColor);
}
