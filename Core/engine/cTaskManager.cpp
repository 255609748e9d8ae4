#include "Core/engine/cTaskManager.h"

#include "Core/engine/cLogger.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace Tovk
{

std::mutex gMainThreadMutex;

namespace
{
constexpr unsigned kIndexMask = 0xFFFF;
constexpr unsigned kGenerationShift = 16;

// Stands in for an empty delegate of a task that waits on a dependency, so that the task is
// picked, and therefore closes, only once the dependency has closed.
void doNothing(int) {}

// Both lists outlive every task manager and are never destroyed: Java callbacks may still post
// while the process shuts down.
std::vector<std::function<void()>>& postedCalls()
{
    static auto* calls = new std::vector<std::function<void()>>();
    return *calls;
}

struct sThreadIdentities
{
    std::mutex mMutex;
    std::vector<std::thread::id> mThreads; ///< Entry 0 is the main thread.
};

sThreadIdentities& threadIdentities()
{
    static auto* identities = new sThreadIdentities();
    return *identities;
}

int workerCountFor(int threads)
{
    if (threads >= 0)
        return threads;
    unsigned hardware = std::thread::hardware_concurrency();
    return hardware > 1 ? static_cast<int>(hardware) - 1 : 0;
}
} // namespace

cTaskManager::cTaskManager(int threads)
{
    mBlocks.reserve(kMaxTasks / kReservedTasks + 1);
    mBlocks.push_back(std::make_unique<cTask[]>(kReservedTasks));
    mFreeList.reserve(kReservedTasks);
    setCurrentThreadAsMainThread();

    int workers = workerCountFor(threads);
    mWorkers.reserve(workers);
    for (int i = 0; i < workers; ++i)
    {
        // With fewer workers than asked the pool still works: waiters run what is left.
        try
        {
            mWorkers.emplace_back(&cTaskManager::workerLoop, this);
        }
        catch (const std::system_error& error)
        {
            cLogger::logInternal(eLogSeverity::CodeError, "Tasks", "Could not start worker %d of %d: %s", i,
                                 workers, error.what());
            break;
        }
    }
}

cTaskManager::~cTaskManager()
{
    {
        std::lock_guard<std::mutex> lock(mTaskMutex);
        mStop = true;
        mCondition.notify_all();
    }
    for (std::thread& worker : mWorkers)
        worker.join();
}

unsigned cTaskManager::beginAdd(TaskDelegate delegate, unsigned count, unsigned parent, unsigned dependency)
{
    std::unique_lock<std::mutex> lock(mTaskMutex);
    unsigned index = takeRecord(lock);
    cTask& task = mBlocks[index / kReservedTasks][index % kReservedTasks];
    ++task.mGeneration;
    unsigned handle = handleOf(index);

    task.mDelegate = delegate;
    if (!delegate && isTaskOpen(dependency))
        task.mDelegate = TaskDelegate(&doNothing);

    // A closed parent's record may already belong to another task; counting this child there would
    // free that record twice.
    if (!isTaskOpen(parent))
        parent = 0;
    task.mParent = parent;
    task.mDependency = dependency;
    task.mOpenCount = static_cast<int>(count) + (task.mDelegate ? 1 : 0);
    task.mNextInvocation.store(0);
    task.mInvocationCount = static_cast<int>(count);

    if (dependency != 0 && isValidHandle(dependency))
        task.mPriority = record(dependency).mPriority - 1;
    else if (parent != 0)
        task.mPriority = record(parent).mPriority;
    else
        task.mPriority = 0;

    if (parent != 0)
        ++record(parent).mOpenCount;
    if (dependency != 0)
        ++mDependentTasks;
    if (delegate)
        wakeForNewWork(count);
    return handle;
}

void cTaskManager::finishAdd(unsigned handle)
{
    std::lock_guard<std::mutex> lock(mTaskMutex);
    if (!isTaskOpen(handle))
        return;
    if (close(handle, 1))
        wakeAfterClose();
}

unsigned cTaskManager::add(TaskDelegate delegate, unsigned count, unsigned parent, unsigned dependency)
{
    unsigned handle = beginAdd(delegate, count, parent, dependency);
    finishAdd(handle);
    return handle;
}

bool cTaskManager::isOpen(unsigned handle) const
{
    std::lock_guard<std::mutex> lock(mTaskMutex);
    return isTaskOpen(handle);
}

bool cTaskManager::isTaskOpen(unsigned handle) const
{
    if (!isValidHandle(handle))
        return false;
    const cTask& task = record(handle);
    return task.mOpenCount > 0 && task.mGeneration == (handle >> kGenerationShift);
}

void cTaskManager::wait(unsigned handle)
{
    std::unique_lock<std::mutex> lock(mTaskMutex);
    while (isTaskOpen(handle))
    {
        if (!processTask(handle, lock))
            sleep(lock);
    }
}

void cTaskManager::runOnMainThread(std::function<void()> function)
{
    if (!function)
        return;
    std::lock_guard<std::mutex> lock(gMainThreadMutex);
    postedCalls().push_back(std::move(function));
}

void cTaskManager::runMainThreadTasks()
{
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> lock(gMainThreadMutex);
        calls.swap(postedCalls());
    }
    for (std::function<void()>& call : calls)
        call();
}

void cTaskManager::setCurrentThreadAsMainThread()
{
    sThreadIdentities& identities = threadIdentities();
    std::lock_guard<std::mutex> lock(identities.mMutex);
    if (identities.mThreads.empty())
        identities.mThreads.push_back(std::this_thread::get_id());
    else
        identities.mThreads[0] = std::this_thread::get_id();
}

int cTaskManager::getThreadID()
{
    sThreadIdentities& identities = threadIdentities();
    std::lock_guard<std::mutex> lock(identities.mMutex);
    std::thread::id self = std::this_thread::get_id();
    for (size_t i = 0; i < identities.mThreads.size(); ++i)
    {
        if (identities.mThreads[i] == self)
            return static_cast<int>(i);
    }
    identities.mThreads.push_back(self);
    return static_cast<int>(identities.mThreads.size() - 1);
}

cTask& cTaskManager::record(unsigned handle) const
{
    unsigned index = (handle & kIndexMask) - 1;
    return mBlocks[index / kReservedTasks][index % kReservedTasks];
}

bool cTaskManager::isValidHandle(unsigned handle) const
{
    unsigned indexPlusOne = handle & kIndexMask;
    return indexPlusOne != 0 && indexPlusOne <= mTaskCount;
}

unsigned cTaskManager::handleOf(unsigned index) const
{
    const cTask& task = mBlocks[index / kReservedTasks][index % kReservedTasks];
    return (index + 1) | (static_cast<unsigned>(task.mGeneration) << kGenerationShift);
}

unsigned cTaskManager::takeRecord(std::unique_lock<std::mutex>& lock)
{
    for (;;)
    {
        if (!mFreeList.empty())
        {
            unsigned index = mFreeList.back();
            mFreeList.pop_back();
            return index;
        }
        if (mTaskCount < kMaxTasks)
        {
            // New records go into a new block, so records that workers are running never move.
            if (mTaskCount == mBlocks.size() * kReservedTasks)
            {
                mBlocks.push_back(std::make_unique<cTask[]>(kReservedTasks));
                mFreeList.reserve(mBlocks.size() * kReservedTasks);
            }
            return mTaskCount++;
        }
        // Every handle is taken: help the open tasks along until one of them frees its record.
        if (!processTask(0, lock))
            sleep(lock);
    }
}

void cTaskManager::wakeForNewWork(unsigned count)
{
    // A waiter woken for work outside the task it waits on would swallow the only wake-up, and a
    // sleeping worker would miss the task; so while waiters sleep, everybody is woken.
    if (mSleepingWaiters > 0)
    {
        mCondition.notify_all();
        return;
    }
    // A task of no invocations still has to be picked once to close.
    const int wanted = static_cast<int>(std::max(count, 1u));
    for (int woken = 0; woken < wanted && woken < mSleepingWorkers; ++woken)
        mCondition.notify_one();
}

void cTaskManager::wakeAfterClose()
{
    // A close ends a wait or frees a record, which only sleeping waiters ask for; a sleeping worker
    // can only gain work from it when a task waits on a dependency, which this close may have been.
    if (mSleepingWaiters > 0 || (mDependentTasks > 0 && mSleepingWorkers > 0))
        mCondition.notify_all();
}

bool cTaskManager::close(unsigned handle, unsigned n)
{
    cTask& task = record(handle);
    task.mOpenCount -= static_cast<int>(n);
    if (task.mOpenCount != 0)
        return false;
    // A task of no invocations closes without ever being picked; its record must not look runnable.
    task.mDelegate.clear();
    if (task.mDependency != 0)
        --mDependentTasks;
    mFreeList.push_back((handle & kIndexMask) - 1);
    if (task.mParent != 0)
        close(task.mParent, 1);
    return true;
}

bool cTaskManager::needToCloseBefore(unsigned candidate, unsigned waited) const
{
    if (waited == 0 || candidate == waited)
        return true;
    unsigned waitedDependency = record(waited).mDependency;
    for (unsigned step = candidate; step != 0; step = record(step).mParent)
    {
        if (record(step).mParent == waited)
            return true;
        if (step == waitedDependency)
            return true;
    }
    return false;
}

bool cTaskManager::hasOpenDependency(unsigned handle) const
{
    for (unsigned step = handle; step != 0; step = record(step).mParent)
    {
        if (isTaskOpen(record(step).mDependency))
            return true;
    }
    return false;
}

int cTaskManager::findTask(unsigned waited) const
{
    int best = -1;
    int bestPriority = 0;
    for (unsigned index = 0; index < mTaskCount; ++index)
    {
        const cTask& task = mBlocks[index / kReservedTasks][index % kReservedTasks];
        if (!task.mDelegate)
            continue;
        unsigned handle = handleOf(index);
        if (!needToCloseBefore(handle, waited) || hasOpenDependency(handle))
            continue;
        if (best < 0 || task.mPriority > bestPriority)
        {
            best = static_cast<int>(index);
            bestPriority = task.mPriority;
        }
    }
    return best;
}

bool cTaskManager::processTask(unsigned waited, std::unique_lock<std::mutex>& lock)
{
    int found = findTask(waited);
    if (found < 0)
        return false;
    unsigned index = static_cast<unsigned>(found);
    cTask& task = mBlocks[index / kReservedTasks][index % kReservedTasks];
    unsigned handle = handleOf(index);
    const int count = task.mInvocationCount;

    int invocation = task.mNextInvocation.fetch_add(1);
    if (invocation >= count)
    {
        task.mDelegate.clear();
        return true;
    }
    // Other threads clear the record's delegate while this one still calls it.
    TaskDelegate call = task.mDelegate;
    if (invocation + 1 == count)
        task.mDelegate.clear();

    lock.unlock();
    unsigned ran = 0;
    do
    {
        call(invocation);
        ++ran;
        invocation = task.mNextInvocation.fetch_add(1);
    } while (invocation < count);
    lock.lock();

    task.mDelegate.clear();
    if (close(handle, ran))
        wakeAfterClose();
    return true;
}

void cTaskManager::sleep(std::unique_lock<std::mutex>& lock)
{
    ++mSleepingWaiters;
    mCondition.wait(lock);
    --mSleepingWaiters;
}

void cTaskManager::workerLoop()
{
    std::unique_lock<std::mutex> lock(mTaskMutex);
    while (!mStop)
    {
        if (!processTask(0, lock))
        {
            ++mSleepingWorkers;
            mCondition.wait(lock);
            --mSleepingWorkers;
        }
    }
}

void runOnMainThread(std::function<void()> function)
{
    cTaskManager::runOnMainThread(std::move(function));
}

} // namespace Tovk
