// The frame profiler: nodes summed per frame over a ring of 511 frames, each with an 8-entry log.
// The profiler's state is process-wide, so the node-table test comes last and leaves earlier names
// resolvable. Times come from the real clock, so measured spans are bounded from below.

#include "Core/engine/Profiler.h"
#include "Core/engine/cLogger.h"
#include "Core/engine/cTimer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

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

TEST_F(Profiler, TheNodeAfterTheHundredAndTwentyEighthGetsMinusOne)
{
    const int known = ProfileNodeID("known");
    for (int i = ProfileNodeCount(); i < kProfileMaxNodes; ++i)
        ASSERT_EQ(ProfileNodeID(("filler" + std::to_string(i)).c_str()), i);
    EXPECT_EQ(ProfileNodeCount(), 128);
    EXPECT_EQ(ProfileNodeID("one too many"), -1);
    EXPECT_EQ(ProfileNodeCount(), 128);
    EXPECT_EQ(ProfileNodeID("known"), known) << "names already in the table are still found";
    EXPECT_EQ(ProfileNodeName(128), nullptr);
    EXPECT_EQ(ProfileNodeName(-1), nullptr);

    // A -1 from the full table must not write outside the frame.
    const sProfileFrame before = *getFrame(0);
    ProfileBegin(-1);
    ProfileEnd(-1);
    ProfileRaw(-1, 1.0f, 1);
    ProfileRaw(kProfileMaxNodes, 1.0f, 1);
    EXPECT_EQ(getFrame(0)->nodeCount, before.nodeCount);
    EXPECT_EQ(getFrame(0)->frameTime, before.frameTime);
}

} // namespace
