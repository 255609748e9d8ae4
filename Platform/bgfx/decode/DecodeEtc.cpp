/*
 * Decodes ETC1 and ETC2 blocks, with or without alpha, on the CPU. Each 8-byte half is read as one
 * big-endian 64-bit number, so bit 63 is the top of its first byte. decodeColour finds the mode in
 * that number and passes it on to the sub-block, T, H or planar decoder, and these write their
 * texels through put, which clamps the colours. For ETC2A the separate alpha half is decoded after
 * the colour and overwrites its alpha.
 */
#include "Platform/bgfx/decode/DecodeEtc.h"

#include "Platform/bgfx/decode/DecodeBlocks.h"

#include <algorithm>

namespace bgfx::decode
{
namespace
{

constexpr size_t kColourBlockSize = 8;

// Intensity modifiers by table, in the order of the texel index (msb, lsb): 00, 01, 10, 11.
constexpr int kIntensity[8][4] = {{2, 8, -2, -8},       {5, 17, -5, -17},    {9, 29, -9, -29},
                                  {13, 42, -13, -42},   {18, 60, -18, -60},  {24, 80, -24, -80},
                                  {33, 106, -33, -106}, {47, 183, -47, -183}};

// The distances of the T and H modes.
constexpr int kDistance[8] = {3, 6, 11, 16, 23, 32, 41, 64};

// The row is the block's 4-bit table number, the column a texel's 3-bit index. Columns 0-3 lower
// the alpha; columns 4-7 raise it, except for the 0 in row 13.
constexpr int kEacModifier[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11},  {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10},  {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},   {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},   {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8}};

/// Which colour variant a block belongs to: ETC1 knows only the first two modes, and the
/// punch-through variant reads bit 33 as "opaque" instead of "differential".
enum class eColourKind
{
    Etc1,
    Etc2,
    Etc2PunchThrough
};

struct Rgb
{
    int r, g, b;
};

uint64_t readBe64(const uint8_t* p)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | p[i];
    return v;
}

// Counts upwards from low: bits(block, 37, 3) reads bits 37 to 39.
int bits(uint64_t v, int low, int count)
{
    return int((v >> low) & ((uint64_t(1) << count) - 1));
}

int clamp255(int v)
{
    return std::clamp(v, 0, 255);
}

// Like the wider variants below, it fills the low bits with the top ones, so 0 stays 0 and the
// maximum becomes 255: 15 gives 240 | 15.
int expand4(int v)
{
    return (v << 4) | v;
}
int expand5(int v)
{
    return (v << 3) | (v >> 2);
}
int expand6(int v)
{
    return (v << 2) | (v >> 4);
}
int expand7(int v)
{
    return (v << 1) | (v >> 6);
}

// Reads 3 bits as two's complement: 0 to 3 stay, 4 to 7 become -4 to -1.
int signed3(int v)
{
    return v >= 4 ? v - 8 : v;
}

/// Texel (x, y) is index x * 4 + y of the block's 2-bit selectors: msb plane in bits 16-31,
/// lsb plane in bits 0-15.
int selector(uint64_t block, int x, int y)
{
    const int i = x * 4 + y;
    return (bits(block, 16 + i, 1) << 1) | bits(block, i, 1);
}

// Colours may arrive outside 0..255 after a modifier, distance or gradient, and are clamped here.
// Alpha is only cast; the callers pass 0 or 255.
void put(Block4x4& out, int x, int y, int r, int g, int b, int a)
{
    out[y * 4 + x] = {uint8_t(clamp255(b)), uint8_t(clamp255(g)), uint8_t(clamp255(r)), uint8_t(a)};
}

/// Individual and differential modes: two sub-blocks of 2 x 4 (or 4 x 2 when flipped), each a
/// base colour shifted by its table's modifier.
void decodeSubBlocks(uint64_t block, const Rgb base[2], bool punchThrough, bool opaque, Block4x4& out)
{
    const bool flip = bits(block, 32, 1) != 0;
    const int tables[2] = {bits(block, 37, 3), bits(block, 34, 3)};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            // Sub-block 0 is the left half, or the upper half when flipped; the same number picks
            // the base colour and the table.
            const int sub = flip ? (y >= 2) : (x >= 2);
            const int s = selector(block, x, y);
            if (punchThrough && !opaque && s == 2)
            {
                put(out, x, y, 0, 0, 0, 0);
                continue;
            }
            // Without the opaque bit the small modifiers are 0, so such blocks can hold flat colour.
            const int modifier = (punchThrough && !opaque && (s & 1) == 0) ? 0 : kIntensity[tables[sub]][s];
            const Rgb& c = base[sub];
            // One modifier shifts all three channels: a base value of 100 with table 2 and
            // selector 3 gives 100 - 29 = 71.
            put(out, x, y, c.r + modifier, c.g + modifier, c.b + modifier, 255);
        }
}

/// T and H modes: four paint colours chosen directly by the selector.
void decodePaint(uint64_t block, const Rgb paint[4], bool punchThrough, bool opaque, Block4x4& out)
{
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const int s = selector(block, x, y);
            if (punchThrough && !opaque && s == 2)
                put(out, x, y, 0, 0, 0, 0);
            else
                put(out, x, y, paint[s].r, paint[s].g, paint[s].b, 255);
        }
}

// The first colour is used as it is, the second also with the distance added and subtracted. Bits
// 58 and 61-63 are not read here, which leaves them free to push the red sum in decodeColour out
// of range, the mark of this mode.
void decodeT(uint64_t block, bool punchThrough, bool opaque, Block4x4& out)
{
    const Rgb c1 = {expand4((bits(block, 59, 2) << 2) | bits(block, 56, 2)), expand4(bits(block, 52, 4)),
                    expand4(bits(block, 48, 4))};
    const Rgb c2 = {expand4(bits(block, 44, 4)), expand4(bits(block, 40, 4)), expand4(bits(block, 36, 4))};
    // Bits 34-35 holding 2 and bit 32 set give index 5, a distance of 32.
    const int d = kDistance[(bits(block, 34, 2) << 1) | bits(block, 32, 1)];
    const Rgb paint[4] = {c1, {c2.r + d, c2.g + d, c2.b + d}, c2, {c2.r - d, c2.g - d, c2.b - d}};
    decodePaint(block, paint, punchThrough, opaque, out);
}

// Both colours are used with the distance added and subtracted, never plain. The fields of the
// first are split around bits 50 and 53-55, which stay free to push the green sum in decodeColour
// out of range, while bit 63 can keep the red sum inside it.
void decodeH(uint64_t block, bool punchThrough, bool opaque, Block4x4& out)
{
    const int r1 = bits(block, 59, 4);
    const int g1 = (bits(block, 56, 3) << 1) | bits(block, 52, 1);
    const int b1 = (bits(block, 51, 1) << 3) | bits(block, 47, 3);
    const int r2 = bits(block, 43, 4), g2 = bits(block, 39, 4), b2 = bits(block, 35, 4);
    // The order of the two colours carries the lowest bit of the distance index.
    const int order = ((r1 << 8) | (g1 << 4) | b1) >= ((r2 << 8) | (g2 << 4) | b2) ? 1 : 0;
    // With bit 34 set, bit 32 clear and the first colour not below the second, the index is 4 + 0
    // + 1 = 5, a distance of 32.
    const int d = kDistance[(bits(block, 34, 1) << 2) | (bits(block, 32, 1) << 1) | order];
    const Rgb c1 = {expand4(r1), expand4(g1), expand4(b1)};
    const Rgb c2 = {expand4(r2), expand4(g2), expand4(b2)};
    const Rgb paint[4] = {{c1.r + d, c1.g + d, c1.b + d},
                          {c1.r - d, c1.g - d, c1.b - d},
                          {c2.r + d, c2.g + d, c2.b + d},
                          {c2.r - d, c2.g - d, c2.b - d}};
    decodePaint(block, paint, punchThrough, opaque, out);
}

/// Planar mode: three colours (origin, horizontal, vertical) spanning a linear gradient.
void decodePlanar(uint64_t block, Block4x4& out)
{
    // o is the colour of texel (0, 0); h and v are those one step past the block, at x = 4 and y =
    // 4.
    const Rgb o = {expand6(bits(block, 57, 6)), expand7((bits(block, 56, 1) << 6) | bits(block, 49, 6)),
                   expand6((bits(block, 48, 1) << 5) | (bits(block, 43, 2) << 3) | bits(block, 39, 3))};
    const Rgb h = {expand6((bits(block, 34, 5) << 1) | bits(block, 32, 1)), expand7(bits(block, 25, 7)),
                   expand6(bits(block, 19, 6))};
    const Rgb v = {expand6(bits(block, 13, 6)), expand7(bits(block, 6, 7)), expand6(bits(block, 0, 6))};
    // The + 2 rounds the division by 4: with o.r = 0 and h.r = 255, texel (3, 0) gets (765 + 2) >>
    // 2 = 191. The plane can leave the range: o.r = 255 with h.r = v.r = 0 gives -127 at (3, 3),
    // which put turns into 0.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            put(out, x, y, (x * (h.r - o.r) + y * (v.r - o.r) + 4 * o.r + 2) >> 2,
                (x * (h.g - o.g) + y * (v.g - o.g) + 4 * o.g + 2) >> 2,
                (x * (h.b - o.b) + y * (v.b - o.b) + 4 * o.b + 2) >> 2, 255);
}

void decodeColour(const uint8_t* bytes, eColourKind kind, Block4x4& out)
{
    const uint64_t block = readBe64(bytes);
    const bool punchThrough = kind == eColourKind::Etc2PunchThrough;
    const bool flag33 = bits(block, 33, 1) != 0;
    // Punch-through blocks have no individual mode, so they count as differential whatever bit 33
    // says; the other kinds are opaque whatever it says.
    const bool differential = punchThrough || flag33;
    const bool opaque = !punchThrough || flag33;
    if (!differential)
    {
        const Rgb base[2] = {
            {expand4(bits(block, 60, 4)), expand4(bits(block, 52, 4)), expand4(bits(block, 44, 4))},
            {expand4(bits(block, 56, 4)), expand4(bits(block, 48, 4)), expand4(bits(block, 40, 4))}};
        decodeSubBlocks(block, base, false, true, out);
        return;
    }
    // The second colour is the first plus a signed 3-bit step: r = 30 with step bits 011 gives 33,
    // and r = 2 with 101 gives -1.
    const int r = bits(block, 59, 5), g = bits(block, 51, 5), b = bits(block, 43, 5);
    const int r2 = r + signed3(bits(block, 56, 3)), g2 = g + signed3(bits(block, 48, 3)),
              b2 = b + signed3(bits(block, 40, 3));
    // A second colour outside 0..31 is how ETC2 marks its extra modes; ETC1 never writes one.
    if (kind != eColourKind::Etc1)
    {
        // The order of these tests matters: a red overflow means T mode whatever green and blue
        // add up to, since T and H blocks reuse those bits for their own fields.
        if (r2 < 0 || r2 > 31)
            return decodeT(block, punchThrough, opaque, out);
        if (g2 < 0 || g2 > 31)
            return decodeH(block, punchThrough, opaque, out);
        // Planar blocks take no opaque flag: their texels get alpha 255 even in the punch-through
        // format.
        if (b2 < 0 || b2 > 31)
            return decodePlanar(block, out);
    }
    // The mask matters for ETC1 alone, as the other kinds are within 0..31 by now. A sum of 33
    // wraps to 1, so expand5 still gets a 5-bit value.
    const Rgb base[2] = {{expand5(r), expand5(g), expand5(b)},
                         {expand5(r2 & 31), expand5(g2 & 31), expand5(b2 & 31)}};
    decodeSubBlocks(block, base, punchThrough, opaque, out);
}

/// EAC alpha: a base, a multiplier and a modifier table; texels in column order, 3 bits each.
void decodeEacAlpha(const uint8_t* bytes, Block4x4& out)
{
    const uint64_t block = readBe64(bytes);
    const int base = bits(block, 56, 8), multiplier = bits(block, 52, 4), table = bits(block, 48, 4);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
        {
            // The first texel has the highest index bits, 45-47, and the last, (3, 3), has bits
            // 0-2.
            const int index = bits(block, 45 - 3 * (x * 4 + y), 3);
            // Base 128, table 0, index 7 and multiplier 4 give 128 + 14 * 4 = 184. A multiplier of
            // 0 leaves the base in all sixteen texels.
            out[y * 4 + x][3] = uint8_t(clamp255(base + kEacModifier[table][index] * multiplier));
        }
}

} // namespace

bool decodeEtc(TextureFormat::Enum format, uint32_t width, uint32_t height, const uint8_t* blocks,
               size_t size, uint8_t* bgra)
{
    if (!hasWholeImage(format, width, height, size))
        return false;
    switch (format)
    {
    case TextureFormat::ETC1:
        forEachBlock(width, height, kColourBlockSize, blocks, bgra,
                     [](const uint8_t* block, Block4x4& out)
                     { decodeColour(block, eColourKind::Etc1, out); });
        return true;
    case TextureFormat::ETC2:
        forEachBlock(width, height, kColourBlockSize, blocks, bgra,
                     [](const uint8_t* block, Block4x4& out)
                     { decodeColour(block, eColourKind::Etc2, out); });
        return true;
    case TextureFormat::ETC2A:
        forEachBlock(width, height, 2 * kColourBlockSize, blocks, bgra,
                     [](const uint8_t* block, Block4x4& out)
                     {
                         // The alpha half is stored first but decoded last, because the colour
                         // pass sets the alpha of each texel to 255.
                         decodeColour(block + kColourBlockSize, eColourKind::Etc2, out);
                         decodeEacAlpha(block, out);
                     });
        return true;
    case TextureFormat::ETC2A1:
        forEachBlock(width, height, kColourBlockSize, blocks, bgra,
                     [](const uint8_t* block, Block4x4& out)
                     { decodeColour(block, eColourKind::Etc2PunchThrough, out); });
        return true;
    default:
        return false;
    }
}

} // namespace bgfx::decode
