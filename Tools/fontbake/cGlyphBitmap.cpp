/*
 * Works on RGBA pixels of four bytes: `outlined` turns a coverage mask into white ink over a dark
 * rim, and `fill` and `blit` serve to lay such pictures out on larger ones.
 */
#include "cGlyphBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void cGlyphBitmap::fill(uint32_t rgba)
{
    for (size_t i = 0; i < pixels.size(); i += 4)
    {
        // Red sits in the highest byte: 0xFF00FFFF is stored as 255, 0, 255, 255.
        pixels[i] = uint8_t(rgba >> 24);
        pixels[i + 1] = uint8_t(rgba >> 16);
        pixels[i + 2] = uint8_t(rgba >> 8);
        pixels[i + 3] = uint8_t(rgba);
    }
}

void cGlyphBitmap::blit(const cGlyphBitmap& source, int x, int y)
{
    // Rows are copied with their alpha, without blending or clipping, so the source must fit
    // inside this bitmap.
    for (int row = 0; row < source.height; ++row)
        std::memcpy(at(x, y + row), source.at(0, row), size_t(source.width) * 4);
}

cGlyphBitmap cGlyphBitmap::outlined(const uint8_t* coverage, int width, int height, int outline)
{
    cGlyphBitmap result(width + 2 * outline, height + 2 * outline);
    auto ink = [&](int x, int y) -> int
    {
        x -= outline;
        y -= outline;
        return x < 0 || y < 0 || x >= width || y >= height ? 0
                                                           : coverage[size_t(y) * size_t(width) + size_t(x)];
    };
    for (int y = 0; y < result.height; ++y)
        for (int x = 0; x < result.width; ++x)
        {
            // The outline's cover is the strongest ink within its radius, softened at the rim.
            float edge = 0.0f;
            for (int dy = -outline; dy <= outline; ++dy)
                for (int dx = -outline; dx <= outline; ++dx)
                {
                    float distance = std::sqrt(float(dx * dx + dy * dy));
                    // With outline 2 the weight is 1 up to a distance of 1.5, 0.5 at 2 and 0 from
                    // 2.5 on.
                    float weight = std::clamp(float(outline) + 0.5f - distance, 0.0f, 1.0f);
                    edge = std::max(edge, weight * float(ink(x + dx, y + dy)) / 255.0f);
                }
            float fill = float(ink(x, y)) / 255.0f;
            float alpha = std::max(fill, edge);
            // Ink and rim share one alpha; the grey is the ink's part of it, and a pixel with
            // neither avoids a division by zero.
            uint8_t grey = uint8_t(std::lround(255.0f * (alpha > 0.0f ? fill / alpha : 0.0f)));
            uint8_t* p = result.at(x, y);
            p[0] = p[1] = p[2] = grey;
            p[3] = uint8_t(std::lround(255.0f * alpha));
        }
    return result;
}
