/*
 * Pins the bgfx format table to literal values: the enum numbers, each listed format's block shape
 * and GL names, the compressed and depth ranges, and the image size arithmetic. The tests share no
 * state and need no GL context, since they only look up the table and the functions built on it.
 * Numbers and sizes are written out instead of computed, so a shifted entry fails here.
 */
#include "Platform/bgfx/TextureFormat.h"

#include <gtest/gtest.h>

namespace
{

using bgfx::TextureFormat;

TEST(TextureFormat, StoredNumbersKeepTheirValues)
{
    const struct
    {
        TextureFormat::Enum format;
        int value;
    } cases[] = {{TextureFormat::BC1, 0},      {TextureFormat::ETC1, 7},     {TextureFormat::ETC2A, 9},
                 {TextureFormat::PTC24, 16},   {TextureFormat::ASTC4x4, 17}, {TextureFormat::ASTC6x6, 20},
                 {TextureFormat::Unknown, 21}, {TextureFormat::R8, 23},      {TextureFormat::BGRA8, 33},
                 {TextureFormat::RGBA8, 34},   {TextureFormat::RGBA16F, 36}, {TextureFormat::R11G11B10F, 43},
                 {TextureFormat::D16, 45},     {TextureFormat::D24, 46},     {TextureFormat::D32, 48},
                 {TextureFormat::D32F, 51},    {TextureFormat::D0S8, 52}};
    for (const auto& c : cases)
        EXPECT_EQ(int(c.format), c.value);
}

TEST(TextureFormat, BlocksAndGlNames)
{
    const struct
    {
        TextureFormat::Enum format;
        int blockW, blockH, blockBytes, bits;
        uint32_t internal, srgb;
    } cases[] = {
        {TextureFormat::BC1, 4, 4, 8, 4, 0x83F1, 0x8C4D},
        {TextureFormat::BC3, 4, 4, 16, 8, 0x83F3, 0x8C4F},
        {TextureFormat::ETC1, 4, 4, 8, 4, 0x8D64, 0},
        {TextureFormat::ETC2A, 4, 4, 16, 8, 0x9278, 0x9279},
        {TextureFormat::ETC2A1, 4, 4, 8, 4, 0x9276, 0x9277},
        {TextureFormat::PTC12, 8, 4, 8, 2, 0x8C01, 0x8A54},
        {TextureFormat::ASTC4x4, 4, 4, 16, 8, 0x93B0, 0x93D0},
        {TextureFormat::ASTC5x5, 5, 5, 16, 6, 0x93B2, 0x93D2},
        {TextureFormat::ASTC6x5, 6, 5, 16, 5, 0x93B3, 0x93D3},
        {TextureFormat::ASTC6x6, 6, 6, 16, 4, 0x93B4, 0x93D4},
        {TextureFormat::RGBA8, 1, 1, 4, 32, 0x1908, 0x8C42},
        {TextureFormat::RGBA32F, 1, 1, 16, 128, 0x8814, 0},
    };
    for (const auto& c : cases)
    {
        const auto& info = bgfx::getTextureFormatInfo(c.format);
        EXPECT_EQ(info.blockWidth, c.blockW) << c.format;
        EXPECT_EQ(info.blockHeight, c.blockH) << c.format;
        EXPECT_EQ(info.blockSize, c.blockBytes) << c.format;
        // Whole bits, rounded up where a block does not divide evenly: ASTC5x5 spends 128 bits on
        // 25 texels, 5.12 each, and is listed as 6. Sizes therefore have to come from blocks, not
        // from this field.
        EXPECT_EQ(info.bitsPerPixel, c.bits) << c.format;
        EXPECT_EQ(info.glInternalFormat, c.internal) << c.format;
        // An sRGB name of 0 marks a format listed without an sRGB counterpart, as for ETC1 and
        // RGBA32F.
        EXPECT_EQ(info.glSrgbInternalFormat, c.srgb) << c.format;
    }
}

TEST(TextureFormat, RangesAndImageSizes)
{
    for (int f = 0; f < TextureFormat::Count; ++f)
    {
        const auto format = TextureFormat::Enum(f);
        // Unknown, 21, sits just after the last compressed format and belongs to neither range.
        EXPECT_EQ(bgfx::isCompressed(format), f <= 20) << f;
        EXPECT_EQ(bgfx::isDepth(format), f >= 45) << f;
    }
    // A 10 x 10 ASTC6x6 image is 2 x 2 blocks of 16 bytes.
    EXPECT_EQ(bgfx::getImageSize(TextureFormat::ASTC6x6, 10, 10), 64u);
    // Partial blocks count as whole: 5 x 3 takes 2 x 1 blocks of 8 bytes.
    EXPECT_EQ(bgfx::getImageSize(TextureFormat::BC1, 5, 3), 16u);
    // Blocks are 8 x 4 here, so 1 x 2 blocks of 8 bytes; no minimum of two blocks across applies.
    EXPECT_EQ(bgfx::getImageSize(TextureFormat::PTC12, 8, 8), 16u);
    EXPECT_EQ(bgfx::getImageSize(TextureFormat::RGBA8, 3, 2), 24u);
    EXPECT_EQ(bgfx::getImageSize(TextureFormat::Unknown, 4, 4), 0u);
    // A number outside the enum gives 0, just as Unknown does.
    EXPECT_EQ(bgfx::getImageSize(TextureFormat::Enum(99), 4, 4), 0u);
}

} // namespace
