/*
 * Runs a boss fight from setup, which finds the boss and the car position among the challenge
 * actors, saves the camera mode and makes the arrow. While the mode runs, update advances the
 * clock and the health text; checkEndGame counts the time spent too far away and ends the mode as
 * won or failed. Three signs of death meet in isBossDead: the flag set by handleZombieDied, an
 * emptied weak pointer and health below 1. finish gives back the camera mode saved by setup, so
 * setup has to come first.
 */
#include "Game/Modes/cComponentGMBossFight.h"

#include "Core/math/RandomFraction.h"
#include "Core/object/cClassRegistration.h"
#include "Core/object/dyn_cast.h"
#include "Game/Actors/Markers/cActorSpecialPoint.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/World/Effects/cComponent3dArrow.h"
#include "Game/World/cGameWorldFreeRoam.h"

#include <cstdlib>

using namespace Tovk;

namespace
{
// The portal id that marks a death as outside the challenge in handleZombieDied; a zombie with
// another id gets no echo and loses its buffs instead.
constexpr int kOutsideChallenge = -1;

// Left squared to compare directly with kLeashDistanceSquared: 60 units along x and 60 along z
// give 7200, which is beyond 6400 although neither axis alone reaches 80.
float distanceSquared(const vec3& a, const vec3& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// The mask is read once, so remBuff cannot disturb the walk. bits & -bits picks the lowest set bit
// and bits & (bits - 1) drops it: a mask of 6 removes 2, then 4, then stops.
void clearBuffs(cActorZombie& zombie)
{
    // One bit at a time, so that each buff's own clean-up (the blood-lust sign) runs.
    for (int bits = zombie.getBuffs(); bits != 0; bits &= bits - 1)
        zombie.remBuff(bits & -bits);
}
} // namespace

void cComponentGMBossFight::registerClass()
{
    Reflect::begin();
}

cComponentGMBossFight::cComponentGMBossFight(cGameWorldFreeRoam* world, sChallengeData challenge)
    : cComponentGameMode(world, challenge)
{
}

cComponentGMBossFight::~cComponentGMBossFight() = default;

void cComponentGMBossFight::destroy()
{
    if (!mWorld.get())
        return;
    cComponentGameMode::destroy();
    destroyObjIndicator();
}

void cComponentGMBossFight::setup()
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world)
        return;
    cComponentGameMode::setup();
    // Read before the change below, or finish would restore the chase camera instead of the
    // earlier mode.
    mCameraModeBefore = world->getCameraMode();
    world->changeGMCameraMode(kFarChaseCamera);
    mElapsed = 0.0f;
    mWarningTime = 0.0f;
    mBlinkAccumulator = 0.0f;
    mBoss = nullptr;
    mHadBoss = false;
    // A flag left set from an earlier run would make isBossDead true from the first frame.
    mBossKilled = false;

    bool placed = false;
    for (const weak_ptr<cActor>& entry : world->getChallengeActors())
    {
        cActor* actor = entry.get();
        if (auto* zombie = dyn_cast<cActorZombie>(actor); zombie && zombie->getImBoss())
        {
            // With several bosses in the list the last one becomes the target, though each has its
            // virtualization turned off.
            mBoss = zombie;
            mHadBoss = true;
            zombie->setVirtualizationEnabled(false);
        }
        else if (auto* point = dyn_cast<cActorSpecialPoint>(actor);
                 point && !placed && point->getType() == eSpecialPointType::CarPos)
        {
            if (cActorVehicle* vehicle = world->getPlayerVehicle(0))
                vehicle->setMatrix(point->getPosition(), point->getOrientation());
            // Set even without a player vehicle, so only the first CarPos point is ever
            // considered.
            placed = true;
        }
    }

    createGUIElement(ElementText0, cLocalizedString("", FromFLOC));
    createGUIElement(ElementText1, cLocalizedString("", FromFLOC));
    createGUIElement(ElementWarning, cLocalizedString("#FF0000WARNING - TARGET IS TOO FAR!", FromFLOC));
    world->resetZombieEchoes(world->getPlayerPos(), kEchoRadiusSquared, static_cast<eZombieType::Enum>(-1));
    createObjIndicator();
}

bool cComponentGMBossFight::isBossDead() const
{
    // Tested first because the weak pointer may still reach the zombie after its death was
    // reported.
    if (mBossKilled)
        return true;
    // The world releases a dead zombie at its next safe point, and the boss is never virtualised:
    // a boss that was there and is gone has died.
    const cActorZombie* boss = mBoss.get();
    // Without a boss found by setup this stays false, so an empty pointer alone does not count as
    // a kill.
    if (!boss)
        return mHadBoss;
    return boss->getHealth() < 1;
}

void cComponentGMBossFight::update(float dt)
{
    if (!mWorld.get())
        return;
    const int before = mLastState; // as the previous frame ended: finish may come between frames
    cComponentGameMode::update(dt);
    // Checked after the base update, so a frame in which that call leaves StateRunning adds
    // nothing to mElapsed.
    if (mState == StateRunning)
    {
        mElapsed += dt;
        updateGUI(dt);
    }
    // Comparing with mState as it stood at the top of this call would miss a finish made between
    // two updates, since the state would already be StateFinishing.
    if (mState == StateFinishing && before != StateFinishing)
        announceOutcome();
}

void cComponentGMBossFight::updateGUI(float dt)
{
    if (!mWorld.get())
        return;
    cComponentGameMode::updateGUI(dt);
    const cActorZombie* boss = mBoss.get();
    const int health = boss && !mBossKilled ? boss->getHealth() : 0;
    updateGUIElement(ElementText0, cLocalizedString("#0077FFBOSS HP", FromFLOC));
    updateGUIElement(ElementText1, LocalizedStringPrintf("#FFFFFF%d", health < 0 ? 0 : health));
}

void cComponentGMBossFight::checkEndGame(float dt)
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world || !mHadBoss)
        return;
    if (const cActorZombie* boss = mBoss.get(); boss && !isBossDead())
    {
        if (distanceSquared(world->getPlayerPos(), boss->getPosition()) > kLeashDistanceSquared)
        {
            // The limit is tested before dt is added. With dt 0.5 the timer holds 5.0 after ten
            // far frames and 5.5 after eleven, so the twelfth fails.
            if (mWarningTime > kLeashSeconds)
            {
                mResult = ResultFailed;
                mWarningTime = 0.0f;
                finish(kFailFinishDelay);
                return;
            }
            mWarningTime += dt;
        }
        else
        {
            // One frame back in range clears the whole count; separate absences do not add up.
            mWarningTime = 0.0f;
        }
    }
    // Kept outside the block above, which is skipped when the boss pointer is empty, so that a
    // boss already released still wins the fight.
    if (isBossDead())
    {
        mResult = ResultSuccess;
        sendResultsTime(mElapsed);
        finish(kSuccessFinishDelay);
    }
}

void cComponentGMBossFight::finish(float delay)
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world)
        return;
    cComponentGameMode::finish(delay);
    world->changeGMCameraMode(mCameraModeBefore);
    world->clearGMNodes();
}

void cComponentGMBossFight::handleZombieDied(cActorZombie* zombie, bool runOver, bool noRagdoll)
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world || !zombie)
        return;
    const bool outside = zombie->getPortalID() == kOutsideChallenge;
    // The delay lies between the minimum and the respawn time: a respawn time of 25 and a fraction
    // of 0.5 give 5 + 0.5 * 20 = 15.
    if (outside)
        world->handleZombieEchoes(zombie, kEchoMinSeconds + Tovk::randomFraction() *
                                                                (zombie->getRespawnTime() - kEchoMinSeconds));
    else
        clearBuffs(*zombie);
    // Noted before the death is passed on, so the win does not depend on what the world then does
    // with the zombie.
    if (mHadBoss && zombie == mBoss.get())
        mBossKilled = true;
    world->handleZombieDied(zombie, runOver, noRagdoll, outside);
}

void cComponentGMBossFight::updateObjIndicator(float dt)
{
    cGameWorldFreeRoam* world = mWorld.get();
    const cActorZombie* boss = mBoss.get();
    if (!world || !mObjIndicator || !boss)
        return;
    mObjIndicator->setNextPos(boss->getPosition());
    mObjIndicator->update(world, dt, true);
}

std::string cComponentGMBossFight::getDescription()
{
    return "#FF7535Kill the zombie boss!#FFFFFF Be careful, they hit hard! Stay close or the challenge will "
           "abort.";
}
