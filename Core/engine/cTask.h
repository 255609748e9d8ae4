#pragma once

#include "Platform/FastDelegate.h"

#include <atomic>

namespace Tovk
{

/// One record of the task manager's table. Every field but the invocation counter is guarded by the
/// task manager's mutex; the counter hands invocations out to several threads without it.
class cTask
{
public:
    unsigned short mGeneration = 0; ///< Goes up each time the record is taken for a new task.
    /// Empty for a free record and once every invocation has been handed out.
    fastdelegate::FastDelegate1<int> mDelegate;
    int mPriority = 0;        ///< Higher runs first.
    unsigned mParent = 0;     ///< Handle; 0 = none.
    int mOpenCount = 0;       ///< The task is open while this is above 0.
    unsigned mDependency = 0; ///< Handle of a task that must close before this one starts; 0 = none.
    std::atomic<int> mNextInvocation{0};
    int mInvocationCount = 0;
};

} // namespace Tovk
