#pragma once

#include "Game/Actors/Base/cActorDestroyable.h"

/// A copy of a collected crate that flies in an arc to the vehicle, shrinking, and then goes.
class cActorPickable : public cActorDestroyable
{
    TOVK_OBJECT(cActorPickable, cActorDestroyable)
public:
    static void registerClass();

    cActorPickable();

    void update(float dt) override;

    /// Level action; starts the flight once.
    void startMoving(int parameterType, const void* parameter);
    void moveToCar(float dt);
    void setSpeed(float perSecond) { mSpeed = perSecond; }
    bool isMoving() const { return mMoving; }
    float getProgress() const { return mProgress; }

protected:
    bool mMoving = false;
    float mProgress = 0.0f; ///< 0 at the start to 1 at the vehicle.
    float mSpeed = 1.0f;    ///< Progress per second.
    Tovk::vec3 mStart;
    bool mStarted = false; ///< The flight starts once.
};
