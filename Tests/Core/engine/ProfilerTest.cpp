// The frame profiler: nodes summed per frame over a ring of 511 frames, each with an 8-entry log.
// The profiler's state is process-wide; the test that fills the node table runs in a child process.
// Times come from the real clock, so measured spans are bounded from below.

#include "Core/engine/Profiler.h"
#include "Core/engine/cLogger.h"
#include "Core/engine/cTimer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace Tovk;

class Profiler : public ::testing::Test
{
protected:
    void SetUp() override
    {
        timer = std::make_unique<cTimer>();
        ProfileResume();
        ProfileNextFrame();
    }
    void TearDown() override
    {
        ProfileResume();
        timer.reset();
    }
    static void wait(int milliseconds)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

    std::unique_ptr<cTimer> timer;
};

TEST_F(Profiler, NodesSumTheirTimesInTheCurrentFrame)
{
    const int physics = ProfileNodeID("physics");
    ASSERT_GE(physics, 0);
    EXPECT_EQ(ProfileNodeID("physics"), physics);
    EXPECT_STREQ(ProfileNodeName(physics), "physics");
    ProfileNextFrame(); // the new frame counts the node

    ProfileRaw(physics, 0.25f, 3);
    ProfileRaw(physics, 0.5f, 7);
    unsigned count = 0;
    sProfileNodeInfo* nodes = ProfileGetNodeInfo(0, count);
    ASSERT_NE(nodes, nullptr);
    EXPECT_EQ(count, unsigned(ProfileNodeCount()));
    EXPECT_FLOAT_EQ(nodes[physics].time, 0.75f);
    EXPECT_EQ(nodes[physics].count, 7u) << "a raw sample sets the count";

    const int draw = ProfileNodeID("draw");
    wait(2);
    ProfileBegin(draw);
    wait(5);
    ProfileEnd(draw);
    const float firstBegin = nodes[draw].firstBegin;
    ProfileBegin(draw);
    ProfileEnd(draw);
    EXPECT_EQ(nodes[draw].count, 2u);
    EXPECT_GE(nodes[draw].time, 0.005f);
    EXPECT_LT(nodes[draw].time, nodes[draw].lastEnd - firstBegin + 1e-6f)
        << "the time between begins and ends";
    EXPECT_GE(firstBegin, 0.002f);
    EXPECT_FLOAT_EQ(nodes[draw].firstBegin, firstBegin) << "only the first begin is kept";
    EXPECT_GE(nodes[draw].lastEnd, firstBegin + 0.005f);
}

TEST_F(Profiler, FramesMoveAlongTheRing)
{
    const int node = ProfileNodeID("ring");
    ProfileNextFrame();
    sProfileFrame* first = getFrame(0);
    ProfileRaw(node, 0.125f, 1);
    wait(10);
    ProfileNextFrame();

    EXPECT_EQ(getFrame(1), first);
    EXPECT_NE(getFrame(0), first);
    EXPECT_GE(ProfileGetFrameTime(1), 0.010f);
    unsigned count = 0;
    EXPECT_FLOAT_EQ(ProfileGetNodeInfo(1, count)[node].time, 0.125f);
    EXPECT_FLOAT_EQ(ProfileGetNodeInfo(0, count)[node].time, 0.0f);
    EXPECT_EQ(getFrame(0)->nodeCount, unsigned(ProfileNodeCount()));

    // 511 frames later the ring is back at the same record.
    for (int i = 0; i < ProfileGetFrameCount(); ++i)
        ProfileNextFrame();
    EXPECT_EQ(getFrame(1), first);
    // The oldest record is the next to be reused.
    sProfileFrame* oldest = getFrame(510);
    ProfileNextFrame();
    EXPECT_EQ(getFrame(0), oldest);
    EXPECT_EQ(getFrame(511), nullptr);
    EXPECT_EQ(getFrame(-1), nullptr);
    EXPECT_EQ(ProfileGetFrameTime(511), 0.0f);
    EXPECT_EQ(ProfileGetNodeInfo(511, count), nullptr);
    EXPECT_EQ(ProfileGetLog(511, count), nullptr);
    EXPECT_EQ(count, 0u);
}

TEST_F(Profiler, WhilePausedTheSameFrameStaysAndItsTimesRestart)
{
    const int node = ProfileNodeID("paused");
    ProfileNextFrame();
    ProfileRaw(node, 0.5f, 4);
    sProfileFrame* held = getFrame(0);
    ProfilePause();
    ProfileNextFrame();
    EXPECT_EQ(getFrame(0), held);
    EXPECT_FLOAT_EQ(held->nodes[node].time, 0.0f);
    EXPECT_EQ(held->nodes[node].count, 4u) << "only the times restart";

    ProfileResume();
    ProfileNextFrame();
    EXPECT_NE(getFrame(0), held);
    EXPECT_EQ(getFrame(1), held);
}

TEST_F(Profiler, WithoutATimerNoFrameCloses)
{
    sProfileFrame* before = getFrame(0);
    timer.reset();
    ProfileNextFrame();
    EXPECT_EQ(getFrame(0), before);
}

TEST_F(Profiler, AFullLogReplacesTheOldestEntry)
{
    const unsigned long long start = getFrame(0)->startTime;
    const unsigned long long ms = 1000000; // the counter counts nanoseconds
    // Eight entries at 1 to 8 ms after the frame began, out of order.
    for (int k : {3, 1, 4, 8, 5, 2, 7, 6})
        ProfileLog(("n" + std::to_string(k)).c_str(), "t", start + ms * unsigned(k));
    unsigned count = 0;
    sProfileLogEntry* log = ProfileGetLog(0, count);
    ASSERT_EQ(count, 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(log[i].seconds, std::stoi(log[i].name + 1) * 0.001f, 1e-6f) << log[i].name;

    const std::string longName(100, 'x');
    const std::string longText(300, 'y');
    ProfileLog(longName.c_str(), longText.c_str(), start + ms * 9);
    log = ProfileGetLog(0, count);
    EXPECT_EQ(count, 8u);
    int replaced = -1;
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_STRNE(log[i].name, "n1") << "the entry at 1 ms was the oldest";
        if (log[i].time == start + ms * 9)
            replaced = i;
    }
    ASSERT_EQ(replaced, 1) << "n1 was written second, into the second entry";
    EXPECT_EQ(std::string(log[replaced].name), std::string(63, 'x'));
    EXPECT_EQ(std::string(log[replaced].text), std::string(127, 'y'));

    ProfileNextFrame();
    ProfileGetLog(0, count);
    EXPECT_EQ(count, 0u) << "a new frame starts with an empty log";
    ProfileGetLog(1, count);
    EXPECT_EQ(count, 8u);
}

TEST_F(Profiler, ATimedBlockLogsItsMilliseconds)
{
    cLogger logger;
    testing::internal::CaptureStderr();
    {
        cTimedBlock block("load level");
        wait(20);
    }
    const std::string line = testing::internal::GetCapturedStderr();
    double milliseconds = 0.0;
    ASSERT_EQ(std::sscanf(line.c_str(), "I/ravlo: load level %lfms", &milliseconds), 1) << line;
    EXPECT_GE(milliseconds, 20.0);
    EXPECT_LT(milliseconds, 2000.0);
    EXPECT_EQ(line.back(), '\n');
}

/// Fills the node table and misuses the -1 it gives; each failed check is named on stderr.
bool fullTableRefusesNewNamesOnly()
{
    bool ok = true;
    const auto check = [&ok](bool condition, const char* what)
    {
        if (!condition)
            std::fprintf(stderr, "failed: %s\n", what);
        ok = ok && condition;
    };
    const int known = ProfileNodeID("known");
    for (int i = ProfileNodeCount(); i < kProfileMaxNodes; ++i)
        check(ProfileNodeID(("filler" + std::to_string(i)).c_str()) == i, "fillers take the next indexes");
    check(ProfileNodeCount() == 128, "128 nodes");
    check(ProfileNodeID("one too many") == -1, "the 129th name gets -1");
    check(ProfileNodeCount() == 128, "and is not added");
    check(ProfileNodeID("known") == known, "names already in the table are still found");
    check(ProfileNodeName(128) == nullptr && ProfileNodeName(-1) == nullptr, "no names out of range");

    // Indexes outside the table reach neither the current record nor its neighbours in the ring.
    sProfileFrame* const around[] = {getFrame(1), getFrame(0), getFrame(kProfileFrameCount - 1)};
    std::vector<std::vector<unsigned char>> before;
    for (const sProfileFrame* frame : around)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(frame);
        before.emplace_back(bytes, bytes + sizeof(sProfileFrame));
    }
    ProfileBegin(-1);
    ProfileEnd(-1);
    ProfileRaw(-1, 1.0f, 1);
    ProfileBegin(kProfileMaxNodes);
    ProfileEnd(kProfileMaxNodes);
    ProfileRaw(kProfileMaxNodes, 1.0f, 1);
    for (std::size_t i = 0; i < before.size(); ++i)
        check(std::memcmp(before[i].data(), around[i], sizeof(sProfileFrame)) == 0, "frames unchanged");
    return ok;
}

// The node table cannot be emptied again, so it is filled in a child process: the other tests of
// this program may run in any order.
TEST_F(Profiler, TheNodeAfterTheHundredAndTwentyEighthGetsMinusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(fullTableRefusesNewNamesOnly() ? 0 : 1), ::testing::ExitedWithCode(0), "");
    EXPECT_LT(ProfileNodeCount(), kProfileMaxNodes) << "this process's table stays open";
}

} // namespace
