// ETC blocks worked by hand from the ETC1/ETC2/EAC definitions: each block is assembled field
// by field in its big-endian 64-bit word and the expected texels follow from the format's
// arithmetic (bit widening, modifier tables, paint colours, the planar gradient).

#include "Platform/bgfx/decode/DecodeEtc.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{

using bgfx::TextureFormat;
using Bgra = std::array<int, 4>;

/// A 64-bit block word built from fields.
struct Word
{
    uint64_t v = 0;
    Word& set(int low, int count, uint64_t value)
    {
        v |= (value & ((uint64_t(1) << count) - 1)) << low;
        return *this;
    }
    /// The 2-bit selector of texel (x, y).
    Word& select(int x, int y, int s) { return set(16 + x * 4 + y, 1, s >> 1).set(x * 4 + y, 1, s & 1); }
    void appendTo(std::vector<uint8_t>& bytes) const
    {
        for (int i = 7; i >= 0; --i)
            bytes.push_back(uint8_t(v >> (8 * i)));
    }
};

/// Texel (x, y) of a decoded 4 x 4 image, {b, g, r, a}.
struct Texels
{
    std::vector<uint8_t> bgra;
    Bgra at(int x, int y) const
    {
        const size_t i = size_t(y * 4 + x) * 4;
        return {bgra[i], bgra[i + 1], bgra[i + 2], bgra[i + 3]};
    }
};

Texels decode(TextureFormat::Enum format, const std::vector<Word>& words)
{
    std::vector<uint8_t> bytes;
    for (const Word& w : words)
        w.appendTo(bytes);
    Texels t{std::vector<uint8_t>(64, 0xCD)};
    EXPECT_TRUE(bgfx::decode::decodeEtc(format, 4, 4, bytes.data(), bytes.size(), t.bgra.data()));
    return t;
}

Bgra rgb(int r, int g, int b)
{
    return {b, g, r, 255};
}

Word individualBlock(bool flip)
{
    // Base colours (8, 4, 2) and (1, 2, 3) in 4 bits; tables 0 and 7.
    return Word{}
        .set(60, 4, 8)
        .set(56, 4, 1)
        .set(52, 4, 4)
        .set(48, 4, 2)
        .set(44, 4, 2)
        .set(40, 4, 3)
        .set(37, 3, 0)
        .set(34, 3, 7)
        .set(32, 1, flip)
        .select(3, 0, 3)
        .select(2, 1, 1);
}

TEST(DecodeEtc, IndividualModeWithBothSubBlockSplits)
{
    for (TextureFormat::Enum format : {TextureFormat::ETC1, TextureFormat::ETC2})
    {
        Texels t = decode(format, {individualBlock(false)});
        EXPECT_EQ(t.at(0, 0), rgb(136 + 2, 68 + 2, 34 + 2));
        EXPECT_EQ(t.at(3, 0), rgb(0, 0, 0)); // (17, 34, 51) - 183, clamped
        EXPECT_EQ(t.at(2, 1), rgb(17 + 183, 34 + 183, 51 + 183));

        // Flipped, the top two rows are the first sub-block: (3, 0) takes table 0's -8.
        t = decode(format, {individualBlock(true)});
        EXPECT_EQ(t.at(3, 0), rgb(128, 60, 26));
        EXPECT_EQ(t.at(0, 3), rgb(17 + 47, 34 + 47, 51 + 47));
    }
}

Word differentialBlock(bool flag33)
{
    // (16, 8, 4) in 5 bits with deltas +3, -4, 0; both tables 0.
    return Word{}
        .set(59, 5, 16)
        .set(56, 3, 3)
        .set(51, 5, 8)
        .set(48, 3, 4)
        .set(43, 5, 4)
        .set(40, 3, 0)
        .set(33, 1, flag33)
        .select(2, 0, 2)
        .select(3, 3, 1);
}

TEST(DecodeEtc, DifferentialMode)
{
    // 16 -> 132, 8 -> 66, 4 -> 33; the second colour (19, 4, 4) -> (156, 33, 33).
    const Texels t = decode(TextureFormat::ETC2, {differentialBlock(true)});
    EXPECT_EQ(t.at(0, 0), rgb(134, 68, 35));
    EXPECT_EQ(t.at(2, 0), rgb(154, 31, 31));
    EXPECT_EQ(t.at(3, 3), rgb(164, 41, 41));
}

Word tBlock(bool flag33)
{
    // R field 11110 with delta +2 overflows. R1 = 1010, G1 = 5, B1 = 0; colour 2 = (8, 8, 8);
    // distance index 7 (64).
    return Word{}
        .set(61, 3, 7)
        .set(59, 2, 2)
        .set(58, 1, 0)
        .set(56, 2, 2)
        .set(52, 4, 5)
        .set(48, 4, 0)
        .set(44, 4, 8)
        .set(40, 4, 8)
        .set(36, 4, 8)
        .set(34, 2, 3)
        .set(33, 1, flag33)
        .set(32, 1, 1)
        .select(1, 0, 1)
        .select(0, 1, 2)
        .select(1, 1, 3);
}

TEST(DecodeEtc, TMode)
{
    const Texels t = decode(TextureFormat::ETC2, {tBlock(true)});
    EXPECT_EQ(t.at(0, 0), rgb(170, 85, 0));
    EXPECT_EQ(t.at(1, 0), rgb(200, 200, 200));
    EXPECT_EQ(t.at(0, 1), rgb(136, 136, 136));
    EXPECT_EQ(t.at(1, 1), rgb(72, 72, 72));
}

TEST(DecodeEtc, HModeTakesTheDistanceBitFromTheColourOrder)
{
    // R1 = 4, G1 = 0110, B1 = 1001; G field 00001 with delta -4 overflows; colour 2 = (2, 2, 2).
    // c1 (0x469) >= c2 (0x222) adds 1 to distance index 4: 32.
    const Word h = Word{}
                       .set(59, 4, 4)
                       .set(56, 3, 3)
                       .set(52, 1, 0)
                       .set(51, 1, 1)
                       .set(50, 1, 1)
                       .set(47, 3, 1)
                       .set(43, 4, 2)
                       .set(39, 4, 2)
                       .set(35, 4, 2)
                       .set(34, 1, 1)
                       .set(33, 1, 1)
                       .set(32, 1, 0)
                       .select(1, 0, 1)
                       .select(0, 1, 2)
                       .select(1, 1, 3);
    const Texels t = decode(TextureFormat::ETC2, {h});
    EXPECT_EQ(t.at(0, 0), rgb(68 + 32, 102 + 32, 153 + 32));
    EXPECT_EQ(t.at(1, 0), rgb(68 - 32, 102 - 32, 153 - 32));
    EXPECT_EQ(t.at(0, 1), rgb(34 + 32, 34 + 32, 34 + 32));
    EXPECT_EQ(t.at(1, 1), rgb(2, 2, 2));
}

TEST(DecodeEtc, PlanarModeIsAGradient)
{
    // B field 11111 with delta +1 overflows. Origin (0, 0, 26), horizontal (63, 0, 26),
    // vertical (0, 127, 26): red grows with x, green with y, blue stays 105.
    const Word planar = Word{}
                            .set(45, 3, 7)
                            .set(43, 2, 3)
                            .set(39, 3, 2)
                            .set(34, 5, 31)
                            .set(33, 1, 1)
                            .set(32, 1, 1)
                            .set(19, 6, 26)
                            .set(6, 7, 127)
                            .set(0, 6, 26);
    const Texels t = decode(TextureFormat::ETC2, {planar});
    EXPECT_EQ(t.at(0, 0), rgb(0, 0, 105));
    EXPECT_EQ(t.at(1, 0), rgb(64, 0, 105)); // (255 + 2) >> 2
    EXPECT_EQ(t.at(3, 2), rgb(191, 128, 105));
    EXPECT_EQ(t.at(3, 3), rgb(191, 191, 105));
}

TEST(DecodeEtc, PunchThroughAlpha)
{
    // Without the opaque bit selector 2 is transparent black and the small modifiers are 0.
    Texels t = decode(TextureFormat::ETC2A1, {differentialBlock(false)});
    EXPECT_EQ(t.at(0, 0), rgb(132, 66, 33));
    EXPECT_EQ(t.at(2, 0), (Bgra{0, 0, 0, 0}));
    EXPECT_EQ(t.at(3, 3), rgb(164, 41, 41));
    t = decode(TextureFormat::ETC2A1, {differentialBlock(true)});
    EXPECT_EQ(t.at(2, 0), rgb(154, 31, 31));

    t = decode(TextureFormat::ETC2A1, {tBlock(false)});
    EXPECT_EQ(t.at(0, 1), (Bgra{0, 0, 0, 0}));
    EXPECT_EQ(t.at(1, 1), rgb(72, 72, 72));
}

TEST(DecodeEtc, EacAlphaBeforeTheColourBlock)
{
    // Base 100, multiplier 2, table 13 {-1, -2, -3, -10, 0, 1, 2, 9}; texel i = x * 4 + y.
    const auto index = [](int x, int y) { return 45 - 3 * (x * 4 + y); };
    Word alpha = Word{}.set(56, 8, 100).set(52, 4, 2).set(48, 4, 13);
    for (int i = 0; i < 16; ++i)
        alpha.set(45 - 3 * i, 3, 4);
    alpha.v &= ~(uint64_t(7) << index(0, 0) | uint64_t(7) << index(0, 1) | uint64_t(7) << index(1, 0));
    alpha.set(index(0, 0), 3, 3).set(index(0, 1), 3, 7).set(index(1, 0), 3, 0);
    Texels t = decode(TextureFormat::ETC2A, {alpha, differentialBlock(true)});
    EXPECT_EQ(t.at(0, 0), (Bgra{35, 68, 134, 80}));
    EXPECT_EQ(t.at(0, 1)[3], 118);
    EXPECT_EQ(t.at(1, 0)[3], 98);
    EXPECT_EQ(t.at(3, 3)[3], 100);

    // Beyond 0..255 the sum is clamped: 5 - 15 * 15 and 250 + 15 * 14.
    const Word low = Word{}.set(56, 8, 5).set(52, 4, 15).set(48, 4, 0).set(index(0, 0), 3, 3);
    t = decode(TextureFormat::ETC2A, {low, differentialBlock(true)});
    EXPECT_EQ(t.at(0, 0)[3], 0);
    const Word high = Word{}.set(56, 8, 250).set(52, 4, 15).set(48, 4, 0).set(index(0, 0), 3, 7);
    t = decode(TextureFormat::ETC2A, {high, differentialBlock(true)});
    EXPECT_EQ(t.at(0, 0)[3], 255);
}

TEST(DecodeEtc, RefusesShortInputAndOtherFormats)
{
    std::vector<uint8_t> bytes(15), out(64, 0xCD);
    EXPECT_FALSE(bgfx::decode::decodeEtc(TextureFormat::ETC2A, 4, 4, bytes.data(), bytes.size(), out.data()));
    EXPECT_FALSE(bgfx::decode::decodeEtc(TextureFormat::BC1, 4, 4, bytes.data(), bytes.size(), out.data()));
    EXPECT_FALSE(bgfx::decode::decodeEtc(TextureFormat::ETC1, 4, 0, bytes.data(), bytes.size(), out.data()));
    EXPECT_EQ(out, std::vector<uint8_t>(64, 0xCD));
}

} // namespace
