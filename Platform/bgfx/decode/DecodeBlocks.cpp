/*
 * Bounds the work of the block decoders, with a check of the input size before decoding and a clip
 * for each stored block.
 */
#include "Platform/bgfx/decode/DecodeBlocks.h"

#include <cstring>

namespace bgfx::decode
{

bool hasWholeImage(TextureFormat::Enum format, uint32_t width, uint32_t height, size_t size)
{
    return width > 0 && height > 0 && size >= getImageSize(format, width, height);
}

void storeBlock(const Block4x4& block, uint32_t bx, uint32_t by, uint32_t width, uint32_t height,
                uint8_t* bgra)
{
    // With width 5, block column 1 writes only its texels at x = 0.
    for (uint32_t y = 0; y < 4 && by * 4 + y < height; ++y)
        for (uint32_t x = 0; x < 4 && bx * 4 + x < width; ++x)
        {
            // Widened before multiplying, so with a 64-bit size_t large offsets do not wrap at 32
            // bits.
            const size_t at = (size_t(by * 4 + y) * width + bx * 4 + x) * 4;
            std::memcpy(bgra + at, block[y * 4 + x].data(), 4);
        }
}

} // namespace bgfx::decode
