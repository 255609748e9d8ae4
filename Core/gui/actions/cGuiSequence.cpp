/*
 * Plays timed actions in order by giving each a share of the whole progress proportional to its
 * duration. start() prepares the first child, and update() moves through the others, starting each
 * when its turn comes.
 */
#include "Core/gui/actions/cGuiSequence.h"

#include "Core/gui/widgets/cWidget.h"

#include <algorithm>
#include <cstdarg>

namespace Tovk
{

cGuiSequence::cGuiSequence(cGuiFiniteTimeAction* first, ...)
{
    va_list rest;
    va_start(rest, first);
    // The ending null must be passed as a pointer, since va_arg reads a pointer from the list.
    for (cGuiFiniteTimeAction* action = first; action; action = va_arg(rest, cGuiFiniteTimeAction*))
        addAction(action);
    va_end(rest);
}

void cGuiSequence::_init(int count, cGuiFiniteTimeAction** list)
{
    for (int i = 0; i < count && list[i]; ++i)
        addAction(list[i]);
}

void cGuiSequence::addAction(cGuiFiniteTimeAction* action)
{
    mActions.push_back(shared_ptr<cGuiFiniteTimeAction>(action));
    // Shares are fractions of this sum, so children belong in the list before start().
    mDuration += action->getDuration();
}

float cGuiSequence::shareOf(const cGuiFiniteTimeAction* action) const
{
    return mDuration > 0.0f ? action->getDuration() / mDuration : 0.0f;
}

void cGuiSequence::start()
{
    cGuiFiniteTimeAction::start();
    for (const shared_ptr<cGuiFiniteTimeAction>& action : mActions)
        action->setTarget(getTarget());
    mSpanStart = 0.0f;
    mCurrent = 0;
    mShare = 0.0f;
    if (mActions.empty())
        return;
    mShare = shareOf(mActions[0].get());
    mActions[0]->start();
}

void cGuiSequence::update(float progress)
{
    // Children of 1 s and 3 s have shares 0.25 and 0.75. At progress 0.4 the first gets 1 and
    // ends, and the second gets (0.4 - 0.25) / 0.75 = 0.2 in the same call.
    while (mCurrent < mActions.size())
    {
        cGuiFiniteTimeAction* action = mActions[mCurrent].get();
        // The end of the sequence is the end of every child, whatever the rounding of the spans.
        float local = 1.0f;
        if (action->getDuration() > 0.0f && mShare > 0.0f && progress != 1.0f)
            local = std::min(1.0f, (progress - mSpanStart) / mShare);
        action->update(local);
        if (local < 1.0f && progress != 1.0f)
            return;
        ++mCurrent;
        if (mCurrent < mActions.size())
        {
            mActions[mCurrent]->start();
            // The span moves by the finished child's share, so this must happen before mShare is
            // replaced.
            mSpanStart += mShare;
            mShare = shareOf(mActions[mCurrent].get());
        }
    }
}

} // namespace Tovk
