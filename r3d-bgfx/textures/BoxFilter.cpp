/*
 * Builds an image's mip chain in one buffer, each level computed from the one before it.
 * buildChain walks the levels and checks the room left, and halve does the averaging, choosing a
 * block or a pair by which sides are still longer than 1.
 */
#include "r3d-bgfx/textures/BoxFilter.h"

#include <cstring>

namespace r3dBgfx
{

void BoxFilter::halve(const uint8_t* src, uint32_t width, uint32_t height, uint32_t channels, uint8_t* dst)
{
    const uint32_t nextWidth = nextSize(width);
    const uint32_t nextHeight = nextSize(height);
    const size_t pitch = size_t(width) * channels;
    if (width > 1 && height > 1)
    {
        for (uint32_t y = 0; y < nextHeight; ++y)
        {
            // Two source rows go into one target row. With an odd side the last row or column is
            // left out: a width of 5 gives 2 texels from columns 0 to 3.
            const uint8_t* row0 = src + size_t(y) * 2 * pitch;
            const uint8_t* row1 = row0 + pitch;
            for (uint32_t x = 0; x < nextWidth; ++x)
                for (uint32_t c = 0; c < channels; ++c)
                {
                    const size_t left = size_t(x) * 2 * channels + c;
                    // Adding 2 before the shift rounds to nearest: 1, 2, 2, 2 sum to 7 and give 9
                    // >> 2 = 2. Four times 255 still gives 255.
                    const unsigned sum =
                        row0[left] + row0[left + channels] + row1[left] + row1[left + channels];
                    *dst++ = uint8_t((sum + 2) >> 2);
                }
        }
        return;
    }
    if (width > 1)
    {
        for (uint32_t x = 0; x < nextWidth; ++x)
            for (uint32_t c = 0; c < channels; ++c)
            {
                const size_t left = size_t(x) * 2 * channels + c;
                *dst++ = uint8_t((src[left] + src[left + channels] + 1) >> 1);
            }
        return;
    }
    if (height > 1)
    {
        // One texel per row: the neighbours are a row apart.
        for (uint32_t y = 0; y < nextHeight; ++y)
            for (uint32_t c = 0; c < channels; ++c)
            {
                const size_t top = size_t(y) * 2 * pitch + c;
                *dst++ = uint8_t((src[top] + src[top + pitch] + 1) >> 1);
            }
        return;
    }
    std::memcpy(dst, src, channels);
}

size_t BoxFilter::buildChain(uint8_t* chain, size_t capacity, uint32_t width, uint32_t height,
                             uint32_t channels, uint32_t levels)
{
    size_t levelBytes = size_t(width) * height * channels;
    if (levelBytes > capacity)
        return 0;
    size_t written = levelBytes;
    uint8_t* level = chain;
    for (uint32_t mip = 1; mip < levels; ++mip)
    {
        const uint32_t nextWidth = nextSize(width);
        const uint32_t nextHeight = nextSize(height);
        const size_t nextBytes = size_t(nextWidth) * nextHeight * channels;
        // written never passes capacity, so the subtraction cannot wrap. A 4 x 2 image of 4
        // channels takes 32 + 8 + 4 = 44 bytes; with a capacity of 43 the last level is dropped
        // and 40 is returned.
        if (nextBytes > capacity - written)
            break;
        uint8_t* next = level + levelBytes;
        halve(level, width, height, channels, next);
        written += nextBytes;
        level = next;
        levelBytes = nextBytes;
        width = nextWidth;
        height = nextHeight;
    }
    return written;
}

} // namespace r3dBgfx
