// BC1-3 blocks worked by hand from the S3TC definition: 565 end points widened by bit
// repetition, thirds and halves of them, explicit 4-bit and interpolated 3-bit alpha.

#include "Platform/bgfx/decode/DecodeBc.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{

using bgfx::TextureFormat;
using bgfx::decode::decodeBc;
using Bgra = std::array<int, 4>;

std::vector<Bgra> decodeOneBlock(TextureFormat::Enum format, const std::vector<uint8_t>& block)
{
    std::vector<uint8_t> out(16 * 4, 0xCD);
    EXPECT_TRUE(decodeBc(format, 4, 4, block.data(), block.size(), out.data()));
    std::vector<Bgra> texels;
    for (size_t i = 0; i < out.size(); i += 4)
        texels.push_back({out[i], out[i + 1], out[i + 2], out[i + 3]});
    return texels;
}

constexpr Bgra kRed = {0, 0, 255, 255}, kBlue = {255, 0, 0, 255};

TEST(DecodeBc, Bc1FourColourAndPunchThroughModes)
{
    // Red then blue (c0 > c1): thirds. Indices 0, 1, 2, 3 in the first four texels.
    auto texels = decodeOneBlock(TextureFormat::BC1, {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0, 0, 0});
    EXPECT_EQ(texels[0], kRed);
    EXPECT_EQ(texels[1], kBlue);
    EXPECT_EQ(texels[2], (Bgra{85, 0, 170, 255})); // (2 * 255 + 0) / 3
    EXPECT_EQ(texels[3], (Bgra{170, 0, 85, 255}));
    EXPECT_EQ(texels[15], kRed);

    // Blue then red (c0 <= c1): the half and a transparent black.
    texels = decodeOneBlock(TextureFormat::BC1, {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0, 0, 0});
    EXPECT_EQ(texels[2], (Bgra{127, 0, 127, 255}));
    EXPECT_EQ(texels[3], (Bgra{0, 0, 0, 0}));
}

TEST(DecodeBc, Bc2ExplicitAlphaAndAlwaysFourColours)
{
    // Alpha nibbles F, 1, 8, 0; the colour block has c0 < c1 yet still interpolates thirds.
    const auto texels = decodeOneBlock(
        TextureFormat::BC2, {0x1F, 0x08, 0, 0, 0, 0, 0, 0xA0, 0x1F, 0x00, 0x00, 0xF8, 0xE4, 0, 0, 0});
    EXPECT_EQ(texels[0], (Bgra{255, 0, 0, 255}));
    EXPECT_EQ(texels[1], (Bgra{0, 0, 255, 17}));
    EXPECT_EQ(texels[2], (Bgra{170, 0, 85, 136}));
    EXPECT_EQ(texels[3], (Bgra{85, 0, 170, 0}));
    EXPECT_EQ(texels[15][3], 170); // nibble A of byte 7
}

TEST(DecodeBc, Bc3EightAndSixLevelAlpha)
{
    const std::vector<uint8_t> colour = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    // 200 > 100: sevenths; index 2 is (6 * 200 + 100) / 7, index 7 is (200 + 6 * 100) / 7.
    std::vector<uint8_t> block = {200, 100, 0x3A, 0, 0, 0, 0, 0};
    block.insert(block.end(), colour.begin(), colour.end());
    auto texels = decodeOneBlock(TextureFormat::BC3, block);
    EXPECT_EQ(texels[0][3], 185);
    EXPECT_EQ(texels[1][3], 114);
    EXPECT_EQ(texels[2][3], 200);
    EXPECT_EQ(texels[0][2], 255);

    // 100 <= 200: fifths, then 0 and 255 at indices 6 and 7.
    block = {100, 200, 0xF2, 0x01, 0, 0, 0, 0};
    block.insert(block.end(), colour.begin(), colour.end());
    texels = decodeOneBlock(TextureFormat::BC3, block);
    EXPECT_EQ(texels[0][3], 120);
    EXPECT_EQ(texels[1][3], 0);
    EXPECT_EQ(texels[2][3], 255);
}

TEST(DecodeBc, EdgeBlocksAreClippedAndBadInputRefused)
{
    // 5 x 3 texels: two blocks side by side, red and blue; only 5 x 3 texels are written.
    const std::vector<uint8_t> blocks = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0,
                                         0x1F, 0x00, 0x1F, 0x00, 0, 0, 0, 0};
    std::vector<uint8_t> out(5 * 3 * 4 + 4, 0xCD);
    ASSERT_TRUE(decodeBc(TextureFormat::BC1, 5, 3, blocks.data(), blocks.size(), out.data()));
    EXPECT_EQ(out[(2 * 5 + 3) * 4 + 2], 255); // (3, 2) is red
    EXPECT_EQ(out[(2 * 5 + 4) * 4 + 0], 255); // (4, 2) is blue
    EXPECT_EQ(out[5 * 3 * 4], 0xCD);          // nothing past the image

    std::vector<uint8_t> untouched(out);
    EXPECT_FALSE(decodeBc(TextureFormat::BC1, 5, 3, blocks.data(), blocks.size() - 1, out.data()));
    EXPECT_FALSE(decodeBc(TextureFormat::BC1, 0, 3, blocks.data(), blocks.size(), out.data()));
    EXPECT_FALSE(decodeBc(TextureFormat::ETC1, 4, 4, blocks.data(), blocks.size(), out.data()));
    EXPECT_EQ(out, untouched);
}

} // namespace
