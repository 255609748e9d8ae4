/*
 * Checks the animated parameters of particles: key lists read from bytes, the values between keys,
 * the random spread around a value, and colour gradients. Bytes builds the input field by field
 * and ReadParam runs it through an archive, so the tests pin down the file layout as well as the
 * arithmetic. Field order matters throughout: the key count, then the keys, then the trailing
 * settings.
 */
#include "particles/Engine/CArchive.h"
#include "particles/Engine/CMemoryFile.h"
#include "particles/Engine/CRandom.h"
#include "particles/MoteParticles/CMoteParticleColorParam.h"
#include "particles/MoteParticles/CMoteParticleParam.h"
#include "particles/MoteParticles/CMoteParticleVariation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace MoteParticles;

namespace
{
/// Little-endian bytes laid out by hand, the way the effect file holds them.
class Bytes
{
public:
    // The cast to unsigned makes the shifts well defined for negative values; the low byte goes
    // first whatever the machine's own byte order.
    Bytes& Int(int value)
    {
        for (int i = 0; i < 4; ++i)
            mData.push_back(static_cast<unsigned char>(static_cast<unsigned>(value) >> (8 * i)));
        return *this;
    }
    // Copies the float's bit pattern instead of converting its value, so 1.0f is stored as
    // 0x3F800000 and not as 1.
    Bytes& Float(float value)
    {
        int bits = 0;
        std::memcpy(&bits, &value, 4);
        return Int(bits);
    }
    std::vector<unsigned char>& data() { return mData; }

private:
    std::vector<unsigned char> mData;
};

// Wraps the bytes in a new file and archive on each call, so reading starts at the first byte. The
// optional left receives the number of unread bytes even when reading fails.
bool ReadParam(Bytes& bytes, int version, CMoteParticleParam& param, long* left = nullptr)
{
    Engine::CMemoryFile file(bytes.data().data(), static_cast<long>(bytes.data().size()));
    Engine::CArchive ar(file);
    const bool ok = param.Deserialize(ar, version);
    if (left)
        *left = ar.GetRemaining();
    return ok;
}

constexpr int kOldVersion = 0x15000;
constexpr int kNewVersion = 0x28000;
} // namespace

TEST(KeyParam, TwoKeysInterpolateLinearlyOrSmoothly)
{
    struct Case
    {
        int version;
        bool smooth;
        float t;
        float expected;
    };
    // s = 0.25 at t = 2.5; smooth: s^2 (3 - 2 s) = 0.0625 x 2.5 = 0.15625.
    const Case cases[] = {
        {kOldVersion, false, 2.5f, 0.25f},   {kOldVersion, true, 2.5f, 0.15625f},
        {kNewVersion, false, 5.0f, 0.5f},    {kNewVersion, true, 5.0f, 0.5f},
        {kNewVersion, true, 2.5f, 0.15625f}, {kOldVersion, false, -3.0f, 0.0f},
        {kOldVersion, true, 12.0f, 1.0f},
    };
    // Times outside 0 to 10 take the value of the nearest end key, so -3 gives 0 and 12 gives 1.
    // At t = 5 both modes meet at 0.5, since 0.25 x 2 = 0.5.
    for (const Case& c : cases)
    {
        Bytes bytes;
        bytes.Int(2);
        const float keys[2][2] = {{0.0f, 0.0f}, {10.0f, 1.0f}};
        for (const auto& key : keys)
        {
            bytes.Float(key[0]).Float(key[1]);
            // From this version on a key carries an int and four floats after its time and value.
            // Their values are arbitrary here, since only skipping them correctly affects the
            // result.
            if (c.version >= kVersionKeyExtras)
                bytes.Int(77).Float(1).Float(2).Float(3).Float(4);
        }
        bytes.Int(c.smooth ? 1 : 0);
        CMoteParticleParam param;
        // Starts at -1 so that the check for 0 cannot pass unless ReadParam has set it.
        long left = -1;
        ASSERT_TRUE(ReadParam(bytes, c.version, param, &left));
        EXPECT_EQ(left, 0) << "every byte of the key list is consumed";
        EXPECT_EQ(param.GetKeyCount(), 2);
        EXPECT_FLOAT_EQ(param.GetValue(c.t), c.expected)
            << c.version << " smooth " << c.smooth << " t " << c.t;
    }
}

TEST(KeyParam, EqualPairBecomesOneKey)
{
    Bytes bytes;
    // Times 0 and 10 both hold the value 3, so one key is enough and the value is constant at any
    // time.
    bytes.Int(2).Float(0.0f).Float(3.0f).Float(10.0f).Float(3.0f).Int(0);
    CMoteParticleParam param;
    ASSERT_TRUE(ReadParam(bytes, kOldVersion, param));
    EXPECT_EQ(param.GetKeyCount(), 1);
    EXPECT_EQ(param.GetValue(-100.0f), 3.0f);
    EXPECT_EQ(param.GetValue(1e6f), 3.0f);
}

TEST(KeyParam, LongListsLiveOnTheHeapAndCopyDeeply)
{
    CMoteParticleParam param;
    param.CreateKeyList(5);
    for (int i = 0; i < 5; ++i)
        param.GetKey(i) = {static_cast<float>(i), static_cast<float>(i * i)};
    // Copied before the scaling below; if the two shared their heap list, the copy would change to
    // 65 as well.
    CMoteParticleParam copy(param);
    param.ScaleKeys(10.0f);
    EXPECT_FLOAT_EQ(copy.GetValue(2.5f), 6.5f) << "between 4 and 9";
    EXPECT_FLOAT_EQ(param.GetValue(2.5f), 65.0f);
    EXPECT_EQ(param.GetKey(4).time, 4.0f) << "scaling leaves the times";
    // Replaces the list of five, so the count drops to 1 and the value no longer depends on time.
    param.CreateOneKey(7.0f);
    EXPECT_EQ(param.GetKeyCount(), 1);
    EXPECT_EQ(param.GetValue(3.0f), 7.0f);

    // Without any keys the value is 0 rather than a read past an empty list.
    CMoteParticleParam none;
    EXPECT_EQ(none.GetValue(1.0f), 0.0f);
}

TEST(KeyParam, CountBeyondTheDataFails)
{
    Bytes bytes;
    // Claims a million keys with only 12 bytes behind the count. The read has to fail and leave
    // the parameter without keys.
    bytes.Int(1000000).Float(0.0f).Float(1.0f).Int(0);
    CMoteParticleParam param;
    EXPECT_FALSE(ReadParam(bytes, kOldVersion, param));
    EXPECT_EQ(param.GetKeyCount(), 0);

    Bytes negative;
    negative.Int(-2).Int(0);
    EXPECT_FALSE(ReadParam(negative, kOldVersion, param));

    Bytes cut;
    // The count and its one key are complete, so the failure can come only from the end of the
    // list.
    cut.Int(1).Float(0.0f).Float(1.0f);
    EXPECT_FALSE(ReadParam(cut, kOldVersion, param)) << "the smooth flag is missing";
}

TEST(KeyVariation, SpreadsStayInTheirRanges)
{
    Engine::CRandom random(99);
    // The lows start far above and the highs far below any possible result, so the first draw
    // replaces them.
    float low = 1e9f, high = -1e9f, wideLow = 1e9f, wideHigh = -1e9f;
    for (int i = 0; i < 5000; ++i)
    {
        // 10 with a variation of 0.5 spans 5 to 15. With 2.0 the range is 0 to 40, not the -10 to
        // 30 that 10 +/- 20 would give, so the result stays positive.
        const float narrow = CMoteParticleVariation::ApplyVariationPositiveInternal(random, 10.0f, 0.5f);
        const float wide = CMoteParticleVariation::ApplyVariationPositiveInternal(random, 10.0f, 2.0f);
        low = std::min(low, narrow), high = std::max(high, narrow);
        wideLow = std::min(wideLow, wide), wideHigh = std::max(wideHigh, wide);
        const float negative = CMoteParticleVariation::ApplyVariationInternal(random, -10.0f, 0.5f);
        ASSERT_LE(negative, -5.0f);
        ASSERT_GE(negative, -15.0f);
        // Visibility is only ever lowered: 0.8 x (1 - 0.5) = 0.4 is the bottom and 0.8 the top.
        // The small margin allows for float rounding.
        const float visibility = CMoteParticleVariation::ApplyVisibilityVariation(random, 0.8f, 0.5f);
        ASSERT_LE(visibility, 0.8f);
        ASSERT_GE(visibility, 0.4f - 1e-6f);
    }
    EXPECT_GE(low, 5.0f);
    EXPECT_LE(high, 15.0f);
    EXPECT_LT(low, 5.5f) << "the whole range is reached";
    EXPECT_GT(high, 14.5f);
    EXPECT_GE(wideLow, 0.0f);
    EXPECT_LE(wideHigh, 40.0f);
    EXPECT_GT(wideHigh, 38.0f);
    EXPECT_EQ(CMoteParticleVariation::ApplyVariationInternal(random, 4.0f, 0.0f), 4.0f);
}

TEST(KeyColor, GradientRepeatsAndClamps)
{
    Bytes bytes;
    bytes.Int(2);
    // Each colour key is time, red, green, blue, alpha. After the keys come the repeat count and
    // the random colour flag.
    bytes.Float(0.0f).Float(0.0f).Float(0.0f).Float(0.0f).Float(1.0f);
    bytes.Float(1.0f).Float(1.0f).Float(0.5f).Float(0.0f).Float(0.0f);
    bytes.Int(2).Int(1);
    Engine::CMemoryFile file(bytes.data().data(), static_cast<long>(bytes.data().size()));
    Engine::CArchive ar(file);
    CMoteParticleColorParam colour;
    ASSERT_TRUE(colour.Deserialize(ar, kNewVersion));
    EXPECT_EQ(ar.GetRemaining(), 0);
    EXPECT_EQ(colour.GetRepeat(), 2);
    EXPECT_TRUE(colour.IsRandomColor());
    // With two repeats, age 0.25 lands at 0.5 in the first pass and 0.75 at 1.5, which is 0.5 in
    // the second. Both are halfway between the keys.
    for (float age : {0.25f, 0.75f})
    {
        float r = 0, g = 0, b = 0, a = 0;
        colour.GetValue(age, r, g, b, a);
        EXPECT_FLOAT_EQ(r, 0.5f) << age;
        EXPECT_FLOAT_EQ(g, 0.25f) << age;
        EXPECT_FLOAT_EQ(a, 0.5f) << age;
    }
    colour.SetRepeat(1);
    float r = 0, g = 0, b = 0, a = 0;
    colour.GetValue(3.0f, r, g, b, a);
    EXPECT_EQ(r, 1.0f) << "past the last key without repeat: the last colour";
    // Before the first key its colour holds, and its alpha is 1 where the last key has 0.
    colour.GetValue(-1.0f, r, g, b, a);
    EXPECT_EQ(a, 1.0f);
}
