#include "scene/GLSceneObject.h"

#include "scene/GLScene.h"

#include <QQuaternion>

#include <algorithm>
#include <unordered_map>

namespace {

std::unordered_map<std::uint64_t, TGLBaseSceneObject*>& Registry()
{
    static std::unordered_map<std::uint64_t, TGLBaseSceneObject*> registry;
    return registry;
}

std::uint64_t NextSerial()
{
    static std::uint64_t serial = 0;
    return ++serial;
}

std::uint64_t NextChildrenRevision()
{
    static std::uint64_t revision = 0;
    return ++revision;
}

// Below this length the cross product of two unit vectors counts as none: they are
// parallel but for rounding, and the product could not be normalised (QVector3D leaves a
// vector that short as it is).
constexpr float kParallelCross = 1e-4f;

TVector4f AsDirection(const TVector4f& v)
{
    return TVector4f(v.x(), v.y(), v.z(), 0.0f);
}

} // namespace

TGLBaseSceneObject::TGLBaseSceneObject(TGLBaseSceneObject* parent) : FSerial(NextSerial())
{
    Attach(parent);
}

TGLBaseSceneObject::~TGLBaseSceneObject()
{
    DeleteChildren();
    Detach();
    if (FListed)
        Registry().erase(FSerial);
}

std::uint64_t TGLBaseSceneObject::Serial() const
{
    if (!FListed) {
        Registry().emplace(FSerial, const_cast<TGLBaseSceneObject*>(this));
        FListed = true;
    }
    return FSerial;
}

TGLBaseSceneObject* TGLBaseSceneObject::FindBySerial(std::uint64_t serial)
{
    auto it = Registry().find(serial);
    return it == Registry().end() ? nullptr : it->second;
}

void TGLBaseSceneObject::ChildChanged()
{
    FChildrenRevision = NextChildrenRevision();
}

void TGLBaseSceneObject::Attach(TGLBaseSceneObject* parent)
{
    FrameChanged();
    FParent = parent;
    if (!parent)
        return;
    // The parent's children changed, and the parent may have become a group.
    parent->ChildChanged();
    parent->TellParent();
    // Many siblings freed and others made in their place (a page read again) would let
    // the holes pile up until someone lists the children: close them once they are half.
    if (parent->FHoles > 0 && parent->FHoles * 2 >= parent->FChildren.size())
        parent->Children();
    FSlot = parent->FChildren.size();
    parent->FChildren.push_back(this);
}

void TGLBaseSceneObject::Detach()
{
    if (!FParent)
        return;
    // A noted move of or after this node keeps its slot: the hole stands for it.
    FParent->FChildren[FSlot] = nullptr;
    ++FParent->FHoles;
    FPlacedLate = FHasPlacedAfter = false;
    FParent->ChildChanged();
    FParent->TellParent();
    FParent = nullptr;
    FrameChanged();
}

const std::vector<TGLBaseSceneObject*>& TGLBaseSceneObject::Children() const
{
    if (FPlacements)
        MakePlacements();
    if (FHoles == 0)
        return FChildren;
    std::erase(FChildren, nullptr);
    for (std::size_t i = 0; i < FChildren.size(); ++i)
        FChildren[i]->FSlot = i;
    FHoles = 0;
    return FChildren;
}

void TGLBaseSceneObject::MakePlacements() const
{
    // Each move puts a child right after another, in front of those moved there before
    // it: the children stay in their order but for the moved ones, and each child is
    // followed by those moved after it, the last one moved first, each followed in turn
    // by its own. Freed children leave holes, behind which those moved after them stay.
    const std::vector<TPlacement> placements = std::move(*FPlacements);
    FPlacements.reset();
    const std::size_t n = FChildren.size();
    std::vector<bool> moved(n, false);
    // The children moved after each slot, as runs of one array (first[s] to first[s + 1]).
    std::vector<std::size_t> first(n + 1, 0);
    for (const TPlacement& p : placements) {
        moved[p.Moved] = true;
        ++first[p.After + 1];
    }
    for (std::size_t s = 0; s < n; ++s)
        first[s + 1] += first[s];
    std::vector<std::size_t> after(placements.size());
    std::vector<std::size_t> filled(first.begin(), first.end() - 1);
    for (const TPlacement& p : placements)
        after[filled[p.After]++] = p.Moved;
    std::vector<TGLBaseSceneObject*> order;
    order.reserve(n);
    std::vector<std::size_t> pending;
    const auto take = [&](std::size_t slot) {
        pending.push_back(slot);
        while (!pending.empty()) {
            const std::size_t s = pending.back();
            pending.pop_back();
            if (FChildren[s])
                order.push_back(FChildren[s]);
            // Pushed in the order they were moved, so the last one moved comes out first.
            for (std::size_t i = first[s]; i < first[s + 1]; ++i)
                pending.push_back(after[i]);
        }
    };
    for (std::size_t s = 0; s < n; ++s)
        if (!moved[s])
            take(s);
    for (std::size_t i = 0; i < n; ++i)
        if (FChildren[i])
            FChildren[i]->FPlacedLate = FChildren[i]->FHasPlacedAfter = false;
    FChildren = std::move(order);
    for (std::size_t i = 0; i < FChildren.size(); ++i)
        FChildren[i]->FSlot = i;
    FHoles = 0;
}

void TGLBaseSceneObject::DeleteChildren()
{
    // Each child leaves a hole in its slot while it is destroyed.
    for (std::size_t i = 0; i < FChildren.size(); ++i)
        delete FChildren[i];
    FChildren.clear();
    FHoles = 0;
    FPlacements.reset();
}

void TGLBaseSceneObject::MoveTo(TGLBaseSceneObject* newParent)
{
    Detach();
    Attach(newParent);
}

void TGLBaseSceneObject::PlaceAfter(const TGLBaseSceneObject& sibling)
{
    if (!FParent || sibling.FParent != FParent || &sibling == this)
        return;
    // A child moved again, or one that others were moved after, is moved once the noted
    // moves are made: those moved after it stay where it was.
    if (FPlacedLate || FHasPlacedAfter)
        FParent->Children();
    if (!FParent->FPlacements)
        FParent->FPlacements = std::make_unique<std::vector<TPlacement>>();
    FParent->FPlacements->push_back({FSlot, sibling.FSlot});
    FPlacedLate = true;
    sibling.FHasPlacedAfter = true;
    FParent->ChildChanged();
}

TGLScene* TGLBaseSceneObject::Scene() const
{
    const TGLBaseSceneObject* node = this;
    while (node->FParent)
        node = node->FParent;
    auto* root = dynamic_cast<const TGLSceneRoot*>(node);
    return root ? root->Owner() : nullptr;
}

void TGLBaseSceneObject::SetPosition(const TVector4f& p)
{
    // Nodes are often put where they are (a style pass resets every piece): the matrices
    // of a subtree stay valid then.
    const TVector4f position(p.x(), p.y(), p.z(), 1.0f);
    if (position == FPosition)
        return;
    FPosition = position;
    OwnFrameChanged();
}

void TGLBaseSceneObject::SetDirection(const TVector4f& d)
{
    const QVector3D v = d.toVector3D();
    if (v.isNull())
        return;
    FDirection = AsDirection(TVector4f(v.normalized(), 0.0f));
    OwnFrameChanged();
}

void TGLBaseSceneObject::SetUp(const TVector4f& u)
{
    const QVector3D v = u.toVector3D();
    if (v.isNull())
        return;
    FUp = AsDirection(TVector4f(v.normalized(), 0.0f));
    OwnFrameChanged();
}

void TGLBaseSceneObject::SetScale(const TVector3f& s)
{
    if (s == FScale)
        return;
    FScale = s;
    OwnFrameChanged();
}

void TGLBaseSceneObject::Rotate(const TVector3f& axis, float degrees)
{
    if (axis.isNull())
        return;
    const QQuaternion q = QQuaternion::fromAxisAndAngle(axis.normalized(), degrees);
    FDirection = TVector4f(q.rotatedVector(FDirection.toVector3D()), 0.0f);
    FUp = TVector4f(q.rotatedVector(FUp.toVector3D()), 0.0f);
    OwnFrameChanged();
}

void TGLBaseSceneObject::RotateAboutLocalAxis(const TVector3f& axis, float degrees)
{
    const TVector4f absolute = LocalToAbsolute(TVector4f(axis, 0.0f));
    Rotate((FParent ? FParent->AbsoluteToLocal(absolute) : absolute).toVector3D(), degrees);
}

void TGLBaseSceneObject::Turn(float degrees)
{
    Rotate(FUp.toVector3D(), degrees);
}

void TGLBaseSceneObject::Pitch(float degrees)
{
    Rotate(QVector3D::crossProduct(FUp.toVector3D(), FDirection.toVector3D()), degrees);
}

void TGLBaseSceneObject::Roll(float degrees)
{
    Rotate(FDirection.toVector3D(), degrees);
}

TMatrix4f TGLBaseSceneObject::LocalMatrix() const
{
    const QVector3D z = FDirection.toVector3D().normalized();
    QVector3D x = QVector3D::crossProduct(FUp.toVector3D().normalized(), z);
    if (x.length() < kParallelCross) { // up parallel to direction: pick any perpendicular axis
        x = QVector3D::crossProduct(QVector3D(0, 1, 0), z);
        if (x.length() < kParallelCross)
            x = QVector3D(1, 0, 0) - z.x() * z;
    }
    x.normalize();
    const QVector3D y = QVector3D::crossProduct(z, x);
    TMatrix4f m;
    m.setColumn(0, TVector4f(x * FScale.x(), 0.0f));
    m.setColumn(1, TVector4f(y * FScale.y(), 0.0f));
    m.setColumn(2, TVector4f(z * FScale.z(), 0.0f));
    m.setColumn(3, TVector4f(FPosition.toVector3D(), 1.0f));
    return m;
}

TMatrix4f TGLBaseSceneObject::AbsoluteMatrix() const
{
    if (!FAbsoluteValid) {
        FAbsolute = FParent ? FParent->AbsoluteMatrix() * LocalMatrix() : LocalMatrix();
        FAbsoluteValid = true;
    }
    return FAbsolute;
}

void TGLBaseSceneObject::FrameChanged()
{
    // A node whose matrix is stale has only stale descendants: computing a matrix
    // computes those of all ancestors first.
    if (!FAbsoluteValid)
        return;
    FAbsoluteValid = false;
    for (TGLBaseSceneObject* child : FChildren)
        if (child)
            child->FrameChanged();
}

TVector4f TGLBaseSceneObject::AbsolutePosition() const
{
    return AbsoluteMatrix().column(3);
}

TVector4f TGLBaseSceneObject::LocalToAbsolute(const TVector4f& v) const
{
    return AbsoluteMatrix() * v;
}

TVector4f TGLBaseSceneObject::AbsoluteToLocal(const TVector4f& v) const
{
    bool invertible = false;
    const TMatrix4f inverse = AbsoluteMatrix().inverted(&invertible);
    return invertible ? inverse * v : v;
}

bool TGLBaseSceneObject::VisibleInTree() const
{
    for (const TGLBaseSceneObject* n = this; n; n = n->FParent)
        if (!n->Visible)
            return false;
    return true;
}

const TGLGeometry& TGLBaseSceneObject::EmptyGeometry()
{
    static const TGLGeometry empty;
    return empty;
}

void TGLBaseSceneObject::BuildGeometryNow() const
{
    if (FGeometry)
        FGeometry->Clear();
    else
        FGeometry = std::make_unique<TGLGeometry>();
    BuildGeometry(*FGeometry);
    if (FGeometry->Empty())
        FGeometry.reset();
    else
        FGeometry->UpdateBounds();
    FGeometryValid = true;
    ++FGeometryBuilds;
}

void TGLBaseSceneObject::BuildGeometry(TGLGeometry&) const {}

TGLBounds TGLBaseSceneObject::Bounds() const
{
    const TGLGeometry& g = Geometry();
    return {g.BoundsCenter, g.BoundsRadius, g.Empty()};
}

void TGLBaseSceneObject::SetOnProgress(TGLProgressEvent handler)
{
    FOnProgress = std::move(handler);
}

const TGLMaterial& TGLBaseSceneObject::DefaultMaterial()
{
    static const TGLMaterial defaults;
    return defaults;
}

TGLMaterial& TGLBaseSceneObject::EditMaterial()
{
    if (!FMaterial)
        FMaterial = std::make_unique<TGLMaterial>();
    return *FMaterial;
}
