/*
 * Holds 3D points and directions as three public floats. Arithmetic returns new vectors and only
 * Normalize changes the object; distances, Middle and Lerp are built from the operators below. The
 * archive operators must keep the same x, y, z order in both directions.
 */
#pragma once
// A 3-component float vector of the particle library.

#include "particles/Engine/CArchive.h"

#include <algorithm>
#include <cmath>

namespace Engine::Geometry
{

struct CVector3
{
    CVector3() = default;
    CVector3(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}

    CVector3 Cross(const CVector3& o) const
    {
        // The order of the operands matters: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and
        // swapping them gives (0, 0, -1).
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    float Dot(const CVector3& o) const { return x * o.x + y * o.y + z * o.z; }
    float GetLengthSquared() const { return x * x + y * y + z * z; }
    float GetLength() const { return std::sqrt(GetLengthSquared()); }
    // Enough for comparing distances, as it spares the square root.
    float GetDistanceSquared(const CVector3& o) const { return (*this - o).GetLengthSquared(); }
    float GetDistance(const CVector3& o) const { return std::sqrt(GetDistanceSquared(o)); }
    /// Makes the vector unit length; a zero vector stays zero. Returns the old length.
    float Normalize()
    {
        const float length = GetLength();
        if (length > 0.0f)
            x /= length, y /= length, z /= length;
        return length;
    }
    CVector3 Middle(const CVector3& o) const { return (*this + o) * 0.5f; }
    // t is not clamped, so values outside 0 to 1 extrapolate along the line.
    CVector3 Lerp(const CVector3& o, float t) const { return *this + (o - *this) * t; }
    // Works per component, so the result may equal neither input: (1, 5, 2) and (3, 4, 9) give (1,
    // 4, 2).
    CVector3 Min(const CVector3& o) const { return {std::min(x, o.x), std::min(y, o.y), std::min(z, o.z)}; }
    CVector3 Max(const CVector3& o) const { return {std::max(x, o.x), std::max(y, o.y), std::max(z, o.z)}; }

    CVector3 operator+(const CVector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    CVector3 operator-(const CVector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    CVector3 operator*(float f) const { return {x * f, y * f, z * f}; }
    bool operator==(const CVector3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const CVector3& o) const { return !(*this == o); }

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

inline CArchive& operator<<(CArchive& ar, const CVector3& v)
{
    return ar << v.x << v.y << v.z;
}
inline CArchive& operator>>(CArchive& ar, CVector3& v)
{
    return ar >> v.x >> v.y >> v.z;
}

} // namespace Engine::Geometry
