#pragma once

namespace Tovk
{

/// A colour with channels from 0 to 1.
struct rgb
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;

    constexpr rgb() = default;
    constexpr rgb(float r_, float g_, float b_) : r(r_), g(g_), b(b_) {}

    bool operator==(const rgb& o) const = default;
};

static_assert(sizeof(rgb) == 3 * sizeof(float), "rgb must stay three packed floats");

} // namespace Tovk
