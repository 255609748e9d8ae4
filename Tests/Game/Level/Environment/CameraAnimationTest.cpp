// Camera paths: lengths, interpolation from the previous key, held keys, the end, the key shown
// once, and files whose key count does not match their size.

#include "Game/Level/Environment/sCameraAnimation.h"

#include "Core/files/cChunkWriter.h"
#include "Support/GameFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// The fields are in the order they are written to the file. A hold of 0 means the key is
// interpolated from the one before; the nonzero values used here, 1 and 7, both make it jump.
struct Key
{
    float duration;
    int hold;
    float values[7];
};

/// A file as the format describes it: an unused int, the count, then the keys.
std::string file(const std::vector<Key>& keys, int count)
{
    Tovk::cChunkWriter writer;
    writer.writeInt32(0x1234);
    writer.writeInt32(count);
    for (const Key& key : keys)
    {
        writer.writeFloat(key.duration);
        writer.writeInt32(key.hold);
        for (float v : key.values)
            writer.writeFloat(v);
    }
    // The size is passed explicitly because the bytes contain zeros, at which a plain C string
    // would end.
    return std::string(static_cast<const char*>(writer.getData()), writer.getDataSize());
}
std::string file(const std::vector<Key>& keys)
{
    return file(keys, int(keys.size()));
}

const Key kFirst = {1.0f, 1, {0.0f, 10.0f, 20.0f, 0.0f, 90.0f, 0.0f, 60.0f}};
const Key kSecond = {2.0f, 0, {8.0f, 14.0f, 20.0f, -40.0f, 90.0f, 8.0f, 40.0f}};
const Key kHeld = {0.5f, 7, {100.0f, 100.0f, 100.0f, 1.0f, 2.0f, 3.0f, 30.0f}};

// Uses EXPECT because an ASSERT needs a function that returns void.
sCameraAnimation loaded(const std::string& bytes)
{
    sCameraAnimation anim;
    EXPECT_TRUE(anim.loadFromMemory(bytes.data(), unsigned(bytes.size())));
    return anim;
}

// Every output starts at -999, so a value that animate() left alone can be recognised. The
// animation is not const because playing can change mShowKey.
std::vector<float> at(sCameraAnimation& anim, float t, bool* running = nullptr)
{
    std::vector<float> v(7, -999.0f);
    const bool ok = anim.animate(t, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
    if (running)
        *running = ok;
    return v;
}

void expectValues(const std::vector<float>& got, const std::vector<float>& want)
{
    // Stops before the loop could index past the shorter vector.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-5f) << "value " << i;
}

} // namespace

TEST(CameraAnimation, KeysPlayInOrderAndInterpolateFromThePreviousKey)
{
    sCameraAnimation anim = loaded(file({kFirst, kSecond, kHeld}));
    ASSERT_EQ(anim.mKeys.size(), 3u);
    EXPECT_FALSE(anim.mKeys[0].mInterpolate);
    EXPECT_TRUE(anim.mKeys[1].mInterpolate);
    EXPECT_TRUE(anim.mKeys[1].mValid);
    EXPECT_FLOAT_EQ(anim.getAnimLength(), 3.5f);

    struct Case
    {
        float t;
        bool running;
        std::vector<float> values;
    };
    // At 1.5 s the first value is 0 + 0.25 x 8 = 2 and the last is 60 - 0.25 x 20 = 55. The end is
    // exclusive: at exactly 3.5 s the path is over and the outputs stay untouched.
    const std::vector<Case> cases = {
        // The first key is its own values for its whole duration.
        {0.0f, true, {0, 10, 20, 0, 90, 0, 60}},
        {0.75f, true, {0, 10, 20, 0, 90, 0, 60}},
        // 1.5 s is 0.5 s into the 2 s second key: a quarter of the way.
        {1.5f, true, {2, 11, 20, -10, 90, 2, 55}},
        {2.0f, true, {4, 12, 20, -20, 90, 4, 50}},
        // A held key jumps to its values.
        {3.2f, true, {100, 100, 100, 1, 2, 3, 30}},
        {3.5f, false, {-999, -999, -999, -999, -999, -999, -999}},
        {10.0f, false, {-999, -999, -999, -999, -999, -999, -999}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.t);
        bool running = false;
        const std::vector<float> values = at(anim, c.t, &running);
        EXPECT_EQ(running, c.running);
        expectValues(values, c.values);
    }

    // The two keys of 1 and 2 seconds end at 3.
    sCameraAnimation two = loaded(file({kFirst, kSecond}));
    EXPECT_FLOAT_EQ(two.getAnimLength(), 3.0f);
    // Starts as true so that the false below must come from the call.
    bool running = true;
    at(two, 3.0f, &running);
    EXPECT_FALSE(running);
    // Outputs may be left out.
    float fov = 0.0f;
    EXPECT_TRUE(two.animate(1.5f, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &fov));
    EXPECT_FLOAT_EQ(fov, 55.0f);
}

TEST(CameraAnimation, InvalidKeysArePassedOverAndAnInterpolatedFirstKeyIsItsOwnValues)
{
    Key first = kSecond; // interpolated, but nothing comes before it
    sCameraAnimation anim = loaded(file({first, kFirst}));
    // 1 s is halfway through this 2 s key. Interpolating from zeros would give 4 for the first
    // value, not 8.
    expectValues(at(anim, 1.0f), {8, 14, 20, -40, 90, 8, 40});

    anim.mKeys[0].mValid = false;
    // The length still counts the invalid key, 2 + 1 = 3, but playback gives it no time: the 1 s
    // key starts at 0 and the path ends at 1.
    EXPECT_FLOAT_EQ(anim.getAnimLength(), 3.0f);
    expectValues(at(anim, 0.5f), {0, 10, 20, 0, 90, 0, 60});
    bool running = true;
    at(anim, 1.0f, &running);
    EXPECT_FALSE(running);
}

TEST(CameraAnimation, AKeyToShowIsShownOnceThenTheNextCallReportsTheEnd)
{
    sCameraAnimation anim = loaded(file({kFirst, kSecond}));
    anim.mShowKey = 1;
    bool running = false;
    // The key to show takes precedence over the time: at 0 s the path would give the first key,
    // yet the second one's own values come back, without interpolation.
    expectValues(at(anim, 0.0f, &running), {8, 14, 20, -40, 90, 8, 40});
    EXPECT_TRUE(running);
    EXPECT_EQ(anim.mShowKey, sCameraAnimation::kShowDone);
    at(anim, 0.0f, &running);
    EXPECT_FALSE(running);
    EXPECT_EQ(anim.mShowKey, sCameraAnimation::kShowNone);
    // Back to playing the path.
    expectValues(at(anim, 0.0f, &running), {0, 10, 20, 0, 90, 0, 60});
    EXPECT_TRUE(running);

    sCameraAnimation empty;
    // Index 0 does not exist in an empty animation, so the call has to report the end instead of
    // reading a key.
    empty.mShowKey = 0;
    at(empty, 0.0f, &running);
    EXPECT_FALSE(running);
}

TEST(CameraAnimation, CountsAreCheckedAgainstTheBytesOfTheFile)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        bool accepted;
        size_t keys; ///< after the load; the animation held one key before
    };
    const std::string whole = file({kFirst, kSecond});
    // The number of keys is the smaller of the count and the whole keys that fit. Two keys make 80
    // bytes; cut by 10, (70 - 8) / 36 leaves one. A rejected file keeps the key loaded before,
    // while an accepted file without keys clears it.
    const std::vector<Case> cases = {
        {"matching", whole, true, 2},
        {"count above the keys", file({kFirst, kSecond}, 1000000000), true, 2},
        {"cut inside the second key", whole.substr(0, whole.size() - 10), true, 1},
        {"zero keys", file({}, 0), true, 0},
        {"negative count", file({kFirst}, -5), false, 1},
        {"header only", file({}, 3), true, 0},
        {"shorter than the header", whole.substr(0, 6), false, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        sCameraAnimation anim = loaded(file({kHeld}));
        // Keeps what the loader prints to stderr out of the test output. Each capture must be
        // ended before the next one starts, so the pair stays inside the loop.
        testing::internal::CaptureStderr();
        EXPECT_EQ(anim.loadFromMemory(c.bytes.data(), unsigned(c.bytes.size())), c.accepted);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(anim.mKeys.size(), c.keys);
        for (const sCameraAnimKeyframe& key : anim.mKeys)
            EXPECT_TRUE(key.mValid);
    }
    sCameraAnimation anim = loaded(file({kHeld}));
    // A null pointer is refused even with a nonzero size, and the earlier key survives.
    EXPECT_FALSE(anim.loadFromMemory(nullptr, 100));
    EXPECT_EQ(anim.mKeys.size(), 1u);
}

TEST(CameraAnimation, LoadReadsTheFileOfTheNameUnderTheAnimationsFolder)
{
    testsupport::GameFolders folders("camanim");
    const std::filesystem::path path = folders.data() / "levels/CameraAnimations/intro_map1.bin";
    std::filesystem::create_directories(path.parent_path());
    const std::string bytes = file({kFirst, kSecond});
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));

    sCameraAnimation anim;
    anim.load("intro_map1");
    EXPECT_EQ(anim.mName, "intro_map1");
    EXPECT_EQ(anim.mKeys.size(), 2u);

    // A missing file keeps the keys there were.
    anim.load("nowhere");
    // The name changes even when the file is not found, so it does not prove that the keys belong
    // to it.
    EXPECT_EQ(anim.mName, "nowhere");
    EXPECT_EQ(anim.mKeys.size(), 2u);
}
