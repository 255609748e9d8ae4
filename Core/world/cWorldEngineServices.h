#pragma once

#include "Core/world/eGameEngineTask.h"
#include "Platform/FastDelegate.h"

namespace Tovk
{

class cEventQueue;
class cWeakPtrBase;

/// What worlds take from the engine object: the after-tasks queue on which they purge removed
/// actors, the engine's flags, and the registration of their per-frame physics task. The engine
/// object hands these over while it is made and clears them when it goes; until then a world runs
/// its physics on the main thread and has no purge point but its own destroy().
class cWorldEngineServices
{
public:
    using tTask = fastdelegate::FastDelegate1<int>;
    using tRegisterTask = fastdelegate::FastDelegate3<eGameEngineTask::Enum, cWeakPtrBase*, const tTask&>;

    /// Engine flag bit 0: registered tasks run on the job system.
    static constexpr int kRunTasksFlag = 1;

    static void set(cEventQueue* afterTasks, int engineFlags, const tRegisterTask& registerTask);
    static void clear();

    static cEventQueue* getAfterTasksQueue() { return msAfterTasks; }
    /// Whether tasks registered now will run: flag bit 0 set and a registration to hand them to.
    static bool runsTasks();
    /// Hands the task to the engine for the next frame road; nothing when tasks do not run.
    static void registerTask(eGameEngineTask::Enum kind, cWeakPtrBase* owner, const tTask& task);

private:
    static inline cEventQueue* msAfterTasks = nullptr;
    static inline int msEngineFlags = 0;
    static inline tRegisterTask msRegisterTask;
};

} // namespace Tovk
