/*
 * Exercises a bounds-checked reader over a byte buffer: little-endian values, strings, spans,
 * sections, moves and a tag compare. The tests lay out a small buffer, open a reader on it and
 * read front to back, so an expectation depends on the position left by the reads before it. A
 * failure sticks: once a read or move does not fit, the reader's later calls yield zero, null or
 * false. That is why a step meant to fail comes after the successful ones on the same reader.
 */
#include "Core/files/cByteReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

using Tovk::cByteReader;

TEST(ByteReader, ReadsLittleEndianValues)
{
    const uint8_t bytes[] = {
        0x01, 0x02, 0x03, 0x04,                         // u32 0x04030201
        0xFE, 0xFF, 0xFF, 0xFF,                         // i32 -2
        0x00, 0x00, 0x80, 0x3F,                         // float 1.0
        0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, // u64 0x0102030405060708
        0x34, 0x12,                                     // u16 0x1234
        0x80,                                           // i8 -128
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0, // double -2.5
    };
    // The widths 4 + 4 + 4 + 8 + 2 + 1 + 8 add up to 31, so the end checks below hold only if each
    // read advances by exactly its own width. The u64 starts at offset 12 and the double at 23, so
    // at least one of them is read from an address not aligned to 8.
    cByteReader reader(bytes, sizeof(bytes));
    EXPECT_EQ(reader.readU32(), 0x04030201u);
    EXPECT_EQ(reader.readI32(), -2);
    EXPECT_EQ(reader.readFloat(), 1.0f);
    EXPECT_EQ(reader.readU64(), 0x0102030405060708ull);
    EXPECT_EQ(reader.readU16(), 0x1234);
    EXPECT_EQ(reader.readI8(), -128);
    EXPECT_EQ(reader.readDouble(), -2.5);
    EXPECT_TRUE(reader.ok());
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.position(), sizeof(bytes));
}

TEST(ByteReader, AShortReadSticksAndYieldsZeros)
{
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6};
    cByteReader reader(bytes, sizeof(bytes));
    EXPECT_EQ(reader.readU32(), 0x04030201u);
    EXPECT_EQ(reader.readU32(), 0u); // only two bytes left
    EXPECT_TRUE(reader.failed());
    // The failed read consumes nothing, so the position stays at 4; remaining() further down still
    // reports 0, although two bytes are left.
    EXPECT_EQ(reader.position(), 4u);
    // Everything after the failure fails, even what would still fit.
    EXPECT_EQ(reader.readU8(), 0);
    EXPECT_EQ(reader.readU16(), 0);
    EXPECT_EQ(reader.readFloat(), 0.0f);
    EXPECT_EQ(reader.readSpan(1), nullptr);
    EXPECT_EQ(reader.readCString(), nullptr);
    EXPECT_FALSE(reader.skip(0));
    EXPECT_FALSE(reader.seek(0));
    EXPECT_EQ(reader.remaining(), 0u);
    // The nines make the zero fill visible: a failed readBytes has to overwrite the output, not
    // leave old content in it.
    uint8_t out[2] = {9, 9};
    EXPECT_FALSE(reader.readBytes(out, 2));
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
}

TEST(ByteReader, CanHoldChecksCountsWithoutOverflow)
{
    std::vector<uint8_t> bytes(100);
    cByteReader reader(bytes.data(), bytes.size());
    // Leaves 96 of 100 bytes: 96 x 1 and 24 x 4 fit exactly, while 97 x 1 and 25 x 4 = 100 do not.
    reader.skip(4);
    struct Case
    {
        uint64_t count;
        size_t elementSize;
        bool fits;
    } cases[] = {
        {96, 1, true},
        {97, 1, false},
        {24, 4, true},
        {25, 4, false},
        {0, 4, true},
        {std::numeric_limits<uint64_t>::max(), 1, false},
        {uint64_t(1) << 62, 8, false}, // count * size wraps to 0 in 64 bits
        {std::numeric_limits<uint64_t>::max(), 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reader.canHold(c.count, c.elementSize), c.fits) << c.count << " x " << c.elementSize;
    EXPECT_TRUE(reader.ok()) << "asking must not change the reader";
    // On a failed reader even a count of zero is refused, unlike the {0, 4} row above.
    reader.fail();
    EXPECT_FALSE(reader.canHold(0, 1));
}

TEST(ByteReader, StringsAndSpans)
{
    const char bytes[] = "abc\0\0\0\0\0wxyzname\0tail"; // 8-byte field, 4-byte field, C string, rest
    // The literal's own terminating zero is left out by the - 1, so "tail" ends the buffer and
    // atEnd() can hold after the span.
    cByteReader reader(bytes, sizeof(bytes) - 1);
    EXPECT_EQ(reader.readFixedString(8), "abc");
    EXPECT_EQ(reader.readFixedString(4), "wxyz"); // a full field has no terminator
    EXPECT_STREQ(reader.readCString(), "name");
    // The C string takes its terminator with it: 8 + 4 + 5 = 17.
    EXPECT_EQ(reader.position(), 17u);
    const uint8_t* span = reader.readSpan(4);
    ASSERT_NE(span, nullptr);
    // The span points into the caller's array instead of a copy, so it lives no longer than that
    // array.
    EXPECT_EQ(span, reinterpret_cast<const uint8_t*>(bytes) + 17);
    EXPECT_TRUE(reader.atEnd());

    cByteReader unterminated("abc", 3);
    EXPECT_EQ(unterminated.readCString(), nullptr);
    EXPECT_TRUE(unterminated.failed());

    cByteReader shortField("abc", 3);
    EXPECT_EQ(shortField.readFixedString(4), "");
    EXPECT_TRUE(shortField.failed());
}

TEST(ByteReader, SkipAlignSeekAndSections)
{
    uint8_t bytes[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0x11, 0x22, 0x33, 0x44};
    cByteReader reader(bytes, sizeof(bytes));
    EXPECT_TRUE(reader.skip(1));
    EXPECT_TRUE(reader.align(4));
    EXPECT_EQ(reader.position(), 4u);
    EXPECT_TRUE(reader.align(4)); // already aligned: stays
    EXPECT_EQ(reader.position(), 4u);
    EXPECT_TRUE(reader.seek(8));
    // The section covers offsets 8 to 10 and the parent moves on to 11. The two fail
    // independently: the second readU16 finds only 0x33 in the section, yet the parent can still
    // read 0x44.
    cByteReader section = reader.readSection(3);
    EXPECT_TRUE(reader.ok());
    EXPECT_EQ(reader.position(), 11u);
    EXPECT_EQ(section.size(), 3u);
    EXPECT_EQ(section.readU16(), 0x2211);
    EXPECT_EQ(section.readU16(), 0); // the section ends before the parent's last byte
    EXPECT_TRUE(section.failed());
    EXPECT_TRUE(reader.ok());
    EXPECT_EQ(reader.readU8(), 0x44);

    EXPECT_TRUE(reader.seek(12)); // the end itself is a valid place
    EXPECT_FALSE(reader.seek(13));
    EXPECT_TRUE(reader.failed());

    cByteReader other(bytes, sizeof(bytes));
    // Taking 13 of 12 bytes fails both readers, so code that looks only at the section notices it
    // too.
    cByteReader tooLong = other.readSection(13);
    EXPECT_TRUE(tooLong.failed());
    EXPECT_TRUE(other.failed());
    EXPECT_EQ(tooLong.size(), 0u);
}

TEST(ByteReader, NullBufferIsEmpty)
{
    cByteReader reader(nullptr, 50); // a size without bytes is no size
    EXPECT_EQ(reader.size(), 0u);
    EXPECT_NE(reader.data(), nullptr);
    // Copying zero bytes to null succeeds. It has to come before readU8, which puts the reader
    // into the failed state.
    EXPECT_TRUE(reader.readBytes(nullptr, 0));
    EXPECT_EQ(reader.readU8(), 0);
    EXPECT_TRUE(reader.failed());
}

TEST(ByteReader, MagicMatchesOnlyItsOwnFourBytes)
{
    constexpr char kMagic[4] = {'R', '3', 'D', 'G'};
    struct Case
    {
        std::vector<uint8_t> bytes;
        bool matches;
    };
    const Case cases[] = {
        {{'R', '3', 'D', 'G', 7}, true},
        {{'R', '3', 'D', 'A', 7}, false}, // another kind of file
        {{'r', '3', 'd', 'g', 7}, false}, // the tag is case-sensitive
        {{'R', '3', 'D'}, false},         // too short for a tag
    };
    for (const Case& c : cases)
    {
        cByteReader reader(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(reader.readMagic(kMagic), c.matches);
        EXPECT_EQ(reader.ok(), c.matches);
        // What follows a matching tag is read from just behind it; nothing is read after a mismatch.
        EXPECT_EQ(reader.readU8(), c.matches ? 7 : 0);
    }
}
