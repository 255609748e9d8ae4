#include "Core/engine/cTaskManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace Tovk;
using fastdelegate::MakeDelegate;

namespace
{
constexpr unsigned kIndexMask = 0xFFFF;

/// Counts the runs of every invocation index and remembers the threads that ran them.
class cInvocationLog
{
public:
    explicit cInvocationLog(int count) : mRuns(count) {}

    void run(int index)
    {
        mRuns[index].fetch_add(1);
        std::lock_guard<std::mutex> lock(mMutex);
        mThreads.insert(std::this_thread::get_id());
    }
    cTaskManager::TaskDelegate delegate() { return MakeDelegate(this, &cInvocationLog::run); }

    bool eachRanOnce() const
    {
        return std::all_of(mRuns.begin(), mRuns.end(),
                           [](const std::atomic<int>& n) { return n.load() == 1; });
    }
    int totalRuns() const
    {
        int total = 0;
        for (const std::atomic<int>& n : mRuns)
            total += n.load();
        return total;
    }
    std::set<std::thread::id> threads()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mThreads;
    }

private:
    std::vector<std::atomic<int>> mRuns;
    std::mutex mMutex;
    std::set<std::thread::id> mThreads;
};

/// Appends its name to a shared order list when run.
class cNamedTask
{
public:
    cNamedTask(std::string name, std::vector<std::string>& order) : mName(std::move(name)), mOrder(order) {}
    void run(int) { mOrder.push_back(mName); }
    cTaskManager::TaskDelegate delegate() { return MakeDelegate(this, &cNamedTask::run); }

private:
    std::string mName;
    std::vector<std::string>& mOrder;
};

/// A task that only finishes once a flag is set, and one that checks the flag when it starts.
class cFlagTasks
{
public:
    void slowSet(int)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        mFlag.store(true);
    }
    void check(int)
    {
        if (!mFlag.load())
            mStartedEarly.fetch_add(1);
        mChecks.fetch_add(1);
    }

    std::atomic<bool> mFlag{false};
    std::atomic<int> mStartedEarly{0};
    std::atomic<int> mChecks{0};
};

/// Invocations that block until the gate opens, so that every task of a batch exists at once.
class cGatedTasks
{
public:
    explicit cGatedTasks(int count) : mLog(count), mGate(mOpen.get_future().share()) {}
    void run(int)
    {
        mGate.wait();
        mLog.run(mNext.fetch_add(1));
    }
    void open() { mOpen.set_value(); }

    cInvocationLog mLog;

private:
    std::promise<void> mOpen;
    std::shared_future<void> mGate;
    std::atomic<int> mNext{0};
};

/// Invocations that each wait, up to a deadline, until all of them have started: they only meet
/// when as many threads run them at once.
class cMeetingTasks
{
public:
    explicit cMeetingTasks(int count) : mCount(count) {}
    void run(int)
    {
        mArrived.fetch_add(1);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (mArrived.load() < mCount && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        if (mArrived.load() >= mCount)
            mMet.fetch_add(1);
    }
    cTaskManager::TaskDelegate delegate() { return MakeDelegate(this, &cMeetingTasks::run); }

    std::atomic<int> mMet{0};

private:
    const int mCount;
    std::atomic<int> mArrived{0};
};

/// Polls instead of waiting, so that only the workers run the tasks.
bool closesWithoutHelp(const cTaskManager& tasks, unsigned handle)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (tasks.isOpen(handle) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !tasks.isOpen(handle);
}

void flushMainThreadQueue()
{
    cTaskManager::runMainThreadTasks();
}
} // namespace

TEST(TaskManager, CountedTaskRunsEveryIndexOnTheWaitingThreadWithoutWorkers)
{
    cTaskManager tasks(0);
    cInvocationLog log(4);
    unsigned handle = tasks.add(log.delegate(), 4);

    EXPECT_EQ(handle & kIndexMask, 1u); // first record, index 0
    EXPECT_TRUE(tasks.isOpen(handle));
    EXPECT_EQ(log.totalRuns(), 0); // nobody runs it before the wait

    tasks.wait(handle);
    EXPECT_FALSE(tasks.isOpen(handle));
    EXPECT_TRUE(log.eachRanOnce());
    EXPECT_EQ(log.threads(), std::set<std::thread::id>{std::this_thread::get_id()});
}

TEST(TaskManager, StaleHandleStaysClosedWhenItsRecordIsReused)
{
    cTaskManager tasks(0);
    cInvocationLog first(1), second(1);
    unsigned old = tasks.add(first.delegate(), 1);
    tasks.wait(old);

    unsigned reused = tasks.beginAdd(second.delegate(), 1);
    EXPECT_EQ(reused & kIndexMask, old & kIndexMask);
    EXPECT_EQ(reused >> 16, (old >> 16) + 1);
    EXPECT_FALSE(tasks.isOpen(old));
    EXPECT_TRUE(tasks.isOpen(reused));

    tasks.wait(old); // returns at once, as do 0 and handles never given out
    tasks.wait(0);
    tasks.wait(0x1234);
    EXPECT_EQ(second.totalRuns(), 0);
    EXPECT_FALSE(tasks.isOpen(0));

    tasks.finishAdd(reused);
    tasks.wait(reused);
    EXPECT_TRUE(second.eachRanOnce());
}

TEST(TaskManager, TaskWaitsForItsDependencyAndRanksOneBelowIt)
{
    // B depends on A, so ranks -1 against C's 0: after A the waiter takes C before B, although B
    // comes first in the table.
    cTaskManager tasks(0);
    std::vector<std::string> order;
    cNamedTask a("A", order), b("B", order), c("C", order);
    unsigned group = tasks.beginAdd(cTaskManager::TaskDelegate(), 1);
    unsigned taskA = tasks.add(a.delegate(), 1, group);
    tasks.add(b.delegate(), 1, group, taskA);
    tasks.add(c.delegate(), 1, group);
    tasks.finishAdd(group);
    tasks.wait(group);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "C", "B"}));
}

TEST(TaskManager, WaitHelpsOnlyTheWaitedTaskItsChildrenAndWhatItDependsOn)
{
    cTaskManager tasks(0);
    std::vector<std::string> order;
    cNamedTask unrelated("U", order), dependency("D", order), dependencyChild("DC", order), child("C", order);
    unsigned other = tasks.add(unrelated.delegate(), 1);
    unsigned dep = tasks.beginAdd(dependency.delegate(), 1);
    tasks.add(dependencyChild.delegate(), 1, dep);
    tasks.finishAdd(dep);
    // An empty group that depends on an open task gets a do-nothing delegate, so it closes only
    // after the dependency did.
    unsigned group = tasks.beginAdd(cTaskManager::TaskDelegate(), 1, 0, dep);
    tasks.add(child.delegate(), 1, group);
    tasks.finishAdd(group);
    unsigned join = tasks.add(cTaskManager::TaskDelegate(), 1, 0, dep); // no children at all

    tasks.wait(group);
    EXPECT_FALSE(tasks.isOpen(group));
    EXPECT_FALSE(tasks.isOpen(dep));
    EXPECT_TRUE(tasks.isOpen(other));
    EXPECT_EQ(order, (std::vector<std::string>{"D", "DC", "C"}));

    tasks.wait(other);
    EXPECT_EQ(order.back(), "U");
    EXPECT_TRUE(tasks.isOpen(join)); // held by its do-nothing delegate, which nobody has run yet
    tasks.wait(join);
    EXPECT_FALSE(tasks.isOpen(join));
}

TEST(TaskManager, ChildOfAClosedParentLeavesTheParentsRecordAlone)
{
    cTaskManager tasks(0);
    cInvocationLog parentLog(1), otherLog(1), childLog(1);
    unsigned parent = tasks.add(parentLog.delegate(), 1);
    unsigned other = tasks.add(otherLog.delegate(), 1);
    tasks.wait(parent);
    tasks.wait(other); // the child below takes the other record, so the parent's stays free
    // Counting the child in the freed record would put that record on the free list twice.
    tasks.wait(tasks.add(childLog.delegate(), 1, parent));
    EXPECT_TRUE(childLog.eachRanOnce());
    std::set<unsigned> indices;
    std::vector<unsigned> held;
    for (int i = 0; i < 3; ++i)
    {
        held.push_back(tasks.beginAdd(cTaskManager::TaskDelegate(), 1));
        indices.insert(held.back() & kIndexMask);
    }
    EXPECT_EQ(indices.size(), 3u);
    for (unsigned handle : held)
        tasks.finishAdd(handle);
}

TEST(TaskManager, EmptyGroupClosesWhenItsLastChildCloses)
{
    cTaskManager tasks(0);
    cInvocationLog log(2);
    unsigned group = tasks.beginAdd(cTaskManager::TaskDelegate(), 1);
    unsigned child = tasks.add(log.delegate(), 2, group);
    tasks.finishAdd(group);
    EXPECT_TRUE(tasks.isOpen(group)); // the child still holds it open
    tasks.wait(child);
    EXPECT_FALSE(tasks.isOpen(group));
    EXPECT_TRUE(log.eachRanOnce());
}

TEST(TaskManagerThreaded, EveryInvocationRunsExactlyOnce)
{
    struct Case
    {
        int workers;
        int count;
    } cases[] = {{1, 1}, {1, 4}, {3, 4}, {3, 1000}, {8, 20000}};
    for (const Case& c : cases)
    {
        cTaskManager tasks(c.workers);
        EXPECT_EQ(tasks.getWorkerCount(), c.workers);
        cInvocationLog log(c.count);
        unsigned handle = tasks.add(log.delegate(), c.count);
        tasks.wait(handle);
        EXPECT_FALSE(tasks.isOpen(handle));
        EXPECT_TRUE(log.eachRanOnce()) << c.workers << " workers, " << c.count << " invocations";
    }
}

TEST(TaskManagerThreaded, DependencyClosesBeforeTheDependentOrItsChildrenStart)
{
    cTaskManager tasks(4);
    for (int round = 0; round < 20; ++round)
    {
        cFlagTasks flags;
        unsigned slow = tasks.add(MakeDelegate(&flags, &cFlagTasks::slowSet), 1);
        unsigned direct = tasks.add(MakeDelegate(&flags, &cFlagTasks::check), 8, 0, slow);
        // The child has no dependency of its own; its parent's dependency holds it back.
        unsigned group = tasks.beginAdd(cTaskManager::TaskDelegate(), 1, 0, slow);
        tasks.add(MakeDelegate(&flags, &cFlagTasks::check), 8, group);
        tasks.finishAdd(group);
        tasks.wait(direct);
        tasks.wait(group);
        EXPECT_EQ(flags.mChecks.load(), 16);
        EXPECT_EQ(flags.mStartedEarly.load(), 0) << "round " << round;
    }
}

TEST(TaskManagerThreaded, SleepingWorkersWakeForEveryInvocationAndForWhatADependencyFrees)
{
    // Nobody waits, so every invocation has to find a worker of its own: a new task wakes as many
    // sleeping workers as it has invocations, and the close of a dependency wakes them for the
    // dependent task, its children and a group's empty body.
    constexpr int kWorkers = 3;
    cTaskManager tasks(kWorkers);
    for (int round = 0; round < 5; ++round)
    {
        // Long enough for the workers to fall asleep between the rounds' steps.
        const auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
        settle();
        cMeetingTasks counted(kWorkers);
        unsigned handle = tasks.add(counted.delegate(), kWorkers);
        EXPECT_TRUE(closesWithoutHelp(tasks, handle));
        EXPECT_EQ(counted.mMet.load(), kWorkers) << "round " << round;

        settle();
        cFlagTasks flags;
        cMeetingTasks direct(2), child(2);
        unsigned slow = tasks.add(MakeDelegate(&flags, &cFlagTasks::slowSet), 1);
        unsigned dependent = tasks.add(direct.delegate(), 2, 0, slow);
        unsigned group = tasks.beginAdd(cTaskManager::TaskDelegate(), 1, 0, slow);
        tasks.add(child.delegate(), 2, group);
        tasks.finishAdd(group);
        EXPECT_TRUE(closesWithoutHelp(tasks, dependent));
        EXPECT_TRUE(closesWithoutHelp(tasks, group));
        EXPECT_EQ(direct.mMet.load(), 2) << "round " << round;
        EXPECT_EQ(child.mMet.load(), 2) << "round " << round;
    }
}

TEST(TaskManagerThreaded, ManyOpenTasksOutgrowTheReserveWithoutLoss)
{
    constexpr int kChildren = 300; // well above the 128 records reserved
    for (int workers : {0, 4})
    {
        cTaskManager tasks(workers);
        cGatedTasks gated(kChildren);
        unsigned group = tasks.beginAdd(cTaskManager::TaskDelegate(), 1);
        std::set<unsigned> handles{group};
        for (int i = 0; i < kChildren; ++i)
            handles.insert(tasks.add(MakeDelegate(&gated, &cGatedTasks::run), 1, group));
        EXPECT_EQ(handles.size(), kChildren + 1u);
        EXPECT_TRUE(std::all_of(handles.begin(), handles.end(), [&](unsigned h) { return tasks.isOpen(h); }));

        gated.open();
        tasks.finishAdd(group);
        tasks.wait(group);
        EXPECT_TRUE(gated.mLog.eachRanOnce()) << workers << " workers";
        EXPECT_TRUE(
            std::none_of(handles.begin(), handles.end(), [&](unsigned h) { return tasks.isOpen(h); }));
    }
}

TEST(TaskManagerThreaded, AddWaitsForAFreeRecordWhenEveryHandleIsTaken)
{
    cTaskManager tasks(0);
    std::vector<unsigned> groups;
    for (unsigned i = 0; i < cTaskManager::kMaxTasks; ++i)
        groups.push_back(tasks.beginAdd(cTaskManager::TaskDelegate(), 1));
    EXPECT_EQ(groups.back() & kIndexMask, cTaskManager::kMaxTasks);

    cInvocationLog log(1);
    std::atomic<unsigned> late{0};
    std::thread adder(
        [&]
        {
            unsigned handle = tasks.add(log.delegate(), 1);
            late.store(handle);
            tasks.wait(handle);
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(late.load(), 0u) << "the add went through with no record free";

    constexpr unsigned kFreed = 100;
    tasks.finishAdd(groups[kFreed]);
    adder.join();
    EXPECT_EQ(late.load() & kIndexMask, kFreed + 1);
    EXPECT_TRUE(log.eachRanOnce());
    for (unsigned group : groups)
        tasks.finishAdd(group);
}

TEST(TaskManagerThreaded, SeveralThreadsAddAndWaitAtOnce)
{
    constexpr int kThreads = 4, kTasksEach = 200, kCount = 7;
    std::vector<std::unique_ptr<cInvocationLog>> logs;
    for (int i = 0; i < kThreads * kTasksEach; ++i)
        logs.push_back(std::make_unique<cInvocationLog>(kCount));
    cTaskManager tasks(3);
    // Handles of the tasks that a client does not wait on may be reused before the end, so the
    // test waits on one group that holds them all.
    unsigned all = tasks.beginAdd(cTaskManager::TaskDelegate(), 1);
    std::vector<std::thread> clients;
    for (int t = 0; t < kThreads; ++t)
        clients.emplace_back(
            [&, t]
            {
                for (int i = 0; i < kTasksEach; ++i)
                {
                    unsigned handle = tasks.add(logs[t * kTasksEach + i]->delegate(), kCount, all);
                    if (i % 3 == 0)
                        tasks.wait(handle);
                }
            });
    for (std::thread& client : clients)
        client.join();
    tasks.finishAdd(all);
    tasks.wait(all);
    for (auto& log : logs)
        EXPECT_TRUE(log->eachRanOnce());
}

TEST(TaskManagerThreaded, DefaultPoolLeavesOneHardwareThreadAndClearsTheSingleton)
{
    unsigned hardware = std::thread::hardware_concurrency();
    {
        cTaskManager tasks(-1);
        EXPECT_EQ(cTaskManager::mSingleton, &tasks);
        EXPECT_EQ(tasks.getWorkerCount(), hardware > 1 ? static_cast<int>(hardware) - 1 : 0);
        cInvocationLog log(64);
        tasks.wait(tasks.add(log.delegate(), 64));
        EXPECT_TRUE(log.eachRanOnce());
    }
    EXPECT_EQ(cTaskManager::mSingleton, nullptr);
}

TEST(TaskManagerThreaded, ThreadIdentities)
{
    cTaskManager tasks(0);
    EXPECT_EQ(cTaskManager::getThreadID(), 0);
    int otherId = -1, otherAgain = -1, afterSwitch = -1;
    std::thread other(
        [&]
        {
            otherId = cTaskManager::getThreadID();
            otherAgain = cTaskManager::getThreadID();
            cTaskManager::setCurrentThreadAsMainThread();
            afterSwitch = cTaskManager::getThreadID();
        });
    other.join();
    EXPECT_GT(otherId, 0);
    EXPECT_EQ(otherAgain, otherId);
    EXPECT_EQ(afterSwitch, 0);
    EXPECT_NE(cTaskManager::getThreadID(), 0); // this thread is no longer the main thread
    cTaskManager::setCurrentThreadAsMainThread();
    EXPECT_EQ(cTaskManager::getThreadID(), 0);
}

TEST(MainThreadQueue, RunsCallsInPostingOrderAndDefersCallsPostedWhileRunning)
{
    cTaskManager tasks(0);
    flushMainThreadQueue();
    std::vector<int> ran;
    tasks.runOnMainThread([&] { ran.push_back(1); });
    tasks.runOnMainThread(
        [&]
        {
            ran.push_back(2);
            runOnMainThread([&] { ran.push_back(4); });
        });
    tasks.runOnMainThread([&] { ran.push_back(3); });
    tasks.runOnMainThread(std::function<void()>()); // an empty call is not kept

    tasks.runMainThreadTasks();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    tasks.runMainThreadTasks();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
    tasks.runMainThreadTasks();
    EXPECT_EQ(ran.size(), 4u);
}

TEST(MainThreadQueue, CallsPostedWhileNoTaskManagerExistsWaitForTheFirstFrame)
{
    ASSERT_EQ(cTaskManager::mSingleton, nullptr);
    flushMainThreadQueue();
    int ran = 0;
    runOnMainThread([&] { ++ran; });               // a controller event before the engine exists
    cTaskManager::runOnMainThread([&] { ++ran; }); // the same through the class
    cTaskManager tasks(0);
    EXPECT_EQ(ran, 0);
    cTaskManager::mSingleton->runMainThreadTasks();
    EXPECT_EQ(ran, 2);
}

TEST(MainThreadQueueThreaded, PostsFromManyThreadsArriveOnceAndInEachThreadsOrder)
{
    constexpr int kThreads = 8, kPostsEach = 500;
    cTaskManager tasks(2);
    flushMainThreadQueue();
    std::vector<std::vector<int>> received(kThreads); // touched only by the running thread
    std::atomic<int> finishedPosters{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back(
            [&, t]
            {
                for (int i = 0; i < kPostsEach; ++i)
                    runOnMainThread([&received, t, i] { received[t].push_back(i); });
                finishedPosters.fetch_add(1);
            });
    while (finishedPosters.load() < kThreads)
        tasks.runMainThreadTasks();
    for (std::thread& poster : posters)
        poster.join();
    tasks.runMainThreadTasks();

    std::vector<int> expected(kPostsEach);
    for (int i = 0; i < kPostsEach; ++i)
        expected[i] = i;
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(received[t], expected) << "poster " << t;
}
