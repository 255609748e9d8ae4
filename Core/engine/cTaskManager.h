#pragma once

#include "Core/engine/cTask.h"
#include "Core/object/cSingleton.h"
#include "Platform/FastDelegate.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Tovk
{

/// Guards the list of calls posted to the main thread.
extern std::mutex gMainThreadMutex;

/// The job system and the main-thread call queue.
///
/// A task is one delegate called `count` times with the invocation index; a task stays open until
/// every invocation has finished, every child has closed and finishAdd() was called. Handles are
/// (record index + 1) | (generation << 16); 0 is no task, and a handle whose generation no longer
/// matches its record is closed.
///
/// The main-thread queue lives for the whole process, not only while a task manager exists, so
/// that calls posted by callbacks that arrive before the engine is built (or between two engines)
/// wait for the next runMainThreadTasks() instead of being lost.
class cTaskManager : public cSingleton<cTaskManager>
{
public:
    using TaskDelegate = fastdelegate::FastDelegate1<int>;

    /// The table holds this many records before it first grows.
    static constexpr unsigned kReservedTasks = 128;
    /// The index field of a handle is 16 bits, one value of which means "no task".
    static constexpr unsigned kMaxTasks = 0xFFFF;

    /// Starts `threads` workers; a negative count means the hardware threads minus one.
    explicit cTaskManager(int threads);
    ~cTaskManager();
    cTaskManager(const cTaskManager&) = delete;
    cTaskManager& operator=(const cTaskManager&) = delete;

    /// Creates a task that stays open until finishAdd(); its invocations may start at once.
    unsigned beginAdd(TaskDelegate delegate, unsigned count, unsigned parent = 0, unsigned dependency = 0);
    void finishAdd(unsigned handle);
    unsigned add(TaskDelegate delegate, unsigned count, unsigned parent = 0, unsigned dependency = 0);
    bool isOpen(unsigned handle) const;
    /// Returns once the task has closed; the calling thread helps with the task, its children and
    /// what it depends on meanwhile.
    void wait(unsigned handle);

    int getWorkerCount() const { return static_cast<int>(mWorkers.size()); }

    /// Queues a call for the main thread's next runMainThreadTasks(); safe on any thread, also
    /// while no task manager exists.
    static void runOnMainThread(std::function<void()> function);
    /// Runs, in posting order, every call posted before this one started.
    static void runMainThreadTasks();
    static void setCurrentThreadAsMainThread();
    /// The calling thread's index in the identity list; 0 is the main thread.
    static int getThreadID();

private:
    cTask& record(unsigned handle) const;
    bool isValidHandle(unsigned handle) const;
    bool isTaskOpen(unsigned handle) const;
    unsigned handleOf(unsigned index) const;
    unsigned takeRecord(std::unique_lock<std::mutex>& lock);
    void wakeForNewWork(unsigned count);
    void wakeAfterClose();
    bool close(unsigned handle, unsigned n);
    bool needToCloseBefore(unsigned candidate, unsigned waited) const;
    bool hasOpenDependency(unsigned handle) const;
    int findTask(unsigned waited) const;
    bool processTask(unsigned waited, std::unique_lock<std::mutex>& lock);
    void sleep(std::unique_lock<std::mutex>& lock);
    void workerLoop();

    /// Records sit in fixed blocks that never move, so a worker may keep a record while the table
    /// grows under the lock.
    std::vector<std::unique_ptr<cTask[]>> mBlocks;
    unsigned mTaskCount = 0; ///< Records created so far, free or not.
    std::vector<unsigned> mFreeList;
    std::vector<std::thread> mWorkers;

    mutable std::mutex mTaskMutex;
    std::condition_variable mCondition;
    int mSleepingWaiters = 0; ///< Threads asleep in wait() or in a full table; workers not counted.
    int mSleepingWorkers = 0; ///< Workers asleep for want of a task they may run.
    int mDependentTasks = 0;  ///< Open tasks that name a dependency; a close frees work only while one is.
    bool mStop = false;
};

/// Posts a call to the main thread (see cTaskManager::runOnMainThread).
void runOnMainThread(std::function<void()> function);

} // namespace Tovk
