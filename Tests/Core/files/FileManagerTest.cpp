// The file manager through the real Java VM: FileHelper keeps the blobs and names the folders, the
// asset folder and save folder are temporary folders on disk.

#include "Core/engine/cLogger.h"
#include "Core/files/cFileManager.h"
#include "Core/files/cFileWatcher.h"
#include "Core/files/cLowFile.h"
#include "Core/files/cPackage.h"
#include "Platform/android/asset_manager.h"
#include "Support/JavaVm.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using testsupport::JavaVm;
using testsupport::LocalRef;
using Bytes = std::vector<uint8_t>;

// Changes a system property for the whole Java VM, so the value outlives the calling test. It has
// to be set before the code that reads it runs, which is why SetUp calls this ahead of building
// the manager.
void setJavaProperty(const char* name, const std::string& value)
{
    JNIEnv* env = JavaVm::env();
    LocalRef<jclass> system(env->FindClass("java/lang/System"));
    jmethodID set = env->GetStaticMethodID(system, "setProperty",
                                           "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    LocalRef<jstring> key(env->NewStringUTF(name));
    LocalRef<jstring> text(env->NewStringUTF(value.c_str()));
    // setProperty returns the previous value as a local reference, or null if there was none; it
    // is held only so that the reference is released.
    LocalRef<jobject> old(env->CallStaticObjectMethod(system, set, key.get(), text.get()));
    JavaVm::expectNoException("System.setProperty");
}

void writeFile(const fs::path& path, const std::string& text)
{
    // An output stream does not create missing folders, so the parents are made first. Tests can
    // then name a nested asset in one call.
    fs::create_directories(path.parent_path());
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the caller goes on to load it.
    std::ofstream(path, std::ios::binary) << text;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Builds the string from pointer and size rather than up to a terminator, so zero bytes inside a
// file take part in the comparison.
std::string text(const Tovk::shared_ptr<Tovk::cFile>& file)
{
    return std::string(reinterpret_cast<const char*>(file->getData()), file->getSize());
}

/// A manager over temporary save, cache and asset folders.
class FileManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Process id and test name together keep test programs running at the same time, and tests
        // within one program, out of each other's folders.
        mRoot = fs::temp_directory_path() / ("file-manager-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder with the same name; its files would
        // otherwise show up in this test.
        fs::remove_all(mRoot);
        // Only the asset folder is made here. The save folder is left out on purpose of the first
        // test, which expects it to exist once the manager is built.
        fs::create_directories(mRoot / "data");
        setJavaProperty("dusktrail.saveDir", (mRoot / "save").string());
        setJavaProperty("dusktrail.cacheDir", (mRoot / "cache").string());
        setJavaProperty("dusktrail.dataDir", (mRoot / "data").string());
        mManager = std::make_unique<Tovk::cFileManager>();
    }
    void TearDown() override
    {
        // The manager goes before its folders do, so nothing it still holds refers to files that
        // are being deleted.
        mManager.reset();
        fs::remove_all(mRoot);
        // A warning printed by the VM fails the test even when all its other expectations held,
        // which catches misuse of JNI that has no visible result.
        EXPECT_EQ(JavaVm::takeOutput().find("WARNING"), std::string::npos);
    }

    // Path of a file in the save folder, for tests that inspect or alter the disk without going
    // through the manager.
    fs::path save(const std::string& name) const { return mRoot / "save" / name; }

    // Declared before mManager, so it is constructed first and destroyed last, and is there for
    // the manager's whole life.
    Tovk::cLogger mLogger;
    fs::path mRoot;
    std::unique_ptr<Tovk::cFileManager> mManager;
};

TEST_F(FileManager, FoldersComeFromTheJavaSideEndingInASlash)
{
    EXPECT_EQ(mManager->getSaveDir(), (mRoot / "save").string() + "/");
    EXPECT_EQ(mManager->getCacheDir(), (mRoot / "cache").string() + "/");
    EXPECT_TRUE(fs::is_directory(mRoot / "save"));
    // Constructing the manager also registers it as the singleton, so a test should not build a
    // second one beside the fixture's.
    EXPECT_EQ(Tovk::cFileManager::mSingleton, mManager.get());
}

TEST_F(FileManager, DataFilesComeFromTheAssetFolderWithoutRegardToCase)
{
    writeFile(mRoot / "data/models/Projectiles/Rocket.mdl", "rocket");
    // The first spelling matches the disk exactly, the second differs in two parts of the path,
    // and the third differs in all of them, including the top folder.
    for (const char* name :
         {"models/Projectiles/Rocket.mdl", "models/projectiles/rocket.mdl", "MODELS/PROJECTILES/ROCKET.MDL"})
    {
        Tovk::shared_ptr<Tovk::cFile> file = mManager->load(name);
        EXPECT_EQ(file->getState(), Tovk::eFileState::Loaded) << name;
        EXPECT_EQ(text(file), "rocket") << name;
    }
    EXPECT_TRUE(mManager->fileExists("models/projectiles/ROCKET.mdl"));
    // A failed load still returns a file object. Callers have to look at the state, or at the null
    // data, and not at the returned pointer.
    Tovk::shared_ptr<Tovk::cFile> missing = mManager->load("models/projectiles/missile.mdl");
    EXPECT_EQ(missing->getState(), Tovk::eFileState::Failed);
    EXPECT_EQ(missing->getData(), nullptr);
    // The folder data/models does exist here, so this shows that a folder does not count as a
    // file.
    EXPECT_FALSE(mManager->fileExists("models"));
}

TEST_F(FileManager, AssetNamesStayInsideTheAssetFolder)
{
    // The file really exists one level above the asset folder. A null result for the two names
    // that climb to it is therefore a refusal and not just a missing file.
    writeFile(mRoot / "secret.txt", "outside");
    writeFile(mRoot / "data/inside.txt", "inside");
    AAssetManager* assets = Tovk::cLowFile::getAssetManager();
    ASSERT_NE(assets, nullptr);
    for (const char* name : {"../secret.txt", "sub/../../secret.txt", "/etc/hostname", ""})
        EXPECT_EQ(AAssetManager_open(assets, name, AASSET_MODE_RANDOM), nullptr) << name;
    AAsset* asset = AAssetManager_open(assets, "./inside.txt", AASSET_MODE_RANDOM);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(AAsset_getLength(asset), 6);
    char buffer[8] = {};
    // "inside" has 6 bytes, so position 2 leaves 4. The read asks for 8 and gets the 4 bytes
    // "side"; the zeroed buffer supplies the terminator for the string comparison. The next read
    // returns 0, which means the end and not an error.
    EXPECT_EQ(AAsset_seek(asset, 2, SEEK_SET), 2);
    EXPECT_EQ(AAsset_getRemainingLength(asset), 4);
    EXPECT_EQ(AAsset_read(asset, buffer, sizeof(buffer)), 4);
    EXPECT_STREQ(buffer, "side");
    EXPECT_EQ(AAsset_read(asset, buffer, sizeof(buffer)), 0);
    // One past the end would be position 7 of 6; the seek is refused with -1 instead of being
    // clamped, unlike cLowFile::Seek on a memory block.
    EXPECT_EQ(AAsset_seek(asset, 1, SEEK_END), -1);
    AAsset_close(asset);
    // Absolute paths are the file system's, read through stdio.
    EXPECT_EQ(text(mManager->load((mRoot / "secret.txt").c_str())), "outside");
}

/// An archive of one entry: "TPAK", version 2, no flags, the scrambled directory length and the
/// directory, whose first words are scrambled too. A stored entry's bytes are not in the file.
Bytes oneEntryArchive(const std::string& name, uint32_t value, uint8_t flags, const std::string& inlineBytes)
{
    // Applied by exclusive or, so the same operation scrambles and restores. It covers the stream
    // length in the header and up to the first four words of the stream.
    constexpr uint32_t kScramble = 0x6B2D9A47u;
    // Writes the low byte first whatever the host's byte order: 2 becomes 02 00 00 00.
    auto put32 = [](Bytes& out, uint32_t v)
    {
        for (int b = 0; b < 4; ++b)
            out.push_back(uint8_t(v >> (8 * b)));
    };
    Bytes directory;
    // The entry count comes first, then the name's length and its bytes without a terminator, then
    // the value, the flags and any inline bytes. The reader depends on this order, since no field
    // is marked.
    put32(directory, 1);
    put32(directory, uint32_t(name.size()));
    directory.insert(directory.end(), name.begin(), name.end());
    // The size of the entry's content. With inline bytes it has to equal their count; the
    // unreadable-entry test passes 100 with no bytes at all.
    put32(directory, value);
    directory.push_back(flags);
    directory.insert(directory.end(), inlineBytes.begin(), inlineBytes.end());

    Bytes stream;
    // The unpacked directory size goes ahead of the compressed data, so the stream length written
    // in the header counts these 4 bytes too.
    put32(stream, uint32_t(directory.size()));
    // Room for the worst case, so the encoder cannot run out of space. The size variable goes in
    // as the capacity and comes back as the bytes used, and the stream is then cut to that plus 4.
    stream.resize(4 + BrotliEncoderMaxCompressedSize(directory.size()));
    size_t size = stream.size() - 4;
    BrotliEncoderCompress(5, 22, BROTLI_MODE_GENERIC, directory.size(), directory.data(), &size,
                          stream.data() + 4);
    stream.resize(size + 4);
    // Whole words only, and four at most. A stream of 30 bytes has 7 whole words and the first 16
    // bytes change; one of 10 bytes has 2, and its last 2 bytes stay as they are.
    for (size_t w = 0; w < stream.size() / 4 && w < 4; ++w)
        for (int b = 0; b < 4; ++b)
            stream[4 * w + b] ^= uint8_t(kScramble >> (8 * b));

    Bytes out = {'T', 'P', 'A', 'K'};
    put32(out, 2);
    put32(out, 0);
    // The added bytes are zero. With the two words after them the header comes to 36 bytes, and
    // the stream starts right there.
    out.resize(out.size() + 16);
    put32(out, 0);
    put32(out, uint32_t(stream.size()) ^ kScramble);
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

void writeBytes(const fs::path& path, const Bytes& bytes)
{
    // Writes by count, because an archive contains zero bytes. The parent folder must exist
    // already, as it is not created here.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST_F(FileManager, AnArchiveEntryWinsOverALooseFile)
{
    writeFile(mRoot / "data/levels/maps.json", "loose");
    writeFile(mRoot / "data/levels/other.json", "only loose");
    const std::string entry = "from the archive";
    const fs::path path = mRoot / "data.tpk";
    // With flag 0x40 the content sits in the directory itself, so loading the entry needs nothing
    // after the directory.
    writeBytes(path, oneEntryArchive("levels/maps.json", uint32_t(entry.size()), 0x40, entry));

    // With no package requested yet, the answer is already true; it does not mean that some
    // package is present.
    EXPECT_TRUE(mManager->isAllPackageLoaded());
    EXPECT_FALSE(mManager->isPackageLoaded(path.c_str()));
    ASSERT_NE(mManager->loadPackage(path.c_str(), Tovk::ePackageMode::HeaderInMemory), nullptr);
    EXPECT_TRUE(mManager->isPackageLoaded(path.c_str()));
    EXPECT_TRUE(mManager->isAllPackageLoaded());
    EXPECT_EQ(mManager->loadPackage((mRoot / "missing.tpk").c_str(), Tovk::ePackageMode::HeaderInMemory),
              nullptr);

    // The loose file of the same name says "loose", so the text shows which source answered. The
    // second spelling must reach the archive as well, and a name the archive lacks falls through
    // to the asset folder.
    EXPECT_EQ(text(mManager->load("levels/maps.json")), "from the archive");
    EXPECT_EQ(text(mManager->load("Levels/Maps.JSON")), "from the archive");
    EXPECT_EQ(text(mManager->load("levels/other.json")), "only loose");
}

// Adds nothing to the fixture; it gives the threaded test a suite name of its own, which a test
// filter can select.
class FileManagerThreaded : public FileManager
{
};

TEST_F(FileManagerThreaded, TheMusicThreadLoadsWhileTheMainThreadDoes)
{
    writeFile(mRoot / "data/music/Track1.ogg", "music bytes");
    const std::string entry = "level bytes";
    const fs::path path = mRoot / "data.tpk";
    writeBytes(path, oneEntryArchive("levels/level1.lvl", uint32_t(entry.size()), 0x40, entry));
    ASSERT_NE(mManager->loadPackage(path.c_str(), Tovk::ePackageMode::HeaderInMemory), nullptr);

    constexpr int kRounds = 200;
    // Both threads count mismatches here instead of asserting inside the loops, so it has to be
    // atomic.
    std::atomic<int> wrong{0};
    // The thread uses the manager and the locals by reference. No ASSERT may stand between here
    // and the join, because its early return would destroy a joinable thread and end the program.
    std::thread music(
        [&]
        {
            for (int i = 0; i < kRounds; ++i)
                if (text(mManager->load("music/track1.ogg")) != "music bytes")
                    ++wrong;
        });
    // The main thread alternates between the archive and the asset folder, while the other thread
    // asks for the same loose file in another spelling, so both kinds of look-up overlap.
    for (int i = 0; i < kRounds; ++i)
        if (text(mManager->load("Levels/Level1.lvl")) != entry ||
            text(mManager->load("music/Track1.ogg")) != "music bytes")
            ++wrong;
    music.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(FileManager, AnEntryThatCannotBeReadHidesTheLooseFile)
{
    writeFile(mRoot / "data/sounds/beep.wav", "loose");
    // A stored entry of 100 bytes that the archive does not hold.
    const fs::path path = mRoot / "data.tpk";
    // The entry is found by name but its bytes are missing. The load has to fail there: falling
    // back to the loose file would hide a damaged archive behind different content.
    writeBytes(path, oneEntryArchive("sounds/beep.wav", 100, 0, ""));
    ASSERT_NE(mManager->loadPackage(path.c_str(), Tovk::ePackageMode::HeaderInMemory), nullptr);

    Tovk::shared_ptr<Tovk::cFile> file = mManager->load("sounds/beep.wav");
    EXPECT_EQ(file->getState(), Tovk::eFileState::Failed);
    EXPECT_EQ(file->getSize(), 0u);
}

TEST_F(FileManager, NamesLongerThanTheLookUpBufferAreRefused)
{
    // A real file whose relative name is 1024 bytes: nested folders of "d/".
    std::string longName;
    // One-letter folders keep each path component far below the usual 255-byte limit for a file
    // name. The loop stops at 1020 characters, the cut to 1019 ends on a 'd', and the 5 characters
    // of "/f.tx" make 1024.
    while (longName.size() < 1024 - 5)
        longName += "d/";
    longName.resize(1024 - 5);
    if (longName.back() == '/')
        longName.back() = 'e';
    longName += "/f.tx";
    ASSERT_EQ(longName.size(), 1024u);
    writeFile(mRoot / "data" / longName, "long");
    // The first 1018 characters end in a slash, so this name has a doubled slash before "g.tx".
    // The file system treats it as one, and the name still counts 1023 characters, which with a
    // terminator fill 1024 bytes.
    const std::string fitting = longName.substr(0, 1018) + "/g.tx"; // 1023 bytes
    ASSERT_EQ(fitting.size(), 1023u);
    writeFile(mRoot / "data" / fitting, "fits");

    // The file exists on disk, so only the length of its name can make this load fail.
    EXPECT_EQ(mManager->load(longName.c_str())->getState(), Tovk::eFileState::Failed);
    EXPECT_FALSE(mManager->fileExists(longName.c_str()));
    EXPECT_EQ(text(mManager->load(fitting.c_str())), "fits");
}

TEST_F(FileManager, PersistentBlobsRoundTripThroughJava)
{
    // The zeros would cut the blob short if it were handled as text, and 250 does not fit a signed
    // Java byte without wrapping, so both must survive the trip.
    const Bytes blob = {0, 1, 2, 250, 0, 7};
    EXPECT_TRUE(mManager->savePersistentData("config.dat", blob.data(), unsigned(blob.size())));
    Tovk::shared_ptr<Tovk::cFile> file = mManager->loadPersistentData("config.dat");
    ASSERT_EQ(file->getState(), Tovk::eFileState::Loaded);
    EXPECT_EQ(Bytes(file->getData(), file->getData() + file->getSize()), blob);

    // Keys are names, not paths: none of them lands outside the blob folder.
    for (const char* key : {"../escape", "a/b", ".", ""})
    {
        EXPECT_TRUE(mManager->savePersistentData(key, "x", 1)) << key;
        EXPECT_EQ(text(mManager->loadPersistentData(key)), "x") << key;
    }
    // Joined as a path to the blob folder, "../escape" would land in the save folder; joined to
    // the save folder, it would land beside it. Both places are checked.
    EXPECT_FALSE(fs::exists(mRoot / "save/escape"));
    EXPECT_FALSE(fs::exists(mRoot / "escape"));
    EXPECT_FALSE(fs::exists(mRoot / "save/persistent/a/b"));

    mManager->erasePersistentData("config.dat");
    EXPECT_EQ(mManager->loadPersistentData("config.dat")->getState(), Tovk::eFileState::Failed);
    // Saving an empty blob reports success, yet loading it fails just like a missing key, so a
    // caller cannot tell the two apart.
    EXPECT_TRUE(mManager->savePersistentData("empty", nullptr, 0));
    EXPECT_EQ(mManager->loadPersistentData("empty")->getState(), Tovk::eFileState::Failed);
}

TEST_F(FileManager, AFullOrUnwritableBlobFolderKeepsTheLastBlob)
{
    ASSERT_TRUE(mManager->savePersistentData("safemode", "good", 4));
    // The blob folder turns into a file: nothing can be created in it.
    const fs::path folder = mRoot / "save/persistent";
    // The folder is moved aside and not deleted, so the good blob can be put back. A plain file in
    // its place stops the save even for a root user, whom permission bits would not stop.
    fs::rename(folder, mRoot / "kept");
    writeFile(folder, "not a folder");
    EXPECT_FALSE(mManager->savePersistentData("safemode", "newer", 5));
    fs::remove(folder);
    fs::rename(mRoot / "kept", folder);
    EXPECT_EQ(text(mManager->loadPersistentData("safemode")), "good");
}

TEST_F(FileManager, SaveFolderFilesSurviveAnInterruptedSave)
{
    ASSERT_TRUE(mManager->savePersistentData2("configC", "first", 5));
    // The first save has no earlier file to replace, the second has one. Neither the temporary
    // file nor the backup may remain afterwards.
    ASSERT_TRUE(mManager->savePersistentData2("configC", "second", 6));
    EXPECT_EQ(text(mManager->loadPersistentData2("configC")), "second");
    EXPECT_FALSE(fs::exists(save("configC.tmp")));
    EXPECT_FALSE(fs::exists(save("configC.bak")));

    // Cut between the two renames: only the backup holds the data.
    fs::rename(save("configC"), save("configC.bak"));
    // With the main file gone, the load has to turn to the backup. A name with neither file, as in
    // the last check, fails.
    Tovk::shared_ptr<Tovk::cFile> restored = mManager->loadPersistentData2("configC");
    EXPECT_EQ(restored->getState(), Tovk::eFileState::Loaded);
    EXPECT_EQ(text(restored), "second");
    EXPECT_EQ(mManager->loadPersistentData2("never")->getState(), Tovk::eFileState::Failed);
}

TEST_F(FileManager, AFullOrUnwritableSaveFolderLosesNothing)
{
    ASSERT_TRUE(mManager->savePersistentData2("configC", "good", 4));

    // A full disk: the temporary file is the device that is always full.
    fs::create_symlink("/dev/full", save("configC.tmp"));
    // The device opens normally and refuses the data, so the failure appears while writing or
    // flushing. It must be noticed before the temporary file replaces the good one.
    EXPECT_FALSE(mManager->savePersistentData2("configC", "newer", 5));
    // Read straight from disk, so that the loader's use of a backup cannot mask a lost main file.
    EXPECT_EQ(readFile(save("configC")), "good");
    fs::remove(save("configC.tmp"));

    // No temporary file can be created.
    fs::create_directory(save("configC.tmp"));
    // A folder cannot be opened for writing, so this save fails at the open, one step earlier than
    // the full disk.
    EXPECT_FALSE(mManager->savePersistentData2("configC", "newer", 5));
    EXPECT_EQ(text(mManager->loadPersistentData2("configC")), "good");
}

TEST_F(FileManager, CacheEntriesReportAShortWrite)
{
    EXPECT_TRUE(mManager->saveCacheData("sh_1f", "program", 7));
    EXPECT_EQ(text(mManager->loadCacheData("sh_1f")), "program");
    mManager->eraseCacheData("sh_1f");
    EXPECT_EQ(mManager->loadCacheData("sh_1f")->getState(), Tovk::eFileState::Failed);

    // The entry's own name is the link here, not a temporary name as in the save folder test, so
    // the write to the entry itself has to report the error.
    fs::create_symlink("/dev/full", mRoot / "cache/sh_2f");
    EXPECT_FALSE(mManager->saveCacheData("sh_2f", "program", 7));
}

// Removes the property altogether, which Java code sees as null and not as an empty string.
void clearJavaProperty(const char* name)
{
    JNIEnv* env = JavaVm::env();
    LocalRef<jclass> system(env->FindClass("java/lang/System"));
    jmethodID clear =
        env->GetStaticMethodID(system, "clearProperty", "(Ljava/lang/String;)Ljava/lang/String;");
    LocalRef<jstring> key(env->NewStringUTF(name));
    LocalRef<jobject> old(env->CallStaticObjectMethod(system, clear, key.get()));
    JavaVm::expectNoException("System.clearProperty");
}

// Copies the text and releases the borrowed characters before returning. Null gives an empty
// string, so an unset property reads as empty in javaProperty. The reference stays the caller's.
std::string javaString(jstring text)
{
    JNIEnv* env = JavaVm::env();
    if (!text)
        return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string copy = chars;
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}

std::string javaProperty(const char* name)
{
    JNIEnv* env = JavaVm::env();
    LocalRef<jclass> system(env->FindClass("java/lang/System"));
    jmethodID get = env->GetStaticMethodID(system, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;");
    LocalRef<jstring> key(env->NewStringUTF(name));
    LocalRef<jstring> value(static_cast<jstring>(env->CallStaticObjectMethod(system, get, key.get())));
    JavaVm::expectNoException("System.getProperty");
    return javaString(value);
}

// Calls FileHelper directly, without a cFileManager. The signature is fixed, so the method must
// take no arguments and return a String.
std::string callFileHelper(const char* method)
{
    JNIEnv* env = JavaVm::env();
    LocalRef<jclass> type(env->FindClass("com/utils/FileHelper"));
    jmethodID getInstance = env->GetStaticMethodID(type, "getInstance", "()Lcom/utils/FileHelper;");
    LocalRef<jobject> helper(env->CallStaticObjectMethod(type, getInstance));
    // A pending Java exception must be dealt with before further JNI calls such as the method
    // look-up below.
    JavaVm::expectNoException("FileHelper.getInstance");
    jmethodID id = env->GetMethodID(type, method, "()Ljava/lang/String;");
    LocalRef<jstring> text(static_cast<jstring>(env->CallObjectMethod(helper, id)));
    JavaVm::expectNoException(method);
    return javaString(text);
}

TEST(FileManagerJavaFolders, WithoutTheLauncherTheXdgFoldersUnderHomeAreUsed)
{
    // Test programs start without XDG folders in their environment (Tests/TestEnvironment.cpp).
    ASSERT_EQ(std::getenv("XDG_DATA_HOME"), nullptr);
    ASSERT_EQ(std::getenv("XDG_CACHE_HOME"), nullptr);
    const fs::path home = fs::temp_directory_path() / ("file-helper-home-" + std::to_string(::getpid()));
    // The VM is shared by the tests in this program, so the home folder is remembered here and put
    // back at the end.
    const std::string oldHome = javaProperty("user.home");
    setJavaProperty("user.home", home.string());
    // Fixture tests that ran earlier in the same process leave these two set, and they would take
    // precedence over the folders under home.
    clearJavaProperty("dusktrail.saveDir");
    clearJavaProperty("dusktrail.cacheDir");
    EXPECT_EQ(callFileHelper("getSaveDir"), (home / ".local/share/dusktrail-run").string());
    EXPECT_EQ(callFileHelper("getCacheDir"), (home / ".cache/dusktrail-run").string());
    // Asking for the save folder also creates it, including its missing parents.
    EXPECT_TRUE(fs::is_directory(home / ".local/share/dusktrail-run"));

    // A save folder given by the launcher takes the cache with it.
    setJavaProperty("dusktrail.saveDir", (home / "save").string());
    // The cache property is still cleared, so the result comes from the save folder and no longer
    // from .cache under home.
    EXPECT_EQ(callFileHelper("getCacheDir"), (home / "save/cache").string());
    fs::remove_all(home);
    setJavaProperty("user.home", oldHome);
}

struct CleanCase
{
    const char* in;
    const char* out;
};

TEST(FileManagerPaths, CleanPath)
{
    // In the first case the outer blanks go, the backslash becomes a slash, the first "//" shrinks
    // to one and the slash at the end is dropped. Input of only slashes and blanks ends up empty.
    const CleanCase cases[] = {
        {" a\\b//c//d/ ", "a/b/c//d"}, // only the first doubled slash collapses
        {"  models\\x.mdl\\", "models/x.mdl"}, {"/// ", ""}, {"plain", "plain"}, {"", ""},
    };
    for (const CleanCase& c : cases)
        EXPECT_EQ(Tovk::cFileManager::cleanPath(c.in), c.out) << c.in;
    EXPECT_EQ(Tovk::cFileManager::makePathRelative("/abs/path"), "/abs/path");
}

TEST(FileManagerPaths, SplitPath)
{
    struct Case
    {
        const char *path, *dir, *name, *ext;
    };
    const Case cases[] = {
        {"dir/sub/name.tar.gz", "dir/sub", "name", "tar.gz"},
        {"bare", "", "bare", "(kept)"},
        {"a.b/c", "a.b", "c", "(kept)"}, // the dot search starts at the last slash
        {"x.", "", "x", ""},
        {"dir/.hidden", "dir", "", "hidden"},
    };
    for (const Case& c : cases)
    {
        // The starting values show whether an output was written. "x." has a dot and sets an empty
        // extension, while "bare" has none and leaves "(kept)" in place. Folder and name are
        // written in all the cases.
        std::string dir = "?", name = "?", ext = "(kept)";
        Tovk::cFileManager::splitPath(c.path, &dir, &name, &ext);
        EXPECT_EQ(dir, c.dir) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_EQ(ext, c.ext) << c.path;
    }
    std::string dir, file;
    // Without a separate extension output, the file part keeps its extension.
    Tovk::cFileManager::splitPath("levels/maps.json", &dir, &file);
    EXPECT_EQ(dir, "levels");
    EXPECT_EQ(file, "maps.json");
    // The folder still holds "levels" from the call before, so this shows that a path without a
    // slash clears it.
    Tovk::cFileManager::splitPath("maps.json", &dir, &file);
    EXPECT_EQ(dir, "");
    EXPECT_EQ(file, "maps.json");
    Tovk::cFileManager::splitPath("a/b.c", nullptr, nullptr, nullptr); // writes nothing
}

TEST(FileManagerLowFile, MemoryBlocks)
{
    // The block comes from the heap and is left to the file once handed over; the test does not
    // touch it again.
    void* block = std::malloc(10);
    std::memcpy(block, "0123456789", 10);
    Tovk::cLowFile file(block, 10);
    EXPECT_TRUE(file.IsValid());
    EXPECT_EQ(file.GetSize(), 10u);
    char out[12] = "abcdefghijk";
    EXPECT_TRUE(file.Read(out, 4));
    EXPECT_EQ(std::string(out, 4), "0123");
    EXPECT_EQ(file.Tell(), 4u);
    EXPECT_FALSE(file.Read(out, 7)); // 6 remain: nothing is copied
    // The first read replaced "abcd" with "0123", and the refused one changed nothing after it, so
    // the seven characters are "0123efg". A read is all or nothing, and the position stays at 4.
    EXPECT_EQ(std::string(out, 7), "0123efg");
    EXPECT_EQ(file.Tell(), 4u);
    EXPECT_TRUE(file.Seek(50)); // clamped to the end
    EXPECT_EQ(file.Tell(), 10u);
    EXPECT_FALSE(file.Read(out, 1));
    // Reading zero bytes succeeds even at the end, where reading one fails.
    EXPECT_TRUE(file.Read(out, 0));
}

TEST(FileManagerLowFile, Streams)
{
    const fs::path path = fs::temp_directory_path() / ("lowfile-" + std::to_string(::getpid()));
    writeFile(path, "stream contents");
    Tovk::cLowFile file(path.c_str());
    ASSERT_TRUE(file.IsValid());
    EXPECT_EQ(file.GetPath(), path.string());
    char out[8] = {};
    // "stream " takes 7 of the 15 bytes, which leaves exactly the 8 of "contents". They fill the
    // buffer without a terminator, so the comparison passes the length.
    EXPECT_TRUE(file.Seek(7));
    EXPECT_EQ(file.GetSize(), 15u); // measuring keeps the position
    EXPECT_EQ(file.Tell(), 7u);
    EXPECT_TRUE(file.Read(out, 8));
    EXPECT_EQ(std::string(out, 8), "contents");
    EXPECT_FALSE(file.Read(out, 1));
    // This fails only if a second Open both succeeds and replaces the path; an open file has to
    // keep the one it has.
    EXPECT_FALSE(file.Open("/elsewhere") && file.GetPath() != path.string()); // open already
    file.Close();
    EXPECT_FALSE(file.IsValid());
    fs::remove(path);

    // On Linux a folder can be opened for reading through stdio, so a successful open alone does
    // not prove that the path is a file.
    EXPECT_FALSE(Tovk::cLowFile(fs::temp_directory_path().c_str()).IsValid()); // a folder is no file
    EXPECT_FALSE(Tovk::cLowFile("").IsValid());
}

// Two methods of the same signature let delegates differ in the object or in the method alone.
class Listener
{
public:
    void changed(const char*) {}
    void other(const char*) {}
};

TEST(FileManagerWatcher, RemovesTheFirstEqualCallbackAndKeepsTheOrder)
{
    Listener a, b;
    Tovk::cFileWatcher watcher("data");
    // The second differs from the first only in its object, the third only in its method, so
    // equality has to compare both.
    const Tovk::cFileWatcher::ChangedFileDelegate first(&a, &Listener::changed),
        second(&b, &Listener::changed), third(&a, &Listener::other);
    // The first delegate is added twice and both copies count, giving four. Removing it once
    // leaves 3 and again leaves 2; the third removal finds no match, and taking out the third
    // delegate leaves only the second.
    for (const auto& d : {first, second, first, third})
        watcher.addChangedFileDelegate(d);
    watcher.removeChangedFileDelegate(first);
    EXPECT_EQ(watcher.getChangedFileDelegateCount(), 3u);
    watcher.removeChangedFileDelegate(first);
    watcher.removeChangedFileDelegate(first); // none left: nothing happens
    watcher.removeChangedFileDelegate(third);
    EXPECT_EQ(watcher.getChangedFileDelegateCount(), 1u);
    EXPECT_EQ(watcher.update(), 0);
    EXPECT_EQ(watcher.listen(), 0);
}

} // namespace
