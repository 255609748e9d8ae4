// The player's car in the real world of a drive smokes from its engine while its health is below a
// fifth of its maximum, and stops once it is repaired above that.

#include "Game/Actors/Vehicle/cActorVehicle.h"

#include "Game/Actors/Props/cActorMeshExplosionParticleSystem.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Support/GameplayWorldRig.h"

#include <gtest/gtest.h>

#include <memory>

using Tovk::vec3;

namespace
{

class tVehicle : public cActorVehicle
{
public:
    using cActorDestroyable::mHealth;
    using cActorDestroyable::mMaxHealth;
    using cActorVehicle::mEngineSmoke;
};

TEST(VehicleSmoke, SmokesBelowAFifthOfItsHealthAndStopsWhenRepaired)
{
    testsupport::GameplayWorldRig rig("vehiclesmoke");
    cGameWorldFreeRoam* world = &rig.makeWorld();
    cActorVehicle* driven = world->getPlayerVehicle(0);
    ASSERT_NE(driven, nullptr);
    driven->setWeaponEnabled(false);
    auto* car = new tVehicle();
    car->setVehicleData(driven->getVehicleData());
    car->setMatrix(vec3(40.0f, world->getGroundHeight(40.0f, -40.0f) + 1.0f, -40.0f), Tovk::quat());
    rig.addActor(car);
    car->applyTuning(driven->getVehicleData(), true);
    car->setWeaponEnabled(false);
    world->setPlayState(ePlayState::Running);
    rig.step();
    cActorMeshExplosionParticleSystem* smoke = car->mEngineSmoke.get();
    ASSERT_NE(smoke, nullptr);

    car->mMaxHealth = 1000;
    struct
    {
        int health;
        bool smokes;
    } const cases[] = {
        {1000, false}, {500, false}, {200, false}, // 200 / 1000 is a fifth exactly: not below it
        {199, true},   {1, true},    {201, false}, {150, true},
    };
    for (const auto& c : cases)
    {
        car->mHealth = c.health;
        rig.step();
        EXPECT_EQ(smoke->getEmitting(), c.smokes) << "health " << c.health;
    }

    // 150 healed by 100 reaches 250, a quarter.
    car->addHealth(100);
    EXPECT_EQ(car->getHealth(), 250);
    rig.step();
    EXPECT_FALSE(smoke->getEmitting());
}

} // namespace
