/*
 * Drives a summoned soldier that reuses the zombie base for movement and states but hunts zombies
 * itself. Each frame runs the base update first, then the lifetime and vanish countdown, then the
 * weapon upkeep. The target search picks a victim and the state; from there either the move step
 * closes in and shoots, or the special attack winds up and throws the grenade. Both ways share the
 * target, the phase and the timers. Range, fire rate and damage come from the game's weapon data
 * once the model node exists, and until then nothing is fired.
 */
#include "Game/Actors/Units/cActorCommando.h"

#include "Core/math/RandomFraction.h"
#include "Core/object/cClassRegistration.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/cWeaponData.h"
#include "Game/World/cComponentZombieSpecAB.h"
#include "Game/World/cGameWorldApocalypse.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/cGameWorldHmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr int kShotgun = 1;
constexpr int kMachineGun = 0;
constexpr int kShotgunChance = 51; ///< In 100.
constexpr float kSearchPause = 0.5f;
constexpr float kMachineGunFlash = 0.05f;
constexpr float kShotgunFlash = 0.1f;
constexpr float kGrenadeSpeed = 10.0f;
constexpr float kGrenadeLift = 0.5f;
constexpr int kGrenadeDamage = 500;
constexpr int kGrenadeExtra = 200;
constexpr float kGrenadeRange = 20.0f;
constexpr float kGrenadeRadius = 10.0f;
constexpr float kHandForward = 0.35f;
constexpr float kHandHeight = 0.5f;
constexpr const char* kWalkClip = "walk";
constexpr const char* kThrowClip = "throw";
constexpr const char* kDisappearClip = "disappear";
const Tovk::vec3 kTrailColour(1.0f, 0.74f, 0.0f);

float distance(const Tovk::vec3& a, const Tovk::vec3& b)
{
    return (a - b).length();
}

Tovk::vec3 toVec3(const btVector3& v)
{
    return Tovk::vec3(v.x(), v.y(), v.z());
}
} // namespace

void cActorCommando::registerClass()
{
    Reflect::begin();
    Reflect::property("WeaponType", &cActorCommando::getWeaponType, &cActorCommando::setWeaponType);
    Reflect::property("WeaponLevel", &cActorCommando::getWeaponLevel, &cActorCommando::setWeaponLevel);
}

cActorCommando::cActorCommando()
{
    mSideCode = eSideCode::Human;
    mSide = 1;
    mTargetable = true;
    mVirtualizationEnabled = false;
    mZombieType = -1;
    mMaxVelocity = 3.5f;
    mTurnSpeed = 4.5f;
    // Draws 0 to 50 give the shotgun, 51 of 100. The type must be drawn before the level, because
    // the level is looked up for that type; a later setWeaponType leaves the level as it is.
    mWeaponType = (lrand48() % 100) < kShotgunChance ? kShotgun : kMachineGun;
    mWeaponLevel =
        cUserData::mSingleton ? std::max(0, cUserData::mSingleton->getWeaponLevel(mWeaponType)) : 0;
}

cActorCommando::~cActorCommando() = default;

float cActorCommando::getDamageModifier() const
{
    return mPowerupLevel == 2 ? 1.5f : 1.0f;
}

// ---- life cycle ------------------------------------------------------------------------------------

void cActorCommando::create(Tovk::cGameWorld* world)
{
    // The base create runs first, so the commando's own health is the value that remains.
    cActorZombie::create(world);
    if (world)
        setHealth(kHealth);
}

void cActorCommando::destroy()
{
    cActorZombie::destroy();
    if (auto* freeRoam = dynamic_cast<cGameWorldFreeRoam*>(mWorld))
        freeRoam->commandoDied();
}

// Goes straight to cActorMovingVhc and so bypasses the zombie's own override. The abilities change
// the amount before it is applied, and healthChanged follows once the new health is in place.
int cActorCommando::addDamage(int amount, Tovk::vec3 position, cActorDestroyable* source, int& bonus)
{
    mHitFlash = kHitFlash;
    if (mAbilities)
        amount = mAbilities->getDamage(amount, position, source, bonus);
    const int dealt = cActorMovingVhc::addDamage(amount, position, source, bonus);
    healthChanged();
    return dealt;
}

void cActorCommando::handleCollision(float dt)
{
    if (mOrientedCollision)
        cActorZombie::handleCollision(dt);
}

// ---- the frame -------------------------------------------------------------------------------------

void cActorCommando::update(float dt)
{
    // A released commando may still be updated; returning here keeps it from being handed to
    // releaseActor twice.
    if (mPhase == Released)
        return;
    cActorZombie::update(dt);
    mLifeTime -= dt;
    // The phase check lets the leaving state and its clip start once, although the lifetime stays
    // below zero for the rest of the vanish.
    if (mLifeTime <= 0.0f && mPhase == Active)
    {
        mPhase = Vanishing;
        mState = kStateLeaving;
        mAnimQueue.clear();
        mAnimQueue.play(kDisappearClip, 1);
    }
    if (mPhase == Vanishing)
    {
        mVanishTime -= dt;
        if (mVanishTime <= 0.0f)
        {
            mPhase = Released;
            if (mWorld)
                mWorld->releaseActor(this);
            // Nothing may touch the actor after its release, so the weapon step is skipped.
            return;
        }
    }
    if (mState != kStateLeaving)
        updateWeapon(dt);
}

void cActorCommando::updateWeapon(float dt)
{
    // The mesh id doubles as the "not set up" mark: while it is -1 the set-up is tried again each
    // frame, which covers a model node or weapon data that arrives late.
    if (mMuzzleMesh == -1)
        createWeapon();
    if (mFlashTimer > 0.0f)
    {
        mFlashTimer -= dt;
        if (mFlashTimer <= 0.0f && mMuzzleMesh >= 0 && hasModelNode())
            mNode->setMeshFlags(mMuzzleMesh, 1, false, true);
    }
}

void cActorCommando::createWeapon()
{
    const cWeaponData* weapon =
        cGameData::mSingleton ? cGameData::mSingleton->getWeaponByType(mWeaponType) : nullptr;
    if (!weapon || !hasModelNode())
        return;
    mRange = weapon->mRange;
    mSeeRadius = kSeeRadius;
    const int levels = weapon->getLevelCount();
    // Places the level between the first and last record: level 2 of 5 levels gives 2 / 4 = 0.5. A
    // weapon with a single level uses 0, which avoids a division by zero. Levels past the last one
    // are not clamped and extrapolate.
    const float p = levels > 1 ? static_cast<float>(mWeaponLevel) / static_cast<float>(levels - 1) : 0.0f;
    const cWeaponUpgradeData& upgrade = weapon->mUpgrade;
    const int rpm = static_cast<int>(static_cast<float>(upgrade.mRpm[0]) +
                                     p * static_cast<float>(upgrade.mRpm[1] - upgrade.mRpm[0]));
    // A record without a rate keeps the zombie's interval rather than dividing by zero.
    if (rpm > 0)
        mAttackInterval = 60.0f / (2.0f * static_cast<float>(rpm));
    // Damage 100 to 200 at p = 0.5 gives 150, and the 0.3 share leaves 45 per shot. Both casts
    // drop fractions.
    const int damage = static_cast<int>(static_cast<float>(upgrade.mDamage[0]) +
                                        p * static_cast<float>(upgrade.mDamage[1] - upgrade.mDamage[0]));
    mShotDamage = static_cast<int>(kDamageShare * static_cast<float>(damage));

    // Sub-meshes are matched by a part of their name and the first match wins. The flash is hidden
    // at once, while the grenade stays as it is until the throw.
    for (int mesh : Tovk::cRenderNodeModel::getSubMeshIDs(mNode->getHandle(), true))
    {
        const char* name = mNode->getMeshName(mesh);
        if (!name)
            continue;
        if (mMuzzleMesh < 0 && std::strstr(name, "muzzle_flash"))
        {
            mMuzzleMesh = mesh;
            mNode->setMeshFlags(mesh, 1, false, true);
        }
        else if (mGrenadeMesh < 0 && std::strstr(name, "commando_grenade"))
        {
            mGrenadeMesh = mesh;
        }
        if (mMuzzleMesh >= 0 && mGrenadeMesh >= 0)
            break;
    }
}

// ---- targets ---------------------------------------------------------------------------------------

void cActorCommando::checkForEnemy(float dt)
{
    mSearchTimer -= dt;
    if (mSearchTimer > 0.0f)
        return;
    // Held at 0, so the search runs on every further call until a throw sets a new pause.
    mSearchTimer = 0.0f;
    if (mAmmo > 0)
        checkForEnemyTarget();
    else if (mPhase == Active)
        mPhase = Vanishing;
}

void cActorCommando::checkForEnemyTarget()
{
    if (mPassive || mTarget.get())
        return;
    auto* hmap = dynamic_cast<cGameWorldHmap*>(mWorld);
    if (!hmap)
        return;
    // The best distance shrinks as the loop runs, so a zombie counts toward the group only if it
    // is at least as near as the last pick. Zombies met at 14, 12 and 9 reach a count of 3 and
    // trigger the throw; met as 9, 12, 14 only the first counts.
    float best = 99999.0f;
    int count = 0;
    cActorDestroyable* grenadeTarget = nullptr;
    bool throwDecided = false;
    for (cActorDestroyable* actor : hmap->mDestroyables)
    {
        if (!actor || actor->getSideCode() != eSideCode::Zombie || actor == this)
            continue;
        const float d = distance(actor->getPosition(), mPosition);
        if (!(d < mSeeRadius && d <= best))
            continue;
        if (!throwDecided && mGrenades >= 1 && d <= kGrenadeReach)
        {
            ++count;
            // A count of 4 passes the group test below at once, so one strong zombie is enough.
            if (actor->getHealth() >= kStrongZombieHealth)
                count = 4;
            if (count > 2)
            {
                grenadeTarget = actor;
                throwDecided = true;
            }
        }
        // The state is written after walkToPlayer so that Attack stands whatever that call sets.
        walkToPlayer();
        mState = eZombieState::Attack;
        mTarget = actor;
        best = d;
        // Once a throw is decided, half of the draws end the search at each accepted zombie.
        if (throwDecided && lrand48() % 100 > 49)
            break;
    }
    if (throwDecided && mGrenades >= 1)
    {
        // Later, nearer zombies may have replaced mTarget in the loop; the grenade goes back to
        // the one that decided the throw.
        mTarget = grenadeTarget;
        mSpecialTimer = kWindUpSeconds;
        mState = eZombieState::AttackSpecial;
    }
}

bool cActorCommando::updateAttack(float dt)
{
    return cActorZombie::updateAttack(dt);
}

// Out of range it walks, in range it stands and fires. A range of 0, before the weapon is set up,
// is never undercut, so it only walks.
void cActorCommando::move(float dt)
{
    const cActorDestroyable* target = mTarget.get();
    if (!target)
        return;
    if (mAmmo < 1)
    {
        mPhase = Vanishing;
        setIdleState();
        return;
    }
    if (distance(target->getPosition(), mPosition) < mRange)
    {
        mForwardRequest = false;
        mAttackCooldown -= dt;
        if (mAttackCooldown <= 0.0f)
            shoot();
        mAnimQueue.clear();
        return;
    }
    // The clip is started only when another one is current; otherwise it would restart every
    // frame.
    if (mAnimQueue.getCurrentClipName() != kWalkClip)
    {
        mAnimQueue.clear();
        mAnimQueue.play(kWalkClip, cAnimationQueue::kForever);
    }
    cActorZombie::move(dt);
    // Reset on each walking frame, so the first shot falls 0.3 s after the target comes into
    // range.
    mAttackCooldown = kFirstShotDelay;
}

void cActorCommando::shoot()
{
    cGameWorldApocalypse* game = gameWorld();
    cActorDestroyable* target = mTarget.get();
    if (!game || !target || mAmmo <= 0)
        return;
    // The commando's own position serves as the muzzle when there is no flash mesh or no matrix.
    // Elements 12 to 14 hold the translation of the 4x4 matrix.
    Tovk::vec3 muzzle = mPosition;
    if (mMuzzleMesh >= 0 && hasModelNode())
    {
        const float* absolute = nullptr;
        mNode->getMeshTransformMatrices(mMuzzleMesh, nullptr, &absolute);
        if (absolute)
            muzzle = Tovk::vec3(absolute[12], absolute[13], absolute[14]);
    }
    // A round is spent for any weapon type, even one that is neither of the two handled below.
    --mAmmo;
    if (mWeaponType == kMachineGun || mWeaponType == kShotgun)
    {
        Tovk::vec3 aim = target->getPosition();
        if (mWeaponType == kMachineGun)
        {
            // Only the machine gun scatters. With fractions from 0 to 1 the aim shifts up to 0.5
            // to either side and from 0.5 below to 1.0 above the target's position.
            const Tovk::vec3 side = toVec3(mPhysicsTransform.getBasis().getColumn(0));
            aim += side * (Tovk::randomFraction() - 0.5f);
            aim.y += Tovk::randomFraction() * 1.5f - 0.5f;
            if (cSoundMgr::mSingleton)
                cSoundMgr::mSingleton->playSound(eSoundTypes::MachineGunShot, mPosition, 1.0f);
        }
        // The value returned for the trail is passed on as the delay, which ties a zombie's damage
        // to the trail's flight. Other targets are damaged immediately.
        const float flight = game->addBulletTrail(muzzle, aim, 0.0f, kTrailColour);
        if (target->getSideCode() == eSideCode::Zombie)
        {
            game->addDelayedDamage(target, this, mShotDamage, mPosition, flight, true, false);
        }
        else
        {
            int bonus = 0;
            target->addDamage(mShotDamage, aim, this, bonus);
        }
        if (mMuzzleMesh >= 0 && hasModelNode())
        {
            mNode->setMeshFlags(mMuzzleMesh, 1, true, true);
            mFlashTimer = mWeaponType == kMachineGun ? kMachineGunFlash : kShotgunFlash;
        }
    }
    // Set only after a real shot; the early returns leave the cooldown spent, so the next frame
    // tries again.
    mAttackCooldown = mAttackInterval;
}

// Counts the wind-up down while turning to the target, then throws on the first call with the
// timer spent. The throw clip starts with less than 0.3 s left, and its flag keeps it from
// restarting.
void cActorCommando::updateAttackSpecial(float dt)
{
    if (mSpecialTimer > 0.0f)
    {
        if (mSpecialTimer < kThrowClipAt && !mThrowAnimStarted)
        {
            mAnimQueue.clear();
            mAnimQueue.play(kThrowClip, 1);
            mThrowAnimStarted = true;
        }
        mSpecialTimer -= dt;
        if (const cActorDestroyable* target = mTarget.get())
        {
            const Tovk::vec3 p = target->getPosition();
            // Heading 0 points along +z: a target straight along +x gives pi / 2.
            mWantedHeading = std::atan2(p.x - mPosition.x, p.z - mPosition.z);
            turn(dt);
        }
        return;
    }
    if (mGrenadeMesh >= 0 && hasModelNode())
        mNode->setMeshFlags(mGrenadeMesh, 1, false, true);
    throwGrenade();
    setIdleState();
    // These timers are set after setIdleState so that its own values cannot replace them.
    mSearchTimer = kSearchPause;
    mThrowAnimStarted = false;
    mIdleTurnTimer = kSearchPause;
    mStateTimer = kSearchPause;
}

void cActorCommando::throwGrenade()
{
    cGameWorldApocalypse* game = gameWorld();
    const cActorDestroyable* target = mTarget.get();
    if (!game || !target || mGrenades < 1)
        return;
    --mGrenades;
    const btVector3 hand = mPhysicsTransform * btVector3(0.0f, kHandHeight, kHandForward);
    const Tovk::vec3 forward = toVec3(mPhysicsTransform.getBasis().getColumn(2));
    // Taking the forward offset off again puts the start above the commando's origin at hand
    // height, not ahead of it.
    const Tovk::vec3 start = toVec3(hand) - forward * kHandForward;
    Tovk::vec3 d = target->getPosition() + Tovk::vec3(0.0f, 1.0f, 0.0f) - start;
    if (d.lengthSquared() > 0.0f)
        d.normalize();
    // Replaces the normalized height, so the lift is the same for near and far targets and the
    // vector is no longer of unit length.
    d.y = kGrenadeLift;
    const float factor = getDamageModifier();
    // A level-2 power-up gives 750 and 300 instead of 500 and 200.
    int ints[2] = {static_cast<int>(kGrenadeDamage * factor), static_cast<int>(kGrenadeExtra * factor)};
    float floats[2] = {kGrenadeRange, kGrenadeRadius};
    // All three components are passed negated, the lift included; changing one sign alone would
    // bend the throw.
    game->createBullet(eBulletTypes::SurvivalGrenade, this, start, Tovk::vec3(-d.x, -kGrenadeLift, -d.z),
                       kGrenadeSpeed, ints, floats);
}
