#include "particles/Engine/CColor.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

namespace
{
constexpr float kByteMax = 255.0f;
constexpr float kPackScale = 255.5f; ///< Rounds to the nearest byte while keeping 1.0 at 255.
constexpr float kSectors = 6.0f;

uint32_t PackComponent(float value, int shift)
{
    const int byte = std::clamp(static_cast<int>(value * kPackScale), 0, 255);
    return static_cast<uint32_t>(byte) << shift;
}
} // namespace

void CColor::FromDWord(uint32_t value)
{
    r = static_cast<float>(value & 0xFFu) / kByteMax;
    g = static_cast<float>((value >> 8) & 0xFFu) / kByteMax;
    b = static_cast<float>((value >> 16) & 0xFFu) / kByteMax;
    a = static_cast<float>((value >> 24) & 0xFFu) / kByteMax;
}

uint32_t CColor::GetDWord() const
{
    return PackComponent(r, 0) | PackComponent(g, 8) | PackComponent(b, 16) | PackComponent(a, 24);
}

void CColor::Validate()
{
    r = std::clamp(r, 0.0f, 1.0f);
    g = std::clamp(g, 0.0f, 1.0f);
    b = std::clamp(b, 0.0f, 1.0f);
    a = std::clamp(a, 0.0f, 1.0f);
}

void CColor::GetHSL(float& h, float& l, float& s) const
{
    const float high = std::max({r, g, b});
    const float low = std::min({r, g, b});
    const float delta = high - low;
    if (delta == 0.0f)
    {
        h = 0.0f;
        s = 0.0f;
        l = r;
        return;
    }
    if (r == high)
        h = (g - b) / delta;
    else if (g == high)
        h = (b - r) / delta + 2.0f;
    else
        h = (r - g) / delta + 4.0f;
    if (h < 0.0f)
        h += kSectors;
    h /= kSectors;
    l = (high + low) / 2.0f;
    s = delta / (2.0f - (high + low));
}

void CColor::FromHSL(float h, float s, float l)
{
    float q = l + s * (1.0f - l);
    float p = l - s * (1.0f - l);
    if (p < 0.0f)
    {
        p = 0.0f;
        q = 2.0f * l;
    }
    const float scaled = kSectors * h;
    const float whole = std::floor(scaled);
    const float t = scaled - whole;
    const float rise = p + t * (q - p);
    const float fall = q - t * (q - p);
    if (whole < 0.0f || whole > 5.0f)
        return;
    switch (static_cast<int>(whole))
    {
    case 0:
        r = q, g = rise, b = p;
        break;
    case 1:
        r = fall, g = q, b = p;
        break;
    case 2:
        r = p, g = q, b = rise;
        break;
    case 3:
        r = p, g = fall, b = q;
        break;
    case 4:
        r = rise, g = p, b = q;
        break;
    default:
        r = q, g = p, b = fall;
        break;
    }
}

} // namespace Engine
