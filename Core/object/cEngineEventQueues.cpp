/*
 * Routes the free scheduling functions to whichever main and after-render queues were last given
 * to set(). Both pointers start null and are borrowed, not owned. While a queue is absent, a
 * scheduling request for it is logged and dropped, whereas unscheduling returns silently.
 */
#include "Core/object/cEngineEventQueues.h"

#include "Core/engine/cLogger.h"

namespace Tovk
{

namespace
{
/// The queue, or null after logging that the engine has none yet. A parameter that cannot be
/// scheduled is released here as the queue would have released it.
cEventQueue* queueOrDrop(cEventQueue* queue, const char* function, cSmartPtrBase* parameter)
{
    if (!queue)
    {
        TOVK_LOG_ERROR("Events", "%s: the engine has no event queue", function);
        // Taking and releasing one count deletes a parameter nobody else holds (0 to 1 to 0), so a
        // freshly made one does not leak. One that is counted elsewhere survives.
        const shared_ptr<cSmartPtrBase> dropped = parameter;
    }
    return queue;
}
} // namespace

void cEngineEventQueues::set(cEventQueue* main, cEventQueue* afterRender)
{
    // Passing null for both detaches the queues, and later scheduling calls are then dropped.
    msMain = main;
    msAfterRender = afterRender;
}

void eventQueueSchedule(const tEngineQueueCall& call, cWeakPtrBase* target, float interval, bool once,
                        cSmartPtrBase* parameter)
{
    if (cEventQueue* queue = queueOrDrop(cEngineEventQueues::getMain(), "eventQueueSchedule", parameter))
        queue->schedule(call, target, interval, once, parameter);
}

void eventQueueScheduleNonManaged(const tEngineQueueCall& call, float interval, bool once,
                                  cSmartPtrBase* parameter)
{
    if (cEventQueue* queue =
            queueOrDrop(cEngineEventQueues::getMain(), "eventQueueScheduleNonManaged", parameter))
        queue->scheduleNonManaged(call, interval, once, parameter);
}

void eventQueueUnSchedule(const tEngineQueueCall& call)
{
    // Searches the main queue only; a call waiting in the after-render queue is not found here.
    if (cEventQueue* queue = cEngineEventQueues::getMain())
        queue->unSchedule(call);
}

void eventQueueAfterRenderScheduleNonManaged(const tEngineQueueCall& call, float interval, bool once,
                                             cSmartPtrBase* parameter)
{
    if (cEventQueue* queue = queueOrDrop(cEngineEventQueues::getAfterRender(),
                                         "eventQueueAfterRenderScheduleNonManaged", parameter))
        queue->scheduleNonManaged(call, interval, once, parameter);
}

void eventQueueAfterRenderSchedule(void (*function)(float, cSmartPtrBase*), float interval, bool once)
{
    // The function receives null as its second argument whenever it fires.
    if (cEventQueue* queue =
            queueOrDrop(cEngineEventQueues::getAfterRender(), "eventQueueAfterRenderSchedule", nullptr))
        queue->scheduleNonManaged(tEngineQueueCall(function), interval, once, nullptr);
}

void _checkMainThread(const char*) {}

} // namespace Tovk
