/*
 * Steers the creature through a flight with two stages. checkForEnemy scans the world's
 * mSide1Destroyables until it holds a target, then sets mFleeing. updateAttack turns that target's
 * position into a heading away from it, and once mFleeing is set counts down mFleeTime and
 * mGemTimer. Gems and the final disappearance need a cGameWorldFreeRoam.
 */
#include "Game/Actors/Zombies/cActorZombieYeti.h"

#include "Core/math/RandomFraction.h"
#include "Core/object/cClassRegistration.h"
#include "Core/world/cGameWorld.h"
#include "Game/Data/cAchievementData.h"
#include "Game/World/cGameWorldFreeRoam.h"

#include <cmath>
#include <cstdlib>

namespace
{
constexpr float kPi = 3.1415925f;
constexpr float kTwoPi = 6.283185f;
constexpr float kGemLift = 1.0f;
constexpr float kGemSpread = 20.0f; ///< Sideways speed, centred on 0.
constexpr float kGemRise = 5.0f;

} // namespace

void cActorZombieYeti::registerClass()
{
    Reflect::begin();
}

cActorZombieYeti::cActorZombieYeti()
{
    setHealth(kHealth);
}

void cActorZombieYeti::checkForEnemy(float)
{
    if (mPassive || (mWorld && mWorld->isEditorMode()) || mTarget.get())
        return;
    auto* hmap = dynamic_cast<cGameWorldHmap*>(mWorld);
    if (!hmap)
        return;
    // Every candidate in range repeats the steps, as in the zombie's search.
    for (cActorDestroyable* candidate : hmap->mSide1Destroyables)
    {
        if (!candidate || !candidate->getTargetable() || candidate == this)
            continue;
        const Tovk::vec3 p = candidate->getPosition();
        const float dx = p.x - mPosition.x;
        const float dy = p.y - mPosition.y;
        const float dz = p.z - mPosition.z;
        if (std::sqrt(dx * dx + dy * dy + dz * dz) >= kNoticeRadius)
            continue;
        walkToPlayer();
        mFleeing = true;
        mState = eZombieState::Attack;
        mTarget = candidate;
        taunt();
        if (cAchievementData::mSingleton)
            cAchievementData::mSingleton->achievementEvent(eAchievementTypes::YetiFound, 1);
    }
}

bool cActorZombieYeti::updateAttack(float dt)
{
    // When the target is gone the steering stops, but the timers below keep running.
    if (const cActorDestroyable* target = mTarget.get())
    {
        const btVector3 origin = mPhysicsTransform.getOrigin();
        const Tovk::vec3 p = target->getPosition();
        // atan2 gives the heading towards the target, and minus half a turn points away. A target
        // along +x gives 1.57 - 3.14 = -1.57, then 4.71 after the wrap into 0 to kTwoPi.
        float away = std::fmod(std::atan2(p.x - origin.x(), p.z - origin.z()) - kPi, kTwoPi);
        if (away < 0.0f)
            away += kTwoPi;
        // Brings the heading within half a turn of mHeading, so that the turn takes the short way:
        // with mHeading 0.5, 6.0 becomes -0.28.
        if (away > mHeading + kPi)
            away -= kTwoPi;
        if (away < mHeading - kPi)
            away += kTwoPi;
        mWantedHeading = away;
        mMaxSpeedFactor = kFleeSpeedFactor;
        turn(dt);
        move(dt);
    }
    if (!mFleeing)
        return true;
    mFleeTime -= dt;
    mGemTimer -= dt;
    auto* freeRoam = dynamic_cast<cGameWorldFreeRoam*>(mWorld);
    // The timer restarts from the full interval, so one update drops at most one gem, however long
    // dt is.
    if (mGemTimer < 0.0f)
    {
        mGemTimer = kGemInterval;
        if (freeRoam)
            freeRoam->spawnGem(
                Tovk::vec3(mPosition.x, mPosition.y + kGemLift, mPosition.z),
                Tovk::vec3(kGemSpread * Tovk::randomFraction() - 0.5f * kGemSpread, kGemRise, 0.0f), false);
    }
    if (mFleeTime <= 0.0f && freeRoam)
    {
        freeRoam->YetiDisappear(this);
        freeRoam->destroyableDestroyed(this);
    }
    return true;
}
