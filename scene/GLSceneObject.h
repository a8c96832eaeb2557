#pragma once
// The base of every scene node: a tree of nodes with a local frame, visibility,
// picking flag, material, lazily built geometry and an optional progress handler.
//
// Frames: a node's local frame is given in its parent's frame by Position (w = 1),
// Direction (local z axis), Up (local y axis; re-orthogonalised against Direction)
// and Scale. The local x axis is Up x Direction, so the default frame is the identity.
// Points convert with w = 1, directions with w = 0.

#include "scene/GLGeometry.h"
#include "scene/GLMaterial.h"

#include <QMatrix4x4>
#include <QVector3D>
#include <QVector4D>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TShapeObj;
class TGLScene;

// A sphere round a node's geometry, in the node's own frame.
struct TGLBounds {
    QVector3D Center;
    float Radius = 0.0f;
    bool Empty = true; // the node has no geometry
};

// Something another part of the program keeps with a node (the picker's index of its
// children); freed with the node.
class TGLNodeCache {
public:
    virtual ~TGLNodeCache() = default;
};

using TVector3f = QVector3D;
using TVector4f = QVector4D;
using TMatrix4f = QMatrix4x4;

// Progress handler: (elapsed seconds since the last tick, seconds since the clock started).
using TGLProgressEvent = std::function<void(double deltaTime, double newTime)>;

class TGLBaseSceneObject {
public:
    // A node is created as a child of its parent (may be null for a root) and
    // removed from it when destroyed; destroying a node destroys its children.
    explicit TGLBaseSceneObject(TGLBaseSceneObject* parent = nullptr);
    virtual ~TGLBaseSceneObject();
    TGLBaseSceneObject(const TGLBaseSceneObject&) = delete;
    TGLBaseSceneObject& operator=(const TGLBaseSceneObject&) = delete;

    // --- tree
    TGLBaseSceneObject* Parent() const { return FParent; }
    const std::vector<TGLBaseSceneObject*>& Children() const;
    int Count() const { return int(Children().size()); }
    bool HasChildren() const { return FChildren.size() > FHoles; }
    // Changes whenever a child comes, goes or moves among its siblings, or the frame or
    // geometry of a child changes, or a child gets its first child or loses its last;
    // never the same number twice.
    std::uint64_t ChildrenRevision() const { return FChildrenRevision; }
    // What another part of the program keeps with this node (null until it is set).
    TGLNodeCache* Cache() const { return FCache.get(); }
    void SetCache(std::unique_ptr<TGLNodeCache> cache) const { FCache = std::move(cache); }
    void DeleteChildren();
    // Moves the node under another parent, keeping its local frame.
    void MoveTo(TGLBaseSceneObject* newParent);
    // Moves the node among its siblings to stand right after sibling (same parent), so a
    // part made late is drawn and picked where it would have been made early. The move is
    // noted and made, with every other noted one, when the children are next listed: a
    // page read makes such parts for thousands of objects of one group, and moving each
    // at once would cost the length of the group every time.
    void PlaceAfter(const TGLBaseSceneObject& sibling);
    // The scene the root of this node's tree belongs to (null when detached).
    TGLScene* Scene() const;

    // --- frame
    TVector4f Position() const { return FPosition; }
    void SetPosition(const TVector4f& p);
    void SetPosition(float x, float y, float z) { SetPosition(TVector4f(x, y, z, 1.0f)); }
    TVector4f Direction() const { return FDirection; }
    void SetDirection(const TVector4f& d);
    TVector4f Up() const { return FUp; }
    void SetUp(const TVector4f& u);
    TVector3f Scale() const { return FScale; }
    void SetScale(const TVector3f& s);
    // Turns about the local up axis, pitches about the local x axis, rolls about the direction.
    void Turn(float degrees);
    void Pitch(float degrees);
    void Roll(float degrees);
    // Turns Direction and Up about an axis given in the parent's frame.
    void Rotate(const TVector3f& axis, float degrees);
    // The same about an axis given in this node's own frame.
    void RotateAboutLocalAxis(const TVector3f& axis, float degrees);

    TMatrix4f LocalMatrix() const;
    TMatrix4f AbsoluteMatrix() const;
    TVector4f AbsolutePosition() const;
    // Converts a point (w = 1) or a direction (w = 0) between this node's frame and the scene's.
    TVector4f LocalToAbsolute(const TVector4f& v) const;
    TVector4f AbsoluteToLocal(const TVector4f& v) const;

    // --- state
    bool Visible = true;
    bool Pickable = true;
    // The page object that owns this node; picking answers it.
    TShapeObj* ShapeItem = nullptr;
    // Many nodes of a page (groups, plain lines) keep the default material, so it is held
    // only once written. Material() reads it (the shared defaults until the first write);
    // EditMaterial() makes the node's own copy on first use and answers it.
    const TGLMaterial& Material() const { return FMaterial ? *FMaterial : DefaultMaterial(); }
    TGLMaterial& EditMaterial();
    static const TGLMaterial& DefaultMaterial();
    // True when this node and all its ancestors are visible.
    bool VisibleInTree() const;

    // --- geometry, rebuilt on demand after a parameter changed
    const TGLGeometry& Geometry() const
    {
        if (!FGeometryValid)
            BuildGeometryNow();
        return FGeometry ? *FGeometry : EmptyGeometry();
    }
    // How many times the geometry was built (tests check that it is not rebuilt needlessly).
    int GeometryBuilds() const { return FGeometryBuilds; }
    // The geometry's bounding sphere. A kind that knows a sphere round its shape from its
    // parameters answers without building the geometry: picking looks at the bounds of
    // every leaf, but at the triangles only of the few near the pixel, and a page's
    // thousands of points are drawn without triangles of their own.
    virtual TGLBounds Bounds() const;

    // --- frame clock
    void SetOnProgress(TGLProgressEvent handler);
    const TGLProgressEvent& OnProgress() const { return FOnProgress; }

    // Unique for the life of the process; never reused. FindBySerial answers the live
    // node with that serial, or null once it was destroyed. A node enters the table
    // FindBySerial looks in when its serial is first asked for, so the many nodes that
    // nobody looks up (most of a page that is read and never drawn) cost no entry.
    std::uint64_t Serial() const;
    static TGLBaseSceneObject* FindBySerial(std::uint64_t serial);

protected:
    // Marks the geometry stale; kinds call it from every setter of a shape parameter.
    void StructureChanged()
    {
        FGeometryValid = false;
        TellParent();
    }
    virtual void BuildGeometry(TGLGeometry& geometry) const;

private:
    void BuildGeometryNow() const;
    static const TGLGeometry& EmptyGeometry();
    void Attach(TGLBaseSceneObject* parent);
    void Detach();
    // The frame of this node changed: the absolute matrices of it and its subtree are stale.
    void FrameChanged();
    // This node's own frame changed: also its parent's children changed.
    void OwnFrameChanged()
    {
        FrameChanged();
        TellParent();
    }
    void TellParent()
    {
        if (FParent)
            FParent->ChildChanged();
    }
    void ChildChanged();
    // Makes the noted moves among the children in one pass (Children() does).
    void MakePlacements() const;

    TGLBaseSceneObject* FParent = nullptr;
    // A detached child leaves a hole (null) in its slot, so freeing many siblings
    // costs linear time; Children() closes the holes before anyone sees the list.
    mutable std::vector<TGLBaseSceneObject*> FChildren;
    mutable std::size_t FHoles = 0;
    mutable std::size_t FSlot = 0; // this node's index in its parent's FChildren
    // The moves PlaceAfter noted among the children and not made yet, in the order they
    // were asked for: the slot of the child moved and that of the child it goes after.
    // The slots stay as they are until Children() makes the moves.
    struct TPlacement {
        std::size_t Moved;
        std::size_t After;
    };
    mutable std::unique_ptr<std::vector<TPlacement>> FPlacements;
    // This node has a noted move among its siblings, or siblings noted to go after it.
    mutable bool FPlacedLate = false;
    mutable bool FHasPlacedAfter = false;
    TVector4f FPosition{0, 0, 0, 1};
    TVector4f FDirection{0, 0, 1, 0};
    TVector4f FUp{0, 1, 0, 0};
    TVector3f FScale{1, 1, 1};
    // The absolute matrix, kept until this node's frame or an ancestor's changes.
    mutable TMatrix4f FAbsolute;
    mutable bool FAbsoluteValid = false;
    TGLProgressEvent FOnProgress;
    std::uint64_t FSerial;
    mutable bool FListed = false;
    mutable bool FGeometryValid = false;
    mutable int FGeometryBuilds = 0;
    // Held only while the built geometry is not empty; groups and screen nodes hold none.
    mutable std::unique_ptr<TGLGeometry> FGeometry;
    std::unique_ptr<TGLMaterial> FMaterial;
    std::uint64_t FChildrenRevision = 0;
    mutable std::unique_ptr<TGLNodeCache> FCache;
};

// A group node without geometry of its own.
class TGLDummyCube : public TGLBaseSceneObject {
public:
    using TGLBaseSceneObject::TGLBaseSceneObject;
};
