#pragma once

#include "Core/math/rgb.h"

namespace Tovk
{

/// A colour as hue (degrees, 0 to below 360), saturation and value (0 to 1).
struct hsv
{
    float h = 0.0f;
    float s = 0.0f;
    float v = 0.0f;

    constexpr hsv() = default;
    constexpr hsv(float h_, float s_, float v_) : h(h_), s(s_), v(v_) {}

    bool operator==(const hsv& o) const = default;
};

static_assert(sizeof(hsv) == 3 * sizeof(float), "hsv must stay three packed floats");

hsv rgb2hsv(const rgb& colour);
/// A saturation of 0 or less comes out as 0.01, so grey keeps a trace of its hue.
rgb hsv2rgb(hsv colour);

} // namespace Tovk
