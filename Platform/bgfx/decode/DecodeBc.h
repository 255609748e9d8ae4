#pragma once
// Software decoding of the S3TC families for GPUs without them.

#include "Platform/bgfx/TextureFormat.h"

#include <cstddef>
#include <cstdint>

namespace bgfx::decode
{

/// Decodes a BC1, BC2 or BC3 image of width x height texels into 8-bit BGRA, rows in the order
/// of the blocks, width * height * 4 bytes. The edge blocks of sizes that are no multiple of 4
/// are clipped. False, leaving the output untouched, for another format, a zero size or fewer
/// than getImageSize(format, width, height) input bytes.
bool decodeBc(TextureFormat::Enum format, uint32_t width, uint32_t height, const uint8_t* blocks, size_t size,
              uint8_t* bgra);

} // namespace bgfx::decode
