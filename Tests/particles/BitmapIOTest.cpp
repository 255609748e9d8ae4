// The embedded-bitmap reader: recognition by content, each decoder's layout rules, and refusal of
// images whose header or data cannot give every pixel.
#include "particles/MoteParticles/CBitmapIO.h"

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <cstdint>
#include <cstdlib>
#include <vector>

using MoteParticles::CBitmapIO;

namespace
{

using Bytes = std::vector<unsigned char>;

void Append16Le(Bytes& out, unsigned v)
{
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void Append32Le(Bytes& out, uint32_t v)
{
    Append16Le(out, v & 0xFFFF);
    Append16Le(out, v >> 16);
}

void Append16Be(Bytes& out, unsigned v)
{
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

void Append32Be(Bytes& out, uint32_t v)
{
    Append16Be(out, v >> 16);
    Append16Be(out, v & 0xFFFF);
}

Bytes TgaHeader(int type, int width, int height, int depth, int descriptor, int mapType = 0,
                int mapLength = 0, int mapEntry = 0, int idLength = 0)
{
    Bytes h = {static_cast<unsigned char>(idLength), static_cast<unsigned char>(mapType),
               static_cast<unsigned char>(type)};
    Append16Le(h, 0);
    Append16Le(h, static_cast<unsigned>(mapLength));
    h.push_back(static_cast<unsigned char>(mapEntry));
    Append16Le(h, 0);
    Append16Le(h, 0);
    Append16Le(h, static_cast<unsigned>(width));
    Append16Le(h, static_cast<unsigned>(height));
    h.push_back(static_cast<unsigned char>(depth));
    h.push_back(static_cast<unsigned char>(descriptor));
    return h;
}

Bytes PsdFile(int version, int channels, uint32_t height, uint32_t width, int depth, int mode,
              const Bytes& colourData, int compression, const Bytes& imageData)
{
    Bytes f = {'8', 'B', 'P', 'S'};
    Append16Be(f, static_cast<unsigned>(version));
    f.insert(f.end(), 6, 0);
    Append16Be(f, static_cast<unsigned>(channels));
    Append32Be(f, height);
    Append32Be(f, width);
    Append16Be(f, static_cast<unsigned>(depth));
    Append16Be(f, static_cast<unsigned>(mode));
    Append32Be(f, static_cast<uint32_t>(colourData.size()));
    f.insert(f.end(), colourData.begin(), colourData.end());
    Append32Be(f, 0); // image resources
    Append32Be(f, 0); // layer and mask information
    Append16Be(f, static_cast<unsigned>(compression));
    if (compression != 0)
        f.insert(f.end(), static_cast<size_t>(channels) * height * 2, 0); // row byte counts
    f.insert(f.end(), imageData.begin(), imageData.end());
    return f;
}

Bytes DdsHeader(uint32_t width, uint32_t height, uint32_t formatFlags, uint32_t fourCC, uint32_t bitCount = 0,
                uint32_t r = 0, uint32_t g = 0, uint32_t b = 0, uint32_t a = 0)
{
    Bytes h = {'D', 'D', 'S', ' '};
    Append32Le(h, 124);
    Append32Le(h, 0x1007);
    Append32Le(h, height);
    Append32Le(h, width);
    h.resize(76, 0);
    Append32Le(h, 32);
    Append32Le(h, formatFlags);
    Append32Le(h, fourCC);
    Append32Le(h, bitCount);
    Append32Le(h, r);
    Append32Le(h, g);
    Append32Le(h, b);
    Append32Le(h, a);
    h.resize(128, 0);
    return h;
}

Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes PixelsOf(const CBitmapIO& image)
{
    const unsigned char* p = image.GetPixels();
    return Bytes(p, p + static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 4);
}

bool LoadBytes(CBitmapIO& image, const Bytes& bytes, unsigned char alpha = 255)
{
    return image.Load(bytes.data(), static_cast<long>(bytes.size()), alpha);
}

constexpr uint32_t kFourCCFlag = 0x4;
constexpr uint32_t kAlphaFlag = 0x1;
constexpr uint32_t kDxt1 = 0x31545844, kDxt2 = 0x32545844, kDxt3 = 0x33545844, kDxt5 = 0x35545844;

} // namespace

TEST(BitmapIO, FormatIsRecognisedByContentAndPositionStays)
{
    const Bytes tgaAfterExif = Concat({0xFF, 0xD8, 0xFF, 0xE1}, Bytes(14, 0));
    Bytes exifAsTga = tgaAfterExif; // id length 0xFF, width 2, height 1, depth 24
    exifAsTga[12] = 2;
    exifAsTga[14] = 1;
    exifAsTga[16] = 24;
    struct Case
    {
        Bytes bytes;
        CBitmapIO::EFormats expected;
    } cases[] = {
        {{'8', 'B', 'P', 'S', 0, 1, 0, 0}, CBitmapIO::FORMAT_PSD},
        {{'D', 'D', 'S', ' ', 124, 0, 0, 0}, CBitmapIO::FORMAT_DDS},
        {{0x89, 'P', 'N', 'G', 13, 10, 26, 10}, CBitmapIO::FORMAT_PNG},
        {{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F'}, CBitmapIO::FORMAT_JPEG},
        {tgaAfterExif, CBitmapIO::FORMAT_NONE}, // EXIF start: not JPEG, and no valid TGA header
        {exifAsTga, CBitmapIO::FORMAT_TGA},
        {{0, 0, 0, 12, 'j', 'P', ' ', ' '}, CBitmapIO::FORMAT_JPEG2000},
        {TgaHeader(2, 1, 1, 24, 0), CBitmapIO::FORMAT_TGA},
        {TgaHeader(2, 0, 1, 24, 0), CBitmapIO::FORMAT_NONE},
        {TgaHeader(2, 1, 1, 12, 0), CBitmapIO::FORMAT_NONE},
        {{'D', 'D', 'S'}, CBitmapIO::FORMAT_NONE},
    };
    for (const Case& c : cases)
    {
        CBitmapIO reader;
        CBitmapIO::CMemoryFile file(c.bytes.data(), static_cast<long>(c.bytes.size()));
        file.Seek(0, 0);
        EXPECT_EQ(reader.DetermineFormat(file), c.expected) << static_cast<int>(c.bytes[0]);
        EXPECT_EQ(file.Tell(), 0);
    }
}

TEST(BitmapIO, ExtensionTable)
{
    EXPECT_EQ(CBitmapIO::GetFormatByExtension("psd"), CBitmapIO::FORMAT_PSD);
    EXPECT_EQ(CBitmapIO::GetFormatByExtension("j2k"), CBitmapIO::FORMAT_JPEG2000);
    EXPECT_EQ(CBitmapIO::GetFormatByExtension("PNG"), CBitmapIO::FORMAT_NONE);
    EXPECT_EQ(CBitmapIO::GetFormatByExtension(nullptr), CBitmapIO::FORMAT_NONE);
    EXPECT_STREQ(CBitmapIO::GetFormatExtension(CBitmapIO::FORMAT_DDS), "dds");
    EXPECT_EQ(CBitmapIO::GetFormatExtension(CBitmapIO::FORMAT_NONE), nullptr);
}

TEST(BitmapIO, TgaBottomUpTrueColourSwapsRedAndBlueBack)
{
    // Stored bottom row first: (B,G,R) per pixel.
    const Bytes file = Concat(TgaHeader(2, 2, 2, 24, 0), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    CBitmapIO image;
    ASSERT_TRUE(LoadBytes(image, file, 200));
    EXPECT_EQ(PixelsOf(image), (Bytes{9, 8, 7, 200, 12, 11, 10, 200, 3, 2, 1, 200, 6, 5, 4, 200}));
}

TEST(BitmapIO, TgaRunLengthRightToLeftTopFirst)
{
    // 3x1, depth 32, descriptor top-first + right-to-left: a run of 2 then one literal.
    const Bytes data = {0x81, 10, 20, 30, 40, 0x00, 50, 60, 70, 80};
    const Bytes file = Concat(TgaHeader(10, 3, 1, 32, 0x30), data);
    CBitmapIO image;
    ASSERT_TRUE(LoadBytes(image, file));
    EXPECT_EQ(PixelsOf(image), (Bytes{70, 60, 50, 80, 30, 20, 10, 40, 30, 20, 10, 40}));
}

TEST(BitmapIO, TgaSixteenBitAndGreyscale)
{
    CBitmapIO image;
    // 0x7C00 is full red in 5-5-5; the top bit is ignored.
    ASSERT_TRUE(LoadBytes(image, Concat(TgaHeader(2, 1, 1, 16, 0x20), {0x00, 0xFC}), 9));
    EXPECT_EQ(PixelsOf(image), (Bytes{248, 0, 0, 9}));
    ASSERT_TRUE(LoadBytes(image, Concat(TgaHeader(3, 1, 1, 8, 0x20), {0x42}), 0x01));
    EXPECT_EQ(PixelsOf(image), (Bytes{0x42, 0x42, 0x42, 0x43}));
}

TEST(BitmapIO, TgaColourMapLongerThanAByteCanIndex)
{
    // 300 entries of 24 bits: only the first 256 are reachable, the rest is skipped so that the
    // pixel data is still found after the whole map.
    Bytes map;
    for (int i = 0; i < 300; ++i)
        map.insert(map.end(), {static_cast<unsigned char>(i), 7, 9});
    const Bytes file = Concat(Concat(TgaHeader(1, 2, 1, 8, 0x20, 1, 300, 24), map), {255, 3});
    CBitmapIO image;
    ASSERT_TRUE(LoadBytes(image, file, 77));
    // Colour-map entries keep their stored byte order.
    EXPECT_EQ(PixelsOf(image), (Bytes{255, 7, 9, 77, 3, 7, 9, 77}));
}

TEST(BitmapIO, TgaShortOrUndecodableDataFails)
{
    const Bytes cases[] = {
        Concat(TgaHeader(2, 2, 2, 24, 0), Bytes(11, 0)),          // one byte short
        Concat(TgaHeader(10, 4, 1, 32, 0), {0x83, 1, 2, 3}),      // run packet cut
        Concat(TgaHeader(10, 300, 1, 8, 0), {0xFF, 1}),           // 128 of 300 pixels
        Concat(TgaHeader(1, 1, 1, 16, 0, 1, 1, 24), Bytes(5, 0)), // colour-mapped 16-bit indices
        Concat(TgaHeader(1, 1, 1, 8, 0, 1, 2, 8), Bytes(3, 0)),   // 8-bit map entries
        Concat(TgaHeader(0, 1, 1, 8, 0), Bytes(1, 0)),            // no image data type
    };
    for (const Bytes& file : cases)
    {
        CBitmapIO image;
        EXPECT_FALSE(LoadBytes(image, file));
        EXPECT_EQ(image.GetPixels(), nullptr);
    }
}

TEST(BitmapIO, PsdPlanesByColourMode)
{
    CBitmapIO image;
    // RGB with alpha, 2x1, raw: planes R, G, B, A; a fifth channel is skipped.
    ASSERT_TRUE(LoadBytes(image, PsdFile(1, 5, 1, 2, 8, 3, {}, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 9})));
    EXPECT_EQ(PixelsOf(image), (Bytes{1, 3, 5, 7, 2, 4, 6, 8}));
    // Greyscale 16-bit keeps the high byte.
    ASSERT_TRUE(LoadBytes(image, PsdFile(1, 1, 1, 2, 16, 1, {}, 0, {0x12, 0x34, 0xAB, 0xCD}), 33));
    EXPECT_EQ(PixelsOf(image), (Bytes{0x12, 0x12, 0x12, 33, 0xAB, 0xAB, 0xAB, 33}));
    // PackBits across the planes as one stream: 2 x 10, then literal 20, 30, 40, 50.
    ASSERT_TRUE(LoadBytes(image, PsdFile(1, 3, 1, 2, 8, 3, {}, 1, {0xFF, 10, 3, 20, 30, 40, 50})));
    EXPECT_EQ(PixelsOf(image), (Bytes{10, 20, 40, 255, 10, 30, 50, 255}));
    // CMYK: 200 x 128 / 256 = 100.
    ASSERT_TRUE(LoadBytes(image, PsdFile(1, 4, 1, 1, 8, 4, {}, 0, {200, 100, 0, 128})));
    EXPECT_EQ(PixelsOf(image), (Bytes{100, 50, 0, 255}));
    // Indexed: two palette entries stored as planes R(2) G(2) B(2); palette colours carry alpha 0.
    ASSERT_TRUE(LoadBytes(image, PsdFile(1, 1, 1, 2, 8, 2, {1, 2, 3, 4, 5, 6}, 0, {1, 0})));
    EXPECT_EQ(PixelsOf(image), (Bytes{2, 4, 6, 0, 1, 3, 5, 0}));
}

TEST(BitmapIO, PsdRejectsBadHeadersAndShortData)
{
    const Bytes cases[] = {
        PsdFile(2, 3, 1, 1, 8, 3, {}, 0, {1, 2, 3}),          // version 2
        PsdFile(1, 0, 1, 1, 8, 3, {}, 0, {1, 2, 3}),          // no channels
        PsdFile(1, 3, 0, 1, 8, 3, {}, 0, {1, 2, 3}),          // height 0
        PsdFile(1, 3, 1, 1, 1, 3, {}, 0, {1, 2, 3}),          // depth 1 has no value size
        PsdFile(1, 3, 1, 1, 8, 9, {}, 0, {1, 2, 3}),          // unknown colour mode
        PsdFile(1, 2, 1, 1, 8, 3, {}, 0, {1, 2, 3}),          // RGB with two channels
        PsdFile(1, 1, 1, 1, 8, 2, {1, 2, 3, 4}, 0, {0}),      // palette not a multiple of 3
        PsdFile(1, 3, 1, 2, 8, 3, {}, 0, {1, 2, 3, 4, 5}),    // one value short
        PsdFile(1, 3, 1, 2, 8, 3, {}, 1, {0xFE, 1, 0x01, 5}), // PackBits stream ends early
    };
    for (const Bytes& file : cases)
    {
        CBitmapIO image;
        EXPECT_FALSE(LoadBytes(image, file));
        EXPECT_EQ(image.GetPixels(), nullptr);
    }
}

TEST(BitmapIO, DdsDxt1FourAndThreeColourForms)
{
    // Red 0xF800 over blue 0x001F: four colours; indices 0,1,2,3 in the first row.
    Bytes four = Concat(DdsHeader(4, 1, kFourCCFlag, kDxt1), {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0, 0, 0});
    CBitmapIO image;
    ASSERT_TRUE(LoadBytes(image, four));
    // (2*248+1)/3 = 165, (248+1)/3 = 83.
    EXPECT_EQ(PixelsOf(image), (Bytes{248, 0, 0, 255, 0, 0, 248, 255, 165, 0, 83, 255, 83, 0, 165, 255}));
    // Swapped end points: midpoint and a transparent fourth entry.
    Bytes three = Concat(DdsHeader(4, 1, kFourCCFlag, kDxt1), {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0, 0, 0});
    ASSERT_TRUE(LoadBytes(image, three));
    EXPECT_EQ(PixelsOf(image), (Bytes{0, 0, 248, 255, 248, 0, 0, 255, 124, 0, 124, 255, 165, 0, 83, 0}));
}

TEST(BitmapIO, DdsExplicitInterpolatedAndPremultipliedAlpha)
{
    const Bytes white = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}; // both ends white, index 0
    CBitmapIO image;
    // DXT3: nibbles 0x1 and 0xF -> 17 and 255.
    ASSERT_TRUE(LoadBytes(
        image, Concat(Concat(DdsHeader(2, 1, kFourCCFlag, kDxt3), {0xF1, 0, 0, 0, 0, 0, 0, 0}), white)));
    EXPECT_EQ(PixelsOf(image), (Bytes{248, 252, 248, 17, 248, 252, 248, 255}));
    // DXT5 with a0 255 > a1 0: index 2 is (6*255 + 3) / 7 = 219, index 1 is 0.
    ASSERT_TRUE(LoadBytes(
        image, Concat(Concat(DdsHeader(2, 1, kFourCCFlag, kDxt5), {255, 0, 0x0A, 0, 0, 0, 0, 0}), white)));
    EXPECT_EQ(PixelsOf(image), (Bytes{248, 252, 248, 219, 248, 252, 248, 0}));
    // DXT2 un-premultiplies: 100 * 256 / 136 = 188; nibble 8 gives alpha 136.
    const Bytes grey = {0x8C, 0x63, 0x8C, 0x63, 0, 0, 0, 0}; // 0x638C: r 96, g 112, b 96
    ASSERT_TRUE(LoadBytes(
        image, Concat(Concat(DdsHeader(1, 1, kFourCCFlag, kDxt2), {0x08, 0, 0, 0, 0, 0, 0, 0}), grey)));
    EXPECT_EQ(PixelsOf(image), (Bytes{96 * 256 / 136, 112 * 256 / 136, 96 * 256 / 136, 136}));
}

TEST(BitmapIO, DdsUncompressedByMasks)
{
    CBitmapIO image;
    // 5-6-5 without an alpha flag: alpha 255.
    ASSERT_TRUE(LoadBytes(image, Concat(DdsHeader(1, 1, 0x40, 0, 16, 0xF800, 0x07E0, 0x001F), {0xE0, 0x07})));
    EXPECT_EQ(PixelsOf(image), (Bytes{0, 252, 0, 255}));
    // 4-4-4-4: the alpha nibble repeats its bits (0xA -> 0xAA).
    ASSERT_TRUE(
        LoadBytes(image, Concat(DdsHeader(1, 1, 0x41, 0, 16, 0x0F00, 0x00F0, 0x000F, 0xF000), {0x21, 0xA3})));
    EXPECT_EQ(PixelsOf(image), (Bytes{0x30, 0x20, 0x10, 0xAA}));
    // 1-5-5-5 with alpha: the one alpha bit is 0 or 255.
    ASSERT_TRUE(
        LoadBytes(image, Concat(DdsHeader(1, 1, 0x41, 0, 16, 0x7C00, 0x03E0, 0x001F, 0x8000), {0x1F, 0x80})));
    EXPECT_EQ(PixelsOf(image), (Bytes{0, 0, 248, 255}));
    // 32-bit BGRA.
    ASSERT_TRUE(LoadBytes(
        image, Concat(DdsHeader(1, 1, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000), {1, 2, 3, 4})));
    EXPECT_EQ(PixelsOf(image), (Bytes{3, 2, 1, 4}));
}

TEST(BitmapIO, DdsRejectsBadHeadersUnknownCodesAndShortData)
{
    Bytes badSize = DdsHeader(4, 4, kFourCCFlag, kDxt1);
    badSize[4] = 123;
    Bytes badFormatSize = DdsHeader(4, 4, kFourCCFlag, kDxt1);
    badFormatSize[76] = 31;
    const Bytes fullHeader = DdsHeader(1, 1, kFourCCFlag, kDxt1);
    const Bytes cases[] = {
        Concat(badSize, Bytes(8, 0)),
        Concat(badFormatSize, Bytes(8, 0)),
        Concat(DdsHeader(0, 4, kFourCCFlag, kDxt1), Bytes(8, 0)),
        Concat(DdsHeader(4, 4, kFourCCFlag, 0x30315844), Bytes(64, 0)), // "DX10" is not decoded
        Concat(DdsHeader(8, 4, kFourCCFlag, kDxt1), Bytes(15, 0)),      // two blocks, one byte short
        Concat(DdsHeader(2, 1, 0x41, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000), Bytes(7, 0)),
        Concat(DdsHeader(1, 1, 0x40, 0, 12, 0xF00, 0xF0, 0xF), Bytes(4, 0)), // no whole-byte pixel size
        Bytes(fullHeader.begin(), fullHeader.begin() + 100),                 // header cut short
    };
    for (const Bytes& file : cases)
    {
        CBitmapIO image;
        CBitmapIO::CMemoryFile source(file.data(), static_cast<long>(file.size()));
        EXPECT_FALSE(image.LoadDDS(source, 255));
        EXPECT_EQ(image.GetPixels(), nullptr);
    }
}

TEST(BitmapIO, PngGoesThroughTheImageLibrary)
{
    const unsigned char rgb[] = {10, 20, 30, 40, 50, 60};
    int length = 0;
    unsigned char* png = stbi_write_png_to_mem(rgb, 6, 2, 1, 3, &length);
    ASSERT_NE(png, nullptr);
    CBitmapIO image;
    EXPECT_EQ(image.DetermineFormat(png, length), CBitmapIO::FORMAT_PNG);
    ASSERT_TRUE(image.Load(png, length, 255));
    EXPECT_EQ(PixelsOf(image), (Bytes{10, 20, 30, 255, 40, 50, 60, 255}));
    std::free(png);
    const Bytes truncated = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0};
    EXPECT_FALSE(LoadBytes(image, truncated));
}

TEST(BitmapIO, SavedTgaAndDdsLoadBack)
{
    // Colours that 5-6-5 holds exactly after widening, so DXT5 gives them back unchanged.
    const Bytes pixels = {248, 252, 248, 255, 0,   0,   0,   0,   0, 0, 0, 0,
                          248, 252, 248, 255, 248, 252, 248, 255, 0, 0, 0, 0};
    CBitmapIO image;
    ASSERT_TRUE(image.SetPixels(3, 2, pixels.data()));
    long size = 0;
    unsigned char* tga = image.SaveTGA(size);
    ASSERT_NE(tga, nullptr);
    EXPECT_EQ(size, 18 + 3 * 2 * 4);
    CBitmapIO back;
    ASSERT_TRUE(back.Load(tga, size));
    EXPECT_EQ(PixelsOf(back), pixels);
    std::free(tga);

    unsigned char* dds = image.SaveDDS(size, CBitmapIO::DDS_DXT5);
    ASSERT_NE(dds, nullptr);
    EXPECT_EQ(size, 128 + 16);
    ASSERT_TRUE(back.Load(dds, size));
    EXPECT_EQ(PixelsOf(back), pixels);
    std::free(dds);

    CBitmapIO::CMemoryFile target;
    EXPECT_FALSE(image.Save(target, {CBitmapIO::FORMAT_PNG, CBitmapIO::DDS_DXT1}));
}

TEST(BitmapIO, HeadersPromisingMoreThanTheDataAreRefusedBeforeDecoding)
{
    // A PNG chunk declaring 0x5D000000 bytes in a file of 75: refused before any buffer is sized.
    Bytes png = {0x89, 'P',  'N',  'G',  13,   10,   26, 10, 0,    0,   0,   13,  'I', 'H',
                 'D',  'R',  0,    0,    0,    2,    0,  0,  0,    1,   8,   2,   0,   0,
                 0,    0x7B, 0x40, 0xE8, 0xDD, 0x5D, 0,  0,  0x0F, 'I', 'D', 'A', 'T'};
    png.resize(75, 0);
    CBitmapIO image;
    EXPECT_FALSE(LoadBytes(image, png));
    // A JPEG Huffman table with 17 x 16 codes, more than a table holds.
    Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F',  'I',  'F',  0,    1,   1,
                  0,    0,    1,    0,    1, 0,  0,   0xFF, 0xC4, 0x01, 0x23, 0x00};
    jpeg.insert(jpeg.end(), 16, 17);
    jpeg.resize(jpeg.size() + 272, 0);
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    EXPECT_FALSE(LoadBytes(image, jpeg));
    EXPECT_EQ(image.GetPixels(), nullptr);
}
