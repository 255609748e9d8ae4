// A zombie run over by the player's car on the real test ground: a contact above the car's run-over
// impulse of 70 kills it, and its corpse is flung with the car's velocity.

#include "Game/Actors/Vehicle/cActorVehicle.h"

#include "Core/physics/BulletRigidBody.h"
#include "Game/Actors/Zombies/cActorRagdoll.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/World/cCollisionInfo.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Support/GameplayWorldRig.h"

#include <BulletCollision/NarrowPhaseCollision/btManifoldPoint.h>
#include <gtest/gtest.h>

#include <cmath>

namespace
{

TEST(ZombieRunOver, AHitAboveSeventyKillsAndFlingsTheCorpseWithTheCar)
{
    testsupport::GameplayWorldRig rig("runover");
    cGameWorldFreeRoam* world = &rig.makeWorld();
    world->setVirtualizationOn(false);
    cActorVehicle* car = world->getPlayerVehicle(0);
    ASSERT_NE(car, nullptr);
    car->setWeaponEnabled(false);
    const Tovk::vec3 at = car->getPosition();

    auto* zombie = new cActorZombie();
    zombie->setRenderModelFilename("models/zombies/walker.r3d");
    zombie->setAnimFile("models/zombies/walker.clips.json");
    zombie->setPhysicsFilename("models/zombies/walker.xml");
    zombie->setTargetable(true);
    const float x = at.x + 25.0f;
    zombie->setPosition(Tovk::vec3(x, world->getGroundHeight(x, at.z + 25.0f), at.z + 25.0f));
    rig.addActor(zombie);
    const Tovk::shared_ptr<cActorZombie> hold(zombie);
    world->setPlayState(ePlayState::Running);
    rig.step();

    btManifoldPoint point(btVector3(0, 0, 0), btVector3(0, 0, 0), btVector3(0, 0, 0), 0.0f);
    point.m_appliedImpulse = 70.5f;
    cCollisionInfo info;
    info.mPoint = &point;
    zombie->handleHit(info, car);

    // The car is thrown sideways at 12 units a second; the corpse leaves with that velocity and has
    // had one physics step since.
    const btVector3 carVelocity(12.0f, 0.0f, 0.0f);
    car->getBone()->setLinearVelocity(carVelocity);
    world->setPlayState(ePlayState::Running);
    rig.step();
    EXPECT_LE(zombie->getHealth(), 0);
    EXPECT_TRUE(zombie->isKilledByVehicle());

    cActorRagdoll* corpse = nullptr;
    for (const Tovk::shared_ptr<Tovk::cActor>& actor : world->getActors())
        if (auto* ragdoll = Tovk::dyn_cast<cActorRagdoll>(actor.get()))
            corpse = ragdoll;
    ASSERT_NE(corpse, nullptr);
    ASSERT_NE(corpse->getBone(), nullptr);
    const btVector3 v = corpse->getBone()->getLinearVelocity();
    EXPECT_NEAR(v.x(), carVelocity.x(), 1.0f);
    EXPECT_NEAR(v.z(), carVelocity.z(), 1.0f);
}

} // namespace
