/*
 * Runs the charge as a cycle on one timer, mSpecialTimer. During a chase updateAttack counts it
 * down, then switches to the special state at mChargeSpeed; updateAttackSpecial reuses it as the
 * time left to run. A charge ends when that time is up, when the target is close enough, or
 * through onHitWhileAttackSpecial, and endCharge restores the walking speed and sets the next
 * pause.
 */
#include "Game/Actors/Zombies/cActorZombieCharger.h"

#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/world/cGameWorld.h"
#include "Game/Data/cGameData.h"

namespace
{
constexpr unsigned kWarningColour = 0xFFFFFFFFu;
constexpr const char* kWarningDecal = "decal_warning";
constexpr const char* kBlowClip = "attack_special";
constexpr const char* kWalkClip = "walk";

float distanceSquared(const Tovk::vec3& a, const Tovk::vec3& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}
} // namespace

void cActorZombieCharger::registerClass()
{
    Reflect::begin();
}

cActorZombieCharger::cActorZombieCharger()
{
    mCoinsWorth = 5;
    mZombieType = eZombieType::Charger;
    mSpecialTimer = kFirstChargeAfter;
    // Saves the speed set by the base constructor, because mMaxVelocity is overwritten during each
    // charge.
    mWalkSpeed = mMaxVelocity;
}

void cActorZombieCharger::destroy()
{
    cActorZombie::destroy();
}

void cActorZombieCharger::endCharge()
{
    mState = eZombieState::Attack;
    mSpecialTimer = mChargeInterval;
    mMaxVelocity = mWalkSpeed;
}

void cActorZombieCharger::knock(cActorDestroyable& target, const btVector3& fromBody)
{
    Tovk::BulletRigidBody* body = target.getBone();
    if (!body)
        return;
    const btTransform frame = body->getMatrixNow();
    const btVector3 forward = mPhysicsTransform.getBasis().getColumn(2);
    // The impulse grows with mass, so the target gains about 4 units per second whatever it
    // weighs. The offset arrives in world axes and is turned into the body's own frame.
    body->applyImpulseAtPos(forward * (kKnockPerMass * body->getMass()),
                            frame.getBasis().transpose() * fromBody);
}

bool cActorZombieCharger::updateAttack(float dt)
{
    // The pause shrinks only while the base class reports a chase, so time spent without one does
    // not bring the charge nearer.
    const bool chasing = cActorZombie::updateAttack(dt);
    if (chasing)
    {
        mSpecialTimer -= dt;
        if (mSpecialTimer <= 0.0f)
        {
            mState = eZombieState::AttackSpecial;
            mMaxVelocity = mChargeSpeed;
            // The timer changes meaning here, from the pause before a charge to its longest
            // duration: with the defaults, 2.5 s of chase, up to 5 s of charge, then 2.5 s again.
            mSpecialTimer = mChargeDuration;
        }
        if (mTouchingTarget)
            mForwardRequest = false;
    }
    // Clears the warning sign at the first normal update after a charge, whichever way it ended.
    if (mState != eZombieState::AttackSpecial)
        destroyDecals(1);
    return chasing;
}

void cActorZombieCharger::updateAttackSpecial(float dt)
{
    createDecal(1, kWarningDecal, kWarningColour);
    // Calls the base version by name: this class's own override would count the timer down a
    // second time and could restart the charge.
    cActorZombie::updateAttack(dt);
    mSpecialTimer -= dt;
    // Tested before the target is looked up, so a charge whose target has vanished still runs out.
    if (mSpecialTimer <= 0.0f)
        endCharge();
    cActorDestroyable* target = mTarget.get();
    if (!target)
        return;
    // The bounding radius is compared with the squared distance as it is: a target of radius 4 is
    // reached within 2 units.
    if (distanceSquared(target->getPosition(), mPosition) < target->getRadius())
    {
        endCharge();
        // A target without a body is not pushed but still takes the damage from hit.
        if (Tovk::BulletRigidBody* body = target->getBone())
            knock(*target, mPhysicsTransform.getOrigin() - body->getMatrixNow().getOrigin());
        hit();
    }
}

void cActorZombieCharger::onHitWhileAttackSpecial()
{
    if (mWorld && mWorld->isEditorMode())
        return;
    endCharge();
    cActorDestroyable* target = mTarget.get();
    if (target)
    {
        if (Tovk::BulletRigidBody* body = target->getBone())
        {
            const btVector3 origin = mPhysicsTransform.getOrigin();
            const btVector3 at = body->getMatrixNow().getOrigin();
            // Unlike the push in updateAttackSpecial, this one leaves out the height difference,
            // so the impulse acts level with the target's origin.
            knock(*target, btVector3(origin.x() - at.x(), 0.0f, origin.z() - at.z()));
        }
        hit();
    }
    // Cleared last, since both knock and hit need the target.
    mTarget = nullptr;
}

void cActorZombieCharger::hit()
{
    cActorDestroyable* target = mTarget.get();
    if (!target)
        return;
    int bonus = 0;
    target->addDamage(getDamage(), Tovk::vec3(0.0f, 0.0f, 0.0f), this, bonus);
    mAnimQueue.clear();
    mAnimQueue.play(kBlowClip, 1).play(kWalkClip, cAnimationQueue::kForever);
}
