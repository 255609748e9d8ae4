#pragma once

#include "Core/object/cEventQueue.h"

namespace Tovk
{

/// Where the game's free scheduling functions find the engine's main and after-render queues. The
/// engine object hands them over while it is made and takes them back when it goes.
class cEngineEventQueues
{
public:
    static void set(cEventQueue* main, cEventQueue* afterRender);
    static cEventQueue* getMain() { return msMain; }
    static cEventQueue* getAfterRender() { return msAfterRender; }

private:
    static inline cEventQueue* msMain = nullptr;
    static inline cEventQueue* msAfterRender = nullptr;
};

using tEngineQueueCall = cEventQueue::tParameterCall;

/// Main queue: a call with a target and a counted parameter.
void eventQueueSchedule(const tEngineQueueCall& call, cWeakPtrBase* target, float interval, bool once,
                        cSmartPtrBase* parameter);
/// Main queue: a call that lives until it fires once or is unscheduled.
void eventQueueScheduleNonManaged(const tEngineQueueCall& call, float interval, bool once,
                                  cSmartPtrBase* parameter);
void eventQueueUnSchedule(const tEngineQueueCall& call);
/// After-render queue: runs once the frame's GUI and scenes are drawn.
void eventQueueAfterRenderScheduleNonManaged(const tEngineQueueCall& call, float interval, bool once,
                                             cSmartPtrBase* parameter);
void eventQueueAfterRenderSchedule(void (*function)(float, cSmartPtrBase*), float interval, bool once);

/// The place for a main-thread assertion; the queues are used on the main thread only.
void _checkMainThread(const char* name);

} // namespace Tovk
