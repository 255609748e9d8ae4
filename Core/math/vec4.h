/*
 * Gives four packed floats component-wise arithmetic; the binary operators take the left operand
 * by value and apply the compound form to that copy.
 */
#pragma once

#include "Core/math/vec3.h"

namespace Tovk
{

/// Four floats: a homogeneous point, a plane or any 4-lane value.
struct vec4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // Starts at 0, unlike the w of quat, so a homogeneous point needs its 1 set explicitly.
    float w = 0.0f;

    constexpr vec4() = default;
    constexpr vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr vec4(const vec3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    // Drops w without dividing by it: (2, 4, 6, 2) gives (2, 4, 6), not (1, 2, 3).
    vec3 xyz() const { return {x, y, z}; }
    float dot(const vec4& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }

    vec4& operator+=(const vec4& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    vec4& operator-=(const vec4& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    vec4& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    bool operator==(const vec4& o) const = default;
};

static_assert(sizeof(vec4) == 4 * sizeof(float), "vec4 must stay four packed floats");

inline vec4 operator+(vec4 a, const vec4& b)
{
    return a += b;
}
inline vec4 operator-(vec4 a, const vec4& b)
{
    return a -= b;
}
inline vec4 operator*(vec4 a, float s)
{
    return a *= s;
}

} // namespace Tovk
