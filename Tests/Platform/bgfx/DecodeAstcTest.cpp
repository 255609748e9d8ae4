// ASTC through the codec, and the planar ETC2-EAC layout. Void-extent blocks carry one
// constant colour as four 16-bit UNORM values, so their texels are known by arithmetic.

#include "Platform/bgfx/decode/DecodeAstc.h"
#include "Platform/bgfx/decode/DecodeImage.h"
#include "Platform/bgfx/decode/PlanarEtc2Eac.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

namespace
{

using bgfx::TextureFormat;

/// A 2D LDR void-extent block of the 16-bit colour (r, g, b, a), without extent coordinates.
std::vector<uint8_t> voidExtent(uint16_t r, uint16_t g, uint16_t b, uint16_t a)
{
    // These eight bytes are the same for each colour. The four channels fill the other eight,
    // which brings the block to the fixed 16 bytes of ASTC.
    std::vector<uint8_t> block = {0xFC, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    for (uint16_t v : {r, g, b, a})
    {
        // Low byte first: 0x4080 would go in as 0x80, 0x40. Channels are stored red first, while
        // the decoded image is blue first, so expected texels read in another order than the
        // arguments.
        block.push_back(uint8_t(v & 0xFF));
        block.push_back(uint8_t(v >> 8));
    }
    return block;
}

// Rows are taken as tightly packed, and nothing checks the range: (9, 9) at width 10 starts at
// byte 396. Widening to int lets a failed comparison print numbers instead of characters.
std::array<int, 4> texel(const std::vector<uint8_t>& bgra, int width, int x, int y)
{
    const size_t i = size_t(y * width + x) * 4;
    return {bgra[i], bgra[i + 1], bgra[i + 2], bgra[i + 3]};
}

// Four different channel values make any swapped pair visible in the result.
TEST(DecodeAstc, VoidExtentBlockInBlueGreenRedAlphaOrder)
{
    // 0x8080 and 0x4040 are 128 and 64 in 8 bits (v / 65535 * 255 is exact for them).
    const auto block = voidExtent(0xFFFF, 0x0000, 0x8080, 0x4040);
    for (TextureFormat::Enum format :
         {TextureFormat::ASTC4x4, TextureFormat::ASTC5x5, TextureFormat::ASTC6x5, TextureFormat::ASTC6x6})
    {
        const auto& info = bgfx::getTextureFormatInfo(format);
        // The image is exactly one block footprint, so the single 16-byte block covers it; for 5 x
        // 5 that is 100 bytes of output.
        std::vector<uint8_t> bgra(size_t(info.blockWidth) * info.blockHeight * 4);
        ASSERT_TRUE(bgfx::decode::decodeAstc(format, info.blockWidth, info.blockHeight, block.data(),
                                             block.size(), bgra.data()));
        EXPECT_EQ(texel(bgra, info.blockWidth, 0, 0), (std::array<int, 4>{128, 0, 255, 64})) << format;
        // The far corner shows that the whole footprint is filled. For 6 x 5 it is (5, 4), so
        // mixing up width and height would show here.
        EXPECT_EQ(texel(bgra, info.blockWidth, info.blockWidth - 1, info.blockHeight - 1),
                  (std::array<int, 4>{128, 0, 255, 64}))
            << format;
    }
}

TEST(DecodeAstc, TenByTenAstc6x6IsFourBlocks)
{
    std::vector<uint8_t> blocks;
    // Blocks run left to right, then down: red, green, blue, transparent white. Ten texels need
    // two blocks each way, and of the second only four columns or rows are kept.
    for (const auto& b : {voidExtent(0xFFFF, 0, 0, 0xFFFF), voidExtent(0, 0xFFFF, 0, 0xFFFF),
                          voidExtent(0, 0, 0xFFFF, 0xFFFF), voidExtent(0xFFFF, 0xFFFF, 0xFFFF, 0)})
        blocks.insert(blocks.end(), b.begin(), b.end());
    ASSERT_EQ(blocks.size(), 64u);
    std::vector<uint8_t> bgra(10 * 10 * 4 + 4, 0xCD);
    ASSERT_TRUE(
        bgfx::decode::decodeImage(TextureFormat::ASTC6x6, 10, 10, blocks.data(), blocks.size(), bgra.data()));
    EXPECT_EQ(texel(bgra, 10, 5, 5), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(texel(bgra, 10, 6, 0), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(texel(bgra, 10, 0, 9), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(texel(bgra, 10, 9, 9), (std::array<int, 4>{255, 255, 255, 0}));
    EXPECT_EQ(bgra[400], 0xCD); // nothing past the image

    std::vector<uint8_t> untouched(bgra);
    // 63 bytes is one short of the four blocks needed; the next call has enough data but a format
    // outside ASTC.
    EXPECT_FALSE(bgfx::decode::decodeAstc(TextureFormat::ASTC6x6, 10, 10, blocks.data(), 63, bgra.data()));
    EXPECT_FALSE(
        bgfx::decode::decodeAstc(TextureFormat::ETC2, 4, 4, blocks.data(), blocks.size(), bgra.data()));
    EXPECT_EQ(bgra, untouched);
}

TEST(DecodeImage, EachFamilyHasItsDecoderAndOthersNone)
{
    for (int f = 0; f < TextureFormat::Count; ++f)
    {
        // The ranges are positions in the enum, so adding or moving a format there means adjusting
        // them here.
        const bool expected = f <= 2 || (f >= 7 && f <= 10) || (f >= 17 && f <= 20);
        EXPECT_EQ(bgfx::decode::canDecode(TextureFormat::Enum(f)), expected) << f;
    }
    std::vector<uint8_t> data(64), out(64);
    EXPECT_FALSE(bgfx::decode::decodeImage(TextureFormat::PTC14, 4, 4, data.data(), data.size(), out.data()));
}

TEST(PlanarEtc2Eac, OneBlockReachesStandardOrder)
{
    // Planar C0..C7 A0 A1 I0..I5 becomes A0 A1 I0..I5 C0..C7.
    std::vector<uint8_t> planar(16);
    // Each byte holds its own index, so an output value names the place it was copied from.
    std::iota(planar.begin(), planar.end(), 0);
    std::vector<uint8_t> standard(16);
    ASSERT_TRUE(bgfx::decode::restorePlanarEtc2Eac(planar.data(), planar.size(), standard.data()));
    EXPECT_EQ(standard, (std::vector<uint8_t>{8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(PlanarEtc2Eac, ThreeBlocksTakeTheirPartsFromEachPlane)
{
    // Colours [0, 24), headers [24, 30), indices [30, 48).
    std::vector<uint8_t> planar(48);
    std::iota(planar.begin(), planar.end(), 0);
    std::vector<uint8_t> standard(48, 0xCD);
    ASSERT_TRUE(bgfx::decode::restorePlanarEtc2Eac(planar.data(), planar.size(), standard.data()));
    const std::vector<uint8_t> block2(standard.begin() + 32, standard.end());
    // Block n takes its header from 24 + 2n, indices from 30 + 6n and colours from 8n; for n = 2
    // that is 28, 42 and 16.
    EXPECT_EQ(block2, (std::vector<uint8_t>{28, 29, 42, 43, 44, 45, 46, 47, 16, 17, 18, 19, 20, 21, 22, 23}));
    EXPECT_EQ(standard[16], 26);
    EXPECT_EQ(standard[18], 36);

    const std::vector<uint8_t> before(standard);
    // 40 is not a whole number of 16-byte blocks, and an empty input is refused as well. Neither
    // call may write.
    EXPECT_FALSE(bgfx::decode::restorePlanarEtc2Eac(planar.data(), 40, standard.data()));
    EXPECT_FALSE(bgfx::decode::restorePlanarEtc2Eac(planar.data(), 0, standard.data()));
    EXPECT_EQ(standard, before);
}

} // namespace
