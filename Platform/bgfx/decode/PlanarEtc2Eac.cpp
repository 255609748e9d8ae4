/*
 * Rebuilds standard 16-byte blocks by taking one piece from each of three runs in the input, whose
 * starts follow from the block count alone.
 */
#include "Platform/bgfx/decode/PlanarEtc2Eac.h"

#include <cstring>

namespace bgfx::decode
{
namespace
{

constexpr size_t kBlockSize = 16;
constexpr size_t kColourSize = 8;
constexpr size_t kAlphaHeaderSize = 2;
constexpr size_t kAlphaIndexSize = 6;

} // namespace

bool restorePlanarEtc2Eac(const uint8_t* planar, size_t size, uint8_t* standard)
{
    if (size == 0 || size % kBlockSize != 0)
        return false;
    const size_t blocks = size / kBlockSize;
    const uint8_t* colours = planar;
    // For 4 blocks (64 bytes) the colours start at 0, the headers at 32 and the indices at 40,
    // ending at 64.
    const uint8_t* headers = planar + kColourSize * blocks;
    const uint8_t* indices = headers + kAlphaHeaderSize * blocks;
    for (size_t k = 0; k < blocks; ++k)
    {
        uint8_t* out = standard + k * kBlockSize;
        std::memcpy(out, headers + k * kAlphaHeaderSize, kAlphaHeaderSize);
        std::memcpy(out + kAlphaHeaderSize, indices + k * kAlphaIndexSize, kAlphaIndexSize);
        std::memcpy(out + kAlphaHeaderSize + kAlphaIndexSize, colours + k * kColourSize, kColourSize);
    }
    return true;
}

} // namespace bgfx::decode
