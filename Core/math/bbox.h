#pragma once

#include "Core/math/vec3.h"

#include <algorithm>

namespace Tovk
{

/// An axis-aligned box as centre ± half-size.
struct bbox
{
    vec3 centre;
    vec3 halfSize;

    constexpr bbox() = default;
    constexpr bbox(const vec3& c, const vec3& h) : centre(c), halfSize(h) {}

    /// Grows the box to the union of itself and the box c ± h.
    void add(const vec3& c, const vec3& h)
    {
        const vec3 lo(std::min(centre.x - halfSize.x, c.x - h.x), std::min(centre.y - halfSize.y, c.y - h.y),
                      std::min(centre.z - halfSize.z, c.z - h.z));
        const vec3 hi(std::max(centre.x + halfSize.x, c.x + h.x), std::max(centre.y + halfSize.y, c.y + h.y),
                      std::max(centre.z + halfSize.z, c.z + h.z));
        centre = (lo + hi) * 0.5f;
        halfSize = (hi - lo) * 0.5f;
    }
};

static_assert(sizeof(bbox) == 6 * sizeof(float), "bbox must stay six packed floats");

} // namespace Tovk
