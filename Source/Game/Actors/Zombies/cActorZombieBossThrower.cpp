/*
 * Combines the thrower's carrying behaviour with the boss's ram handling. handleHit may run on the
 * physics worker, so it stores a candidate prop and a touch of the target in atomics and passes
 * rams to mRams. update then picks the prop up, applies the rams, runs the thrower's update and
 * advances the guard.
 */
#include "Game/Actors/Zombies/cActorZombieBossThrower.h"

#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/world/cGameWorld.h"
#include "Game/Audio/cSoundMgr.h"

namespace
{
constexpr float kVolume = 1.0f;
} // namespace

void cActorZombieBossThrower::registerClass()
{
    Reflect::begin();
}

cActorZombieBossThrower::cActorZombieBossThrower()
{
    bossrules::setCommonBossValues(*this);
    mMaxVelocity = 4.0f;
    mAttackDamage = 40;
    mSeeRadius = kSeeRadius;
}

void cActorZombieBossThrower::create(Tovk::cGameWorld* world)
{
    cActorZombieThrower::create(world);
    if (mBody)
        mBody->setKinematic();
    createHpSlider();
}

void cActorZombieBossThrower::createHpSlider()
{
    mHpSlider = bossrules::createHpBar(*this, mHpSlider);
    hideHpSlider();
}

void cActorZombieBossThrower::recreatePhysics()
{
    cActorDestroyable::recreatePhysics();
    if (mBody)
        mBody->setKinematic();
}

void cActorZombieBossThrower::update(float dt)
{
    // In the editor nothing below runs, not even the base class's update.
    if (mWorld && mWorld->isEditorMode())
        return;
    // The conditions of handleHit are tested again, because the boss may have picked something up,
    // or the prop may have been thrown, since the contact was recorded.
    if (cActorDestroyable* prop = takeRecordedPickup();
        prop && !mCarriedObject.get() && mThrowCooldown <= 0.0f && !prop->isThrown())
        pickUp(*prop, kHoldSeconds, false);
    mRams.apply(*this, mCollisionDamage);
    cActorZombieThrower::update(dt);
    mRams.tick(dt);
}

void cActorZombieBossThrower::handleHit(cCollisionInfo& info, Tovk::cActor* other)
{
    auto* destroyable = Tovk::dyn_cast<cActorDestroyable>(other);
    if (!destroyable)
        return;
    // Comes before the side check below, which drops everything but player vehicles. When several
    // props touch in one step, the last one stored wins.
    if (destroyable->getCanBeCarried() && !mCarriedObject.get() && mThrowCooldown <= 0.0f &&
        !destroyable->isThrown())
        mRecordedPickup.store(destroyable, std::memory_order_relaxed);
    if (destroyable->getSideCode() != eSideCode::PlayerVehicle)
        return;
    if (destroyable == mTarget.get())
        mHitTouchedTarget.store(true, std::memory_order_relaxed);
    if (mState != eZombieState::AttackSpecial)
        mRams.record(info);
}

void cActorZombieBossThrower::taunt()
{
    if (cSoundMgr::mSingleton)
        cSoundMgr::mSingleton->playSound(eSoundTypes::BossTaunt, mPosition, kVolume);
}
