/*
 * Launches a grenade at the current target when attack is called, then plays the throwing clip
 * once before looping the walk.
 */
#include "Game/Actors/Zombies/cActorZombieGrenadier.h"

#include "Core/object/cClassRegistration.h"
#include "Game/Data/cGameData.h"
#include "Game/World/cGameWorldApocalypse.h"

namespace
{
constexpr const char* kWalkClip = "walk";
constexpr const char* kLobClip = "attack";
constexpr float kTubeHeight = 0.2f;
constexpr float kTubeForward = 0.35f; ///< The tube on the back: forward, then as far back again.
} // namespace

void cActorZombieGrenadier::registerClass()
{
    Reflect::begin();
}

cActorZombieGrenadier::cActorZombieGrenadier()
{
    mSpitRange = 16.5f;
    mCoinsWorth = 6;
    mZombieType = eZombieType::Grenadier;
    mAttackInterval = 2.0f;
    mAttackCooldown = 0.5f;
}

void cActorZombieGrenadier::attack()
{
    // Restarted before the target check, so a call that finds no target also costs the full 2 s.
    mAttackCooldown = mAttackInterval;
    cActorDestroyable* target = mTarget.get();
    if (!target)
        return;
    // The 0.35 forward offset is cancelled in world space, which leaves a start point 0.2 from the
    // origin along the body's own up axis.
    const btVector3 forward = mPhysicsTransform.getBasis().getColumn(2);
    const btVector3 tube =
        mPhysicsTransform * btVector3(0.0f, kTubeHeight, kTubeForward) - forward * kTubeForward;
    const Tovk::vec3 from(tube.x(), tube.y(), tube.z());
    Tovk::vec3 d = aimFrom(from, *target);
    // Replacing y leaves x and z as aimed: (0.6, 0.8, 0) becomes (0.6, 0.5, 0), which is no longer
    // a unit vector.
    d.y = kLobRise;
    if (cGameWorldApocalypse* game = gameWorld())
    {
        int ints[2] = {getDamage(), 0};
        float floats[2] = {kShotFloats[0], kShotFloats[1]};
        game->createBullet(eBulletTypes::Grenade, this, from, Tovk::vec3(-d.x, -d.y, -d.z), kLobSpeed, ints,
                           floats);
    }
    mAnimQueue.clear();
    mAnimQueue.play(kLobClip, 1).play(kWalkClip, cAnimationQueue::kForever);
}
