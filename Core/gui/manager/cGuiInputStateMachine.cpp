/*
 * Chooses the input mode by priority from one clock per kind of input, where a use resets its
 * clock to 0.
 */
#include "Core/gui/manager/cGuiInputStateMachine.h"

namespace Tovk
{

void cGuiInputStateMachine::update(float dt)
{
    // The exact comparison works because the clocks advance only after the choice, so a use noted
    // since the last update still reads 0. A disabled kind is passed over, but disabling it does
    // not change the current mode.
    if (mTouchEnabled && mSinceTouch == 0.0f)
        mMode = eGuiInputState::Touch;
    else if (mTouchEnabled && mSinceTouch < kHoldSeconds)
    {
        // touch was used recently: the mode stays
    }
    else if (mKeysEnabled && mSinceKeys == 0.0f)
        mMode = eGuiInputState::Keys;
    else if (mKeysEnabled && mSinceKeys < kHoldSeconds)
    {
        // keys were used recently: the mode stays
    }
    else if (mControllerEnabled && mSinceController == 0.0f)
        mMode = eGuiInputState::Controller;
    mSinceTouch += dt;
    mSinceKeys += dt;
    mSinceController += dt;
}

void cGuiInputStateMachine::setStateEnabled(eGuiInputState::Enum state, bool enabled)
{
    switch (state)
    {
    case eGuiInputState::Touch:
        mTouchEnabled = enabled;
        break;
    case eGuiInputState::Keys:
        mKeysEnabled = enabled;
        break;
    case eGuiInputState::Controller:
        mControllerEnabled = enabled;
        break;
    }
}

} // namespace Tovk
