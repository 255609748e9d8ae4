#pragma once

#include "Game/Actors/Base/cActorVirtualObject.h"

/// Shows its place through the world's action camera for Time seconds, once.
class cActorActionCamera : public cActorVirtualObject
{
    TOVK_OBJECT(cActorActionCamera, cActorVirtualObject)
public:
    static void registerClass();

    cActorActionCamera();

    /// Level action; stays armed while a challenge runs.
    void activate(int parameterType, const void* parameter);

    float getTime() const { return mTime; }
    void setTime(float seconds) { mTime = seconds; }

protected:
    float mTime = 4.0f; ///< Seconds.
    bool mArmed = true;
};
