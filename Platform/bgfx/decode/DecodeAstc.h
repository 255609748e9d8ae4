#pragma once
// Software decoding of ASTC for GPUs without it, through the ASTC codec library.

#include "Platform/bgfx/TextureFormat.h"

#include <cstddef>
#include <cstdint>

namespace bgfx::decode
{

/// Decodes an ASTC4x4, 5x5, 6x5 or 6x6 image (LDR profile) of width x height texels into 8-bit
/// BGRA, width * height * 4 bytes; edge blocks are clipped. The codec works decompression-only
/// on one thread, and its context lives for this call alone. False for another format, a zero
/// size, fewer than getImageSize(format, width, height) input bytes or a codec failure, which
/// is logged; a failed configuration leaves the output untouched.
bool decodeAstc(TextureFormat::Enum format, uint32_t width, uint32_t height, const uint8_t* blocks,
                size_t size, uint8_t* bgra);

} // namespace bgfx::decode
