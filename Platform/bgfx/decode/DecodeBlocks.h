#pragma once
// What the block decoders share: walking an image block by block and writing the texels of a
// decoded block into the clipped image.

#include "Platform/bgfx/TextureFormat.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace bgfx::decode
{

/// One decoded 4 x 4 block, texel (x, y) at [y * 4 + x], each {b, g, r, a}.
using Block4x4 = std::array<std::array<uint8_t, 4>, 16>;

/// True when the image has a size and the input holds all of its blocks.
bool hasWholeImage(TextureFormat::Enum format, uint32_t width, uint32_t height, size_t size);

/// Copies the texels of the block at block column bx, row by that lie inside the image.
void storeBlock(const Block4x4& block, uint32_t bx, uint32_t by, uint32_t width, uint32_t height,
                uint8_t* bgra);

/// Calls decodeOne(const uint8_t* block, Block4x4& out) for every block in order and stores it.
template <typename DecodeOne>
void forEachBlock(uint32_t width, uint32_t height, size_t blockSize, const uint8_t* blocks, uint8_t* bgra,
                  DecodeOne decodeOne)
{
    const uint32_t blocksX = (width + 3) / 4;
    const uint32_t blocksY = (height + 3) / 4;
    Block4x4 texels{};
    for (uint32_t by = 0; by < blocksY; ++by)
        for (uint32_t bx = 0; bx < blocksX; ++bx)
        {
            decodeOne(blocks, texels);
            storeBlock(texels, bx, by, width, height, bgra);
            blocks += blockSize;
        }
}

} // namespace bgfx::decode
