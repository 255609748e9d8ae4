/*
 * Draws the gem and the star without an image file. Each is a polygon in the unit square that is
 * sampled into a coverage mask, passed through the same outlining as the letters and then tinted.
 * Tinting has to come last, as it relies on the ink being white and the outline black.
 */
#include "cPictureGlyphs.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace
{
constexpr int kSamples = 4; ///< Per axis, for smooth edges.

/// Coverage of a shape given as an inside test over the unit square, y down.
std::vector<uint8_t> cover(int size, const std::function<bool(float, float)>& inside)
{
    std::vector<uint8_t> mask(size_t(size) * size_t(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    hits += inside((float(x) + (float(sx) + 0.5f) / kSamples) / float(size),
                                   (float(y) + (float(sy) + 0.5f) / kSamples) / float(size));
            // With 16 samples, 8 hits give 255 * 8 / 16 = 127, and 16 hits give 255.
            mask[size_t(y) * size_t(size) + size_t(x)] = uint8_t(255 * hits / (kSamples * kSamples));
        }
    return mask;
}

/// Tints the white ink of an outlined picture, keeping the dark outline.
void tint(cGlyphBitmap& bitmap, float r, float g, float b, float shade(float, float))
{
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x)
        {
            uint8_t* p = bitmap.at(x, y);
            float light = shade(float(x) / float(bitmap.width), float(y) / float(bitmap.height));
            // Red, green and blue are equal before the tint, so red stands for the grey and has to
            // be read before it is overwritten. Black stays black under the multiplication, and
            // alpha is left alone.
            float grey = float(p[0]) / 255.0f * light;
            p[0] = uint8_t(std::clamp(grey * r, 0.0f, 1.0f) * 255.0f);
            p[1] = uint8_t(std::clamp(grey * g, 0.0f, 1.0f) * 255.0f);
            p[2] = uint8_t(std::clamp(grey * b, 0.0f, 1.0f) * 255.0f);
        }
}

bool insidePolygon(float x, float y, const std::vector<std::pair<float, float>>& points)
{
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
    {
        auto [xi, yi] = points[i];
        auto [xj, yj] = points[j];
        // Counts the edges crossed to the right of the point; an odd count is inside. Level edges
        // fail the first test, which also keeps the division from a zero height.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}
} // namespace

namespace PictureGlyphs
{

cGlyphBitmap gem(int size, int outline)
{
    // A cut gem: a flat crown over a pointed pavilion.
    const std::vector<std::pair<float, float>> outlineShape = {
        {0.25f, 0.12f}, {0.75f, 0.12f}, {0.95f, 0.38f}, {0.5f, 0.92f}, {0.05f, 0.38f}};
    std::vector<uint8_t> mask =
        cover(size, [&](float x, float y) { return insidePolygon(x, y, outlineShape); });
    cGlyphBitmap bitmap = cGlyphBitmap::outlined(mask.data(), size, size, outline);
    tint(bitmap, 0.35f, 1.0f, 0.55f,
         [](float x, float y) { return y < 0.42f ? 1.15f : (x < 0.5f ? 0.95f : 0.75f); });
    return bitmap;
}

cGlyphBitmap experience(int size, int outline)
{
    // A five-pointed star.
    std::vector<std::pair<float, float>> star;
    for (int i = 0; i < 10; ++i)
    {
        // Starts at the top, since y runs down, and goes on in steps of 36 degrees between outer
        // and inner corners. The centre at 0.53 makes up for the star's uneven height: its tips
        // reach from 0.05 to about 0.92.
        float angle = float(M_PI) * (float(i) / 5.0f) - float(M_PI) / 2.0f;
        float radius = i % 2 == 0 ? 0.48f : 0.2f;
        star.push_back({0.5f + radius * std::cos(angle), 0.53f + radius * std::sin(angle)});
    }
    std::vector<uint8_t> mask = cover(size, [&](float x, float y) { return insidePolygon(x, y, star); });
    cGlyphBitmap bitmap = cGlyphBitmap::outlined(mask.data(), size, size, outline);
    tint(bitmap, 1.0f, 0.85f, 0.25f, [](float, float y) { return 1.1f - 0.3f * y; });
    return bitmap;
}

} // namespace PictureGlyphs
