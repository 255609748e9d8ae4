/*
 * Runs two kinds of crate that break when the player's vehicle rams them and then hand out
 * ammunition or health. handleHit checks the contact and sets an atomic flag; update clears the
 * flag and deals damage above the crate's full health. The reward is given in imDestroyed, not
 * where the ramming is noticed, and the world learns of the destruction before the pickup.
 */
#include "Game/Actors/Pickups/cActorSupplyCrate.h"

#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/World/cGameWorldApocalypse.h"

#include <cmath>

namespace
{
constexpr int kCrateHealth = 5000;
constexpr int kHpCrateBreak = 10000;
// Just one point above kCrateHealth, so a single hit breaks even an undamaged crate.
constexpr int kAmmoCrateBreak = 5001;
constexpr float kRamSpeed = 1.0f; ///< Horizontal speed above which the vehicle breaks a crate.
constexpr float kAmmoCrateLinearDamping = 0.8f;
constexpr float kAmmoCrateAngularDamping = 0.25f;

// Share of a full refill: 1.0 for Large, and 0.5 for Small or any other value.
float fractionOf(int crateType)
{
    return crateType == eCrateType::Large ? 1.0f : 0.5f;
}

// The player's vehicle driving into the crate, faster than a crawl across the ground.
cActorDestroyable* rammingVehicle(Tovk::cActor* other)
{
    auto* destroyable = Tovk::dyn_cast<cActorDestroyable>(other);
    if (!destroyable || destroyable->getSideCode() != eSideCode::PlayerVehicle)
        return nullptr;
    // The body's own velocity: the vehicle's velocity vector is only a direction.
    Tovk::BulletRigidBody* body = destroyable->getBone();
    if (!body)
        return nullptr;
    const btVector3& velocity = body->getLinearVelocity();
    // Vertical speed is left out, so a vehicle dropping straight down does not count. With x = 0.8
    // and z = 0.8 the speed is about 1.13 and the crate breaks; with 0.6 and 0.8 it is about 1.0,
    // right at the limit, which has to be exceeded.
    return std::sqrt(velocity.x() * velocity.x() + velocity.z() * velocity.z()) > kRamSpeed ? destroyable
                                                                                            : nullptr;
}

Tovk::cAttributes crateTypeAttributes()
{
    Tovk::cAttributes type;
    type.groupName = "GameLogic";
    type.editorEnum("Small", 1, "Large", 2, nullptr);
    return type;
}
} // namespace

void cActorAmmoCrate::registerClass()
{
    Reflect::begin();
    Reflect::property("AmmoCrateType", &cActorAmmoCrate::getAmmoCrateType, &cActorAmmoCrate::setAmmoCrateType,
                      false, crateTypeAttributes());
}

cActorAmmoCrate::cActorAmmoCrate()
{
    setHealth(kCrateHealth);
}

void cActorAmmoCrate::create(Tovk::cGameWorld* world)
{
    cActorDestroyable::create(world);
    if (mBody)
        mBody->setDamping(kAmmoCrateLinearDamping, kAmmoCrateAngularDamping);
}

void cActorAmmoCrate::handleHit(cCollisionInfo& info, Tovk::cActor* other)
{
    cActorDestroyable::handleHit(info, other);
    if (mHealth < 1)
        return;
    // A full load leaves the crate standing for later.
    auto* vehicle = Tovk::dyn_cast<cActorVehicle>(rammingVehicle(other));
    if (vehicle && vehicle->getAmmo() < vehicle->getMaxAmmo())
        mRammed.store(true);
}

void cActorAmmoCrate::update(float dt)
{
    int bonus = 0;
    // The exchange uses up the flag, so several contacts between two updates cause one break.
    // Health is tested again because it may have dropped since handleHit saw it.
    if (mRammed.exchange(false) && mHealth >= 1)
        addDamage(kAmmoCrateBreak, mPosition, nullptr, bonus);
    cActorDestroyable::update(dt);
}

void cActorAmmoCrate::imDestroyed()
{
    if (cGameWorldApocalypse* game = gameplayWorld(mWorld))
    {
        game->destroyableDestroyed(this);
        game->ammoPickup(fractionOf(mAmmoCrateType), this);
    }
}

void cActorHpCrate::registerClass()
{
    Reflect::begin();
    Reflect::property("HpCrateType", &cActorHpCrate::getHpCrateType, &cActorHpCrate::setHpCrateType, false,
                      crateTypeAttributes());
}

cActorHpCrate::cActorHpCrate()
{
    setHealth(kCrateHealth);
}

// Unlike the ammunition crate, this one does not look at what the vehicle still needs: ramming
// breaks it even at full health.
void cActorHpCrate::handleHit(cCollisionInfo& info, Tovk::cActor* other)
{
    cActorDestroyable::handleHit(info, other);
    if (mHealth >= 1 && rammingVehicle(other))
        mRammed.store(true);
}

void cActorHpCrate::update(float dt)
{
    int bonus = 0;
    if (mRammed.exchange(false) && mHealth >= 1)
        addDamage(kHpCrateBreak, mPosition, nullptr, bonus);
    cActorDestroyable::update(dt);
}

// Outside the gameplay world there is nobody to credit, so the crate gives nothing.
void cActorHpCrate::imDestroyed()
{
    if (cGameWorldApocalypse* game = gameplayWorld(mWorld))
    {
        game->destroyableDestroyed(this);
        game->healthPickup(fractionOf(mHpCrateType), this);
    }
}
