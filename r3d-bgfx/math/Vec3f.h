#pragma once
// The 3D layer's own vectors: plain floats, kept apart from the engine's math types so that the
// renderer carries no engine headers.

#include <cmath>

namespace r3dBgfx
{

/// Tolerance of vector equality: components within it (inclusive) compare equal.
constexpr float kVecEpsilon = 0.000001f;

struct Vec3f
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3f() = default;
    constexpr Vec3f(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}

    float& operator[](unsigned i) { return (&x)[i]; }
    float operator[](unsigned i) const { return (&x)[i]; }

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    float dot(const Vec3f& v) const { return x * v.x + y * v.y + z * v.z; }
    Vec3f cross(const Vec3f& v) const
    {
        return Vec3f(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
    }

    /// Scales the vector to length 1 in place; a zero vector stays zero.
    void normalize()
    {
        const float len = length();
        if (len > 0.0f)
        {
            const float inv = 1.0f / len;
            x *= inv;
            y *= inv;
            z *= inv;
        }
    }
    Vec3f normalized() const
    {
        Vec3f v = *this;
        v.normalize();
        return v;
    }

    Vec3f& operator+=(const Vec3f& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vec3f& operator-=(const Vec3f& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    Vec3f& operator*=(float f)
    {
        x *= f;
        y *= f;
        z *= f;
        return *this;
    }

    Vec3f operator+(const Vec3f& v) const { return Vec3f(x + v.x, y + v.y, z + v.z); }
    Vec3f operator-(const Vec3f& v) const { return Vec3f(x - v.x, y - v.y, z - v.z); }
    Vec3f operator-() const { return Vec3f(-x, -y, -z); }
    Vec3f operator*(float f) const { return Vec3f(x * f, y * f, z * f); }

    bool operator==(const Vec3f& v) const
    {
        return std::fabs(x - v.x) <= kVecEpsilon && std::fabs(y - v.y) <= kVecEpsilon &&
               std::fabs(z - v.z) <= kVecEpsilon;
    }
    bool operator!=(const Vec3f& v) const { return !(*this == v); }
};

} // namespace r3dBgfx
