/*
 * Builds planes with a unit normal and an offset in the same scale, so that distToPoint yields
 * real distances.
 */
#include "r3d-bgfx/math/Plane.h"

namespace r3dBgfx
{

Plane::Plane(const Vec3f& a, const Vec3f& b, const Vec3f& c)
{
    normal = (b - a).cross(c - a);
    normal.normalize();
    dist = -normal.dot(a);
}

Plane::Plane(float a, float b, float c, float d)
{
    normal = Vec3f(a, b, c);
    const float invLen = 1.0f / normal.length();
    normal *= invLen;
    dist = d * invLen;
}

} // namespace r3dBgfx
