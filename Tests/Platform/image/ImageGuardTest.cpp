#include "Platform/image/ImageGuard.h"

#include <gtest/gtest.h>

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
