#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/// An RGBA picture, rows from the top.
struct cGlyphBitmap
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; ///< width x height x 4

    cGlyphBitmap() = default;
    cGlyphBitmap(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h) * 4, 0) {}

    uint8_t* at(int x, int y) { return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const uint8_t* at(int x, int y) const { return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    void fill(uint32_t rgba);
    /// Copies `source` with its top-left corner at (x, y).
    void blit(const cGlyphBitmap& source, int x, int y);

    /// White ink from a coverage mask (0..255 per pixel) with a dark outline `outline` pixels wide
    /// around it, so that text reads over any background; the result is larger by the outline on
    /// every side.
    static cGlyphBitmap outlined(const uint8_t* coverage, int width, int height, int outline);
};
