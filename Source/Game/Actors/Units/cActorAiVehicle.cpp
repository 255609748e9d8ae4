/*
 * Runs a vehicle's behaviour as a state machine, stepped once per frame after the base vehicle's
 * update. The active states first call checkForEnemy(), which refreshes mEnemySeen, mInAttackRange
 * and mAttackPos, and then updateAttack(), which depends on them. Movement is expressed through
 * mGoal, mHeading, mAccelerationFactor and mForwardRequest, while mPath supplies the following
 * goals and mRouteDestination records where a route should lead. A chase interrupts another state
 * and returns to it through mPrevAiState. The turret is placed last, from the aim found in the
 * same frame.
 */
#include "Game/Actors/Units/cActorAiVehicle.h"

#include "Core/math/RandomFraction.h"
#include "Core/object/cClassRegistration.h"
#include "Core/object/dyn_cast.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Actors/Base/cActorArea.h"
#include "Game/World/cGameWorldApocalypse.h"
#include "Game/World/cGameWorldHmap.h"

#include <cmath>
#include <cstdlib>

namespace
{
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.28318531f;

// fmod keeps the sign of its argument, hence the correction: -1 becomes about 5.28, and 7 becomes
// about 0.72. The result lies between 0 and a full turn.
float wrapTwoPi(float angle)
{
    float a = std::fmod(angle, kTwoPi);
    if (a < 0.0f)
        a += kTwoPi;
    return a;
}

// Height counts too, so a target or goal far above or below is farther away than it looks on the
// map.
float distance(const Tovk::vec3& a, const Tovk::vec3& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

btVector3 toBt(const Tovk::vec3& v)
{
    return btVector3(v.x, v.y, v.z);
}

Tovk::vec3 toVec3(const btVector3& v)
{
    return Tovk::vec3(v.x(), v.y(), v.z());
}
} // namespace

void cActorAiVehicle::registerClass()
{
    Tovk::cAttributes movement;
    movement.groupName = "Movement";
    Tovk::cAttributes attack;
    attack.groupName = "Attack";
    Tovk::cAttributes turret;
    turret.groupName = "Turret";
    Tovk::cAttributes wreck;
    wreck.groupName = "Wreck";
    Tovk::cAttributes flagged;
    flagged.flags = Tovk::cAttributes::kActorBase;
    Tovk::cAttributes link;
    link.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorLink;
    Reflect::begin();
    Reflect::property("TurnToTarget", &cActorAiVehicle::getTurnToTarget, &cActorAiVehicle::setTurnToTarget,
                      false, movement);
    Reflect::property("Damage", &cActorAiVehicle::getDamage, &cActorAiVehicle::setDamage, false, attack);
    Reflect::property("BulletType", &cActorAiVehicle::getBulletType, &cActorAiVehicle::setBulletType, false,
                      attack);
    Reflect::property("AttackInterval", &cActorAiVehicle::getAttackInterval,
                      &cActorAiVehicle::setAttackInterval, false, attack);
    Reflect::property("BulletVelocity", &cActorAiVehicle::getBulletVelocity,
                      &cActorAiVehicle::setBulletVelocity, false, attack);
    Reflect::property("TurretFileName", &cActorAiVehicle::getTurretFileName,
                      &cActorAiVehicle::setTurretFileName, false, turret);
    Reflect::property("TurretTilePaletteName", &cActorAiVehicle::getTurretTilePaletteName,
                      &cActorAiVehicle::setTurretTilePaletteName, false, turret);
    Reflect::property("TurretOffset", &cActorAiVehicle::getTurretOffset, &cActorAiVehicle::setTurretOffset,
                      false, turret);
    Reflect::property("TurretZOffset", &cActorAiVehicle::getTurretZOffset, &cActorAiVehicle::setTurretZOffset,
                      false, turret);
    Reflect::property("ShellSpawnOffset", &cActorAiVehicle::getShellSpawnOffset,
                      &cActorAiVehicle::setShellSpawnOffset, false, turret);
    Reflect::property("NavigationIdleTime", &cActorAiVehicle::getNavigationIdleTime,
                      &cActorAiVehicle::setNavigationIdleTime, false, flagged);
    Reflect::property("WreckageRenderfile", &cActorAiVehicle::getWreckageRenderfile,
                      &cActorAiVehicle::setWreckageRenderfile, false, wreck);
    Reflect::property("WreckagePhysicsfile", &cActorAiVehicle::getWreckagePhysicsfile,
                      &cActorAiVehicle::setWreckagePhysicsfile, false, wreck);
    Reflect::property("TurretWreckRenderfile", &cActorAiVehicle::getTurretWreckRenderfile,
                      &cActorAiVehicle::setTurretWreckRenderfile, false, wreck);
    Reflect::property("TurretWreckPhysicsfile", &cActorAiVehicle::getTurretWreckPhysicsfile,
                      &cActorAiVehicle::setTurretWreckPhysicsfile, false, wreck);
    Reflect::link("ProtectArea", &cActorAiVehicle::addProtectArea, link);
    Reflect::link("Waypoint", &cActorAiVehicle::addWaypoint, link);
}

cActorAiVehicle::cActorAiVehicle()
{
    mSideCode = eSideCode::AiVehicle;
    mTargetable = true;
}

cActorAiVehicle::~cActorAiVehicle()
{
    delete mTurretNode;
}

void cActorAiVehicle::addWaypoint(const Tovk::cActorRef& waypoint)
{
    // The first waypoint link wins; later ones are ignored.
    if (mWaypointLink.getUID() == Tovk::cActorRef::kNone)
        mWaypointLink = waypoint;
}

// ---- life cycle ------------------------------------------------------------------------------------

void cActorAiVehicle::create(Tovk::cGameWorld* world)
{
    cActorMovingVhc::create(world);
    // A placed unit keeps its own place as the goal, so that the drive back after a chase ends where
    // it stood instead of at the world's origin.
    if (!mGoalPlaced)
    {
        mGoal = mPosition;
        mGoalPlaced = true;
    }
    // The turret is optional. Without a node updateTurret() returns at once, so turret yaw and
    // direction are not updated either.
    if (!mTurretFileName.empty() && world && world->getRenderWorld())
    {
        delete mTurretNode;
        mTurretNode = new Tovk::cRenderNodeModel(world->getRenderWorld(), mTurretFileName.c_str(), 0);
    }
}

void cActorAiVehicle::destroy()
{
    delete mTurretNode;
    mTurretNode = nullptr;
    cActorMovingVhc::destroy();
}

bool cActorAiVehicle::hasRenderNode(Tovk::cRenderNode* node)
{
    return (mTurretNode && node == mTurretNode) || cActorMovingVhc::hasRenderNode(node);
}

int cActorAiVehicle::addDamage(int amount, Tovk::vec3 position, cActorDestroyable* source, int& bonus)
{
    // The damage is applied before the unit reacts. It then turns on the source only if it has no
    // target yet, so being hit by a second enemy does not distract it.
    const int dealt = cActorMovingVhc::addDamage(amount, position, source, bonus);
    if (source && source != this && !mTarget.get())
    {
        mTarget = source;
        // Saved only when a chase begins. Storing Chase here would make endChase() return to the
        // chase it is meant to end.
        if (mAiState != eAiState::Chase)
            mPrevAiState = mAiState;
        mAiState = eAiState::Chase;
    }
    return dealt;
}

void cActorAiVehicle::imDestroyed()
{
    if (cGameWorldApocalypse* game = gameplayWorld(mWorld))
        game->explosion(mPosition, 0, 2.0f);
    cActorMovingVhc::imDestroyed();
}

void cActorAiVehicle::checkActorRefs()
{
    cActorMovingVhc::checkActorRefs();
    mActorRefsChecked = true;
    // Runs only if the link resolves to an area. The bounds are copied once, so a later change of
    // the area does not reach this unit.
    if (auto* area = Tovk::dyn_cast<cActorArea>(mProtectAreaLink.get(mWorld)))
    {
        Tovk::vec3 min;
        Tovk::vec3 max;
        area->getArea(min, max);
        setAreaToProtect(min, max);
        setAiState(eAiState::ProtectArea);
    }
}

void cActorAiVehicle::setAreaToProtect(const Tovk::vec3& min, const Tovk::vec3& max)
{
    mProtectArea[0] = min;
    mProtectArea[1] = max;
}

// ---- the frame -------------------------------------------------------------------------------------

void cActorAiVehicle::update(float dt)
{
    cActorMovingVhc::update(dt);
    // In the editor the unit stays where it was placed: no state runs and the turret keeps still.
    if (mWorld && mWorld->isEditorMode())
        return;
    switch (mAiState)
    {
    case eAiState::Idle:
        idle(dt);
        break;
    case eAiState::Drive:
        driveAi(dt);
        break;
    case eAiState::Patrol:
        patrol(dt);
        break;
    case eAiState::WaitPatrol:
        waitPatrol(dt);
        break;
    case eAiState::PlayerClose:
        playerClose(dt);
        break;
    case eAiState::Chase:
        chase(dt);
        break;
    case eAiState::ProtectArea:
    default:
        break;
    }
    // Comes after the state step, so the turret turns towards the aim chosen in this frame.
    updateTurret(dt);
}

void cActorAiVehicle::collectEnemies(std::vector<cActorDestroyable*>& out) const
{
    // Cleared before the world is tested, so in a world without these lists the caller gets no
    // enemies instead of old ones.
    out.clear();
    auto* hmap = dynamic_cast<cGameWorldHmap*>(mWorld);
    if (!hmap)
        return;
    // Side 1 picks the zombies out of all destroyables. Any other side takes the world's list of
    // side 1 as it is, which can include entries that checkForEnemy() has to skip.
    if (mSide == 1)
    {
        for (cActorDestroyable* actor : hmap->mDestroyables)
            if (actor && actor->getSideCode() == eSideCode::Zombie)
                out.push_back(actor);
    }
    else
    {
        out = hmap->mSide1Destroyables;
    }
}

void cActorAiVehicle::checkForEnemy(float dt)
{
    // These three flags describe the current frame only. updateAttack() and updateTurret() read
    // them afterwards, so they must not carry over from an earlier scan.
    mHold = false;
    mEnemySeen = false;
    mInAttackRange = false;
    // Keeps its capacity between calls to save allocations. All units on a thread share it, so
    // nothing called inside the loop may start another scan.
    static thread_local std::vector<cActorDestroyable*> enemies;
    collectEnemies(enemies);
    for (cActorDestroyable* candidate : enemies)
    {
        if (!candidate || !candidate->getTargetable() || candidate == this)
            continue;
        const Tovk::vec3 where = candidate->getPosition();
        const float d = distance(mPosition, where);
        // Being seen is enough to keep a chase alive, whichever enemy it is: the lost timer
        // restarts even if the candidate is not mTarget.
        if (d < mSeeRadius)
        {
            mLostTimer = 0.0f;
            mEnemySeen = true;
            // Suggests a route towards an enemy that is seen but out of reach. A chase sets its
            // own destination, and a positive mNavIdleTimer holds the suggestion back.
            if (mAiState != eAiState::Chase && d > mAttackRange && mNavIdleTimer <= 0.0f)
                mRouteDestination = where;
        }
        if (d < mAttackRange)
        {
            // Two zones: close in, the unit holds in any state and, when idle or chasing, also
            // drops its remaining path. In the outer part of the attack range only a patrol holds.
            if (d < kHoldFraction * mAttackRange)
            {
                if (mAiState == eAiState::Idle || mAiState == eAiState::Chase)
                    mPath.clear();
                mHold = true;
            }
            else if (mAiState == eAiState::Patrol)
            {
                mHold = true;
            }
            // The first candidate in attack range is taken and the scan ends, so the order of the
            // list decides, not the distance.
            mInAttackRange = true;
            mAttackPos = where;
            mTurretAim = where;
            // Placed at the fresh aim without another time step: a second step in the same frame would
            // turn the turret at twice its rate.
            updateTurret(0.0f);
            break;
        }
    }
    if (mAiState == eAiState::Chase && !mEnemySeen)
    {
        // Time adds up only while a chase sees no enemy at all. Past kLostSeconds the target and
        // the path are dropped together, so the unit does not go on driving to where the target
        // was.
        mLostTimer += dt;
        if (mLostTimer > kLostSeconds)
        {
            mNavIdleTimer = 0.0f;
            mLostTimer = 0.0f;
            mTarget = nullptr;
            mPath.clear();
            endChase();
        }
    }
}

void cActorAiVehicle::endChase()
{
    // Patrol is restored by hand because setAiState() would set mPatrolIndex back to 0. This way
    // the unit heads for the point it was on when the chase began.
    if (mPrevAiState == eAiState::Patrol)
    {
        mAiState = eAiState::Patrol;
        if (mTurnToTarget)
            mTurning = true;
        resumePatrol();
    }
    else
    {
        setAiState(mPrevAiState);
    }
}

void cActorAiVehicle::updateAttack(float dt)
{
    if (!mInAttackRange)
        return;
    // The timer runs only while an enemy is in attack range. It may fall below zero while the
    // turret is still turning, and the shot then goes off in the first frame in which the aim is
    // close enough.
    mAttackTimer -= dt;
    if (mAttackTimer <= 0.0f && std::fabs(mTurretYawWanted - mTurretYaw) < kAimedYaw)
    {
        shoot();
        mAttackTimer = mAttackInterval;
    }
    if (mTurnToTarget)
        turn(dt, mAttackPos);
}

void cActorAiVehicle::shoot()
{
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    if (!game)
        return;
    // The height of the shell offset and the turret's z give a point in hull space, which the
    // hull's transform carries into the world. The offset's z then shifts it along the turret's
    // direction; since that points towards the aim, a negative z moves the start forward.
    const btVector3 muzzle = mPhysicsTransform * btVector3(0.0f, mShellSpawnOffset.y, mTurretZOffset);
    const Tovk::vec3 start = toVec3(muzzle) - mTurretDir * mShellSpawnOffset.z;
    // Aims kAimHeight above the target's position, from the muzzle and not from the unit's centre,
    // so the line is right at close range too.
    Tovk::vec3 d = mAttackPos + Tovk::vec3(0.0f, kAimHeight, 0.0f) - start;
    const float length = d.length();
    // A target exactly at the muzzle gives length zero, and dividing by it would spoil the
    // direction.
    if (length > 0.0f)
        d = d * (1.0f / length);
    int ints[2] = {mDamage, kBulletSecondValue};
    float floats[2] = {mAttackRange, kBulletSecondRange};
    // The direction is handed over reversed, pointing from the target back to the muzzle.
    game->createBullet(static_cast<eBulletTypes::Enum>(mBulletType), this, start, d * -1.0f, mBulletVelocity,
                       ints, floats);
}

void cActorAiVehicle::turn(float dt, const Tovk::vec3& point)
{
    // Heading 0 looks along +z and grows towards +x, which is why x comes first in atan2.
    const float a = std::atan2(point.x - mPosition.x, point.z - mPosition.z);
    const float e = std::fabs(a - mHeading);
    // Ends the turning phase slightly before the exact heading. The step below still runs in this
    // call.
    if (e < kAlignedBody)
        mTurning = false;
    // The larger the error, the less throttle: 0.3 rad off gives 0.7. The lower bound keeps some
    // throttle even when facing away.
    mAccelerationFactor = std::max(kMinThrottle, 1.0f - e);
    const float step = mTurnSpeed * dt;
    if (e < kPi)
    {
        // min and max stop the step at the wanted heading, so the hull does not swing past it and
        // back.
        if (a > mHeading)
            mHeading = std::min(mHeading + step, a);
        else
            mHeading = std::max(mHeading - step, a);
    }
    else
    {
        // The shorter way crosses the seam: step away from a, then wrap.
        mHeading = wrapTwoPi(a > mHeading ? mHeading - step : mHeading + step);
    }
}

void cActorAiVehicle::updateTurret(float dt)
{
    if (!mTurretNode)
        return;
    // Counts down even while an enemy is tracked, so once the enemy is gone a new random look may
    // start at once.
    mTurretLookTimer -= dt;
    if (mTurretTracks && mEnemySeen)
    {
        // The transpose of a rotation is its inverse, so this brings the vector from aim to unit
        // into hull space. Yaw is measured against that vector: an aim straight along the hull's
        // +z gives a yaw of pi.
        const btVector3 v = mPhysicsTransform.getBasis().transpose() * toBt(mPosition - mTurretAim);
        float yaw = std::atan2(v.x(), v.z());
        if (yaw < 0.0f)
            yaw += kTwoPi;
        mTurretYawWanted = yaw;
    }
    else if (!mEnemySeen && mTurretLookTimer < 0.001f)
    {
        // With no enemy in sight the turret looks around at random. A fraction of 0.5 in both
        // calls means a yaw of pi and the next look 2 s later.
        mTurretYawWanted = Tovk::randomFraction() * kTwoPi;
        mTurretLookTimer = 1.0f + Tovk::randomFraction() * 2.0f;
    }

    const float step = kTurretTurnSpeed * dt;
    // Chooses the shorter way across the seam: from 6.2 to 0.1 the difference is -6.1, which
    // becomes about +0.18, so the turret goes on upwards instead of almost a full turn back.
    float delta = mTurretYawWanted - mTurretYaw;
    if (delta > kPi)
        delta -= kTwoPi;
    else if (delta < -kPi)
        delta += kTwoPi;
    // Lands exactly on the wanted yaw when it is within one step, which prevents jitter. With a dt
    // of 0 the yaw stays as it is and only the placement below is renewed.
    if (std::fabs(delta) <= step)
        mTurretYaw = mTurretYawWanted;
    else
        mTurretYaw = wrapTwoPi(mTurretYaw + (delta > 0.0f ? step : -step));

    // The added pi undoes the reversed vector used for the yaw, so the turret's +z points towards
    // the aim.
    const btTransform local(btQuaternion(btVector3(0.0f, 1.0f, 0.0f), mTurretYaw + kPi),
                            btVector3(0.0f, mTurretOffset, mTurretZOffset));
    // The hull's transform comes first, so the turret rides and tilts with the hull.
    mTurretTransform = mPhysicsTransform * local;
    mTurretPos = toVec3(mTurretTransform.getOrigin());
    btVector3 forward = mTurretTransform.getBasis().getColumn(2);
    if (forward.length2() > 0.0f)
        forward.normalize();
    mTurretDir = toVec3(forward);
    float m[16];
    mTurretTransform.getOpenGLMatrix(m);
    // Scales the three axis columns of the copy only. The translation in the fourth column stays,
    // and mTurretTransform keeps its unscaled axes.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            m[column * 4 + row] *= mScale;
    mTurretNode->setTransformMatrix(m);
}

// ---- navigation ------------------------------------------------------------------------------------

void cActorAiVehicle::navigate(float dt)
{
    // Cleared first and set again only while there is way left to drive, so each early return
    // below leaves the unit without a request to go forward.
    mForwardRequest = false;
    if (mAiState == eAiState::PlayerClose)
        return;
    if (mTurning)
        turn(dt, mGoal);
    // Such a unit turns on the spot; others steer while driving.
    if (mTurnBeforeDriving && mTurning)
        return;
    if (!mMoving)
        return;
    if (distance(mPosition, mGoal) > kArrivedDistance)
    {
        mForwardRequest = true;
        return;
    }
    mTurning = false;
    mMoving = false;
    // The goal is reached, so the next path point becomes the goal and both flags start again.
    // With an empty path they stay off and the unit stands.
    if (!mPath.empty())
    {
        mGoal = mPath.front();
        mPath.erase(mPath.begin());
        mTurning = true;
        mMoving = true;
    }
}

void cActorAiVehicle::idle(float dt)
{
    // The pause runs only when no path is left. Until it reaches zero checkForEnemy() suggests no
    // route to a distant enemy.
    if (mPath.empty())
        mNavIdleTimer = std::max(0.0f, mNavIdleTimer - dt);
    checkForEnemy(dt);
    updateAttack(dt);
    navigate(dt);
}

void cActorAiVehicle::chase(float dt)
{
    checkForEnemy(dt);
    float timerStart = 0.0f;
    // checkForEnemy() may just have ended the chase, so the state is tested again before driving
    // on.
    if (mAiState == eAiState::Chase)
    {
        navigate(dt);
        if (cActorDestroyable* target = mTarget.get())
        {
            // Replaces the enemy the scan picked, so a chasing unit aims at its own target even
            // when another one stands closer.
            mAttackPos = target->getPosition();
            mTurretAim = mAttackPos;
            timerStart = mNavIdleTimer;
        }
        else
        {
            endChase();
        }
    }
    // timerStart is 0 unless the chase goes on with a living target. A running chase therefore
    // counts down and renews its destination every kChaseRouteRefresh seconds, following a moving
    // target without a new route each frame.
    mNavIdleTimer = timerStart - dt;
    if (mNavIdleTimer <= 0.0f)
    {
        if (cActorDestroyable* target = mTarget.get())
        {
            mNavIdleTimer = kChaseRouteRefresh;
            mRouteDestination = target->getPosition();
        }
    }
    updateAttack(dt);
}

void cActorAiVehicle::driveAi(float dt)
{
    mForwardRequest = false;
    checkForEnemy(dt);
    updateAttack(dt);
    // The forward request was cleared above, so an enemy close by stops the drive until the hold
    // is lifted.
    if (mHold)
        return;
    // Throttle recovers by 1 per second: from 0.4 it takes 0.6 s to reach full.
    mAccelerationFactor = std::min(1.0f, mAccelerationFactor + dt);
    if (mTurning)
    {
        turn(dt, mGoal);
        // Set after turn(), whose own throttle value it replaces.
        mAccelerationFactor = kDriveTurnThrottle;
    }
    if (mTurnBeforeDriving && mTurning)
        return;
    if (!mMoving)
        return;
    if (distance(mPosition, mGoal) > kArrivedDistance)
    {
        mForwardRequest = true;
        return;
    }
    mTurning = false;
    mMoving = false;
    if (mAiState == eAiState::Drive)
    {
        mPrevAiState = mAiState;
        mAiState = eAiState::Idle;
        // Arrival hands over to Idle with both flags on, so that navigate() checks the goal once
        // more and then takes up any path points that are left.
        mTurning = true;
        mMoving = true;
    }
    else if (mAiState == eAiState::Patrol)
    {
        nextPatrolPoint();
    }
}

void cActorAiVehicle::patrol(float dt)
{
    checkForEnemy(dt);
    updateAttack(dt);
    mPatrolRefreshTimer -= dt;
    // checkForEnemy() can overwrite the destination with an enemy's position, so the current
    // patrol point is put back at intervals.
    if (mPatrolRefreshTimer < 0.0f)
    {
        mPatrolRefreshTimer = kPatrolRefresh;
        resumePatrol();
    }
    navigate(dt);
    // An empty path counts as the end of this leg.
    if (mPath.empty())
        nextPatrolPoint();
}

void cActorAiVehicle::waitPatrol(float dt)
{
    // The unit does not navigate while it waits but still looks for enemies and shoots. A wait of
    // 0 ends in the first frame.
    mWaitTimer -= dt;
    if (mWaitTimer <= 0.0f)
    {
        mPrevAiState = mAiState;
        mAiState = eAiState::Patrol;
        if (mTurnToTarget)
            mTurning = true;
    }
    checkForEnemy(dt);
    updateAttack(dt);
}

void cActorAiVehicle::playerClose(float dt)
{
    // Both requests are dropped and navigate() is not called, so the unit stands and only aims and
    // fires.
    mForwardRequest = false;
    mBackwardRequest = false;
    checkForEnemy(dt);
    updateAttack(dt);
}

void cActorAiVehicle::nextPatrolPoint()
{
    const int count = static_cast<int>(mPatrolPoints.size());
    // The wait belongs to the point just reached, so it is read before the index moves on.
    if (mPatrolIndex >= 0 && mPatrolIndex < static_cast<int>(mPatrolWaits.size()))
        mWaitTimer = mPatrolWaits[mPatrolIndex];
    // With three points the index goes 0, 1, 2. After that a looping patrol waits and starts again
    // at 0, while one without a loop goes to Idle.
    if (mPatrolIndex + 1 < count)
    {
        ++mPatrolIndex;
        mPrevAiState = mAiState;
        mAiState = eAiState::WaitPatrol;
    }
    else if (mLoopPatrol)
    {
        mPatrolIndex = 0;
        mPrevAiState = mAiState;
        mAiState = eAiState::WaitPatrol;
    }
    else
    {
        mPatrolIndex = 0;
        mMoving = true;
        mTurning = true;
        mPrevAiState = mAiState;
        mAiState = eAiState::Idle;
    }
    // Runs in all three cases and uses the new index, so it has to come after the index has
    // changed.
    resumePatrol();
}

void cActorAiVehicle::setAiState(eAiState::Enum state)
{
    if (state == eAiState::Idle)
    {
        mMoving = true;
        mTurning = true;
    }
    else if (state == eAiState::Patrol)
    {
        // Entering Patrol this way starts from the first point. endChase() avoids this path in
        // order to keep its place.
        mPatrolIndex = 0;
        if (!mPatrolPoints.empty())
            mRouteDestination = mPatrolPoints.front();
        if (mTurnToTarget)
            mTurning = true;
    }
    else if (state == eAiState::PlayerClose && mTurnToTarget)
    {
        mTurning = true;
    }
    // The state being left is stored even if it equals the new one.
    mPrevAiState = mAiState;
    mAiState = state;
}

void cActorAiVehicle::goToTarget(const Tovk::vec3& point)
{
    // Sets the goal directly instead of asking for a route. mPath is left alone, so points still
    // in it are followed after arrival.
    mGoal = point;
    mTurning = true;
    mMoving = true;
    mPrevAiState = mAiState;
    mAiState = eAiState::Drive;
}

void cActorAiVehicle::aggroTarget(cActorMovingVhc* unit, bool force)
{
    if (!unit || unit == this)
        return;
    // A unit keeps the target it has unless force is set.
    if (mTarget.get() && !force)
        return;
    mTarget = unit;
    // As in addDamage(), a running chase must not replace the state to return to.
    if (mAiState != eAiState::Chase)
        mPrevAiState = mAiState;
    mAiState = eAiState::Chase;
}

void cActorAiVehicle::addPatrolPoint(const Tovk::vec3& point, float wait)
{
    // Points and waits are matched by index, so both lists have to grow together.
    mPatrolPoints.push_back(point);
    mPatrolWaits.push_back(wait);
}

void cActorAiVehicle::startPatrol()
{
    // Sets the index and the destination but not the state, so patrol() does not run until the
    // state is changed elsewhere.
    mPatrolIndex = 0;
    if (!mPatrolPoints.empty())
        mRouteDestination = mPatrolPoints.front();
}

void cActorAiVehicle::resumePatrol()
{
    // An index outside the list, or an empty list, leaves the destination unchanged.
    if (mPatrolIndex >= 0 && mPatrolIndex < static_cast<int>(mPatrolPoints.size()))
        mRouteDestination = mPatrolPoints[mPatrolIndex];
}
