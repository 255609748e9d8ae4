/*
 * Repeats a timed action, either a fixed number of times by splitting one progress range into
 * equal shares, or endlessly by restarting it.
 */
#include "Core/gui/actions/cGuiRepeat.h"

#include "Core/gui/widgets/cWidget.h"

#include <algorithm>

namespace Tovk
{

cGuiRepeat::cGuiRepeat(int count, cGuiFiniteTimeAction* action)
    : cGuiFiniteTimeAction(static_cast<float>(count) * action->getDuration()), mAction(action), mCount(count)
{
}

void cGuiRepeat::start()
{
    cGuiFiniteTimeAction::start();
    mAction->setTarget(getTarget());
    mSpanStart = 0.0f;
    // Three runs of 0.5 s last 1.5 s, so each run's share is 1/3.
    mShare = mDuration > 0.0f ? mAction->getDuration() / mDuration : 0.0f;
    mAction->start();
    mRemaining = mCount;
}

void cGuiRepeat::update(float progress)
{
    // One large step may cross several runs. With three runs and progress 0.5, the first run gets
    // 1 and ends, the second starts at 1/3 and gets 0.5. Progress 1 completes all remaining runs.
    while (mRemaining > 0)
    {
        float local = 1.0f;
        if (mAction->getDuration() > 0.0f && mShare > 0.0f && progress != 1.0f)
            local = std::min(1.0f, (progress - mSpanStart) / mShare);
        mAction->update(local);
        if (local < 1.0f && progress != 1.0f)
            return;
        --mRemaining;
        if (mRemaining > 0)
        {
            mAction->start();
            mSpanStart += mShare;
        }
    }
}

cGuiRepeatForever::cGuiRepeatForever(cGuiFiniteTimeAction* action) : mAction(action) {}

void cGuiRepeatForever::start()
{
    mAction->setTarget(getTarget());
    mAction->start();
}

bool cGuiRepeatForever::step(float dt)
{
    // Time left over in the finishing step is not carried into the next run.
    if (mAction->step(dt))
        mAction->start();
    return false;
}

} // namespace Tovk
