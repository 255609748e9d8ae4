#pragma once
// The texture formats of the graphics layer. Their numbers are stored in pipelines, textures and
// capability tables, so they never change.

#include <cstddef>
#include <cstdint>

namespace bgfx
{

struct TextureFormat
{
    enum Enum
    {
        BC1,     ///< DXT1, 4 bits per texel
        BC2,     ///< DXT3
        BC3,     ///< DXT5
        BC4,     ///< one channel
        BC5,     ///< two channels
        BC6H,    ///< half-float RGB
        BC7,     ///< RGBA
        ETC1,    ///< RGB, 4 bits per texel
        ETC2,    ///< RGB
        ETC2A,   ///< RGBA with EAC alpha
        ETC2A1,  ///< RGB with one-bit alpha
        PTC12,   ///< PVRTC1 RGB, 2 bits per texel
        PTC14,   ///< PVRTC1 RGB, 4 bits per texel
        PTC12A,  ///< PVRTC1 RGBA, 2 bits per texel
        PTC14A,  ///< PVRTC1 RGBA, 4 bits per texel
        PTC22,   ///< PVRTC2 RGBA, 2 bits per texel
        PTC24,   ///< PVRTC2 RGBA, 4 bits per texel
        ASTC4x4, ///< 16-byte blocks of 4 x 4 texels
        ASTC5x5,
        ASTC6x5,
        ASTC6x6,

        Unknown, // ends the compressed range

        R1,
        R8,
        R16,
        R16F,
        R32,
        R32F,
        RG8,
        RG16,
        RG16F,
        RG32,
        RG32F,
        BGRA8,
        RGBA8,
        RGBA16,
        RGBA16F,
        RGBA32,
        RGBA32F,
        R5G6B5,
        RGBA4,
        RGB5A1,
        RGB10A2,
        R11G11B10F,

        UnknownDepth, // begins the depth range

        D16,
        D24,
        D24S8,
        D32,
        D16F,
        D24F,
        D32F,
        D0S8,

        Count
    };
};

/// What the layer knows of one format: its block shape and size and how OpenGL ES names it.
/// Uncompressed formats are 1 x 1 blocks of bitsPerPixel / 8 bytes. A GL value of 0 means ES
/// has no name for it.
struct TextureFormatInfo
{
    uint8_t blockWidth;        ///< texels
    uint8_t blockHeight;       ///< texels
    uint8_t blockSize;         ///< bytes per block; 0 for R1, which packs 8 texels a byte
    uint8_t bitsPerPixel;      ///< rounded up for block sizes that do not divide evenly
    uint32_t glInternalFormat; ///< internal format of glTexImage2D / glCompressedTexImage2D
    uint32_t glSrgbInternalFormat;
    uint32_t glFormat; ///< pixel format of glTexImage2D; 0 for compressed formats
    uint32_t glType;   ///< pixel type of glTexImage2D; 0 for compressed formats
};

/// The record of a format; Unknown's (all zeros) for a value outside the enumeration.
const TextureFormatInfo& getTextureFormatInfo(TextureFormat::Enum format);

/// True for BC1 to ASTC6x6, which are uploaded as blocks.
bool isCompressed(TextureFormat::Enum format);

/// True for D16 to D0S8.
bool isDepth(TextureFormat::Enum format);

/// Bytes of one image of width x height texels: whole blocks for compressed formats, 0 for
/// formats without a size (the two range markers, values outside the enumeration).
size_t getImageSize(TextureFormat::Enum format, uint32_t width, uint32_t height);

} // namespace bgfx
