/*
 * Gives cActorZombieCharger the boss treatment while leaving the charge logic in the base class.
 * handleHit notes contacts for later, and update applies the recorded rams, runs the charger's
 * update and then advances the ram guard. The constructor retunes the fields that the base's
 * charge cycle reads.
 */
#include "Game/Actors/Zombies/cActorZombieBossCharger.h"

#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Game/Audio/cSoundMgr.h"

namespace
{
constexpr float kVolume = 1.0f;
} // namespace

void cActorZombieBossCharger::registerClass()
{
    Reflect::begin();
}

cActorZombieBossCharger::cActorZombieBossCharger()
{
    bossrules::setCommonBossValues(*this);
    // The walking speed stays the one the zombie drew; the boss starts slower, until its first charge.
    mSpecialTimer = 3.0f;
    // A charge can cover up to 10 * 4.5 = 45 units, against 11 * 5 = 55 with the base class's
    // defaults.
    mChargeSpeed = 10.0f;
    mChargeDuration = 4.5f;
    mChargeInterval = 2.5f;
    // The base constructor has already copied the drawn speed to mWalkSpeed, so this lowers just
    // the current speed. endCharge later puts mWalkSpeed back.
    mMaxVelocity = 2.0f;
}

void cActorZombieBossCharger::create(Tovk::cGameWorld* world)
{
    cActorZombieCharger::create(world);
    if (mBody)
        mBody->setKinematic();
    createHpSlider();
}

void cActorZombieBossCharger::createHpSlider()
{
    mHpSlider = bossrules::createHpBar(*this, mHpSlider);
    hideHpSlider();
}

void cActorZombieBossCharger::recreatePhysics()
{
    cActorDestroyable::recreatePhysics();
    if (mBody)
        mBody->setKinematic();
}

void cActorZombieBossCharger::update(float dt)
{
    mRams.apply(*this, mCollisionDamage);
    cActorZombieCharger::update(dt);
    mRams.tick(dt);
}

void cActorZombieBossCharger::handleHit(cCollisionInfo& info, Tovk::cActor* other)
{
    auto* destroyable = Tovk::dyn_cast<cActorDestroyable>(other);
    if (!destroyable || mHealth <= 0)
        return;
    if (destroyable == mTarget.get())
        mHitTouchedTarget.store(true, std::memory_order_relaxed);
    // A charge is the boss's own collision, so contact with the vehicle during it is not counted
    // as a ram against the boss.
    if (mState != eZombieState::AttackSpecial && destroyable->getSideCode() == eSideCode::PlayerVehicle)
        mRams.record(info);
}

void cActorZombieBossCharger::taunt()
{
    if (cSoundMgr::mSingleton)
        cSoundMgr::mSingleton->playSound(eSoundTypes::BossTaunt, mPosition, kVolume);
}
