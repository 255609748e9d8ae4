#pragma once

#include "Core/world/cActorEvent.h"
#include "Game/Actors/Base/cActorVirtualObject.h"

/// A script timer: once Active in play, it raises "TimerFinished" after Timer seconds and stops.
class cActorTimer : public cActorVirtualObject
{
    TOVK_OBJECT(cActorTimer, cActorVirtualObject)
public:
    static void registerClass();

    cActorTimer();

    void update(float dt) override;
    /// Level action: starts the time again.
    virtual void activate(int parameterType, const void* parameter);
    virtual void deactivate(int parameterType, const void* parameter);

    float getTimer() const { return mTimer; }
    void setTimer(float seconds) { mTimer = seconds; }
    bool getActive() const { return mActive; }
    /// Also zeroes the elapsed time.
    void setActive(bool on);

protected:
    Tovk::cActorEvent mTimerFinished;
    float mElapsed = 0.0f;
    float mTimer = 1.0f; ///< Seconds.
    bool mActive = true;
};
