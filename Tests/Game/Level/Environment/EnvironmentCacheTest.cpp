// The environment cache: files under root + folder + name, read once; names from level files that
// would leave the folder or overflow the path are refused without touching a file.

#include "Game/Level/Environment/cEnvironmentCache.h"

#include "Core/engine/cLogger.h"
#include "Support/GameFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

constexpr const char* kRoot = "levels/";
constexpr const char* kFolder = "environments/";

class EnvironmentCache : public ::testing::Test
{
protected:
    void write(const std::string& path, const std::string& text) const
    {
        const std::filesystem::path file = folders.data() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    Tovk::cLogger logger; ///< Messages reach the log only while a logger lives.
    testsupport::GameFolders folders{"envcache"};
    cEnvironmentCache cache;
};

} // namespace

TEST_F(EnvironmentCache, LoadsOnceAndKeepsWhatItLoaded)
{
    write("levels/environments/dusk.env", R"({"sunLight": {"altitude": 12}})");
    sEnvironmentParams* first = cache.get(kRoot, kFolder, "dusk.env");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mName, "dusk.env");
    EXPECT_FLOAT_EQ(first->mSunAltitude, 12.0f);

    // The cached record answers even when the file has changed or gone.
    std::filesystem::remove(folders.data() / "levels/environments/dusk.env");
    EXPECT_EQ(cache.get(kRoot, kFolder, "dusk.env"), first);
    EXPECT_EQ(cache.size(), 1u);
}

TEST_F(EnvironmentCache, MissingOrBrokenFilesAreNotCachedSoTheNextCallTriesAgain)
{
    EXPECT_EQ(cache.get(kRoot, kFolder, "late.env"), nullptr);
    write("levels/environments/broken.env", "{\"fog\": ");
    EXPECT_EQ(cache.get(kRoot, kFolder, "broken.env"), nullptr);
    EXPECT_EQ(cache.size(), 0u);

    write("levels/environments/late.env", R"({"fog": {"distance": 40}})");
    sEnvironmentParams* env = cache.get(kRoot, kFolder, "late.env");
    ASSERT_NE(env, nullptr);
    EXPECT_FLOAT_EQ(env->mFogDistance, 40.0f);
    EXPECT_EQ(cache.size(), 1u);
}

TEST_F(EnvironmentCache, NamesThatLeaveTheFolderOrOverflowThePathAreRefused)
{
    // Every refused name has a file where it would lead, so only the check can keep it out.
    write("secret.env", "{}");
    write("levels/secret.env", "{}");
    write("levels/environments/sub/ok.env", "{}");
    const std::string longName(300, 'a');
    write("levels/environments/" + longName.substr(0, 200), "{}");
    const char* refused[] = {
        "../secret.env",
        "../../secret.env",
        "sub/../../secret.env",
        "..\\secret.env",
        "/levels/secret.env",
        "\\secret.env",
        "",
        "sub/..",
    };
    testing::internal::CaptureStderr();
    for (const char* name : refused)
        EXPECT_EQ(cache.get(kRoot, kFolder, name), nullptr) << name;
    EXPECT_EQ(cache.get(kRoot, kFolder, nullptr), nullptr);
    // A name too long for the path would otherwise be cut to the 200 characters that exist.
    EXPECT_EQ(cache.get(kRoot, kFolder, longName.c_str()), nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Invalid env name"), std::string::npos);
    EXPECT_EQ(cache.size(), 0u);

    EXPECT_NE(cache.get(kRoot, kFolder, "sub/ok.env"), nullptr);
}

TEST(EnvironmentCacheNames, SafeNamesFitTheRoomLeftInThePath)
{
    struct Case
    {
        const char* name;
        size_t room;
        bool safe;
    };
    const Case cases[] = {
        {"default.env", 256, true},  {"a..b.env", 256, true},   {"..env", 256, true},
        {"sub/dusk.env", 256, true}, {"./dusk.env", 256, true}, {"../x", 256, false},
        {"x/..", 256, false},        {"x\\..\\y", 256, false},  {"/x", 256, false},
        {"C:x", 256, true},          {"", 256, false},          {"abcd", 5, true},
        {"abcd", 4, false},          {"abcd", 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cEnvironmentCache::isSafeName(c.name, c.room), c.safe) << c.name << " in " << c.room;

    // The environments folder under "levels/" leaves 256 - 20 bytes: 235 characters and the end.
    const size_t room = cEnvironmentCache::kMaxPath - std::string("levels/environments/").size();
    EXPECT_TRUE(cEnvironmentCache::isSafeName(std::string(235, 'e').c_str(), room));
    EXPECT_FALSE(cEnvironmentCache::isSafeName(std::string(236, 'e').c_str(), room));
}
