/*
 * Checks the engine's statistics, timers and capability answers against a clock that the tests
 * move by hand, so elapsed times are known beforehand. Values go in through the stat manager, a
 * timer or a finished frame and come out through r3dGetStat, whose second argument says whether
 * the read also clears the value. Each statistic is therefore read without the reset, then with
 * it, and where a third read follows it must give zero.
 */
#include "ModulesFixture.h"

#include "r3d-bgfx/geometry/GeometryResource.h"
#include "r3d-bgfx/modules/CapsManager.h"
#include "r3d-bgfx/modules/Timer.h"
#include "r3d-bgfx/textures/TextureResource.h"

#include <cmath>

using namespace modtest;
using namespace r3dBgfx;

TEST_F(ModulesTest, CountsRoundWhatIsAddedAndResetWhenRead)
{
    StatManager& stats = Modules::stats();
    const struct
    {
        int id;
        float a, b, total;
    } cases[] = {{100, 2.5f, 3.5f, 6}, {101, 1.4f, 1.6f, 3}, {102, 0.5f, 1.0f, 1}};
    for (const auto& c : cases)
    {
        stats.incStat(c.id, c.a);
        stats.incStat(c.id, c.b);
        EXPECT_EQ(r3dGetStat(c.id, false), c.total) << c.id;
        EXPECT_EQ(r3dGetStat(c.id, true), c.total) << c.id;
        EXPECT_EQ(r3dGetStat(c.id, false), 0.0f) << c.id;
    }
    // Unknown ids change nothing.
    stats.incStat(104, 5);
    stats.incStat(7, 5);
    EXPECT_EQ(r3dGetStat(104, false), 0.0f);

    // An id without a statistic answers NaN, which equals nothing, itself included, so it has to
    // be tested with isnan.
    for (int id : {0, 99, 106, 108, 112})
    {
        EXPECT_TRUE(std::isnan(r3dGetStat(id, false))) << id;
        EXPECT_TRUE(r3dGetError()) << id;
    }
    EXPECT_EQ(drainMessages().back().text, "Invalid param for r3dGetStat");
    // 100 is a counter and 106 no statistic at all; both give null, so a caller must check before
    // using the timer.
    EXPECT_EQ(stats.getTimer(100), nullptr);
    EXPECT_EQ(stats.getTimer(106), nullptr);
}

TEST_F(ModulesTest, FrameTimeIsTheLastWholeFrame)
{
    Renderer& renderer = Modules::renderer();
    // The first call only marks where a frame begins. The frames after it last 5 and 7 ms, and the
    // result must be 7, not the sum 12 or the mean 6.
    renderer.finalizeFrame();
    platform::PlatformClock::advance(5 * kMillisecond);
    renderer.finalizeFrame();
    platform::PlatformClock::advance(7 * kMillisecond);
    renderer.finalizeFrame();
    EXPECT_NEAR(r3dGetStat(103, false), 7.0f, 1e-3f);
    EXPECT_NEAR(r3dGetStat(103, true), 7.0f, 1e-3f);
    EXPECT_EQ(r3dGetStat(103, false), 0.0f);
}

TEST_F(ModulesTest, WorkTimersAccumulateOnlyWhileEnabledUntilReadWithReset)
{
    for (int id : {104, 105, 111})
    {
        Timer* timer = Modules::stats().getTimer(id);
        ASSERT_NE(timer, nullptr);
        timer->setEnabled(true);
        platform::PlatformClock::advance(3 * kMillisecond);
        timer->setEnabled(false);
        // These 10 ms pass while the timer is off and must not count: 3 + 2 = 5.
        platform::PlatformClock::advance(10 * kMillisecond);
        timer->setEnabled(true);
        platform::PlatformClock::advance(2 * kMillisecond);
        timer->setEnabled(false);
        EXPECT_NEAR(r3dGetStat(id, false), 5.0f, 1e-3f) << id;
        EXPECT_NEAR(r3dGetStat(id, true), 5.0f, 1e-3f) << id;
        EXPECT_EQ(r3dGetStat(id, false), 0.0f) << id;
    }
}

TEST(Timer, RunningTimeCountsOnceAndResetRestartsFromNow)
{
    // Without the fixture this test has to switch the clock to stepping itself, unless a test
    // before it already did.
    if (!platform::PlatformClock::isStepping())
        platform::PlatformClock::startStepping();
    Timer timer;
    EXPECT_FALSE(timer.isEnabled());
    timer.setEnabled(true);
    platform::PlatformClock::advance(4 * kMillisecond);
    // Enabling a running timer does not restart it.
    timer.setEnabled(true);
    platform::PlatformClock::advance(1 * kMillisecond);
    EXPECT_NEAR(timer.getElapsedTimeMS(), 5.0f, 1e-3f);
    platform::PlatformClock::advance(2 * kMillisecond);
    // Reading while running takes in the time since the last reading only once.
    EXPECT_NEAR(timer.getElapsedTimeMS(), 7.0f, 1e-3f);

    // A reset clears the time but leaves the timer running, so the next 3 ms count without
    // enabling it again.
    timer.reset();
    platform::PlatformClock::advance(3 * kMillisecond);
    EXPECT_NEAR(timer.getElapsedTimeMS(), 3.0f, 1e-3f);

    timer.setEnabled(false);
    // A second stop must not add the running time again.
    timer.setEnabled(false);
    platform::PlatformClock::advance(50 * kMillisecond);
    EXPECT_NEAR(timer.getElapsedTimeMS(), 3.0f, 1e-3f);
    timer.reset();
    EXPECT_EQ(timer.getElapsedTimeMS(), 0.0f);
}

TEST_F(ModulesTest, MemoryStatisticsAreWholeKilobytesInMegabytes)
{
    auto* texture = new TextureResource("big", 1024, 1024, 1, bgfx::TextureFormat::RGBA8, 4, nullptr);
    ASSERT_NE(Modules::resMan().addNonExistingResource(*texture, true), 0);
    const uint32_t textureBytes = TextureResource::getMemoryUsage();
    ASSERT_GE(textureBytes, 4u * 1024 * 1024);
    // The integer division drops the part of a kilobyte before the float division: 5,000,000 bytes
    // are 4882 KB, shown as 4.7676 MB.
    EXPECT_FLOAT_EQ(r3dGetStat(109, false), static_cast<float>(textureBytes / 1024) / 1024.0f);

    const uint64_t geometryBytes = GeometryResource::getMemoryUsage();
    EXPECT_FLOAT_EQ(r3dGetStat(110, false), static_cast<float>(geometryBytes / 1024) / 1024.0f);
}

TEST_F(ModulesTest, CapabilitiesWithFixedAnswers)
{
    EXPECT_EQ(r3dGetCaps(8), 0);
    EXPECT_EQ(r3dGetCaps(9), 1);
    EXPECT_EQ(r3dGetCaps(0), 0);
    EXPECT_EQ(r3dGetCaps(11), 0);
    EXPECT_FALSE(r3dGetError());
    const bgfx::Caps* caps = bgfx::getCaps();
    EXPECT_EQ(r3dGetCaps(10), caps->maxFBAttachments);
    // A format counts only when the device takes it natively, not when the layer decodes it.
    const auto native = [caps](bgfx::TextureFormat::Enum f)
    { return (caps->formats[f] & BGFX_CAPS_FORMAT_TEXTURE_2D) != 0; };
    EXPECT_EQ(r3dGetCaps(3), native(bgfx::TextureFormat::ETC1) ? 1 : 0);
    // The || binds tighter than ?:, so either depth format alone gives 1.
    EXPECT_EQ(r3dGetCaps(5), native(bgfx::TextureFormat::D16) || native(bgfx::TextureFormat::D24) ? 1 : 0);
}
