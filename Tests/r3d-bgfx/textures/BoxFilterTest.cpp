#include "r3d-bgfx/textures/BoxFilter.h"

#include <gtest/gtest.h>

#include <vector>

using r3dBgfx::BoxFilter;

TEST(BoxFilter, EachNextTexelIsTheRoundedMeanOfItsBlockOrPair)
{
    struct Case
    {
        const char* name;
        uint32_t width;
        uint32_t height;
        std::vector<uint8_t> source;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        // 1 + 2 + 3 + 5 = 11: 11 / 4 = 2.75 rounds to 3, where truncation would give 2.
        {"2 x 2", 2, 2, {1, 2, 3, 5}, {3}},
        // An odd side drops its last column and row: only the top-left block counts, 100 / 4 = 25.
        {"3 x 3", 3, 3, {10, 20, 99, 30, 40, 99, 99, 99, 99}, {25}},
        // (1 + 2 + 5 + 6) / 4 = 3.5 -> 4; (3 + 4 + 7 + 8) / 4 = 5.5 -> 6.
        {"5 x 2", 5, 2, {1, 2, 3, 4, 9, 5, 6, 7, 8, 9}, {4, 6}},
        // One texel high: pairs, (10 + 13) / 2 = 11.5 -> 12 and (200 + 203) / 2 = 201.5 -> 202.
        {"4 x 1", 4, 1, {10, 13, 200, 203}, {12, 202}},
        // One texel wide: pairs down the column, 0.5 -> 1 and 254.5 -> 255.
        {"1 x 4", 1, 4, {0, 1, 254, 255}, {1, 255}},
        {"1 x 1", 1, 1, {77}, {77}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> next(c.expected.size(), 0xEE);
        BoxFilter::halve(c.source.data(), c.width, c.height, 1, next.data());
        EXPECT_EQ(next, c.expected);
    }
}

TEST(BoxFilter, ChannelsAreAveragedApart)
{
    // Two RGBA texels side by side: each channel pairs with its own kind only.
    const uint8_t source[8] = {0, 100, 255, 1, 1, 103, 255, 2};
    uint8_t next[4] = {};
    BoxFilter::halve(source, 2, 1, 4, next);
    EXPECT_EQ(next[0], 1);   // (0 + 1 + 1) / 2
    EXPECT_EQ(next[1], 102); // (100 + 103 + 1) / 2 = 102
    EXPECT_EQ(next[2], 255);
    EXPECT_EQ(next[3], 2); // (1 + 2 + 1) / 2
}

TEST(BoxFilter, ChainPacksTheLevelsAndStopsAtTheCapacity)
{
    // 4 x 2 one-byte texels: levels of 8, 2 and 1 bytes.
    std::vector<uint8_t> chain = {10, 11, 200, 201, 12, 14, 202, 203, 0, 0, 0};
    EXPECT_EQ(BoxFilter::buildChain(chain.data(), chain.size(), 4, 2, 1, 3), 11u);
    // (10 + 11 + 12 + 14 + 2) >> 2 = 12; (200 + 201 + 202 + 203 + 2) >> 2 = 202; (12 + 202 + 1) >> 1 = 107.
    EXPECT_EQ(chain[8], 12);
    EXPECT_EQ(chain[9], 202);
    EXPECT_EQ(chain[10], 107);

    // Room for levels 0 and 1 only: the 1 x 1 level is not written.
    std::vector<uint8_t> tight = {10, 11, 200, 201, 12, 14, 202, 203, 0, 0, 0xEE};
    EXPECT_EQ(BoxFilter::buildChain(tight.data(), 10, 4, 2, 1, 3), 10u);
    EXPECT_EQ(tight[10], 0xEE);
    EXPECT_EQ(BoxFilter::buildChain(tight.data(), 7, 4, 2, 1, 3), 0u);
}
