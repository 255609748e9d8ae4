/*
 * Tests a chunk stream in both directions: a writer that nests blocks, each headed by a
 * four-letter id and a payload size, and a reader that walks them with paired begin and end calls.
 * Some tests feed the writer's output back to the reader; others hand the reader arrays built by
 * hand, with sizes that are too large or cut a value short. Reads are bounded by the innermost
 * open chunk, or by the whole buffer when none has been entered. Errors are checked by capturing
 * standard error and counting messages, which is why the fixture owns a logger.
 */
#include "Core/engine/cLogger.h"
#include "Core/files/ChunkId.h"
#include "Core/files/cChunkReader.h"
#include "Core/files/cChunkWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Tovk;

namespace
{
// Matched as a substring of the log, so a change to the wording in the reader has to be made here
// too. The prefix differs from the class name cChunkReader.
constexpr const char* kOverrun = "cConfigChunkReader error: buffer overrun";
constexpr const char* kNoChunk = "cConfigChunkReader error: no active chunk";

// Counts matches, not lines: two matches on one line count twice. The text must not be empty, or
// find would return the same place again and the loop would not end.
int countLines(const std::string& log, const std::string& text)
{
    int count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
        ++count;
    return count;
}

// Copies the finished stream for comparison as a whole. Call it only once all chunks are closed,
// because getData() gives null while one is open.
std::vector<uint8_t> bytesOf(const cChunkWriter& writer)
{
    const uint8_t* data = static_cast<const uint8_t*>(writer.getData());
    return std::vector<uint8_t>(data, data + writer.getDataSize());
}

/// Logs reach standard error only while a logger exists.
class Chunk : public testing::Test
{
protected:
    // Pair each call with captured() before the next one: googletest allows a single capture of
    // standard error at a time.
    void capture() { testing::internal::CaptureStderr(); }
    std::string captured() { return testing::internal::GetCapturedStderr(); }

    cLogger mLogger;
};
} // namespace

TEST_F(Chunk, IdShowsItsLettersInReadingOrder)
{
    // The first letter sits in the low byte: 'L' 0x4C, 'E' 0x45, 'V' 0x56, 'L' 0x4C from low to
    // high. Stored little-endian, the letters come out in reading order.
    EXPECT_EQ(chunkId("LEVL"), 0x4C56454Cu);
    cChunkWriter writer;
    writer.writeChunkBegin(chunkId("ABCD"));
    writer.writeChunkEnd();
    std::vector<uint8_t> expected = {'A', 'B', 'C', 'D', 0, 0, 0, 0};
    EXPECT_EQ(bytesOf(writer), expected);
}

TEST_F(Chunk, WriterLaysOutValuesAsTheFormatSays)
{
    cChunkWriter writer;
    writer.writeChunkBegin(chunkId("OUTR"));
    writer.writeInt32(-2);
    writer.writeChunkBegin(chunkId("INNR"));
    writer.writeUInt64(0x0102030405060708ull);
    writer.writeFloat(1.0f);
    // A size stands before its payload but depends on what is written after it, so it is final
    // only once the matching end call is made.
    writer.writeChunkEnd();
    writer.writeString("hi");
    writer.writeData("\x07\x08\x09\x0A\x0B", 5);
    writer.writeRaw("\x55", 1);
    writer.writeChunkEnd();

    // The outer size counts the inner chunk's header: 4 + (8 + 12) + 4 + 8 + 1 = 37.
    std::vector<uint8_t> expected = {
        'O',  'U',  'T',  'R',  37, 0, 0, 0, // outer header
        0xFE, 0xFF, 0xFF, 0xFF,              // -2
        'I',  'N',  'N',  'R',  12, 0, 0, 0, // inner header
        8,    7,    6,    5,    4,  3, 2, 1, // uint64, low word first
        0x00, 0x00, 0x80, 0x3F,              // 1.0f
        'h',  'i',  0,    0,                 // string padded to 4
        7,    8,    9,    10,   11, 0, 0, 0, // data block padded to 8
        0x55,                                // raw byte, no padding
    };
    EXPECT_EQ(bytesOf(writer), expected);
}

TEST_F(Chunk, NestedStreamReadsBack)
{
    cChunkWriter writer;
    writer.writeChunkBegin(chunkId("ROOT"));
    // The value needs more than 32 bits, so losing or swapping a half would show.
    writer.writeInt64(-5000000000ll);
    writer.writeChunkBegin(chunkId("KID1"));
    writer.writeString("first");
    writer.writeUInt32(0xDEADBEEFu);
    writer.writeChunkEnd();
    writer.writeChunkBegin(chunkId("KID2"));
    writer.writeData("xyz", 3);
    writer.writeFloat(-0.25f);
    writer.writeChunkEnd();
    writer.writeChunkEnd();

    cChunkReader reader(writer.getData(), writer.getDataSize(), true);
    unsigned id = 0, size = 0;
    ASSERT_TRUE(reader.readChunkBegin(&id, &size));
    EXPECT_EQ(id, chunkId("ROOT"));
    // Children count with their 8-byte headers. KID1 holds "first" with its zero, 6 bytes padded
    // to 8, and a uint32; KID2 holds "xyz" padded to 4 and a float.
    EXPECT_EQ(size, 8u + (8 + 8 + 4) + (8 + 4 + 4)); // 44
    EXPECT_EQ(reader.readInt64(0), -5000000000ll);
    ASSERT_TRUE(reader.readChunkBegin(&id, &size));
    EXPECT_EQ(id, chunkId("KID1"));
    EXPECT_EQ(size, 12u);
    EXPECT_STREQ(reader.readString("none"), "first");
    EXPECT_EQ(reader.readUInt32(0), 0xDEADBEEFu);
    EXPECT_EQ(reader.getChunkRemaining(), 0u);
    reader.readChunkEnd();
    ASSERT_TRUE(reader.readChunkBegin(&id, nullptr));
    EXPECT_EQ(id, chunkId("KID2"));
    const char* data = static_cast<const char*>(reader.readData(3));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(data, 3), "xyz");
    EXPECT_EQ(reader.readFloat(0.0f), -0.25f);
    reader.readChunkEnd();
    // The refused begin enters nothing, so the single readChunkEnd below closes ROOT itself.
    EXPECT_FALSE(reader.readChunkBegin(nullptr, nullptr)) << "ROOT holds no third chunk";
    reader.readChunkEnd();
    EXPECT_EQ(reader.getChunkRemaining(), 0u);
}

TEST_F(Chunk, StringsArePaddedToFourBytes)
{
    struct Case
    {
        const char* text;
        // Text plus its zero, rounded up to 4: "abcdefg" takes 8 bytes and stays at 8, while
        // "abcd" takes 5 and grows to 8.
        unsigned bytes;
    } cases[] = {{"", 4}, {"abc", 4}, {"abcd", 8}, {"abcdefg", 8}, {"abcdefgh", 12}};
    for (const Case& c : cases)
    {
        cChunkWriter writer;
        writer.writeString(c.text);
        EXPECT_EQ(writer.getDataSize(), c.bytes) << '"' << c.text << '"';

        // No chunk is entered here: values can be read straight from the stream, with the buffer's
        // end as the limit.
        cChunkReader reader(writer.getData(), writer.getDataSize(), true);
        EXPECT_STREQ(reader.readString(nullptr), c.text);
        EXPECT_EQ(reader.getChunkRemaining(), 0u);
    }
}

TEST_F(Chunk, EmptyChunkIsEnteredAndLeft)
{
    const uint8_t bytes[] = {'E', 'M', 'P', 'T', 0, 0, 0, 0, 'N', 'E', 'X', 'T', 0, 0, 0, 0};
    cChunkReader reader(bytes, sizeof(bytes), true);
    ASSERT_TRUE(reader.readChunkBegin(nullptr, nullptr));
    EXPECT_EQ(reader.getChunkRemaining(), 0u);
    capture();
    // Eight more bytes follow in the buffer, but they are the header of NEXT. The empty chunk's
    // limit must keep the read from taking its id as a value.
    EXPECT_EQ(reader.readInt32(17), 17);
    EXPECT_EQ(countLines(captured(), kOverrun), 1);
    reader.readChunkEnd();
    unsigned id = 0;
    ASSERT_TRUE(reader.readChunkBegin(&id, nullptr));
    EXPECT_EQ(id, chunkId("NEXT"));
}

TEST_F(Chunk, AValueThatDoesNotFitGivesTheDefaultAndConsumesNothing)
{
    const uint8_t bytes[] = {'S', 'H', 'R', 'T', 3, 0, 0, 0, 0xAA, 0xBB, 0xCC};
    cChunkReader reader(bytes, sizeof(bytes), true);
    ASSERT_TRUE(reader.readChunkBegin(nullptr, nullptr));
    capture();
    // Each of the four reads needs more than the three bytes there are. The raw read at the end
    // gets all three, which shows that no failed read moved the position.
    EXPECT_EQ(reader.readInt32(-7), -7);
    EXPECT_EQ(reader.readFloat(2.5f), 2.5f);
    EXPECT_EQ(reader.readInt64(9), 9);
    EXPECT_STREQ(reader.readString("dflt"), "dflt"); // no zero byte inside the chunk
    EXPECT_EQ(countLines(captured(), kOverrun), 4);
    EXPECT_EQ(reader.getChunkRemaining(), 3u);
    uint8_t raw[3] = {};
    EXPECT_TRUE(reader.readRaw(raw, 3));
    EXPECT_EQ(raw[2], 0xCC);
}

TEST_F(Chunk, OverrunReportsFollowTheFlagExceptForDataBlocks)
{
    const uint8_t bytes[] = {1, 2};
    // The third argument switches the overrun reports. With false a failed read still gives its
    // default or false, only silently; readData reports in either case.
    cChunkReader quiet(bytes, sizeof(bytes), false);
    capture();
    EXPECT_EQ(quiet.readUInt32(3u), 3u);
    uint8_t raw[4];
    EXPECT_FALSE(quiet.readRaw(raw, 4));
    EXPECT_EQ(countLines(captured(), kOverrun), 0);
    capture();
    EXPECT_EQ(quiet.readData(4), nullptr);
    EXPECT_EQ(countLines(captured(), kOverrun), 1);
}

TEST_F(Chunk, ASizePastTheBufferIsLoggedAndCut)
{
    // Claims 100 payload bytes; only 6 follow.
    const uint8_t bytes[] = {'B', 'I', 'G', '!', 100, 0, 0, 0, 1, 0, 0, 0, 2, 0};
    cChunkReader reader(bytes, sizeof(bytes), true);
    capture();
    unsigned size = 0;
    // Entering succeeds in spite of the claim: the size is handed out as stored, 100, while the
    // limit is cut to the 6 bytes present. The first int uses four of them, and the second no
    // longer fits.
    ASSERT_TRUE(reader.readChunkBegin(nullptr, &size));
    std::string log = captured();
    EXPECT_EQ(countLines(log, "Invalid chunk size. chunk BIG! size:100"), 1) << log;
    EXPECT_EQ(size, 100u);
    EXPECT_EQ(reader.getChunkRemaining(), 6u);
    EXPECT_EQ(reader.readInt32(0), 1);
    EXPECT_EQ(reader.readInt32(-1), -1); // two bytes remain
    reader.readChunkEnd();
    EXPECT_FALSE(reader.readChunkBegin(nullptr, nullptr));
}

TEST_F(Chunk, EndSkipsTheUnreadRest)
{
    cChunkWriter writer;
    writer.writeChunkBegin(chunkId("SKIP"));
    writer.writeInt32(1);
    writer.writeInt32(2);
    writer.writeString("unread");
    writer.writeChunkEnd();
    writer.writeChunkBegin(chunkId("KEEP"));
    writer.writeInt32(42);
    writer.writeChunkEnd();

    cChunkReader reader(writer.getData(), writer.getDataSize(), true);
    ASSERT_TRUE(reader.readChunkBegin(nullptr, nullptr));
    EXPECT_EQ(reader.readInt32(0), 1);
    // SKIP holds 4 + 4 + 8 = 16 bytes and only 4 were read; leaving it has to jump the other 12,
    // or the next begin would take payload for a header.
    reader.readChunkEnd();
    unsigned id = 0;
    ASSERT_TRUE(reader.readChunkBegin(&id, nullptr));
    EXPECT_EQ(id, chunkId("KEEP"));
    EXPECT_EQ(reader.readInt32(0), 42);
}

TEST_F(Chunk, PaddingNeverLeavesTheChunkOrTheBuffer)
{
    // A 5-byte chunk holding "abcd": the string's padding would reach 3 bytes into the next chunk.
    const uint8_t bytes[] = {'S', 'T', 'R', '5', 5, 0, 0, 0, 'a', 'b', 'c', 'd', 0,
                             'N', 'E', 'X', 'T', 4, 0, 0, 0, 9,   0,   0,   0};
    cChunkReader reader(bytes, sizeof(bytes), true);
    ASSERT_TRUE(reader.readChunkBegin(nullptr, nullptr));
    // Five bytes padded to 4 would end at 8, but the chunk's limit is 5. Stopping there leaves the
    // position at offset 13, where NEXT begins.
    EXPECT_STREQ(reader.readString(nullptr), "abcd");
    EXPECT_EQ(reader.getChunkRemaining(), 0u);
    reader.readChunkEnd();
    unsigned id = 0;
    ASSERT_TRUE(reader.readChunkBegin(&id, nullptr));
    EXPECT_EQ(id, chunkId("NEXT"));
    EXPECT_EQ(reader.readInt32(0), 9);

    // The same at the very end of the buffer: a 5-byte data block, then nothing.
    const uint8_t tail[] = {1, 2, 3, 4, 5};
    cChunkReader end(tail, sizeof(tail), true);
    EXPECT_NE(end.readData(5), nullptr);
    EXPECT_EQ(end.getChunkRemaining(), 0u);
    EXPECT_FALSE(end.readChunkBegin(nullptr, nullptr));
    capture();
    EXPECT_EQ(end.readInt32(-1), -1);
    EXPECT_EQ(countLines(captured(), kOverrun), 1);
}

TEST_F(Chunk, AChildReachingPastItsParentLeavesTheParentEmpty)
{
    // PRNT claims 12 bytes, but its child claims 8 more than that; the buffer holds them all.
    const uint8_t bytes[] = {'P', 'R', 'N', 'T', 12, 0, 0, 0, 'C', 'H', 'L', 'D', 12, 0,
                             0,   0,   1,   0,   0,  0, 2, 0, 0,   0,   3,   0,   0,  0};
    cChunkReader reader(bytes, sizeof(bytes), true);
    ASSERT_TRUE(reader.readChunkBegin(nullptr, nullptr));
    ASSERT_TRUE(reader.readChunkBegin(nullptr, nullptr));
    EXPECT_EQ(reader.getChunkRemaining(), 12u);
    // The child ends at offset 28 while PRNT ends at 20, so the position is now beyond the
    // parent's limit. An unsigned 20 - 28 would give a huge remainder and let reads go on.
    reader.readChunkEnd();
    EXPECT_EQ(reader.getChunkRemaining(), 0u) << "must not wrap around";
    EXPECT_FALSE(reader.readChunkBegin(nullptr, nullptr));
    EXPECT_EQ(reader.readInt32(-1), -1);
    EXPECT_STREQ(reader.readString("d"), "d");
    // Moves back from 28 to 20, which leaves 28 - 20 = 8 bytes for the stream.
    reader.readChunkEnd();
    EXPECT_EQ(reader.getChunkRemaining(), 8u); // back at the parent's end, inside the stream
}

TEST_F(Chunk, MisuseIsLoggedAndHarmless)
{
    const uint8_t bytes[] = {1, 0, 0, 0, 2, 0, 0, 0};
    cChunkReader reader(bytes, sizeof(bytes), true);
    EXPECT_FALSE(reader.readRaw(nullptr, -1));
    EXPECT_EQ(reader.readData(-4), nullptr);
    EXPECT_EQ(reader.readInt32(0), 1) << "negative counts must not move the position";
    reader.readChunkEnd(); // leaves the stream itself
    capture();
    EXPECT_EQ(reader.readInt32(5), 5);
    EXPECT_EQ(reader.readData(1), nullptr);
    reader.readChunkEnd();
    EXPECT_FALSE(reader.readChunkBegin(nullptr, nullptr));
    EXPECT_EQ(reader.getChunkRemaining(), 0u);
    // Five calls are made on the abandoned stream but three reports are expected, so not every one
    // of them logs.
    EXPECT_EQ(countLines(captured(), kNoChunk), 3);

    cChunkWriter writer;
    capture();
    // An end without a begin is reported and otherwise ignored; the writer goes on working in the
    // lines below.
    writer.writeChunkEnd();
    EXPECT_EQ(countLines(captured(), "cConfigChunkWriter error: ChunkBegin/End mismatch"), 1);
    writer.writeInt32(3);
    writer.writeChunkBegin(chunkId("OPEN"));
    capture();
    EXPECT_EQ(writer.getData(), nullptr);
    EXPECT_EQ(writer.getDataSize(), 0u);
    // getData() and getDataSize() each refuse while a chunk is open, and each reports it once.
    EXPECT_EQ(countLines(captured(), "cConfigChunkWriter error: Unclosed chunk"), 2);
    writer.writeChunkEnd();
    // Closing the chunk makes the data available again: 4 bytes for the int and 8 for the header
    // of the empty chunk.
    EXPECT_EQ(writer.getDataSize(), 12u);
}

TEST_F(Chunk, WriterGrowsByTheWriteOrByAKilobyte)
{
    cChunkWriter writer;
    EXPECT_EQ(writer.getCapacity(), 4096u);
    std::vector<uint8_t> big(5000, 0x5A);
    // The writer grows by the size of the write when that exceeds 1024, and by 1024 otherwise.
    // Here 5000 is added to 4096, although the buffer was still empty.
    writer.writeRaw(big.data(), 5000);
    EXPECT_EQ(writer.getCapacity(), 4096u + 5000u);
    // 4094 bytes bring the size to 9094 of 9096, so the int that follows lacks two bytes and
    // triggers the smaller growth.
    std::vector<uint8_t> fill(9096 - 5000 - 2, 1);
    writer.writeRaw(fill.data(), static_cast<int>(fill.size()));
    EXPECT_EQ(writer.getCapacity(), 9096u) << "fits exactly with 2 bytes to spare";
    writer.writeInt32(7); // 4 bytes into 2 free ones
    EXPECT_EQ(writer.getCapacity(), 9096u + 1024u);
    EXPECT_EQ(writer.getDataSize(), 9098u);
    const uint8_t* data = static_cast<const uint8_t*>(writer.getData());
    EXPECT_EQ(data[4999], 0x5A);
    EXPECT_EQ(data[9094], 7);

    // Clearing drops the content but keeps the memory.
    writer.clear();
    EXPECT_EQ(writer.getDataSize(), 0u);
    EXPECT_EQ(writer.getCapacity(), 9096u + 1024u);
    // A null string is written like an empty one: a zero byte padded to 4.
    writer.writeString(nullptr);
    EXPECT_EQ(writer.getDataSize(), 4u);
}
