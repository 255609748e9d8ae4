#pragma once

#include "Game/Actors/Base/cActorCubicMesh.h"

#include <atomic>

/// A nitro canister: the vehicle that touches it gets nitro; it hides and comes back ReturnTime
/// seconds later.
class cActorNitro : public cActorCubicMesh
{
    TOVK_OBJECT(cActorNitro, cActorCubicMesh)
public:
    static void registerClass();

    cActorNitro();

    void create(Tovk::cGameWorld* world) override;
    void update(float dt) override;
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;

    void animate(float dt);
    void picked();
    float getReturnTimer() const { return mReturnTimer; }
    float getBaseHeight() const { return mBaseHeight; }

    float getLifeTime() const { return mLifeTime; }
    void setLifeTime(float seconds) { mLifeTime = seconds; }
    float getReturnTime() const { return mReturnTime; }
    void setReturnTime(float seconds) { mReturnTime = seconds; }

protected:
    float mBaseHeight = 0.0f;
    float mHeightOffset = 0.0f;
    float mBobPhase = 0.0f;
    float mSpinAngle = 0.0f;   ///< Degrees.
    float mLifeTime = 1.5f;    ///< Seconds of nitro given.
    float mReturnTime = 4.0f;  ///< Seconds hidden after a pick.
    float mReturnTimer = 0.0f; ///< Seconds left hidden; 0 or less while waiting.
    /// The destroyable that touched it, recorded by handleHit (possibly on the physics worker) and
    /// handed to the world by update; contacts are reported only for live actors, which the world
    /// purges after the next update.
    std::atomic<Tovk::cActor*> mToucher{nullptr};
};
