/*
 * Decodes BC1, BC2 and BC3 on the CPU. After the size check the format picks a block size and a
 * per-block lambda, which forEachBlock runs over the input, storing the clipped result. The three
 * formats share one colour decoder; BC2 and BC3 blocks are 16 bytes, alpha half first, colour half
 * second.
 */
#include "Platform/bgfx/decode/DecodeBc.h"

#include "Platform/bgfx/decode/DecodeBlocks.h"

namespace bgfx::decode
{
namespace
{

constexpr size_t kColourBlockSize = 8;

struct Colour
{
    int r, g, b, a;
};

uint16_t readLe16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

uint32_t readLe32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// 5 and 6 bits widen to 8 by repeating their top bits, so 0 stays 0 and the maximum becomes 255.
Colour expand565(uint16_t v)
{
    const int r = (v >> 11) & 0x1F, g = (v >> 5) & 0x3F, b = v & 0x1F;
    return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2), 255};
}

// Weighted mean with truncating division and alpha fixed at 255: channel values 255 and 0 give 170
// at weights 2 and 1, 85 at 1 and 2, and 127 at 1 and 1.
Colour mix(const Colour& a, int wa, const Colour& b, int wb)
{
    const int sum = wa + wb;
    return {(a.r * wa + b.r * wb) / sum, (a.g * wa + b.g * wb) / sum, (a.b * wa + b.b * wb) / sum, 255};
}

/// The colour half of every BC block. BC1 with colour0 <= colour1 has three colours and a
/// transparent black; BC2 and BC3 always use four.
void decodeColours(const uint8_t* block, bool allowPunchThrough, Block4x4& out)
{
    const uint16_t c0 = readLe16(block), c1 = readLe16(block + 2);
    Colour palette[4] = {expand565(c0), expand565(c1), {}, {}};
    // The raw 565 words are compared, not the widened colours. Equal words in BC1 take the
    // three-colour branch, where index 3 is transparent.
    if (c0 > c1 || !allowPunchThrough)
    {
        palette[2] = mix(palette[0], 2, palette[1], 1);
        palette[3] = mix(palette[0], 1, palette[1], 2);
    }
    else
    {
        palette[2] = mix(palette[0], 1, palette[1], 1);
        palette[3] = {0, 0, 0, 0};
    }
    const uint32_t indices = readLe32(block + 4);
    for (int i = 0; i < 16; ++i)
    {
        // Texel 0 sits in the lowest two bits; texel 5 uses bits 10-11.
        const Colour& c = palette[(indices >> (2 * i)) & 3];
        out[i] = {uint8_t(c.b), uint8_t(c.g), uint8_t(c.r), uint8_t(c.a)};
    }
}

/// BC2: sixteen 4-bit alphas, widened by repeating the nibble.
void decodeExplicitAlpha(const uint8_t* block, Block4x4& out)
{
    for (int i = 0; i < 16; ++i)
    {
        // The low nibble comes first: byte 0 holds texel 0 in bits 0-3 and texel 1 in bits 4-7.
        const int nibble = (block[i / 2] >> (4 * (i & 1))) & 0xF;
        out[i][3] = uint8_t(nibble * 17);
    }
}

/// BC3: two end points and 3-bit indices; a0 > a1 gives eight interpolated levels, otherwise
/// six plus 0 and 255.
void decodeInterpolatedAlpha(const uint8_t* block, Block4x4& out)
{
    const int a0 = block[0], a1 = block[1];
    int levels[8] = {a0, a1};
    // With a0 = 240 and a1 = 100, levels[2] is (6 * 240 + 100) / 7 = 220 and levels[7] is (240 + 6
    // * 100) / 7 = 120.
    if (a0 > a1)
        for (int i = 1; i < 7; ++i)
            levels[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    else
    {
        // With a0 = 50 and a1 = 100, levels[2] to levels[5] become 60, 70, 80 and 90.
        for (int i = 1; i < 5; ++i)
            levels[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        levels[6] = 0;
        levels[7] = 255;
    }
    // The 48 index bits are joined into one little-endian number because an index can straddle two
    // bytes: texel 5 uses bits 15-17, taken from block[3] and block[4].
    uint64_t indices = 0;
    for (int i = 0; i < 6; ++i)
        indices |= uint64_t(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        out[i][3] = uint8_t(levels[(indices >> (3 * i)) & 7]);
}

} // namespace

bool decodeBc(TextureFormat::Enum format, uint32_t width, uint32_t height, const uint8_t* blocks, size_t size,
              uint8_t* bgra)
{
    // forEachBlock takes no input size, so this check is what bounds its reads.
    if (!hasWholeImage(format, width, height, size))
        return false;
    switch (format)
    {
    case TextureFormat::BC1:
        forEachBlock(width, height, kColourBlockSize, blocks, bgra,
                     [](const uint8_t* block, Block4x4& out) { decodeColours(block, true, out); });
        return true;
    case TextureFormat::BC2:
        forEachBlock(width, height, 2 * kColourBlockSize, blocks, bgra,
                     [](const uint8_t* block, Block4x4& out)
                     {
                         // Colour has to come first: decodeColours writes whole texels with alpha
                         // 255, and the alpha pass then replaces that byte. In the other order the
                         // decoded alpha would be lost.
                         decodeColours(block + kColourBlockSize, false, out);
                         decodeExplicitAlpha(block, out);
                     });
        return true;
    case TextureFormat::BC3:
        forEachBlock(width, height, 2 * kColourBlockSize, blocks, bgra,
                     [](const uint8_t* block, Block4x4& out)
                     {
                         decodeColours(block + kColourBlockSize, false, out);
                         decodeInterpolatedAlpha(block, out);
                     });
        return true;
    default:
        return false;
    }
}

} // namespace bgfx::decode
