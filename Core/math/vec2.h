#pragma once

#include <cmath>

namespace Tovk
{

/// A point or direction in 2D; a plain record of two floats.
struct vec2
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr vec2() = default;
    constexpr vec2(float x_, float y_) : x(x_), y(y_) {}

    float length() const { return std::sqrt(x * x + y * y); }
    /// Scales the vector to unit length and returns the length it had; a zero vector is the caller's to
    /// avoid.
    float normalize()
    {
        const float len = length();
        x /= len;
        y /= len;
        return len;
    }
    float dot(const vec2& o) const { return x * o.x + y * o.y; }

    vec2& operator+=(const vec2& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    vec2& operator-=(const vec2& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    vec2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    vec2& operator/=(float s)
    {
        x /= s;
        y /= s;
        return *this;
    }
    vec2 operator-() const { return {-x, -y}; }
    bool operator==(const vec2& o) const = default;
};

static_assert(sizeof(vec2) == 2 * sizeof(float), "vec2 must stay two packed floats");

inline vec2 operator+(vec2 a, const vec2& b)
{
    return a += b;
}
inline vec2 operator-(vec2 a, const vec2& b)
{
    return a -= b;
}
inline vec2 operator*(vec2 a, float s)
{
    return a *= s;
}
inline vec2 operator*(float s, vec2 a)
{
    return a *= s;
}
inline vec2 operator/(vec2 a, float s)
{
    return a /= s;
}

} // namespace Tovk
