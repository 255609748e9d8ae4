/*
 * Checks the small value types of the engine: the random generator, colours, block allocation,
 * exceptions and masked values. The generator and colour tests compare with numbers worked out by
 * hand, so a change that still looks random or roughly right is caught. The other tests check
 * ownership and storage: block links survive writes to the items, a copied exception keeps its
 * text, and equal masked values differ in memory.
 */
#include "particles/Engine/CAllocPlex.h"
#include "particles/Engine/CColor.h"
#include "particles/Engine/CCryptedInt.h"
#include "particles/Engine/CCryptedString.h"
#include "particles/Engine/CException.h"
#include "particles/Engine/CRandom.h"
#include "particles/MoteParticles/CMoteException.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>

using namespace Engine;

TEST(HelperRandom, SeedFillsTheStateFromItsFormula)
{
    // Seed 0 drops out of the formula, leaving its constants. The sums in the second word are
    // unsigned and wrap at 32 bits: 0x6768EB15 + 0xFA2B30BD gives 0x61941BD2.
    CRandom random(0);
    EXPECT_EQ(random.GetStateWord(0), 0xFA2B30BDu ^ 0x14593BF1u);
    // t becomes rotr(0, 7) + 0x6768EB15 for the second word.
    EXPECT_EQ(random.GetStateWord(1), (0x6768EB15u + 0xFA2B30BDu) ^ (0x6768EB15u + 0x14593BF1u));
}

TEST(HelperRandom, SequenceMatchesTheAlgorithm)
{
    // Worked out separately from the algorithm's steps; the thousandth value lies past three
    // meetings of the two cursors (after values 271, 543 and 815).
    CRandom random(12345);
    EXPECT_EQ(random.GenRandDWord(), 0x5fc8c3edu);
    EXPECT_EQ(random.GenRandDWord(), 0x3d647e69u);
    EXPECT_EQ(random.GenRandDWord(), 0x8b9ee8f9u);
    // Three values are used up; 36 more make the next one the fortieth. The loop further down
    // skips 959 in the same way, up to the thousandth.
    for (int i = 3; i < 39; ++i)
        random.GenRandDWord();
    EXPECT_EQ(random.GenRandDWord(), 0xbe9031cbu);
    for (int i = 40; i < 999; ++i)
        random.GenRandDWord();
    EXPECT_EQ(random.GenRandDWord(), 0x6d40f042u);
}

TEST(HelperRandom, RangesIncludeWhatTheySay)
{
    CRandom random(7);
    std::set<int> ints;
    std::set<unsigned> dwords;
    // Enough draws for each possible value to turn up; the fixed seed makes the outcome the same
    // on each run.
    for (int i = 0; i < 2000; ++i)
    {
        ints.insert(random.GetIntRandMinMax(1, 3));
        dwords.insert(random.GetDWordRandMinMax(1, 3));
        const float unit = random.GetFloatRand11();
        ASSERT_GE(unit, -1.0f);
        ASSERT_LE(unit, 1.0f);
        const float between = random.GetFloatRandMinMax(2.0f, 5.0f);
        ASSERT_GE(between, 2.0f);
        ASSERT_LE(between, 5.0f);
    }
    // The two integer ranges differ: the int version leaves out its upper bound, while the
    // unsigned one includes it.
    EXPECT_EQ(ints, (std::set<int>{1, 2}));
    EXPECT_EQ(dwords, (std::set<unsigned>{1, 2, 3}));
    // With equal bounds the half-open int range would be empty; the bound itself comes back.
    EXPECT_EQ(random.GetIntRandMinMax(4, 4), 4);
    EXPECT_EQ(random.GetFloatRandMinMax(3.0f, 3.0f), 3.0f);
}

TEST(HelperColor, PacksBytesRedFirst)
{
    // Red is the lowest byte and alpha the highest. 0.5 x 255 = 127.5 is cut to 0x7F, not rounded
    // up.
    EXPECT_EQ(CColor(1.0f, 0.5f, 0.0f, 1.0f).GetDWord(), 0xFF007FFFu);
    EXPECT_EQ(CColor(-0.5f, 2.0f, 0.0f, 0.0f).GetDWord(), 0x0000FF00u) << "components are clamped";
    CColor colour;
    colour.FromDWord(0x80FF0033u);
    EXPECT_FLOAT_EQ(colour.r, 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(colour.g, 0.0f);
    EXPECT_FLOAT_EQ(colour.b, 1.0f);
    EXPECT_FLOAT_EQ(colour.a, 0x80 / 255.0f);
    CColor wild(-1.0f, 0.25f, 3.0f, 1.5f);
    // Clamps each component in place to 0..1 and leaves 0.25, which is in range, as it is.
    wild.Validate();
    EXPECT_EQ(wild.r, 0.0f);
    EXPECT_EQ(wild.g, 0.25f);
    EXPECT_EQ(wild.b, 1.0f);
    EXPECT_EQ(wild.a, 1.0f);
}

TEST(HelperColor, HueSaturationLightnessBothWays)
{
    struct Case
    {
        // Hue is a fraction of the full circle, so 1/3 is green. In the last case q = 0.5 + 0.5 x
        // 0.5 = 0.75 and p = 0.25.
        float h, s, l;
        float r, g, b;
    };
    // (h, s, l) -> (r, g, b), by the sector formulas with q = l + s(1 - l), p = l - s(1 - l).
    const Case cases[] = {
        {0.0f, 1.0f, 0.5f, 1.0f, 0.0f, 0.0f},
        {1.0f / 3.0f, 1.0f, 0.5f, 0.0f, 1.0f, 0.0f},
        {2.0f / 3.0f, 1.0f, 0.5f, 0.0f, 0.0f, 1.0f},
        {0.5f, 0.5f, 0.5f, 0.25f, 0.75f, 0.75f},
    };
    for (const Case& c : cases)
    {
        // The alpha of 0.4 is there to show that FromHSL sets only the three colour components.
        CColor colour(0.1f, 0.2f, 0.3f, 0.4f);
        colour.FromHSL(c.h, c.s, c.l);
        EXPECT_NEAR(colour.r, c.r, 1e-5f) << c.h;
        EXPECT_NEAR(colour.g, c.g, 1e-5f) << c.h;
        EXPECT_NEAR(colour.b, c.b, 1e-5f) << c.h;
        EXPECT_EQ(colour.a, 0.4f);
        float h = -1, l = -1, s = -1;
        // The results come in the order hue, lightness, saturation, unlike the arguments of
        // FromHSL. Swapping l and s would still compile.
        colour.GetHSL(h, l, s);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(l, c.l, 1e-5f);
    }
    CColor unchanged(0.1f, 0.2f, 0.3f, 1.0f);
    unchanged.FromHSL(1.0f, 1.0f, 0.5f);
    EXPECT_EQ(unchanged.r, 0.1f) << "a hue of 1 lies outside the six sectors";
}

TEST(HelperAlloc, BlocksChainWithoutTouchingTheirLinks)
{
    CAllocPlex* head = nullptr;
    // Create takes the head by reference and puts the new block in front, so head changes with
    // each call and the older block is reached through pNext.
    CAllocPlex* first = CAllocPlex::Create(head, 4, 8);
    ASSERT_NE(first, nullptr);
    // Every item byte is the caller's: filling them must leave the link intact.
    std::memset(first->data(), 0xAB, 4 * 8);
    CAllocPlex* second = CAllocPlex::Create(head, 2, 16);
    std::memset(second->data(), 0xCD, 2 * 16);
    EXPECT_EQ(head, second);
    EXPECT_EQ(second->pNext, first);
    EXPECT_EQ(first->pNext, nullptr);
    // Called on the newest block, from which both are linked; first and second must not be used
    // afterwards.
    head->FreeDataChain();
}

TEST(HelperException, FormatsItsMessage)
{
    EXPECT_STREQ(CException("bad shape %d in '%s'", 4, "fire").GetMessage().c_str(), "bad shape 4 in 'fire'");

    // The library's own exception: a copy keeps its text after the original is gone.
    auto original = std::make_unique<MoteParticles::CMoteException>("layer %s: %d keys", "Glow", 70000);
    const MoteParticles::CMoteException copy = *original;
    // Destroys the original before the copy is read, so a copy that merely pointed at the
    // original's text would fail.
    original.reset();
    EXPECT_STREQ(copy.GetExceptionMessage(), "layer Glow: 70000 keys");
}

TEST(HelperCrypted, ValuesComeBackAndEqualValuesAreStoredUnalike)
{
    // The limits of the int range and -1 show that masking loses no bits, the sign included.
    for (int value : {0, 1, -1, 12345, INT32_MIN, INT32_MAX})
    {
        CCryptedInt masked(value);
        EXPECT_EQ(masked.Get(), value);
        CCryptedInt again(value);
        // Each value has a key of its own, so the same value never leaves the same bytes behind.
        EXPECT_NE(std::memcmp(&masked, &again, sizeof(masked)), 0) << value;
        masked = 7;
        EXPECT_EQ(static_cast<int>(masked), 7);
    }
    // Covers no text, one character, a long run of one character, and a byte above 127 that a
    // signed char would hold as negative.
    for (const char* text : {"", "a", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "dusk\xFFtrail"})
    {
        const CCryptedString masked(text);
        EXPECT_EQ(masked.Get(), text);
        EXPECT_EQ(masked.GetLength(), static_cast<int>(std::strlen(text)));
    }
    // A null pointer counts as an empty text, and the object can still be assigned to later.
    CCryptedString none(nullptr);
    EXPECT_EQ(none.Get(), "");
    none = "set later";
    EXPECT_EQ(none.Get(), "set later");
}
