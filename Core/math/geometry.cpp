#include "Core/math/geometry.h"

#include <algorithm>
#include <cmath>

namespace Tovk
{

namespace
{

// Below this |1 − (d·u)²| the ray and the segment count as parallel.
constexpr float kParallelDet = 1e-10f;
// A 2D segment shorter than this is its first end point.
constexpr float kMinSegmentLength = 1e-7f;
// Line directions and determinants below this are degenerate for LineLineIntersect.
constexpr float kLineEpsilon = 1e-7f;
// A ray component at or below this magnitude never reaches a face across that axis.
constexpr float kAxisEpsilon = 1e-6f;

/// Squared distance of the ray point s and segment point t, with s clamped to its best value for t.
float raySegmentEdgeTerm(float a01, float b0, float b1, float t, float& s)
{
    s = std::max(0.0f, -(a01 * t + b0));
    return -s * s + t * (t + 2.0f * b1);
}

/// Squared distance with the ray fixed at its origin and t the nearest clamped segment point.
float rayOriginTerm(float b1, float extent)
{
    const float t = std::clamp(-b1, -extent, extent);
    return t * (t + 2.0f * b1);
}

} // namespace

float RayPointDist(const vec3& origin, const vec3& dir, const vec3& p)
{
    const float s = std::max(0.0f, (p - origin).dot(dir));
    return (p - (origin + dir * s)).length();
}

float RayLineDist(const vec3& origin, const vec3& dir, const vec3& a, const vec3& b)
{
    // The segment as centre, unit direction and half-length; s runs along the ray, t along the segment.
    const vec3 centre = (a + b) * 0.5f;
    vec3 u = b - a;
    const float extent = u.normalize() * 0.5f;
    const vec3 diff = origin - centre;
    const float a01 = -dir.dot(u);
    const float b0 = diff.dot(dir);
    const float b1 = -diff.dot(u);
    const float c = diff.lengthSquared();
    const float det = std::fabs(1.0f - a01 * a01);

    float s = 0.0f;
    float term;
    if (det >= kParallelDet)
    {
        s = a01 * b1 - b0;
        float t = a01 * b0 - b1;
        const float extDet = extent * det;
        if (s >= 0.0f)
        {
            if (t < -extDet)
                term = raySegmentEdgeTerm(a01, b0, b1, -extent, s);
            else if (t > extDet)
                term = raySegmentEdgeTerm(a01, b0, b1, extent, s);
            else
            {
                // Interior: both closest points are free.
                s /= det;
                t /= det;
                term = s * (s + a01 * t + 2.0f * b0) + t * (a01 * s + t + 2.0f * b1);
            }
        }
        else if (t <= -extDet)
        {
            s = -(-a01 * extent + b0);
            term = s > 0.0f ? -s * s + extent * (extent - 2.0f * b1) : rayOriginTerm(b1, extent);
        }
        else if (t <= extDet)
            term = rayOriginTerm(b1, extent);
        else
        {
            s = -(a01 * extent + b0);
            term = s > 0.0f ? -s * s + extent * (extent + 2.0f * b1) : rayOriginTerm(b1, extent);
        }
    }
    else
        term = raySegmentEdgeTerm(a01, b0, b1, a01 > 0.0f ? -extent : extent, s);

    // Rounding can leave a tiny negative sum where the two touch.
    return std::sqrt(std::fabs(term + c));
}

float PointLineDist(const vec2& p, const vec2& a, const vec2& b, vec2* closest)
{
    const vec2 ab = b - a;
    const float len = ab.length();
    vec2 nearest = a;
    if (len >= kMinSegmentLength)
    {
        const float k = std::clamp((p - a).dot(ab) / len, 0.0f, len);
        nearest = a + ab / len * k;
    }
    if (closest)
        *closest = nearest;
    return (p - nearest).length();
}

bool LineLineIntersect(const vec3& p1, const vec3& p2, const vec3& p3, const vec3& p4, float* mua, float* mub)
{
    const auto degenerate = [](const vec3& d) {
        return std::fabs(d.x) < kLineEpsilon && std::fabs(d.y) < kLineEpsilon &&
               std::fabs(d.z) < kLineEpsilon;
    };
    const vec3 p13 = p1 - p3;
    const vec3 p43 = p4 - p3;
    const vec3 p21 = p2 - p1;
    if (degenerate(p43) || degenerate(p21))
        return false;

    const float d1343 = p13.dot(p43);
    const float d4321 = p43.dot(p21);
    const float d1321 = p13.dot(p21);
    const float d4343 = p43.dot(p43);
    const float d2121 = p21.dot(p21);
    const float denom = d2121 * d4343 - d4321 * d4321;
    if (std::fabs(denom) < kLineEpsilon)
        return false;
    const float a = (d1343 * d4321 - d1321 * d4343) / denom;
    *mua = a;
    *mub = (d1343 + d4321 * a) / d4343;
    return true;
}

bool RayBoxTest(const vec3& origin, const vec3& dir, const vec3& min, const vec3& max)
{
    const float len = dir.length();
    const vec3 unit = dir / len;
    const float u[3] = {unit.x, unit.y, unit.z};
    const float lo[3] = {min.x, min.y, min.z};
    const float hi[3] = {max.x, max.y, max.z};
    float p[3] = {origin.x, origin.y, origin.z};
    float travelled = 0.0f;

    // Walk the point onto each face it lies outside of, in axis order; the box is reached when the
    // walk stays within the segment's length.
    const auto step = [&](int axis, float face)
    {
        const float k = (face - p[axis]) / u[axis];
        for (int i = 0; i < 3; ++i)
            p[i] += u[i] * k;
        travelled += k;
    };
    for (int axis = 0; axis < 3; ++axis)
    {
        if (p[axis] < lo[axis])
        {
            if (u[axis] <= kAxisEpsilon)
                return false;
            step(axis, lo[axis]);
        }
        if (p[axis] > hi[axis])
        {
            if (u[axis] >= -kAxisEpsilon)
                return false;
            step(axis, hi[axis]);
        }
    }
    return len >= travelled;
}

} // namespace Tovk
