#pragma once

#include "r3d-bgfx/math/Vec3f.h"

namespace r3dBgfx
{

/// Whether the segment from origin to origin + direction meets the box [min, max]: the slab test
/// of the infinite ray, and the segment's own box overlapping it strictly on every axis.
bool rayAABBIntersection(const Vec3f& origin, const Vec3f& direction, const Vec3f& min, const Vec3f& max);

/// Moeller-Trumbore without back-face culling, limited to the segment from origin to
/// origin + direction; point gets the hit.
bool rayTriangleIntersection(const Vec3f& origin, const Vec3f& direction, const Vec3f& vert0,
                             const Vec3f& vert1, const Vec3f& vert2, Vec3f& point);

} // namespace r3dBgfx
