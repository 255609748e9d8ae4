/*
 * Holds four public floats and treats w exactly like the other components, in lengths, distances
 * and arithmetic alike. Operators return new vectors and only Normalize changes the object. The
 * archive operators must keep the same x, y, z, w order in both directions.
 */
#pragma once
// A 4-component float vector of the particle library.

#include "particles/Engine/CArchive.h"

#include <algorithm>
#include <cmath>

namespace Engine::Geometry
{

struct CVector4
{
    CVector4() = default;
    CVector4(float vx, float vy, float vz, float vw) : x(vx), y(vy), z(vz), w(vw) {}

    float GetLengthSquared() const { return x * x + y * y + z * z + w * w; }
    float GetLength() const { return std::sqrt(GetLengthSquared()); }
    float GetDistanceSquared(const CVector4& o) const { return (*this - o).GetLengthSquared(); }
    float GetDistance(const CVector4& o) const { return std::sqrt(GetDistanceSquared(o)); }
    /// Makes the vector unit length; a zero vector stays zero. Returns the old length.
    float Normalize()
    {
        // The length includes w: (0, 3, 0, 4) has length 5 and becomes (0, 0.6, 0, 0.8).
        const float length = GetLength();
        if (length > 0.0f)
            x /= length, y /= length, z /= length, w /= length;
        return length;
    }
    CVector4 Middle(const CVector4& o) const { return (*this + o) * 0.5f; }
    // t is not clamped: 0 gives this vector, 0.5 the same point as Middle up to rounding, and 2
    // goes beyond o.
    CVector4 Lerp(const CVector4& o, float t) const { return *this + (o - *this) * t; }
    CVector4 Min(const CVector4& o) const
    {
        // Each component is chosen on its own, so Min and Max together give the corners of the box
        // around both vectors.
        return {std::min(x, o.x), std::min(y, o.y), std::min(z, o.z), std::min(w, o.w)};
    }
    CVector4 Max(const CVector4& o) const
    {
        return {std::max(x, o.x), std::max(y, o.y), std::max(z, o.z), std::max(w, o.w)};
    }

    CVector4 operator+(const CVector4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    CVector4 operator-(const CVector4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    CVector4 operator*(float f) const { return {x * f, y * f, z * f, w * f}; }
    // Compares exactly, so results that differ by rounding are unequal.
    bool operator==(const CVector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const CVector4& o) const { return !(*this == o); }

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

inline CArchive& operator<<(CArchive& ar, const CVector4& v)
{
    return ar << v.x << v.y << v.z << v.w;
}
inline CArchive& operator>>(CArchive& ar, CVector4& v)
{
    return ar >> v.x >> v.y >> v.z >> v.w;
}

} // namespace Engine::Geometry
