/*
 * Runs the steps of a frame for the apocalypse world: holding the standing vehicle, ending slow
 * motion, settling projectiles and queued blasts, and keeping the HUD and missions up to date. The
 * steps share the world's lists and the player's vehicle, and work on them in place. A timed entry
 * counts down by the frame time and leaves its list when it runs out or when the actor it refers
 * to is gone. Removal mostly goes through eraseByLast, so the order of those lists is not kept and
 * the index stays put after a removal. Mode 0 of mControlMode means on foot, which decides what
 * the minimap and the enter button show.
 */
#include "Game/World/cGameWorldApocalypse.h"

#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiRepeat.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cSlider.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/vehicle/BulletVehicle.h"
#include "Game/Actors/Base/cActorTargetable.h"
#include "Game/Actors/Player/cCharacterController.h"
#include "Game/Actors/Projectiles/cActorProjectile.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Data/cAchievementData.h"
#include "Game/Data/cMissionManager.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/Gui/cMiniMapWindow.h"
#include "Game/World/Effects/cBulletTrail.h"
#include "Game/World/Effects/cTeslaRenderer.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kLevelForwardY = 0.5f; ///< |forward.y| below it: the vehicle stands nearly level.
// Braking lost per unit of speed: from 2 units per second upward only kLeastHoldBrake would be
// left.
constexpr float kHoldSpeedShare = 0.5f;
constexpr float kLeastHoldBrake = 0.05f;
constexpr float kTargetRangeSquared = 900.0f; ///< 30 units.
constexpr float kMovingSpeedSquared = 2.0f;
constexpr float kBlastRadius = 30.0f;
constexpr float kBlastDistance = 29.0f;
constexpr float kBlastForce = 150.0f;
constexpr float kStrongBlastForce = 300.0f;
// Actors with this side code get the extra blast sparks and sound, and are the ones implosions
// pull.
constexpr int kZombieSideCode = 13;
constexpr int kSparkCount = 3;
constexpr eSoundTypes::Enum kZombieBlastSound = eSoundTypes::Enum(2);
constexpr float kImplosionPull = 10.0f; ///< Units per second toward the centre.
constexpr float kShortJump = 20.0f;
constexpr float kMediumJump = 50.0f;
constexpr float kLongJump = 80.0f;
constexpr float kCollapsedMinimapScale = 1.5f;
constexpr float kNextToVehicleSquared = 9.0f; ///< 3 units.
constexpr float kGarageHealStep = 0.1f;       ///< s between heals.
// Amount handed to addHp at a heal; with a heal every 0.1 s that makes 0.125 per second.
constexpr float kGarageHealShare = 0.0125f;

constexpr const char* kOxygenBarImage = "images/o2_bar.png";
constexpr const char* kOxygenIconImage = "images/o2.png";
constexpr const char* kOxygenGlowImage = "images/o2_glow.png";
constexpr float kOxygenBarBelowTop = 100.0f;
constexpr float kOxygenBarRight = 15.0f;
constexpr float kOxygenBlinkSeconds = 2.0f;
// One blink lasts two halves of 0.1 s, so the repeats run for 2000 s, far longer than the 2 s of
// air left when they start.
constexpr int kOxygenBlinkRepeats = 10000;
constexpr float kOxygenBlinkHalf = 0.1f;
constexpr float kOxygenFadeSeconds = 0.25f;

Tovk::cGuiFiniteTimeAction* opacityTo(float duration, float opacity)
{
    return Tovk::GuiLinearTo(duration, Tovk::cWidget::getPropertyOpacity(), opacity,
                             Tovk::eGuiEaseFunction::Linear, 0.0f);
}

Tovk::vec3 toVec3(const btVector3& v)
{
    return Tovk::vec3(v.x(), v.y(), v.z());
}

// False without a physics vehicle, so a caller that gets true may use getPhysicsVehicle() without
// a null test.
bool allWheelsOnGround(cActorVehicle& vehicle)
{
    const Tovk::BulletVehicle* physics = vehicle.getPhysicsVehicle();
    return physics && physics->getWheelsOnGround() == vehicle.getWheelCount();
}

// A missing physics vehicle gives 0, the same as being airborne; a caller that must tell the two
// apart has to test for it first.
int wheelsOnGround(cActorVehicle& vehicle)
{
    const Tovk::BulletVehicle* physics = vehicle.getPhysicsVehicle();
    return physics ? physics->getWheelsOnGround() : 0;
}

/// Removes entry i by moving the last entry into its place.
template <class T> void eraseByLast(std::vector<T>& list, size_t i)
{
    // The last entry needs no move, only the pop. The caller must not advance i afterwards,
    // because the entry now at i has not been looked at yet.
    if (i + 1 != list.size())
        list[i] = std::move(list.back());
    list.pop_back();
}
} // namespace

// Keeps a held vehicle from rolling by an impulse against its horizontal motion. The impulse is
// mass times velocity times a share between 0.05 and 1, so a call takes away at most the whole
// speed and cannot reverse it. The slower the vehicle, the larger the share: at speed 0.5 it is
// 0.75, at 1 it is 0.5, and from 1.9 upward 0.05.
void cGameWorldApocalypse::updateVehicleStopped()
{
    cActorVehicle* vehicle = mPlayerVehicle;
    if (!mHoldVehicle || !vehicle || !allWheelsOnGround(*vehicle))
        return;
    Tovk::BulletVehicle* physics = vehicle->getPhysicsVehicle();
    Tovk::BulletRigidBody* chassis = physics->getChassis();
    if (!chassis)
        return;
    const btTransform transform = physics->getMatrix();
    btVector3 velocity = chassis->getLinearVelocity();
    // Vertical motion is left out, so the hold works neither with nor against the suspension.
    velocity.setY(0.0f);
    const float speed = velocity.length();
    const btVector3 forward = transform.getBasis().getColumn(2);
    // The forward axis has unit length, so its y is the sine of the slope: 0.5 means 30 degrees,
    // and a vehicle pitched that far or further is not held.
    if (std::fabs(forward.y()) >= kLevelForwardY)
        return;
    const float mass = chassis->getMass();
    const float brake = std::max(1.0f - std::min(speed * kHoldSpeedShare, 1.0f), kLeastHoldBrake);
    chassis->applyImpulseAtPos(btVector3(-velocity.x() * mass * brake, 0.0f, -velocity.z() * mass * brake),
                               btVector3(0.0f, 0.0f, 0.0f));
}

// Counts slow motion down and, when it runs out, restores the normal time scale both in the member
// and in the world. Clearing the flag makes later calls return at once, so the reset happens once
// for each slow motion.
void cGameWorldApocalypse::updateBulletTime(float dt)
{
    if (!mBulletTime)
        return;
    mBulletTimeRemaining -= dt;
    if (mBulletTimeRemaining > 0.0f)
        return;
    mBulletTimeRemaining = 0.0f;
    mBulletTimeScale = 1.0f;
    mBulletTime = false;
    setTimeScale(1.0f);
}

void cGameWorldApocalypse::updateProjectiles()
{
    // By index: an impact may add projectiles.
    for (size_t i = 0; i < mProjectiles.size(); ++i)
    {
        // Taken out as a plain pointer, so it stays usable if the impact adds projectiles and the
        // list moves its storage.
        cActorProjectile* projectile = mProjectiles[i].get();
        // A released projectile has had its impact and waits for the purge.
        if (!projectile || !projectile->mDone ||
            projectile->getWorldState() == Tovk::eActorWorldState::Released)
            continue;
        // The impact comes before the release because it still needs the projectile and the actor
        // it hit.
        bulletImpact(projectile, projectile->getActorHit());
        releaseActor(projectile);
    }
    // At most one empty entry is purged per call. Others wait for later calls, and the loop above
    // skips them as null until then.
    for (size_t i = 0; i < mProjectiles.size(); ++i)
        if (!mProjectiles[i].get())
        {
            mProjectiles.erase(mProjectiles.begin() + static_cast<long>(i));
            break;
        }
}

// The list owns its trails. They are all advanced first; then the finished ones are deleted.
void cGameWorldApocalypse::updateTrails(float dt)
{
    for (cBulletTrail* trail : mBulletTrails)
        trail->update(dt);
    for (size_t i = 0; i < mBulletTrails.size();)
    {
        if (mBulletTrails[i]->isFinished())
        {
            // Must come before eraseByLast, which overwrites the only pointer to the trail.
            delete mBulletTrails[i];
            eraseByLast(mBulletTrails, i);
        }
        else
            ++i;
    }
}

void cGameWorldApocalypse::handleExplosions()
{
    // By index and by copy: an explosion may queue another, which runs in this drain too.
    for (size_t i = 0; i < mExplosionQueue.size(); ++i)
    {
        const sExplosionInfo info = mExplosionQueue[i];
        doExplosion(info.mPosition, info.mDirection, info.mType);
    }
    // Cleared only after the loop, so the indices hold while explosions add entries. The drain
    // ends once an explosion queues no further one.
    mExplosionQueue.clear();
}

// Works the mark out afresh on each call, from the distance between the target and the player's
// vehicle. Without a vehicle no target stays marked.
void cGameWorldApocalypse::updateTargetables()
{
    const Tovk::vec3 vehiclePosition = mPlayerVehicle ? mPlayerVehicle->getPhysicsPosition() : Tovk::vec3();
    for (cActorDestroyable* destroyable : mDestroyables)
    {
        auto* targetable = Tovk::dyn_cast<cActorTargetable>(destroyable);
        if (!targetable)
            continue;
        // Reset first, so that a target which has left the range or can no longer be targeted
        // loses its mark.
        targetable->setTargeted(false);
        if (!mPlayerVehicle || !targetable->getTargetable())
            continue;
        const Tovk::vec3 offset = targetable->getPosition() - vehiclePosition;
        // Squared lengths are compared to save the root; a target at exactly 30 units is out of
        // range.
        if (offset.dot(offset) < kTargetRangeSquared)
            targetable->setTargeted(true);
    }
}

// Updates the health bars of destroyables that still exist and drops the entries whose handle has
// become null.
void cGameWorldApocalypse::updateHpComponents(float dt)
{
    for (size_t i = 0; i < mHpBarList.size();)
    {
        if (cActorDestroyable* destroyable = mHpBarList[i].get())
        {
            destroyable->updateHpSlider(dt);
            ++i;
        }
        else
            eraseByLast(mHpBarList, i);
    }
}

// Builds the bar and its warning glow under the HUD dock. Without a dock it creates nothing, and
// updateVehicleOxygen tries again on its next call.
void cGameWorldApocalypse::createOxygenBar()
{
    if (!mHudDock)
        return;
    const float centre = mHudDock->getBaseVirtualSize().x * 0.5f;
    const float height = mHudDock->mSafeAreaMax.y - kOxygenBarBelowTop;
    mOxygenBar = new Tovk::cSlider(kOxygenBarImage, Tovk::sGuiRectangle{0.0f, 30.0f, 134.0f, 30.0f},
                                   Tovk::sGuiRectangle{0.0f, 0.0f, 134.0f, 30.0f}, Tovk::eSliderType::Fill);
    mOxygenBar->setValue(1.0f);
    mOxygenBar->setPosition({centre + kOxygenBarRight, height});
    mHudDock->addChild(mOxygenBar, 1);
    auto* icon = new Tovk::cSprite(kOxygenIconImage);
    icon->setPosition({-14.0f, 15.0f});
    mOxygenBar->addChild(icon, 0);
    // A fade of zero length hides the bar at once; updateVehicleOxygen fades it in when the
    // vehicle goes under water.
    FadeOutHier(mOxygenBar, 0.0f, 0.0f, false, false);

    mOxygenGlow = new Tovk::cSprite(kOxygenGlowImage);
    mOxygenGlow->setPosition({centre, height});
    mOxygenGlow->setOpacity(0.0f);
    mHudDock->addChild(mOxygenGlow, 1);
}

// Drains the air while the player's vehicle is under water and refills it otherwise. mOxygenShown
// remembers which side of the change the HUD is on, so the fades start only on diving and on
// surfacing. Without a bar the call ends early and the air is not counted either.
void cGameWorldApocalypse::updateVehicleOxygen(float dt)
{
    if (!mOxygenBar)
        createOxygenBar();
    if (!mOxygenBar)
        return;
    if (mPlayerVehicle && mPlayerVehicle->isUnderwater())
    {
        if (!mOxygenShown)
        {
            FadeInHier(mOxygenBar, 0.0f, kOxygenFadeSeconds, false, 1.0f);
            mOxygenShown = true;
        }
        const float before = mOxygenSeconds;
        mOxygenSeconds -= dt;
        // Compares the values before and after the step, so the blink starts on crossing the limit
        // and not again in each later frame. A step from 2.01 to 1.99 starts it; the next one
        // begins at 1.99 and does not.
        if (before > kOxygenBlinkSeconds && mOxygenSeconds < kOxygenBlinkSeconds && mOxygenGlow)
            mOxygenGlow->runAction(new Tovk::cGuiRepeat(
                kOxygenBlinkRepeats, new Tovk::cGuiSequence(opacityTo(kOxygenBlinkHalf, 1.0f),
                                                            opacityTo(kOxygenBlinkHalf, 0.0f), nullptr)));
        // Keeps the value given to the bar from falling below 0.
        if (mOxygenSeconds < 0.0f)
            mOxygenSeconds = 0.0f;
        mOxygenBar->setValue(mOxygenSeconds / kOxygenSeconds);
        return;
    }
    if (mOxygenShown)
    {
        FadeOutHier(mOxygenBar, 0.0f, kOxygenFadeSeconds, false, false);
        if (mOxygenGlow)
        {
            // The blink has to stop before the opacity is reset, or its next step would make the
            // glow visible again.
            mOxygenGlow->stopAllActions();
            mOxygenGlow->setOpacity(0.0f);
        }
        mOxygenShown = false;
    }
    // Surfacing refills the air completely, so a new dive does not inherit the loss of the last
    // one.
    mOxygenSeconds = kOxygenSeconds;
}

// Hands the renderer a line for each live charge, between beginUpdate and endUpdate. The end
// points are read from the two actors in each frame, so the arc follows them as they move.
void cGameWorldApocalypse::handleElectricCharges(float dt)
{
    if (!mTeslaRenderer)
        return;
    mTeslaRenderer->beginUpdate(dt, mEyePosition);
    for (size_t i = 0; i < mElectricCharges.size();)
    {
        cElectricCharge& charge = mElectricCharges[i];
        charge.mSeconds -= dt;
        Tovk::cActorMesh* a = charge.mA.get();
        Tovk::cActorMesh* b = charge.mB.get();
        // The time is already reduced here, so a charge with no more than dt left is removed
        // without being drawn again.
        if (a && b && charge.mSeconds > 0.0f)
        {
            mTeslaRenderer->addLine(a->getPosition(), b->getPosition());
            ++i;
        }
        else
            eraseByLast(mElectricCharges, i);
    }
    mTeslaRenderer->endUpdate();
}

// Waits out each record's delay, applies its damage once and deletes it. When the target
// disappears first, the record is dropped without effect.
void cGameWorldApocalypse::handleDelayedDamages(float dt)
{
    for (size_t i = 0; i < mDelayedDamages.size();)
    {
        sDelayedDamage* record = mDelayedDamages[i];
        record->mDelay -= dt;
        cActorDestroyable* target = record->mTarget.get();
        if (target && record->mDelay > 0.0f)
        {
            ++i;
            continue;
        }
        // The record lives on the heap and is reached through its own pointer, so it stays valid
        // even if the damage makes the list grow.
        if (target)
            applyDelayedDamage(*record, *target);
        delete record;
        eraseByLast(mDelayedDamages, i);
    }
}

// A plain hit goes through addDamage with its attacker. A blast goes through inExplosionArea with
// a force of 150, or 300 for a strong one, and adds sparks and a sound for zombies.
void cGameWorldApocalypse::applyDelayedDamage(const sDelayedDamage& record, cActorDestroyable& target)
{
    if (!record.mExplosion)
    {
        addDamage(&target, record.mAttacker.get(), record.mDamage, record.mPosition, true);
        return;
    }
    const float force = record.mStrongBlast ? kStrongBlastForce : kBlastForce;
    target.inExplosionArea(record.mPosition, kBlastRadius, kBlastDistance, force, record.mDamage, true);
    if (target.getSideCode() != kZombieSideCode)
        return;
    const Tovk::vec3 position = target.getPosition();
    Tovk::vec3 towardHit = record.mPosition - position;
    const float length = std::sqrt(towardHit.dot(towardHit));
    // A hit exactly at the target's position has no direction; the vector then stays zero instead
    // of being divided by zero.
    if (length > 0.0f)
        towardHit = towardHit * (1.0f / length);
    meshParticleSpark(kSparkCount, Tovk::vec3(0.7f, 0.0f, 0.25f), position, towardHit, true);
    if (cSoundMgr* sounds = cSoundMgr::mSingleton)
        sounds->playSound(kZombieBlastSound, position, 1.0f);
}

// Expires old areas first, then draws zombies inside the remaining ones toward the centre.
void cGameWorldApocalypse::handleImplosionAreas(float dt)
{
    for (size_t i = 0; i < mImplosionAreas.size();)
    {
        sImplosionArea* area = mImplosionAreas[i];
        area->mSeconds -= dt;
        if (area->mSeconds < 0.0f)
        {
            delete area;
            eraseByLast(mImplosionAreas, i);
        }
        else
            ++i;
    }
    if (mImplosionAreas.empty())
        return;
    for (cActorDestroyable* destroyable : mDestroyables)
    {
        if (!destroyable || destroyable->getSideCode() != kZombieSideCode)
            continue;
        const Tovk::vec3 position = destroyable->getPosition();
        for (const sImplosionArea* area : mImplosionAreas)
        {
            const Tovk::vec3 fromCentre = position - area->mCentre;
            const float distanceSquared = fromCentre.dot(fromCentre);
            if (distanceSquared >= area->mRadius * area->mRadius)
                continue;
            const float distance = std::sqrt(distanceSquared);
            // Dividing by the distance gives a unit direction, so the step is 10 units per second
            // however far away the zombie is: with dt 0.02 it moves 0.2 units. At the centre
            // itself there is no direction and no move.
            if (distance > 0.0f)
                destroyable->setPosition(position - fromCentre * (dt * kImplosionPull / distance));
            // Only the first area in the list that contains the zombie pulls it; overlapping areas
            // do not add up.
            break;
        }
    }
}

// A jump starts when no wheel touches the ground and ends when the first one touches again. The
// result is the straight ground distance between the two places, not the path flown.
void cGameWorldApocalypse::updateJumpMission()
{
    cActorVehicle* vehicle = mPlayerVehicle;
    // Without this test a vehicle that has no physics would count as airborne and start a jump.
    if (!vehicle || !vehicle->getPhysicsVehicle())
        return;
    const int onGround = wheelsOnGround(*vehicle);
    const Tovk::vec3 position = vehicle->getPhysicsPosition();
    if (onGround == 0 && !mJumping)
    {
        mJumping = true;
        mJumpTakeOff = Tovk::vec3(position.x, 0.0f, position.z);
        return;
    }
    if (onGround == 0 || !mJumping)
        return;
    mJumping = false;
    const float dx = position.x - mJumpTakeOff.x;
    const float dz = position.z - mJumpTakeOff.z;
    // Height is ignored and fractions are cut off: 30 along x and 40 along z make 50, while 49.9
    // counts as 49.
    const int distance = static_cast<int>(std::floor(std::sqrt(dx * dx + dz * dz)));
    if (cMissionManager* missions = cMissionManager::mSingleton)
        missions->missionEvent(eMissionType::Jump, distance);
    cAchievementData* achievements = cAchievementData::mSingleton;
    if (!achievements)
        return;
    // Tested from the longest down, so a landing reports one achievement at most: 85 units give
    // LongJump alone.
    if (distance >= kLongJump)
        achievements->achievementEventNonIncrement(eAchievementTypes::LongJump, 1);
    else if (distance >= kMediumJump)
        achievements->achievementEventNonIncrement(eAchievementTypes::MediumJump, 1);
    else if (distance >= kShortJump)
        achievements->achievementEventNonIncrement(eAchievementTypes::ShortJump, 1);
}

void cGameWorldApocalypse::updateMinimap()
{
    if (!mMinimapRoot)
        return;
    auto* map = mMinimapRoot->getChildByTag<cMiniMapWindow>(kTagMinimapWindow);
    if (!map)
        return;
    const float scale = mMinimapCollapsed ? kCollapsedMinimapScale : 1.0f;
    const bool onFoot = mControlMode == 0;
    if (onFoot)
    {
        if (mPlayerOnFoot)
        {
            const Tovk::vec3 at = mPlayerOnFoot->getPosition();
            const Tovk::vec3 look = mPlayerOnFoot->getLookVect();
            // The heading is the angle from +z toward +x. On foot the look vector is negated
            // first, while the vehicle's forward axis below is used as it is.
            map->setPlayer(at.x, at.z, std::atan2(-look.x, -look.z), scale);
        }
        if (mPlayerVehicle)
        {
            const Tovk::vec3 chassis = mPlayerVehicle->getPhysicsPosition();
            map->setVehicle(chassis.x, chassis.z, scale);
        }
    }
    else if (mPlayerVehicle && mPlayerVehicle->getPhysicsVehicle())
    {
        const Tovk::vec3 chassis = mPlayerVehicle->getPhysicsPosition();
        const btVector3 forward = mPlayerVehicle->getPhysicsVehicle()->getMatrix().getBasis().getColumn(2);
        map->setPlayer(chassis.x, chassis.z, std::atan2(forward.x(), forward.z()), scale);
    }
    // While driving, the player marker already stands at the vehicle, so the separate vehicle
    // marker is shown only on foot.
    map->setVehicleVisible(onFoot);
}

void cGameWorldApocalypse::collectMovingDestroyables()
{
    mMovingDestroyables.clear();
    for (cActorDestroyable* destroyable : mDestroyables)
    {
        Tovk::BulletRigidBody* body = destroyable ? destroyable->getBone() : nullptr;
        if (body && body->getLinearVelocity().length2() > kMovingSpeedSquared)
            mMovingDestroyables.push_back(destroyable);
    }
}

void cGameWorldApocalypse::updatePlayer(float)
{
    // Cleared before the mode test, so that no vehicle from an earlier walk stays set while
    // driving.
    mVehicleNextToPlayer = nullptr;
    if (mControlMode != 0)
        return;
    const Tovk::vec3 player = getPlayerPos();
    for (cActorVehicle* vehicle : mPlayerVehicles)
    {
        if (!vehicle || !vehicle->getPhysicsVehicle())
            continue;
        const float w = vehicle->getBoxSize().x;
        const btTransform transform = vehicle->getPhysicsVehicle()->getMatrix();
        // The points lie one box size x to either side in the vehicle's own axes and turn with it.
        // With w at 2 they are 2 units left and right of the origin, and the player must be within
        // 3 units of one of them.
        const Tovk::vec3 sides[] = {toVec3(transform * btVector3(w, 0.0f, 0.0f)),
                                    toVec3(transform * btVector3(-w, 0.0f, 0.0f))};
        bool near = false;
        for (const Tovk::vec3& side : sides)
        {
            const Tovk::vec3 offset = player - side;
            near = near || offset.dot(offset) < kNextToVehicleSquared;
        }
        if (near)
        {
            mVehicleNextToPlayer = vehicle;
            // The first match in the list wins, even if a later vehicle is nearer.
            break;
        }
    }
    if (mHudDock)
        if (Tovk::cWidget* enter = mHudDock->getChildByTag(kTagUseButton))
            enter->setVisible(mVehicleNextToPlayer != nullptr);
}

void cGameWorldApocalypse::updateGarage(float dt)
{
    mGarageHealTime += dt;
    if (mGarageHealTime > kGarageHealStep)
    {
        // Subtracting keeps the remainder: 0.08 plus a frame of 0.03 heals once and leaves 0.01. A
        // long frame still heals only once, and the following calls catch up.
        mGarageHealTime -= kGarageHealStep;
        if (mPlayerVehicle && mPlayerVehicle->getHealth() >= 1)
            mPlayerVehicle->addHp(kGarageHealShare);
    }
    updateGarageWeapon(dt);
    if (mPlayerVehicle)
    {
        // The heal above needs a health of at least 1, so a wrecked vehicle is given a point here
        // to let healing begin in a later call.
        if (mPlayerVehicle->getHealth() <= 0)
            mPlayerVehicle->addHealth(1);
        mPlayerVehicle->setSteerAngle(0.0f);
        mPlayerVehicle->setThrottle(0.0f);
        mPlayerVehicle->setBrake(0.0f);
    }
    resetControls();
}
