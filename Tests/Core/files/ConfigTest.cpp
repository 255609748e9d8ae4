/*
 * Tests a signed key-value store that keeps its state in three copies: two blobs on the Java side,
 * written in turn, and a file in the save folder, written by each save. The tests go from values
 * in memory to the exact bytes of a copy, the choice between copies, altered and damaged copies,
 * failing writes and a process killed during a save. Helpers build copies by hand, signed by the
 * same rule, and put them where the store looks. The save folder property must be set before the
 * file manager is created, and the manager must exist before a store can load or save.
 */
#include "Core/engine/cLogger.h"
#include "Core/files/MD5.h"
#include "Core/files/cConfig.h"
#include "Core/files/cConfigFile.h"
#include "Core/files/cFileManager.h"
#include "Support/JavaVm.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace Tovk;
namespace fs = std::filesystem;

namespace
{
// Copy A uses this name as it stands; copies B and C append their letter.
constexpr const char* kStoreName = "config.dat";
// Signs both the stores and the hand-made copies, so that either side accepts what the other
// wrote.
constexpr const char* kKey = "t3stk3yabcdefgh012345";
using Bytes = std::vector<uint8_t>;

// Calls System.setProperty through JNI. The previous value it returns is of no interest, but it is
// a local reference like the others and is wrapped the same way. An exception raised in Java is
// checked for at the end.
void setJavaProperty(const char* name, const char* value)
{
    JNIEnv* env = testsupport::JavaVm::env();
    testsupport::LocalRef<jclass> system(env->FindClass("java/lang/System"));
    jmethodID set = env->GetStaticMethodID(system, "setProperty",
                                           "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    testsupport::LocalRef<jstring> javaName(env->NewStringUTF(name));
    testsupport::LocalRef<jstring> javaValue(env->NewStringUTF(value));
    testsupport::LocalRef<jobject> old(
        env->CallStaticObjectMethod(system, set, javaName.get(), javaValue.get()));
    testsupport::JavaVm::expectNoException("System.setProperty");
}

// Low byte first whatever the host's byte order: 500 becomes F4 01 00 00.
void appendU32(Bytes& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Pass false for tags and the digest, whose length is fixed and which carry no zero byte.
void appendText(Bytes& out, const std::string& text, bool terminated = true)
{
    out.insert(out.end(), text.begin(), text.end());
    if (terminated)
        out.push_back(0);
}

/// A record laid out by hand: kind, size of the whole record, name, value bytes.
Bytes record(const char kind[5], const std::string& name, const Bytes& value)
{
    Bytes out;
    appendText(out, kind, false);
    // The size includes the 8 bytes of kind and size themselves: an INTR record named "i" has 8 +
    // 1 + 1 + 4 = 14.
    appendU32(out, static_cast<uint32_t>(8 + name.size() + 1 + value.size()));
    appendText(out, name);
    out.insert(out.end(), value.begin(), value.end());
    return out;
}

Bytes intValue(int32_t value)
{
    Bytes out;
    appendU32(out, static_cast<uint32_t>(value));
    return out;
}

/// The trailer by the format's rule, with the digest class checked against RFC 1321 elsewhere.
std::string trailerOf(const Bytes& body, const std::string& key = kKey)
{
    // The order of the updates is part of the format: key, then body, then constant. The body
    // starts at the magic, so the magic and the counter are signed along with the records.
    MD5 md5;
    md5.update(key.data(), static_cast<unsigned>(key.size()));
    md5.update(body.data(), static_cast<unsigned>(body.size()));
    md5.update(cConfigFile::kCheckConstant, sizeof(cConfigFile::kCheckConstant));
    return md5.finalize().hexdigest();
}

/// A whole signed copy: magic, counter (for "2CFG"), records, trailer.
Bytes signedCopy(const char magic[5], uint32_t counter, const Bytes& records, const std::string& key = kKey)
{
    Bytes out;
    appendText(out, magic, false);
    // The older "TCFG" form has no counter field, so the counter argument is ignored for it and
    // the records follow the magic directly.
    if (std::string(magic) == "2CFG")
        appendU32(out, counter);
    out.insert(out.end(), records.begin(), records.end());
    // The digest is computed over what out holds so far, before the trailer is appended to it.
    appendText(out, trailerOf(out, key), false);
    return out;
}

// Reads the counter at offset 4. A copy too short to have one gives 0, and so does the empty
// result of readCopy for a missing copy. The magic is not looked at, so use it only on "2CFG"
// copies.
uint32_t counterOf(const Bytes& copy)
{
    return copy.size() >= 8 ? copy[4] | copy[5] << 8 | copy[6] << 16 | copy[7] << 24 : 0;
}

// Counts matches, resuming behind each one, so text must not be empty.
int countLines(const std::string& log, const std::string& text)
{
    int count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
        ++count;
    return count;
}

/// A fresh save folder for the Java side and the file manager, removed afterwards.
class TempSaveFolder
{
public:
    TempSaveFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "config-test-XXXXXX").string();
        // mkdtemp replaces the X's inside the string's own buffer. On failure the path stays
        // empty, which the users check before going on.
        mPath = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempSaveFolder()
    {
        // The overload with an error code does not throw, which matters in a destructor.
        std::error_code ignored;
        fs::remove_all(mPath, ignored);
    }
    const std::string& path() const { return mPath; }

private:
    std::string mPath;
};

/// The real stack under the store: the Java VM with the shell's FileHelper, the file manager and
/// the logger, over a save folder of the test's own.
class ConfigStore : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(mFolder.path().empty());
        // Has to come before the file manager is created; the check below expects the manager's
        // save folder to be the one set here, with a slash appended.
        setJavaProperty("dusktrail.saveDir", mFolder.path().c_str());
        mFiles = std::make_unique<cFileManager>();
        ASSERT_EQ(mFiles->getSaveDir(), mFolder.path() + "/");
    }

    /// The copies where the store keeps them: 'A' and 'B' the Java blobs, 'C' the save-folder file.
    Bytes readCopy(char which)
    {
        shared_ptr<cFile> file =
            which == 'C' ? mFiles->loadPersistentData2("config.datC")
                         : mFiles->loadPersistentData(which == 'A' ? "config.dat" : "config.datB");
        // A missing copy comes back as empty bytes, not as an error, so callers can compare or
        // take the counter directly.
        if (!file->isLoaded())
            return {};
        return Bytes(file->getData(), file->getData() + file->getSize());
    }
    // A failed ASSERT in here leaves only this helper; the calling test is marked as failed but
    // keeps running.
    void writeCopy(char which, const Bytes& bytes)
    {
        bool written = which == 'C'
                           ? mFiles->savePersistentData2("config.datC", bytes.data(), unsigned(bytes.size()))
                           : mFiles->savePersistentData(which == 'A' ? "config.dat" : "config.datB",
                                                        bytes.data(), unsigned(bytes.size()));
        ASSERT_TRUE(written) << which;
    }
    std::string persistentPath(const char* name) const { return mFolder.path() + "/persistent/" + name; }
    std::string savePath(const char* name) const { return mFolder.path() + "/" + name; }

    void capture() { testing::internal::CaptureStderr(); }
    std::string captured() { return testing::internal::GetCapturedStderr(); }

    // Members are destroyed in reverse order: the file manager goes first, then the folder is
    // removed, and the logger outlives both.
    cLogger mLogger;
    TempSaveFolder mFolder;
    std::unique_ptr<cFileManager> mFiles;
};
} // namespace

TEST(ConfigValues, KindsAreSeparateNameSpaces)
{
    cConfig config(kStoreName, kKey);
    EXPECT_EQ(cSingleton<cConfig>::mSingleton, &config);
    // One name is used for all four kinds, so a store that shared names between kinds would return
    // or remove the wrong value below.
    config.setFloat("Volume", 0.5f);
    config.setInt("Volume", 3);
    config.setString("Volume", "loud");
    const uint8_t bytes[] = {1, 2, 3};
    config.setBlob("Volume", bytes, 3);

    float f = 0;
    int i = 0;
    const char* s = nullptr;
    void* b = nullptr;
    unsigned size = 0;
    EXPECT_TRUE(config.getFloat("Volume", &f));
    EXPECT_TRUE(config.getInt("Volume", &i));
    EXPECT_TRUE(config.getString("Volume", &s));
    EXPECT_TRUE(config.getBlob("Volume", &b, &size));
    EXPECT_EQ(f, 0.5f);
    EXPECT_EQ(i, 3);
    EXPECT_STREQ(s, "loud");
    ASSERT_EQ(size, 3u);
    EXPECT_EQ(std::memcmp(b, bytes, 3), 0);

    config.removeInt("Volume");
    EXPECT_FALSE(config.getInt("Volume", &i));
    EXPECT_EQ(i, 3) << "a missing name leaves the output alone";
    EXPECT_EQ(config.getInt("Volume", -1), -1);
    EXPECT_EQ(config.getFloat("Volume", -1.0f), 0.5f);
    // A null output only asks whether the name exists.
    EXPECT_TRUE(config.getFloat("Volume", static_cast<float*>(nullptr)));
    config.removeFloat("Volume");
    config.removeString("Volume");
    config.removeBlob("Volume");
    // Removing a name that is not there does nothing.
    config.removeBlob("never there");
    EXPECT_FALSE(config.getFloat("Volume", &f));
    EXPECT_FALSE(config.getString("Volume", &s));
    EXPECT_FALSE(config.getBlob("Volume", &b, &size));
}

TEST(ConfigValues, ValuesAreCopiesThatStayPut)
{
    cConfig config(kStoreName, kKey);
    std::string text = "first";
    config.setString("Name", text.c_str());
    // The store must hold its own copy, so a change to the source string must not reach it.
    text[0] = 'X';
    const char* stored = nullptr;
    config.getString("Name", &stored);
    EXPECT_STREQ(stored, "first");
    for (int i = 0; i < 200; ++i) // other names must not move it
        config.setString(("Other" + std::to_string(i)).c_str(), "x");
    EXPECT_STREQ(stored, "first");
    // The new value points into the old one. A setter that released the old text before copying
    // would read freed memory.
    config.setString("Name", stored); // its own text as the new value
    config.getString("Name", &stored);
    EXPECT_STREQ(stored, "first");

    std::vector<uint8_t> bytes(1000);
    // The pattern repeats every 256 bytes and 500 is no multiple of that, so the second half
    // differs from the first and a copy from the wrong place shows.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    config.setBlob("Save", bytes.data(), 1000);
    void* blob = nullptr;
    unsigned size = 0;
    config.getBlob("Save", &blob, &size);
    config.setBlob("Save", static_cast<uint8_t*>(blob) + 500, 500); // a part of itself
    config.getBlob("Save", &blob, &size);
    ASSERT_EQ(size, 500u);
    EXPECT_EQ(std::memcmp(blob, bytes.data() + 500, 500), 0);

    // An empty blob counts as present: reading it succeeds with size 0 and a pointer that is not
    // null.
    config.setBlob("Empty", nullptr, 0);
    EXPECT_TRUE(config.getBlob("Empty", &blob, &size));
    EXPECT_NE(blob, nullptr);
    EXPECT_EQ(size, 0u);

    config.setInt(nullptr, 1); // ignored, logged
    EXPECT_FALSE(config.getInt(nullptr, static_cast<int*>(nullptr)));
    config.clear();
    EXPECT_FALSE(config.getString("Name", &stored));
    EXPECT_EQ(config.getSaveCounter(), 0u);
}

TEST(ConfigValues, BuildKeyIsTwentyOneLettersOrDigits)
{
    std::string key = cConfig::getBuildKey();
    EXPECT_EQ(key.size(), 21u);
    EXPECT_EQ(key.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos) << key;
}

TEST(ConfigValues, WithoutAFileManagerNothingLoadsOrSaves)
{
    cLogger logger;
    // No fixture is used here, so there is a logger but no file manager.
    cConfig config(kStoreName, kKey);
    config.setInt("x", 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(config.save());
    EXPECT_FALSE(config.load());
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLines(log, "without a file manager"), 2) << log;
    // The failed load has still dropped the value that was set before it.
    EXPECT_FALSE(config.getInt("x", static_cast<int*>(nullptr)));
}

TEST_F(ConfigStore, EveryValueReadsBackWithItsKind)
{
    Bytes blob(3000);
    // Mixing in the high byte of the index makes each 256-byte stretch differ from the others, so
    // misplaced pieces of the blob are noticed.
    for (size_t i = 0; i < blob.size(); ++i)
        blob[i] = static_cast<uint8_t>(i ^ (i >> 8));
    {
        // The first store is gone before the second one is created, so what is read below can only
        // come from the saved copies.
        cConfig config(kStoreName, kKey);
        config.setFloat("Volume", 0.6f);
        config.setInt("Volume", 7);
        config.setFloat("Negative", -1e-30f);
        config.setInt("Min", INT32_MIN);
        config.setString("Name", "Zed \xC3\xA9");
        config.setString("Empty", "");
        config.setBlob("Save", blob.data(), unsigned(blob.size()));
        config.setBlob("Nothing", nullptr, 0);
        EXPECT_TRUE(config.save());
    }
    cConfig loaded(kStoreName, kKey);
    loaded.setInt("Stale", 1);
    ASSERT_TRUE(loaded.load());
    EXPECT_EQ(loaded.getSaveCounter(), 1u);
    EXPECT_FALSE(loaded.getInt("Stale", static_cast<int*>(nullptr))) << "load drops what was there";
    EXPECT_EQ(loaded.getFloat("Volume", 0.0f), 0.6f);
    EXPECT_EQ(loaded.getInt("Volume", 0), 7);
    EXPECT_EQ(loaded.getFloat("Negative", 0.0f), -1e-30f);
    EXPECT_EQ(loaded.getInt("Min", 0), INT32_MIN);
    const char* text = nullptr;
    ASSERT_TRUE(loaded.getString("Name", &text));
    EXPECT_STREQ(text, "Zed \xC3\xA9");
    ASSERT_TRUE(loaded.getString("Empty", &text));
    EXPECT_STREQ(text, "");
    void* bytes = nullptr;
    unsigned size = 0;
    ASSERT_TRUE(loaded.getBlob("Save", &bytes, &size));
    ASSERT_EQ(size, blob.size());
    EXPECT_EQ(std::memcmp(bytes, blob.data(), size), 0);
    ASSERT_TRUE(loaded.getBlob("Nothing", &bytes, &size));
    EXPECT_EQ(size, 0u);
}

TEST_F(ConfigStore, CopiesAreLaidOutAsTheFormatSays)
{
    cConfig config(kStoreName, kKey);
    ASSERT_TRUE(config.save());
    Bytes empty = readCopy('C');
    // A store without values is 4 bytes of magic, 4 of counter and 32 hex digits of trailer.
    ASSERT_EQ(empty.size(), 40u);
    Bytes head = {'2', 'C', 'F', 'G', 1, 0, 0, 0};
    EXPECT_EQ(Bytes(empty.begin(), empty.begin() + 8), head);
    EXPECT_EQ(std::string(empty.begin() + 8, empty.end()), trailerOf(head));
    // Without a load before it, the first save goes to A. After a load that finds nothing it goes
    // to B, as the table in NewestValidCopyWins expects.
    EXPECT_EQ(readCopy('A'), empty);
    ASSERT_TRUE(config.load());
    EXPECT_EQ(config.getSaveCounter(), 1u);

    config.setFloat("f", 1.5f);
    config.setInt("i", -3);
    config.setString("s", "");
    config.setString("tx", "ab");
    const uint8_t three[] = {1, 2, 3};
    config.setBlob("b", three, 3);
    ASSERT_TRUE(config.save());
    // In the notes k is the name's length, v the string's and n the blob's. FLOT and INTR take 8 +
    // k + 1 + 4, STRG 8 + k + 1 + v + 1, and BLOB 8 + k + 1 + 4 + n, the 4 being its length field.
    Bytes expected = {
        '2', 'C',  'F',  'G',  2,    0,   0, 0, 'F', 'L', 'O',  'T',  14,   0,    0,   0,   'f',
        0,   0x00, 0x00, 0xC0, 0x3F, // k + 13
        'I', 'N',  'T',  'R',  14,   0,   0, 0, 'i', 0,   0xFD, 0xFF, 0xFF, 0xFF, 'S', 'T', 'R',
        'G', 11,   0,    0,    0,    's', 0, 0,                                // k + v + 10, v = 0
        'S', 'T',  'R',  'G',  14,   0,   0, 0, 't', 'x', 0,    'a',  'b',  0, // k = 2, v = 2
        'B', 'L',  'O',  'B',  17,   0,   0, 0, 'b', 0,   3,    0,    0,    0,    1,   2,   3}; // k + n + 13
    appendText(expected, trailerOf(expected), false);
    EXPECT_EQ(readCopy('C'), expected);
    EXPECT_EQ(readCopy('B'), expected) << "the second save goes to the other blob";
}

TEST_F(ConfigStore, NewestValidCopyWins)
{
    // Counters of copies A, B and C; -1 no copy, -2 a copy with a broken signature. Expected: the copy
    // loaded ('-' none) and the blob the next save writes, which must never be the newer valid one.
    struct Case
    {
        // Equal counters go to the earlier letter: 5, 6, 6 loads B and not C, and 7, 7, 7 loads A.
        // In this table the next save goes to A in just the rows where B was loaded, and to B in
        // the others.
        int a, b, c;
        char loaded;
        char nextBlob;
    } cases[] = {
        {5, 6, 6, 'B', 'A'},    {6, 6, 7, 'C', 'B'},    {6, 5, 6, 'A', 'B'},   {7, 7, 7, 'A', 'B'},
        {-2, 3, 2, 'B', 'A'},   {7, -2, 6, 'A', 'B'},   {-1, -1, 4, 'C', 'B'}, {-1, 2, -1, 'B', 'A'},
        {-2, -2, -2, '-', 'B'}, {-1, -1, -1, '-', 'B'}, {3, 9, 4, 'B', 'A'},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "A" << c.a << " B" << c.b << " C" << c.c);
        // Copies left by the previous row would take part in the choice, so all three are removed
        // first.
        for (const char* name : {"config.dat", "config.datB"})
            mFiles->erasePersistentData(name);
        std::error_code ignored;
        fs::remove(savePath("config.datC"), ignored);
        const int counters[] = {c.a, c.b, c.c};
        for (int i = 0; i < 3; ++i)
        {
            const char which = static_cast<char>('A' + i);
            if (counters[i] == -1)
                continue;
            // The stored value is the copy's own letter, so reading it back tells which copy was
            // loaded. A broken copy gets counter 99, above the others, and would win if its
            // signature were not checked.
            Bytes copy = signedCopy("2CFG", uint32_t(counters[i] < 0 ? 99 : counters[i]),
                                    record("INTR", "Copy", intValue(which)));
            if (counters[i] == -2)
                copy[copy.size() - 1] ^= 1;
            writeCopy(which, copy);
        }
        cConfig config(kStoreName, kKey);
        bool loaded = config.load();
        EXPECT_EQ(loaded, c.loaded != '-');
        // The default '-' is also the table's mark for no copy, so one comparison covers both
        // outcomes.
        EXPECT_EQ(config.getInt("Copy", '-'), c.loaded);
        // After a load that found nothing the count starts at 0, and the next save carries 1.
        const int newest = c.loaded == '-' ? 0 : counters[c.loaded - 'A'];
        EXPECT_EQ(config.getSaveCounter(), uint32_t(newest));

        config.save();
        EXPECT_EQ(counterOf(readCopy(c.nextBlob)), uint32_t(newest + 1));
        EXPECT_EQ(counterOf(readCopy('C')), uint32_t(newest + 1));
        const char other = c.nextBlob == 'A' ? 'B' : 'A';
        // Only a blob with a valid signature has to survive the save; for missing and broken ones
        // there is nothing to keep.
        if (counters[other - 'A'] >= 0)
        {
            EXPECT_EQ(counterOf(readCopy(other)), uint32_t(counters[other - 'A']))
                << "the other blob is kept";
        }
    }
}

TEST_F(ConfigStore, SavesTakeTurnsBetweenTheBlobs)
{
    // A only (B invalid): the first save repairs B, the second writes A.
    writeCopy('A', signedCopy("2CFG", 4, {}));
    cConfig config(kStoreName, kKey);
    ASSERT_TRUE(config.load());
    EXPECT_TRUE(config.isNextSaveToB());
    ASSERT_TRUE(config.save());
    // The counter goes 4, 5, 6, 7 over B, A and B. After each save the other blob still holds the
    // state before it.
    EXPECT_EQ(counterOf(readCopy('B')), 5u);
    EXPECT_EQ(counterOf(readCopy('A')), 4u);
    ASSERT_TRUE(config.save());
    EXPECT_EQ(counterOf(readCopy('A')), 6u);
    EXPECT_EQ(counterOf(readCopy('B')), 5u);
    ASSERT_TRUE(config.save());
    EXPECT_EQ(counterOf(readCopy('B')), 7u);
}

TEST_F(ConfigStore, OlderFormLoadsWithCounterZero)
{
    Bytes records = record("INTR", "Level", intValue(12));
    Bytes name = record("STRG", "Who", Bytes{'m', 'e', 0});
    records.insert(records.end(), name.begin(), name.end());
    writeCopy('A', signedCopy("TCFG", 0, records));
    cConfig config(kStoreName, kKey);
    ASSERT_TRUE(config.load());
    // The older form has no counter to read, so the load reports 0 and the save below writes 1, in
    // the newer form and into the other blob.
    EXPECT_EQ(config.getSaveCounter(), 0u);
    EXPECT_EQ(config.getInt("Level", 0), 12);
    const char* who = nullptr;
    ASSERT_TRUE(config.getString("Who", &who));
    EXPECT_STREQ(who, "me");
    ASSERT_TRUE(config.save());
    Bytes saved = readCopy('B');
    ASSERT_GE(saved.size(), 8u);
    EXPECT_EQ(std::string(saved.begin(), saved.begin() + 4), "2CFG");
    EXPECT_EQ(counterOf(saved), 1u);

    // The older form alone in the save-folder file is still the only state there is.
    mFiles->erasePersistentData("config.dat");
    mFiles->erasePersistentData("config.datB");
    writeCopy('C', signedCopy("TCFG", 0, records));
    ASSERT_TRUE(config.load());
    EXPECT_EQ(config.getInt("Level", 0), 12);
}

TEST_F(ConfigStore, ACopyChangedAfterSigningIsRejected)
{
    Bytes records = record("INTR", "Gems", intValue(500));
    Bytes more = record("STRG", "Car", Bytes{'v', '8', 0});
    records.insert(records.end(), more.begin(), more.end());
    const Bytes good = signedCopy("2CFG", 3, records);
    cConfig config(kStoreName, kKey);
    // C is the only copy here, so no blob can stand in for it when it is rejected.
    writeCopy('C', good);
    ASSERT_TRUE(config.load()) << "the unchanged copy loads";
    EXPECT_EQ(config.getInt("Gems", 0), 500);

    // Covers each byte in turn: magic, counter, records and trailer. Flipping a bit always changes
    // the byte, so no round repeats the good copy.
    for (size_t i = 0; i < good.size(); ++i)
    {
        Bytes changed = good;
        changed[i] ^= 0x10;
        writeCopy('C', changed);
        EXPECT_FALSE(config.load()) << "byte " << i;
        EXPECT_FALSE(config.getInt("Gems", static_cast<int*>(nullptr)));
    }

    Bytes upper = good;
    for (size_t i = upper.size() - 32; i < upper.size(); ++i)
        upper[i] = static_cast<uint8_t>(std::toupper(upper[i]));
    // Guards the premise: with digits alone in the trailer, the upper-case copy would equal the
    // good one and prove nothing.
    ASSERT_NE(upper, good) << "the digest holds letters";
    const Bytes rejected[] = {
        upper,
        signedCopy("2CFG", 3, records, "anotherkey"),
        signedCopy("2CFG", 3, {}, ""),
        Bytes(good.end() - 32, good.end()), // the trailer alone
        Bytes{'2', 'C', 'F'},
    };
    for (const Bytes& copy : rejected)
    {
        writeCopy('C', copy);
        EXPECT_FALSE(config.load()) << std::string(copy.begin(), copy.end());
    }
    // Built by hand because signedCopy writes a counter only for "2CFG". The signature is correct,
    // so the magic alone is left as a reason to refuse.
    Bytes threeCfg;
    appendText(threeCfg, "3CFG", false);
    appendU32(threeCfg, 3);
    appendText(threeCfg, trailerOf(threeCfg), false);
    writeCopy('C', threeCfg);
    EXPECT_FALSE(config.load()) << "unknown magic";
}

TEST_F(ConfigStore, DamagedRecordsInASignedCopyLoadAsFarAsTheyGo)
{
    // Copies that pass the digest never hold these; the reader must still stay inside the copy.
    Bytes blobPastItsRecord = record("BLOB", "Big", intValue(1000)); // length 1000, no bytes
    // The size 12 covers the 8-byte head and "abcd", so the name reaches the record's end without
    // a zero.
    Bytes unterminated;
    appendText(unterminated, "INTR", false);
    appendU32(unterminated, 12);
    appendText(unterminated, "abcd", false);
    // A size of 4 is less than the 8-byte head itself, so it gives no usable place for a next
    // record.
    Bytes tooShort;
    appendText(tooShort, "FLOT", false);
    appendU32(tooShort, 4);

    Bytes records;
    // The order matters: the damaged records before "Second" have usable sizes and are stepped
    // over, while the one ahead of "Never" has to stop the reading.
    for (const Bytes& part :
         {record("INTR", "First", intValue(1)), record("XTRA", "Later", intValue(5)), blobPastItsRecord,
          unterminated, record("INTR", "First", intValue(2)), record("INTR", "Second", intValue(3)), tooShort,
          record("INTR", "Never", intValue(4))})
        records.insert(records.end(), part.begin(), part.end());
    writeCopy('A', signedCopy("2CFG", 1, records));
    cConfig config(kStoreName, kKey);
    capture();
    EXPECT_TRUE(config.load());
    std::string log = captured();
    EXPECT_EQ(config.getInt("First", 0), 2) << "a later record of a name replaces an earlier one";
    EXPECT_EQ(config.getInt("Second", 0), 3);
    EXPECT_FALSE(config.getBlob("Big", nullptr, nullptr));
    EXPECT_FALSE(config.getInt("Later", static_cast<int*>(nullptr)));
    EXPECT_FALSE(config.getInt("Never", static_cast<int*>(nullptr)))
        << "a size below a record head ends the reading";
    EXPECT_EQ(countLines(log, "skipped"), 2) << log;
    EXPECT_EQ(countLines(log, "record size 4 invalid"), 1) << log;

    // A size that runs past the records.
    Bytes pastEnd = record("INTR", "Ok", intValue(9));
    // Claims 500 bytes where only a few follow. The load keeps the record before it and must not
    // take "x" as a value.
    appendText(pastEnd, "INTR", false);
    appendU32(pastEnd, 500);
    appendText(pastEnd, "x", true);
    writeCopy('A', signedCopy("2CFG", 2, pastEnd));
    EXPECT_TRUE(config.load());
    EXPECT_EQ(config.getInt("Ok", 0), 9);
    EXPECT_FALSE(config.getInt("x", static_cast<int*>(nullptr)));
}

namespace
{
/// How a write into the save folder is made to fail: the temporary file's place is taken.
enum class eBlock
{
    Full,     ///< The temporary file leads to /dev/full: it opens, but no byte fits.
    ReadOnly, ///< A folder that cannot be removed stands where the temporary file would be created.
};

void blockPath(const std::string& path, eBlock how)
{
    std::error_code ignored;
    fs::remove_all(path, ignored);
    if (how == eBlock::Full)
    {
        // The link makes an ordinary open reach /dev/full, where each write fails as on a full
        // disk.
        fs::create_symlink("/dev/full", path);
        return;
    }
    // The entry inside keeps the folder from being removed by a plain delete, and a folder cannot
    // be opened for writing. Unlike permission bits, this also holds for the root user.
    fs::create_directories(path + "/keep");
}
} // namespace

TEST_F(ConfigStore, AFullOrReadOnlySaveFolderLosesNothing)
{
    struct Case
    {
        eBlock how;
        bool blobsToo; ///< The Java side's blobs fail as well, not only the save-folder file.
    } cases[] = {
        {eBlock::Full, false}, {eBlock::ReadOnly, false}, {eBlock::Full, true}, {eBlock::ReadOnly, true}};
    fs::create_directories(mFolder.path() + "/persistent");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.how == eBlock::Full ? "full" : "read-only")
                                        << (c.blobsToo ? ", blobs too" : ", save-folder file only"));
        mFiles->erasePersistentData("config.dat");
        mFiles->erasePersistentData("config.datB");
        std::error_code ignored;
        fs::remove(savePath("config.datC"), ignored);

        cConfig config(kStoreName, kKey);
        // Two good saves come first: step 1 into A, step 2 into B, and both into C, which ends
        // with counter 2.
        for (int step = 1; step <= 2; ++step)
        {
            config.setInt("Step", step);
            ASSERT_TRUE(config.save());
        }
        for (int step = 3; step <= 5; ++step)
        {
            // blockPath removes what is there before it blocks the path, so it can be repeated
            // ahead of each save.
            blockPath(savePath("config.datC.tmp"), c.how);
            if (c.blobsToo)
            {
                blockPath(persistentPath("config.dat~tmp"), c.how);
                blockPath(persistentPath("config.datB~tmp"), c.how);
            }
            config.setInt("Step", step);
            capture();
            EXPECT_FALSE(config.save()) << "a failed write is no success";
            std::string log = captured();
            EXPECT_EQ(countLines(log, "Config::Save could not write config.datC"), 1) << log;
            // The space after the name keeps this from matching the messages for config.datB and
            // config.datC. Odd steps write A.
            EXPECT_EQ(countLines(log, "Config::Save could not write config.dat "),
                      c.blobsToo && step % 2 == 1 ? 1 : 0)
                << log;
            // Step 4 turns to B although the write to A failed in step 3, so the turn moves on
            // even after a failure.
            EXPECT_EQ(countLines(log, "Config::Save could not write config.datB"),
                      c.blobsToo && step % 2 == 0 ? 1 : 0)
                << log;
        }
        for (const char* name : {"config.datC.tmp"})
            fs::remove_all(savePath(name), ignored);
        fs::remove_all(persistentPath("config.dat~tmp"), ignored);
        fs::remove_all(persistentPath("config.datB~tmp"), ignored);

        EXPECT_EQ(counterOf(readCopy('C')), 2u) << "the last good file stays";
        cConfig reloaded(kStoreName, kKey);
        ASSERT_TRUE(reloaded.load());
        // With working blobs, steps 3 to 5 reach A, B and A, so 5 is found there although save()
        // returned false. With the blobs blocked too, step 2 is the newest state left.
        EXPECT_EQ(reloaded.getInt("Step", 0), c.blobsToo ? 2 : 5);
        reloaded.setInt("Step", 6);
        EXPECT_TRUE(reloaded.save()) << "writing works again once there is room";
        cConfig last(kStoreName, kKey);
        ASSERT_TRUE(last.load());
        EXPECT_EQ(last.getInt("Step", 0), 6);
    }
}

namespace
{
// Its presence in the environment turns the process into the child; the value is the save folder
// to use.
constexpr const char* kCrashFolderVariable = "DT_CONFIG_CRASH_DIR";
constexpr int kCrashPipeFd = 100; ///< Where the child finds the write end of the report pipe.
// Keeps the restarted executable to this one test.
constexpr const char* kCrashChildFilter = "--gtest_filter=ConfigCrash.SurvivesKillsWhileSaving";

Bytes dataOfState(int step)
{
    // The length runs from 4000 to 4000 + 12 * 97 = 5164 and differs between neighbouring steps,
    // as do the bytes: step 1 has 4097 bytes and step 13 has 4000. Data of one save can't pass for
    // that of the next.
    Bytes data(4000 + static_cast<size_t>(step % 13) * 97);
    for (size_t j = 0; j < data.size(); ++j)
        data[j] = static_cast<uint8_t>(step * 31 + j);
    return data;
}

/// The whole state of save number step, so that a load shows any mix of two saves.
void fillState(cConfig& config, int step)
{
    config.setInt("Step", step);
    config.setFloat("Half", static_cast<float>(step) * 0.5f);
    config.setString("Text", ("step " + std::to_string(step)).c_str());
    Bytes data = dataOfState(step);
    config.setBlob("Data", data.data(), unsigned(data.size()));
}

bool matchesState(const cConfig& config, int step)
{
    const char* text = nullptr;
    void* data = nullptr;
    unsigned size = 0;
    const Bytes expected = dataOfState(step);
    // The order of the checks matters: text is compared only after it was found, and the sizes
    // must agree before memcmp reads that many bytes. The float is compared exactly because both
    // sides come from the same calculation.
    return config.getFloat("Half", -1.0f) == static_cast<float>(step) * 0.5f &&
           config.getString("Text", &text) && text == "step " + std::to_string(step) &&
           config.getBlob("Data", &data, &size) && size == expected.size() &&
           std::memcmp(data, expected.data(), size) == 0;
}

void report(const std::string& line)
{
    // One write per line: what reached the pipe before the kill is what the parent reads.
    ssize_t written = write(kCrashPipeFd, line.data(), line.size());
    (void)written;
}

/// Reads whole lines from the child until one starting with the prefix (returned) or the end.
std::string readLineStartingWith(int fd, std::string& pending, char prefix, std::vector<std::string>* others)
{
    // Uses up the whole lines in pending before it reads more. What arrived behind the returned
    // line stays in pending for the next call, so callers must pass the same string for the same
    // pipe.
    for (;;)
    {
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos)
        {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!line.empty() && line[0] == prefix)
                return line;
            if (others)
                others->push_back(line);
        }
        char buffer[4096];
        ssize_t got = read(fd, buffer, sizeof(buffer));
        // End of the pipe and a read error both give an empty string, which no real line does
        // because of its prefix. An unfinished last line is left in pending.
        if (got <= 0)
            return std::string();
        pending.append(buffer, static_cast<size_t>(got));
    }
}

/// The child's side of the kill test, in a process of its own started by the test: loads, reports
/// what it found, then saves state after state until it is killed.
[[noreturn]] void saveUntilKilled(const char* folder)
{
    setJavaProperty("dusktrail.saveDir", folder);
    cFileManager files;
    cConfig config(kStoreName, kKey);
    // In the first run the folder holds nothing, so the load fails and the child reports step 0 as
    // consistent.
    int step = 0;
    bool consistent = true;
    if (config.load())
    {
        step = config.getInt("Step", -1);
        consistent = matchesState(config, step);
    }
    report("L " + std::to_string(step) + " " + std::to_string(consistent ? 1 : 0) + "\n");
    // An orphaned process gets a new parent, so a changed id ends the loop if the test itself
    // dies.
    const pid_t parent = getppid();
    while (getppid() == parent)
    {
        ++step;
        // Reported before the save begins: the last such line names the newest save that may have
        // been cut off.
        report("S " + std::to_string(step) + "\n");
        fillState(config, step);
        config.save();
    }
    // The parent is gone; nothing is left to report to.
    _exit(0);
}
} // namespace

TEST(ConfigCrash, SurvivesKillsWhileSaving)
{
    // The same test, started again by itself below with the folder in the environment, is the child.
    if (const char* folder = std::getenv(kCrashFolderVariable))
        saveUntilKilled(folder);

    constexpr int kKills = 200;
    constexpr int kLongestWaitMicroseconds = 60000;
    TempSaveFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const unsigned seed = std::random_device()();
    // Shows the seed with a failure, so that the same waiting times can be used again.
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> wait(0, kLongestWaitMicroseconds);

    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable)
        environment.push_back(*variable);
    environment.push_back(std::string(kCrashFolderVariable) + "=" + folder.path());
    std::vector<char*> envp;
    // The pointers refer to the strings' own buffers, so environment must not change after this
    // loop. Everything execve needs is ready before the fork, and the child does not have to
    // allocate between fork and exec.
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string filter = kCrashChildFilter;
    char* argv[] = {self.data(), filter.data(), nullptr};

    int lastStarted = 0; // the newest save a child had begun when it was killed
    int interrupted = 0; // kills after which the save last begun was not kept
    // Runs one child more than there are kills to judge: the last one only loads and reports what
    // the final kill left behind.
    for (int run = 0; run <= kKills; ++run)
    {
        int fds[2];
        // Both ends close by themselves on exec. The duplicate made by dup2 does not carry that
        // flag, so only descriptor 100 reaches the new program.
        ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            dup2(fds[1], kCrashPipeFd);
            int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            execve(self.c_str(), argv, envp.data());
            // Reached only if execve fails. The parent then sees the pipe end without an L line.
            _exit(127);
        }
        // Without this the parent would hold a write end itself, and reading the pipe would not
        // end after the child's death.
        close(fds[1]);
        std::string pending;
        std::string loadedLine = readLineStartingWith(fds[0], pending, 'L', nullptr);
        ASSERT_FALSE(loadedLine.empty()) << "child " << run << " died before it loaded";
        int loaded = -1, consistent = 0;
        ASSERT_EQ(std::sscanf(loadedLine.c_str(), "L %d %d", &loaded, &consistent), 2) << loadedLine;
        EXPECT_TRUE(consistent) << "run " << run << ": state " << loaded << " mixes two saves";
        if (run > 0)
        {
            // With save 7 begun, a load may find 7 if enough of it was stored, or 6 if not.
            // Anything older means that a finished save was lost.
            EXPECT_TRUE(loaded == lastStarted || loaded == lastStarted - 1)
                << "run " << run << ": loaded " << loaded << " after save " << lastStarted << " had begun";
        }
        if (loaded == lastStarted - 1)
            ++interrupted;
        // The child counts on from the state it loaded, so an interrupted step number is used
        // again.
        lastStarted = loaded;
        if (run == kKills)
        {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            close(fds[0]);
            break;
        }

        // Every kill comes once saving is under way, however slowly the machine runs.
        std::string firstSave = readLineStartingWith(fds[0], pending, 'S', nullptr);
        ASSERT_FALSE(firstSave.empty()) << "child " << run << " died before it saved";
        // One save has surely begun by now; the lines read after the kill raise this to the newest
        // one.
        std::sscanf(firstSave.c_str(), "S %d", &lastStarted);
        std::this_thread::sleep_for(std::chrono::microseconds(wait(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << "run " << run << " ended by itself";
        std::vector<std::string> lines;
        // No reported line starts with '\0', so this collects all the remaining lines. It ends
        // because the child is dead and its write end closed.
        readLineStartingWith(fds[0], pending, '\0', &lines);
        for (const std::string& line : lines)
        {
            int started = 0;
            if (std::sscanf(line.c_str(), "S %d", &started) == 1)
                lastStarted = started;
        }
        close(fds[0]);
        if (HasFailure())
            break;
    }
    // Guards the premise of the test: if each kill had fallen between saves, the checks above
    // would have proved nothing about interrupted ones.
    EXPECT_GT(interrupted, 0) << "no kill landed inside a save";
    std::printf("%d of %d kills interrupted a save; %d saves in all\n", interrupted, kKills, lastStarted);
}
