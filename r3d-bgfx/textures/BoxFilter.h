#pragma once

#include <cstddef>
#include <cstdint>

namespace r3dBgfx
{

/// Builds the smaller levels of an 8-bit image by averaging: each texel of the next level is
/// the rounded mean of a 2 x 2 block, or of two neighbours once one side is down to 1.
class BoxFilter
{
public:
    /// Side of the next level: half, at least 1.
    static uint32_t nextSize(uint32_t size) { return size > 1 ? size / 2 : 1; }

    /// Writes the level after src (width x height texels of channels bytes, rows packed) to dst,
    /// which holds nextSize(width) x nextSize(height) texels. A 1 x 1 source is copied.
    static void halve(const uint8_t* src, uint32_t width, uint32_t height, uint32_t channels, uint8_t* dst);

    /// With level 0 at the start of chain, appends levels 1 to levels - 1, each right after the one
    /// before. Stops before a level that would pass capacity. Returns the bytes the levels written
    /// so far take, level 0 included.
    static size_t buildChain(uint8_t* chain, size_t capacity, uint32_t width, uint32_t height,
                             uint32_t channels, uint32_t levels);
};

} // namespace r3dBgfx
