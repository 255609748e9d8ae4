/*
 * Adds up frame time only while the timer is active and the game is running, so a pause in play
 * holds the elapsed time instead of losing it. The setter and both actions zero that time, so a
 * timer switched off and on starts from the beginning.
 */
#include "Game/Actors/Triggers/cActorTimer.h"

#include "Core/object/cClassRegistration.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/World/cGameWorldApocalypse.h"
#include "Game/World/ePlayState.h"

void cActorTimer::registerClass()
{
    Tovk::cAttributes event;
    event.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorEvent;
    Tovk::cAttributes action;
    action.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorAction;
    Reflect::begin();
    Reflect::property("Timer", &cActorTimer::getTimer, &cActorTimer::setTimer);
    Reflect::property("Active", &cActorTimer::getActive, &cActorTimer::setActive);
    Reflect::event<&cActorTimer::mTimerFinished>("TimerFinished", event);
    Reflect::action("activate", &cActorTimer::activate, action);
    Reflect::action("deactivate", &cActorTimer::deactivate, action);
}

cActorTimer::cActorTimer()
{
    mRenderFileName = "editor/models/trigger.r3d";
}

void cActorTimer::setActive(bool on)
{
    mActive = on;
    mElapsed = 0.0f;
}

void cActorTimer::update(float dt)
{
    cActorVirtualObject::update(dt);
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    if (!game || game->getPlayState() != ePlayState::Running || !mActive)
        return;
    mElapsed += dt;
    if (mTimer <= mElapsed)
    {
        // Cleared before the event is raised, so a listener that activates this timer again is not
        // overruled. A Timer of zero finishes on the first running update.
        mActive = false;
        mTimerFinished.raise(mWorld);
    }
}

void cActorTimer::activate(int, const void*)
{
    mElapsed = 0.0f;
    mActive = true;
}

void cActorTimer::deactivate(int, const void*)
{
    mElapsed = 0.0f;
    mActive = false;
}
