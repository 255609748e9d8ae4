/*
 * Runs a walking zombie as a small state machine: each update turns recorded hits into touch and
 * damage, advances the base class, then lets the current state pick a heading, a forward request
 * and perhaps a target. Contacts arrive through handleHit, which leaves nothing but atomic flags
 * for the next update to take. Touching the target is found in several places (recorded hits,
 * handleCollision, the on-foot check) and spent in move, so the order within a frame matters.
 * Damage of most kinds ends in addDamage, which lets the ability component change the amount,
 * stores permanent deaths and can make the attacker the new target. Shocks, buffs, decals and
 * footsteps run after the state, on their own timers.
 */
#include "Game/Actors/Zombies/cActorZombie.h"

#include "Core/engine/cLogger.h"
#include "Core/math/RandomFraction.h"
#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Actors/Player/cCharacterController.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/cWeaponData.h"
#include "Game/Lightmap/cLightmapper.h"
#include "Game/Modes/cComponentGameMode.h"
#include "Game/Terrain/eGroundType.h"
#include "Game/World/cCollisionInfo.h"
#include "Game/World/cComponentZombieSpecAB.h"
#include "Game/World/cGameWorldApocalypse.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"

#include <BulletCollision/NarrowPhaseCollision/btManifoldPoint.h>

#include <cmath>
#include <cstdlib>

namespace
{
// Heading arithmetic is in radians; turn relies on these two to bring two angles within half a
// turn of each other.
constexpr float kPi = 3.1415925f;
constexpr float kTwoPi = 6.283185f;
constexpr float kIdleTurnSeconds = 2.0f;
// A wander lasts the minimum plus a random share of the range, so 1 to 4 s; an idle spell by the
// same rule lasts 3 to 8 s.
constexpr float kWanderMinSeconds = 1.0f;
constexpr float kWanderRangeSeconds = 3.0f;
constexpr float kIdleMinSeconds = 3.0f;
constexpr float kIdleRangeSeconds = 5.0f;
constexpr float kMaxVelocityBase = 2.8f;
constexpr float kMaxVelocityRange = 0.9f;
constexpr float kTurnSpeedBase = 1.8f;
constexpr float kTurnSpeedRange = 1.0f;
constexpr float kCollisionRadiusBase = 0.8f;
constexpr float kCollisionRadiusRange = 0.3f;
// Used against targetable actors of another side. It is far below the 0.8 to 1.1 kept from
// everything else, so a zombie can get right up to its victim.
constexpr float kCloseContactRadius = 0.1f;
constexpr float kPhysicsReachExtra = 0.1f;
constexpr float kOnFootTouchExtra = 0.1f; ///< Beyond both bounding radii.
constexpr float kTauntVolume = 1.0f;
constexpr const char* kWalkClip = "walk";
constexpr const char* kAttackClip = "attack";

/// Colours of the decals, as the lightmapper takes them.
constexpr unsigned kChampionColour = 16777215u; // white
constexpr unsigned kWarningColour = 4278190335u;
constexpr const char* kChampionDecal = "decal_champion";
constexpr const char* kWarningDecal = "decal_warning";

/// Into [0, 2 pi).
float wrapAngle(float angle)
{
    // fmod keeps the sign of its first argument, so a negative angle stays negative and needs one
    // more turn added: -1 gives -1, then about 5.283.
    float a = std::fmod(angle, kTwoPi);
    if (a < 0.0f)
        a += kTwoPi;
    return a;
}

// Serves the warning in setTextureVariance and nothing else; a count outside the list is reported,
// not refused.
bool isTextureVarianceKnown(int variants)
{
    switch (variants)
    {
    case 0:
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
        return true;
    default:
        return false;
    }
}

/// The horizontal squared distance.
float flatDistanceSquared(const Tovk::vec3& a, const Tovk::vec3& b)
{
    // Height is left out, so a goal point above or below the ground the zombie walks on can still
    // be reached.
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

float distanceSquared(const Tovk::vec3& a, const Tovk::vec3& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}
} // namespace

// Properties are bound to their getters and setters, so a value set by name passes through the
// same code as a direct call; a TextureVariance set this way is checked by setTextureVariance too.
void cActorZombie::registerClass()
{
    Tovk::cAttributes flagged;
    flagged.flags = Tovk::cAttributes::kActorBase;
    Tovk::cAttributes abilities;
    abilities.groupName = "SpecialAbilites";
    Tovk::cAttributes event;
    event.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorEvent;
    Reflect::begin();
    Reflect::property("HitDamage", &cActorZombie::getHitDamage, &cActorZombie::setHitDamage);
    Reflect::property("HitResistanceForce", &cActorZombie::getHitResistanceForce,
                      &cActorZombie::setHitResistanceForce);
    Reflect::property("AttackDamage", &cActorZombie::getAttackDamage, &cActorZombie::setAttackDamage);
    Reflect::property("TextureVariance", &cActorZombie::getTextureVariance,
                      &cActorZombie::setTextureVariance);
    Reflect::property("CoinsWorth", &cActorZombie::getCoinsWorth, &cActorZombie::setCoinsWorth);
    Reflect::property("ZombieType", &cActorZombie::getZombieType, &cActorZombie::setZombieType, false,
                      flagged);
    Reflect::property("DropsCoin", &cActorZombie::getDropsCoin, &cActorZombie::setDropsCoin);
    Reflect::property("PermaDeath", &cActorZombie::getPermaDeath, &cActorZombie::setPermaDeath);
    Reflect::property("ImBoss", &cActorZombie::getImBoss, &cActorZombie::setImBoss);
    Reflect::property("AttackInterval", &cActorZombie::getAttackInterval, &cActorZombie::setAttackInterval);
    Reflect::property("RespawnTime", &cActorZombie::getRespawnTime, &cActorZombie::setRespawnTime);
    Reflect::property("PortalID", &cActorZombie::getPortalID, &cActorZombie::setPortalID);
    Reflect::property("RagdollPhysicsFilename", &cActorZombie::getRagdollPhysicsFilename,
                      &cActorZombie::setRagdollPhysicsFilename);
    Reflect::property("LifeDrain", &cActorZombie::getLifeDrain, &cActorZombie::setLifeDrain, false,
                      abilities);
    Reflect::property("BloodLust", &cActorZombie::getBloodLust, &cActorZombie::setBloodLust, false,
                      abilities);
    Reflect::event<&cActorZombie::mDeathEvent>("Death", event);
}

cActorZombie::cActorZombie()
{
    mSideCode = eSideCode::Zombie;
    mHeading = Tovk::randomFraction() * kTwoPi;
    mWantedHeading = mHeading;
    mMaxVelocity = kMaxVelocityBase + Tovk::randomFraction() * kMaxVelocityRange;
    mTurnSpeed = kTurnSpeedBase + Tovk::randomFraction() * kTurnSpeedRange;
    mContactRadius = kCloseContactRadius;
    mCollisionRadius = kCollisionRadiusBase + Tovk::randomFraction() * kCollisionRadiusRange;
}

cActorZombie::~cActorZombie()
{
    // destroySpecAbility sets the pointer to null after freeing, so a zombie that went through
    // destroy deletes nothing here.
    delete mAbilities;
}

cGameWorldApocalypse* cActorZombie::gameWorld() const
{
    return gameplay();
}

cActorDestroyable* cActorZombie::getTarget() const
{
    return mTarget.get();
}

void cActorZombie::setTextureVariance(int variants)
{
    // The value is stored before the check, so an unlisted count still takes effect in create.
    mTextureVariance = variants;
    if (!isTextureVarianceKnown(variants))
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, "",
                                   "TextureVariance can only be 0,1,2,4,8,16");
}

// ---- life cycle ------------------------------------------------------------------------------------

void cActorZombie::create(Tovk::cGameWorld* world)
{
    // Read before the base create runs, so the rest of the method works with the flag as it stood
    // on entry.
    const bool firstCreate = mAnimFileChanged;
    cActorMovingVhc::create(world);
    cGameWorldApocalypse* game = gameWorld();

    if (hasModelNode())
    {
        mNode->setDynamicBatching(true);
        // Below 2 there is nothing to choose from, and the test also keeps a count of 0 out of the
        // modulo and the division. With 4 variants the offset is 0, 0.25, 0.5 or 0.75. It is drawn
        // on the first create alone, so a zombie created again keeps its look.
        if (firstCreate && mTextureVariance >= 2)
            mTextureOffset =
                static_cast<float>(lrand48() % mTextureVariance) / static_cast<float>(mTextureVariance);
        setInstanceParameters();
        if (firstCreate)
        {
            // The matrix is column-major: scaling rows 0 to 2 of the first three columns touches
            // elements 0-2, 4-6 and 8-10 and leaves the translation in 12-14 as it is.
            float matrix[16];
            btTransform(btQuaternion(btVector3(0.0f, 1.0f, 0.0f), mHeading),
                        btVector3(mPosition.x, mPosition.y, mPosition.z))
                .getOpenGLMatrix(matrix);
            for (int column = 0; column < 3; ++column)
                for (int row = 0; row < 3; ++row)
                    matrix[column * 4 + row] *= mScale;
            mNode->setTransformMatrix(matrix);
        }
        else
        {
            float matrix[16];
            mPhysicsTransform.getOpenGLMatrix(matrix);
            mNode->setTransformMatrix(matrix);
        }
    }
    // The centre of a boss's leash in updateAttack and the point it retreats to; a later create
    // does not move it.
    if (firstCreate)
        mSpawnPosition = mPosition;
    // A kinematic body is placed by the game and not pushed by the solver. recreatePhysics has to
    // repeat this, as a new body starts without it.
    if (mBody)
        mBody->setKinematic();
    // createDecal ignores a slot that is already filled, so creating the boss again does not add a
    // second marker.
    if (mImBoss && mPortalID != -1)
        createDecal(0, kChampionDecal, kChampionColour);

    if (firstCreate)
    {
        // A boss that starts with no health is marked here and does not reach the lookup of stored
        // deaths below, which is for ordinary zombies.
        if (mImBoss && mHealth == 0)
        {
            mSilentDeath = true;
        }
        else if (!mImBoss && mPermaDeath && world && !world->isEditorMode() && game &&
                 !game->isPlayedFromEditor() && cUserData::mSingleton &&
                 cUserData::mSingleton->isActorInSet(cUserData::mSingleton->getCurrentMap(), mUID))
        {
            // Killed on this map in an earlier drive: it vanishes at its first update, without effects.
            mSilentDeath = true;
            // Health 0 makes handleHit, squished and applyRecordedHits ignore the zombie from now
            // on. The node pointer is cleared with the delete, so nothing can reach the freed node
            // through it.
            mHealth = 0;
            delete mNode;
            mNode = nullptr;
        }
    }

    float factor = 1.0f;
    // The factor depends on the type: Exploding stays at 1, Basic, Armored and Boss take the
    // portal's multiplier times the world's sight multiplier, and the remaining types take the
    // portal's alone. With 1.5 and 0.8 a Basic zombie gets 1.2 and an Exploding one 1.
    if (game && mZombieType != eZombieType::Exploding)
        factor = game->getZombieSeeRadiusMultiplier2(mPortalID);
    if (game && (mZombieType == eZombieType::Basic || mZombieType == eZombieType::Armored ||
                 mZombieType == eZombieType::Boss))
        factor *= game->getZombieSightMultiplier();
    mSeeRadius *= factor;

    if (firstCreate && mRiseFromGround)
    {
        restartVerticalAnim();
        updateRenderNode();
    }
    // Abilities need a portal: with an id of -1 the two switches have no effect. Both bits may be
    // set at once, and the null test keeps a second create from replacing, and so leaking, the
    // component.
    if (mPortalID != -1 && (mLifeDrain || mBloodLust) && !mAbilities)
        mAbilities =
            new cComponentZombieSpecAB(this, (mLifeDrain ? cComponentZombieSpecAB::LifeDrain : 0) |
                                                 (mBloodLust ? cComponentZombieSpecAB::BloodLust : 0));
    // Without this the first footstep sample would measure the way from wherever the field pointed
    // before.
    mLastStepPosition = mPosition;
}

void cActorZombie::destroy()
{
    // After the base class has been torn down the component goes, then the decals; -1 clears both
    // slots.
    cActorMovingVhc::destroy();
    destroySpecAbility();
    destroyDecals(-1);
}

void cActorZombie::recreatePhysics()
{
    // The new body knows nothing of the old one's settings, so the collision filter and the
    // kinematic flag are set again. updatePhysicsLOD comes through here each time the zombie needs
    // a body again.
    cActorDestroyable::recreatePhysics();
    if (mBody)
    {
        setCollisionFiltering();
        mBody->setKinematic();
    }
}

// ---- the frame -------------------------------------------------------------------------------------

void cActorZombie::update(float dt)
{
    // The states, timers and effects run on time scaled by mTimeScale; the footsteps at the end
    // take the plain dt.
    const float sdt = dt * mTimeScale;
    // Has to come before the states: it may set mTouchingTarget, which move reads later in this
    // same frame and which is cleared after that.
    applyRecordedHits();

    if (cGameWorldFreeRoam* freeRoam = this->freeRoam(); freeRoam && !freeRoam->isEditorMode())
    {
        const bool countdown = cComponentGameMode::isCountingDown(freeRoam);
        const int playState = freeRoam->getPlayState();
        const bool stopped = playState == ePlayState::PreStart || playState == ePlayState::MissionComplete ||
                             playState == ePlayState::Wrecked || playState == ePlayState::MissionFailed ||
                             playState == ePlayState::Garage;
        // Play states that are neither listed as stopped nor Running leave mPassive as it was,
        // unless a countdown is on.
        if (stopped || countdown)
        {
            // The test keeps setPassive to the moment of change, so the target and queue are not
            // cleared again in each stopped frame.
            if (!mPassive)
                setPassive(true);
        }
        else if (playState == ePlayState::Running)
        {
            mPassive = false;
        }
    }

    cActorMovingVhc::update(sdt);

    switch (mState)
    {
    case eZombieState::Idle:
        updateIdle(sdt);
        break;
    case eZombieState::Wander:
        updateWander(sdt);
        break;
    case eZombieState::Attack:
        updateAttack(sdt);
        break;
    case eZombieState::AttackSpecial:
        updateAttackSpecial(sdt);
        break;
    case eZombieState::Hiking:
        updateHiking(sdt);
        break;
    case eZombieState::Ability:
        // The component runs this state entirely; without one the zombie does nothing in it.
        if (mAbilities)
            mAbilities->updateSpecialAbilities(sdt, mWorld);
        break;
    case eZombieState::Retreating:
        updateRetreating(sdt);
        break;
    default:
        break;
    }
    cGameWorldApocalypse* game = gameWorld();
    // Once the player has stepped out, the empty vehicle is no longer worth attacking.
    // checkForEnemy skips the same vehicle, so the zombie does not pick it again in the next
    // frame. Other targets are kept.
    if ((mState == eZombieState::Attack || mState == eZombieState::AttackSpecial) && game &&
        game->getPlayerOnFoot())
    {
        const cActorDestroyable* vehicle = game->getPlayerVehicle(0);
        if (vehicle && mTarget.get() == vehicle)
        {
            mTarget = nullptr;
            mAnimQueue.clear();
            mState = eZombieState::Idle;
            mForwardRequest = false;
            return;
        }
    }

    updateDecals();
    if (hasModelNode())
    {
        // addDamage sets the flash to its full value; it fades at a constant rate and is held at
        // 0, then goes to the node with the other instance values.
        mHitFlash = std::max(0.0f, mHitFlash - kHitFlashFade * sdt);
        setInstanceParameters();
    }

    // Cleared after the state has used it, so a touch has to be found anew for the next frame. The
    // on-foot check below therefore counts for the next frame's move, not this one's.
    mTouchingTarget = false;
    // The player on foot counts as touched within both bounding radii, whatever the physics reported.
    if (game)
        if (const cCharacterController* onFoot = game->getPlayerOnFoot(); onFoot && mTarget.get() == onFoot)
        {
            // Both sides are compared squared, which saves the root. Radii of 0.5 and 0.4 give a
            // reach of 1.0, so the player counts as touched at less than 1 unit.
            const float reach = mRadius + onFoot->getRadius() + kOnFootTouchExtra;
            mTouchingTarget = distanceSquared(onFoot->getPosition(), mPosition) < reach * reach;
        }

    updateZipZap(sdt);
    updateSpecAbility(sdt);
    updateBuffs(sdt);
    handleWalkSound(dt);
}

void cActorZombie::setInstanceParameters()
{
    // Needed after a change of flash or texture offset, since the node holds its own instance
    // values and does not read these fields.
    if (hasModelNode())
        mNode->setInstanceParam(mHitFlash, mSunShadowFactor, 0.0f, mTextureOffset);
}

void cActorZombie::setPassive(bool passive)
{
    // A zombie without a target keeps its state: a hiker stays a hiker and is held in place by
    // updateHiking, which asks to walk only when not passive.
    mPassive = passive;
    if (passive && mTarget.get())
    {
        mState = eZombieState::Idle;
        mAnimQueue.clear();
        mForwardRequest = false;
        mTarget = nullptr;
    }
}

void cActorZombie::setIdleState()
{
    // mStateTimer is left alone, so a zombie whose timer has already run out goes wandering in its
    // next idle update, unless it finds a target first.
    mState = eZombieState::Idle;
    mAnimQueue.clear();
    mForwardRequest = false;
    mTarget = nullptr;
}

// ---- states ----------------------------------------------------------------------------------------

void cActorZombie::updateIdle(float dt)
{
    // This may switch the state to Attack in the middle of the method. The rest still runs, and
    // the target test further down stops the timer from turning that Attack into Wander.
    checkForEnemy(dt);
    mIdleTurnTimer -= dt;
    // A new random heading every 2 s makes a standing zombie look about; turn moves towards it at
    // the zombie's own turning speed.
    if (mIdleTurnTimer <= 0.0f)
    {
        mWantedHeading = Tovk::randomFraction() * kTwoPi;
        mIdleTurnTimer = kIdleTurnSeconds;
    }
    turn(dt);
    mStateTimer -= dt;
    if (mStateTimer <= 0.0f && !mTarget.get())
    {
        mState = eZombieState::Wander;
        mStateTimer = kWanderMinSeconds + Tovk::randomFraction() * kWanderRangeSeconds;
        idleWalk();
    }
}

void cActorZombie::idleWalk()
{
    mAnimQueue.clear();
    mAnimQueue.play(kWalkClip, cAnimationQueue::kForever);
}

void cActorZombie::updateWander(float dt)
{
    turn(dt);
    mForwardRequest = true;
    mStateTimer -= dt;
    if (mStateTimer <= 0.0f)
    {
        mState = eZombieState::Idle;
        mForwardRequest = false;
        mStateTimer = kIdleMinSeconds + Tovk::randomFraction() * kIdleRangeSeconds;
        mAnimQueue.clear();
    }
    // Runs last so that a target found now wins over the Idle that the timer may just have set.
    checkForEnemy(dt);
}

void cActorZombie::turn(float dt)
{
    // Both angles are brought into [0, 2 pi), then the wanted one is shifted by a full turn if it
    // lies more than pi away, which makes the turn take the short way. From 6.0 to 0.2 the goal
    // becomes about 6.483, a turn of 0.483 up instead of 5.8 down.
    const float a = wrapAngle(mHeading);
    float b = wrapAngle(mWantedHeading);
    if (b > a + kPi)
        b -= kTwoPi;
    if (b < a - kPi)
        b += kTwoPi;
    const float step = mTurnSpeed * dt;
    // The step is cut off at the goal, so the heading lands on it and does not swing around it.
    // The result may lie outside [0, 2 pi); the next call wraps it.
    if (b > a)
        mHeading = (a + step >= b) ? b : a + step;
    else
        mHeading = (a - step <= b) ? b : a - step;
}

void cActorZombie::lookAtTheTarget(float dt)
{
    const cActorDestroyable* target = mTarget.get();
    if (!target)
        return;
    const btVector3 origin = mPhysicsTransform.getOrigin();
    const Tovk::vec3 p = target->getPosition();
    // With x first and z second, heading 0 looks along +z and pi/2 along +x, which matches a
    // rotation about the y axis. The result may be negative; turn wraps it.
    mWantedHeading = std::atan2(p.x - origin.x(), p.z - origin.z());
    turn(dt);
}

void cActorZombie::checkForEnemy(float)
{
    // A zombie that has a target does not look for another, so the current one stays until a state
    // or the world drops it.
    if (mPassive || (mWorld && mWorld->isEditorMode()) || mTarget.get())
        return;
    auto* hmap = heightmap();
    if (!hmap)
        return;
    cGameWorldApocalypse* game = gameWorld();
    // Set only while the player is on foot; with the player driving, the vehicle is a candidate
    // like the rest.
    const cActorDestroyable* emptyVehicle =
        (game && game->getPlayerOnFoot()) ? static_cast<const cActorDestroyable*>(game->getPlayerVehicle(0))
                                          : nullptr;
    // Every candidate in sight repeats the steps, so the last one in the list becomes the target.
    for (cActorDestroyable* candidate : hmap->mSide1Destroyables)
    {
        if (!candidate || !candidate->getTargetable() || candidate == this)
            continue;
        if (emptyVehicle && candidate == emptyVehicle)
            continue;
        if (distanceSquared(candidate->getPosition(), mPosition) < mSeeRadius * mSeeRadius)
        {
            // Must come before the state changes: walkToPlayer returns at once in Attack. For the
            // same reason a second candidate in the same loop does not restart the walk clip.
            walkToPlayer();
            mState = eZombieState::Attack;
            mTarget = candidate;
            taunt();
        }
    }
}

void cActorZombie::walkToPlayer()
{
    if (mState == eZombieState::Attack)
        return;
    mAnimQueue.clear();
    mAnimQueue.play(kWalkClip, cAnimationQueue::kForever);
    // Moves the fresh clip on by a random amount, so zombies that start walking together do not
    // step in unison.
    mAnimQueue.update(Tovk::randomFraction());
}

bool cActorZombie::updateAttack(float dt)
{
    // The leash is tested before the target, so a boss of a challenge breaks off even in
    // mid-attack once it is too far from where it first spawned. This is the one path that returns
    // false; the caller then has a Retreating zombie.
    if (mImBoss && mPortalID != -1 && distanceSquared(mPosition, mSpawnPosition) > kBossLeashSquared)
    {
        startRetreat(mSpawnPosition);
        return false;
    }
    if (const cActorDestroyable* target = mTarget.get())
    {
        const btVector3 origin = mPhysicsTransform.getOrigin();
        const Tovk::vec3 p = target->getPosition();
        mWantedHeading = std::atan2(p.x - origin.x(), p.z - origin.z());
        cGameWorldApocalypse* game = gameWorld();
        if (game && game->isFleeOn())
        {
            // Fleeing works near the target only; farther out the zombie still heads for it even
            // while fleeing is on.
            if (distanceSquared(p, mPosition) < kFleeDistanceSquared)
            {
                mMaxSpeedFactor = kFleeSpeedFactor;
                // The opposite direction, wrapped and then shifted to within pi of the current
                // heading. A target at heading 1.0 gives 1.0 - pi, about -2.142, which wraps to
                // about 4.142.
                float away = wrapAngle(mWantedHeading - kPi);
                if (away > mHeading + kPi)
                    away -= kTwoPi;
                if (away < mHeading - kPi)
                    away += kTwoPi;
                mWantedHeading = away;
            }
        }
        else
        {
            mMaxSpeedFactor = 1.0f;
        }
        // Turning first means the zombie keeps facing its target while move decides whether it
        // walks or strikes.
        turn(dt);
        move(dt);
        return true;
    }
    // Reached when the target is gone. mHiking stays set through a fight, so an interrupted hiker
    // goes back to its goal point and others go idle; updateHiking asks for the forward movement
    // again in its next run.
    mAnimQueue.clear();
    if (mHiking)
    {
        mState = eZombieState::Hiking;
        mAnimQueue.play(kWalkClip, cAnimationQueue::kForever);
    }
    else
    {
        mState = eZombieState::Idle;
    }
    mForwardRequest = false;
    return true;
}

void cActorZombie::move(float dt)
{
    if (!mTarget.get())
        return;
    if (mTouchingTarget)
    {
        // In the special attack the zombie keeps pressing forward through the contact; in other
        // states it stops to strike.
        if (mState != eZombieState::AttackSpecial)
            mForwardRequest = false;
        // The cooldown runs only during contact, so a target that breaks away and returns finds it
        // where it stopped.
        mAttackCooldown -= dt;
        if (mAttackCooldown <= 0.0f)
            attack();
    }
    else
    {
        mForwardRequest = !mBlockedAhead;
    }
}

void cActorZombie::attack()
{
    // Restarted before the target is looked up, so the interval holds for a strike that finds
    // nobody as well.
    mAttackCooldown = mAttackInterval;
    cActorDestroyable* target = mTarget.get();
    if (!target)
        return;
    if (cGameWorldApocalypse* game = gameWorld())
        game->addDamage(target, this, getDamage(), mPosition, false);
    mAnimQueue.clear();
    // One attack clip, then walking without end, so the queue needs no further care when the
    // strike is over.
    mAnimQueue.play(kAttackClip, 1).play(kWalkClip, cAnimationQueue::kForever);
}

void cActorZombie::taunt()
{
    if (Tovk::randomFraction() < kTauntChance && cSoundMgr::mSingleton)
        cSoundMgr::mSingleton->playSound(eSoundTypes::ZombieGrowl, mPosition, kTauntVolume);
}

int cActorZombie::getDamage() const
{
    // The product is cut to a whole number, so a fraction of a point is lost.
    if (mBuffs & eZombieBuff::BloodLust)
        return static_cast<int>(static_cast<float>(mAttackDamage) * kBloodLustDamage);
    return mAttackDamage;
}

void cActorZombie::setTargetBrain(cActorDestroyable* actor)
{
    // With no actor given, an attacking zombie lets go of its target even while passive. Both
    // sides of the next comparison are then null and the method ends there.
    if (!actor && mTarget.get() && (mState == eZombieState::Attack || mState == eZombieState::AttackSpecial))
    {
        mAnimQueue.clear();
        mState = eZombieState::Idle;
        mTarget = nullptr;
    }
    // A passive zombie accepts no new target, and naming the present one again does not restart
    // its animation.
    if (mPassive || actor == mTarget.get())
        return;
    if (mState != eZombieState::Attack)
    {
        mAnimQueue.clear();
        mAnimQueue.play(kWalkClip, cAnimationQueue::kForever);
    }
    mState = eZombieState::Attack;
    mTarget = actor;
}

void cActorZombie::startHiking(const Tovk::vec3& point)
{
    // No animation starts here: mRestartWalk tells the first updateHiking to do it. mHiking
    // outlasts a change to Attack and lets updateAttack return to the hike.
    mGoalPoint = point;
    mState = eZombieState::Hiking;
    mHiking = true;
    mRestartWalk = true;
}

void cActorZombie::updateHiking(float dt)
{
    if (mRestartWalk)
    {
        mRestartWalk = false;
        mAnimQueue.clear();
        mAnimQueue.play(kWalkClip, cAnimationQueue::kForever);
        mAnimQueue.update(Tovk::randomFraction());
    }
    checkForEnemy(dt);
    const btVector3 origin = mPhysicsTransform.getOrigin();
    mWantedHeading = std::atan2(mGoalPoint.x - origin.x(), mGoalPoint.z - origin.z());
    turn(dt);
    if (flatDistanceSquared(mPosition, mGoalPoint) < kArrivalSquared)
    {
        mHiking = false;
        mForwardRequest = false;
        mState = eZombieState::Idle;
        mAnimQueue.clear();
    }
    else
    {
        // A passive hiker goes on turning towards its goal but does not walk.
        mForwardRequest = !mPassive;
    }
}

// The target has to be dropped, as checkForEnemy does not search while there is one. The goal
// point is shared with hiking.
void cActorZombie::startRetreat(const Tovk::vec3& point)
{
    mAnimQueue.clear();
    mForwardRequest = false;
    mTarget = nullptr;
    mGoalPoint = point;
    mRestartWalk = true;
    mState = eZombieState::Retreating;
    mRetreatTimer = kRetreatSeconds;
}

void cActorZombie::updateRetreating(float dt)
{
    mRetreatTimer -= dt;
    // Enemies are ignored until the time left falls to this value. Otherwise a boss at the end of
    // its leash would take up the same target again at once and never get home.
    if (mRetreatTimer <= kRetreatDeafSeconds)
    {
        checkForEnemy(dt);
        // checkForEnemy has already set Attack, so leave before the code below overwrites the
        // heading and the forward request.
        if (mTarget.get())
        {
            mRestartWalk = false;
            return;
        }
        // The retreat ends by time as well as by arrival, so a zombie that cannot reach the point
        // does not walk against an obstacle for good.
        if (mRetreatTimer <= 0.0f)
        {
            setIdleState();
            mRestartWalk = false;
            return;
        }
    }
    if (mRestartWalk)
    {
        mRestartWalk = false;
        mAnimQueue.clear();
        mAnimQueue.play(kWalkClip, cAnimationQueue::kForever);
        mAnimQueue.update(Tovk::randomFraction());
    }
    const btVector3 origin = mPhysicsTransform.getOrigin();
    mWantedHeading = std::atan2(mGoalPoint.x - origin.x(), mGoalPoint.z - origin.z());
    turn(dt);
    if (flatDistanceSquared(mPosition, mGoalPoint) < kArrivalSquared)
    {
        mForwardRequest = false;
        mAnimQueue.clear();
        setIdleState();
    }
    else
    {
        mForwardRequest = !mPassive;
    }
}

// ---- damage and death ------------------------------------------------------------------------------

void cActorZombie::handleHit(cCollisionInfo& info, Tovk::cActor* other)
{
    // Hits are only noted here; applyRecordedHits turns them into touches and damage at the start
    // of the next update. Actors that cannot be destroyed and hits on a dead zombie leave no
    // trace.
    cActorDestroyable* destroyable = Tovk::dyn_cast<cActorDestroyable>(other);
    if (!destroyable || mHealth < 1)
        return;
    const bool isTarget = destroyable == mTarget.get();
    // Relaxed order is enough, as the flag stands for itself and publishes no other data. Several
    // contacts before the next update merge into one.
    if (isTarget)
        mHitTouchedTarget.store(true, std::memory_order_relaxed);
    // Without a contact point the impulse counts as 0, so the hit can still register as a touch of
    // the target.
    const float impulse = info.mPoint ? info.mPoint->getAppliedImpulse() : 0.0f;
    if (destroyable->getSideCode() == eSideCode::PlayerVehicle)
    {
        const auto* vehicle = Tovk::dyn_cast<cActorVehicle>(destroyable);
        // Each vehicle brings its own threshold; the constant serves an actor on the vehicle side
        // that is not a cActorVehicle.
        const float threshold = vehicle ? vehicle->getRunOverImpulse() : kVehicleImpulse;
        if (impulse > threshold)
            mHitByVehicle.store(true, std::memory_order_relaxed);
    }
    else if (impulse > kPropImpulse && !isTarget)
    {
        // The target is left out, so a zombie pressing against its own victim is not hurt by that
        // contact.
        mHitHard.store(true, std::memory_order_relaxed);
    }
}

void cActorZombie::applyRecordedHits()
{
    // Most frames record nothing: a flag is read first and exchanged only when set, as each exchange
    // is a locked write that waits for the stores before it. A hit recorded after the read is taken in
    // the next frame, as one recorded after the exchange would be.
    const auto take = [](std::atomic<bool>& flag)
    { return flag.load(std::memory_order_relaxed) && flag.exchange(false, std::memory_order_relaxed); };
    // All three flags are taken before the health test, so hits on a dead zombie are used up and
    // do not wait for a later frame.
    const bool touched = take(mHitTouchedTarget);
    const bool byVehicle = take(mHitByVehicle);
    const bool hard = take(mHitHard);
    if (mHealth < 1)
        return;
    if (touched)
    {
        mTouchingTarget = true;
        if (mState == eZombieState::AttackSpecial)
            onHitWhileAttackSpecial();
    }
    int bonus = 0;
    if (byVehicle && mState != eZombieState::AttackSpecial)
    {
        // Set before the damage, because a death passes this flag on to the world through
        // imDestroyed.
        mKilledByVehicle = true;
        addDamage(mCollisionDamage, Tovk::vec3(0.0f, 0.0f, 0.0f), nullptr, bonus);
    }
    if (hard)
        addDamage(mCollisionDamage, Tovk::vec3(0.0f, 0.0f, 0.0f), nullptr, bonus);
}

// The component may change the amount and the bonus before the base class applies them, and
// healthChanged comes after as it reads the new health. A zombie with no target turns on whoever
// hurt it, even beyond its sight; damage without a source, such as a fall, wakes nobody.
int cActorZombie::addDamage(int amount, Tovk::vec3 position, cActorDestroyable* source, int& bonus)
{
    mHitFlash = kHitFlash;
    if (mAbilities)
        amount = mAbilities->getDamage(amount, position, source, bonus);
    const int dealt = cActorDestroyable::addDamage(amount, position, source, bonus);
    healthChanged();
    if (!mTarget.get() && source)
    {
        // As in checkForEnemy, the walk has to start before the state becomes Attack.
        walkToPlayer();
        mState = eZombieState::Attack;
        mTarget = source;
        taunt();
    }
    return dealt;
}

void cActorZombie::inExplosionArea(Tovk::vec3 centre, float radius, float distance, float force, int damage,
                                   bool flag)
{
    // Compared before the damage is dealt, while mHealth is still the old value. The record is
    // kept for a blast that is at least as strong as the health left; a weaker one leaves none.
    if (damage >= mHealth)
    {
        mExplosionRecord = std::make_unique<sExplosionRecord>();
        mExplosionRecord->mCentre = centre;
        mExplosionRecord->mDistance = distance;
        mExplosionRecord->mForce = force;
        mExplosionRecord->mRadius = radius;
        mExplosionRecord->mFlag = flag;
    }
    cGameWorldApocalypse* game = gameWorld();
    int bonus = 0;
    // The first player vehicle is named as the source, so a zombie that had no target goes after
    // it when a blast hits.
    addDamage(damage, Tovk::vec3(0.0f, 0.0f, 0.0f), game ? game->getPlayerVehicle(0) : nullptr, bonus);
}

void cActorZombie::healthChanged()
{
    cGameWorldApocalypse* game = gameWorld();
    // The death is stored under the map and the zombie's id, the same pair that create looks up to
    // keep it from coming back. Bosses, zombies without permanent death and drives started from
    // the editor store nothing.
    if (!game || mImBoss || !mPermaDeath || mHealth != 0 || game->isPlayedFromEditor() ||
        !cUserData::mSingleton)
        return;
    cUserData::mSingleton->addActorToSet(cUserData::mSingleton->getCurrentMap(), mUID);
}

void cActorZombie::squished()
{
    if (mHealth <= 0)
        return;
    // Raised ahead of the damage, as imDestroyed hands it to the world. The test above keeps a
    // corpse from being marked afterwards.
    mSquishedFlag = true;
    int bonus = 0;
    addDamage(kDefaultCollisionDamage, Tovk::vec3(0.0f, 0.0f, 0.0f), nullptr, bonus);
}

void cActorZombie::fallDamage()
{
    int bonus = 0;
    // One point more than the health left, whatever that is, and no source, so no one is blamed
    // for the fall.
    addDamage(mHealth + 1, Tovk::vec3(0.0f, 0.0f, 0.0f), nullptr, bonus);
}

void cActorZombie::imDestroyed()
{
    // Tells the world how the zombie died, run over or squished, and then raises the scripted
    // event; the event is raised even without a gameplay world.
    if (cGameWorldApocalypse* game = gameWorld())
    {
        game->destroyableDestroyed(this);
        game->zombieDied(this, mKilledByVehicle, mSquishedFlag, true);
    }
    mDeathEvent.raise(mWorld);
}

void cActorZombie::imDestroyedVirtual()
{
    // Differs from imDestroyed in what the world hears: the kill is reported by type through
    // onKilled, without the vehicle and squish flags.
    if (cGameWorldApocalypse* game = gameWorld())
    {
        game->destroyableDestroyed(this);
        game->onKilled(mZombieType, false);
    }
    mDeathEvent.raise(mWorld);
}

// ---- collision -------------------------------------------------------------------------------------

void cActorZombie::handleCollision(float dt)
{
    if (!mWorld || mWorld->isEditorMode())
        return;
    // Valid for one pass; move reads it to hold back a zombie that is not touching its target.
    mBlockedAhead = false;
    btVector3 origin = mPhysicsTransform.getOrigin();
    Tovk::vec3 p(origin.x(), origin.y(), origin.z());
    auto* hmap = heightmap();
    if (!hmap)
        return;
    const cActorDestroyable* target = mTarget.get();

    // Zombies are pushed apart first and the areas come after, so a crowd cannot leave a zombie
    // inside a wall: the areas have the last word on the position.
    pushZombiesApart(*hmap, p, target);

    const auto collideWith = [&](const sNonWalkableArea& area)
    {
        cActorDestroyable* actor = area.mActor;
        if (!actor || actor == this)
            return;
        // Targetable actors of another side get the small contact radius, which lets the zombie
        // come close enough to strike; other obstacles get its own wider one.
        const float radius =
            (actor->getTargetable() && actor->getSide() != mSide) ? mContactRadius : mCollisionRadius;
        const Tovk::vec3 rectMin(area.mMinX, 0.0f, area.mMinZ);
        const Tovk::vec3 rectMax(area.mMaxX, 0.0f, area.mMaxZ);
        bool moved = false;
        const int code = actor->getSideCode();
        // For colliders and the player's vehicle the zombie's own setting chooses between the
        // turned box and the upright rectangle; for other actors the area decides.
        if (code == eSideCode::Collider || code == eSideCode::PlayerVehicle)
            moved = mOrientedCollision ? collideToObb(dt, p, radius, actor)
                                       : collideToAABB(dt, p, radius, rectMin, rectMax);
        else
            moved = area.mOriented ? collideToObb(dt, p, radius, actor)
                                   : collideToAABB(dt, p, radius, rectMin, rectMax);
        // Being pushed out of the target is what counts as touching it here.
        if (moved && actor == target)
            mTouchingTarget = true;
    };
    // The grid yields what lies near the zombie; large areas are kept in a separate list and are
    // tested wherever it stands.
    hmap->forEachNonWalkableAreaNear(p.x, p.z, collideWith);
    for (const sNonWalkableArea& area : hmap->mLargeNonWalkableAreas)
        collideWith(area);

    // The pushes worked on a copy; the transform changes once, after the last of them.
    mPhysicsTransform.setOrigin(btVector3(p.x, p.y, p.z));
}

void cActorZombie::pushZombiesApart(const cGameWorldHmap& hmap, Tovk::vec3& p,
                                    const cActorDestroyable* target)
{
    // In a crowd each walker reads dozens of others that lie all over memory, one after another. The
    // grid's entries are taken a batch at a time and the lines each push reads are fetched for the
    // whole batch at once; the pushes then run in the grid's order, as each moves the next one's input.
    // Pushing another zombie moves it, but the grid stays as it is until the next purge.
    Tovk::cActor* batch[kPushBatch];
    int count = 0;
    const auto pushBatch = [&]()
    {
        cActorZombie* others[kPushBatch];
        int zombies = 0;
        for (int i = 0; i < count; ++i)
        {
            // The cast has to read the actor itself, which is why its line was fetched when it
            // entered the batch. Fetching is only a hint and does not change the result.
            auto* other = Tovk::dyn_cast<cActorZombie>(batch[i]);
            if (!other || other == this)
                continue;
            __builtin_prefetch(&other->mPosition);
            __builtin_prefetch(&other->mCollisionRadius);
            others[zombies++] = other;
        }
        // The push stands first in the condition on purpose: && would skip it for everyone but the
        // target if the two tests changed places.
        for (int i = 0; i < zombies; ++i)
            if (collideToCircle(p, mCollisionRadius, others[i], others[i]->mCollisionRadius) &&
                others[i] == target)
                mTouchingTarget = true;
        count = 0;
    };
    hmap.forEachZombieNear(p.x, p.z,
                           [&](Tovk::cActor* actor)
                           {
                               __builtin_prefetch(actor);
                               batch[count++] = actor;
                               // Emptied as soon as it is full, so the next actor cannot be
                               // written past the end of the array.
                               if (count == kPushBatch)
                                   pushBatch();
                           });
    // The last, partly filled batch; with a count of 0 both loops do nothing.
    pushBatch();
}

void cActorZombie::updatePhysicsLOD(float)
{
    cGameWorldApocalypse* game = gameWorld();
    if (!game || game->isEditorMode())
        return;
    const auto withinReach = [&](const Tovk::vec3& at, float radius)
    {
        const float reach = mContactRadius * mContactRadius + radius * radius + kPhysicsReachExtra;
        return flatDistanceSquared(at, mPosition) < reach;
    };
    // A player on foot keeps the body in place at any distance. While driving, the zombie needs
    // one only near a player vehicle or another moving destroyable.
    bool needed = game->getPlayerOnFoot() != nullptr;
    for (cActorVehicle* vehicle : game->getPlayerVehicles())
    {
        if (needed)
            break;
        if (!vehicle || !vehicle->hasModelNode())
            continue;
        // Elements 12 to 14 of the node's absolute matrix are its translation, so the test uses
        // the place where the vehicle is drawn.
        const float* absolute = nullptr;
        vehicle->getNode()->getTransformMatrices(nullptr, &absolute);
        if (absolute &&
            withinReach(Tovk::vec3(absolute[12], absolute[13], absolute[14]), vehicle->getRadius()))
            needed = true;
    }
    for (const Tovk::weak_ptr<cActorDestroyable>& entry : game->getMovingDestroyables())
    {
        if (needed)
            break;
        // The list holds weak pointers, so an actor that is gone reads as null and is passed over.
        // The zombie may be in the list itself and must not keep its own body alive.
        const cActorDestroyable* actor = entry.get();
        if (actor && actor != this && withinReach(actor->getPosition(), actor->getRadius()))
            needed = true;
    }
    // Acts on a change alone: a body that is still needed is not rebuilt, and a missing one is not
    // removed again.
    if (needed && !mBody)
        recreatePhysics();
    else if (!needed && mBody)
        removePhysics();
}

// ---- status effects --------------------------------------------------------------------------------

void cActorZombie::addBuff(int bits, float seconds)
{
    mBuffs |= bits;
    // The decal and the timer belong to a call with exactly this bit. Other bits stay set until
    // remBuff or destroySpecAbility clears them.
    if (bits == eZombieBuff::BloodLust)
    {
        createDecal(1, kWarningDecal, kWarningColour);
        mBuffTimers.push_back(sBuffData{bits, seconds});
    }
}

void cActorZombie::remBuff(int bits)
{
    mBuffs &= ~bits;
    if (bits == eZombieBuff::BloodLust)
        destroyDecals(1);
}

void cActorZombie::updateBuffs(float dt)
{
    for (size_t i = 0; i < mBuffTimers.size();)
    {
        mBuffTimers[i].mTimeLeft -= dt;
        if (mBuffTimers[i].mTimeLeft <= 0.0f)
        {
            // Copied before the erase, which destroys the entry. The index stays put, since the
            // next timer has moved into its place.
            const int bits = mBuffTimers[i].mBits;
            mBuffTimers.erase(mBuffTimers.begin() + static_cast<std::ptrdiff_t>(i));
            remBuff(bits);
        }
        else
        {
            ++i;
        }
    }
}

void cActorZombie::createDecal(int slot, const char* name, unsigned colour)
{
    if (slot != 0 && slot != 1)
        return;
    // Slot 0 is the marker on the ground, slot 1 the one above the head. A filled slot is left
    // alone, and without a lightmapper the id stays -1, so a later call can try again.
    int& id = slot == 0 ? mGroundDecalId : mBuffDecalId;
    if (id != -1 || !cLightmapper::mSingleton)
        return;
    id = cLightmapper::mSingleton->createDecal(name, colour);
}

void cActorZombie::destroyDecals(int which)
{
    cLightmapper* lightmapper = cLightmapper::mSingleton;
    // -1 stands for both slots. The id is reset even when the lightmapper has already gone, so it
    // is never used again.
    if ((which == 0 || which == -1) && mGroundDecalId != -1)
    {
        if (lightmapper)
            lightmapper->destroyDecal(mGroundDecalId);
        mGroundDecalId = -1;
    }
    if ((which == 1 || which == -1) && mBuffDecalId != -1)
    {
        if (lightmapper)
            lightmapper->destroyDecal(mBuffDecalId);
        mBuffDecalId = -1;
    }
}

void cActorZombie::updateDecals()
{
    cLightmapper* lightmapper = cLightmapper::mSingleton;
    const Tovk::vec3 along(1.0f, 0.0f, 0.0f);
    if (mGroundDecalId != -1 && lightmapper)
    {
        auto* hmap = heightmap();
        // The marker lies on the ground below the zombie; without a height map it falls back to
        // the zombie's own height.
        const float ground = hmap ? hmap->getGroundHeight(mPosition.x, mPosition.z) : mPosition.y;
        lightmapper->updateDecal(mGroundDecalId, Tovk::vec3(mPosition.x, ground, mPosition.z), along, 1.0f);
        // A per-kind table could take the marker off ordinary zombies nobody listens to, but the world
        // keeps none: only a challenge's boss wears a marker, and a boss always keeps it.
    }
    if (mBuffDecalId != -1 && lightmapper)
    {
        // Raised by the box height, and both the decal and its sprite have to be moved to the same
        // point.
        const Tovk::vec3 above(mPosition.x, mPosition.y + mBoxSize.y, mPosition.z);
        lightmapper->updateDecal(mBuffDecalId, above, along, 1.0f);
        lightmapper->updateDecalSprite(mBuffDecalId, above, 1.0f);
    }
}

void cActorZombie::restartVerticalAnim()
{
    mSinkOffset = -mBoxSize.y;
}

bool cActorZombie::isSpecAbilityActivated(int bits) const
{
    return mAbilities && mAbilities->isSpecAbilityActivated(bits);
}

void cActorZombie::destroySpecAbility()
{
    if (!mAbilities)
        return;
    // The component cleans up before it is deleted. With the buffs at 0, getDamage returns to the
    // plain attack damage.
    mAbilities->destroy();
    delete mAbilities;
    mAbilities = nullptr;
    mBuffs = 0;
}

void cActorZombie::updateSpecAbility(float dt)
{
    if (mAbilities)
        mAbilities->update(dt, mWorld, mState);
}

void cActorZombie::startShock(int damage, int level, float seconds)
{
    // Generation 0 marks the zombie struck first; those reached by a jump carry higher numbers.
    // Time and duration start equal, and their difference later tells how long the shock has run.
    mShockLevel = level;
    mShockGeneration = 0;
    mShockTime = seconds;
    mShockDuration = seconds;
    mShockDamage = damage;
}

int cActorZombie::maxShockJumps() const
{
    const cWeaponData* tesla =
        cGameData::mSingleton ? cGameData::mSingleton->getWeaponByID(kTeslaWeaponId) : nullptr;
    if (!tesla)
        return kDefaultShockJumps;
    const int chainMin = tesla->mUpgrade.mZapChain[0];
    const int chainMax = tesla->mUpgrade.mZapChain[1];
    const int levels = tesla->getLevelCount();
    if (levels < 2)
        return chainMin;
    // Linear between the two ends, with levels counted from 0. A chain of 2 to 6 over 5 levels
    // gives 2 + 2/4 * 4 = 4 jumps at level 2 and 6 at level 4. Fractions are cut off, and fewer
    // than 2 levels returned earlier because the divisor would be 0.
    return static_cast<int>(static_cast<float>(chainMin) + static_cast<float>(mShockLevel) /
                                                               static_cast<float>(levels - 1) *
                                                               static_cast<float>(chainMax - chainMin));
}

void cActorZombie::updateZipZap(float dt)
{
    cGameWorldApocalypse* game = gameWorld();
    if (mShockTime <= 0.0f || !game)
        return;
    // A shock without a duration would divide by 0: it deals its whole damage in its first frame and
    // ends there, instead of dealing it again every frame it is left running.
    const bool instant = mShockDuration <= 0.0f;
    if (instant)
        mShockAccumulator += static_cast<float>(mShockDamage);
    else
        mShockAccumulator += dt * (static_cast<float>(mShockDamage) / mShockDuration);
    // Damage is dealt in whole points and the rest is carried over. 8 points over 2 s at 0.125 s a
    // frame add 0.5 each time, so one point falls every second frame.
    const float whole = std::floor(mShockAccumulator);
    if (whole >= 1.0f)
    {
        mShockAccumulator -= whole;
        Tovk::vec3 from = mPosition;
        if (cActorVehicle* vehicle = game->getPlayerVehicle(0))
            from = vehicle->getPosition();
        // Goes through the explosion path, so a shock that kills leaves an explosion record
        // centred on the player's vehicle, or on the zombie itself without one.
        inExplosionArea(from, kShockBlastRadius, kShockBlastDistance, kShockBlastForce,
                        static_cast<int>(whole), true);
    }
    const int maxJumps = maxShockJumps();
    // Tested after the damage, so a zombie killed in this frame passes the shock on at once; a
    // living one has to carry it for a while first.
    if ((mShockDuration - mShockTime > kShockJumpAfter || mHealth <= 0) && mShockGeneration < maxJumps)
    {
        for (cActorDestroyable* actor : game->mDestroyables)
        {
            auto* other = Tovk::dyn_cast<cActorZombie>(actor);
            if (!other || other == this || other->getSideCode() != eSideCode::Zombie ||
                other->mShockTime > 0.0f)
                continue;
            // The first zombie in list order that is within reach and not under shock takes it,
            // which need not be the nearest.
            if (distanceSquared(other->getPosition(), mPosition) >= kShockJumpReachSquared)
                continue;
            other->mShockDamage = mShockDamage;
            other->mShockLevel = mShockLevel;
            // The generation limits the chain: with 3 jumps, generations 0, 1 and 2 may pass the
            // shock on and generation 3 may not, so 4 zombies are struck at most. Damage and
            // duration are handed over in full.
            other->mShockGeneration = mShockGeneration + 1;
            other->mShockTime = mShockDuration;
            other->mShockDuration = mShockDuration;
            game->createElectricCharge(this, other, kShockArcSeconds);
            // Marks this zombie as done, so it passes the shock on once. If nobody was in reach
            // the value is untouched and the search repeats in the next frame.
            mShockGeneration = maxJumps;
            break;
        }
    }
    mShockTime = instant ? 0.0f : mShockTime - dt;
}

void cActorZombie::handleWalkSound(float dt)
{
    mStepTimer -= dt;
    if (mStepTimer > 0.0f)
        return;
    mStepTimer = kStepInterval;
    // Distance is sampled once per interval and not in each frame, as the straight line between
    // two samples.
    mStepDistance += std::sqrt(flatDistanceSquared(mPosition, mLastStepPosition));
    if (mStepDistance > kStepLength)
    {
        // One step is taken off and the remainder kept, so the rhythm follows the distance walked.
        // It is counted even when nobody can hear it.
        mStepDistance -= kStepLength;
        cGameWorldApocalypse* game = gameWorld();
        // Only the player on foot hears footsteps, within 20 units.
        if (game && game->getPlayerOnFoot() &&
            distanceSquared(game->getPlayerPos(), mPosition) <= kStepHearingSquared &&
            cSoundMgr::mSingleton && std::fabs(mVerticalSpeed) < kOnGroundSpeed)
        {
            const int ground = game->getGroundType(mPosition.x, mPosition.z);
            eSoundTypes::Enum sound = eSoundTypes::StepHard;
            // Water comes before the ground type, so a flooded stretch of sand or snow splashes;
            // an unlisted ground sounds hard.
            if (game->getGroundHeight(mPosition.x, mPosition.z) < game->getWaterLevel())
                sound = eSoundTypes::StepWater;
            else if (ground == eGroundType::Snow)
                sound = eSoundTypes::StepSnow;
            else if (ground == eGroundType::Sand)
                sound = eSoundTypes::StepSand;
            else if (ground == eGroundType::Grass)
                sound = eSoundTypes::StepGrass;
            cSoundMgr::mSingleton->playSound(sound, mPosition, kStepVolume);
        }
    }
    mLastStepPosition = mPosition;
}
