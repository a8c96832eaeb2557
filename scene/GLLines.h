#pragma once
// A line node: a list of nodes (points with a colour) joined by lines, with a
// width, a dash pattern, anti-aliasing and optional markers at the nodes.

#include "scene/GLSceneObject.h"

#include <cstdint>
#include <memory>
#include <vector>

struct TGLLinesNode {
    TVector3f Position;
    QVector4D Color{1, 1, 1, 1};
};

// How the nodes are joined: a polyline, separate pairs (0-1, 2-3, ...), a closed loop,
// or a smooth curve through the nodes (Catmull-Rom, SplineDivisions steps per segment,
// colours blended along each segment).
enum class TGLLineSplineMode { Lines, Segments, Loop, CubicSpline };
// Markers drawn at the nodes.
enum class TGLLineNodesAspect { Invisible, Cube, Sphere };

class TGLLines : public TGLBaseSceneObject {
public:
    using TGLBaseSceneObject::TGLBaseSceneObject;

    static constexpr int SplineDivisions = 8;

    const std::vector<TGLLinesNode>& Nodes() const;
    void AddNode(const TVector3f& p);
    void AddNode(const TVector3f& p, const QVector4D& color);
    void SetNode(int index, const TVector3f& p);
    void SetNodeColor(int index, const QVector4D& color);
    void ClearNodes();
    void SetNodes(std::vector<TGLLinesNode> nodes);
    // Takes the nodes of other, held once for both until either changes its own (a curve's
    // hidden part shows the nodes of the curve).
    void ShareNodes(const TGLLines& other);
    // Room for count nodes, so adding them one by one takes no more.
    void ReserveNodes(std::size_t count);

    // Render state of the lines. LineColor is ignored when UseNodeColorForLines.
    QVector4D LineColor{1, 1, 1, 1};
    float LineWidth = 1.0f;
    // 16-bit dash pattern as for glLineStipple; 0xFFFF is solid.
    std::uint16_t LinePattern = 0xFFFF;
    bool AntiAliased = false;

    // The markers' colour and the per-vertex line colours are part of the geometry,
    // so these two go through setters.
    QVector4D NodeColor() const { return FNodeColor; }
    void SetNodeColor(const QVector4D& color);
    bool UseNodeColorForLines() const { return FUseNodeColorForLines; }
    void SetUseNodeColorForLines(bool on);

    TGLLineSplineMode SplineMode() const { return FSplineMode; }
    void SetSplineMode(TGLLineSplineMode mode);
    TGLLineNodesAspect NodesAspect() const { return FNodesAspect; }
    void SetNodesAspect(TGLLineNodesAspect aspect);
    float NodeSize() const { return FNodeSize; }
    void SetNodeSize(float size);

protected:
    void BuildGeometry(TGLGeometry& geometry) const override;

private:
    void AddPolylines(TGLGeometry& geometry) const;
    void AddMarkers(TGLGeometry& geometry) const;

    // The nodes this node may change: copied first when they are shared.
    std::vector<TGLLinesNode>& EditNodes();

    // Null while there are none.
    std::shared_ptr<std::vector<TGLLinesNode>> FNodes;
    TGLLineSplineMode FSplineMode = TGLLineSplineMode::Lines;
    TGLLineNodesAspect FNodesAspect = TGLLineNodesAspect::Cube;
    float FNodeSize = 1.0f;
    QVector4D FNodeColor{0, 0, 1, 1};
    bool FUseNodeColorForLines = false;
};
