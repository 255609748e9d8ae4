#include "Core/gui/actions/cGuiTimeline.h"

#include "Core/gui/widgets/cWidget.h"

#include <algorithm>

namespace Tovk
{

void cGuiTimeline::_init(int count, cGuiFiniteTimeAction** list)
{
    for (int i = 0; i < count && list[i]; ++i)
        add(0.0f, list[i]);
}

void cGuiTimeline::add(float time, cGuiFiniteTimeAction* action)
{
    time = std::max(0.0f, time);
    mActions.push_back({Waiting, time, shared_ptr<cGuiFiniteTimeAction>(action)});
    mDuration = std::max(mDuration, time + action->getDuration());
}

void cGuiTimeline::start()
{
    cGuiFiniteTimeAction::start();
    for (sDelayedAction& entry : mActions)
    {
        entry.action->setTarget(getTarget());
        entry.state = Waiting;
    }
}

void cGuiTimeline::update(float progress)
{
    const float t = mDuration * progress;
    for (sDelayedAction& entry : mActions)
    {
        if (entry.state == Done || entry.startTime > t)
            continue;
        if (entry.state == Waiting)
        {
            entry.action->start();
            entry.state = Running;
        }
        const float duration = entry.action->getDuration();
        // A child without duration is complete as soon as it begins, and every child has ended when the
        // timeline has, whatever the rounding of its start time.
        float local = 1.0f;
        if (duration > 0.0f && progress != 1.0f)
            local = std::min(1.0f, (t - entry.startTime) / duration);
        entry.action->update(local);
        if (local == 1.0f)
            entry.state = Done;
    }
}

cGuiTimeline* GuiTimeline()
{
    return new cGuiTimeline();
}

} // namespace Tovk
