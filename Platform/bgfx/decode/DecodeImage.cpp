/*
 * Maps a texture format to the decoder of its family and forwards the arguments unchanged. Both
 * public functions use the same lookup, so a format counts as decodable exactly when decodeImage
 * has a function to call for it.
 */
#include "Platform/bgfx/decode/DecodeImage.h"

#include "Platform/bgfx/decode/DecodeAstc.h"
#include "Platform/bgfx/decode/DecodeBc.h"
#include "Platform/bgfx/decode/DecodeEtc.h"

namespace bgfx::decode
{
namespace
{

using DecodeFn = bool (*)(TextureFormat::Enum, uint32_t, uint32_t, const uint8_t*, size_t, uint8_t*);

// A null result means no decoder. The decoders are called through one pointer type, so a new one
// must have the same signature.
DecodeFn decoderOf(TextureFormat::Enum format)
{
    switch (format)
    {
    case TextureFormat::BC1:
    case TextureFormat::BC2:
    case TextureFormat::BC3:
        return decodeBc;
    case TextureFormat::ETC1:
    case TextureFormat::ETC2:
    case TextureFormat::ETC2A:
    case TextureFormat::ETC2A1:
        return decodeEtc;
    case TextureFormat::ASTC4x4:
    case TextureFormat::ASTC5x5:
    case TextureFormat::ASTC6x5:
    case TextureFormat::ASTC6x6:
        return decodeAstc;
    default:
        return nullptr;
    }
}

} // namespace

bool canDecode(TextureFormat::Enum format)
{
    return decoderOf(format) != nullptr;
}

bool decodeImage(TextureFormat::Enum format, uint32_t width, uint32_t height, const uint8_t* blocks,
                 size_t size, uint8_t* bgra)
{
    const DecodeFn decode = decoderOf(format);
    // The null test comes first, so an unsupported format gives false without a call.
    return decode && decode(format, width, height, blocks, size, bgra);
}

} // namespace bgfx::decode
