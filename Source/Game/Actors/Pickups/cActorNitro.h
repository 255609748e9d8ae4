#pragma once

#include "Game/Actors/Base/cActorCubicMesh.h"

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
};
