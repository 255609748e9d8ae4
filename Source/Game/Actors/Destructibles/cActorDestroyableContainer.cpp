/*
 * Three triggers, a vehicle contact, a blast and the level action, end in breakOpen, which deals
 * one oversized hit. The death follows later through the base class, and imDestroyed then hands
 * the container to the gameplay world. Two independent flags shape a grave: mIsGrave limits when
 * it may break, while mNeedsOverlay governs the marker and keeps checkVirtuality from acting.
 */
#include "Game/Actors/Destructibles/cActorDestroyableContainer.h"

#include "Core/object/cClassRegistration.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/World/cGameWorldApocalypse.h"
#include "Game/World/ePlayState.h"

namespace
{
// Left squared to match kBreakReachSquared without a root: offsets of 12, 0 and 16 give 144 + 256
// = 400, which is not below the limit, so exactly 20 away does not break it.
float squaredDistance(const Tovk::vec3& a, const Tovk::vec3& b)
{
    const Tovk::vec3 d(a.x - b.x, a.y - b.y, a.z - b.z);
    return d.x * d.x + d.y * d.y + d.z * d.z;
}
} // namespace

void cActorDestroyableContainer::registerClass()
{
    Tovk::cAttributes logic;
    logic.groupName = "GameLogic";
    Tovk::cAttributes flagged = logic;
    flagged.flags = Tovk::cAttributes::kActorBase;
    Tovk::cAttributes action;
    action.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorAction;
    Reflect::begin();
    Reflect::property("ResourceCount", &cActorDestroyableContainer::getResourceCount,
                      &cActorDestroyableContainer::setResourceCount, false, logic);
    Reflect::property("ContainerSize", &cActorDestroyableContainer::getContainerSize,
                      &cActorDestroyableContainer::setContainerSize, false, flagged);
    Reflect::action("destroyme", &cActorDestroyableContainer::destroyme, action);
}

cActorDestroyableContainer::cActorDestroyableContainer()
{
    mSideCode = eSideCode::Container;
    setHealth(kHealth);
}

cActorDestroyableContainer::~cActorDestroyableContainer()
{
    // Also reached after destroy() has already dropped the overlay, so the overlay's destroy must
    // tolerate repeated calls.
    mOverlay.destroy();
}

void cActorDestroyableContainer::create(Tovk::cGameWorld* world)
{
    cActorDestroyable::create(world);
    // Catches up with a setNeedsOverlay(true) made before there was a world, when just the flag
    // could be stored.
    if (mNeedsOverlay)
        mOverlay.create(mWorld, kGraveIcon);
}

void cActorDestroyableContainer::destroy()
{
    cActorDestroyable::destroy();
    mOverlay.destroy();
}

void cActorDestroyableContainer::updateUI(float)
{
    if (mWorld)
        mOverlay.update(getPosition(), mWorld);
}

void cActorDestroyableContainer::handleHit(cCollisionInfo& info, Tovk::cActor* other)
{
    cActorDestroyable::handleHit(info, other);
    if (mHealth < 1 || !Tovk::dyn_cast<cActorVehicle>(other))
        return;
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    if (!game)
        return;
    if (mIsGrave && game->getPlayState() != ePlayState::Running)
        return;
    // The car alone, with its driver walking far off, does not break it.
    if (squaredDistance(game->getPlayerPos(), other->getPosition()) < kBreakReachSquared)
        breakOpen();
}

void cActorDestroyableContainer::inExplosionArea(Tovk::vec3, float, float, float, int, bool)
{
    if (mCarried || mHealth < 1)
        return;
    if (mIsGrave)
    {
        // Unlike handleHit, which needs the gameplay world for the player's position, an ordinary
        // crate breaks here in any play state and without that world.
        cGameWorldApocalypse* game = gameplayWorld(mWorld);
        if (!game || game->getPlayState() != ePlayState::Running)
            return;
    }
    breakOpen();
}

void cActorDestroyableContainer::destroyme(int, const void*)
{
    // Set before the break, because the world sizes the reward when imDestroyed passes it this
    // object.
    mContainerSize = kScriptedSize;
    if (mHealth > 0)
        breakOpen();
}

void cActorDestroyableContainer::breakOpen()
{
    int bonus = 0;
    // 1000 against a starting health of 10. The bonus is required by the signature and dropped.
    addDamage(kBreakDamage, Tovk::vec3(0.0f, 0.0f, 0.0f), nullptr, bonus);
}

void cActorDestroyableContainer::imDestroyed()
{
    cActorDestroyable::imDestroyed();
    if (cGameWorldApocalypse* game = gameplayWorld(mWorld))
        game->containerDestroyed(this);
}

void cActorDestroyableContainer::setNeedsOverlay(bool on)
{
    mNeedsOverlay = on;
    if (on)
    {
        if (mWorld)
            mOverlay.create(mWorld, kGraveIcon);
    }
    else
        mOverlay.destroy();
}

void cActorDestroyableContainer::decPlayerDeathCounter()
{
    --mPlayerDeathCounter;
    // Starting from 5, the fifth call reaches 0 and reports to the world directly, bypassing
    // breakOpen and leaving health untouched.
    if (mPlayerDeathCounter <= 0)
        if (cGameWorldApocalypse* game = gameplayWorld(mWorld))
            game->destroyableDestroyed(this);
}

void cActorDestroyableContainer::checkVirtuality()
{
    if (mNeedsOverlay || mCarried || !mVirtualizationEnabled)
        return;
    mVirtualization.checkVirtuality(this, mWorld, getPosition(), mBody);
}
