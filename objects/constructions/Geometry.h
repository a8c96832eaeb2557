#pragma once
// Double-precision vector arithmetic for the constructions and measurements: positions
// are stored in single precision, but feet, intersections and angles are computed in
// double so that nearly degenerate figures keep their digits.

#include "model/Types.h"

#include <algorithm>
#include <cmath>
#include <optional>

struct TVec3d {
    double x = 0, y = 0, z = 0;

    TVec3d() = default;
    TVec3d(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
    explicit TVec3d(const TVector4f& v) : x(v.x()), y(v.y()), z(v.z()) {}

    TVec3d operator+(const TVec3d& o) const { return {x + o.x, y + o.y, z + o.z}; }
    TVec3d operator-(const TVec3d& o) const { return {x - o.x, y - o.y, z - o.z}; }
    TVec3d operator*(double s) const { return {x * s, y * s, z * s}; }
    TVec3d operator/(double s) const { return {x / s, y / s, z / s}; }
    double Dot(const TVec3d& o) const { return x * o.x + y * o.y + z * o.z; }
    TVec3d Cross(const TVec3d& o) const
    {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    double Length() const { return std::sqrt(Dot(*this)); }
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
    // The vector of unit length; nothing for a zero (or not finite) vector.
    std::optional<TVec3d> Unit() const
    {
        const double l = Length();
        if (!(l > 0) || !std::isfinite(l))
            return std::nullopt;
        return *this / l;
    }
    // As a stored position with the given w.
    TVector4f ToVector4f(float w = 0) const { return TVector4f(float(x), float(y), float(z), w); }
};

// arccos with its argument clamped into [-1, 1]: rounding never makes it NaN.
inline double SafeAcos(double c)
{
    return std::acos(std::clamp(c, -1.0, 1.0));
}

// The angle in radians (0 .. pi) between two vectors; nothing when one is zero.
inline std::optional<double> AngleBetween(const TVec3d& a, const TVec3d& b)
{
    const auto ua = a.Unit();
    const auto ub = b.Unit();
    if (!ua || !ub)
        return std::nullopt;
    return SafeAcos(ua->Dot(*ub));
}

// The unit normal of the plane through three points; nothing when they are collinear.
inline std::optional<TVec3d> PlaneNormal(const TVec3d& q1, const TVec3d& q2, const TVec3d& q3)
{
    return (q2 - q1).Cross(q3 - q1).Unit();
}
