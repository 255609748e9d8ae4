/*
 * Keeps scheduled calls in one flat list that process() walks once per frame. Scheduling appends a
 * record, and unscheduling only clears the record's target, which marks it dead. process() drops
 * dead records, skips paused ones, fires those that are due and erases the removed slots at the
 * end. Since the list never shrinks while calls run, a fired call may schedule, pause or
 * unschedule freely.
 */
#include "Core/object/cEventQueue.h"

#include <utility>

namespace Tovk
{

void cEventQueue::schedule(const tCall& call, cWeakPtrBase* target, float interval, bool once)
{
    sScheduleCall record;
    record.call = call;
    append(std::move(record), target, interval, once);
}

void cEventQueue::schedule(const tParameterCall& call, cWeakPtrBase* target, float interval, bool once,
                           cSmartPtrBase* parameter)
{
    sScheduleCall record;
    record.parameterCall = call;
    record.parameter = parameter;
    append(std::move(record), target, interval, once);
}

void cEventQueue::scheduleNonManaged(const tCall& call, float interval, bool once)
{
    // The shared dummy target passes the living-target test, so pausing that target would pause
    // every non-managed call at once.
    schedule(call, &gDummyEventTarget, interval, once);
}

void cEventQueue::scheduleNonManaged(const tParameterCall& call, float interval, bool once,
                                     cSmartPtrBase* parameter)
{
    schedule(call, &gDummyEventTarget, interval, once, parameter);
}

void cEventQueue::append(sScheduleCall&& record, cWeakPtrBase* target, float interval, bool once)
{
    // A null target makes the record dead from the start: the next processing removes it without
    // firing.
    record.target = target;
    record.interval = interval;
    record.flags = once ? kOnce : 0;
    record.elapsed = 0.0f;
    mCalls.push_back(std::move(record));
}

void cEventQueue::unSchedule(const tCall& call)
{
    for (sScheduleCall& record : mCalls)
        if (record.target.get() && record.call == call)
        {
            // Clearing instead of erasing keeps the indexes valid when this is reached from a call
            // that process() is running.
            record.target = nullptr;
            return;
        }
}

void cEventQueue::unSchedule(const tParameterCall& call)
{
    for (sScheduleCall& record : mCalls)
        if (record.target.get() && record.parameterCall == call)
        {
            record.target = nullptr;
            return;
        }
}

void cEventQueue::pauseSchedule(const tCall& call)
{
    for (sScheduleCall& record : mCalls)
        if (record.target.get() && record.call == call)
        {
            record.flags |= kPaused;
            return;
        }
}

void cEventQueue::pauseSchedules(cWeakPtrBase* target)
{
    setPaused(target, true);
}

void cEventQueue::resumeSchedules(cWeakPtrBase* target)
{
    setPaused(target, false);
}

void cEventQueue::setPaused(cWeakPtrBase* target, bool paused)
{
    // Only the pause bit changes: a once call goes from flags 1 to 3 when paused and back to 1
    // when resumed.
    for (sScheduleCall& record : mCalls)
        if (record.target.get() == target)
            record.flags = paused ? (record.flags | kPaused) : (record.flags & ~kPaused);
}

void cEventQueue::process(float dt)
{
    // The count is fixed before any call runs, so records appended meanwhile sit at or beyond it
    // and are not visited in this pass.
    const std::size_t count = mCalls.size();
    std::size_t removed = 0;
    std::size_t i = 0;
    while (i < count - removed)
    {
        sScheduleCall& record = mCalls[i];
        if (!record.target.get())
        {
            // The index stays put because the slot now holds another record that has not been
            // visited.
            removeAt(i, count, removed);
            continue;
        }
        if (record.flags & kPaused)
        {
            ++i;
            continue;
        }
        float seconds = dt;
        if (record.interval > 0.0f)
        {
            record.elapsed += dt;
            // The interval must be exceeded, not just reached. With interval 1.0 and dt 0.5, the
            // sums 0.5 and 1.0 wait; 1.5 fires, passes 1.5 seconds and restarts from 0 without
            // carrying the extra 0.5.
            if (record.elapsed <= record.interval)
            {
                ++i;
                continue;
            }
            seconds = record.elapsed;
            record.elapsed = 0.0f;
        }
        const bool once = (record.flags & kOnce) != 0;
        fire(record, seconds);
        // `record` may be stale now: the call may have scheduled more and so moved the list.
        if (once)
        {
            removeAt(i, count, removed);
            continue;
        }
        ++i;
    }
    // Removed slots lie just below count, with new records after them. With count 3, one removal
    // and one append, slot 2 is erased and the new record moves from 3 to 2.
    if (removed > 0)
        mCalls.erase(mCalls.begin() + static_cast<std::ptrdiff_t>(count - removed),
                     mCalls.begin() + static_cast<std::ptrdiff_t>(count));
}

void cEventQueue::fire(const sScheduleCall& record, float seconds)
{
    // Copies, so that neither the list moving nor the call unscheduling itself pulls them away.
    if (record.call)
    {
        const tCall call = record.call;
        call(seconds);
        return;
    }
    const tParameterCall call = record.parameterCall;
    const shared_ptr<cSmartPtrBase> parameter = record.parameter;
    if (call)
        call(seconds, parameter.get());
}

void cEventQueue::removeAt(std::size_t index, std::size_t count, std::size_t& removed)
{
    // The last unvisited record fills the gap, so removal moves nothing else.
    ++removed;
    // With count 5, the first removal at index 1 copies slot 4 there, so firing order is not
    // preserved.
    const std::size_t last = count - removed;
    if (index != last)
        mCalls[index] = mCalls[last];
    // Keeps searches made by later calls from matching the leftover copy.
    mCalls[last].target = nullptr;
}

} // namespace Tovk
