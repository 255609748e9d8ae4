// The splash state's choices that need no screen: the level of detail from the benchmark's frame
// times, the picture for the screen's shape and the shadow strength of each level.

#include "Game/Data/cUserData.h"
#include "Game/States/cGSSplash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

constexpr int kFrames = cGSSplash::kBenchmarkFrames;

/// Entry 0 stays 0 as in the real table, entries 1..29 are the frame times given; sorting puts the
/// zero and the four shortest first and the five longest last, so the twenty kept are the middle.
void fill(float (&table)[kFrames], float shortest, float middle, float longest)
{
    table[0] = 0.0f;
    for (int i = 1; i < kFrames; ++i)
        table[i] = i <= 4 ? shortest : (i <= 24 ? middle : longest);
}

TEST(Splash, BenchmarkKeepsTheMiddleTwentyFrames)
{
    struct sCase
    {
        float middle;   ///< Each of the twenty kept frame times, seconds.
        float expected; ///< 500 / (20 x middle).
        int detail;
    };
    // 20 x 0.03125 = 0.625 s: exactly 800, which is not above 800.
    const sCase cases[] = {
        {0.03125f, 800.0f, 0},        {0.03f, 500.0f / 0.6f, 1}, // 833.3
        {0.0225f, 500.0f / 0.45f, 2},                            // 1111.1
        {0.015625f, 1600.0f, 3},      {0.1f, 250.0f, 0},
    };
    for (const sCase& c : cases)
    {
        float table[kFrames];
        fill(table, 0.001f, c.middle, 1.0f); // outliers that must not count
        const float rate = cGSSplash::benchmarkRate(table);
        EXPECT_NEAR(rate, c.expected, c.expected * 1e-5f) << c.middle;
        EXPECT_EQ(cGSSplash::detailForBenchmark(rate), c.detail) << c.middle;
        EXPECT_TRUE(std::is_sorted(std::begin(table), std::end(table)));
    }
}

TEST(Splash, DetailThresholdsAreStrict)
{
    const std::pair<float, int> cases[] = {{0.0f, 0},    {800.0f, 0},  {800.5f, 1},  {1100.0f, 1},
                                           {1100.5f, 2}, {1400.0f, 2}, {1400.5f, 3}, {1e6f, 3}};
    for (const auto& [rate, detail] : cases)
        EXPECT_EQ(cGSSplash::detailForBenchmark(rate), detail) << rate;
}

TEST(Splash, PictureAndShadowStrengthFollowTheScreen)
{
    EXPECT_STREQ(cGSSplash::pictureForAspect(1.55f), "images/splash/splash.jpg");
    EXPECT_STREQ(cGSSplash::pictureForAspect(1.5f), "images/splash/splash.jpg");
    EXPECT_STREQ(cGSSplash::pictureForAspect(1280.0f / 720.0f), "images/splash/splash_wide.jpg");

    const std::pair<int, float> strengths[] = {{-5, 1.7f}, {0, 1.7f}, {1, 1.7f},
                                               {2, 1.6f},  {3, 1.0f}, {100, 1.0f}};
    for (const auto& [detail, strength] : strengths)
        EXPECT_FLOAT_EQ(cGSSplash::shadowStrengthForDetail(detail), strength) << detail;
}

TEST(Splash, CloudWaitEndsAtTheTenSecondCheckWithoutANetwork)
{
    // No device bridge: the network counts as lost at the first check, which comes once the wait has
    // lasted 10 s, and the load is then marked failed. A load that ends before stays as it ended.
    struct sCase
    {
        const char* name;
        int state;
        std::vector<float> steps; ///< dt of each poll, seconds
        int expected;
    };
    const sCase cases[] = {
        {"still loading before the check", cUserData::kCloudLoading, {4.0f, 5.9f}, cUserData::kCloudLoading},
        {"loading at the check", cUserData::kCloudLoading, {4.0f, 6.0f}, cUserData::kCloudFailed},
        {"not started at the check", cUserData::kCloudNotLoaded, {10.5f}, cUserData::kCloudFailed},
        {"loaded in time", cUserData::kCloudLoaded, {4.0f, 6.0f, 20.0f}, cUserData::kCloudLoaded},
        {"failed already", cUserData::kCloudFailed, {12.0f}, cUserData::kCloudFailed},
    };
    for (const sCase& c : cases)
    {
        cUserData progress;
        progress.setCloudState(c.state);
        cGSSplash splash;
        for (float dt : c.steps)
            splash.pollThreadSchedule(dt);
        EXPECT_EQ(progress.getCloudState(), c.expected) << c.name;
        EXPECT_EQ(splash.getSyncBox(), nullptr) << c.name;
    }
}

TEST(Splash, CancelWithoutASyncBoxDoesNothing)
{
    cUserData progress;
    progress.setCloudState(cUserData::kCloudLoading);
    cGSSplash splash;
    splash.cancelSyncing(nullptr);
    EXPECT_EQ(progress.getCloudState(), cUserData::kCloudLoading);
}

} // namespace
