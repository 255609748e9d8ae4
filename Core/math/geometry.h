#pragma once

#include "Core/math/vec2.h"
#include "Core/math/vec3.h"

namespace Tovk
{

/// Distance from p to the ray origin + dir·s, s ≥ 0; dir must be unit length. Points behind the
/// origin measure to the origin.
float RayPointDist(const vec3& origin, const vec3& dir, const vec3& p);

/// Distance between the ray origin + dir·s (s ≥ 0, dir unit length) and the segment a–b.
float RayLineDist(const vec3& origin, const vec3& dir, const vec3& a, const vec3& b);

/// Distance from p to the segment a–b in the plane; the segment's nearest point goes to closest
/// when it is given.
float PointLineDist(const vec2& p, const vec2& a, const vec2& b, vec2* closest = nullptr);

/// The closest points of the infinite lines p1–p2 and p3–p4, as p1 + mua·(p2 − p1) and
/// p3 + mub·(p4 − p3). False for a degenerate line or parallel lines, leaving mua and mub untouched.
bool LineLineIntersect(const vec3& p1, const vec3& p2, const vec3& p3, const vec3& p4, float* mua,
                       float* mub);

/// Whether the segment from origin to origin + dir reaches the box min–max.
bool RayBoxTest(const vec3& origin, const vec3& dir, const vec3& min, const vec3& max);

} // namespace Tovk
