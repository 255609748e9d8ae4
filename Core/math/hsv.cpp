/*
 * Converts colours between RGB and hue, saturation and value, splitting the hue circle into six
 * sectors of 60 degrees. rgb2hsv finds the sector from the largest channel, and hsv2rgb picks the
 * channel order from it.
 */
#include "Core/math/hsv.h"

#include <algorithm>

namespace Tovk
{

namespace
{
constexpr float kDegreesPerSector = 60.0f;
constexpr float kFullTurn = 360.0f;
// Below this saturation the hue is meaningless and reported as 0.
constexpr float kGreySaturation = 1e-6f;
// What hsv2rgb puts in place of a saturation of 0 or less.
constexpr float kMinSaturation = 0.01f;
} // namespace

hsv rgb2hsv(const rgb& c)
{
    const float v = std::max({c.r, c.g, c.b});
    // Black leaves here, before the division by v.
    if (v <= 0.0f)
        return hsv(0.0f, 0.0f, v);
    const float delta = v - std::min({c.r, c.g, c.b});
    const float s = delta / v;
    if (s <= kGreySaturation)
        return hsv(0.0f, s, v);

    float sector;
    if (c.r == v)
        sector = (c.g - c.b) / delta;
    else if (c.g == v)
        sector = 2.0f + (c.b - c.r) / delta;
    else
        sector = 4.0f + (c.r - c.g) / delta;
    float h = sector * kDegreesPerSector;
    // Reds that lean towards blue come out negative: (1, 0, 0.5) gives sector -0.5, so -30
    // degrees, which becomes 330.
    if (h < 0.0f)
        h += kFullTurn;
    return hsv(h, s, v);
}

rgb hsv2rgb(hsv c)
{
    if (c.h >= kFullTurn)
        c.h = 0.0f;
    if (c.s <= 0.0f)
        c.s = kMinSaturation;
    const float scaled = c.h / kDegreesPerSector;
    const int sector = static_cast<int>(scaled);
    // f is the position within the sector; t rises with it and q falls. Hue 330 with s and v at 1
    // gives sector 5, f 0.5 and q 0.5, so (1, 0, 0.5) again.
    const float f = scaled - static_cast<float>(sector);
    const float p = c.v * (1.0f - c.s);
    const float q = c.v * (1.0f - c.s * f);
    const float t = c.v * (1.0f - c.s * (1.0f - f));
    switch (sector)
    {
    case 0:
        return rgb(c.v, t, p);
    case 1:
        return rgb(q, c.v, p);
    case 2:
        return rgb(p, c.v, t);
    case 3:
        return rgb(p, q, c.v);
    case 4:
        return rgb(t, p, c.v);
    default:
        return rgb(c.v, p, q);
    }
}

} // namespace Tovk
