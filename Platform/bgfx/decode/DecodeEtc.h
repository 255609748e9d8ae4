#pragma once
// Software decoding of the ETC family for GPUs without it.

#include "Platform/bgfx/TextureFormat.h"

#include <cstddef>
#include <cstdint>

namespace bgfx::decode
{

/// Decodes an ETC1, ETC2, ETC2A (ETC2 colour with EAC alpha, alpha block first) or ETC2A1 image
/// of width x height texels into 8-bit BGRA, rows in the order of the blocks, width * height * 4
/// bytes; edge blocks are clipped. ETC2 colour blocks use the individual, differential, T, H and
/// planar modes. False, leaving the output untouched, for another format, a zero size or fewer
/// than getImageSize(format, width, height) input bytes.
bool decodeEtc(TextureFormat::Enum format, uint32_t width, uint32_t height, const uint8_t* blocks,
               size_t size, uint8_t* bgra);

} // namespace bgfx::decode
