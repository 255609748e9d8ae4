/*
 * Loads textures from small images and containers built in memory, from pixel parameters or
 * through a mapped stream, then draws them into an RGBA8 target and compares the texels read back
 * with values worked out by hand. The helpers build the input bytes; the fixture makes the GL
 * context, owns the textures it hands out and samples them. A view as large as a mip level makes
 * the sampler land on that level, so a test picks a level by the size it asks for. A failed load
 * is checked three ways: its log message, its zero size or memory, and the default texel it shows.
 */
#include "Platform/bgfx/ContainerFiles.h"
#include "TextureFixture.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <cstring>

using namespace texturetest;
using r3dBgfx::Modules;
using r3dBgfx::ResourceFlags;
using r3dBgfx::TextureResData;
using r3dBgfx::TextureResource;

namespace
{
constexpr uint32_t kGlUnsignedByte = 0x1401;
constexpr uint32_t kGlRgba = 0x1908;
constexpr uint32_t kGlRgba8 = 0x8058;
constexpr uint32_t kGlEtc2Eac = 0x9278;
// The number of kGlEtc2Eac with bit 28 set as well. Both tags are expected to load as the same
// format and show the same texels; what differs is the order of the bytes in the file.
constexpr uint32_t kPlanarEtc2EacTag = 0x10009278;

/// A PNG of the given texels (rows from the top), written by the image writer.
FileBytes png(int width, int height, int channels, const std::vector<uint8_t>& texels)
{
    FileBytes file;
    // The context is the address of file.data, so the cast inside the callback must name that same
    // vector type. The callback appends instead of assigning, which keeps the file whole however
    // many pieces the writer delivers. The last argument is the row stride: width * channels means
    // rows without padding.
    stbi_write_png_to_func(
        [](void* context, void* data, int size)
        {
            auto* out = static_cast<std::vector<uint8_t>*>(context);
            out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &file.data, width, height, channels, texels.data(), width * channels);
    return file;
}

// Sets every byte to 90, alpha included, for tests where the size of the image matters and its
// colours do not.
FileBytes solidPng(int width, int height)
{
    return png(width, height, 4, std::vector<uint8_t>(size_t(width) * height * 4, 90));
}

// Gives count * 4 bytes: 16 copies of a texel fill a 4 x 4 RGBA8 level with 64 bytes.
std::vector<uint8_t> repeat(const Texel& texel, int count)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i)
        bytes.insert(bytes.end(), texel.begin(), texel.end());
    return bytes;
}

/// 4 x 4 RGBA8 with three levels: red, green, blue.
FileBytes threeLevelKtx()
{
    // The levels hold 16, 4 and 1 texels, so 64 + 16 + 4 = 84 bytes, the figure the memory checks
    // start from. With a colour of its own for each level, a sampled texel tells which level it
    // came from.
    return ktxFile(kGlUnsignedByte, kGlRgba, kGlRgba8, 4, 4,
                   {repeat({255, 0, 0, 255}, 16), repeat({0, 255, 0, 255}, 4), repeat({0, 0, 255, 255}, 1)});
}

// The check for an empty vector matters because the fixture returns no texels when it cannot make
// its target, and the loop alone would then pass. A failed ASSERT leaves this helper at the first
// wrong texel, but the calling test goes on.
void expectAll(const std::vector<Texel>& texels, const Texel& expected)
{
    ASSERT_FALSE(texels.empty());
    for (size_t i = 0; i < texels.size(); ++i)
        ASSERT_EQ(texels[i], expected) << "texel " << i;
}

// Callers often pass a temporary file, whose bytes are gone once the calling statement ends, so
// whatever is sampled later has to come from the texture itself.
bool load(TextureResource* texture, const FileBytes& file)
{
    return texture->load(file.chars(), file.size());
}
} // namespace

TEST_F(TextureTest, PngIsFlippedAndEachLevelIsBoxFilteredFromTheOneAbove)
{
    // Rows from the top of the image: A B C D, then E F G H.
    const std::vector<uint8_t> image = {
        10, 1, 100, 255, 11, 2, 101, 255, 200, 3, 102, 255, 201, 4, 103, 250, // A B C D
        12, 5, 104, 255, 14, 6, 105, 255, 202, 7, 106, 255, 203, 8, 107, 251, // E F G H
    };
    // The new variable already hides the fixture's method of the same name inside its own
    // initialiser, so the call needs this->.
    TextureResource* texture = this->texture("flip.png");
    ASSERT_TRUE(load(texture, png(4, 2, 4, image)));
    EXPECT_EQ(texture->getFormat(), bgfx::TextureFormat::RGBA8);
    EXPECT_EQ(texture->getMipCount(), 3);
    // The levels are 4 x 2, 2 x 1 and 1 x 1: 11 texels of 4 bytes, 44 in all.
    EXPECT_EQ(texture->getParamI(TextureResData::TexMemSizeI, 0), (8 + 2 + 1) * 4);

    // Sampled rows run from the bottom, so the image's last row comes first.
    std::vector<Texel> level0 = sample(texture->getTexObject(), 4, 2);
    // An ASSERT and not an EXPECT, since the lines after it index the vector and must not run on a
    // shorter one.
    ASSERT_EQ(level0.size(), 8u);
    EXPECT_EQ(level0[0], (Texel{12, 5, 104, 255}));
    EXPECT_EQ(level0[3], (Texel{203, 8, 107, 251}));
    EXPECT_EQ(level0[4], (Texel{10, 1, 100, 255}));
    EXPECT_EQ(level0[7], (Texel{201, 4, 103, 250}));

    // A B E F: red 47 / 4 = 11.75 -> 12, green 14 / 4 = 3.5 -> 4, blue 410 / 4 = 102.5 -> 103.
    // C D G H: red 806 / 4 = 201.5 -> 202, green 22 / 4 = 5.5 -> 6, blue 105, alpha 1011 / 4 -> 253.
    std::vector<Texel> level1 = sample(texture->getTexObject(), 2, 1);
    ASSERT_EQ(level1.size(), 2u);
    EXPECT_EQ(level1[0], (Texel{12, 4, 103, 255}));
    EXPECT_EQ(level1[1], (Texel{202, 6, 105, 253}));

    // The pair: (12 + 202 + 1) >> 1 = 107, (4 + 6 + 1) >> 1 = 5, 104, (255 + 253 + 1) >> 1 = 254.
    expectAll(sample(texture->getTexObject(), 1, 1), {107, 5, 104, 254});
}

TEST_F(TextureTest, OneChannelImageIsR8AndItsOneTexelHighLevelsAverageNeighbours)
{
    TextureResource* texture = this->texture("grey.png");
    // One channel means one byte a texel, so the levels of 4 x 1, 2 x 1 and 1 x 1 take 7 bytes,
    // where RGBA8 would take 28.
    ASSERT_TRUE(load(texture, png(4, 1, 1, {10, 13, 200, 203})));
    EXPECT_EQ(texture->getParamI(TextureResData::TexFormatI, 0), int(bgfx::TextureFormat::R8));
    EXPECT_EQ(texture->getParamI(TextureResData::TexMemSizeI, 0), 4 + 2 + 1);

    // A one-channel texture samples as grey.
    std::vector<Texel> level0 = sample(texture->getTexObject(), 4, 1);
    ASSERT_EQ(level0.size(), 4u);
    EXPECT_EQ(level0[1], (Texel{13, 13, 13, 255}));
    // (10 + 13 + 1) >> 1 = 12 and (200 + 203 + 1) >> 1 = 202; then (12 + 202 + 1) >> 1 = 107.
    std::vector<Texel> level1 = sample(texture->getTexObject(), 2, 1);
    ASSERT_EQ(level1.size(), 2u);
    EXPECT_EQ(level1[0], (Texel{12, 12, 12, 255}));
    EXPECT_EQ(level1[1], (Texel{202, 202, 202, 255}));
    expectAll(sample(texture->getTexObject(), 1, 1), {107, 107, 107, 255});

    // Only 32-bit textures can be read back.
    int width = -1, height = -1, bytesPerPixel = -1;
    // Large enough for 4 x 1 texels at 4 bytes each. The sizes start at -1 so that the zeros
    // checked below prove that the refused read wrote them.
    uint8_t buffer[16] = {};
    EXPECT_FALSE(texture->read(0, width, height, bytesPerPixel, buffer));
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(bytesPerPixel, 0);
}

TEST_F(TextureTest, LevelCountMemoryAndThePowerOfTwoWarningFollowTheImageSize)
{
    const std::string warning = "mipmapped texture must have pow-2 dimensions!";
    struct Case
    {
        int width;
        int height;
        int flags;
        int levels;
        int memory; ///< bytes of all levels at 4 per texel
        // Expected only for a mipmapped texture: 100 x 100 warns with its seven levels and stays
        // silent with NoTexMipmaps.
        bool warns;
    };
    const Case cases[] = {
        {1, 1, 0, 1, 4, false},
        // 256x64, 128x32, 64x16, 32x8, 16x4, 8x2, 4x1, 2x1, 1x1 = 21847 texels.
        {256, 64, 0, 9, 21847 * 4, false},
        // 100, 50, 25, 12, 6, 3, 1 on a side = 13315 texels.
        {100, 100, 0, 7, 13315 * 4, true},
        {100, 100, ResourceFlags::NoTexMipmaps, 1, 10000 * 4, false},
        {8, 8, ResourceFlags::NoTexMipmaps, 1, 64 * 4, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " flags " << c.flags);
        TextureResource* texture = this->texture("sized.png", c.flags);
        ASSERT_TRUE(load(texture, solidPng(c.width, c.height)));
        EXPECT_EQ(texture->getMipCount(), c.levels);
        // The element count is one more than the number of levels, so the index of the smallest
        // level is c.levels - 1 and not the count less one.
        EXPECT_EQ(texture->getElemCount(TextureResData::ImageElem), c.levels + 1);
        EXPECT_EQ(texture->getParamI(TextureResData::TexMemSizeI, 0), c.memory);
        // The smallest level is 1 x 1 whenever there are mipmaps.
        if (c.levels > 1)
        {
            EXPECT_EQ(texture->getParamI(TextureResData::ImgWidthI, c.levels - 1), 1);
            EXPECT_EQ(texture->getParamI(TextureResData::ImgHeightI, c.levels - 1), 1);
        }
        // Emptying the log in each round keeps one case's warning from being counted in the next.
        std::vector<std::string> messages = drainMessages();
        EXPECT_EQ(messages.size(), c.warns ? 1u : 0u);
        if (c.warns && !messages.empty())
        {
            EXPECT_EQ(messages[0], "Texture resource 'sized.png': " + warning);
        }
    }
}

TEST_F(TextureTest, UnreadableImagesFailWithTheirMessageAndShowTheDefaultTexture)
{
    FileBytes hdr;
    const char* header = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 1\n";
    // Taking strlen bytes leaves out the terminator; a zero byte there would stand between the
    // text header and the four bytes of the single pixel.
    hdr.data.assign(header, header + std::strlen(header));
    hdr.bytes({128, 64, 32, 129});
    FileBytes junk;
    junk.data.assign(40, 'x');

    TextureResource* sky = this->texture("sky.hdr");
    // The flags are 0, so mipmaps are wanted, and the expected message puts the refusal on
    // generating them and not on the image format, as it is for the junk file below.
    EXPECT_FALSE(load(sky, hdr));
    EXPECT_EQ(
        drainMessages(),
        std::vector<std::string>{"Texture resource 'sky.hdr': Unimplemented: mipmap generation for RGBA16F"});
    EXPECT_EQ(sky->getWidth(), 0);
    expectAll(sample(sky->getTexObject(), 4, 4), defaultTexel());

    TextureResource* noise = this->texture("junk.png");
    // Forty equal bytes carry the signature of no image format, so the load has to fail while the
    // image is being recognised.
    EXPECT_FALSE(load(noise, junk));
    std::vector<std::string> messages = drainMessages();
    ASSERT_EQ(messages.size(), 1u);
    const std::string prefix = "Texture resource 'junk.png': Invalid image format (";
    // Only the start and the closing bracket are compared, which leaves the reason between the
    // brackets free to change.
    EXPECT_EQ(messages[0].compare(0, prefix.size(), prefix), 0) << messages[0];
    EXPECT_EQ(messages[0].back(), ')');
    expectAll(sample(noise->getTexObject(), 4, 4), defaultTexel());
}

TEST_F(TextureTest, ContainerThatCannotBeReadFailsAndShowsTheDefaultTexture)
{
    FileBytes emptyDds;
    // The signature alone is right; the 196 bytes after it are zero, so the header declares
    // nothing usable.
    emptyDds.bytes({'D', 'D', 'S', ' '});
    emptyDds.data.resize(200, 0);
    // A KTX whose only level says 64 bytes but holds 8.
    FileBytes shortKtx = ktxFile(kGlUnsignedByte, kGlRgba, kGlRgba8, 4, 4, {repeat({1, 2, 3, 4}, 16)});
    // The file is 64 bytes of header, 4 of level size and 64 of texels, 132 in all. Cutting 56
    // leaves 76, and with them 8 bytes of texels under a size field that still says 64.
    shortKtx.data.resize(shortKtx.data.size() - 56);
    const FileBytes* files[] = {&emptyDds, &shortKtx};
    for (const FileBytes* file : files)
    {
        // Both files must first be recognised as containers, so that the failure after it belongs
        // to reading the contents and not to telling the kind of file.
        ASSERT_TRUE(TextureResource::checkUTEX(file->chars(), file->size()));
        TextureResource* texture = this->texture("broken");
        EXPECT_FALSE(load(texture, *file));
        EXPECT_EQ(drainMessages(),
                  std::vector<std::string>{"Texture resource 'broken': texture container cannot be read"});
        EXPECT_EQ(texture->getMemorySize(), 0u);
        EXPECT_EQ(texture->getWidth(), 0);
        expectAll(sample(texture->getTexObject(), 4, 4), defaultTexel());
    }
}

TEST_F(TextureTest, PlanarEtc2EacKtxIsRewrittenToTheStandardFormatAndRestored)
{
    // One 4 x 4 block. Colour: individual mode, bases F/A/3 per nibble (255, 170, 51), table 0,
    // every index 0: +2 -> (255 clamped, 172, 53). Alpha: base 200, multiplier 1, table 0, every
    // index 4 (+2) -> 202.
    const std::vector<uint8_t> colour = {0xFF, 0xAA, 0x33, 0x00, 0, 0, 0, 0};
    // Index 4 is 100 in binary. Eight of them fill 24 bits, 1001 0010 0100 1001 0010 0100, which
    // is 0x92 0x49 0x24, and the triple stands twice for the 16 texels. In 0x10 the high nibble is
    // the multiplier 1 and the low nibble is table 0.
    const std::vector<uint8_t> alpha = {200, 0x10, 0x92, 0x49, 0x24, 0x92, 0x49, 0x24};
    std::vector<uint8_t> planar = colour;
    planar.insert(planar.end(), alpha.begin(), alpha.end()); // header then indices: the planes of one block
    // The standard block has the alpha half first and the colour half second, the reverse of the
    // planar case. Loading the planar bytes without reordering them would read colour as alpha.
    std::vector<uint8_t> standard = alpha;
    standard.insert(standard.end(), colour.begin(), colour.end());
    struct Case
    {
        const char* name;
        uint32_t internalFormat;
        std::vector<uint8_t> block;
    };
    const Case cases[] = {{"planar tag", kPlanarEtc2EacTag, planar}, {"standard", kGlEtc2Eac, standard}};
    const bgfx::Caps* caps = bgfx::getCaps();
    // A format the GPU lacks is decoded to 32 bits a texel: four times the 8 of ETC2-EAC.
    const uint32_t memory =
        (caps->formats[bgfx::TextureFormat::ETC2A] & BGFX_CAPS_FORMAT_TEXTURE_2D) ? 16 : 64;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TextureResource* texture = this->texture("block.ktx");
        // A type and a format of 0 are how KTX marks compressed data; the internal format alone
        // then says what the block is.
        ASSERT_TRUE(load(texture, ktxFile(0, 0, c.internalFormat, 4, 4, {c.block})));
        // The format reported is that of the file even where the GPU lacks it; only the memory
        // figure, 16 or 64 bytes, tells whether the block was decoded.
        EXPECT_EQ(texture->getFormat(), bgfx::TextureFormat::ETC2A);
        EXPECT_EQ(texture->getMemorySize(), memory);
        expectAll(sample(texture->getTexObject(), 4, 4), {255, 172, 53, 202});
    }
}

TEST_F(TextureTest, EachContainerKindAndBlockFormatLoadsThroughTheLayer)
{
    // One 4 x 4 block each. BC1: colour 0 is pure red in 5:6:5 and every index picks it. ETC1 and
    // ETC2 (individual mode): bases F/A/3 per nibble, table 0, every index 0 (+2) -> (255, 172, 53).
    // ASTC: a void-extent block of one 16-bit colour, here magenta.
    const std::vector<uint8_t> bc1 = {0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0};
    const std::vector<uint8_t> etc = {0xFF, 0xAA, 0x33, 0x00, 0, 0, 0, 0};
    const std::vector<uint8_t> astc = {0xFC, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                       0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
    // PVR files number their formats in a list of their own, while KTX uses GL's numbers, so these
    // constants are not interchangeable.
    constexpr uint32_t kPvrEtc1 = 6;
    constexpr uint32_t kPvrAstc4x4 = 27;
    constexpr uint32_t kGlEtc2Rgb = 0x9274;

    bgfxtest::DdsHeader dds;
    // Stored little-endian the number becomes the bytes 0x44 0x58 0x54 0x31, which are the letters
    // D, X, T and 1 in file order.
    dds.fourCc = 0x31545844; // "DXT1"
    bgfxtest::KtxHeader ktx;
    // Apart from the format the headers keep their default values, and the checks in the loop
    // count on those describing a 4 x 4 image.
    ktx.glInternalFormat = kGlEtc2Rgb;
    bgfxtest::PvrHeader pvrEtc;
    pvrEtc.formatLow = kPvrEtc1;
    bgfxtest::PvrHeader pvrAstc;
    pvrAstc.formatLow = kPvrAstc4x4;
    auto bytesOf = [](const std::vector<uint8_t>& file)
    {
        FileBytes bytes;
        bytes.bytes(file);
        return bytes;
    };
    struct Case
    {
        const char* name;
        FileBytes file;
        bgfx::TextureFormat::Enum format;
        // Bytes of the block as stored in the file: 8 for BC1, ETC1 and ETC2, and 16 for ASTC 4 x
        // 4.
        uint32_t storage;
        Texel texel;
    };
    const Case cases[] = {
        {"DDS BC1", bytesOf(bgfxtest::ddsFile(dds, bc1)), bgfx::TextureFormat::BC1, 8, {255, 0, 0, 255}},
        {"KTX ETC2",
         bytesOf(bgfxtest::ktxFile(ktx, {etc})),
         bgfx::TextureFormat::ETC2,
         8,
         {255, 172, 53, 255}},
        {"PVR ETC1",
         bytesOf(bgfxtest::pvrFile(pvrEtc, etc)),
         bgfx::TextureFormat::ETC1,
         8,
         {255, 172, 53, 255}},
        {"PVR ASTC",
         bytesOf(bgfxtest::pvrFile(pvrAstc, astc)),
         bgfx::TextureFormat::ASTC4x4,
         16,
         {255, 0, 255, 255}},
    };
    const bgfx::Caps* caps = bgfx::getCaps();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TextureResource::checkUTEX(c.file.chars(), c.file.size()));
        TextureResource* texture = this->texture(c.name);
        ASSERT_TRUE(load(texture, c.file));
        EXPECT_TRUE(drainMessages().empty());
        EXPECT_EQ(texture->getFormat(), c.format);
        EXPECT_EQ(texture->getWidth(), 4);
        EXPECT_EQ(texture->getHeight(), 4);
        EXPECT_EQ(texture->getTexType(), r3dBgfx::TextureTypes::Tex2D);
        // A format the GPU lacks is decoded to 32 bits a texel.
        const uint32_t bitsPerPixel = c.storage * 8 / 16;
        const bool native = caps->formats[c.format] & BGFX_CAPS_FORMAT_TEXTURE_2D;
        // An 8-byte block is 8 * 8 / 16 = 4 bits a texel, so decoding multiplies it by 32 / 4 = 8;
        // a 16-byte block has 8 bits and grows by 4. Either way the decoded level is 64 bytes, 16
        // texels of 4.
        EXPECT_EQ(texture->getMemorySize(), native ? c.storage : c.storage * (32 / bitsPerPixel));
        expectAll(sample(texture->getTexObject(), 4, 4), c.texel);
    }

    // A cube map of six RGBA8 faces is a cube texture by what the file says, each face sampled in
    // its own direction.
    bgfxtest::DdsHeader cubeHeader;
    cubeHeader.caps2 = bgfxtest::kDdsCube;
    // The faces are in the order +X, -X, +Y, -Y, +Z, -Z. Their colours all differ, so a swapped
    // pair would show: direction (0, -1, 0) has to give entry 3.
    const Texel faces[6] = {{200, 0, 0, 255},   {0, 200, 0, 255},   {0, 0, 200, 255},
                            {200, 200, 0, 255}, {0, 200, 200, 255}, {200, 0, 200, 255}};
    std::vector<uint8_t> faceBytes;
    for (const Texel& face : faces)
    {
        const std::vector<uint8_t> texels = repeat(face, 16);
        faceBytes.insert(faceBytes.end(), texels.begin(), texels.end());
    }
    // No cube flag is passed, so the cube type checked below can only come from the file.
    TextureResource* cube = this->texture("sky.dds");
    ASSERT_TRUE(load(cube, bytesOf(bgfxtest::ddsFile(cubeHeader, faceBytes))));
    EXPECT_EQ(cube->getTexType(), r3dBgfx::TextureTypes::TexCube);
    EXPECT_EQ(cube->getParamI(TextureResData::TexSliceCountI, 0), 6);
    EXPECT_EQ(cube->getMemorySize(), 6u * 64u);
    EXPECT_EQ(sampleCube(cube->getTexObject(), 1, 0, 0), faces[0]);
    EXPECT_EQ(sampleCube(cube->getTexObject(), 0, -1, 0), faces[3]);
}

TEST_F(TextureTest, LowerDetailVariantsDropLevelsAndAddTheirShareOfMemory)
{
    TextureResource* plain = this->texture("plain.ktx");
    ASSERT_TRUE(load(plain, threeLevelKtx()));
    // Without the flag there are no variants, and asking for any level of detail gives back the
    // handle of the texture itself.
    EXPECT_EQ(plain->getLodTextureCount(), 0u);
    EXPECT_EQ(plain->getMemorySize(), 84u); // 64 + 16 + 4
    EXPECT_EQ(plain->getTexObjectLOD(3).idx, plain->getTexObject().idx);

    TextureResource* texture = this->texture("lod.ktx", ResourceFlags::TexSupportMinLod);
    ASSERT_TRUE(load(texture, threeLevelKtx()));
    ASSERT_EQ(texture->getLodTextureCount(), 3u);
    // 84 + 84 / 2 + 84 / 4 + 84 / 8, in whole bytes.
    EXPECT_EQ(texture->getMemorySize(), 84u + 42u + 21u + 10u);
    EXPECT_EQ(texture->getWidth(), 4);
    expectAll(sample(texture->getTexObjectLOD(0), 4, 4), {255, 0, 0, 255});
    expectAll(sample(texture->getTexObjectLOD(1), 2, 2), {0, 255, 0, 255});
    expectAll(sample(texture->getTexObjectLOD(2), 1, 1), {0, 0, 255, 255});
    // A level beyond the variants takes the last one.
    EXPECT_EQ(texture->getTexObjectLOD(5).idx, texture->getTexObjectLOD(3).idx);
    // Variants 2 and 3 both show the blue 1 x 1 level, so texels cannot tell them apart; comparing
    // handles shows that level 5 was clamped to the last variant and not to the one before it.
    EXPECT_NE(texture->getTexObjectLOD(5).idx, texture->getTexObjectLOD(2).idx);
    expectAll(sample(texture->getTexObjectLOD(5), 1, 1), {0, 0, 255, 255});
}

TEST_F(TextureTest, MipSkipDropsTheLargestLevelsButKeepsTheDeclaredSize)
{
    // Set ahead of both loads, since the number of levels to leave out has to be known by the time
    // the textures are made.
    Modules::config().MipSkip = 1;
    TextureResource* texture = this->texture("skip.ktx");
    ASSERT_TRUE(load(texture, threeLevelKtx()));
    EXPECT_EQ(texture->getWidth(), 4);
    EXPECT_EQ(texture->getHeight(), 4);
    // The figure is the full size shifted by the skip, not the sum of the levels kept, which would
    // be 16 + 4 = 20 bytes.
    EXPECT_EQ(texture->getMemorySize(), 42u); // 84 >> 1
    // The GPU's largest level is the file's 2 x 2 one.
    expectAll(sample(texture->getTexObject(), 2, 2), {0, 255, 0, 255});

    // Variants start below the skipped level: two of them, 42 + 84 / 2 + 84 / 4.
    TextureResource* lod = this->texture("skiplod.ktx", ResourceFlags::TexSupportMinLod);
    ASSERT_TRUE(load(lod, threeLevelKtx()));
    ASSERT_EQ(lod->getLodTextureCount(), 2u);
    // The shares of the variants are taken from the full 84 bytes and not from the 42 left after
    // the skip: 42 + 42 + 21 = 105.
    EXPECT_EQ(lod->getMemorySize(), 42u + 42u + 21u);
    expectAll(sample(lod->getTexObjectLOD(1), 1, 1), {0, 0, 255, 255});
}

TEST_F(TextureTest, WrittenPixelStreamUploadsTheLevelAndRegeneratesTheOnesBelow)
{
    TextureResource* texture = this->texture("painted");
    // The null data pointer asks for a texture without initial contents; the texels come through
    // the mapped stream below.
    ASSERT_TRUE(texture->load(4, 4, 1, bgfx::TextureFormat::RGBA8, 0, nullptr));
    ASSERT_EQ(texture->getElemCount(TextureResData::ImageElem), 4); // three levels + 1
    // The count is 4, so the valid elements are 0 to 3, and element 4 is the first one refused.
    EXPECT_EQ(texture->mapStream(TextureResData::ImgPixelStream, 4, false, true), nullptr);

    // Texel i (rows from the bottom): red i, green 3i, blue 255 - i.
    uint8_t* pixels =
        static_cast<uint8_t*>(texture->mapStream(TextureResData::ImgPixelStream, 0, false, true));
    ASSERT_NE(pixels, nullptr);
    // Only one mapping can be open at a time. The refused call must leave the first one usable,
    // because its pointer is still written to below.
    EXPECT_EQ(texture->mapStream(TextureResData::ImgPixelStream, 0, false, true), nullptr); // already mapped
    // A copy kept by the test, for the mapped memory must not be touched after unmapStream and the
    // bytes are compared again after the read back.
    std::vector<uint8_t> written;
    for (int i = 0; i < 16; ++i)
        written.insert(written.end(), {uint8_t(i), uint8_t(3 * i), uint8_t(255 - i), 255});
    std::memcpy(pixels, written.data(), written.size());
    // Letting go of a stream mapped for writing is what sends the level to the GPU and rebuilds
    // the 2 x 2 and 1 x 1 levels; nothing written shows before this call.
    texture->unmapStream();

    // A 2 x 2 block starting at texel b holds b, b + 1, b + 4, b + 5: red mean b + 2.5 -> b + 3,
    // green 3b + 7.5 -> 3b + 8, blue 252.5 - b -> 253 - b; b is 0, 2, 8 and 10.
    std::vector<Texel> level1 = sample(texture->getTexObject(), 2, 2);
    ASSERT_EQ(level1.size(), 4u);
    EXPECT_EQ(level1[0], (Texel{3, 8, 253, 255}));
    EXPECT_EQ(level1[1], (Texel{5, 14, 251, 255}));
    EXPECT_EQ(level1[2], (Texel{11, 32, 245, 255}));
    EXPECT_EQ(level1[3], (Texel{13, 38, 243, 255}));
    // (3 + 5 + 11 + 13 + 2) >> 2 = 8, (8 + 14 + 32 + 38 + 2) >> 2 = 23, (992 + 2) >> 2 = 248.
    expectAll(sample(texture->getTexObject(), 1, 1), {8, 23, 248, 255});

    // Read back through the texture: the base size, 4 bytes a pixel, the bytes once the frame ran.
    std::vector<uint8_t> readBack(written.size(), 0);
    int width = 0, height = 0, bytesPerPixel = 0;
    ASSERT_TRUE(texture->read(0, width, height, bytesPerPixel, readBack.data()));
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 4);
    EXPECT_EQ(bytesPerPixel, 4);
    // The read is only queued until the frame runs, so the buffer must stay alive and must not be
    // resized between the two calls.
    bgfx::frame();
    EXPECT_EQ(readBack, written);

    // A stream mapped for reading only uploads nothing when it is let go.
    uint8_t* readOnly =
        static_cast<uint8_t*>(texture->mapStream(TextureResData::ImgPixelStream, 0, true, false));
    ASSERT_NE(readOnly, nullptr);
    // Zeros are scribbled over the mapped memory on purpose: if letting go uploaded them, texel 5
    // would no longer be (5, 3 * 5, 255 - 5).
    std::memset(readOnly, 0, written.size());
    texture->unmapStream();
    std::vector<Texel> level0 = sample(texture->getTexObject(), 4, 4);
    ASSERT_EQ(level0.size(), 16u);
    EXPECT_EQ(level0[5], (Texel{5, 15, 250, 255}));
}

TEST_F(TextureTest, OtherStreamsAreInvalidOperations)
{
    TextureResource* texture = this->texture("painted");
    ASSERT_TRUE(texture->load(4, 4, 1, bgfx::TextureFormat::RGBA8, ResourceFlags::NoTexMipmaps, nullptr));
    // Discards any error left from before, so that the check after the refused stream speaks for
    // that stream alone.
    Modules::getError();
    EXPECT_EQ(texture->mapStream(TextureResData::ImgPixelStream + 1, 0, false, true), nullptr);
    EXPECT_TRUE(Modules::getError());
    // An element index equal to the count is one past the end, and the query answers it with
    // INT32_MIN, which no real width can be.
    EXPECT_EQ(texture->getParamI(TextureResData::ImgWidthI, texture->getElemCount(TextureResData::ImageElem)),
              INT32_MIN);
}

TEST_F(TextureTest, TexturesMadeInCodeTakeTheirKindFromTheFlags)
{
    const int targetFlags = ResourceFlags::TexRenderable | ResourceFlags::TexCubemap | ResourceFlags::TexSRGB;
    // This constructor loads by itself. As a local object the texture is destroyed when the test
    // body ends, before TearDown shuts the renderer down.
    TextureResource target("target", 16, 8, 1, bgfx::TextureFormat::BGRA8, targetFlags, nullptr);
    EXPECT_TRUE(target.isLoaded());
    // A render target is 2D RGBA8 without mipmaps, whatever else was asked.
    EXPECT_EQ(target.getFlags() & ~int(ResourceFlags::Loaded),
              int(ResourceFlags::TexRenderable | ResourceFlags::NoTexMipmaps));
    EXPECT_EQ(target.getTexType(), r3dBgfx::TextureTypes::Tex2D);
    EXPECT_EQ(target.getFormat(), bgfx::TextureFormat::RGBA8);
    EXPECT_EQ(target.getMemorySize(), 16u * 8u * 4u);
    EXPECT_EQ(target.getMipCount(), 1);

    TextureResource cube("cube", 4, 4, 1, bgfx::TextureFormat::RGBA8, ResourceFlags::TexCubemap, nullptr);
    EXPECT_TRUE(cube.isLoaded());
    EXPECT_EQ(cube.getTexType(), r3dBgfx::TextureTypes::TexCube);
    EXPECT_EQ(cube.getParamI(TextureResData::TexSliceCountI, 0), 6);
    // With mipmaps each face takes three levels and one more element, so the six faces have 24.
    EXPECT_EQ(cube.getElemCount(TextureResData::ImageElem), 6 * (3 + 1));
    EXPECT_EQ(cube.getMemorySize(), 6u * (16u + 4u + 1u) * 4u);

    TextureResource lod("lod", 4, 4, 1, bgfx::TextureFormat::RGBA8, ResourceFlags::TexSupportMinLod, nullptr);
    // The variants tested above come from a container file; for a texture made from parameters the
    // same flag makes the load fail, but the object stays usable and shows the default.
    EXPECT_FALSE(lod.isLoaded());
    EXPECT_EQ(drainMessages(),
              std::vector<std::string>{"Texture resource 'lod': unsupported flag: TexSupportMinLOD"});
    expectAll(sample(lod.getTexObject(), 4, 4), defaultTexel());
    // Loading again is refused once loaded.
    EXPECT_FALSE(cube.load(4, 4, 1, bgfx::TextureFormat::RGBA8, 0, nullptr));
}

TEST_F(TextureTest, MemoryUsageSumsTheManagersTextures)
{
    r3dBgfx::ResourceManager& manager = Modules::resMan();
    // The total may already contain other textures, so the test checks the growth and not the
    // absolute figure.
    const uint32_t before = TextureResource::getMemoryUsage();
    // Made with new and not through the fixture's texture(), because the fixture deletes what it
    // hands out and these two are given to the manager.
    auto* small = new TextureResource("small", 4, 4, 1, bgfx::TextureFormat::RGBA8,
                                      ResourceFlags::NoTexMipmaps, nullptr);
    auto* large = new TextureResource("large", 8, 8, 1, bgfx::TextureFormat::RGBA8,
                                      ResourceFlags::NoTexMipmaps, nullptr);
    ASSERT_NE(manager.addNonExistingResource(*small, true), 0);
    ASSERT_NE(manager.addNonExistingResource(*large, true), 0);
    // The growth is 16 * 4 + 64 * 4 = 320 bytes.
    EXPECT_EQ(TextureResource::getMemoryUsage(), before + 16 * 4 + 64 * 4);
}

TEST_F(TextureTest, TextureArrayRefusesImagesThatDoNotMatch)
{
    struct Case
    {
        const char* name;
        std::vector<FileBytes> images;
        std::string message;
    };
    FileBytes junk;
    junk.data.assign(30, 'x');
    // One level of one channel where a 4 x 4 array needs three.
    FileBytes greyKtx = ktxFile(kGlUnsignedByte, 0x1909, 0x1909, 4, 4, {std::vector<uint8_t>(16, 7)});
    const Case cases[] = {
        {"nothing readable", {junk}, "Resource 'array' of type 7: no valid texture found in array."},
        {"sizes differ",
         {solidPng(4, 4), solidPng(8, 8)},
         "Resource 'array' of type 7: array parameter mismatch."},
        {"levels missing", {greyKtx}, "Resource 'array' of type 7: missing required mipmap data."},
        {"not a power of two",
         {solidPng(6, 6)},
         "Texture resource 'array': mipmapped texture must have pow-2 dimensions!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The pointers lead into the images of the case, which lives as long as the table, so they
        // stay valid through the load.
        std::vector<const char*> datas;
        std::vector<int> sizes;
        for (const FileBytes& image : c.images)
        {
            datas.push_back(image.chars());
            sizes.push_back(image.size());
        }
        TextureResource* texture = this->texture("array");
        EXPECT_FALSE(texture->load(int(datas.size()), datas.data(), sizes.data()));
        EXPECT_EQ(drainMessages(), std::vector<std::string>{c.message});
        // A failed array is also marked NoQuery, unlike what the single-image tests check.
        EXPECT_TRUE(texture->getFlags() & ResourceFlags::NoQuery);
        EXPECT_EQ(texture->getWidth(), 0);
        expectAll(sample(texture->getTexObject(), 4, 4), defaultTexel());
    }
}

TEST_F(TextureTest, TextureArrayOfOneImageHasTwoLayersWhereTheDeviceHasArrays)
{
    FileBytes image = solidPng(4, 4);
    const char* datas[] = {image.chars()};
    const int sizes[] = {image.size()};
    TextureResource* texture = this->texture("array");
    const bool arrays = (bgfx::getCaps()->supported & BGFX_CAPS_TEXTURE_2D_ARRAY) != 0;
    // The result must match the device's capability, so the test checks the success on one kind of
    // device and the refusal on the other.
    EXPECT_EQ(texture->load(1, datas, sizes), arrays);
    if (arrays)
    {
        // One image still makes two layers, so the memory is twice that of the image's mip chain:
        // 2 * 21 * 4 = 168 bytes.
        EXPECT_EQ(texture->getLayers(), 2);
        EXPECT_EQ(texture->getMemorySize(), 2u * (16u + 4u + 1u) * 4u);
    }
    else
    {
        // An OpenGL ES 2.0 device has no texture arrays.
        EXPECT_EQ(drainMessages(),
                  std::vector<std::string>{"Resource 'array' of type 7: texture array cannot be created."});
        EXPECT_TRUE(texture->getFlags() & ResourceFlags::NoQuery);
    }
}

TEST_F(TextureTest, CubeMapFacesAreWrittenOneElementEach)
{
    // Without mipmaps each face is one element: element e is face e.
    TextureResource* cube = this->texture("sky");
    ASSERT_TRUE(cube->load(2, 2, 1, bgfx::TextureFormat::RGBA8,
                           ResourceFlags::TexCubemap | ResourceFlags::NoTexMipmaps, nullptr));
    // Each face has one level and one extra element: 6 * (1 + 1) = 12. Elements 0 to 5 are the
    // faces, and 6 to 11 can be mapped but belong to no face.
    ASSERT_EQ(cube->getElemCount(TextureResData::ImageElem), 12);
    const Texel colours[6] = {{200, 0, 0, 255},   {0, 200, 0, 255},   {0, 0, 200, 255},
                              {200, 200, 0, 255}, {0, 200, 200, 255}, {200, 0, 200, 255}};
    for (int face = 0; face < 6; ++face)
    {
        auto* pixels =
            static_cast<uint8_t*>(cube->mapStream(TextureResData::ImgPixelStream, face, false, true));
        ASSERT_NE(pixels, nullptr);
        // A 2 x 2 face is 4 texels, 16 bytes, the same amount the write past the faces uses.
        const std::vector<uint8_t> bytes = repeat(colours[face], 4);
        std::memcpy(pixels, bytes.data(), bytes.size());
        cube->unmapStream();
    }
    // The elements past the six faces name no face and change nothing.
    auto* beyond = static_cast<uint8_t*>(cube->mapStream(TextureResData::ImgPixelStream, 11, false, true));
    ASSERT_NE(beyond, nullptr);
    // Zeros match none of the six colours, so if this write reached a face, one of the samples
    // below would fail.
    std::memset(beyond, 0, 16);
    cube->unmapStream();

    // In the same order as the elements, so that direction number face looks straight at the face
    // written in that round.
    const float directions[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int face = 0; face < 6; ++face)
    {
        SCOPED_TRACE(face);
        EXPECT_EQ(
            sampleCube(cube->getTexObject(), directions[face][0], directions[face][1], directions[face][2]),
            colours[face]);
    }
}

TEST_F(TextureTest, DeviceLossUnloadsTexturesWhichThenShowTheRebuiltDefault)
{
    TextureResource* texture = this->texture("lost.png");
    ASSERT_TRUE(load(texture, png(1, 1, 4, {10, 20, 30, 255})));
    expectAll(sample(texture->getTexObject(), 1, 1), {10, 20, 30, 255});

    // The order of a device loss: the type's defaults go, every resource is reset, the defaults
    // are made again on the new device.
    TextureResource::releaseFunc();
    texture->reset(true);
    EXPECT_FALSE(texture->isLoaded());
    EXPECT_EQ(texture->getMemorySize(), 0u);
    TextureResource::initializationFunc();
    expectAll(sample(texture->getTexObject(), 4, 4), defaultTexel());

    // The same object can be loaded again because the reset cleared its loaded state; a texture
    // that is still loaded refuses a second load.
    ASSERT_TRUE(load(texture, png(1, 1, 4, {10, 20, 30, 255})));
    expectAll(sample(texture->getTexObject(), 1, 1), {10, 20, 30, 255});
}

TEST_F(TextureTest, VolumeTextureIsMadeWhereTheDeviceHasThem)
{
    const bool volumes = (bgfx::getCaps()->supported & BGFX_CAPS_TEXTURE_3D) != 0;
    TextureResource volume("volume", 4, 4, 4, bgfx::TextureFormat::RGBA8, ResourceFlags::NoTexMipmaps,
                           nullptr);
    // The kind follows from the depth of 4 and is expected even where the device cannot make the
    // texture; only the loaded state and the memory depend on the capability.
    EXPECT_EQ(volume.getTexType(), r3dBgfx::TextureTypes::Tex3D);
    EXPECT_EQ(volume.isLoaded(), volumes);
    EXPECT_EQ(volume.getMemorySize(), volumes ? 4u * 4u * 4u * 4u : 0u);
    // Throws away what a device without volume textures may have logged, since the wording is not
    // part of this test.
    drainMessages();
}

TEST_F(TextureTest, ImageWiderThanTheDeviceTakesIsRefusedBeforeDecoding)
{
    // One texel more than the limit is the smallest width to be refused, and a height of 1 keeps
    // the image small.
    const int width = int(bgfx::getCaps()->maxTextureSize) + 1;
    TextureResource* texture = this->texture("wide.png");
    EXPECT_FALSE(load(texture, solidPng(width, 1)));
    EXPECT_EQ(drainMessages(), std::vector<std::string>{
                                   "Texture resource 'wide.png': image larger than the device's textures"});
    EXPECT_EQ(texture->getMemorySize(), 0u);
    expectAll(sample(texture->getTexObject(), 4, 4), defaultTexel());
}

TEST_F(TextureTest, StreamOfATextureShowingTheDefaultLeavesTheDefaultAlone)
{
    TextureResource* texture = this->texture("unloaded");
    // A texture that was never loaded still gives out a stream for element 0, so the caller gets
    // memory to write to; the rule is that letting it go must not reach the default, which other
    // textures may be showing.
    auto* pixels = static_cast<uint8_t*>(texture->mapStream(TextureResData::ImgPixelStream, 0, false, true));
    ASSERT_NE(pixels, nullptr);
    std::memset(pixels, 0, 4);
    texture->unmapStream();
    expectAll(sample(texture->getTexObject(), 4, 4), defaultTexel());

    // Nor is the default read back into a buffer sized for this texture's own (empty) size.
    uint8_t buffer[4] = {};
    int width = -1, height = -1, bytesPerPixel = -1;
    EXPECT_FALSE(texture->read(0, width, height, bytesPerPixel, buffer));
    // Three untouched values would add up to -3, so a sum of 0 shows that the refused read reset
    // them.
    EXPECT_EQ(width + height + bytesPerPixel, 0);
}

TEST_F(TextureTest, WrittenOneChannelLevelRegeneratesItsLevelsOneByteATexel)
{
    TextureResource* texture = this->texture("grey");
    // R8 makes the stream one byte a texel, so the whole level is the 4 bytes written below.
    // Filtering it in steps of four bytes would mix neighbours wrongly and run past the row.
    ASSERT_TRUE(texture->load(4, 1, 1, bgfx::TextureFormat::R8, 0, nullptr));
    auto* pixels = static_cast<uint8_t*>(texture->mapStream(TextureResData::ImgPixelStream, 0, false, true));
    ASSERT_NE(pixels, nullptr);
    const uint8_t written[4] = {10, 13, 200, 203};
    std::memcpy(pixels, written, sizeof(written));
    texture->unmapStream();
    // (10 + 13 + 1) >> 1 = 12 and (200 + 203 + 1) >> 1 = 202; then (12 + 202 + 1) >> 1 = 107.
    std::vector<Texel> level1 = sample(texture->getTexObject(), 2, 1);
    ASSERT_EQ(level1.size(), 2u);
    // The same numbers as for the grey PNG, so a level rebuilt after a write and one made while
    // loading must round alike.
    EXPECT_EQ(level1[0], (Texel{12, 12, 12, 255}));
    EXPECT_EQ(level1[1], (Texel{202, 202, 202, 255}));
    expectAll(sample(texture->getTexObject(), 1, 1), {107, 107, 107, 255});
}

TEST_F(TextureTest, DamagedPngAndJpegAndCutTgaNeverReachTheDecoder)
{
    // An IDAT chunk declaring 0x5D000000 bytes in a file of 75.
    FileBytes png;
    png.bytes({0x89, 'P',  'N',  'G',  13,   10,   26, 10, 0,    0,   0,   13,  'I', 'H',
               'D',  'R',  0,    0,    0,    2,    0,  0,  0,    1,   8,   2,   0,   0,
               0,    0x7B, 0x40, 0xE8, 0xDD, 0x5D, 0,  0,  0x0F, 'I', 'D', 'A', 'T'});
    // The bytes listed come to 41, so the padding leaves 34 after the chunk's tag, far fewer than
    // its length field declares.
    png.data.resize(75, 0);
    // A Huffman table segment of 0x123 bytes: class and id, 16 counts of 17 (272 codes, more than the
    // 256 a table holds) and the codes.
    FileBytes jpeg;
    jpeg.bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
    // The segment length counts its own two bytes: 2 + 1 + 16 + 272 = 291 = 0x123. The segment
    // therefore lies wholly inside the file, and only the sum of the counts, 16 * 17 = 272, is
    // wrong.
    jpeg.bytes({0xFF, 0xC4, 0x01, 0x23, 0x00})
        .bytes(std::vector<uint8_t>(16, 17))
        .bytes(std::vector<uint8_t>(272, 0));
    jpeg.bytes({0xFF, 0xD9});
    // A 2 x 2 true-colour TGA at 32 bits with its last pixel missing: the decoder would read zeros.
    FileBytes tga;
    // The header takes 18 bytes and the image needs 2 * 2 * 4 = 16 more, of which 12 are there.
    tga.bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 8}).bytes(std::vector<uint8_t>(12, 200));
    struct Case
    {
        const char* name;
        // A reference to one of the files above, which must outlive the table; nothing is copied.
        const FileBytes& file;
        std::string message;
    };
    const Case cases[] = {
        {"png", png, "Invalid image format (PNG chunk outside the file)"},
        {"jpeg", jpeg, "Invalid image format (damaged JPEG Huffman table)"},
        {"tga", tga, "Invalid image format (TGA file cut short)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TextureResource* texture = this->texture("damaged");
        EXPECT_FALSE(load(texture, c.file));
        EXPECT_EQ(drainMessages(), std::vector<std::string>{"Texture resource 'damaged': " + c.message});
        EXPECT_EQ(texture->getWidth(), 0);
        expectAll(sample(texture->getTexObject(), 4, 4), defaultTexel());

        // In an array the damaged image is no image at all.
        const char* datas[] = {c.file.chars()};
        const int sizes[] = {c.file.size()};
        TextureResource* array = this->texture("array");
        // The one image is passed over as unreadable, which leaves the array with none. The single
        // message expected is the array's own, without the reason logged for the texture above.
        EXPECT_FALSE(array->load(1, datas, sizes));
        EXPECT_EQ(drainMessages(),
                  std::vector<std::string>{"Resource 'array' of type 7: no valid texture found in array."});
    }
}
