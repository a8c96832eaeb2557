#include "scene/GLSolids.h"

#include <QVector2D>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr int MinSlices = 3;
constexpr int MaxSlices = 256;
constexpr int MaxStacks = 256;
constexpr float Pi = std::numbers::pi_v<float>;
constexpr float Circumradius = 0.5f;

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

bool IsFinite(const QVector3D& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z());
}

// Adds a triangle whose front faces along `outward`: the corners are swapped when they run
// the other way. Collapsed triangles (at the axis, at apexes) are left out.
void AddOriented(TGLGeometry& g, const QVector3D& a, const QVector3D& b, const QVector3D& c,
                 const QVector3D& outward, const QVector3D& na, const QVector3D& nb,
                 const QVector3D& nc)
{
    const QVector3D n = QVector3D::crossProduct(b - a, c - a);
    if (n.lengthSquared() < 1e-14f || !IsFinite(n))
        return;
    if (QVector3D::dotProduct(n, outward) >= 0)
        g.AddTriangle(a, b, c, na, nb, nc);
    else
        g.AddTriangle(a, c, b, na, nc, nb);
}

void AddFlat(TGLGeometry& g, const QVector3D& a, const QVector3D& b, const QVector3D& c,
             const QVector3D& outward)
{
    const QVector3D n = outward.normalized();
    AddOriented(g, a, b, c, outward, n, n, n);
}

// The point of a horizontal ring of radius r at height y and angle a (0 on +z, growing
// towards +x, as the other primitives sweep).
QVector3D RingPoint(float r, float y, float a)
{
    return QVector3D(r * std::sin(a), y, r * std::cos(a));
}

// A wall between radius r0 at y0 and r1 at y1, in `stacks` rings; facing away from the
// axis when `outside`, towards it otherwise.
void AddWall(TGLGeometry& g, float r0, float y0, float r1, float y1, int slices, int stacks,
             bool outside)
{
    // The outward normal in the profile plane: the profile direction (dr, dy) turned right.
    QVector2D n = QVector2D(y1 - y0, r0 - r1).normalized();
    if (n.isNull())
        n = QVector2D(1, 0);
    if (!outside)
        n = -n;
    for (int s = 0; s < stacks; ++s) {
        const float t0 = float(s) / float(stacks);
        const float t1 = float(s + 1) / float(stacks);
        const float ra = r0 + (r1 - r0) * t0, ya = y0 + (y1 - y0) * t0;
        const float rb = r0 + (r1 - r0) * t1, yb = y0 + (y1 - y0) * t1;
        for (int j = 0; j < slices; ++j) {
            const float a0 = 2 * Pi * float(j) / float(slices);
            const float a1 = 2 * Pi * float(j + 1) / float(slices);
            const QVector3D n0(n.x() * std::sin(a0), n.y(), n.x() * std::cos(a0));
            const QVector3D n1(n.x() * std::sin(a1), n.y(), n.x() * std::cos(a1));
            const QVector3D p00 = RingPoint(ra, ya, a0), p01 = RingPoint(ra, ya, a1);
            const QVector3D p10 = RingPoint(rb, yb, a0), p11 = RingPoint(rb, yb, a1);
            const QVector3D mid = (n0 + n1).normalized();
            AddOriented(g, p00, p01, p11, mid, n0, n1, n1);
            AddOriented(g, p00, p11, p10, mid, n0, n1, n0);
        }
    }
}

// A flat ring between radii inner and outer at height y, facing +y or -y.
void AddRing(TGLGeometry& g, float inner, float outer, float y, int slices, bool up)
{
    const QVector3D n(0, up ? 1.0f : -1.0f, 0);
    for (int j = 0; j < slices; ++j) {
        const float a0 = 2 * Pi * float(j) / float(slices);
        const float a1 = 2 * Pi * float(j + 1) / float(slices);
        const QVector3D i0 = RingPoint(inner, y, a0), i1 = RingPoint(inner, y, a1);
        const QVector3D o0 = RingPoint(outer, y, a0), o1 = RingPoint(outer, y, a1);
        AddFlat(g, i0, o0, o1, n);
        AddFlat(g, i0, o1, i1, n);
    }
}

// --- the regular polyhedra

constexpr float Phi = 1.6180339887f;

std::array<QVector3D, 12> IcosahedronVertices()
{
    std::array<QVector3D, 12> v;
    int k = 0;
    for (float s : {-1.0f, 1.0f})
        for (float t : {-Phi, Phi}) {
            v[k++] = QVector3D(0, s, t);
            v[k++] = QVector3D(s, t, 0);
            v[k++] = QVector3D(t, 0, s);
        }
    for (QVector3D& p : v)
        p = p.normalized() * Circumradius;
    return v;
}

// The 20 faces of the icosahedron as vertex indexes, counter-clockwise seen from outside.
std::vector<std::array<int, 3>> IcosahedronFaces(const std::array<QVector3D, 12>& v)
{
    // Neighbours lie one edge apart; every other pair lies farther.
    float shortest = (v[0] - v[1]).length();
    for (int j = 2; j < 12; ++j)
        shortest = std::min(shortest, (v[0] - v[j]).length());
    auto near = [&](int a, int b) { return (v[a] - v[b]).length() < shortest * 1.01f; };
    std::vector<std::array<int, 3>> faces;
    for (int a = 0; a < 12; ++a)
        for (int b = a + 1; b < 12; ++b)
            for (int c = b + 1; c < 12; ++c)
                if (near(a, b) && near(b, c) && near(a, c)) {
                    const QVector3D n = QVector3D::crossProduct(v[b] - v[a], v[c] - v[a]);
                    if (QVector3D::dotProduct(n, v[a]) >= 0)
                        faces.push_back({a, b, c});
                    else
                        faces.push_back({a, c, b});
                }
    return faces;
}

} // namespace

// --- TGLCube

void TGLCube::SetCubeWidth(float w)
{
    if (ChangeLength(FWidth, w))
        StructureChanged();
}

void TGLCube::SetCubeHeight(float h)
{
    if (ChangeLength(FHeight, h))
        StructureChanged();
}

void TGLCube::SetCubeDepth(float d)
{
    if (ChangeLength(FDepth, d))
        StructureChanged();
}

void TGLCube::BuildGeometry(TGLGeometry& geometry) const
{
    const QVector3D h(FWidth / 2, FHeight / 2, FDepth / 2);
    // Each face: its normal n and an axis u in it; v = n x u, so u x v = n.
    static const QVector3D Faces[6][2] = {{{1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}},
                                          {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}},
                                          {{0, 0, 1}, {1, 0, 0}}, {{0, 0, -1}, {0, 1, 0}}};
    for (const auto& [n, u] : Faces) {
        const QVector3D v = QVector3D::crossProduct(n, u);
        const QVector3D c = n * h;
        const QVector3D su = u * h, sv = v * h;
        geometry.AddQuad(c - su - sv, c + su - sv, c + su + sv, c - su + sv);
    }
}

// --- TGLAnnulus

void TGLAnnulus::SetTopRadius(float r)
{
    if (ChangeLength(FTopRadius, r))
        StructureChanged();
}

void TGLAnnulus::SetBottomRadius(float r)
{
    if (ChangeLength(FBottomRadius, r))
        StructureChanged();
}

void TGLAnnulus::SetTopInnerRadius(float r)
{
    if (ChangeLength(FTopInnerRadius, r))
        StructureChanged();
}

void TGLAnnulus::SetBottomInnerRadius(float r)
{
    if (ChangeLength(FBottomInnerRadius, r))
        StructureChanged();
}

void TGLAnnulus::SetHeight(float h)
{
    if (ChangeLength(FHeight, h))
        StructureChanged();
}

void TGLAnnulus::SetSlices(int n)
{
    if (Change(FSlices, std::clamp(n, MinSlices, MaxSlices)))
        StructureChanged();
}

void TGLAnnulus::SetStacks(int n)
{
    if (Change(FStacks, std::clamp(n, 1, MaxStacks)))
        StructureChanged();
}

void TGLAnnulus::SetParts(unsigned parts)
{
    if (Change(FParts, parts & (anOuterSides | anInnerSides | anTop | anBottom)))
        StructureChanged();
}

void TGLAnnulus::BuildGeometry(TGLGeometry& g) const
{
    const float y = FHeight / 2;
    const float topIn = std::min(FTopInnerRadius, FTopRadius);
    const float bottomIn = std::min(FBottomInnerRadius, FBottomRadius);
    if (FParts & anOuterSides)
        AddWall(g, FBottomRadius, -y, FTopRadius, y, FSlices, FStacks, true);
    if (FParts & anInnerSides)
        AddWall(g, bottomIn, -y, topIn, y, FSlices, FStacks, false);
    if (FParts & anTop)
        AddRing(g, topIn, FTopRadius, y, FSlices, true);
    if (FParts & anBottom)
        AddRing(g, bottomIn, FBottomRadius, -y, FSlices, false);
}

// --- the polyhedra

void TGLIcosahedron::BuildGeometry(TGLGeometry& geometry) const
{
    const auto v = IcosahedronVertices();
    for (const auto& f : IcosahedronFaces(v))
        geometry.AddTriangle(v[f[0]], v[f[1]], v[f[2]]);
}

void TGLDodecahedron::BuildGeometry(TGLGeometry& geometry) const
{
    // The dual of the icosahedron: a corner at the centre of each triangle, a pentagon
    // around each icosahedron vertex.
    const auto iv = IcosahedronVertices();
    const auto faces = IcosahedronFaces(iv);
    std::vector<QVector3D> corners;
    for (const auto& f : faces)
        corners.push_back((iv[f[0]] + iv[f[1]] + iv[f[2]]) / 3);
    const float scale = Circumradius / corners.front().length();
    for (QVector3D& c : corners)
        c *= scale;
    for (int k = 0; k < 12; ++k) {
        const QVector3D axis = iv[k].normalized();
        std::vector<std::pair<float, QVector3D>> ring;
        const QVector3D u =
            QVector3D::crossProduct(axis, std::abs(axis.x()) < 0.9f ? QVector3D(1, 0, 0)
                                                                    : QVector3D(0, 1, 0))
                .normalized();
        const QVector3D w = QVector3D::crossProduct(axis, u);
        for (std::size_t i = 0; i < faces.size(); ++i)
            if (std::ranges::find(faces[i], k) != faces[i].end()) {
                const QVector3D d = corners[i] - axis * QVector3D::dotProduct(corners[i], axis);
                ring.push_back(
                    {std::atan2(QVector3D::dotProduct(d, w), QVector3D::dotProduct(d, u)),
                     corners[i]});
            }
        std::ranges::sort(ring, {}, &std::pair<float, QVector3D>::first);
        // Counter-clockwise about the outward axis: u, w, axis form a right-handed frame.
        for (std::size_t i = 1; i + 1 < ring.size(); ++i)
            geometry.AddTriangle(ring[0].second, ring[i].second, ring[i + 1].second);
    }
}

// --- TGLRevolutionSolid

void TGLRevolutionSolid::AddNode(const TVector3f& p)
{
    if (!IsFinite(p) || int(FNodes.size()) >= MaxProfileNodes)
        return;
    FNodes.push_back(p);
    StructureChanged();
}

void TGLRevolutionSolid::ClearNodes()
{
    if (FNodes.empty())
        return;
    FNodes.clear();
    StructureChanged();
}

void TGLRevolutionSolid::SetNodes(std::vector<TVector3f> nodes)
{
    std::erase_if(nodes, [](const TVector3f& p) { return !IsFinite(p); });
    if (int(nodes.size()) > MaxProfileNodes)
        nodes.resize(std::size_t(MaxProfileNodes));
    if (nodes == FNodes)
        return;
    FNodes = std::move(nodes);
    StructureChanged();
}

void TGLRevolutionSolid::SetStartAngle(float degrees)
{
    if (ChangeAngle(FStartAngle, degrees))
        StructureChanged();
}

void TGLRevolutionSolid::SetStopAngle(float degrees)
{
    if (ChangeAngle(FStopAngle, degrees))
        StructureChanged();
}

void TGLRevolutionSolid::SetSlices(int n)
{
    if (Change(FSlices, std::clamp(n, MinSlices, MaxSlices)))
        StructureChanged();
}

void TGLRevolutionSolid::SetParts(unsigned parts)
{
    if (Change(FParts, parts & (rspOutside | rspInside | rspStartFace | rspStopFace)))
        StructureChanged();
}

void TGLRevolutionSolid::SetSplineMode(TGLRevolutionSpline mode)
{
    if (Change(FSplineMode, mode))
        StructureChanged();
}

std::vector<QVector2D> TGLRevolutionSolid::Profile() const
{
    std::vector<QVector2D> nodes;
    for (const TVector3f& p : FNodes)
        nodes.emplace_back(p.x(), p.y());
    if (FSplineMode != TGLRevolutionSpline::CubicSpline || nodes.size() < 3)
        return nodes;
    // Catmull-Rom through the nodes, the ends repeated.
    std::vector<QVector2D> curve;
    const std::size_t n = nodes.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const QVector2D p0 = nodes[i == 0 ? 0 : i - 1], p1 = nodes[i], p2 = nodes[i + 1];
        const QVector2D p3 = nodes[std::min(i + 2, n - 1)];
        for (int s = 0; s < SplineDivisions; ++s) {
            const float t = float(s) / SplineDivisions, t2 = t * t, t3 = t2 * t;
            curve.push_back(0.5f * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 +
                                    (3 * p1 - p0 - 3 * p2 + p3) * t3));
        }
    }
    curve.push_back(nodes.back());
    return curve;
}

void TGLRevolutionSolid::BuildGeometry(TGLGeometry& g) const
{
    const std::vector<QVector2D> profile = Profile();
    const float sweep = FStopAngle - FStartAngle;
    if (profile.size() < 2 || sweep == 0.0f)
        return;
    const float a0 = FStartAngle * Pi / 180;
    const float da = std::clamp(sweep, -360.0f, 360.0f) * Pi / 180 / float(FSlices);
    // Angle a turns +x towards -z: a point (r, y) goes to (r cos a, y, -r sin a).
    auto at = [](const QVector2D& q, float a) {
        return QVector3D(q.x() * std::cos(a), q.y(), -q.x() * std::sin(a));
    };
    // The profile's left normal at each node (the profile direction turned clockwise),
    // averaged over the segments that meet there.
    const std::size_t n = profile.size();
    std::vector<QVector2D> normals(n);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const QVector2D d = profile[i + 1] - profile[i];
        const QVector2D s = QVector2D(d.y(), -d.x()).normalized();
        normals[i] += s;
        normals[i + 1] += s;
    }
    for (QVector2D& m : normals)
        m.normalize();
    // One table of the sweep's angles; a ring of positions and normals per profile node.
    std::vector<float> cosA(std::size_t(FSlices) + 1), sinA(cosA.size());
    for (std::size_t j = 0; j < cosA.size(); ++j) {
        cosA[j] = std::cos(a0 + da * float(j));
        sinA[j] = std::sin(a0 + da * float(j));
    }
    struct TRingPoint {
        QVector3D P, N;
    };
    auto ring = [&](std::size_t i, float sign, std::vector<TRingPoint>& out) {
        out.resize(cosA.size());
        const QVector2D q = profile[i], m = normals[i] * sign;
        for (std::size_t j = 0; j < cosA.size(); ++j)
            out[j] = {QVector3D(q.x() * cosA[j], q.y(), -q.x() * sinA[j]),
                      QVector3D(m.x() * cosA[j], m.y(), -m.x() * sinA[j])};
    };
    auto face = [&g](const TRingPoint& a, const TRingPoint& b, const TRingPoint& c) {
        if (a.P == b.P || b.P == c.P || a.P == c.P)
            return;
        g.AddTriangle(a.P, b.P, c.P, a.N, b.N, c.N);
    };
    const std::size_t sides = ((FParts & rspOutside) ? 1 : 0) + ((FParts & rspInside) ? 1 : 0);
    g.TrianglePositions.reserve(sides * (n - 1) * std::size_t(FSlices) * 6 + 12 * n);
    g.TriangleNormals.reserve(g.TrianglePositions.capacity());
    std::vector<TRingPoint> lo, hi;
    const std::size_t mid = std::size_t(FSlices) / 2;
    for (const float sign : {1.0f, -1.0f}) {
        if (!(FParts & (sign > 0 ? rspOutside : rspInside)))
            continue;
        ring(0, sign, lo);
        for (std::size_t i = 0; i + 1 < n; ++i) {
            ring(i + 1, sign, hi);
            // The patch's side: the profile's left normal at the middle of the sweep. The
            // quad lo[j], lo[j+1], hi[j+1], hi[j] winds the same way for every j.
            const QVector2D d = profile[i + 1] - profile[i];
            const float am = a0 + da * (float(mid) + 0.5f);
            const QVector3D out =
                sign * QVector3D(d.y() * std::cos(am), -d.x(), -d.y() * std::sin(am));
            const QVector3D winding =
                QVector3D::crossProduct(hi[mid + 1].P - lo[mid].P, hi[mid].P - lo[mid + 1].P);
            const bool flip = QVector3D::dotProduct(winding, out) < 0;
            for (std::size_t j = 0; j < std::size_t(FSlices); ++j) {
                if (flip) {
                    face(lo[j], hi[j + 1], lo[j + 1]);
                    face(lo[j], hi[j], hi[j + 1]);
                } else {
                    face(lo[j], lo[j + 1], hi[j + 1]);
                    face(lo[j], hi[j + 1], hi[j]);
                }
            }
            std::swap(lo, hi);
        }
    }
    // The flat faces between the profile and the axis at both ends of the sweep, facing
    // away from the swept part.
    const float aEnd = a0 + da * float(FSlices);
    const float turn = da > 0 ? 1.0f : -1.0f;
    for (const bool start : {true, false}) {
        if (!(FParts & (start ? rspStartFace : rspStopFace)))
            continue;
        const float a = start ? a0 : aEnd;
        // The direction in which the angle grows at a, turned away from the sweep.
        const QVector3D tangent(-std::sin(a), 0, -std::cos(a));
        const QVector3D out = tangent * (start ? -turn : turn);
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const QVector3D p = at(profile[i], a), q = at(profile[i + 1], a);
            const QVector3D fp(0, p.y(), 0), fq(0, q.y(), 0);
            AddFlat(g, fp, p, q, out);
            AddFlat(g, fp, q, fq, out);
        }
    }
}
