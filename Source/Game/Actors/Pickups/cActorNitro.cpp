/*
 * Floats and spins a canister, passes a touch on to the world, and takes the body out of play for
 * a while after a pick. handleHit only stores the toucher in an atomic slot; update empties the
 * slot and tells the world. picked() starts the return timer and moves the body far below the
 * level, and update counts the timer down and puts the body back. create must run first, since it
 * records the base height that both the bobbing and the return use.
 */
#include "Game/Actors/Pickups/cActorNitro.h"

#include "Core/math/RandomFraction.h"
#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Base/cActorDestroyable.h"

#include <LinearMath/btTransform.h>
#include <cmath>

namespace
{
constexpr short kGroup = 1;
constexpr short kMask = 2; ///< The vehicle chassis only.
constexpr float kHiddenDepth = -5000.0f;
constexpr float kMaxHeightOffset = 0.15f;
constexpr float kBobHeight = 0.3f;
constexpr float kBobRate = 4.5f;
constexpr float kSpinRate = 200.0f; ///< Degrees per second.
constexpr float kDegrees = 3.14159265f / 180.0f;
} // namespace

void cActorNitro::registerClass()
{
    Reflect::begin();
    Reflect::property("LifeTime", &cActorNitro::getLifeTime, &cActorNitro::setLifeTime);
    Reflect::property("ReturnTime", &cActorNitro::getReturnTime, &cActorNitro::setReturnTime);
}

cActorNitro::cActorNitro() = default;

void cActorNitro::create(Tovk::cGameWorld* world)
{
    cActorCubicMesh::create(world);
    if (mBody)
    {
        mBody->setTrigger();
        mBody->setCollisionFiltering(kGroup, kMask);
    }
    mBaseHeight = mPosition.y;
    // A random lift of up to 0.15, so that canisters placed at one height do not all float level.
    mHeightOffset = Tovk::randomFraction() * kMaxHeightOffset;
}

// The slot holds one toucher: a second touch before the next update replaces the first.
void cActorNitro::handleHit(cCollisionInfo&, Tovk::cActor* other)
{
    if (Tovk::dyn_cast<cActorDestroyable>(other))
        mToucher.store(other);
}

void cActorNitro::picked()
{
    mReturnTimer = mReturnTime;
    if (!mBody)
        return;
    btTransform hidden;
    hidden.setIdentity();
    hidden.setOrigin(btVector3(mPosition.x, kHiddenDepth, mPosition.z));
    mBody->setMatrixNow(hidden);
    mBody->sleep();
}

void cActorNitro::update(float dt)
{
    // The world hears of the touch here, on the main thread, where it may change the vehicle.
    if (Tovk::cActor* toucher = mToucher.exchange(nullptr))
        if (mWorld)
            mWorld->onTriggerHit(this, toucher);

    cActorCubicMesh::update(dt);
    if (mReturnTimer <= 0.0f)
    {
        animate(dt);
        return;
    }
    mReturnTimer -= dt;
    // Reaching exactly 0 counts as run out too: the next frame only animates, so a body still left
    // below the world then would never come back.
    if (mReturnTimer <= 0.0f)
    {
        mReturnTimer = 0.0f;
        if (mBody)
        {
            btTransform back;
            back.setIdentity();
            back.setOrigin(btVector3(mPosition.x, mBaseHeight, mPosition.z));
            mBody->setMatrixNow(back);
            mBody->sleep();
        }
    }
}

// One bob takes 2 * pi / 4.5, about 1.4 s, and one turn 360 / 200 = 1.8 s. update skips this while
// the return timer runs, so phase and angle resume where they stopped.
void cActorNitro::animate(float dt)
{
    mBobPhase += dt;
    mSpinAngle += kSpinRate * dt;
    if (mNode)
        mNode->setTransform(mPosition.x,
                            mBaseHeight + mHeightOffset + kBobHeight * std::sin(kBobRate * mBobPhase),
                            mPosition.z, 0.0f, mSpinAngle * kDegrees, 0.0f, mScale, mScale, mScale);
}
