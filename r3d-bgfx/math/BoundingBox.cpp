#include "r3d-bgfx/math/BoundingBox.h"

namespace r3dBgfx
{

Vec3f BoundingBox::getCorner(unsigned index) const
{
    return Vec3f((index & 1) ? max.x : min.x, (index & 2) ? max.y : min.y, (index & 4) ? max.z : min.z);
}

void BoundingBox::transform(const Matrix4f& m)
{
    // Each output axis is the translation plus, per input axis, the smaller and the larger of the
    // two scaled extents; no corner has to be transformed.
    Vec3f newMin(m.x[12], m.x[13], m.x[14]);
    Vec3f newMax = newMin;
    for (unsigned i = 0; i < 3; ++i)
    {
        for (unsigned j = 0; j < 3; ++j)
        {
            const float e = m.at(j, i);
            const float a = e * min[j];
            const float b = e * max[j];
            if (a < b)
            {
                newMin[i] += a;
                newMax[i] += b;
            }
            else
            {
                newMin[i] += b;
                newMax[i] += a;
            }
        }
    }
    min = newMin;
    max = newMax;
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
