// The cloud save through the real Java VM: the desktop's game-services class keeps its cloud in a
// folder and answers from a thread of its own, as a real account does.
#include "Game/Data/cUserData.h"
#include "Game/Data/cUserDataServices.h"
#include "Game/Services/cCloudSave.h"

#include "../Data/UserDataFixture.h"
#include "Core/engine/cTaskManager.h"
#include "Core/files/MD5.h"
#include "Core/files/cChunkWriter.h"
#include "Core/files/cConfig.h"
#include "Support/GameFolders.h"
#include "Support/JavaVm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using testsupport::JavaVm;
using testsupport::LocalRef;

namespace
{

// Runs the cloud save end to end, from a player's progress through signing and the Java side to a
// shared folder and back. A Device stands for one installation: its progress asks CloudServices to
// save, CloudServices hands the blob to the cCloudSave singleton, and the answer returns as a task
// on the main thread. Nothing completes until that queue is run, so every load or upload is
// followed by pumpUntil. The fixture must have set the folder and created the cCloudSave before a
// Device syncs, and a Device must outlive its uploads because their completion calls into its
// progress.
constexpr const char* kCloudKey = "k3y!Dusk#trail-2026?";
constexpr const char* kConfigKey = "cloud-test-settings";

// Passes the folder to the Java side as a system property. It belongs to the whole VM and outlasts
// a single test, which is why TearDown sets it again.
void setCloudFolder(const std::string& folder)
{
    JNIEnv* env = JavaVm::env();
    LocalRef<jclass> system(env->FindClass("java/lang/System"));
    jmethodID set = env->GetStaticMethodID(system, "setProperty",
                                           "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    LocalRef<jstring> key(env->NewStringUTF("dusktrail.cloudDir"));
    LocalRef<jstring> value(env->NewStringUTF(folder.c_str()));
    // setProperty returns the previous value. It is not used, but it is a local reference like the
    // others and is held so that it can be released.
    LocalRef<jobject> old(env->CallStaticObjectMethod(system, set, key.get(), value.get()));
    // A pending Java exception has to be dealt with before further JNI calls are made.
    JavaVm::expectNoException("System.setProperty");
}

/// Runs the main thread's queue until the condition holds; the answers come from Java threads.
bool pumpUntil(const std::function<bool()>& done)
{
    // Gives up after ten seconds and returns false, so a lost answer fails the test instead of
    // hanging it. The steady clock is not affected by changes to the system time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > until)
            return false;
        // Completions run here, on the calling thread, so the tests can read the results without
        // locking. The short sleep leaves the Java threads time to answer.
        Tovk::cTaskManager::runMainThreadTasks();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

/// The application's part of a sync: saves store the blob and upload it through the cloud save.
class CloudServices : public datatest::RecordingServices
{
public:
    // Notes whether an upload was asked for and passes the save on to the progress, which may in
    // turn call startCloudSave. The user pointer must be set by then.
    void saveConfig(bool upload) override
    {
        saves.push_back(upload);
        user->saveToConfig(upload);
    }
    bool startCloudSave(const void* data, unsigned size) override
    {
        ++uploadsStarted;
        // The completion is bound to the bare user pointer, so the progress must not be destroyed
        // while an upload is running. The tests wait for isUploadInProgress to turn false before a
        // Device goes out of scope.
        cCloudSave::mSingleton->saveData(cUserData::kBlobName, "SaveDataDesc", data, size,
                                         fastdelegate::MakeDelegate(user, &cUserData::onCloudSaveFinished),
                                         nullptr);
        return true;
    }

    // Filled in by Device after construction, since the progress and its services each need the
    // other.
    cUserData* user = nullptr;
    int uploadsStarted = 0;
};

/// One device: its own save folder and settings store, its progress, the shared cloud.
struct Device
{
    // The services are handed to the progress first and learn of it afterwards, which closes the
    // circle between the two.
    explicit Device(const char* name) : folders(name)
    {
        config = std::make_unique<Tovk::cConfig>(Tovk::cConfig::kDefaultName, kConfigKey);
        user = std::make_unique<cUserData>(&services);
        services.user = user.get();
    }

    /// The sync of a start: load the cloud copy, merge it, upload the result.
    void sync()
    {
        // Waits in two steps because the upload can start only once the load has been answered and
        // merged. The first wait ends on success and on failure alike. A failed ASSERT leaves only
        // this function, so the calling test still goes on to its own checks.
        user->loadFromCloud();
        ASSERT_TRUE(pumpUntil([this] { return user->getCloudState() != cUserData::kCloudLoading; }));
        ASSERT_TRUE(pumpUntil([this] { return !user->isUploadInProgress(); }));
    }

    // Members are destroyed in reverse order: the progress goes first, while its services,
    // settings and folder still exist.
    testsupport::GameFolders folders;
    CloudServices services;
    std::unique_ptr<Tovk::cConfig> config;
    std::unique_ptr<cUserData> user;
};

class CloudSave : public ::testing::Test
{
protected:
    // The order counts: the VM must run before the property can be set, and the folder is set
    // before the cloud object is created.
    void SetUp() override
    {
        JavaVm::env();
        data.loadDefaults();
        std::filesystem::create_directories(cloudFolder);
        setCloudFolder(cloudFolder.string());
        cloud = std::make_unique<cCloudSave>(kCloudKey);
        ASSERT_TRUE(cloud->isAvailable());
    }
    void TearDown() override
    {
        // Outstanding answers are drained before the cloud object goes, so that none arrives for a
        // destroyed one. The result is ignored, as there is nothing left to test.
        pumpUntil([this] { return cloud->getPendingLoadCount() == 0 && cloud->getPendingSaveCount() == 0; });
        cloud.reset();
        setCloudFolder("");
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. With no file
    // it returns an empty path.
    std::filesystem::path onlyCloudFile() const
    {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(cloudFolder))
            files.push_back(entry.path());
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? std::filesystem::path() : files[0];
    }

    datatest::DataFolder data{"cloudsave"};
    // Built from data, so it has to be declared after it.
    std::filesystem::path cloudFolder = data.folders.root() / "cloud";
    std::unique_ptr<cCloudSave> cloud;
};

} // namespace

TEST_F(CloudSave, SignedBlobIsPayloadThenDigestOfKeyPayloadAndConstant)
{
    // The zero byte in the middle would cut the payload short if it were handled as a C string.
    const unsigned char payload[] = {1, 2, 3, 0, 250};
    std::unique_ptr<cCloudSaveData> blob(cloud->_encryptData("UserData", payload, sizeof(payload)));
    // Five payload bytes and 32 hexadecimal digits make 37, with the digest starting at byte 5.
    ASSERT_EQ(blob->mSize, static_cast<int>(sizeof(payload) + 32));
    EXPECT_EQ(0, std::memcmp(blob->mBuffer.data(), payload, sizeof(payload)));
    const std::string digest(reinterpret_cast<const char*>(blob->mBuffer.data()) + sizeof(payload), 32);
    EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The digest covers key and payload: neither alone gives it.
    EXPECT_NE(digest, md5(std::string(reinterpret_cast<const char*>(payload), sizeof(payload))));
    EXPECT_NE(digest, md5(kCloudKey));

    std::unique_ptr<cCloudSaveData> back(cloud->_decryptData("UserData", blob->mBuffer.data(), blob->mSize));
    ASSERT_NE(back, nullptr);
    // The digest is stripped again: only the five payload bytes come back.
    EXPECT_EQ(back->mSize, static_cast<int>(sizeof(payload)));
    EXPECT_EQ(back->mBuffer, std::vector<unsigned char>(payload, payload + sizeof(payload)));
}

TEST_F(CloudSave, BlobsSignedByEarlierReleasesStillVerify)
{
    // Signed with the cloud key and the integrity constant 5d 71 0e c3 2a 94 b8 47 that every release
    // builds in; the digest is MD5(key, payload, constant) worked out apart from this program.
    const unsigned char payload[] = {1, 2, 3, 0, 250};
    // A round trip alone would still pass if signing and checking changed together. This fixed
    // digest fails as soon as the key, the constant or their order changes, which would make
    // stored saves unreadable.
    const std::string expected = "55d4ca4eccfdbeafc914ca45fec9401d";
    std::unique_ptr<cCloudSaveData> blob(cloud->_encryptData("UserData", payload, sizeof(payload)));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(blob->mBuffer.data()) + sizeof(payload), 32),
              expected);

    // Put together by hand, so the check is tested without relying on _encryptData.
    std::vector<unsigned char> stored(payload, payload + sizeof(payload));
    stored.insert(stored.end(), expected.begin(), expected.end());
    std::unique_ptr<cCloudSaveData> back(
        cloud->_decryptData("UserData", stored.data(), static_cast<unsigned>(stored.size())));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->mBuffer, std::vector<unsigned char>(payload, payload + sizeof(payload)));
}

TEST_F(CloudSave, AlteredShortOrForeignBlobsAreRefused)
{
    const unsigned char payload[] = {9, 8, 7, 6};
    std::unique_ptr<cCloudSaveData> blob(cloud->_encryptData("UserData", payload, sizeof(payload)));
    // Flips one bit in each of the 36 bytes in turn, so both the 4 payload bytes and the 32 digest
    // bytes are covered.
    for (size_t at = 0; at < blob->mBuffer.size(); ++at)
    {
        std::vector<unsigned char> altered = blob->mBuffer;
        altered[at] ^= 0x01;
        std::unique_ptr<cCloudSaveData> back(
            cloud->_decryptData("UserData", altered.data(), static_cast<unsigned>(altered.size())));
        EXPECT_EQ(back, nullptr) << "byte " << at;
    }
    // An empty payload signs to exactly 32 bytes, which count as no data.
    std::unique_ptr<cCloudSaveData> empty(cloud->_encryptData("UserData", nullptr, 0));
    ASSERT_EQ(empty->mSize, 32);
    EXPECT_EQ(cloud->_decryptData("UserData", empty->mBuffer.data(), 32), nullptr);
    EXPECT_EQ(cloud->_decryptData("UserData", nullptr, 0), nullptr);
    // Another key signs differently.
    cCloudSave other("another-key-20-chars");
    std::unique_ptr<cCloudSaveData> foreign(other._encryptData("UserData", payload, sizeof(payload)));
    // The singleton is pointed back at the fixture's object after the second one was created,
    // because uploads go through it.
    cCloudSave::mSingleton = cloud.get();
    EXPECT_EQ(cloud->_decryptData("UserData", foreign->mBuffer.data(), foreign->mSize), nullptr);
}

TEST_F(CloudSave, TwoDevicesShareOneCloud)
{
    {
        Device a("device-a");
        a.sync(); // an empty cloud: loaded, nothing to merge
        EXPECT_EQ(a.user->getCloudState(), cUserData::kCloudLoaded);
        a.user->addCurrency(eCurrencyType::Gems, 100, 0.0f);
        a.services.now += 10;
        a.services.saveConfig(true);
        ASSERT_TRUE(pumpUntil([&] { return !a.user->isUploadInProgress(); }));
        // Uploaded gems no longer count as a local change, so a later merge does not add them
        // again.
        EXPECT_EQ(a.user->getGemDelta(), 0);
        for (int i = 0; i < 6; ++i)
            a.user->levelUp();
        a.user->addCurrency(eCurrencyType::Experience, 40, 0.0f);
        a.services.now += 10;
        a.services.saveConfig(true); // level 7, 40 experience, 100 gems in the cloud
        // The upload must finish before the scope ends and the progress it reports to is
        // destroyed.
        ASSERT_TRUE(pumpUntil([&] { return !a.user->isUploadInProgress(); }));
    }
    {
        // Offline, B earned 30 gems and reached level 6 with 140 experience.
        Device b("device-b");
        b.user->addCurrency(eCurrencyType::Gems, 30, 0.0f);
        for (int i = 0; i < 5; ++i)
            b.user->levelUp();
        b.user->addCurrency(eCurrencyType::Experience, 140, 0.0f);
        b.services.now += 100;
        b.sync();
        // Gems are combined: 100 from the cloud and the 30 B earned offline give 130. Level and
        // experience are taken together from the side that is further on, so level 7 keeps its 40
        // and B's 140 at level 6 are dropped.
        EXPECT_EQ(b.user->getCurrency(eCurrencyType::Gems), 130);
        EXPECT_EQ(b.user->getLevel(), 7);
        EXPECT_EQ(b.user->getCurrency(eCurrencyType::Experience), 40);
        EXPECT_EQ(b.services.uploadsStarted, 1);
        EXPECT_EQ(b.user->getGemDelta(), 0);
    }
    {
        // A's next start gets what B uploaded.
        Device a("device-a2");
        // This device starts with fresh progress, so the gems and the level can only come from the
        // cloud.
        a.sync();
        EXPECT_EQ(a.user->getCurrency(eCurrencyType::Gems), 130);
        EXPECT_EQ(a.user->getLevel(), 7);
    }
}

TEST_F(CloudSave, ABlobWithOneChangedByteIsIgnored)
{
    {
        Device a("device-a");
        a.sync();
        a.user->addCurrency(eCurrencyType::Gems, 100, 0.0f);
        a.services.saveConfig(true);
        ASSERT_TRUE(pumpUntil([&] { return !a.user->isUploadInProgress(); }));
    }
    const std::filesystem::path file = onlyCloudFile();
    std::vector<char> bytes(std::filesystem::file_size(file));
    std::FILE* in = std::fopen(file.c_str(), "rb");
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), in), bytes.size());
    std::fclose(in);
    // Changes a single bit and keeps the length, so only the digest can reveal it.
    bytes[bytes.size() / 2] ^= 0x20;
    std::FILE* out = std::fopen(file.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);

    Device b("device-b");
    b.user->addCurrency(eCurrencyType::Gems, 30, 0.0f);
    b.sync();
    // A refused blob still counts as an answered load, unlike a missing cloud, which ends in
    // kCloudFailed.
    EXPECT_EQ(b.user->getCloudState(), cUserData::kCloudLoaded);
    EXPECT_EQ(b.user->getCurrency(eCurrencyType::Gems), 30);
    EXPECT_TRUE(b.services.saves.empty()); // nothing merged, nothing saved
}

TEST_F(CloudSave, WithoutACloudTheLoadFailsAndUploadsStop)
{
    setCloudFolder("");
    Device a("device-a");
    a.user->addCurrency(eCurrencyType::Gems, 5, 0.0f);
    a.sync();
    EXPECT_EQ(a.user->getCloudState(), cUserData::kCloudFailed);
    a.services.saveConfig(true);
    // After a failed load the save is still made locally, but no upload is started.
    EXPECT_EQ(a.services.uploadsStarted, 0);
    EXPECT_EQ(a.user->getCurrency(eCurrencyType::Gems), 5);
}

TEST_F(CloudSave, ContextsAreHeldUntilTheirCompletionRan)
{
    Tovk::cSmartPtrBase* context = new cCloudSaveData;
    // The test's own reference, which keeps the context alive so that its count can be read after
    // the completion.
    context->addRef();
    bool loaded = false;
    struct Receiver
    {
        bool* loaded;
        void onLoad(bool, cCloudSaveData*, Tovk::cSmartPtrBase*, int, std::string) { *loaded = true; }
    } receiver{&loaded};
    cloud->loadData("Nothing", fastdelegate::MakeDelegate(&receiver, &Receiver::onLoad), context);
    // The second reference belongs to the pending load. The count is steady here because the
    // completion cannot run before the queue is pumped.
    EXPECT_EQ(context->getUseCount(), 2);
    ASSERT_TRUE(pumpUntil([&] { return loaded; }));
    EXPECT_EQ(context->getUseCount(), 1);
    EXPECT_EQ(cloud->getPendingLoadCount(), 0);
    // Gives up the last reference.
    context->release();
}
