/*
 * Checks that DDS, KTX and PVR files are read into the right format, size and image positions, and
 * that malformed ones are refused. Each parsing test fills a header struct, lets the matching
 * builder turn it into bytes, and compares the image pointers with addresses inside that same
 * buffer. The buffer must therefore stay alive and unchanged while the images are looked at. Some
 * tests parse a second file with the same container, whose results must then replace the first
 * ones. The last test skips the file headers and lays out raw data directly.
 */
#include "ContainerFiles.h"

#include "Platform/bgfx/TextureContainer.h"

#include <gtest/gtest.h>

#include <string>

using namespace bgfxtest;
using bgfx::TextureContainer;
using bgfx::TextureFormat;

namespace
{
constexpr uint32_t kDxt1 = 0x31545844; // "DXT1"
// The three data offsets follow from the builders: 4 + 124 for DDS, 12 + 13 * 4 for KTX, 13 * 4
// for PVR. A field added to a builder must be added here too.
constexpr uint32_t kDdsData = 128;     // magic and header
constexpr uint32_t kKtxData = 64;      // identifier and fields
constexpr uint32_t kPvrData = 52;      // header
constexpr uint32_t kPvrAstc6x6 = 31;
constexpr uint32_t kDxgiRgba8 = 28;
constexpr uint32_t kGlRgba8 = 0x8058;
constexpr uint32_t kGlUnsignedByte = 0x1401;
} // namespace

TEST(TextureContainer, DdsLevelsFollowEachOtherInBlocks)
{
    // 8 x 8 BC1 with its whole chain: 4, 1, 1 and 1 blocks of 8 bytes.
    DdsHeader header;
    header.width = 8;
    header.height = 8;
    header.mips = 4;
    header.fourCc = kDxt1;
    std::vector<uint8_t> file = ddsFile(header, ramp(32 + 8 + 8 + 8, 0));
    TextureContainer container;
    ASSERT_TRUE(container.parse(file.data(), uint32_t(file.size())));
    EXPECT_EQ(container.format(), TextureFormat::BC1);
    EXPECT_EQ(container.width(), 8);
    EXPECT_EQ(container.numMips(), 4);
    EXPECT_FALSE(container.cubeMap());
    EXPECT_EQ(container.storageSize(), 56u);
    // The 2 x 2 and 1 x 1 levels still take a whole 4 x 4 block, so each offset after the second
    // grows by 8.
    const uint32_t offsets[] = {kDdsData, kDdsData + 32, kDdsData + 40, kDdsData + 48};
    const uint16_t sides[] = {8, 4, 2, 1};
    for (uint8_t mip = 0; mip < 4; ++mip)
    {
        const bgfx::ContainerImage* image = container.image(0, mip);
        ASSERT_NE(image, nullptr);
        // Comparing addresses, not contents, proves that the image points into the file's buffer
        // and is no copy.
        EXPECT_EQ(image->data, file.data() + offsets[mip]);
        EXPECT_EQ(image->width, sides[mip]);
        EXPECT_EQ(image->size, mip == 0 ? 32u : 8u);
    }
    // One past the last level, and one past the only side, give null instead of a neighbouring
    // image.
    EXPECT_EQ(container.image(0, 4), nullptr);
    EXPECT_EQ(container.image(1, 0), nullptr);
}

TEST(TextureContainer, DdsUncompressedByMasksAndDx10CubeMap)
{
    DdsHeader bgra;
    bgra.width = 2;
    bgra.height = 1;
    // Swapping the red and blue masks of the default header puts blue in the lowest byte, which is
    // the first in memory. The format must come from the masks, as the header holds no code for
    // it.
    bgra.masks[0] = 0x00FF0000;
    bgra.masks[2] = 0x000000FF;
    std::vector<uint8_t> file = ddsFile(bgra, ramp(8, 0));
    TextureContainer container;
    ASSERT_TRUE(container.parse(file.data(), uint32_t(file.size())));
    EXPECT_EQ(container.format(), TextureFormat::BGRA8);

    // A DX10 cube map: six faces of 2 x 2 RGBA8 after the 20-byte extension.
    DdsHeader cube;
    cube.width = 2;
    cube.height = 2;
    cube.dx10 = true;
    cube.dxgi = kDxgiRgba8;
    // arraySize stays 1 although six sides are expected: for a cube map it counts whole cubes, not
    // faces.
    cube.dx10Misc = 0x4;
    file = ddsFile(cube, ramp(6 * 16, 0));
    ASSERT_TRUE(container.parse(file.data(), uint32_t(file.size())));
    EXPECT_EQ(container.format(), TextureFormat::RGBA8);
    EXPECT_TRUE(container.cubeMap());
    EXPECT_EQ(container.numSides(), 6u);
    EXPECT_EQ(container.storageSize(), 96u);
    // Face 5 starts at 128 + 20 + 80 = 228.
    EXPECT_EQ(container.image(5, 0)->data, file.data() + kDdsData + 20 + 5 * 16);
}

TEST(TextureContainer, KtxLevelsAreLedByTheirSizeAndPadded)
{
    // 8 x 8 ETC2-EAC: 4 blocks of 16 bytes, then 1 block; key-value data of 8 bytes first.
    KtxHeader header;
    header.width = 8;
    header.height = 8;
    header.mips = 2;
    header.keyValueBytes = 8;
    // The builder writes each level's byte count before its data, here 64 and then 16.
    std::vector<uint8_t> file = ktxFile(header, {ramp(64, 0), ramp(16, 100)});
    TextureContainer container;
    ASSERT_TRUE(container.parse(file.data(), uint32_t(file.size())));
    EXPECT_EQ(container.format(), TextureFormat::ETC2A);
    // Only image bytes count, 64 + 16; the size fields and key-value data are left out.
    EXPECT_EQ(container.storageSize(), 80u);
    EXPECT_EQ(container.image(0, 0)->data, file.data() + kKtxData + 8 + 4);
    // The second level lies behind two size fields: 64 + 8 + 4 + 64 + 4 = 144. Forgetting the
    // second one would land four bytes early.
    EXPECT_EQ(container.image(0, 1)->data, file.data() + kKtxData + 8 + 4 + 64 + 4);
    EXPECT_EQ(container.image(0, 1)->data[0], 100);

    // A plain cube map of 1 x 1 RGBA8: the count is one face's, and the faces follow it.
    KtxHeader cube;
    // KTX keeps a zero type for compressed data, so an uncompressed format has to set it.
    cube.glType = kGlUnsignedByte;
    cube.glInternalFormat = kGlRgba8;
    cube.width = 1;
    cube.height = 1;
    cube.faces = 6;
    file = ktxFile(cube, {ramp(24, 0)});
    ASSERT_TRUE(container.parse(file.data(), uint32_t(file.size())));
    EXPECT_EQ(container.format(), TextureFormat::RGBA8);
    EXPECT_TRUE(container.cubeMap());
    // The builder stores 24 / 6 = 4 as the count, and face 3 begins 3 * 4 = 12 bytes after it. The
    // ramp puts the value 12 there, which the next check reads.
    EXPECT_EQ(container.image(3, 0)->data, file.data() + kKtxData + 4 + 12);
    EXPECT_EQ(container.image(3, 0)->data[0], 12);
}

TEST(TextureContainer, PvrAstcAfterItsMetadata)
{
    // 10 x 10 ASTC 6x6 is 2 x 2 blocks of 16 bytes.
    PvrHeader header;
    header.formatLow = kPvrAstc6x6;
    header.width = 10;
    header.height = 10;
    // The metadata moves the image from 52 to 64, so a reader that ignored its length would point
    // into the zero bytes.
    header.metaBytes = 12;
    header.colourSpace = 1;
    std::vector<uint8_t> file = pvrFile(header, ramp(64, 0));
    TextureContainer container;
    ASSERT_TRUE(container.parse(file.data(), uint32_t(file.size())));
    EXPECT_EQ(container.format(), TextureFormat::ASTC6x6);
    EXPECT_TRUE(container.srgb());
    EXPECT_EQ(container.storageSize(), 64u);
    EXPECT_EQ(container.image(0, 0)->data, file.data() + kPvrData + 12);

    // Uncompressed: channel names "rgba", eight bits each.
    PvrHeader plain;
    plain.formatLow = 'r' | ('g' << 8) | ('b' << 16) | (uint32_t('a') << 24);
    // A non-zero high word marks the low word as channel names, not a format number as in the case
    // above. The names start in the lowest byte, so red comes first.
    plain.formatHigh = 0x08080808;
    plain.width = 2;
    plain.height = 2;
    file = pvrFile(plain, ramp(16, 0));
    ASSERT_TRUE(container.parse(file.data(), uint32_t(file.size())));
    EXPECT_EQ(container.format(), TextureFormat::RGBA8);
}

TEST(TextureContainer, UnreadableContainersAreRefused)
{
    struct Case
    {
        // Printed with each failed check, since all cases share one loop.
        std::string name;
        std::vector<uint8_t> file;
    };
    DdsHeader bc1;
    bc1.fourCc = kDxt1;
    DdsHeader tooManyMips = bc1;
    tooManyMips.mips = 4; // 4 x 4 has three levels
    DdsHeader unknownCode = bc1;
    unknownCode.fourCc = 0x3F3F3F3F;
    DdsHeader halfCube;
    halfCube.width = halfCube.height = 1;
    // The file holds the full 4 bytes of that one 1 x 1 face, so the missing faces are the reason
    // for refusal, not short data.
    halfCube.caps2 = 0x200 | 0x0400; // the cube flag with one face
    DdsHeader zeroWidth = bc1;
    zeroWidth.width = 0;
    KtxHeader ktx;
    KtxHeader threeFaces = ktx;
    threeFaces.faces = 3;
    KtxHeader hugeKeyValues = ktx;
    PvrHeader pvr;
    pvr.formatLow = kPvrAstc6x6;
    PvrHeader unknownPvr = pvr;
    unknownPvr.formatLow = 200;

    std::vector<uint8_t> shortDds = ddsFile(bc1, ramp(7, 0));
    // The level claims 32 bytes while only 16 follow, which is also all that a 4 x 4 level of this
    // format needs.
    std::vector<uint8_t> lyingKtx = ktxFile(ktx, {ramp(16, 0)}, 32);
    // Built without key-value data and patched afterwards, because ktxFile would append as many
    // bytes as the header declares.
    std::vector<uint8_t> keyValuesPastEnd = ktxFile(hugeKeyValues, {ramp(16, 0)});
    // Byte 60 is the low byte of the last header field, 12 + 12 * 4. The length becomes 240 in a
    // file of 84 bytes.
    keyValuesPastEnd[60] = 0xF0; // key-value bytes far beyond the file
    std::vector<uint8_t> badHeaderSize = ddsFile(bc1, ramp(8, 0));
    // Byte 4, right after the magic, is the low byte of the header size.
    badHeaderSize[4] = 100;
    const Case cases[] = {
        {"DDS one byte short", shortDds},
        {"DDS more levels than the size has", ddsFile(tooManyMips, ramp(8 * 3, 0))},
        {"DDS unknown four-character code", ddsFile(unknownCode, ramp(8, 0))},
        {"DDS cube map with faces missing", ddsFile(halfCube, ramp(4, 0))},
        {"DDS zero width", ddsFile(zeroWidth, ramp(8, 0))},
        {"DDS header size not 124", badHeaderSize},
        {"KTX three faces", ktxFile(threeFaces, {ramp(16, 0)})},
        {"KTX level count larger than the level", lyingKtx},
        {"KTX key-value data past the end", keyValuesPastEnd},
        {"PVR data short", pvrFile(pvr, ramp(15, 0))},
        {"PVR unknown format", pvrFile(unknownPvr, ramp(16, 0))},
        {"no known magic", ramp(200, 0)},
        {"empty", {}},
    };
    for (const Case& c : cases)
    {
        TextureContainer container;
        // For the empty case data() may be null, so the size has to be tested before any byte is
        // read.
        EXPECT_FALSE(container.parse(c.file.data(), uint32_t(c.file.size()))) << c.name;
        EXPECT_EQ(container.width(), 0) << c.name;
        EXPECT_EQ(container.storageSize(), 0u) << c.name;
        EXPECT_EQ(container.image(0, 0), nullptr) << c.name;
    }
}

TEST(TextureContainer, LaidOutDataLeavesLevelsPastItsEndEmpty)
{
    // 4 x 4 RGBA8 with three levels, data for the first only: 64 bytes.
    TextureContainer container;
    std::vector<uint8_t> data = ramp(64, 0);
    // The 64 bytes end exactly where the first level does. That is accepted, and the two later
    // levels exist without an image.
    ASSERT_TRUE(container.layOut(TextureFormat::RGBA8, 4, 4, 1, 1, 3, false, data.data(), 64));
    EXPECT_NE(container.image(0, 0), nullptr);
    EXPECT_EQ(container.image(0, 1), nullptr);
    // Ending inside the second level (16 bytes) is a short buffer, not an empty level.
    std::vector<uint8_t> longer = ramp(80, 0);
    // 70 bytes stop 6 bytes into the second level. The buffer itself holds all 80, so it is the
    // size passed in that decides.
    EXPECT_FALSE(container.layOut(TextureFormat::RGBA8, 4, 4, 1, 1, 3, false, longer.data(), 70));
    // A requested chain longer than the size allows is cut to the size's.
    ASSERT_TRUE(container.layOut(TextureFormat::RGBA8, 4, 4, 1, 1, 9, false, nullptr, 0));
    // 4 x 4 halves to 2 x 2 and 1 x 1, hence three levels out of nine. A parsed file with too many
    // levels is refused instead. Null data of size 0 still yields a layout.
    EXPECT_EQ(container.numMips(), 3);
}
