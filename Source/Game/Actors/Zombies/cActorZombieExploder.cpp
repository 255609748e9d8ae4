/*
 * Turns a chasing zombie into a walking bomb by means of its state and one countdown. updateAttack
 * runs the countdown during the chase and switches mState to AttackSpecial; updateAttackSpecial
 * then continues the chase with a warning decal, and onHitWhileAttackSpecial has the zombie damage
 * itself. The blast does not start there: imDestroyed reads mState at death and calls explode if
 * the fuse was lit.
 */
#include "Game/Actors/Zombies/cActorZombieExploder.h"

#include "Core/object/cClassRegistration.h"
#include "Core/world/cGameWorld.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Data/cGameData.h"
#include "Game/World/cGameWorldApocalypse.h"

namespace
{
constexpr unsigned kWarningColour = 0xFFFFFFFFu;
constexpr const char* kWarningDecal = "decal_warning";
constexpr const char* kFuseClip = "attack_special";
constexpr float kVolume = 1.0f;

void playAt(eSoundTypes::Enum sound, const Tovk::vec3& position)
{
    if (cSoundMgr::mSingleton)
        cSoundMgr::mSingleton->playSound(sound, position, kVolume);
}
} // namespace

void cActorZombieExploder::registerClass()
{
    Reflect::begin();
}

cActorZombieExploder::cActorZombieExploder()
{
    mCoinsWorth = 5;
    mZombieType = eZombieType::Exploding;
    mSpecialTimer = kFuseAfter;
}

// The base chase runs first and its result is returned unchanged, even on the frame that lights
// the fuse. With the timer at 1.0 and frames of 0.25 s, the fourth call brings it to 0 and lights
// the fuse.
bool cActorZombieExploder::updateAttack(float dt)
{
    const bool chasing = cActorZombie::updateAttack(dt);
    mSpecialTimer -= dt;
    if (mSpecialTimer <= 0.0f)
    {
        mState = eZombieState::AttackSpecial;
        // The delay before the next fuse, should the exploder lose its target and chase again.
        mSpecialTimer = kRelightAfter;
        mWalkSpeed = mMaxVelocity;
        mAnimQueue.clear();
        mAnimQueue.play(kFuseClip, cAnimationQueue::kForever);
        playAt(eSoundTypes::ExploderFuse, mPosition);
    }
    return chasing;
}

void cActorZombieExploder::updateAttackSpecial(float dt)
{
    createDecal(1, kWarningDecal, kWarningColour);
    cActorZombie::updateAttack(dt);
}

void cActorZombieExploder::attack()
{
    mAttackCooldown = mAttackInterval;
}

void cActorZombieExploder::onHitWhileAttackSpecial()
{
    if (mWorld && mWorld->isEditorMode())
        return;
    mSpecialTimer = kFuseAfter;
    mMaxVelocity = mWalkSpeed;
    int bonus = 0;
    addDamage(kSelfDamage, Tovk::vec3(0.0f, 0.0f, 0.0f), nullptr, bonus);
}

// The state is read here, so nothing may change mState between the killing damage and this call,
// or a lit zombie would die without a blast. mSquishedFlag must be set before zombieDied, which
// receives it.
void cActorZombieExploder::imDestroyed()
{
    cGameWorldApocalypse* game = gameWorld();
    if (game)
        game->destroyableDestroyed(this);
    if (mState == eZombieState::AttackSpecial)
    {
        // Blown apart: nothing is left for a ragdoll.
        mSquishedFlag = true;
        explode();
    }
    if (game)
        game->zombieDied(this, mKilledByVehicle, mSquishedFlag, true);
    mDeathEvent.raise(mWorld);
}

void cActorZombieExploder::explode()
{
    Tovk::vec3 at = mPosition;
    if (cGameWorldApocalypse* game = gameWorld())
    {
        game->explosionOccured(at, kBlastRadius, kBlastForce, getDamage(), eExplosionParticleType::Small,
                               true);
        game->cameraShake(kShakeStrength, kShakeDecay, at);
    }
    playAt(eSoundTypes::GrenadeExplosion, at);
}

void cActorZombieExploder::taunt()
{
    playAt(eSoundTypes::ExploderTaunt, mPosition);
}

void cActorZombieExploder::checkVirtuality()
{
    // Unlike other destroyables, also while carried.
    if (mVirtualizationEnabled)
        mVirtualization.checkVirtuality(this, mWorld, getPosition(), mBody);
}

void cActorZombieExploder::destroy()
{
    if (mState == eZombieState::AttackSpecial)
        mSpecialTimer = kRelightAfter;
    cActorZombie::destroy();
}
