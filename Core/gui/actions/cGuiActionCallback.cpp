/*
 * Passes the progress of a timed action on to a delegate, as long as a weakly held owner is alive.
 */
#include "Core/gui/actions/cGuiActionCallback.h"

#include "Core/object/gDummyEventTarget.h"

namespace Tovk
{

cGuiActionCallback::cGuiActionCallback(const char*, const tCallback& callback, cWeakPtrBase* owner,
                                       float duration)
    : cGuiFiniteTimeAction(duration), mCallback(callback)
{
    // The dummy stands in for a missing owner, so the owner test in update() still passes.
    mOwner = owner ? owner : &gDummyEventTarget;
}

cGuiActionCallback::cGuiActionCallback(const char*, tFunction function, float duration)
    : cGuiFiniteTimeAction(duration), mCallback(function)
{
    mOwner = &gDummyEventTarget;
}

void cGuiActionCallback::update(float progress)
{
    if (!mOwner.get() || mCallback.empty())
        return;
    // The call runs on a copy, which stays valid even if the callee releases this action.
    const tCallback callback = mCallback;
    callback(getTarget(), progress);
}

} // namespace Tovk
