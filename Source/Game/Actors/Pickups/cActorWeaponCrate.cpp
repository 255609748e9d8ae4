/*
 * Shows a floating weapon that is used up by one touch of a vehicle. create places a ground
 * marker, makes the body a trigger and builds the model for the weapon type. handleHit then flags
 * a touch, update turns it into damage and moves the weapon, and imDestroyed tells the gameplay
 * world. rebuildModel needs the world, so before create a new type is only stored.
 */
#include "Game/Actors/Pickups/cActorWeaponCrate.h"

#include "Core/math/RandomFraction.h"
#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/World/cGameWorldApocalypse.h"
#include "Game/World/cGameWorldHmap.h"

#include <cmath>
#include <cstdlib>

namespace
{
constexpr float kStartSpin = 3.14f; ///< The first spin angle is drawn below this, in degrees.

} // namespace

void cActorWeaponCrate::registerClass()
{
    Tovk::cAttributes type;
    type.groupName = "WeaponParams";
    // These numbers are the cases of modelFor; 0 falls to its default, the machine gun.
    type.editorEnum("MachineGun", 0, "ShotGun", 1, "Rocket", 2, "Tesla", 3, nullptr);
    Reflect::begin();
    Reflect::property("WeaponType", &cActorWeaponCrate::getWeaponType, &cActorWeaponCrate::setWeaponType,
                      false, type);
}

cActorWeaponCrate::cActorWeaponCrate()
{
    // The model of a type it does not know; also what its bounding radius is taken from.
    mRenderModelFilename = kDefaultModel;
    setHealth(kHealth);
    mBob.startSpin(Tovk::randomFraction() * kStartSpin);
}

const char* cActorWeaponCrate::modelFor(int type)
{
    switch (type)
    {
    case 1:
        return "vehicles/weapons/shotgun_mk3.r3d";
    case 2:
        return "vehicles/weapons/rocket_launcher_mk3.r3d";
    case 3:
        return "vehicles/weapons/tesla_mk3.r3d";
    default:
        return kDefaultModel;
    }
}

void cActorWeaponCrate::setWeaponType(int type)
{
    mWeaponType = type;
    rebuildModel();
}

void cActorWeaponCrate::create(Tovk::cGameWorld* world)
{
    // The flag keeps a second create from adding another marker. The marker is an actor of its
    // own, added to the world, and the crate keeps no pointer to it.
    if (world && !mMarkerPlaced)
    {
        mMarkerPlaced = true;
        auto* marker = new Tovk::cActorMesh();
        marker->setRenderModelFilename(kMarkerModel);
        const auto* hmap = dynamic_cast<cGameWorldHmap*>(world);
        // The marker goes on the ground, not at the weapon's floating height; without a height map
        // the crate's own y is used.
        const float ground = hmap ? hmap->getGroundHeight(mPosition.x, mPosition.z) : mPosition.y;
        marker->setPosition(Tovk::vec3(mPosition.x, ground, mPosition.z));
        world->addActor(marker);
    }
    cActorDestroyable::create(world);
    if (mBody)
        mBody->setTrigger();
    mVirtualization.setRadius(mScale * mRadius);
    // The bob swings about this height, so it has to be set before rebuildModel poses the new
    // node.
    mBob.setBaseHeight(mPosition.y);
    rebuildModel();
}

void cActorWeaponCrate::rebuildModel()
{
    if (!mWorld)
        return;
    // The old node goes first, and the pointer is cleared because the return below may leave the
    // crate without a node.
    delete mNode;
    mNode = nullptr;
    Tovk::shared_ptr<Tovk::cRenderWorld> renderWorld = mWorld->getRenderWorld();
    if (!renderWorld)
        return;
    mNode = new Tovk::cRenderNodeModel(renderWorld.get(), modelFor(mWeaponType), 0);
    if (mNode->getHandle() && mInstanceMaterial.getHandle())
        mNode->setMaterial(mInstanceMaterial);
    // Poses the new node at once; a step of 0 leaves bob and spin where they were, so changing the
    // type causes no jump.
    animate(0.0f);
}

void cActorWeaponCrate::animate(float dt)
{
    mBob.advance(dt, hasModelNode() ? mNode : nullptr, mPosition, 1.0f, false);
}

void cActorWeaponCrate::handleHit(cCollisionInfo& info, Tovk::cActor* other)
{
    cActorDestroyable::handleHit(info, other);
    if (mHealth >= 1 && Tovk::dyn_cast<cActorVehicle>(other))
        mTouched.store(true);
}

void cActorWeaponCrate::update(float dt)
{
    // Taking the flag and testing health means one pick, however many contacts came in since the
    // last update. The damage of 1000 is far above the health of 10.
    if (mTouched.exchange(false) && mHealth >= 1)
    {
        if (cGameWorldApocalypse* game = gameplayWorld(mWorld))
            game->addDamage(this, nullptr, kPickDamage, mPosition, true);
        else
        {
            int bonus = 0;
            addDamage(kPickDamage, mPosition, nullptr, bonus);
        }
    }
    cActorDestroyable::update(dt);
    animate(dt);
}

void cActorWeaponCrate::imDestroyed()
{
    if (cGameWorldApocalypse* game = gameplayWorld(mWorld))
    {
        // The general notice of destruction goes out before the one specific to weapon crates.
        game->destroyableDestroyed(this);
        game->weaponCrateDestroyed(this);
    }
}
