#pragma once

#include <cmath>

namespace Tovk
{

/// A point or direction in 3D; a plain record of three floats.
struct vec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr vec3() = default;
    constexpr vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    float lengthSquared() const { return x * x + y * y + z * z; }
    /// Scales the vector to unit length and returns the length it had; a zero vector is the caller's to
    /// avoid.
    float normalize()
    {
        const float len = length();
        x /= len;
        y /= len;
        z /= len;
        return len;
    }
    vec3 normalized() const
    {
        vec3 copy = *this;
        copy.normalize();
        return copy;
    }
    float dot(const vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    vec3 cross(const vec3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }

    vec3& operator+=(const vec3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    vec3& operator-=(const vec3& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    vec3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    vec3& operator/=(float s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    vec3 operator-() const { return {-x, -y, -z}; }
    bool operator==(const vec3& o) const = default;
};

static_assert(sizeof(vec3) == 3 * sizeof(float), "vec3 must stay three packed floats");

inline vec3 operator+(vec3 a, const vec3& b)
{
    return a += b;
}
inline vec3 operator-(vec3 a, const vec3& b)
{
    return a -= b;
}
inline vec3 operator*(vec3 a, float s)
{
    return a *= s;
}
inline vec3 operator*(float s, vec3 a)
{
    return a *= s;
}
inline vec3 operator/(vec3 a, float s)
{
    return a /= s;
}

/// a + (b − a)·t per component.
inline vec3 Lerp(const vec3& a, const vec3& b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

} // namespace Tovk
