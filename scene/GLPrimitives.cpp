#include "scene/GLPrimitives.h"

#include <QQuaternion>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int MinSlices = 3;
constexpr int MaxSlices = 128;
constexpr float Pi = std::numbers::pi_v<float>;

// Stores a value when it differs from the field; answers whether it did.
template <class T>
bool Change(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

bool ChangeLength(float& field, float value)
{
    return std::isfinite(value) && Change(field, std::max(value, 0.0f));
}

bool ChangeAngle(float& field, float value)
{
    return std::isfinite(value) && Change(field, value);
}

bool ChangeCount(int& field, int value)
{
    return Change(field, std::clamp(value, MinSlices, MaxSlices));
}

struct TVertex {
    QVector3D P;
    QVector3D N;
    QVector2D T;
};

using TRing = std::vector<TVertex>;

// Adds a face unless two corners coincide (the collapsed quads at poles, apexes and centres).
void AddFace(TGLGeometry& g, const TVertex& a, const TVertex& b, const TVertex& c, bool tex)
{
    if (a.P == b.P || b.P == c.P || a.P == c.P)
        return;
    g.AddTriangle(a.P, b.P, c.P, a.N, b.N, c.N);
    if (tex)
        g.TriangleTexCoords.insert(g.TriangleTexCoords.end(), {a.T, b.T, c.T});
}

// Joins consecutive rings by quads. Seen from the front, the vertices of a ring run to
// the right and the next ring lies above.
void JoinRings(TGLGeometry& g, const std::vector<TRing>& rings, bool tex)
{
    for (size_t i = 0; i + 1 < rings.size(); ++i) {
        const TRing& lo = rings[i];
        const TRing& hi = rings[i + 1];
        for (size_t j = 0; j + 1 < lo.size(); ++j) {
            AddFace(g, lo[j], lo[j + 1], hi[j + 1], tex);
            AddFace(g, lo[j], hi[j + 1], hi[j], tex);
        }
    }
}

// A point of a profile curve in the half-plane (radius, y) with its outward normal there.
struct TProfilePoint {
    float R, Y;
    float NR, NY;
    float V; // texture coordinate along the profile
};

// Sweeps a profile about the y axis: each profile point becomes a ring of slices + 1
// vertices at angles start + sweep * j / slices (radians, 0 on +z, growing towards +x).
std::vector<TRing> Sweep(const std::vector<TProfilePoint>& profile, float start, float sweep,
                         int slices)
{
    std::vector<TRing> rings;
    for (const TProfilePoint& q : profile) {
        TRing ring;
        for (int j = 0; j <= slices; ++j) {
            const float u = float(j) / float(slices);
            const float s = std::sin(start + sweep * u);
            const float c = std::cos(start + sweep * u);
            ring.push_back({QVector3D(q.R * s, q.Y, q.R * c), QVector3D(q.NR * s, q.NY, q.NR * c),
                            QVector2D(u, q.V)});
        }
        rings.push_back(std::move(ring));
    }
    return rings;
}

void AddSweep(TGLGeometry& g, const std::vector<TProfilePoint>& profile, int slices)
{
    JoinRings(g, Sweep(profile, 0.0f, 2.0f * Pi, slices), false);
}

// The side and caps of a frustum along y; a zero radius collapses a cap into an apex.
void AddFrustum(TGLGeometry& g, float bottom, float top, float height, int slices, unsigned parts)
{
    const float y = height / 2.0f;
    if (parts & cyBottom)
        AddSweep(g, {{0, -y, 0, -1, 0}, {bottom, -y, 0, -1, 1}}, slices);
    if (parts & cySides) {
        // The side's outward normal is the profile direction (top - bottom, height) turned.
        QVector2D n = QVector2D(height, bottom - top).normalized();
        if (n.isNull())
            n = QVector2D(1, 0);
        AddSweep(g, {{bottom, -y, n.x(), n.y(), 0}, {top, y, n.x(), n.y(), 1}}, slices);
    }
    if (parts & cyTop)
        AddSweep(g, {{top, y, 0, 1, 0}, {0, y, 0, 1, 1}}, slices);
}

// A unit vector perpendicular to the unit vector d.
QVector3D Perpendicular(const QVector3D& d)
{
    const QVector3D axis = std::abs(d.x()) < 0.9f ? QVector3D(1, 0, 0) : QVector3D(0, 1, 0);
    return QVector3D::crossProduct(d, axis).normalized();
}

// Carries a frame axis from one segment direction to the next by the smallest rotation,
// so the tube does not twist.
QVector3D Transported(const QVector3D& u, const QVector3D& from, const QVector3D& to)
{
    const QVector3D r = QQuaternion::rotationTo(from, to).rotatedVector(u);
    const QVector3D w = r - to * QVector3D::dotProduct(r, to);
    return w.length() < 1e-4f ? Perpendicular(to) : w.normalized();
}

// The plane two pipe segments meet in: the bisector of a bend. Near reversals the mitre
// would run off to infinity, so each segment then ends square instead.
QVector3D JointNormal(const QVector3D& in, const QVector3D& out, const QVector3D& own)
{
    constexpr float SharpestMitre = -0.9f; // cosine of the turn
    return QVector3D::dotProduct(in, out) < SharpestMitre ? own : (in + out).normalized();
}

// The ring of a pipe segment (direction d, frame u, v) where it meets the plane through p
// with normal m.
TRing PipeRing(const QVector3D& p, const QVector3D& m, const QVector3D& d, const QVector3D& u,
               const QVector3D& v, float radius, int slices)
{
    TRing ring;
    const float dm = QVector3D::dotProduct(d, m);
    for (int k = 0; k <= slices; ++k) {
        const float a = 2.0f * Pi * float(k % slices) / float(slices);
        const QVector3D radial = u * std::cos(a) + v * std::sin(a);
        const float slide = radius * QVector3D::dotProduct(radial, m) / dm;
        ring.push_back({p + radial * radius - d * slide, radial, {}});
    }
    return ring;
}

// Closes a ring by a fan around its centre, facing along `normal`.
void AddCap(TGLGeometry& g, const TRing& ring, const QVector3D& center, const QVector3D& normal,
            bool reversed)
{
    const TVertex c{center, normal, {}};
    for (size_t k = 0; k + 1 < ring.size(); ++k) {
        const TVertex a{ring[k].P, normal, {}};
        const TVertex b{ring[k + 1].P, normal, {}};
        if (reversed)
            AddFace(g, c, b, a, false);
        else
            AddFace(g, c, a, b, false);
    }
}

// The path without repeated consecutive points, which have no direction.
std::vector<QVector3D> DistinctPoints(const std::vector<QVector3D>& nodes)
{
    std::vector<QVector3D> path;
    for (const QVector3D& p : nodes)
        if (path.empty() || (p - path.back()).lengthSquared() > 1e-10f)
            path.push_back(p);
    return path;
}

bool IsFinite(const QVector3D& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z());
}

} // namespace

void AddBoxMesh(TGLGeometry& geometry, const QVector3D& center, float edge)
{
    // Each face: its normal n and an axis u in it; v = n x u completes a frame with u x v = n,
    // so the corners below run counter-clockwise seen from outside.
    static const QVector3D Faces[6][2] = {{{1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}},
                                          {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}},
                                          {{0, 0, 1}, {1, 0, 0}}, {{0, 0, -1}, {0, 1, 0}}};
    const float h = edge / 2.0f;
    for (const auto& [n, u] : Faces) {
        const QVector3D v = QVector3D::crossProduct(n, u);
        const QVector3D c = center + n * h;
        geometry.AddQuad(c - (u + v) * h, c + (u - v) * h, c + (u + v) * h, c - (u - v) * h);
    }
}

void AddSphereMesh(TGLGeometry& geometry, const QVector3D& center, float radius, int slices,
                   int stacks, bool texCoords)
{
    std::vector<TProfilePoint> profile;
    for (int i = 0; i <= stacks; ++i) {
        const float phi = Pi * (float(i) / float(stacks) - 0.5f);
        // Exact zeros at the poles make their rings collapse to one point.
        const bool pole = i == 0 || i == stacks;
        const float c = pole ? 0.0f : std::cos(phi);
        const float s = pole ? (i == 0 ? -1.0f : 1.0f) : std::sin(phi);
        profile.push_back({radius * c, radius * s, c, s, float(i) / float(stacks)});
    }
    std::vector<TRing> rings = Sweep(profile, 0.0f, 2.0f * Pi, slices);
    for (TRing& ring : rings)
        for (TVertex& vertex : ring)
            vertex.P += center;
    JoinRings(geometry, rings, texCoords);
}

// --- TGLSphere

void TGLSphere::SetRadius(float r)
{
    if (ChangeLength(FRadius, r))
        StructureChanged();
}

void TGLSphere::SetSlices(int n)
{
    if (ChangeCount(FSlices, n))
        StructureChanged();
}

void TGLSphere::SetStacks(int n)
{
    if (ChangeCount(FStacks, n))
        StructureChanged();
}

void TGLSphere::BuildGeometry(TGLGeometry& geometry) const
{
    AddSphereMesh(geometry, QVector3D(), FRadius, FSlices, FStacks, true);
}

TGLBounds TGLSphere::Bounds() const
{
    // Rounding may put a vertex a few units in the last place outside the radius. A
    // sphere of no radius has only collapsed faces, which are left out.
    constexpr float kRounding = 1e-5f;
    return {QVector3D(), FRadius * (1.0f + kRounding), FRadius == 0.0f};
}

// --- TGLCylinder

void TGLCylinder::SetTopRadius(float r)
{
    if (ChangeLength(FTopRadius, r))
        StructureChanged();
}

void TGLCylinder::SetBottomRadius(float r)
{
    if (ChangeLength(FBottomRadius, r))
        StructureChanged();
}

void TGLCylinder::SetHeight(float h)
{
    if (ChangeLength(FHeight, h))
        StructureChanged();
}

void TGLCylinder::SetSlices(int n)
{
    if (ChangeCount(FSlices, n))
        StructureChanged();
}

void TGLCylinder::SetParts(unsigned parts)
{
    if (Change(FParts, parts & (cySides | cyTop | cyBottom)))
        StructureChanged();
}

void TGLCylinder::BuildGeometry(TGLGeometry& geometry) const
{
    AddFrustum(geometry, FBottomRadius, FTopRadius, FHeight, FSlices, FParts);
}

// --- TGLCone

void TGLCone::SetBottomRadius(float r)
{
    if (ChangeLength(FBottomRadius, r))
        StructureChanged();
}

void TGLCone::SetHeight(float h)
{
    if (ChangeLength(FHeight, h))
        StructureChanged();
}

void TGLCone::SetSlices(int n)
{
    if (ChangeCount(FSlices, n))
        StructureChanged();
}

void TGLCone::BuildGeometry(TGLGeometry& geometry) const
{
    AddFrustum(geometry, FBottomRadius, 0.0f, FHeight, FSlices, cySides | cyBottom);
}

// --- TGLDisk

void TGLDisk::SetOuterRadius(float r)
{
    if (ChangeLength(FOuterRadius, r))
        StructureChanged();
}

void TGLDisk::SetInnerRadius(float r)
{
    if (ChangeLength(FInnerRadius, r))
        StructureChanged();
}

void TGLDisk::SetStartAngle(float degrees)
{
    if (ChangeAngle(FStartAngle, degrees))
        StructureChanged();
}

void TGLDisk::SetSweepAngle(float degrees)
{
    if (ChangeAngle(FSweepAngle, std::clamp(degrees, -360.0f, 360.0f)))
        StructureChanged();
}

void TGLDisk::SetSlices(int n)
{
    if (ChangeCount(FSlices, n))
        StructureChanged();
}

void TGLDisk::BuildGeometry(TGLGeometry& geometry) const
{
    const float outer = std::max(FOuterRadius, FInnerRadius);
    const float inner = std::min(FOuterRadius, FInnerRadius);
    if (outer <= 0.0f || FSweepAngle == 0.0f)
        return;
    // Sweep counter-clockwise whatever the sign, so the faces keep facing +z.
    const float start = qDegreesToRadians(std::min(FStartAngle, FStartAngle + FSweepAngle));
    const float sweep = qDegreesToRadians(std::abs(FSweepAngle));
    // A cap facing +y swept about y; the cyclic swap (x, y, z) -> (z, x, y) lays it in the
    // x-y plane facing +z with the angle measured from +x towards +y.
    std::vector<TRing> rings =
        Sweep({{outer, 0, 0, 1, 1}, {inner, 0, 0, 1, 0}}, start, sweep, FSlices);
    for (TRing& ring : rings)
        for (TVertex& v : ring) {
            v.P = QVector3D(v.P.z(), v.P.x(), v.P.y());
            v.N = QVector3D(0, 0, 1);
            v.T = QVector2D(0.5f + 0.5f * v.P.x() / outer, 0.5f + 0.5f * v.P.y() / outer);
        }
    JoinRings(geometry, rings, true);
}

// --- TGLPlane

void TGLPlane::SetWidth(float w)
{
    if (ChangeLength(FWidth, w))
        StructureChanged();
}

void TGLPlane::SetHeight(float h)
{
    if (ChangeLength(FHeight, h))
        StructureChanged();
}

void TGLPlane::BuildGeometry(TGLGeometry& geometry) const
{
    const float x = FWidth / 2.0f;
    const float y = FHeight / 2.0f;
    if (x <= 0.0f || y <= 0.0f)
        return;
    const QVector3D corners[] = {{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}};
    const QVector2D texels[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const QVector3D normal(0, 0, 1);
    for (int k : {0, 1, 2, 0, 2, 3}) {
        geometry.TrianglePositions.push_back(corners[k]);
        geometry.TriangleNormals.push_back(normal);
        geometry.TriangleTexCoords.push_back(texels[k]);
    }
}

// --- TGLPipe

void TGLPipe::AddNode(const TVector3f& p)
{
    if (!IsFinite(p))
        return;
    FNodes.push_back(p);
    StructureChanged();
}

void TGLPipe::ClearNodes()
{
    if (FNodes.empty())
        return;
    FNodes.clear();
    StructureChanged();
}

void TGLPipe::SetRadius(float r)
{
    if (ChangeLength(FRadius, r))
        StructureChanged();
}

void TGLPipe::SetSlices(int n)
{
    if (ChangeCount(FSlices, n))
        StructureChanged();
}

void TGLPipe::BuildGeometry(TGLGeometry& geometry) const
{
    const std::vector<QVector3D> path = DistinctPoints(FNodes);
    if (path.size() < 2)
        return;
    std::vector<QVector3D> dirs;
    for (size_t i = 0; i + 1 < path.size(); ++i)
        dirs.push_back((path[i + 1] - path[i]).normalized());
    const size_t last = dirs.size() - 1;

    QVector3D u = Perpendicular(dirs[0]);
    TRing first, end;
    for (size_t j = 0; j <= last; ++j) {
        const QVector3D& d = dirs[j];
        if (j > 0)
            u = Transported(u, dirs[j - 1], d);
        const QVector3D v = QVector3D::crossProduct(d, u);
        const QVector3D m0 = j == 0 ? d : JointNormal(dirs[j - 1], d, d);
        const QVector3D m1 = j == last ? d : JointNormal(d, dirs[j + 1], d);
        TRing start = PipeRing(path[j], m0, d, u, v, FRadius, FSlices);
        end = PipeRing(path[j + 1], m1, d, u, v, FRadius, FSlices);
        if (j == 0)
            first = start;
        JoinRings(geometry, {start, end}, false);
    }
    AddCap(geometry, first, path.front(), -dirs.front(), true);
    AddCap(geometry, end, path.back(), dirs.back(), false);
}
