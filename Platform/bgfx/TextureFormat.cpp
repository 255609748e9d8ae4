/*
 * Answers what a texture format is and how many bytes an image of it takes, from one constant
 * table indexed by the format number. The rows must stand in the order of the enumeration, because
 * nothing in a row says which format it describes. The size query goes through the record lookup,
 * which turns stray values into the empty record, while the two range tests only compare against
 * the marker entries of the enumeration. The table is constant, so the calls need no setup and no
 * order.
 */
#include "Platform/bgfx/TextureFormat.h"

namespace bgfx
{
namespace
{

// OpenGL ES names, from the core headers and the extensions that define them.
constexpr uint32_t kRgbaS3tcDxt1 = 0x83F1, kRgbaS3tcDxt3 = 0x83F2, kRgbaS3tcDxt5 = 0x83F3;
constexpr uint32_t kSrgbAlphaS3tcDxt1 = 0x8C4D, kSrgbAlphaS3tcDxt3 = 0x8C4E, kSrgbAlphaS3tcDxt5 = 0x8C4F;
// LATC blocks are encoded like BC4 and BC5 but sample as luminance: the channel of BC4 arrives in
// r, g and b, and the second channel of BC5 in alpha, not in green.
constexpr uint32_t kLuminanceLatc1 = 0x8C70, kLuminanceAlphaLatc2 = 0x8C72;
constexpr uint32_t kRgbBptcUnsignedFloat = 0x8E8F, kRgbaBptcUnorm = 0x8E8C, kSrgbAlphaBptcUnorm = 0x8E8D;
constexpr uint32_t kEtc1Rgb8 = 0x8D64;
constexpr uint32_t kRgb8Etc2 = 0x9274, kSrgb8Etc2 = 0x9275;
constexpr uint32_t kRgb8PunchthroughEtc2 = 0x9276, kSrgb8PunchthroughEtc2 = 0x9277;
constexpr uint32_t kRgba8Etc2Eac = 0x9278, kSrgb8Alpha8Etc2Eac = 0x9279;
constexpr uint32_t kRgbPvrtc4 = 0x8C00, kRgbPvrtc2 = 0x8C01, kRgbaPvrtc4 = 0x8C02, kRgbaPvrtc2 = 0x8C03;
// These sRGB names put 2 bits per texel before 4, the linear ones above 4 before 2, so neither set
// follows from the other by a fixed offset.
constexpr uint32_t kSrgbPvrtc2 = 0x8A54, kSrgbPvrtc4 = 0x8A55, kSrgbAlphaPvrtc2 = 0x8A56,
                   kSrgbAlphaPvrtc4 = 0x8A57;
constexpr uint32_t kRgbaPvrtc2V2 = 0x9137, kRgbaPvrtc4V2 = 0x9138;
constexpr uint32_t kSrgbAlphaPvrtc2V2 = 0x93F0, kSrgbAlphaPvrtc4V2 = 0x93F1;
constexpr uint32_t kRgbaAstc4x4 = 0x93B0, kRgbaAstc5x5 = 0x93B2, kRgbaAstc6x5 = 0x93B3, kRgbaAstc6x6 = 0x93B4;
constexpr uint32_t kSrgbAstc4x4 = 0x93D0, kSrgbAstc5x5 = 0x93D2, kSrgbAstc6x5 = 0x93D3, kSrgbAstc6x6 = 0x93D4;

constexpr uint32_t kUnsignedByte = 0x1401, kUnsignedShort = 0x1403, kUnsignedInt = 0x1405, kFloat = 0x1406;
constexpr uint32_t kHalfFloatOes = 0x8D61;
constexpr uint32_t kUnsignedShort565 = 0x8363, kUnsignedShort4444 = 0x8033, kUnsignedShort5551 = 0x8034;
constexpr uint32_t kUnsignedInt2101010Rev = 0x8368, kUnsignedInt10f11f11fRev = 0x8C3B;
constexpr uint32_t kUnsignedInt248 = 0x84FA;

// The BGRA8, RGBA8 and 16-bit packed colour rows use these unsized names as internal format too,
// since core ES 2.0 wants internal format and pixel format to match. RGBA4 and RGB5A1 therefore
// differ only in glType.
constexpr uint32_t kRgb = 0x1907, kRgba = 0x1908, kBgra = 0x80E1, kRed = 0x1903, kRg = 0x8227;
// Used by the R32, RG32 and RGBA32 rows, whose texels are thus unsigned integers and not
// normalised values.
constexpr uint32_t kRedInteger = 0x8D94, kRgInteger = 0x8228, kRgbaInteger = 0x8D99;
constexpr uint32_t kSrgbAlpha = 0x8C42;
constexpr uint32_t kDepthComponent = 0x1902, kDepthStencil = 0x84F9, kStencilIndex = 0x1901;

constexpr uint32_t kR8 = 0x8229, kR16 = 0x822A, kR16F = 0x822D, kR32F = 0x822E, kR32UI = 0x8236;
constexpr uint32_t kRg8 = 0x822B, kRg16 = 0x822C, kRg16F = 0x822F, kRg32F = 0x8230, kRg32UI = 0x823C;
constexpr uint32_t kRgba16 = 0x805B, kRgba16F = 0x881A, kRgba32F = 0x8814, kRgba32UI = 0x8D70;
constexpr uint32_t kRgb10A2 = 0x8059, kR11fG11fB10f = 0x8C3A;
// D24 has 32 bits per texel in its row because its texels are transferred as 32-bit words: 10 x 10
// texels count 400 bytes, not 300.
constexpr uint32_t kDepth16 = 0x81A5, kDepth24 = 0x81A6, kDepth32 = 0x81A7, kDepth24Stencil8 = 0x88F0;
// D16F has no name of its own and repeats the row of D16, unsigned shorts included; D24F likewise
// repeats that of D32F.
constexpr uint32_t kDepth32F = 0x8CAC, kStencil8 = 0x8D48;

// getImageSize leaves early on the zero bitsPerPixel, before the zero block width could become a
// divisor.
constexpr TextureFormatInfo kNone = {0, 0, 0, 0, 0, 0, 0, 0};

constexpr TextureFormatInfo compressed(uint8_t bw, uint8_t bh, uint8_t bytes, uint8_t bpp, uint32_t internal,
                                       uint32_t srgb)
{
    return {bw, bh, bytes, bpp, internal, srgb, 0, 0};
}

// bpp has to be a multiple of 8, since the division drops any remainder: 128 gives 16 bytes per
// texel.
constexpr TextureFormatInfo plain(uint8_t bpp, uint32_t internal, uint32_t srgb, uint32_t format,
                                  uint32_t type)
{
    return {1, 1, static_cast<uint8_t>(bpp / 8), bpp, internal, srgb, format, type};
}

// ASTC sizes per texel are 128 bits over the block's texels, rounded up: 8, 6, 5 and 4.
constexpr TextureFormatInfo kFormats[TextureFormat::Count] = {
    compressed(4, 4, 8, 4, kRgbaS3tcDxt1, kSrgbAlphaS3tcDxt1),
    compressed(4, 4, 16, 8, kRgbaS3tcDxt3, kSrgbAlphaS3tcDxt3),
    compressed(4, 4, 16, 8, kRgbaS3tcDxt5, kSrgbAlphaS3tcDxt5),
    compressed(4, 4, 8, 4, kLuminanceLatc1, 0),
    compressed(4, 4, 16, 8, kLuminanceAlphaLatc2, 0),
    compressed(4, 4, 16, 8, kRgbBptcUnsignedFloat, 0),
    compressed(4, 4, 16, 8, kRgbaBptcUnorm, kSrgbAlphaBptcUnorm),
    compressed(4, 4, 8, 4, kEtc1Rgb8, 0),
    compressed(4, 4, 8, 4, kRgb8Etc2, kSrgb8Etc2),
    compressed(4, 4, 16, 8, kRgba8Etc2Eac, kSrgb8Alpha8Etc2Eac),
    compressed(4, 4, 8, 4, kRgb8PunchthroughEtc2, kSrgb8PunchthroughEtc2),
    compressed(8, 4, 8, 2, kRgbPvrtc2, kSrgbPvrtc2),
    compressed(4, 4, 8, 4, kRgbPvrtc4, kSrgbPvrtc4),
    compressed(8, 4, 8, 2, kRgbaPvrtc2, kSrgbAlphaPvrtc2),
    compressed(4, 4, 8, 4, kRgbaPvrtc4, kSrgbAlphaPvrtc4),
    compressed(8, 4, 8, 2, kRgbaPvrtc2V2, kSrgbAlphaPvrtc2V2),
    compressed(4, 4, 8, 4, kRgbaPvrtc4V2, kSrgbAlphaPvrtc4V2),
    compressed(4, 4, 16, 8, kRgbaAstc4x4, kSrgbAstc4x4),
    compressed(5, 5, 16, 6, kRgbaAstc5x5, kSrgbAstc5x5),
    compressed(6, 5, 16, 5, kRgbaAstc6x5, kSrgbAstc6x5),
    compressed(6, 6, 16, 4, kRgbaAstc6x6, kSrgbAstc6x6),
    kNone,                    // Unknown
    {1, 1, 0, 1, 0, 0, 0, 0}, // R1
    plain(8, kR8, 0, kRed, kUnsignedByte),
    plain(16, kR16, 0, kRed, kUnsignedShort),
    plain(16, kR16F, 0, kRed, kHalfFloatOes),
    plain(32, kR32UI, 0, kRedInteger, kUnsignedInt),
    plain(32, kR32F, 0, kRed, kFloat),
    plain(16, kRg8, 0, kRg, kUnsignedByte),
    plain(32, kRg16, 0, kRg, kUnsignedShort),
    plain(32, kRg16F, 0, kRg, kHalfFloatOes),
    plain(64, kRg32UI, 0, kRgInteger, kUnsignedInt),
    plain(64, kRg32F, 0, kRg, kFloat),
    plain(32, kBgra, 0, kBgra, kUnsignedByte),
    plain(32, kRgba, kSrgbAlpha, kRgba, kUnsignedByte),
    plain(64, kRgba16, 0, kRgba, kUnsignedShort),
    plain(64, kRgba16F, 0, kRgba, kHalfFloatOes),
    plain(128, kRgba32UI, 0, kRgbaInteger, kUnsignedInt),
    plain(128, kRgba32F, 0, kRgba, kFloat),
    plain(16, kRgb, 0, kRgb, kUnsignedShort565),
    plain(16, kRgba, 0, kRgba, kUnsignedShort4444),
    plain(16, kRgba, 0, kRgba, kUnsignedShort5551),
    plain(32, kRgb10A2, 0, kRgba, kUnsignedInt2101010Rev),
    plain(32, kR11fG11fB10f, 0, kRgb, kUnsignedInt10f11f11fRev),
    kNone, // UnknownDepth
    plain(16, kDepth16, 0, kDepthComponent, kUnsignedShort),
    plain(32, kDepth24, 0, kDepthComponent, kUnsignedInt),
    plain(32, kDepth24Stencil8, 0, kDepthStencil, kUnsignedInt248),
    plain(32, kDepth32, 0, kDepthComponent, kUnsignedInt),
    plain(16, kDepth16, 0, kDepthComponent, kUnsignedShort),
    plain(32, kDepth32F, 0, kDepthComponent, kFloat),
    plain(32, kDepth32F, 0, kDepthComponent, kFloat),
    plain(8, kStencil8, 0, kStencilIndex, kUnsignedByte),
};

static_assert(sizeof(kFormats) / sizeof(kFormats[0]) == TextureFormat::Count);

bool isValid(TextureFormat::Enum format)
{
    return format >= 0 && format < TextureFormat::Count;
}

} // namespace

const TextureFormatInfo& getTextureFormatInfo(TextureFormat::Enum format)
{
    // The reference points into the constant table, so callers may keep it.
    return isValid(format) ? kFormats[format] : kFormats[TextureFormat::Unknown];
}

bool isCompressed(TextureFormat::Enum format)
{
    // Holds only while the block formats stay together between BC1 and Unknown.
    return format >= TextureFormat::BC1 && format < TextureFormat::Unknown;
}

bool isDepth(TextureFormat::Enum format)
{
    // The marker itself is excluded, and D0S8 counts as depth although it holds stencil alone.
    return format > TextureFormat::UnknownDepth && format < TextureFormat::Count;
}

size_t getImageSize(TextureFormat::Enum format, uint32_t width, uint32_t height)
{
    const TextureFormatInfo& info = getTextureFormatInfo(format);
    if (info.bitsPerPixel == 0)
        return 0;
    // Rows are not padded to whole bytes: 10 x 3 texels are 30 bits, (30 + 7) / 8 = 4 bytes.
    if (info.blockSize == 0) // R1: rows of bits
        return (size_t(width) * height + 7) / 8;
    // Rounds up to whole blocks, so 10 x 10 texels of BC1 take 3 x 3 blocks of 8 bytes, 72 in all,
    // and a 1 x 1 level still takes 8. Widening to size_t first keeps the sum from wrapping at 32
    // bits where size_t is larger.
    const size_t blocksX = (size_t(width) + info.blockWidth - 1) / info.blockWidth;
    const size_t blocksY = (size_t(height) + info.blockHeight - 1) / info.blockHeight;
    return blocksX * blocksY * info.blockSize;
}

} // namespace bgfx
