#include "Game/Actors/Pickups/cActorLootChest.h"

#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Pickups/PickupMemory.h"
#include "Game/Actors/Pickups/cActorCollectable.h"
#include "Game/Actors/Pickups/cActorGem.h"
#include "Game/App/cApplication.h"
#include "Game/Data/cUserData.h"
#include "Game/World/cGameWorldFreeRoam.h"

#include <cmath>

namespace
{
constexpr float kDegrees = 3.14159265f / 180.0f;
constexpr float kPhaseRange = 10.0f;
constexpr float kEditorOffset = -0.3f;
} // namespace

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
    mBaseHeight = position.y;
}

void cActorLootChest::create(Tovk::cGameWorld* world)
{
    mHealth = cActorGem::kPickupHealth;
    cActorDestroyable::create(world);
    if (!mCreatedBefore)
    {
        mCreatedBefore = true;
        if (PickupMemory::remembered(*this))
        {
            mCollectedBefore = true;
            mHealth = 0;
            delete mNode;
            mNode = nullptr;
        }
    }
    if (mBody)
        mBody->setTrigger();
    mBobPhase = PickupMemory::randomFraction() * kPhaseRange;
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
    if (mTouched.exchange(false) && mHealth > 0 && mWorld && !mWorld->isEditorMode())
        addDamage(cActorGem::kCollectDamage, mPosition, nullptr, bonus);
    cActorDestroyable::update(dt);
    animate(dt);
}

void cActorLootChest::animate(float dt)
{
    mBobPhase += dt;
    mSpinAngle += cActorCollectable::kSpinRate * dt;
    if (!mNode)
        return;
    const bool editor = mWorld && mWorld->isEditorMode();
    const float offset =
        editor ? kEditorOffset
               : cActorCollectable::kBobHeight * std::sin(cActorCollectable::kBobRate * mBobPhase);
    mNode->setTransform(mPosition.x, mBaseHeight + offset, mPosition.z, 0.0f, mSpinAngle * kDegrees, 0.0f,
                        1.0f, 1.0f, 1.0f);
}

void cActorLootChest::imDestroyed()
{
    auto* freeRoam = dynamic_cast<cGameWorldFreeRoam*>(mWorld);
    if (!freeRoam)
        return;
    cUserData* user = cUserData::mSingleton;
    if (!mCollectedBefore && user && user->getChestCount(true) > kMaxHeldChests)
    {
        // Every chest slot is taken: the chest stays for a later visit.
        mHealth = cActorGem::kPickupHealth;
        freeRoam->lootChestCantPick();
        return;
    }
    if (!mCollectedBefore)
    {
        PickupMemory::remember(*this);
        if (cApplication* app = cApplication::mSingleton)
            app->saveConfig(true);
        freeRoam->lootChestPicked(this);
    }
    freeRoam->destroyableDestroyed(this);
}
