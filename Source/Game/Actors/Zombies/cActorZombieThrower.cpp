/*
 * Makes the zombie fetch a prop, carry it on top of itself and throw it at its target. Spotting an
 * enemy sets mSeeking, after which seekProp makes a prop the target and move walks toward it.
 * Contact is recorded in handleHit; the next update turns it into a carried object through pickUp,
 * lifts it with carryStep and clears a prop target so that a player can be sought again.
 * updateAttack throws once the hold time has passed and the target is near, and imDestroyed drops
 * the prop if the carrier dies first.
 */
#include "Game/Actors/Zombies/cActorZombieThrower.h"

#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"
#include "Game/Data/cGameData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr const char* kWalkClip = "walk";
constexpr const char* kCarryClip = "carry";
constexpr const char* kThrowClip = "attack_special";
constexpr const char* kLeftArm = "l_arm";

float distanceSquared(const Tovk::vec3& a, const Tovk::vec3& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}
} // namespace

void cActorZombieThrower::registerClass()
{
    Reflect::begin();
}

cActorZombieThrower::cActorZombieThrower()
{
    mSeeRadius = kSeeRadius;
    mCoinsWorth = 6;
    mTurnSpeed = kWalkTurnSpeed;
    mMaxVelocity = 3.5f;
    mZombieType = eZombieType::Thrower;
}

void cActorZombieThrower::create(Tovk::cGameWorld* world)
{
    cActorZombie::create(world);
    mLeftArmMesh = -1;
    if (!hasModelNode())
        return;
    for (int mesh : Tovk::cRenderNodeModel::getSubMeshIDs(mNode->getHandle(), true))
    {
        const char* name = mNode->getMeshName(mesh);
        if (name && std::strstr(name, kLeftArm))
        {
            mLeftArmMesh = mesh;
            break;
        }
    }
}

bool cActorZombieThrower::isIgnoring(const cActorDestroyable* prop) const
{
    for (const Tovk::weak_ptr<cActorDestroyable>& entry : mIgnoredObjects)
        if (entry.get() == prop)
            return true;
    return false;
}

// A prop chosen by seekProp also counts as a target, so the base search does not run and replace
// it on the way.
void cActorZombieThrower::checkForEnemy(float dt)
{
    if (mTarget.get())
        return;
    cActorZombie::checkForEnemy(dt);
    if (mTarget.get())
        mSeeking = true;
}

void cActorZombieThrower::handleHit(cCollisionInfo& info, Tovk::cActor* other)
{
    cActorZombie::handleHit(info, other);
    auto* prop = Tovk::dyn_cast<cActorDestroyable>(other);
    if (prop && prop->getCanBeCarried() && !mCarriedObject.get() && !prop->isThrown())
        mRecordedPickup.store(prop, std::memory_order_relaxed);
}

// Empties the slot and returns the prop if it is still an actor of this world. The stored pointer
// may dangle, so it is compared by address first and dereferenced only after a match in the actor
// list. Relaxed ordering is enough because nothing but the pointer value is taken from the slot.
cActorDestroyable* cActorZombieThrower::takeRecordedPickup()
{
    cActorDestroyable* prop = mRecordedPickup.exchange(nullptr, std::memory_order_relaxed);
    if (!prop || !mWorld)
        return nullptr;
    // The contact came from the last physics step; the prop may have left the world since.
    for (const Tovk::shared_ptr<Tovk::cActor>& actor : mWorld->getActors())
        if (actor.get() == prop)
            return prop->getWorldState() == Tovk::eActorWorldState::Released ? nullptr : prop;
    return nullptr;
}

void cActorZombieThrower::pickUp(cActorDestroyable& prop, float holdSeconds, bool playCarry)
{
    mCarriedObject = &prop;
    mHoldTimer = holdSeconds;
    mTurnSpeed = kCarryTurnSpeed;
    // The body is a trigger while held; the throw and imDestroyed both call clearTrigger to undo
    // this.
    if (Tovk::BulletRigidBody* body = prop.getBone())
        body->setTrigger();
    mPickupPosition = prop.getPosition();
    mLift = 0.0f;
    if (playCarry)
    {
        mAnimQueue.clear();
        mAnimQueue.play(kCarryClip, cAnimationQueue::kForever);
    }
}

void cActorZombieThrower::update(float dt)
{
    // The slot is emptied even if the tests after it fail, so an old contact is not tried again.
    // Carrying and thrown are tested a second time because they can change between the contact and
    // this frame.
    if (cActorDestroyable* prop = takeRecordedPickup();
        prop && mHealth >= 1 && !mCarriedObject.get() && !prop->isThrown())
        pickUp(*prop, kHoldSeconds, true);
    cActorZombie::update(dt);
    if (!mWorld || mWorld->isEditorMode())
        return;
    // With a prop in hand, or before an enemy was spotted, a prop target is dropped to leave room
    // for a player. Otherwise seekProp runs, and a false result skips the timers for this frame.
    const bool carrying = mCarriedObject.get() != nullptr;
    if (carrying || !mSeeking)
    {
        const cActorDestroyable* target = mTarget.get();
        if (target && !isPlayerCode(target->getSideCode()))
            mTarget = nullptr;
    }
    else if (!seekProp(dt))
    {
        return;
    }
    if (mCarriedObject.get())
        carryStep(dt);
    if (mHoldTimer > 0.0f)
        mHoldTimer -= dt;
    if (mThrowCooldown > 0.0f)
        mThrowCooldown -= dt;
}

// Picks the first suitable prop in actor order, not the nearest, then watches that the thrower
// gets closer to it. It returns false on one path, when the chosen prop turns out to be carried
// already; finding no prop returns true and keeps the current target.
bool cActorZombieThrower::seekProp(float dt)
{
    const cActorDestroyable* current = mTarget.get();
    if (!current || isPlayerCode(current->getSideCode()))
    {
        for (const Tovk::shared_ptr<Tovk::cActor>& actor : mWorld->getActors())
        {
            auto* prop = Tovk::dyn_cast<cActorDestroyable>(actor.get());
            if (!prop || !prop->getCanBeCarried() || prop->isThrown() || prop->isCarried())
                continue;
            const float squared = distanceSquared(prop->getPosition(), mPosition);
            if (squared >= kSearchSquared || isIgnoring(prop))
                continue;
            if (const Tovk::BulletRigidBody* body = prop->getBone();
                body && body->getLinearVelocity().length2() > kStillSquared)
                continue;
            mTarget = prop;
            mLastDistance = squared;
            mProgressTimer = kProgressSeconds;
            if (mState != eZombieState::Attack)
            {
                mAnimQueue.clear();
                mAnimQueue.play(kWalkClip, cAnimationQueue::kForever);
            }
            mState = eZombieState::Attack;
            break;
        }
    }
    cActorDestroyable* prop = mTarget.get();
    if (!prop || isPlayerCode(prop->getSideCode()))
        return true;
    if (prop->isCarried())
    {
        // Another thrower has it.
        mTarget = nullptr;
        return false;
    }
    mProgressTimer -= dt;
    if (mProgressTimer <= 0.0f)
    {
        const float squared = distanceSquared(prop->getPosition(), mPosition);
        // The distances are squared, so closing from 5 to 4 units counts as 25 - 16 = 9. A prop
        // that fails the test goes on the ignore list, or the next search could choose it again.
        if (mLastDistance - squared < kMinProgress)
        {
            mIgnoredObjects.push_back(prop);
            mTarget = nullptr;
        }
        mLastDistance = squared;
        mProgressTimer = kProgressSeconds;
    }
    return true;
}

void cActorZombieThrower::carryStep(float dt)
{
    cActorDestroyable* prop = mCarriedObject.get();
    mLift = std::min(1.0f, mLift + kLiftRate * dt);
    // With the origin at height 0, a carrier box of centre 1 and height 2, and a prop box of
    // centre 0.5 and height 1, the goal is 0 + 1 + 1 + 0.5 - 0.5 = 2, which puts the prop's
    // underside on the carrier's top.
    const btVector3 origin = mPhysicsTransform.getOrigin();
    // The prop rests on top of the thrower.
    const Tovk::vec3 top(origin.x(),
                         origin.y() + mBoxCenter.y + 0.5f * mBoxSize.y + 0.5f * prop->getBoxSize().y -
                             prop->getBoxCenter().y,
                         origin.z());
    Tovk::vec3 p(mPickupPosition.x + (top.x - mPickupPosition.x) * mLift,
                 mPickupPosition.y + (top.y - mPickupPosition.y) * mLift,
                 mPickupPosition.z + (top.z - mPickupPosition.z) * mLift);
    if (mLeftArmMesh >= 0 && hasModelNode())
    {
        const float* relative = nullptr;
        // Elements 12 to 14 are read as the matrix's translation, so the prop follows the arm's
        // movement.
        mNode->getMeshTransformMatrices(mLeftArmMesh, &relative, nullptr);
        if (relative)
            p = Tovk::vec3(p.x + relative[12], p.y + relative[13], p.z + relative[14]);
    }
    if (Tovk::BulletRigidBody* body = prop->getBone())
    {
        // Cleared on each step so that leftover speed does not carry the prop away from the pose
        // set here.
        body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        body->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        body->setMatrixNow(btTransform(mPhysicsTransform.getBasis(), btVector3(p.x, p.y, p.z)));
    }
    // Makes other throwers pass over this prop in seekProp.
    prop->setCarried(true);
}

void cActorZombieThrower::move(float dt)
{
    cActorDestroyable* target = mTarget.get();
    if (!target)
        return;
    if (isPlayerCode(target->getSideCode()))
    {
        cActorZombie::move(dt);
        return;
    }
    const float squared = distanceSquared(target->getPosition(), mPosition);
    if (squared > 0.0f)
        mForwardRequest = !mBlockedAhead;
    // A prop that starts to move or ends up out of search range is given up; seekProp can then
    // look for another.
    if (const Tovk::BulletRigidBody* body = target->getBone())
    {
        if (squared > kSearchSquared || !(body->getLinearVelocity().length2() < kStillSquared))
            mTarget = nullptr;
    }
    else if (!(squared < kSearchSquared))
    {
        mTarget = nullptr;
    }
}

bool cActorZombieThrower::updateAttack(float dt)
{
    const bool chasing = cActorZombie::updateAttack(dt);
    cActorDestroyable* prop = mCarriedObject.get();
    cActorDestroyable* target = mTarget.get();
    if (!prop || mHoldTimer > 0.0f || !target)
        return chasing;
    Tovk::BulletRigidBody* body = prop->getBone();
    if (!body ||
        !(distanceSquared(target->getPosition(), mPosition) < target->getRadius() + kThrowReachSquared))
        return chasing;
    body->clearTrigger();
    const Tovk::vec3 to = target->getPosition();
    const Tovk::vec3 from = prop->getPosition();
    btVector3 d(to.x - from.x, to.y - from.y, to.z - from.z);
    // Normalising a zero vector would divide by zero; with both at the same point the prop simply
    // gets no speed.
    if (d.length2() > 0.0f)
        d.normalize();
    body->wake();
    mThrowCooldown = kThrowCooldown;
    body->setLinearVelocity(d * kThrowSpeed);
    prop->setImpactDamage(getDamage());
    // While this flag is set, handleHit and seekProp refuse the prop.
    prop->setThrown(true);
    prop->setCarried(false);
    mCarriedObject = nullptr;
    mTurnSpeed = kWalkTurnSpeed;
    mAnimQueue.clear();
    mAnimQueue.play(kThrowClip, 1).play(kWalkClip, cAnimationQueue::kForever);
    return chasing;
}

void cActorZombieThrower::walkToPlayer()
{
    if (mCarriedObject.get() && mState != eZombieState::Attack)
    {
        mAnimQueue.clear();
        mAnimQueue.play(kCarryClip, cAnimationQueue::kForever);
        return;
    }
    cActorZombie::walkToPlayer();
}

void cActorZombieThrower::idleWalk()
{
    if (mCarriedObject.get())
    {
        mAnimQueue.clear();
        mAnimQueue.play(kCarryClip, cAnimationQueue::kForever);
        return;
    }
    cActorZombie::idleWalk();
}

// Lets go before the base class handles the death. Otherwise the prop would stay a trigger marked
// as carried, and other throwers would ignore it.
void cActorZombieThrower::imDestroyed()
{
    if (cActorDestroyable* prop = mCarriedObject.get())
    {
        prop->setCarried(false);
        if (Tovk::BulletRigidBody* body = prop->getBone())
        {
            body->clearTrigger();
            body->wake();
        }
        mCarriedObject = nullptr;
    }
    cActorZombie::imDestroyed();
}
