#pragma once

#include "r3d-bgfx/math/Vec3f.h"

namespace r3dBgfx
{

/// normal . p + dist = 0; points with a positive distance lie on the outer side.
struct Plane
{
    Vec3f normal;
    float dist = 0.0f;

    Plane() = default;
    /// Through three points: normal along (b - a) x (c - a), normalised.
    Plane(const Vec3f& a, const Vec3f& b, const Vec3f& c);
    /// From the coefficients of ax + by + cz + d = 0, normalised by the length of (a, b, c).
    Plane(float a, float b, float c, float d);

    float distToPoint(const Vec3f& p) const { return normal.dot(p) + dist; }
};

} // namespace r3dBgfx
