// The archive reader against archives laid out by hand here, byte by byte, so that a fault shared
// by the reader and the packer cannot hide.

#include "Core/engine/cLogger.h"
#include "Core/engine/cTaskManager.h"
#include "Core/files/MD5.h"
#include "Core/files/cFile.h"
#include "Core/files/cPackage.h"
#include "Core/files/cPackageBrotli.h"
#include "Core/object/shared_ptr.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

// The format's scrambling word, restated: a test that shared the reader's constant would not see it change.
constexpr uint32_t kScramble = 0x6B2D9A47u;
// Bits of the flag byte that ends each directory record. They combine: kShared | kCompressed names
// another entry's bytes and asks for them to be unpacked. They also decide what the record's value
// means: a stored length, the count of inline bytes, or the index of an earlier entry.
constexpr uint8_t kShared = 0x20, kInline = 0x40, kCompressed = 0x80;

// Writes the low byte first through shifts, so the bytes do not depend on the host's byte order.
// For example, 500 (0x1F4) becomes F4 01 00 00.
void put32(Bytes& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 24));
}

// The leading min(n / 4, 4) little-endian words XORed with the scrambling word.
Bytes scrambled(Bytes bytes)
{
    // Whole words only: 7 bytes have one word changed and bytes 4 to 6 left alone, while 40 bytes
    // have ten words of which the first four change. Byte b of a word meets byte b of the
    // scrambling word, which equals a little-endian XOR. Applying it twice gives the input back.
    for (size_t w = 0; w < bytes.size() / 4 && w < 4; ++w)
        for (int b = 0; b < 4; ++b)
            bytes[4 * w + b] ^= uint8_t(kScramble >> (8 * b));
    return bytes;
}

// Uses the real Brotli encoder, so the packed bytes come from the library and not from the
// project's own packer. Equal input gives equal output, which lets tests call it again to get the
// expected bytes.
Bytes brotli(const Bytes& in)
{
    Bytes out(BrotliEncoderMaxCompressedSize(in.size()) + 16);
    // In and out parameter: the capacity going in, the number of bytes written coming out. The
    // buffer is cut to that length below, because the lengths stored in the archive are taken from
    // the vector's size.
    size_t size = out.size();
    EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, in.size(), in.data(),
                                      &size, out.data()));
    out.resize(size);
    return out;
}

// Layout of an entry compressed in one piece: the unpacked size as a 32-bit word, then the Brotli
// stream. The directory itself is packed the same way.
Bytes singleStream(const Bytes& in)
{
    Bytes out;
    put32(out, uint32_t(in.size()));
    Bytes stream = brotli(in);
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

// Block j holds bytes [j * block, (j + 1) * block), the last one the rest.
Bytes blockStream(const Bytes& in, uint32_t block)
{
    // Rounds down, so the remainder joins the last block instead of forming one of its own: 3000
    // bytes at block size 1000 make three blocks, 2560 bytes at 1024 make two of 1024 and 1536.
    // The block size must not be zero, and an input shorter than one block would give no streams
    // at all.
    const size_t count = in.size() / block;
    std::vector<Bytes> streams;
    for (size_t j = 0; j < count; ++j)
    {
        const size_t end = j + 1 == count ? in.size() : (j + 1) * block;
        streams.push_back(brotli(Bytes(in.begin() + j * block, in.begin() + end)));
    }
    Bytes out;
    // The top bit of the size word marks a block stream, which leaves 31 bits for the unpacked
    // size.
    put32(out, uint32_t(in.size()) | 0x80000000u);
    // The length table has one word fewer than there are blocks. The last stream has no length, as
    // it takes whatever remains: three blocks are written as size, length 0, length 1, then the
    // three streams.
    for (size_t j = 0; j + 1 < count; ++j)
        put32(out, uint32_t(streams[j].size()));
    for (const Bytes& s : streams)
        out.insert(out.end(), s.begin(), s.end());
    return out;
}

// Repeatable test data: the same size and seed give the same bytes, so a test can call this again
// for the expected value instead of keeping a copy. The repeating 13-letter text compresses well,
// while two changing low bits per byte keep it from being a plain repeat.
Bytes pattern(size_t size, uint32_t seed)
{
    Bytes out(size);
    for (size_t i = 0; i < size; ++i)
    {
        // Unsigned arithmetic wraps by definition, so the sequence is the same on every platform.
        seed = seed * 1103515245u + 12345u;
        out[i] = uint8_t("archive-data-"[i % 13] ^ ((seed >> 16) & 3));
    }
    return out;
}

/// An archive assembled field by field.
struct TestArchive
{
    uint32_t version = 2;
    // Bit 2 pads the header and the stored entries to 16 bytes, bit 4 adds the block-size field.
    // Set this before calling stored(), which looks at bit 2 on each call; setting it later would
    // leave the earlier entries unpadded.
    uint32_t flags = 0;
    uint32_t blockSize = 0;
    Bytes directory; ///< Uncompressed; starts with the entry count.
    Bytes dataArea;  ///< As stored: scrambled, padded by the test where flags ask for it.
    uint32_t entries = 0;

    // Reserves the four bytes of the entry count, which entry() then rewrites in place.
    TestArchive() { put32(directory, 0); }

    // Appends one record: name length, name, value, flag byte and any inline bytes. No offset is
    // recorded, so a stored entry's place follows from the lengths of those before it. Nothing
    // checks the value against the inline bytes, which lets tests write records that contradict
    // themselves.
    void entry(const std::string& name, uint32_t value, uint8_t entryFlags, const Bytes& inlineBytes = {})
    {
        put32(directory, uint32_t(name.size()));
        directory.insert(directory.end(), name.begin(), name.end());
        put32(directory, value);
        directory.push_back(entryFlags);
        directory.insert(directory.end(), inlineBytes.begin(), inlineBytes.end());
        // The count at the front of the directory is refreshed after each record, so the directory
        // can be built at any moment. A test that wants a false count has to write it after its
        // last entry.
        ++entries;
        for (int b = 0; b < 4; ++b)
            directory[b] = uint8_t(entries >> (8 * b));
    }
    /// A plain or compressed stored entry whose stored bytes are appended to the data area.
    void stored(const std::string& name, const Bytes& storedBytes, uint8_t entryFlags = 0)
    {
        // The recorded length leaves out the padding. A 17-byte entry is listed as 17 even when it
        // takes up 32 bytes, so the reader has to round up by itself to find the next one.
        entry(name, uint32_t(storedBytes.size()), entryFlags);
        Bytes s = scrambled(storedBytes);
        dataArea.insert(dataArea.end(), s.begin(), s.end());
        // The filler is added after scrambling and is not zero, so a reader that starts at an
        // unpadded offset gets visibly wrong bytes.
        if (flags & 2)
            while (dataArea.size() % 16)
                dataArea.push_back(0xEE);
    }

    // Offsets that the tests below rely on: magic 0, version 4, unused word 8, digest 12 to 27,
    // flags 28. The directory length follows at 32, or at 36 when the block-size field comes
    // first. The digest stays zero here; the archive still opens, since a test has to ask for the
    // digest check.
    Bytes build() const
    {
        Bytes out = {'T', 'P', 'A', 'K'};
        put32(out, version);
        put32(out, 0);
        out.resize(out.size() + 16, 0);
        put32(out, flags);
        if (flags & 4)
            put32(out, blockSize);
        // The directory is compressed first and scrambled afterwards, so its size word is
        // scrambled too. The length written before it counts the packed bytes including that size
        // word.
        Bytes dir = scrambled(singleStream(directory));
        put32(out, uint32_t(dir.size()) ^ kScramble);
        out.insert(out.end(), dir.begin(), dir.end());
        // Pads the header so that the data area starts at a multiple of 16. Together with the
        // padding in stored(), this puts each stored entry on a 16-byte boundary of the file.
        if (flags & 2)
            while (out.size() % 16)
                out.push_back(0xEE);
        out.insert(out.end(), dataArea.begin(), dataArea.end());
        return out;
    }
};

// Gives each test a folder of its own and a logger. GoogleTest builds a new fixture object for
// each test, so no files or members carry over from one to the next.
class Archive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and test name keep test processes that run side by side out of each
        // other's folders. A folder left by an earlier run that stopped midway is removed before
        // use.
        mFolder = std::filesystem::temp_directory_path() /
                  ("archive-test-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }

    std::string write(const std::string& name, const Bytes& bytes)
    {
        const std::string path = (mFolder / name).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before a package opens it. An existing file of the same name is
        // replaced, which the tests with loops depend on.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }

    // Copies the bytes out, because load() destroys its cFile on return.
    static Bytes contents(const Tovk::cFile& file)
    {
        return Bytes(file.getData(), file.getData() + file.getSize());
    }

    /// Loads a name: {listed, state, bytes}.
    struct Loaded
    {
        bool listed;
        Tovk::eFileState::Enum state;
        Bytes bytes;
    };
    // Uses a new cFile for each call, so nothing from an earlier load can pass for a result. The
    // two outcomes are kept apart: listed tells whether the directory knows the name, state
    // whether its bytes could be read. A damaged entry gives listed with Failed. It touches no
    // shared test state, so two threads may call it at once.
    static Loaded load(Tovk::cPackage& package, const char* name)
    {
        Tovk::shared_ptr<Tovk::cFile> file(new Tovk::cFile());
        const bool listed = package.loadFile(file.get(), name);
        return {listed, file->getState(), contents(*file)};
    }

    // As a fixture member it is built before the test body and destroyed after it, so it outlives
    // the packages declared in a test. The tests that capture stderr look for its messages.
    Tovk::cLogger mLogger;
    std::filesystem::path mFolder;
};

TEST_F(Archive, NamesAreFoundWithoutRegardToCase)
{
    TestArchive a;
    a.stored("models/projectiles/rocket.mdl", {'r', 'o', 'c', 'k', 'e', 't', '!'});
    a.entry("sounds/Beep.wav", 3, kInline, {1, 2, 3}); // written in mixed case by an older packer
    Tovk::cPackage package(write("case.tpk", a.build()).c_str(), Tovk::ePackageMode::HeaderInMemory);
    ASSERT_TRUE(package.isOpened());

    for (const char* name : {"models/projectiles/rocket.mdl", "Models/Projectiles/ROCKET.mdl"})
    {
        Loaded got = load(package, name);
        EXPECT_TRUE(got.listed) << name;
        EXPECT_EQ(got.state, Tovk::eFileState::Loaded) << name;
        EXPECT_EQ(got.bytes, (Bytes{'r', 'o', 'c', 'k', 'e', 't', '!'})) << name;
    }
    EXPECT_EQ(load(package, "SOUNDS/beep.WAV").bytes, (Bytes{1, 2, 3}));
    // A name that is merely the beginning of a listed one must not match.
    EXPECT_FALSE(load(package, "models/projectiles/rocket").listed);
    EXPECT_TRUE(package.fileExists("MODELS/projectiles/rocket.mdl"));
    EXPECT_FALSE(package.fileExists("nothing"));
}

TEST_F(Archive, StoredEntriesUnscrambleAtMostFourWords)
{
    // Lengths below one word, within the four words and beyond them.
    for (size_t length : {0u, 3u, 4u, 7u, 15u, 16u, 17u, 40u})
    {
        const Bytes original = pattern(length, uint32_t(length));
        TestArchive a;
        a.stored("entry", original);
        // A second entry shows whether the reader went on by the right number of bytes, above all
        // after the entry of length 0.
        a.stored("after", {9, 8, 7, 6, 5});
        Tovk::cPackage package(write("words.tpk", a.build()).c_str(), Tovk::ePackageMode::HeaderInMemory);
        Loaded got = load(package, "entry");
        EXPECT_EQ(got.state, Tovk::eFileState::Loaded) << length;
        EXPECT_EQ(got.bytes, original) << length;
        EXPECT_EQ(load(package, "after").bytes, (Bytes{9, 8, 7, 6, 5})) << length;
    }
}

TEST_F(Archive, AlignedArchivesPadEveryStoredEntry)
{
    for (uint32_t flags : {0u, 2u})
    {
        TestArchive a;
        a.flags = flags;
        a.stored("seventeen", pattern(17, 1)); // 32 bytes of the data area with alignment, else 17
        // Placed between two stored entries on purpose: a reader that counted these two bytes as
        // data would look for the next entry in the wrong place.
        a.entry("inline", 2, kInline, {4, 2}); // takes no room in the data area
        a.stored("next", pattern(20, 2));
        const Bytes file = a.build();
        if (flags & 2)
        {
            ASSERT_EQ(file.size() % 16, 0u);
        }
        Tovk::cPackage package(write("aligned.tpk", file).c_str(), Tovk::ePackageMode::HeaderInMemory);
        EXPECT_EQ(load(package, "seventeen").bytes, pattern(17, 1)) << flags;
        EXPECT_EQ(load(package, "next").bytes, pattern(20, 2)) << flags;
    }
}

TEST_F(Archive, InlineEntriesNeedNoFile)
{
    TestArchive a;
    a.entry("empty", 0, kInline);
    a.entry("small", 5, kInline, {'h', 'e', 'l', 'l', 'o'});
    a.stored("stored", pattern(30, 3));
    const std::string path = write("inline.tpk", a.build());
    Tovk::cPackage package(path.c_str(), Tovk::ePackageMode::HeaderInMemory);
    // Another archive takes the one open file, and this one's file is gone: only the directory is left.
    TestArchive other;
    // Removing the path would not be enough by itself, since on POSIX systems an open handle keeps
    // a deleted file readable. Opening a second archive makes the first give up its handle, so a
    // stored entry then needs the path again.
    Tovk::cPackage second(write("other.tpk", other.build()).c_str(), Tovk::ePackageMode::HeaderInMemory);
    std::filesystem::remove(path);

    Loaded empty = load(package, "empty");
    EXPECT_TRUE(empty.listed);
    EXPECT_EQ(empty.state, Tovk::eFileState::Loaded);
    EXPECT_TRUE(empty.bytes.empty());
    EXPECT_EQ(load(package, "small").bytes, (Bytes{'h', 'e', 'l', 'l', 'o'}));
    Loaded stored = load(package, "stored");
    EXPECT_TRUE(stored.listed);
    // Still listed, since the directory is in memory, but its bytes were in the removed file.
    EXPECT_EQ(stored.state, Tovk::eFileState::Failed);
}

TEST_F(Archive, SharedEntriesTakeTheBytesOfTheEntryTheyName)
{
    // Entries are numbered from 0 in the order they are added, and a shared entry's value is such
    // a number. Refused entries keep their place in the count: "forward" is 5, "itself" is 6, and
    // "inline-stream" is therefore 7.
    const Bytes text = pattern(300, 4);
    TestArchive a;
    a.stored("compressed", singleStream(text), kCompressed);
    a.stored("plain", pattern(50, 5));
    a.entry("copy-of-compressed", 0, kShared | kCompressed);
    a.entry("copy-of-plain", 1, kShared);
    a.entry("raw-copy", 0, kShared); // the same stored bytes, taken as they are
    // Number 7 does exist, further down, so the refusal comes from its position and not from a
    // missing entry.
    a.entry("forward", 7, kShared);  // names no earlier entry
    a.entry("itself", 6, kShared);
    // Inline bytes stand as they are, even with the compressed bit; a copy of them decides for itself.
    const Bytes small = pattern(40, 6);
    const Bytes smallStream = singleStream(small);
    a.entry("inline-stream", uint32_t(smallStream.size()), kInline | kCompressed, smallStream);
    a.entry("unpacked-inline-copy", 7, kShared | kCompressed);
    a.entry("raw-inline-copy", 7, kShared);
    Tovk::cPackage package(write("shared.tpk", a.build()).c_str(), Tovk::ePackageMode::HeaderInMemory);

    EXPECT_EQ(load(package, "copy-of-compressed").bytes, text);
    EXPECT_EQ(load(package, "copy-of-plain").bytes, pattern(50, 5));
    // The copy's own flag byte decides about unpacking. Without the compressed bit it yields the
    // packed form, size word included, although the entry it names is compressed.
    EXPECT_EQ(load(package, "raw-copy").bytes, singleStream(text));
    EXPECT_FALSE(load(package, "forward").listed);
    EXPECT_FALSE(load(package, "itself").listed);
    EXPECT_EQ(load(package, "compressed").bytes, text);
    EXPECT_EQ(load(package, "inline-stream").bytes, smallStream);
    EXPECT_EQ(load(package, "unpacked-inline-copy").bytes, small);
    EXPECT_EQ(load(package, "raw-inline-copy").bytes, smallStream);
}

TEST_F(Archive, BrokenEntriesFailButCountAsFound)
{
    Bytes corrupt = singleStream(pattern(500, 6));
    corrupt[corrupt.size() / 2] ^= 0x55;
    Bytes truncated = singleStream(pattern(500, 6));
    truncated.resize(truncated.size() - 8);
    Bytes wrongSize = singleStream(pattern(500, 6));
    // 500 is 0x01F4 and 756 is 0x02F4, so the change of the second byte is what makes the size
    // wrong.
    wrongSize[0] = 0xF4; // the head claims 756 bytes; the stream yields 500
    wrongSize[1] = 0x02;

    TestArchive a;
    a.stored("short", {1, 2, 3}, kCompressed);
    a.stored("corrupt", corrupt, kCompressed);
    a.stored("truncated", truncated, kCompressed);
    a.stored("wrong-size", wrongSize, kCompressed);
    // Adds a record but no data, and comes last: its 1000 bytes count towards the position of any
    // stored entry that followed.
    a.entry("past-the-end", 1000, 0);
    Tovk::cPackage package(write("broken.tpk", a.build()).c_str(), Tovk::ePackageMode::HeaderInMemory);

    for (const char* name : {"short", "corrupt", "truncated", "wrong-size", "past-the-end"})
    {
        testing::internal::CaptureStderr();
        Loaded got = load(package, name);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(got.listed) << name;
        EXPECT_EQ(got.state, Tovk::eFileState::Failed) << name;
        // A failed load must hand over no bytes, not even the part decoded before the error.
        EXPECT_TRUE(got.bytes.empty()) << name;
        if (std::string(name) == "corrupt" || std::string(name) == "truncated")
        {
            EXPECT_NE(log.find("invalid compressedData"), std::string::npos) << name;
        }
    }
}

TEST_F(Archive, BadHeadersLeaveAnOpenedArchiveWithoutEntries)
{
    // Each case is a copy of this valid archive with one thing changed, so a failure points to
    // that one change.
    TestArchive good;
    good.stored("x", {1, 2, 3, 4, 5});

    struct Case
    {
        const char* what;
        Bytes file;
        const char* log;
    };
    Bytes badMagic = good.build();
    badMagic[0] = 'X';
    TestArchive v3 = good;
    v3.version = 3;
    Bytes shortDirectory = good.build();
    for (int b = 0; b < 4; ++b) // L = 4, after the magic, version, unused word, digest and flags
        shortDirectory[32 + b] = uint8_t((4u ^ kScramble) >> (8 * b));
    Bytes badDirectory = good.build();
    badDirectory[36] ^= 0xFF; // inside the directory's Brotli stream
    Bytes truncatedHeader = good.build();
    // Ends inside the digest, after 8 of its 16 bytes, so the flags and the directory length are
    // absent.
    truncatedHeader.resize(20);

    const std::vector<Case> cases = {
        {"magic", badMagic, nullptr},
        {"version 3", v3.build(), "unsupported tpk version: 3"},
        {"directory below 5 bytes", shortDirectory, nullptr},
        {"directory not Brotli", badDirectory, "invalid compressedData"},
        {"header cut short", truncatedHeader, nullptr},
    };
    for (const Case& c : cases)
    {
        const std::string path = write("bad.tpk", c.file);
        testing::internal::CaptureStderr();
        Tovk::cPackage package(path.c_str(), Tovk::ePackageMode::HeaderInMemory);
        const std::string log = testing::internal::GetCapturedStderr();
        // Opened speaks of the file and not of its content: a bad header still counts as opened,
        // with no entries. A missing file and one of zero bytes, tested below, count as not
        // opened.
        EXPECT_TRUE(package.isOpened()) << c.what;
        EXPECT_EQ(package.getEntryCount(), 0u) << c.what;
        EXPECT_FALSE(load(package, "x").listed) << c.what;
        if (c.log)
        {
            EXPECT_NE(log.find(c.log), std::string::npos) << c.what << ": " << log;
        }
    }

    Tovk::cPackage missing((mFolder / "missing.tpk").c_str(), Tovk::ePackageMode::HeaderInMemory);
    EXPECT_FALSE(missing.isOpened());
    Tovk::cPackage empty(write("empty.tpk", {}).c_str(), Tovk::ePackageMode::HeaderInMemory);
    EXPECT_FALSE(empty.isOpened());
}

TEST_F(Archive, DirectoriesThatRunPastTheirEndAreRejectedWhole)
{
    TestArchive a;
    a.stored("fine", {1, 2, 3, 4, 5});
    a.entry("inline-too-long", 100, kInline, {1, 2}); // claims 100 bytes, 2 follow
    Tovk::cPackage package(write("past.tpk", a.build()).c_str(), Tovk::ePackageMode::HeaderInMemory);
    EXPECT_TRUE(package.isOpened());
    // The intact first entry is dropped as well: one bad record rejects the directory as a whole.
    EXPECT_EQ(package.getEntryCount(), 0u);

    TestArchive counted;
    counted.stored("fine", {1, 2, 3, 4, 5});
    // Has to follow stored(), which would otherwise write the true count back.
    counted.directory[0] = 0xFF; // 255 entries announced, one present
    Tovk::cPackage many(write("count.tpk", counted.build()).c_str(), Tovk::ePackageMode::HeaderInMemory);
    EXPECT_EQ(many.getEntryCount(), 0u);

    TestArchive named;
    named.stored("fine", {1, 2, 3, 4, 5});
    named.entry(std::string(2048, 'n'), 0, kInline); // one byte over the longest name
    Tovk::cPackage longName(write("name.tpk", named.build()).c_str(), Tovk::ePackageMode::HeaderInMemory);
    EXPECT_EQ(longName.getEntryCount(), 0u);
}

TEST_F(Archive, LaterEntriesReplaceEarlierOnesOfTheSameName)
{
    TestArchive a;
    a.stored("same", {1, 1, 1, 1, 1});
    // The names differ in case alone, so they are one name to the reader and the later bytes win.
    a.stored("SAME", {2, 2, 2, 2, 2});
    Tovk::cPackage package(write("same.tpk", a.build()).c_str(), Tovk::ePackageMode::HeaderInMemory);
    EXPECT_EQ(load(package, "same").bytes, (Bytes{2, 2, 2, 2, 2}));
}

TEST_F(Archive, BlockEntriesDecodeEveryBlockToItsPlace)
{
    constexpr uint32_t kBlock = 1024;
    const Bytes twoAndAHalf = pattern(kBlock * 5 / 2, 7);
    const Bytes exactlyOne = pattern(kBlock, 8);
    TestArchive a;
    a.flags = 4;
    a.blockSize = kBlock;
    a.stored("two-and-a-half", blockStream(twoAndAHalf, kBlock), kCompressed);
    a.stored("one", blockStream(exactlyOne, kBlock), kCompressed);
    Tovk::cPackage package(write("blocks.tpk", a.build()).c_str(), Tovk::ePackageMode::HeaderInMemory);

    // Static because the listener is a lambda without captures, which can use static variables but
    // not locals. Being static, it keeps its content if the test is repeated in one process, hence
    // the clear().
    static std::vector<unsigned> jobs;
    jobs.clear();
    // The listener is set through a free function and not per package, so it has to be taken off
    // again at the end or it would go on receiving calls during later tests. This test creates no
    // cTaskManager, so block entries must decode without one.
    Tovk::setBlockJobListener([](unsigned items) { jobs.push_back(items); });
    EXPECT_EQ(load(package, "two-and-a-half").bytes, twoAndAHalf);
    EXPECT_EQ(jobs, std::vector<unsigned>{2}); // 2.5 block sizes make two blocks, the second 1.5
    EXPECT_EQ(load(package, "one").bytes, exactlyOne);
    Tovk::setBlockJobListener(nullptr);
}

TEST_F(Archive, BlockModeNeedsABlockSizeAndOneFullBlock)
{
    const Bytes data = pattern(3000, 9);
    struct Case
    {
        const char* what;
        uint32_t flags, blockSize;
        Bytes stream;
    };
    Bytes cut = blockStream(data, 1000);
    // Six bytes hold the size word and half of the first table length.
    cut.resize(6); // the length table is cut off
    // In the fourth case 3000 / 1500 gives two blocks and so one table word, while the stream was
    // written with three blocks and two words. The second length is then taken for the start of
    // the first Brotli stream.
    const std::vector<Case> cases = {
        {"no block-size field", 0, 0, blockStream(data, 1000)},
        {"block size 0", 4, 0, blockStream(data, 1000)},
        {"smaller than one block", 4, 4000, blockStream(data, 1000)},
        {"larger block size than written", 4, 1500, blockStream(data, 1000)},
        {"length table cut off", 4, 1000, cut},
    };
    for (const Case& c : cases)
    {
        TestArchive a;
        a.flags = c.flags;
        a.blockSize = c.blockSize;
        a.stored("e", c.stream, kCompressed);
        Tovk::cPackage package(write("mode.tpk", a.build()).c_str(), Tovk::ePackageMode::HeaderInMemory);
        Loaded got = load(package, "e");
        EXPECT_TRUE(got.listed) << c.what;
        EXPECT_EQ(got.state, Tovk::eFileState::Failed) << c.what;
    }
}

TEST_F(Archive, FullInMemoryArchivesServeWithoutTheirFile)
{
    TestArchive a;
    a.stored("stored", pattern(64, 10));
    a.stored("packed", singleStream(pattern(700, 11)), kCompressed);
    const std::string path = write("memory.tpk", a.build());
    Tovk::cPackage package(path.c_str(), Tovk::ePackageMode::FullInMemory);
    std::filesystem::remove(path);
    // In HeaderInMemory mode a stored entry fails once its file is gone; here both the plain and
    // the compressed one must still load.
    EXPECT_EQ(load(package, "stored").bytes, pattern(64, 10));
    EXPECT_EQ(load(package, "packed").bytes, pattern(700, 11));
}

TEST_F(Archive, TwoArchivesShareTheOneOpenFile)
{
    TestArchive first, second;
    first.stored("a", pattern(40, 12));
    second.stored("b", pattern(50, 13));
    const std::string firstPath = write("first.tpk", first.build());
    const std::string secondPath = write("second.tpk", second.build());

    testing::internal::CaptureStderr();
    Tovk::cPackage one(firstPath.c_str(), Tovk::ePackageMode::HeaderInMemory);
    // Opening the second archive closes the file of the first, which is logged once. The capture
    // stops before the loads below, whose own switches would add to the number.
    Tovk::cPackage two(secondPath.c_str(), Tovk::ePackageMode::HeaderInMemory);
    const std::string log = testing::internal::GetCapturedStderr();
    size_t closings = 0;
    for (size_t at = log.find("Closing previous package"); at != std::string::npos;
         at = log.find("Closing previous package", at + 1))
        ++closings;
    EXPECT_EQ(closings, 1u);

    EXPECT_FALSE(one.fileExists("a")); // its file was handed to the second archive
    EXPECT_TRUE(two.fileExists("b"));
    for (int round = 0; round < 3; ++round)
    {
        // loadFile() takes the open file back when another archive holds it, while fileExists()
        // does not and answers false for a listed name. Each load therefore flips both answers,
        // and the three rounds show that the file can change hands repeatedly.
        EXPECT_EQ(load(one, "a").bytes, pattern(40, 12));
        EXPECT_TRUE(one.fileExists("a"));
        EXPECT_FALSE(two.fileExists("b"));
        EXPECT_EQ(load(two, "b").bytes, pattern(50, 13));
    }
}

TEST_F(Archive, DigestCoversTheKeyAndEverythingFromOffset28)
{
    TestArchive a;
    a.stored("x", pattern(100, 14));
    Bytes file = a.build();
    MD5 digest;
    digest.update("secret", 6);
    // 28 is the end of the digest field: 4 bytes each of magic, version and unused word, then 16
    // of digest. The sum therefore covers the flags, the directory and the data, but not the
    // version.
    digest.update(file.data() + 28, unsigned(file.size() - 28));
    digest.finalize();
    const std::string hex = digest.hexdigest();
    // Turns the 32 hex digits into 16 bytes, two digits at a time, and puts them in the digest
    // field at 12. That range lies before offset 28, so writing it does not alter the sum.
    for (int i = 0; i < 16; ++i)
        file[12 + i] = uint8_t(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    const std::string path = write("digest.tpk", file);

    Tovk::cPackage package(path.c_str(), Tovk::ePackageMode::HeaderInMemory);
    EXPECT_TRUE(package.verifyMD5Checksum("secret"));
    EXPECT_FALSE(package.verifyMD5Checksum("other"));
    // The last byte of the file belongs to the stored entry, so this shows that the sum reaches
    // the end of the data area.
    file.back() ^= 1;
    Tovk::cPackage changed(write("changed.tpk", file).c_str(), Tovk::ePackageMode::HeaderInMemory);
    EXPECT_FALSE(changed.verifyMD5Checksum("secret"));
}

// Checks the reader's routine directly against the restated one. Size 0 passes whatever pointer an
// empty vector returns, 3 has no whole word, 9 has two and a spare byte, and 33 goes past the
// fourth word.
TEST(ArchiveScramble, IsItsOwnInverseAndTouchesOnlyLeadingWords)
{
    for (int size : {0, 3, 4, 9, 16, 33})
    {
        const Bytes original = pattern(size_t(size), 15);
        Bytes bytes = original;
        Tovk::cPackage::obfuscate(bytes.data(), size);
        EXPECT_EQ(bytes, scrambled(original)) << size;
        Tovk::cPackage::obfuscate(bytes.data(), size);
        EXPECT_EQ(bytes, original) << size;
    }
}

// The empty subclass gives these tests a suite name of their own, so a filter can pick out or skip
// those that run with a cTaskManager.
class ArchiveThreaded : public Archive
{
};

TEST_F(ArchiveThreaded, ThreeHundredBlocksRunAsJobsOf128And128And44)
{
    constexpr uint32_t kBlock = 256;
    // The 100 extra bytes do not make block 301: 76900 / 256 rounds down to 300, and the last
    // block holds 356 bytes.
    const Bytes data = pattern(300 * kBlock + 100, 16);
    const Bytes stream = blockStream(data, kBlock);
    Tovk::cTaskManager tasks(4);

    static std::mutex jobsMutex;
    static std::vector<unsigned> jobs;
    jobs.clear();
    // The lock lets the listener be called from any thread. The list is read without it further
    // down, after decoding has returned and the listener has been removed.
    Tovk::setBlockJobListener(
        [](unsigned items)
        {
            std::lock_guard<std::mutex> lock(jobsMutex);
            jobs.push_back(items);
        });
    unsigned size = 0;
    // Called directly, without an archive, with the block size as the last argument. The result is
    // a new buffer that the caller has to give back through BrotliFree().
    void* out = Tovk::BrotliDecompress(stream.data(), int(stream.size()), &size, int(kBlock));
    Tovk::setBlockJobListener(nullptr);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Bytes(static_cast<uint8_t*>(out), static_cast<uint8_t*>(out) + size), data);
    Tovk::BrotliFree(out);
    EXPECT_EQ(jobs, (std::vector<unsigned>{128, 128, 44}));
}

TEST_F(ArchiveThreaded, ABlockThatFailsFailsTheEntry)
{
    constexpr uint32_t kBlock = 512;
    const Bytes data = pattern(200 * kBlock, 17);
    // With jobs of at most 128 blocks, the 200 blocks split into 128 and 72. Four fifths into the
    // stream is near block 160 if the packed blocks are about equal in length, so the damage falls
    // in the second job.
    Bytes stream = blockStream(data, kBlock);
    // Corrupt one block well inside the second job.
    stream[stream.size() - stream.size() / 5] ^= 0x5A;
    Tovk::cTaskManager tasks(4);
    TestArchive a;
    a.flags = 4;
    a.blockSize = kBlock;
    a.stored("e", stream, kCompressed);
    Tovk::cPackage package(write("failing.tpk", a.build()).c_str(), Tovk::ePackageMode::HeaderInMemory);
    Loaded got = load(package, "e");
    EXPECT_TRUE(got.listed);
    EXPECT_EQ(got.state, Tovk::eFileState::Failed);
}

TEST_F(ArchiveThreaded, TwoThreadsReadTwoArchivesAtOnce)
{
    constexpr uint32_t kBlock = 4096;
    TestArchive first, second;
    // Padding and block size together, set before the entries are added. The second archive's
    // entries are plain and uncompressed, so the block size has no bearing on them.
    first.flags = second.flags = 4 | 2;
    first.blockSize = second.blockSize = kBlock;
    for (int i = 0; i < 8; ++i)
    {
        first.stored("f" + std::to_string(i), blockStream(pattern(kBlock * 3, 100 + i), kBlock), kCompressed);
        second.stored("s" + std::to_string(i), pattern(1000 + i, 200 + i));
    }
    // Declared before the packages, so it is destroyed after them.
    Tovk::cTaskManager tasks(3);
    Tovk::cPackage one(write("one.tpk", first.build()).c_str(), Tovk::ePackageMode::HeaderInMemory);
    Tovk::cPackage two(write("two.tpk", second.build()).c_str(), Tovk::ePackageMode::HeaderInMemory);

    // Both threads add to this count, so it is atomic. Mismatches are counted here and checked
    // once after the join.
    std::atomic<int> wrong{0};
    auto reader = [&](Tovk::cPackage& package, const char* prefix, bool blocks)
    {
        for (int round = 0; round < 20; ++round)
            for (int i = 0; i < 8; ++i)
            {
                const std::string name = prefix + std::to_string(i);
                const Bytes expected = blocks ? pattern(kBlock * 3, 100 + i) : pattern(1000 + i, 200 + i);
                if (load(package, name.c_str()).bytes != expected)
                    ++wrong;
            }
    };
    // One reader runs in its own thread and the other in the test's thread. As there is one open
    // file for both archives, their loads compete for it, and a switch in the middle of a read
    // would show up as wrong bytes.
    std::thread music([&] { reader(two, "s", false); });
    reader(one, "f", true);
    // Must come before the check and before the end of the test, because the thread uses the
    // test's local variables by reference.
    music.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
