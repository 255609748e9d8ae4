#pragma once

#include "Core/math/vec3.h"

#include <algorithm>

namespace Tovk
{

/// An axis-aligned box as its minimum and maximum corners.
struct bbox2
{
    vec3 min;
    vec3 max;

    constexpr bbox2() = default;
    constexpr bbox2(const vec3& lo, const vec3& hi) : min(lo), max(hi) {}

    /// Grows the box to the union of itself and the box c ± h.
    void add(const vec3& c, const vec3& h)
    {
        min = vec3(std::min(min.x, c.x - h.x), std::min(min.y, c.y - h.y), std::min(min.z, c.z - h.z));
        max = vec3(std::max(max.x, c.x + h.x), std::max(max.y, c.y + h.y), std::max(max.z, c.z + h.z));
    }
    /// Grows the box to take the point in.
    void add(const vec3& p) { add(p, vec3()); }

    vec3 centre() const
    {
        return vec3((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f);
    }
    vec3 size() const { return vec3(max.x - min.x, max.y - min.y, max.z - min.z); }
};

static_assert(sizeof(bbox2) == 6 * sizeof(float), "bbox2 must stay six packed floats");

} // namespace Tovk
