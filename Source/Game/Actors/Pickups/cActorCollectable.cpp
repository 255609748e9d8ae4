/*
 * Collects a pickup by way of damage: handleHit raises an atomic flag, update consumes it and
 * deals more damage than the pickup has health, and imDestroyed reports the result to the
 * free-roam world. A pickup the progress already holds loses its health and node at its first
 * create and is never reported as picked.
 */
#include "Game/Actors/Pickups/cActorCollectable.h"

#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Pickups/PickupMemory.h"
#include "Game/Actors/Pickups/cActorGem.h"
#include "Game/World/cGameWorldFreeRoam.h"

void cActorCollectable::registerClass()
{
    Tovk::cAttributes type;
    // The numbers must match eCollectableType; the null ends the list.
    type.editorEnum("Gem", 0, "Time1min", 1, "Time2min", 2, "Time5min", 3, nullptr);
    Reflect::begin();
    Reflect::property("CollectableType", &cActorCollectable::getCollectableType,
                      &cActorCollectable::setCollectableType, false, type);
}

cActorCollectable::cActorCollectable() = default;

void cActorCollectable::setPosition(const Tovk::vec3& position)
{
    cActorDestroyable::setPosition(position);
    // The bob takes its height from here, not from the position passed to it on each frame.
    mBob.setBaseHeight(position.y);
}

void cActorCollectable::create(Tovk::cGameWorld* world)
{
    mHealth = cActorGem::kPickupHealth;
    cActorDestroyable::create(world);
    if (PickupMemory::collectedAtFirstCreate(*this, mCreatedBefore))
    {
        mCollectedBefore = true;
        mHealth = 0;
        delete mNode;
        // The bob accepts a null node, so animate can go on running.
        mNode = nullptr;
    }
    if (mBody)
    {
        mBody->setStaticObject();
        mBody->setTrigger();
    }
    mBob.start();
}

void cActorCollectable::handleHit(cCollisionInfo& info, Tovk::cActor* other)
{
    cActorDestroyable::handleHit(info, other);
    if (PickupMemory::isPlayer(other))
        mTouched.store(true);
}

void cActorCollectable::update(float dt)
{
    int bonus = 0;
    // The exchange reads and clears in one step, so several touches before an update count once
    // and one arriving meanwhile is kept for the next. A touch is used up even when the other
    // conditions fail.
    if (mTouched.exchange(false) && mHealth > 0 && mWorld && !mWorld->isEditorMode())
        addDamage(cActorGem::kCollectDamage, mPosition, nullptr, bonus);
    cActorDestroyable::update(dt);
    animate(dt);
}

void cActorCollectable::animate(float dt)
{
    mBob.advance(dt, mNode, mPosition, mScale, mWorld && mWorld->isEditorMode());
}

void cActorCollectable::imDestroyed()
{
    auto* freeRoam = dynamic_cast<cGameWorldFreeRoam*>(mWorld);
    if (!freeRoam)
        return;
    if (!mCollectedBefore)
    {
        // Only gems are remembered; time pickups are reported without entering the map's set.
        if (mCollectableType == eCollectableType::Gem)
            PickupMemory::remember(*this);
        freeRoam->collectablePicked(this);
    }
    freeRoam->destroyableDestroyed(this);
}
