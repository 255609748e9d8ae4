/*
 * Collects a time bonus when the player touches it. handleHit flags the touch, update turns the
 * flag into damage, and imDestroyed reports the pick to the free-roam world.
 */
#include "Game/Actors/Pickups/cActorTime.h"

#include "Core/object/cClassRegistration.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Pickups/PickupMemory.h"
#include "Game/Actors/Pickups/cActorGem.h"
#include "Game/World/cGameWorldFreeRoam.h"

void cActorTime::registerClass()
{
    Reflect::begin();
    Reflect::property("Secs", &cActorTime::getSecs, &cActorTime::setSecs);
}

cActorTime::cActorTime() = default;

void cActorTime::create(Tovk::cGameWorld* world)
{
    mHealth = cActorGem::kPickupHealth;
    cActorDestroyable::create(world);
}

void cActorTime::handleHit(cCollisionInfo& info, Tovk::cActor* other)
{
    cActorDestroyable::handleHit(info, other);
    if (PickupMemory::isPlayer(other))
        mTouched.store(true);
}

void cActorTime::update(float dt)
{
    int bonus = 0;
    // The exchange comes first, so a touch in the editor is dropped, not saved up for later.
    if (mTouched.exchange(false) && mHealth > 0 && mWorld && !mWorld->isEditorMode())
        addDamage(cActorGem::kCollectDamage, mPosition, nullptr, bonus);
    cActorDestroyable::update(dt);
}

void cActorTime::imDestroyed()
{
    // In any other kind of world the bonus has no effect.
    if (auto* freeRoam = dynamic_cast<cGameWorldFreeRoam*>(mWorld))
    {
        freeRoam->timePicked(this);
        freeRoam->destroyableDestroyed(this);
    }
}
