#pragma once
// An RGBA colour of four floats in [0, 1], with packing and hue-saturation-lightness conversions.

#include <cstdint>

namespace Engine
{

class CColor
{
public:
    CColor() = default;
    CColor(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}

    /// Bytes 0..3 (lowest first) are red, green, blue, alpha.
    void FromDWord(uint32_t value);
    uint32_t GetDWord() const;
    /// Clamps every component into [0, 1].
    void Validate();

    void GetHSL(float& h, float& l, float& s) const;
    /// Sets red, green and blue; alpha stays. A hue outside [0, 1) leaves the colour unchanged.
    void FromHSL(float h, float s, float l);

    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

} // namespace Engine
