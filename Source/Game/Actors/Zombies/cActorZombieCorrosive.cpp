/*
 * Keeps its distance and spits. move walks towards the target until it is within mSpitRange, then
 * stands and counts mAttackCooldown down to attack, which fires one slow bullet from muzzle along
 * the direction of aimFrom. The cooldown is shared by both: attack sets the full interval, while
 * walking and rising set a shorter one.
 */
#include "Game/Actors/Zombies/cActorZombieCorrosive.h"

#include "Core/object/cClassRegistration.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Data/cGameData.h"
#include "Game/World/cGameWorldApocalypse.h"

#include <cmath>

namespace
{
constexpr const char* kWalkClip = "walk";
constexpr const char* kSpitClip = "attack";
constexpr float kVolume = 1.0f;
} // namespace

void cActorZombieCorrosive::registerClass()
{
    Reflect::begin();
}

cActorZombieCorrosive::cActorZombieCorrosive()
{
    mCoinsWorth = 5;
    mZombieType = eZombieType::Spitter;
    mAttackInterval = 1.5f;
    mAttackCooldown = 0.0f;
    mCollisionRadius = 1.2f;
}

Tovk::vec3 cActorZombieCorrosive::muzzle() const
{
    // The offset is in the zombie's own frame, so the point turns with it: unrotated at (10, 0,
    // 10), the defaults give (10, 0.2, 11.35).
    const btVector3 at = mPhysicsTransform * btVector3(0.0f, mMuzzleHeight, mMuzzleForward);
    return Tovk::vec3(at.x(), at.y(), at.z());
}

Tovk::vec3 cActorZombieCorrosive::aimFrom(const Tovk::vec3& from, const cActorDestroyable& target) const
{
    const Tovk::vec3 p = target.getPosition();
    Tovk::vec3 d(p.x - from.x, p.y + kAimLift - from.y, p.z - from.z);
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A target point exactly at the muzzle leaves a zero vector instead of dividing by zero.
    if (length > 0.0f)
        d = Tovk::vec3(d.x / length, d.y / length, d.z / length);
    return d;
}

void cActorZombieCorrosive::move(float dt)
{
    const cActorDestroyable* target = mTarget.get();
    if (!target)
        return;
    const Tovk::vec3 p = target->getPosition();
    const float dx = p.x - mPosition.x;
    const float dy = p.y - mPosition.y;
    const float dz = p.z - mPosition.z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) < mSpitRange)
    {
        mForwardRequest = false;
        mAttackCooldown -= dt;
        if (mAttackCooldown <= 0.0f)
        {
            // Still rising out of the ground: it tries again a little later.
            if (mSinkOffset < 0.0f)
                mAttackCooldown = kRetryFactor * mAttackInterval;
            else
                attack();
        }
        return;
    }
    // attack leaves just the spit clip in the queue, so the walk has to be started again here. The
    // name check keeps it from restarting on every update.
    if (mAnimQueue.getCurrentClipName() != kWalkClip)
    {
        mAnimQueue.clear();
        mAnimQueue.play(kWalkClip, cAnimationQueue::kForever);
    }
    cActorZombie::move(dt);
    // Held at 0.3 * 1.5 = 0.45 s while walking, so the first spit follows soon after the target
    // comes into range instead of after the full 1.5 s.
    mAttackCooldown = kRetryFactor * mAttackInterval;
}

void cActorZombieCorrosive::attack()
{
    // Returns before the cooldown is touched, so a call while still rising does not delay the next
    // spit.
    if (mSinkOffset < 0.0f)
        return;
    mAttackCooldown = mAttackInterval;
    cActorDestroyable* target = mTarget.get();
    if (!target)
        return;
    const Tovk::vec3 from = muzzle();
    const Tovk::vec3 d = aimFrom(from, *target);
    if (cSoundMgr::mSingleton)
        cSoundMgr::mSingleton->playSound(eSoundTypes::ZombieSpit, mPosition, kVolume);
    if (cGameWorldApocalypse* game = gameWorld())
    {
        int ints[2] = {getDamage(), 0};
        float floats[2] = {kShotFloats[0], kShotFloats[1]};
        // The bullet gets the reversed direction, from the target back to the muzzle; any new
        // caller of createBullet with this type should match that sign.
        game->createBullet(eBulletTypes::Slow, this, from, Tovk::vec3(-d.x, -d.y, -d.z), kSpitSpeed, ints,
                           floats);
    }
    mAnimQueue.clear();
    // Played once with nothing queued behind it; move brings the walk back when the target leaves
    // the range.
    mAnimQueue.play(kSpitClip, 1);
}
