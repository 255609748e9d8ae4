#pragma once

#include "Core/object/cSmartPtrBase.h"
#include "Core/object/gDummyEventTarget.h"
#include "Core/object/shared_ptr.h"
#include "Core/object/weak_ptr.h"
#include "Platform/FastDelegate.h"

#include <cstddef>
#include <vector>

namespace Tovk
{

/// Calls scheduled for later, processed once a frame: every processing or at an interval, once or
/// repeatedly, paused and resumed by target. A call lives while its target lives. Main thread only.
class cEventQueue
{
public:
    /// Called with the seconds since its last call.
    using tCall = fastdelegate::FastDelegate1<float>;
    /// Also given the counted parameter the call was scheduled with.
    using tParameterCall = fastdelegate::FastDelegate2<float, cSmartPtrBase*>;

    static constexpr int kOnce = 1;   ///< Removed after its first call.
    static constexpr int kPaused = 2; ///< Skipped, keeping its elapsed time.

    struct sScheduleCall
    {
        weak_ptr<cWeakPtrBase> target;
        tCall call;                   ///< Used when not empty.
        tParameterCall parameterCall; ///< Used when `call` is empty.
        float interval = 0.0f;        ///< Seconds; 0 calls at every processing.
        int flags = 0;                ///< kOnce, kPaused.
        shared_ptr<cSmartPtrBase> parameter;
        float elapsed = 0.0f; ///< Seconds since the last call.
    };

    void schedule(const tCall& call, cWeakPtrBase* target, float interval, bool once);
    void schedule(const tParameterCall& call, cWeakPtrBase* target, float interval, bool once,
                  cSmartPtrBase* parameter);
    /// A member function of `object`, which is also the call's target.
    template <class X, class Y> void schedule(Y* object, void (X::*method)(float), float interval, bool once)
    {
        schedule(tCall(object, method), object, interval, once);
    }
    /// Calls that live until they fire once or are unscheduled.
    void scheduleNonManaged(const tCall& call, float interval, bool once);
    void scheduleNonManaged(const tParameterCall& call, float interval, bool once, cSmartPtrBase* parameter);

    /// Drops the first live call with an equal delegate at the next processing.
    void unSchedule(const tCall& call);
    void unSchedule(const tParameterCall& call);
    /// Pauses the first live call with an equal delegate (one call of a target that has several).
    void pauseSchedule(const tCall& call);

    /// Pauses every call whose living target is `target`; null selects the calls whose target died.
    void pauseSchedules(cWeakPtrBase* target);
    void resumeSchedules(cWeakPtrBase* target);

    /// Runs the calls that are due. Calls scheduled meanwhile wait for the next processing.
    void process(float dt);

    std::size_t size() const { return mCalls.size(); }
    const sScheduleCall& at(std::size_t index) const { return mCalls[index]; }

private:
    void append(sScheduleCall&& record, cWeakPtrBase* target, float interval, bool once);
    void setPaused(cWeakPtrBase* target, bool paused);
    static void fire(const sScheduleCall& record, float seconds);
    void removeAt(std::size_t index, std::size_t count, std::size_t& removed);

    std::vector<sScheduleCall> mCalls;
};

} // namespace Tovk
