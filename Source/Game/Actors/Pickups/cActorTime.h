#pragma once

#include "Game/Actors/Base/cActorDestroyable.h"

#include <atomic>

/// A time bonus of Secs seconds, collected by touch.
class cActorTime : public cActorDestroyable
{
    TOVK_OBJECT(cActorTime, cActorDestroyable)
public:
    static void registerClass();

    cActorTime();

    void create(Tovk::cGameWorld* world) override;
    void update(float dt) override;
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    void imDestroyed() override;

    int getSecs() const { return mSecs; }
    void setSecs(int seconds) { mSecs = seconds; }

protected:
    int mSecs = 60;
    std::atomic<bool> mTouched{false}; ///< Set by handleHit, possibly on the physics worker; update collects.
};
