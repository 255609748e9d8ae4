/*
 * Holds 2D points and directions as two public floats. Arithmetic returns new vectors, while
 * Normalize and Rotate change the object itself. The archive operators write and read x before y,
 * and both must keep that order to match.
 */
#pragma once
// A 2-component float vector of the particle library.

#include "particles/Engine/CArchive.h"

#include <algorithm>
#include <cmath>

namespace Engine::Geometry
{

struct CVector2
{
    CVector2() = default;
    CVector2(float vx, float vy) : x(vx), y(vy) {}

    float GetLength() const { return std::sqrt(x * x + y * y); }
    float GetDistanceSquared(const CVector2& o) const
    {
        return (x - o.x) * (x - o.x) + (y - o.y) * (y - o.y);
    }
    float GetDistance(const CVector2& o) const { return std::sqrt(GetDistanceSquared(o)); }
    /// Makes the vector unit length; a zero vector stays zero. Returns the old length.
    float Normalize()
    {
        const float length = GetLength();
        // Dividing by a zero length would turn both components into NaN.
        if (length > 0.0f)
            x /= length, y /= length;
        return length;
    }
    /// Turns counter-clockwise by `angle` radians.
    void Rotate(float angle)
    {
        const float c = std::cos(angle), s = std::sin(angle);
        // Both lines need the old x, so the new one waits in rx; (1, 0) turned by half pi gives
        // about (0, 1).
        const float rx = x * c - y * s;
        y = x * s + y * c;
        x = rx;
    }
    CVector2 Middle(const CVector2& o) const { return {(x + o.x) * 0.5f, (y + o.y) * 0.5f}; }
    // t is not clamped: 0 gives this vector, 2 lies as far again beyond o.
    CVector2 Lerp(const CVector2& o, float t) const { return {x + (o.x - x) * t, y + (o.y - y) * t}; }
    CVector2 Min(const CVector2& o) const { return {std::min(x, o.x), std::min(y, o.y)}; }
    CVector2 Max(const CVector2& o) const { return {std::max(x, o.x), std::max(y, o.y)}; }

    CVector2 operator+(const CVector2& o) const { return {x + o.x, y + o.y}; }
    CVector2 operator-(const CVector2& o) const { return {x - o.x, y - o.y}; }
    CVector2 operator*(float f) const { return {x * f, y * f}; }
    // Compares exactly, without a tolerance for rounding.
    bool operator==(const CVector2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const CVector2& o) const { return !(*this == o); }

    float x = 0.0f;
    float y = 0.0f;
};

inline CArchive& operator<<(CArchive& ar, const CVector2& v)
{
    return ar << v.x << v.y;
}
inline CArchive& operator>>(CArchive& ar, CVector2& v)
{
    return ar >> v.x >> v.y;
}

} // namespace Engine::Geometry
