/*
 * Tests a segment, given as an origin and a direction, against a box or a triangle. Each test
 * first solves for the unbounded ray or line and then limits the result to the segment, so the
 * length of direction counts and normalizing it can change the answer.
 */
#include "r3d-bgfx/scene/RayIntersection.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace r3dBgfx
{

namespace
{
/// Determinants this close to 0 belong to rays parallel to the triangle.
constexpr float kParallelEpsilon = 1e-6f;
} // namespace

bool rayAABBIntersection(const Vec3f& origin, const Vec3f& direction, const Vec3f& min, const Vec3f& max)
{
    // These bound the stretch of the line inside all slabs so far. With origin x 0 and direction x
    // 2, a slab from 4 to 6 gives t 2 to 3.
    float entry = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    for (unsigned axis = 0; axis < 3; ++axis)
    {
        if (direction[axis] == 0.0f)
        {
            // Parallel to this slab: inside it everywhere or nowhere.
            if (origin[axis] < min[axis] || origin[axis] > max[axis])
                return false;
            continue;
        }
        float t0 = (min[axis] - origin[axis]) / direction[axis];
        float t1 = (max[axis] - origin[axis]) / direction[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        entry = std::max(entry, t0);
        exit = std::min(exit, t1);
    }
    // A negative exit puts the box behind the origin; an exit before the entry means the slab
    // intervals share no point.
    if (exit < 0.0f || exit < entry)
        return false;

    // The slabs set no upper limit on t. The box in the example above is entered at t 2, but the
    // segment ends at x 2, so it is rejected here.
    const Vec3f end = origin + direction;
    for (unsigned axis = 0; axis < 3; ++axis)
    {
        const float segMin = std::min(origin[axis], end[axis]);
        const float segMax = std::max(origin[axis], end[axis]);
        if (!(segMin < max[axis] && segMax > min[axis]))
            return false;
    }
    return true;
}

bool rayTriangleIntersection(const Vec3f& origin, const Vec3f& direction, const Vec3f& vert0,
                             const Vec3f& vert1, const Vec3f& vert2, Vec3f& point)
{
    const Vec3f edge1 = vert1 - vert0;
    const Vec3f edge2 = vert2 - vert0;
    const Vec3f p = direction.cross(edge2);
    const float det = edge1.dot(p);
    // This also catches a zero direction and a triangle without area, before the division by det.
    if (det > -kParallelEpsilon && det < kParallelEpsilon)
        return false;
    const float invDet = 1.0f / det;

    const Vec3f s = origin - vert0;
    const float u = s.dot(p) * invDet;
    if (u < 0.0f || u > 1.0f)
        return false;
    const Vec3f q = s.cross(edge1);
    const float v = direction.dot(q) * invDet;
    if (v < 0.0f || u + v > 1.0f)
        return false;

    // Only t from 0 to 1 lies on the segment, which the length check below enforces; point stays
    // untouched on a miss.
    const float t = edge2.dot(q) * invDet;
    const Vec3f hit = origin + direction * t;
    const Vec3f toHit = hit - origin;
    if (toHit.dot(direction) < 0.0f || toHit.length() > direction.length())
        return false;
    point = hit;
    return true;
}

} // namespace r3dBgfx
