#include "Core/audio/cVorbisDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using Tovk::cVorbisDecoder;

namespace
{
using Bytes = std::vector<unsigned char>;

constexpr size_t kHeaderTypeOffset = 5;
constexpr unsigned char kEndOfStream = 0x04;

Bytes readFixture(const char* name)
{
    std::ifstream stream(std::string(DT_SOURCE_DIR) + "/Tests/data/audio/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

/// Where the second and the last page begin: the second and the last capture pattern in the file.
size_t secondPageStart(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end()).find("OggS", 1);
}

size_t lastPageStart(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end()).rfind("OggS");
}
} // namespace

TEST(VorbisDecoder, RefusesAStreamThatStopsBeforeItsLastPage)
{
    // The mono tone: an identification page, a page of the comment and setup headers, and one page of
    // audio that ends the stream.
    const Bytes whole = readFixture("tone-mono.ogg");
    ASSERT_FALSE(whole.empty());
    const size_t second = secondPageStart(whole);
    const size_t last = lastPageStart(whole);
    ASSERT_NE(second, std::string::npos);
    ASSERT_LT(second, last);
    Bytes unended = whole;
    unended[last + kHeaderTypeOffset] &= static_cast<unsigned char>(~kEndOfStream);
    Bytes trailed = whole;
    trailed.insert(trailed.end(), 40, 0);
    auto cutTo = [&](size_t size) { return Bytes(whole.begin(), whole.begin() + long(size)); };
    struct Case
    {
        const char* name;
        Bytes bytes;
        bool opens;
        bool cutShort;
    };
    const Case cases[] = {
        {"whole", whole, true, false},
        {"bytes after the last page", trailed, true, false},
        {"the last byte missing", cutTo(whole.size() - 1), false, true},
        {"cut to half", cutTo(whole.size() / 2), false, true},
        {"the last page missing", cutTo(last), false, true},
        {"cut inside the last page's header", cutTo(last + 10), false, true},
        {"no page ends the stream", unended, false, true},
        // Cut before its headers are whole, the file is no stream that could be told cut from damaged.
        {"only the identification page", cutTo(second), false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto size = static_cast<unsigned>(c.bytes.size());
        cVorbisDecoder decoder;
        EXPECT_EQ(decoder.open(c.bytes.data(), size), c.opens);
        EXPECT_EQ(cVorbisDecoder::isCutShort(c.bytes.data(), size), c.cutShort);
        int channels = 0;
        unsigned rate = 0;
        short* samples = nullptr;
        int frames = 0;
        EXPECT_EQ(cVorbisDecoder::decodeAll(c.bytes.data(), size, channels, rate, samples, frames), c.opens);
        std::free(samples);
    }
}
