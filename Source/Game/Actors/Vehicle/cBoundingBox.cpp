/*
 * Encloses a transformed box in a new axis-aligned one by sending its eight corners through the
 * transform and keeping the smallest and largest coordinate on each axis.
 */
#include "Game/Actors/Vehicle/cBoundingBox.h"

#include <algorithm>

namespace
{
constexpr float kStartMin = 100000.0f;
constexpr float kStartMax = -100000.0f;
} // namespace

void cBoundingBox::getTransformed(const btTransform& transform, Tovk::vec3& outMin, Tovk::vec3& outMax) const
{
    outMin = Tovk::vec3(kStartMin, kStartMin, kStartMin);
    outMax = Tovk::vec3(kStartMax, kStartMax, kStartMax);
    for (int corner = 0; corner < 8; ++corner)
    {
        // Bits 0, 1 and 2 of the counter choose max over min for x, y and z: corner 5 is max x,
        // min y, max z.
        const btVector3 local((corner & 1) ? mMax.x : mMin.x, (corner & 2) ? mMax.y : mMin.y,
                              (corner & 4) ? mMax.z : mMin.z);
        const btVector3 p = transform * local;
        outMin = Tovk::vec3(std::min(outMin.x, float(p.x())), std::min(outMin.y, float(p.y())),
                            std::min(outMin.z, float(p.z())));
        outMax = Tovk::vec3(std::max(outMax.x, float(p.x())), std::max(outMax.y, float(p.y())),
                            std::max(outMax.z, float(p.z())));
    }
}
