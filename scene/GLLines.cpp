#include "GLLines.h"

#include "GLPrimitives.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

// Markers are tiny; a coarse sphere reads as round at that size.
constexpr int MarkerSlices = 8;
constexpr int MarkerStacks = 6;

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

} // namespace

void TGLLines::AddNode(const TVector3f& p)
{
    AddNode(p, TGLLinesNode().Color);
}

void TGLLines::AddNode(const TVector3f& p, const QVector4D& color)
{
    FNodes.push_back({p, color});
    StructureChanged();
}

void TGLLines::SetNode(int index, const TVector3f& p)
{
    if (index < 0 || index >= int(FNodes.size()) || FNodes[index].Position == p)
        return;
    FNodes[index].Position = p;
    StructureChanged();
}

void TGLLines::SetNodeColor(int index, const QVector4D& color)
{
    if (index < 0 || index >= int(FNodes.size()) || FNodes[index].Color == color)
        return;
    FNodes[index].Color = color;
    StructureChanged();
}

void TGLLines::ClearNodes()
{
    if (FNodes.empty())
        return;
    FNodes.clear();
    StructureChanged();
}

void TGLLines::SetNodes(std::vector<TGLLinesNode> nodes)
{
    FNodes = std::move(nodes);
    StructureChanged();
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
    const std::span<const TGLLinesNode> nodes(FNodes);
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
    }
}

void TGLLines::AddMarkers(TGLGeometry& geometry) const
{
    if (FNodesAspect == TGLLineNodesAspect::Invisible || FNodeSize <= 0.0f)
        return;
    for (const TGLLinesNode& node : FNodes) {
        if (FNodesAspect == TGLLineNodesAspect::Cube)
            AddBoxMesh(geometry, node.Position, FNodeSize);
        else
            AddSphereMesh(geometry, node.Position, FNodeSize / 2.0f, MarkerSlices, MarkerStacks,
                          false);
    }
    geometry.TriangleColors.assign(geometry.TrianglePositions.size(), FNodeColor);
}
