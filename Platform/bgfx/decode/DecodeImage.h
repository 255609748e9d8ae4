#pragma once
// The software decode path for compressed formats the GPU lacks.

#include "Platform/bgfx/TextureFormat.h"

#include <cstddef>
#include <cstdint>

namespace bgfx::decode
{

/// True for the formats decodeImage can decode: BC1-3, ETC1, ETC2, ETC2A, ETC2A1 and ASTC.
bool canDecode(TextureFormat::Enum format);

/// Decodes one level into 8-bit BGRA (width * height * 4 bytes) with the decoder of its family.
/// False for a format without a decoder and for the failures of the family's decoder.
bool decodeImage(TextureFormat::Enum format, uint32_t width, uint32_t height, const uint8_t* blocks,
                 size_t size, uint8_t* bgra);

} // namespace bgfx::decode
