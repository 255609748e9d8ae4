/*
 * Collects a chest as damage: handleHit notes the touch, update deals the damage, and imDestroyed
 * decides whether the chest is really taken. It either refuses the pick and restores the health,
 * or remembers the chest, saves and reports it. A chest already in the saved progress is emptied
 * and loses its node at the first create.
 */
#include "Game/Actors/Pickups/cActorLootChest.h"

#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Pickups/PickupMemory.h"
#include "Game/Actors/Pickups/cActorGem.h"
#include "Game/App/cApplication.h"
#include "Game/Data/cUserData.h"
#include "Game/World/cGameWorldFreeRoam.h"

void cActorLootChest::registerClass()
{
    Reflect::begin();
    Reflect::property("LootChestType", &cActorLootChest::getLootChestType,
                      &cActorLootChest::setLootChestType);
}

cActorLootChest::cActorLootChest() = default;

void cActorLootChest::setPosition(const Tovk::vec3& position)
{
    cActorDestroyable::setPosition(position);
    mBob.setBaseHeight(position.y);
}

void cActorLootChest::create(Tovk::cGameWorld* world)
{
    // One less than kCollectDamage, so a single touch is meant to use it all up.
    mHealth = cActorGem::kPickupHealth;
    cActorDestroyable::create(world);
    if (PickupMemory::collectedAtFirstCreate(*this, mCreatedBefore))
    {
        mCollectedBefore = true;
        mHealth = 0;
        delete mNode;
        mNode = nullptr;
    }
    if (mBody)
        mBody->setTrigger();
    mBob.start();
}

void cActorLootChest::handleHit(cCollisionInfo& info, Tovk::cActor* other)
{
    cActorDestroyable::handleHit(info, other);
    if (PickupMemory::isPlayer(other))
        mTouched.store(true);
}

void cActorLootChest::update(float dt)
{
    int bonus = 0;
    // The flag is cleared whatever the other conditions say, so a touch in the editor or on an
    // emptied chest does not linger.
    if (mTouched.exchange(false) && mHealth > 0 && mWorld && !mWorld->isEditorMode())
        addDamage(cActorGem::kCollectDamage, mPosition, nullptr, bonus);
    cActorDestroyable::update(dt);
    animate(dt);
}

void cActorLootChest::animate(float dt)
{
    mBob.advance(dt, mNode, mPosition, 1.0f, mWorld && mWorld->isEditorMode());
}

void cActorLootChest::imDestroyed()
{
    auto* freeRoam = dynamic_cast<cGameWorldFreeRoam*>(mWorld);
    if (!freeRoam)
        return;
    cUserData* user = cUserData::mSingleton;
    // Holding 2 chests still allows a pick; 3 refuses it. Without user data nothing is refused.
    if (!mCollectedBefore && user && user->getChestCount(true) > kMaxHeldChests)
    {
        // Every chest slot is taken: the chest stays for a later visit.
        mHealth = cActorGem::kPickupHealth;
        // Returning here skips both the record and destroyableDestroyed, and the restored health
        // lets a later touch try again.
        freeRoam->lootChestCantPick();
        return;
    }
    if (!mCollectedBefore)
    {
        // Recorded before saveConfig, so that the save already holds this chest.
        PickupMemory::remember(*this);
        if (cApplication* app = cApplication::mSingleton)
            app->saveConfig(true);
        freeRoam->lootChestPicked(this);
    }
    // Also reached by a chest collected earlier, which skips the record and the pick report.
    freeRoam->destroyableDestroyed(this);
}
