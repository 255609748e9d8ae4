/*
 * Replaces the single spit of cActorZombieCorrosive with a volley, while the inherited move still
 * decides when to stand and call attack. Each volley scatters its aim points around the target's
 * position and sends one slow bullet towards each. Rams by the player's vehicle are recorded in
 * handleHit and applied at the start of the next update.
 */
#include "Game/Actors/Zombies/cActorZombieBossCorrosive.h"

#include "Core/math/RandomFraction.h"
#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/world/cGameWorld.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/World/cGameWorldApocalypse.h"

#include <cmath>
#include <cstdlib>

namespace
{
constexpr const char* kSpitClip = "attack";
constexpr float kVolume = 1.0f;
constexpr float kTurnSpeedBase = 1.2f;
constexpr float kTurnSpeedRange = 1.0f;

} // namespace

void cActorZombieBossCorrosive::registerClass()
{
    Reflect::begin();
    Reflect::property("NumProjectiles", &cActorZombieBossCorrosive::getNumProjectiles,
                      &cActorZombieBossCorrosive::setNumProjectiles);
}

cActorZombieBossCorrosive::cActorZombieBossCorrosive()
{
    // Runs before the assignments below, so the spitter's own range, damage and turn speed have
    // the last word.
    bossrules::setBossValues(*this);
    mMuzzleHeight = 0.7f;
    mMuzzleForward = 2.0f;
    mSpitRange = 35.0f;
    mAttackDamage = 50;
    // Drawn once per boss, between 1.2 and 2.2, so several bosses turn at different rates.
    mTurnSpeed = kTurnSpeedBase + Tovk::randomFraction() * kTurnSpeedRange;
}

void cActorZombieBossCorrosive::create(Tovk::cGameWorld* world)
{
    cActorZombieCorrosive::create(world);
    if (mBody)
    {
        mBody->setKinematic();
        setCollisionFiltering();
    }
    createHpSlider();
}

void cActorZombieBossCorrosive::createHpSlider()
{
    mHpSlider = bossrules::createHpBar(*this, mHpSlider);
    hideHpSlider();
}

void cActorZombieBossCorrosive::recreatePhysics()
{
    cActorDestroyable::recreatePhysics();
    if (mBody)
        mBody->setKinematic();
}

void cActorZombieBossCorrosive::update(float dt)
{
    mRams.apply(*this, mCollisionDamage);
    cActorZombieCorrosive::update(dt);
    mRams.tick(dt);
}

void cActorZombieBossCorrosive::handleHit(cCollisionInfo& info, Tovk::cActor* other)
{
    auto* destroyable = Tovk::dyn_cast<cActorDestroyable>(other);
    if (!destroyable || destroyable->getSideCode() != eSideCode::PlayerVehicle || mHealth <= 0)
        return;
    // A spitter has no special attack of its own to end on contact.
    if (mState != eZombieState::AttackSpecial)
        mRams.record(info);
}

void cActorZombieBossCorrosive::attack()
{
    // There is no check here for a boss still rising from the ground; the inherited move makes
    // that check before it calls attack.
    mAttackCooldown = mAttackInterval;
    cActorDestroyable* target = mTarget.get();
    if (!target)
        return;
    const Tovk::vec3 from = muzzle();
    // A count below 1 fires nothing and stays silent, but the clip still plays and the cooldown
    // still runs.
    if (mNumProjectiles >= 1 && cSoundMgr::mSingleton)
        cSoundMgr::mSingleton->playSound(eSoundTypes::ZombieSpit, mPosition, kVolume);
    mAnimQueue.clear();
    // No walk clip is queued behind the spit. The inherited move starts it again once the target
    // is out of range.
    mAnimQueue.play(kSpitClip, 1);
    cGameWorldApocalypse* game = gameWorld();
    // The boss's own sideways axis in world space, so the fan opens across its view whichever way
    // it faces.
    const btVector3 side = mPhysicsTransform.getBasis().getColumn(0);
    const Tovk::vec3 p = target->getPosition();
    for (int i = 0; i < mNumProjectiles; ++i)
    {
        // Subtracting half the spread centres it on zero: a fraction of 0.75 gives 10 * 0.75 - 5 =
        // 2.5 units to the side, and 0.25 gives 4 * 0.25 - 2 = -1 unit of height below. These
        // offsets apply at the target, so the fan's angle narrows with distance: 5 units aside is
        // about 27 degrees at 10 units but about 8 at 35.
        float a = kFanSide * Tovk::randomFraction() - 0.5f * kFanSide;
        float b = kFanRise * Tovk::randomFraction() - 0.5f * kFanRise;
        if (i == 0)
        {
            a = 0.0f;
            b = 0.0f;
        }
        Tovk::vec3 d(p.x + side.x() * a - from.x, p.y + side.y() * a + b - from.y,
                     p.z + side.z() * a - from.z);
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // When the aim point coincides with the muzzle the direction stays zero, which avoids a
        // division by zero.
        if (length > 0.0f)
            d = Tovk::vec3(d.x / length, d.y / length, d.z / length);
        // Each projectile draws its own speed between 25 and 30, so a volley also spreads out
        // along its path.
        const float speed = kMinSpeed + kSpeedRange * Tovk::randomFraction();
        if (game)
        {
            int ints[2] = {mAttackDamage, 0};
            float floats[2] = {kShotFloats[0], kShotFloats[1]};
            // The direction is passed reversed, pointing from the aim point back to the muzzle, as
            // in cActorZombieCorrosive::attack.
            game->createBullet(eBulletTypes::Slow, this, from, Tovk::vec3(-d.x, -d.y, -d.z), speed, ints,
                               floats);
        }
    }
}

void cActorZombieBossCorrosive::taunt()
{
    if (cSoundMgr::mSingleton)
        cSoundMgr::mSingleton->playSound(eSoundTypes::BossTaunt, mPosition, kVolume);
}
