#include "Platform/image/ImageGuard.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdint>
#include <string>
#include <vector>

using platform::ImageGuard;

namespace
{
using Bytes = std::vector<uint8_t>;

const Bytes kPngSignature = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};

/// One PNG chunk: the declared length, the type, `body` bytes of data and a checksum (never checked).
Bytes chunk(uint32_t declared, const char* type, size_t body)
{
    Bytes bytes = {uint8_t(declared >> 24), uint8_t(declared >> 16), uint8_t(declared >> 8),
                   uint8_t(declared),       uint8_t(type[0]),        uint8_t(type[1]),
                   uint8_t(type[2]),        uint8_t(type[3])};
    bytes.resize(bytes.size() + body + 4, 0);
    return bytes;
}

Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes bytes;
    for (const Bytes& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

/// A JPEG start, then one Huffman table segment whose 16 code counts are `counts` and whose codes
/// follow as zeros, `cut` bytes short of what the counts promise.
Bytes jpegWithTable(const std::vector<uint8_t>& counts, size_t cut = 0, Bytes start = {0xFF, 0xD8})
{
    unsigned codes = 0;
    for (uint8_t count : counts)
        codes += count;
    const size_t length = 2 + 1 + 16 + codes; // the length field counts itself
    Bytes bytes = start;
    bytes.insert(bytes.end(), {0xFF, 0xC4, uint8_t(length >> 8), uint8_t(length), 0x00});
    bytes.insert(bytes.end(), counts.begin(), counts.end());
    bytes.resize(bytes.size() + codes - cut, 0);
    if (cut == 0)
        bytes.insert(bytes.end(), {0xFF, 0xD9});
    return bytes;
}

std::vector<uint8_t> counts(uint8_t each, uint8_t last)
{
    std::vector<uint8_t> values(15, each);
    values.push_back(last);
    return values;
}

/// An 18-byte TGA header: identification length, colour-map type, image type, colour-map length and
/// entry bits, width, height and bits per pixel; the origins and the descriptor are 0.
Bytes tgaHeader(uint8_t idLength, uint8_t mapType, uint8_t imageType, uint16_t mapLength, uint8_t mapBits,
                uint16_t width, uint16_t height, uint8_t pixelBits)
{
    return {idLength,
            mapType,
            imageType,
            0,
            0,
            uint8_t(mapLength),
            uint8_t(mapLength >> 8),
            mapBits,
            0,
            0,
            0,
            0,
            uint8_t(width),
            uint8_t(width >> 8),
            uint8_t(height),
            uint8_t(height >> 8),
            pixelBits,
            0};
}

Bytes cut(const Bytes& bytes, size_t shorter)
{
    return Bytes(bytes.begin(), bytes.end() - long(shorter));
}
} // namespace

TEST(ImageGuard, AdmitsWhatFitsAndRefusesWhatWouldOverrunTheDecoder)
{
    struct Case
    {
        const char* name;
        Bytes data;
        bool admitted;
    };
    const Case cases[] = {
        {"PNG whose chunks end at IEND", join({kPngSignature, chunk(13, "IHDR", 13), chunk(0, "IEND", 0)}),
         true},
        {"PNG with bytes after IEND", join({kPngSignature, chunk(0, "IEND", 0), Bytes(5, 7)}), true},
        {"PNG chunk declaring far more than the file",
         join({kPngSignature, chunk(0x5D000000, "IDAT", 13), chunk(0, "IEND", 0)}), false},
        // 13 bytes of data declared and present, but the checksum after them is missing.
        {"PNG chunk without its checksum",
         join({kPngSignature, Bytes{0, 0, 0, 13, 'I', 'H', 'D', 'R'}, Bytes(13, 0)}), false},
        {"PNG ending before IEND", join({kPngSignature, chunk(13, "IHDR", 13)}), false},
        // 15 x 16 + 16 = 256 codes: a full table.
        {"JPEG table of 256 codes", jpegWithTable(counts(16, 16)), true},
        // 15 x 16 + 17 = 257 codes.
        {"JPEG table of 257 codes", jpegWithTable(counts(16, 17)), false},
        {"JPEG table of 257 codes after fill bytes", jpegWithTable(counts(16, 17), 0, {0xFF, 0xFF, 0xD8}),
         false},
        // The counts promise 16 codes, the file ends after the class byte and 10 of the counts.
        {"JPEG table cut inside its counts", jpegWithTable(counts(1, 1), 22), false},
        // Neither format: the same bytes are left to the decoder.
        {"other file holding a table marker", jpegWithTable(counts(16, 17), 0, {'B', 'M'}), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageGuard::admits(c.data.data(), c.data.size()), c.admitted);
    }
    EXPECT_FALSE(ImageGuard::admits(nullptr, 0));
}

TEST(ImageGuard, RecognisesThePngSignatureAndTheJpegStartAsTheDecoderDoes)
{
    const Bytes fillThenStart = {0xFF, 0xFF, 0xFF, 0xD8};
    const Bytes noStart = {0xFF, 0xFF, 0xE0};
    const Bytes shortSignature(kPngSignature.begin(), kPngSignature.end() - 1);
    EXPECT_TRUE(ImageGuard::isJpeg(fillThenStart.data(), fillThenStart.size()));
    EXPECT_FALSE(ImageGuard::isJpeg(noStart.data(), noStart.size()));
    EXPECT_TRUE(ImageGuard::isPng(kPngSignature.data(), kPngSignature.size()));
    EXPECT_FALSE(ImageGuard::isPng(shortSignature.data(), shortSignature.size()));
}

TEST(ImageGuard, RefusesATgaThatEndsBeforeItsLastPixel)
{
    // 3 x 2 true colour at 24 bits: 18 pixels' bytes, after a 4-byte identification field.
    const Bytes plain = join({tgaHeader(4, 0, 2, 0, 0, 3, 2, 24), Bytes(4, 'i'), Bytes(18, 9)});
    // 2 x 2 colour-mapped at 8 bits, with a map of three 24-bit entries: 9 bytes, then 4 indices.
    const Bytes mapped = join({tgaHeader(0, 1, 1, 3, 24, 2, 2, 8), Bytes(9, 5), Bytes(4, 1)});
    // 4 x 2 grey, run-length: a run of 5 (one value), then 3 pixels as they are.
    const Bytes runs = join({tgaHeader(0, 0, 11, 0, 0, 4, 2, 8), Bytes{0x84, 200, 0x02, 1, 2, 3}});
    // 2 x 1 at 15 bits takes two bytes a pixel.
    const Bytes fifteenBits = join({tgaHeader(0, 0, 2, 0, 0, 2, 1, 15), Bytes(4, 0)});
    const Bytes footer = join({plain, Bytes(26, 'f')});
    struct Case
    {
        const char* name;
        Bytes data;
        bool admitted;
    };
    const Case cases[] = {
        {"true colour, whole", plain, true},
        {"true colour with a footer after the last pixel", footer, true},
        {"true colour, the last byte missing", cut(plain, 1), false},
        {"true colour cut inside its identification field", Bytes(plain.begin(), plain.begin() + 20), false},
        {"colour-mapped, whole", mapped, true},
        {"colour-mapped, the last index missing", cut(mapped, 1), false},
        {"colour-mapped cut inside its map", Bytes(mapped.begin(), mapped.begin() + 24), false},
        {"run-length, whole", runs, true},
        {"run-length, the last pixel missing", cut(runs, 1), false},
        {"run-length, the last packet missing", cut(runs, 4), false},
        {"run-length, the run's value missing", cut(runs, 5), false},
        {"15 bits, whole", fifteenBits, true},
        {"15 bits, the last byte missing", cut(fifteenBits, 1), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(ImageGuard::isTga(c.data.data(), c.data.size()));
        EXPECT_EQ(ImageGuard::admits(c.data.data(), c.data.size()), c.admitted);
    }
}

TEST(ImageGuard, TakesForATgaTheHeadersTheDecoderReadsAsOne)
{
    struct Case
    {
        const char* name;
        Bytes data;
        bool tga;
    };
    const Case cases[] = {
        {"true colour at 32 bits", tgaHeader(0, 0, 2, 0, 0, 2, 2, 32), true},
        {"grey, run-length", tgaHeader(0, 0, 11, 0, 0, 2, 2, 8), true},
        {"colour-mapped, 16-bit indices", tgaHeader(0, 1, 9, 3, 24, 2, 2, 16), true},
        {"no width", tgaHeader(0, 0, 2, 0, 0, 0, 2, 32), false},
        {"no height", tgaHeader(0, 0, 2, 0, 0, 2, 0, 32), false},
        {"12 bits a pixel", tgaHeader(0, 0, 2, 0, 0, 2, 2, 12), false},
        {"colour map type 2", tgaHeader(0, 2, 2, 0, 0, 2, 2, 32), false},
        {"colour-mapped true-colour type", tgaHeader(0, 1, 2, 3, 24, 2, 2, 8), false},
        {"colour map entries of 12 bits", tgaHeader(0, 1, 1, 3, 12, 2, 2, 8), false},
        {"colour-mapped at 24 bits a pixel", tgaHeader(0, 1, 1, 3, 24, 2, 2, 24), false},
        {"image type 4", tgaHeader(0, 0, 4, 0, 0, 2, 2, 32), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageGuard::isTga(c.data.data(), c.data.size()), c.tga);
        // The decoder's own reading of the header agrees.
        int width = 0;
        int height = 0;
        int channels = 0;
        EXPECT_EQ(stbi_info_from_memory(c.data.data(), int(c.data.size()), &width, &height, &channels) != 0,
                  c.tga);
        // What is no TGA is left to the decoder, which refuses it itself.
        if (!c.tga)
        {
            EXPECT_TRUE(ImageGuard::admits(c.data.data(), c.data.size()));
        }
    }
    const Bytes shortHeader = cut(tgaHeader(0, 0, 2, 0, 0, 2, 2, 32), 1);
    EXPECT_FALSE(ImageGuard::isTga(shortHeader.data(), shortHeader.size()));
}
