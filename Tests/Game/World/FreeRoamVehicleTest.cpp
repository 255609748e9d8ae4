// The free-roam world with the player's car: respawns at the nearest garage station, the rescue of a
// car lying upside down, and the chest finder's arrow.

#include "FreeRoamTestWorld.h"
#include "Support/GameplayWorldRig.h"

#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/vehicle/BulletVehicle.h"
#include "Game/Actors/Pickups/cActorLootChest.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Data/cVehicleData.h"
#include "Game/World/ePlayState.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using freeroamtest::tWorld;
using testsupport::GameplayWorldRig;
using Tovk::quat;
using Tovk::vec3;

namespace
{

constexpr float kPi = 3.14159265358979f;

vec3 chassisUp(cActorVehicle& car)
{
    const btVector3 up = car.getPhysicsVehicle()->getMatrix().getBasis().getColumn(1);
    return vec3(up.x(), up.y(), up.z());
}

/// Puts the car at rest at `position`, turned by `roll` about its forward axis.
void place(cActorVehicle& car, const vec3& position, float roll)
{
    car.setMatrix(position, quat(vec3(0.0f, 0.0f, 1.0f), roll));
    if (Tovk::BulletRigidBody* body = car.getBone())
    {
        body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        body->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    }
}

} // namespace

TEST(FreeRoamVehicle, ARespawnTakesTheNearestGarageStationOrElseTheStart)
{
    GameplayWorldRig rig("freeroam-respawn");
    tWorld& world = rig.makeWorldOf<tWorld>();
    cActorVehicle* car = world.getPlayerVehicle(0);
    ASSERT_NE(car, nullptr);
    ASSERT_NE(car->getVehicleData(), nullptr);
    const float lift = car->getVehicleData()->mSpawnHeight;
    const quat turned(vec3(0.0f, 1.0f, 0.0f), 1.0f);

    struct Case
    {
        vec3 car;
        std::vector<vec3> stations;
        int expected; ///< Index of the station; -1 for the start position.
    } cases[] = {
        {vec3(0.0f, 1.0f, 0.0f), {}, -1},
        {vec3(50.0f, 1.0f, 0.0f), {vec3(-40.0f, 0.0f, 0.0f), vec3(60.0f, 0.0f, 10.0f)}, 1},
        {vec3(0.0f, 1.0f, 0.0f), {vec3(30.0f, 0.0f, 0.0f), vec3(-30.0f, 0.0f, 0.0f)}, 0}, // A tie: the first.
    };
    for (const Case& c : cases)
    {
        world.setStations(c.stations, std::vector<quat>(c.stations.size(), turned));
        place(*car, c.car, 0.0f);
        world.respawnPlayer();
        const vec3 start = world.getStartPosition();
        const vec3 expected = c.expected < 0 ? vec3(start.x + 2.0f, start.y + lift, start.z)
                                             : vec3(c.stations[c.expected].x, c.stations[c.expected].y + lift,
                                                    c.stations[c.expected].z);
        const vec3 at = car->getPhysicsPosition();
        EXPECT_NEAR(at.x, expected.x, 1e-3f) << c.expected;
        EXPECT_NEAR(at.y, expected.y, 1e-3f) << c.expected;
        EXPECT_NEAR(at.z, expected.z, 1e-3f) << c.expected;
    }
}

TEST(FreeRoamVehicle, ACarUpsideDownAndStillIsRescuedAtMostOnceEveryEightSeconds)
{
    GameplayWorldRig rig("freeroam-overturn");
    tWorld& world = rig.makeWorldOf<tWorld>();
    cActorVehicle* car = world.getPlayerVehicle(0);
    ASSERT_NE(car, nullptr);
    world.setPlayState(ePlayState::Running);

    // On its side the car is left alone.
    place(*car, vec3(0.0f, 3.0f, 0.0f), kPi * 0.5f);
    rig.step();
    ASSERT_NEAR(chassisUp(*car).y, 0.0f, 0.2f);
    EXPECT_FALSE(world.rescueRunning());

    // Upside down it is rescued, and the check rests for 8 s. The world sees the physics step's
    // transform, so the car lies upside down from the second frame on.
    place(*car, vec3(0.0f, 3.0f, 0.0f), kPi);
    rig.steps(2);
    ASSERT_LT(chassisUp(*car).y, -0.6f);
    EXPECT_TRUE(world.rescueRunning());
    EXPECT_FLOAT_EQ(world.rescueCountdown(), 3.0f); // Started after this frame's countdown step.
    EXPECT_FLOAT_EQ(world.stuckCooldown(), 8.0f);

    // 3 s later (180 frames) the car stands upright at the start, the garage panel over it.
    rig.steps(179);
    EXPECT_TRUE(world.rescueRunning());
    rig.steps(2);
    EXPECT_FALSE(world.rescueRunning());
    rig.steps(19);
    EXPECT_GT(chassisUp(*car).y, 0.9f);
    EXPECT_EQ(world.getPlayState(), ePlayState::Garage);

    // Overturned again within the 8 s, while driving: the next rescue waits until they are over.
    world.setPlayState(ePlayState::Running);
    place(*car, vec3(0.0f, 3.0f, 0.0f), kPi);
    int frames = 200; // Since the first rescue began.
    while (!world.rescueRunning() && frames < 1000)
    {
        rig.step();
        ++frames;
    }
    ASSERT_TRUE(world.rescueRunning());
    EXPECT_NEAR(frames * GameplayWorldRig::kFrame, cGameWorldFreeRoam::kStuckCooldown,
                2.5f * GameplayWorldRig::kFrame);
}

TEST(FreeRoamVehicle, TheChestFinderPointsAtTheNearestChestUntilItsTimeRunsOut)
{
    GameplayWorldRig rig("freeroam-finder");
    tWorld& world = rig.makeWorldOf<tWorld>();
    cActorVehicle* car = world.getPlayerVehicle(0);
    ASSERT_NE(car, nullptr);

    // The finder is to choose between the two chests placed here, not the map's own.
    world.forgetLootChests();
    auto* far = new cActorLootChest();
    far->setPosition(vec3(80.0f, 1.0f, 80.0f));
    rig.addActor(far);
    auto* near = new cActorLootChest();
    near->setPosition(vec3(20.0f, 1.0f, -10.0f));
    rig.addActor(near);
    world.collectLootChests();
    ASSERT_EQ(world.lootChestCount(), 2u);

    world.activateChestFinder(2.0f);
    rig.step();
    ASSERT_TRUE(world.isChestFinderActive());
    EXPECT_EQ(world.nearestChest(), 1);
    ASSERT_NE(world.chestArrow(), nullptr);
    ASSERT_NE(world.chestFinderLabel(), nullptr);

    // The arrow stands 6 above the car, turned toward the chest.
    const vec3 from = car->getPosition();
    float x, y, z, rx, ry, rz, sx, sy, sz;
    world.chestArrow()->getTransform(&x, &y, &z, &rx, &ry, &rz, &sx, &sy, &sz);
    EXPECT_NEAR(x, from.x, 1e-3f);
    EXPECT_NEAR(y, from.y + 6.0f, 1e-3f);
    EXPECT_NEAR(z, from.z, 1e-3f);
    const float expectedYaw = std::atan2(20.0f - from.x, -10.0f - from.z) + kPi;
    EXPECT_NEAR(std::remainder(ry - expectedYaw, 2.0f * kPi), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(sx, 0.4f);

    // When its time has run out the finder goes with its arrow and label.
    rig.steps(130);
    EXPECT_FALSE(world.isChestFinderActive());
    EXPECT_EQ(world.chestArrow(), nullptr);
    EXPECT_EQ(world.chestFinderLabel(), nullptr);
}

TEST(FreeRoamVehicle, TheCarKeepsTheHealthCarriedFromThePreviousMap)
{
    GameplayWorldRig rig("freeroam-carried");
    struct Case
    {
        int carried; ///< -1: nothing carried.
    } cases[] = {{-1}, {0}, {150}};
    for (const Case& c : cases)
    {
        rig.userData->setFreeroamState(c.carried, static_cast<eWeaponTypes::Enum>(-1), 0);
        tWorld& world = rig.makeWorldOf<tWorld>();
        cActorVehicle* car = world.getPlayerVehicle(0);
        ASSERT_NE(car, nullptr);
        const int full = car->getMaxHealth();
        ASSERT_GT(full, 150);
        EXPECT_EQ(car->getHealth(), c.carried < 0 ? full : c.carried) << c.carried;
        rig.deleteWorld();
    }
}
