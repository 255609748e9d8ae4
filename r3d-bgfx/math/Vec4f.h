/*
 * Four floats for homogeneous coordinates; indexing counts on from &x, so x, y, z and w must stay
 * adjacent and in this order, and an index must be 0 to 3.
 */
#pragma once

#include "r3d-bgfx/math/Vec3f.h"

namespace r3dBgfx
{

struct Vec4f
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vec4f() = default;
    constexpr Vec4f(float vx, float vy, float vz, float vw) : x(vx), y(vy), z(vz), w(vw) {}
    constexpr Vec4f(const Vec3f& v, float vw) : x(v.x), y(v.y), z(v.z), w(vw) {}

    float& operator[](unsigned i) { return (&x)[i]; }
    float operator[](unsigned i) const { return (&x)[i]; }

    Vec3f xyz() const { return Vec3f(x, y, z); }
};

} // namespace r3dBgfx
