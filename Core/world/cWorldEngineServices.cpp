/*
 * Holds the engine's hand-over in static state that all worlds share; set replaces the three
 * values together.
 */
#include "Core/world/cWorldEngineServices.h"

namespace Tovk
{

void cWorldEngineServices::set(cEventQueue* afterTasks, int engineFlags, const tRegisterTask& registerTask)
{
    msAfterTasks = afterTasks;
    msEngineFlags = engineFlags;
    msRegisterTask = registerTask;
}

void cWorldEngineServices::clear()
{
    set(nullptr, 0, tRegisterTask());
}

bool cWorldEngineServices::runsTasks()
{
    return (msEngineFlags & kRunTasksFlag) != 0 && !msRegisterTask.empty();
}

void cWorldEngineServices::registerTask(eGameEngineTask::Enum kind, cWeakPtrBase* owner, const tTask& task)
{
    // A task refused here is not kept for later; cGameWorld::update steps physics itself when
    // runsTasks is false.
    if (runsTasks())
        msRegisterTask(kind, owner, task);
}

} // namespace Tovk
