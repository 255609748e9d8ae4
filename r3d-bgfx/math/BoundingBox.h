#pragma once

#include "r3d-bgfx/math/Matrix4f.h"
#include "r3d-bgfx/math/Vec3f.h"

namespace r3dBgfx
{

/// Axis-aligned box; min equal to max (within the vector tolerance) counts as empty.
struct BoundingBox
{
    Vec3f min;
    Vec3f max;

    BoundingBox() = default;
    BoundingBox(const Vec3f& boxMin, const Vec3f& boxMax) : min(boxMin), max(boxMax) {}

    bool isEmpty() const { return min == max; }
    void clear() { min = max = Vec3f(); }
    Vec3f getCorner(unsigned index) const;

    /// Replaces the box by the axis-aligned box around it after the affine transform m.
    void transform(const Matrix4f& m);
    /// Grows the box to hold b; true when the box changed.
    bool makeUnion(const BoundingBox& b);
};

} // namespace r3dBgfx
