/*
 * Layers boss behaviour over cActorZombie. Contacts reach handleHit, which changes no health
 * itself: it stores a touch of the target in an atomic flag and passes rams by a player vehicle to
 * mRams. The next update applies those rams, runs the zombie's own update and then advances the
 * guard. Separately, attack turns a blow into an impulse on the target's body plus damage.
 */
#include "Game/Actors/Zombies/cActorZombieBoss.h"

#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/world/cGameWorld.h"
#include "Game/Audio/cSoundMgr.h"

namespace
{
constexpr const char* kWalkClip = "walk";
constexpr const char* kBlowClip = "attack";
constexpr float kVolume = 1.0f;
} // namespace

void cActorZombieBoss::registerClass()
{
    Reflect::begin();
}

cActorZombieBoss::cActorZombieBoss()
{
    bossrules::setCommonBossValues(*this);
}

void cActorZombieBoss::create(Tovk::cGameWorld* world)
{
    cActorZombie::create(world);
    if (mBody)
        mBody->setKinematic();
    createHpSlider();
}

void cActorZombieBoss::createHpSlider()
{
    mHpSlider = bossrules::createHpBar(*this, mHpSlider);
    hideHpSlider();
}

void cActorZombieBoss::recreatePhysics()
{
    // Calls the cActorDestroyable version by name, so no override between that class and this one
    // runs. The rebuilt body has to be made kinematic again, as in create.
    cActorDestroyable::recreatePhysics();
    if (mBody)
        mBody->setKinematic();
}

void cActorZombieBoss::update(float dt)
{
    // Applied first, so the zombie's update below already works with the health left after the
    // rams.
    mRams.apply(*this, mCollisionDamage);
    cActorZombie::update(dt);
    mRams.tick(dt);
}

void cActorZombieBoss::handleHit(cCollisionInfo& info, Tovk::cActor* other)
{
    auto* destroyable = Tovk::dyn_cast<cActorDestroyable>(other);
    if (!destroyable || mHealth <= 0)
        return;
    // Touching the target (and, while charging, the charge's end) is applied by update.
    if (destroyable == mTarget.get())
        mHitTouchedTarget.store(true, std::memory_order_relaxed);
    // Rams are not recorded during the special attack, so running into the vehicle then costs the
    // boss nothing.
    if (mState != eZombieState::AttackSpecial && destroyable->getSideCode() == eSideCode::PlayerVehicle)
        mRams.record(info);
}

void cActorZombieBoss::attack()
{
    // Restarted before the early returns, so an attempt without a target also waits a full
    // interval.
    mAttackCooldown = mAttackInterval;
    if (mWorld && mWorld->isEditorMode())
        return;
    cActorDestroyable* target = mTarget.get();
    Tovk::BulletRigidBody* body = target ? target->getBone() : nullptr;
    if (!body)
        return;
    const btTransform frame = body->getMatrixNow();
    const btVector3 origin = mPhysicsTransform.getOrigin();
    // Height is dropped, so the push acts level with the target's origin: a boss at (3, 1, 5) and
    // a target at (1, 0, 5) give (2, 0, 0).
    const btVector3 at(origin.x() - frame.getOrigin().x(), 0.0f, origin.z() - frame.getOrigin().z());
    const btVector3 forward = mPhysicsTransform.getBasis().getColumn(2);
    // Scaling by mass gives light and heavy targets the same change of speed: a mass of 1500 gets
    // an impulse of 6000, which is 4 units per second. The transposed basis turns the world offset
    // into the target's own frame.
    body->applyImpulseAtPos(forward * (kKnockPerMass * body->getMass()), frame.getBasis().transpose() * at);
    int bonus = 0;
    target->addDamage(mAttackDamage, Tovk::vec3(0.0f, 0.0f, 0.0f), nullptr, bonus);
    mAnimQueue.clear();
    mAnimQueue.play(kBlowClip, 1).play(kWalkClip, cAnimationQueue::kForever);
}

void cActorZombieBoss::taunt()
{
    if (cSoundMgr::mSingleton)
        cSoundMgr::mSingleton->playSound(eSoundTypes::BossTaunt, mPosition, kVolume);
}
