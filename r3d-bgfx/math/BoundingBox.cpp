#include "r3d-bgfx/math/BoundingBox.h"

#include "r3d-bgfx/math/Lane4.h"

namespace r3dBgfx
{

Vec3f BoundingBox::getCorner(unsigned index) const
{
    return Vec3f((index & 1) ? max.x : min.x, (index & 2) ? max.y : min.y, (index & 4) ? max.z : min.z);
}

void BoundingBox::transform(const Matrix4f& m)
{
    // Each output axis is the translation plus, per input axis, the smaller and the larger of the
    // two scaled extents; no corner has to be transformed. The three output axes are the lanes of a
    // column of m, summed in the same order an axis at a time would; the choice of the smaller one is
    // the same comparison, made without a branch that a box turning from frame to frame mispredicts.
    Lane4 newMin = loadLane4(m.x + 12);
    Lane4 newMax = newMin;
    for (unsigned j = 0; j < 3; ++j)
    {
        const Lane4 column = loadLane4(m.x + 4 * j);
        const Lane4 a = column * min[j];
        const Lane4 b = column * max[j];
        const Bits4 aSmaller = a < b;
        newMin += aSmaller ? a : b;
        newMax += aSmaller ? b : a;
    }
    min = Vec3f(newMin[0], newMin[1], newMin[2]);
    max = Vec3f(newMax[0], newMax[1], newMax[2]);
}

bool BoundingBox::makeUnion(const BoundingBox& b)
{
    if (isEmpty())
    {
        *this = b;
        return true;
    }
    if (b.isEmpty())
        return false;

    bool changed = false;
    for (unsigned i = 0; i < 3; ++i)
    {
        if (b.min[i] < min[i])
        {
            min[i] = b.min[i];
            changed = true;
        }
        if (b.max[i] > max[i])
        {
            max[i] = b.max[i];
            changed = true;
        }
    }
    return changed;
}

} // namespace r3dBgfx
