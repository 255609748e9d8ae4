/*
 * Drives a rescued person through the zombie base's attack state: setTarget enters it,
 * updateAttack aims at the followed actor or, without one, at the home point, and move picks the
 * speed and requests forward motion. Clearing the target leaves the state alone, which is what
 * sends the person home.
 */
#include "Game/Actors/Npcs/cActorRescueNpc.h"

#include "Core/object/cClassRegistration.h"
#include "Core/object/dyn_cast.h"

#include <cmath>

namespace
{
constexpr const char* kWalkClip = "walk";
} // namespace

void cActorRescueNpc::registerClass()
{
    Reflect::begin();
}

cActorRescueNpc::cActorRescueNpc()
{
    mSideCode = eSideCode::Default;
    mMaxVelocity = kFollowSpeed;
    mTurnSpeed = 4.5f;
    mOrientedCollision = true;
}

cActorRescueNpc::~cActorRescueNpc() = default;

void cActorRescueNpc::handleHit(cCollisionInfo&, Tovk::cActor* other)
{
    const auto* destroyable = Tovk::dyn_cast<cActorDestroyable>(other);
    // Relaxed order is enough, since the flag publishes no other data.
    if (mHealth > 0 && destroyable && destroyable->getSideCode() == eSideCode::PlayerVehicle)
        mRunOver.store(true, std::memory_order_relaxed);
}

void cActorRescueNpc::setTarget(cActorDestroyable* actor)
{
    mTarget = actor;
    mState = eZombieState::Attack;
    mAnimQueue.clear();
    mAnimQueue.play(kWalkClip, cAnimationQueue::kForever);
}

void cActorRescueNpc::turnToTarget()
{
    const cActorDestroyable* target = mTarget.get();
    if (isRunOver() || !target)
        return;
    const Tovk::vec3 p = target->getPosition();
    // Both headings are set, so the person snaps round instead of turning gradually as in
    // updateAttack.
    mHeading = std::atan2(p.x - mPosition.x, p.z - mPosition.z);
    mWantedHeading = mHeading;
}

bool cActorRescueNpc::updateAttack(float dt)
{
    const cActorDestroyable* target = mTarget.get();
    const Tovk::vec3 p = target ? target->getPosition() : mHomePoint;
    mWantedHeading = std::atan2(p.x - mPosition.x, p.z - mPosition.z);
    turn(dt);
    move(dt);
    return true;
}

void cActorRescueNpc::move(float dt)
{
    // The call that uses up the delay still returns, so walking starts on the next one.
    if (mStartDelay > 0.0f)
    {
        mStartDelay -= dt;
        return;
    }
    if (mTarget.get())
    {
        mForwardRequest = true;
        mMaxVelocity = kFollowSpeed;
        return;
    }
    mMaxVelocity = kRunHomeSpeed;
    const float dx = mHomePoint.x - mPosition.x;
    const float dy = mHomePoint.y - mPosition.y;
    const float dz = mHomePoint.z - mPosition.z;
    // Squares are compared to spare the root, height included: 2 units away gives 4 and counts as
    // home, 3 gives 9 and keeps running.
    if (dx * dx + dy * dy + dz * dz > kHomeReachSquared)
    {
        mAttackCooldown = mAttackInterval;
        if (!mBlockedAhead)
            mForwardRequest = true;
    }
    else
    {
        // Nothing in this class clears the flag again.
        mArrived = true;
    }
}
