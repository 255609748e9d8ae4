/*
 * Collects a gem by dealing it more damage than its health, either after a touch or when the
 * auto-collect time runs out; imDestroyed then reports it to the free-roam world.
 */
#include "Game/Actors/Pickups/cActorGem.h"

#include "Core/object/cClassRegistration.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Pickups/PickupMemory.h"
#include "Game/World/cGameWorldFreeRoam.h"

void cActorGem::registerClass()
{
    Reflect::begin();
}

void cActorGem::create(Tovk::cGameWorld* world)
{
    mHealth = kPickupHealth;
    cActorDestroyable::create(world);
}

void cActorGem::handleHit(cCollisionInfo& info, Tovk::cActor* other)
{
    cActorDestroyable::handleHit(info, other);
    if (PickupMemory::isPlayer(other))
        mTouched.store(true);
}

void cActorGem::update(float dt)
{
    int bonus = 0;
    // A touch while the gem is too young is consumed, not kept: the player must touch it again
    // later.
    if (mTouched.exchange(false) && mHealth > 0 && mAge > kTouchAge && mWorld && !mWorld->isEditorMode())
        addDamage(kCollectDamage, mPosition, nullptr, bonus);
    cActorDestroyable::update(dt);
    // The health test keeps a gem already emptied by a touch from being damaged a second time.
    if (mAutoCollect && mHealth >= 1)
    {
        mAutoCollectTimer -= dt;
        if (mAutoCollectTimer <= 0.0f)
            addDamage(kCollectDamage, mPosition, nullptr, bonus);
    }
    mAge += dt;
}

void cActorGem::imDestroyed()
{
    if (auto* freeRoam = dynamic_cast<cGameWorldFreeRoam*>(mWorld))
    {
        freeRoam->gemPicked(this);
        freeRoam->destroyableDestroyed(this);
    }
}
