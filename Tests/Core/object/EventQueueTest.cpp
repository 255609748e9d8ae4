/*
 * Checks cEventQueue, which holds scheduled calls and makes them from process, where each record
 * adds up the seconds it is given until its interval is reached. A managed call is tied to a
 * target and is dropped once that target has died, while a non-managed call has no target. The
 * tests drive process by hand with chosen steps and read the results from the lists in tTimed. The
 * last test goes through the engine's free functions, which pass their calls on to the queues
 * registered with cEngineEventQueues.
 */
#include "Core/engine/cLogger.h"
#include "Core/object/cEngineEventQueues.h"
#include "Core/object/cEventParam.h"
#include "Core/object/cEventQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Tovk;

namespace
{
/// A call target that records the seconds of each call.
struct tTimed : cSmartPtrBase
{
    void tick(float seconds) { calls.push_back(seconds); }
    // Stores the seconds negated, so one list shows both which of the two calls ran and in what
    // order.
    void tock(float seconds) { calls.push_back(-seconds); }
    // Keeps the bare address without counting it, so the parameter's life depends on the queue
    // alone.
    void withParameter(float, cSmartPtrBase* parameter) { parameters.push_back(parameter); }
    std::vector<float> calls;
    std::vector<cSmartPtrBase*> parameters;
};

/// A parameter that tells when it is freed.
struct tParameter : cSmartPtrBase
{
    explicit tParameter(bool* freed) : freed(freed) {}
    ~tParameter() override { *freed = true; }
    bool* freed;
};
} // namespace

TEST(EventQueue, AnIntervalCallGetsTheTimeSinceItsLastCall)
{
    cEventQueue queue;
    tTimed target;
    // With steps of 0.4 the sum passes 1.0 at the third step, and the call gets about 1.2, the
    // real time gone by, not the interval. The count then starts again from zero: the overshoot of
    // 0.2 is not carried over, so the second call comes after three more steps.
    queue.schedule(&target, &tTimed::tick, 1.0f, false);
    const float step = 0.4f;
    const float third = step + step + step; // accumulated the same way, overshoot included
    for (int i = 0; i < 6; ++i)
        queue.process(step);
    EXPECT_EQ(target.calls, (std::vector<float>{third, third}));
}

TEST(EventQueue, AOnceCallFiresOnceAndIsGone)
{
    cEventQueue queue;
    tTimed target;
    // An interval of 0 is due at every process, so only the once flag keeps the second process
    // from calling again.
    queue.schedule(&target, &tTimed::tick, 0.0f, true);
    queue.process(0.25f);
    queue.process(0.25f);
    EXPECT_EQ(target.calls, (std::vector<float>{0.25f}));
    EXPECT_EQ(queue.size(), 0u);
}

TEST(EventQueue, ACallScheduledDuringProcessingWaitsForTheNext)
{
    cEventQueue queue;
    struct tScheduler : tTimed
    {
        void scheduleMore(float)
        {
            // Enough calls to move the list while it is processed.
            for (int i = 0; i < 16; ++i)
                queue->schedule(static_cast<tTimed*>(this), &tTimed::tick, 0.0f, true);
        }
        cEventQueue* queue = nullptr;
    } scheduler;
    scheduler.queue = &queue;
    queue.schedule(&scheduler, &tScheduler::scheduleMore, 0.0f, true);
    // The scheduler's own once call is removed after it ran, so exactly the 16 new calls remain,
    // none of them run yet.
    queue.process(0.5f);
    EXPECT_TRUE(scheduler.calls.empty());
    EXPECT_EQ(queue.size(), 16u);
    queue.process(0.5f);
    EXPECT_EQ(scheduler.calls, std::vector<float>(16, 0.5f));
}

TEST(EventQueue, DeadTargetsAreDroppedAndTheLastRecordFillsTheGap)
{
    cEventQueue queue;
    tTimed a;
    auto dying = std::make_unique<tTimed>();
    tTimed c;
    queue.schedule(&a, &tTimed::tick, 0.0f, false);
    queue.schedule(dying.get(), &tTimed::tick, 0.0f, false);
    queue.schedule(&c, &tTimed::tick, 0.0f, false);
    queue.schedule(&a, &tTimed::tock, 0.0f, false);
    // The record of a dead target stays in the queue until the next process meets it.
    dying.reset();
    queue.process(1.0f);
    // The dead second record was replaced by the fourth, which therefore ran before the third.
    EXPECT_EQ(a.calls, (std::vector<float>{1.0f, -1.0f}));
    EXPECT_EQ(c.calls, (std::vector<float>{1.0f}));
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue.at(1).target.get(), &a);
    EXPECT_EQ(queue.at(2).target.get(), &c);
}

TEST(EventQueue, PauseSelectsByLiveTargetAndNullSelectsTheDead)
{
    cEventQueue queue;
    tTimed alive;
    auto dying = std::make_unique<tTimed>();
    queue.schedule(&alive, &tTimed::tick, 0.0f, false);
    queue.schedule(dying.get(), &tTimed::tick, 0.0f, false);
    // The call runs on alive, but the record names no target, so pausing or resuming by target
    // does not reach it.
    queue.scheduleNonManaged(cEventQueue::tCall(&alive, &tTimed::tock), 0.0f, false);
    dying.reset();
    // Null selects records whose target has died. The third record never had a target, and must
    // not be mistaken for one of them.
    queue.pauseSchedules(nullptr);
    EXPECT_EQ(queue.at(0).flags & cEventQueue::kPaused, 0);
    EXPECT_NE(queue.at(1).flags & cEventQueue::kPaused, 0);
    EXPECT_EQ(queue.at(2).flags & cEventQueue::kPaused, 0);

    queue.pauseSchedules(&alive);
    queue.process(1.0f);
    EXPECT_EQ(alive.calls, (std::vector<float>{-1.0f})); // only the non-managed call ran
    queue.resumeSchedules(&alive);
    queue.process(2.0f);
    // The tick gets 2.0 and not 3.0: the second that passed while it was paused does not count for
    // it.
    EXPECT_EQ(alive.calls, (std::vector<float>{-1.0f, 2.0f, -2.0f}));
}

TEST(EventQueue, PausingKeepsTheElapsedTime)
{
    cEventQueue queue;
    tTimed target;
    queue.schedule(&target, &tTimed::tick, 1.0f, false);
    queue.process(0.75f);
    queue.pauseSchedules(&target);
    // These 5 seconds are lost to the paused call. It keeps its earlier 0.75, and the next 0.5
    // brings it to 1.25, past the interval of 1.
    queue.process(5.0f);
    queue.resumeSchedules(&target);
    queue.process(0.5f);
    EXPECT_EQ(target.calls, (std::vector<float>{0.75f + 0.5f}));
}

TEST(EventQueue, UnScheduleTakesOnlyTheFirstEqualCall)
{
    cEventQueue queue;
    tTimed target;
    // The call is kept in a variable because unSchedule finds a record by comparing calls, not by
    // a handle.
    const cEventQueue::tCall tick(&target, &tTimed::tick);
    queue.schedule(tick, &target, 0.0f, false);
    queue.schedule(tick, &target, 0.0f, false);
    queue.unSchedule(tick);
    queue.process(1.0f);
    EXPECT_EQ(target.calls, (std::vector<float>{1.0f}));
    EXPECT_EQ(queue.size(), 1u);
}

TEST(EventQueue, TheQueueHoldsTheParameterUntilTheCallEnds)
{
    bool freed = false;
    tTimed target;
    {
        cEventQueue queue;
        // The new parameter has no other owner, so the queue's count is what keeps it alive
        // between the two repeating calls.
        queue.schedule(cEventQueue::tParameterCall(&target, &tTimed::withParameter), &target, 0.0f, false,
                       new tParameter(&freed));
        queue.process(0.1f);
        queue.process(0.1f);
        ASSERT_EQ(target.parameters.size(), 2u);
        EXPECT_EQ(target.parameters[0], target.parameters[1]);
        EXPECT_FALSE(freed);
        auto* string = new cEventParamString("level1");
        queue.scheduleNonManaged(cEventQueue::tParameterCall(&target, &tTimed::withParameter), 0.0f, true,
                                 string);
        queue.process(0.1f);
        // Only the address is compared: the once call is over, and the queue may have let the
        // string go.
        EXPECT_EQ(target.parameters.back(), string);
    }
    // The repeating record never ended by itself, so its parameter is released when the queue is
    // destroyed at the end of the block.
    EXPECT_TRUE(freed);
}

TEST(EventQueue, EngineFunctionsReachTheRegisteredQueues)
{
    tTimed target;
    const cEventQueue::tParameterCall call(&target, &tTimed::withParameter);
    bool freed = false;
    cLogger logger;
    testing::internal::CaptureStderr();
    cEngineEventQueues::set(nullptr, nullptr);
    eventQueueSchedule(call, &target, 0.0f, true, new tParameter(&freed));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no event queue"), std::string::npos);
    EXPECT_TRUE(freed); // the parameter that found no queue is not leaked

    cEventQueue main;
    cEventQueue afterRender;
    cEngineEventQueues::set(&main, &afterRender);
    eventQueueSchedule(call, &target, 0.0f, false, nullptr);
    // The same call is scheduled again without a target, so that one unSchedule below has two
    // equal records to choose from and must leave one.
    eventQueueScheduleNonManaged(call, 0.0f, false, nullptr);
    eventQueueAfterRenderScheduleNonManaged(call, 0.0f, true, nullptr);
    eventQueueAfterRenderSchedule([](float, cSmartPtrBase*) {}, 0.5f, false);
    EXPECT_EQ(main.size(), 2u);
    EXPECT_EQ(afterRender.size(), 2u);
    eventQueueUnSchedule(call);
    main.process(0.1f);
    EXPECT_EQ(main.size(), 1u);
    // Both queues are locals of this test, so they have to be unregistered before they go out of
    // scope.
    cEngineEventQueues::set(nullptr, nullptr);
    // Runs on the test's own thread and only has to return; no result is checked.
    _checkMainThread("EngineFunctionsReachTheRegisteredQueues");
}
