// The player's vehicle in the real world of a drive on the test ground: set-up from its record, tuning
// by the player's level of it, the controls reaching the ray-cast model, damage and its absorption,
// healing with the repair label, the shield, blow-up and the effect tables.

#include "Game/Actors/Vehicle/cActorVehicle.h"

#include "Core/gui/widgets/cLabel.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/vehicle/BulletVehicle.h"
#include "Core/vehicle/BulletWheel.h"
#include "Core/vehicle/cCarEngine.h"
#include "Game/Actors/Vehicle/cWheelBone.h"
#include "Game/Actors/Vehicle/cWheelParticleSystems.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/cVehicleData.h"
#include "Game/World/Effects/cMeshParticleSystem.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Support/GameplayWorldRig.h"
#include "r3d-bgfx/r3d.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The loops over the game's own vehicles stop at the first id that is not below this one, so the
// game's ids must stay under 50 and the test records must come after them.
constexpr int kPlainId = 50; ///< Test records, added to the game data after the game's own.
constexpr int kTankId = 51;
constexpr int kModdedId = 52;  ///< Sprung bull bar and a fan on its chassis modification.
constexpr int kTwoModsId = 53; ///< The pickup's body from level 0, the hatchback's from level 3.
// The fragment starts with a comma because it is pasted behind the last field of a record. The key
// stands twice on purpose: both entries have to survive loading.
constexpr const char* kTwoModsExtra = R"(,
    "chassismod": { "minlevel": 0, "rendername": "models/vehicles/pickup.r3d" },
    "chassismod": { "minlevel": 3, "rendername": "models/vehicles/hatchback.r3d" })";
constexpr int kArmouredId = cActorVehicle::kArmouredVehicleId;
// The mesh name is written in mixed case although the model's mesh is "bullbar", so that the
// lookup has to ignore case.
constexpr const char* kModdedExtra = R"(,
    "chassismod": { "minlevel": 0, "rendername": "models/vehicles/pickup.r3d" },
    "springpart": { "meshname": "BullBar", "springk": 900, "springd": 60, "anglelimit": 0.25,
                    "springkz": 900, "springdz": 60, "anglelimitz": 0.2 })";

/// A vehicle whose inner state the tests read and set.
class tVehicle : public cActorVehicle
{
public:
    using cActorVehicle::mDamageAbsorb;
    using cActorVehicle::mHealth;
    using cActorVehicle::mInLava;
    using cActorVehicle::mMaxHealth;
    using cActorVehicle::mRadius;
    using cActorVehicle::mRayDebugNodes;
    using cActorVehicle::mRepairLabelShown;
    using cActorVehicle::mShieldShown;
    using cActorVehicle::mSpinners;
    using cActorVehicle::mSpringMeshes;
    using cActorVehicle::mWheelBones;
};

// The text of one vehicle record. `extra` goes in just before the closing brace, so it is either
// empty or begins with a comma. The tuning pairs are the values at level 0 and at level 6, from
// which the tests work out their expected numbers.
std::string record(int id, const char* extra)
{
    return "{ \"id\": " + std::to_string(id) +
           R"(, "name": "TEST", "tier": 0, "partCount": 1, "powerup": "repair",
               "chassismesh": "models/vehicles/hatchback.r3d", "physics": "vehicles/hatchback.xml",
               "wheelmesh": "models/vehicles/wheel_hatchback.r3d", "wheelphysics": "vehicles/wheel.xml",
               "wheelwidth": 0.3, "turretpos": [0, 1.8, -0.5], "slipcurve": [0.1, 0.2, 0.3, 0.4],
               "enginesound": { "file": "vehicles/engines/hatchback.xml", "minrpm": 1000, "maxrpm": 6000 },
               "chassistuning": { "dura": [100, 700], "armor": [0, 0] },
               "enginetuning": { "torquemul": [1.0, 2.2], "topspeed": [20.0, 32.0] },
               "tractiontuning": { "traction": [0.3, 0.6] })" +
           std::string(extra) + " }";
}

// Each test runs in a rig of its own with the test records loaded. A test usually sets the
// player's level, spawns a car, sets its state directly or through the controls, and then steps
// the rig or calls a single update.
class Vehicle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rig = std::make_unique<testsupport::GameplayWorldRig>("vehicle");
        // The records are written and loaded before the world is made, so they are there as soon
        // as it is.
        rig->writeData("vehicles/test_vehicles.json", "{ \"vehicles\": [ " + record(kPlainId, "") + ", " +
                                                          record(kTankId, R"(, "istank": 1)") + ", " +
                                                          record(kArmouredId, "") + ", " +
                                                          record(kModdedId, kModdedExtra) + ", " +
                                                          record(kTwoModsId, kTwoModsExtra) + " ] }");
        rig->gameData->loadVehicles("vehicles/test_vehicles.json");
        world = &rig->makeWorld();
    }
    void TearDown() override { rig.reset(); }

    /// The player's level of a vehicle: -1 locked, else 0 to 6.
    void setLevel(int id, int level)
    {
        cUserData& user = *rig->userData;
        user.lockVehicle(id);
        // Far more parts than the upgrades use up, so that none fails for want of them.
        user.addVehiclePart(id, 100000);
        // Counting from -1 makes level + 1 upgrades: none for -1, one for 0, four for 3.
        for (int i = -1; i < level; ++i)
            ASSERT_TRUE(user.upgradeVehicle(id));
        ASSERT_EQ(user.getVehicleLevel(id), level);
    }

    cVehicleData* data(int id) { return rig->gameData->getVehicleByID(id); }

    /// A vehicle made as the world makes the player's: data, place, added, tuned.
    /// `yaw` turns it about +y from facing +z.
    tVehicle* spawn(int id, float x = 10.0f, float z = 10.0f, float yaw = 0.0f)
    {
        auto* vehicle = new tVehicle;
        vehicle->setVehicleData(data(id));
        vehicle->setMatrix(Tovk::vec3(x, world->getGroundHeight(x, z) + 1.0f, z),
                           yaw == 0.0f ? Tovk::quat() : Tovk::quat(Tovk::vec3(0.0f, 1.0f, 0.0f), yaw));
        // The actor is handed to the rig here; no test deletes it.
        rig->addActor(vehicle);
        vehicle->applyTuning(data(id), true);
        return vehicle;
    }

    std::unique_ptr<testsupport::GameplayWorldRig> rig;
    cGameWorldFreeRoam* world = nullptr;
};

TEST_F(Vehicle, IsMadeFromItsRecord)
{
    setLevel(kPlainId, 0);
    tVehicle* car = spawn(kPlainId);
    EXPECT_EQ(car->getSideCode(), eSideCode::PlayerVehicle);
    EXPECT_EQ(car->getSide(), 1);
    EXPECT_TRUE(car->getTargetable());
    EXPECT_TRUE(car->getNonWalkableArea());
    EXPECT_EQ(car->getVehicleId(), kPlainId);
    EXPECT_EQ(car->getRenderModelFilename(), "models/vehicles/hatchback.r3d");
    EXPECT_EQ(car->getPhysicsFilename(), "vehicles/hatchback.xml");

    Tovk::BulletVehicle* physics = car->getPhysicsVehicle();
    ASSERT_NE(physics, nullptr);
    ASSERT_EQ(car->getWheelCount(), 4);
    EXPECT_EQ(car->getBone(), physics->getChassis());
    // Group 2 is the one group the car collider's mask lets through. Mask 255 takes in the lowest
    // eight groups, but the other body's mask has to agree as well.
    EXPECT_EQ(car->getBone()->getBody()->getBroadphaseHandle()->m_collisionFilterGroup, 2);
    EXPECT_EQ(car->getBone()->getBody()->getBroadphaseHandle()->m_collisionFilterMask, 255);
    EXPECT_EQ(car->mWheelBones.size(), 4u) << "one bone per wheel, without a node when none matched";
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_NE(car->getWheelNode(i), nullptr);
        // The physics wheel's radius is 0.38: the model is scaled to it.
        float lo[3];
        float hi[3];
        car->getWheelNode(i)->getLocalAABB(&lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2]);
        // The scale is the wheel's radius over half of the model's height: a model 0.76 high gets
        // 0.38 / 0.38 = 1.
        EXPECT_NEAR(car->getWheelScale(i), 0.38f / (0.5f * (hi[1] - lo[1])), 1e-5f) << "wheel " << i;
        EXPECT_NEAR(hi[1] - lo[1], 0.76f, 0.05f) << "the model is about as high as the wheel";
        EXPECT_EQ(car->mWheelBones[i]->mNode, nullptr);
    }
    EXPECT_NE(car->getSkidmarks(), nullptr);
    EXPECT_NE(car->getDebris(), nullptr);
    EXPECT_NE(car->getNitroFlameNode(), nullptr);
    EXPECT_EQ(car->getEngineSound().getSources().size(), 4u) << "the record's engine sound definition";
    EXPECT_NE(car->getHpSlider(), nullptr) << "the health bar stands in the world's viewport";
    EXPECT_NE(car->getRepairLabel(), nullptr);
    // The chassis box: 1.8 x 0.55 x 4.0 in the hatchback's description.
    EXPECT_NEAR(car->getChassisSize().x, 1.8f, 0.15f);
    EXPECT_NEAR(car->getChassisSize().z, 4.0f, 0.15f);
    // The chassis box alone, with half sizes 0.9 and 2.0, already reaches sqrt(0.81 + 4) = 2.19
    // across the ground.
    EXPECT_GT(car->mRadius, 2.0f) << "the radius reaches the corners of the model's box";
    const Tovk::vec3 placed = car->getPhysicsPosition();
    EXPECT_NEAR(placed.x, 10.0f, 1e-4f);
    EXPECT_NEAR(placed.z, 10.0f, 1e-4f);

    // The slip curve of the record is the ray-cast model's.
    EXPECT_FLOAT_EQ(physics->mSlipStart, 0.1f);
    EXPECT_FLOAT_EQ(physics->mSlipEnd, 0.2f);
    EXPECT_FLOAT_EQ(physics->mSlipFloor, 0.3f);
    EXPECT_FLOAT_EQ(physics->mFullGripSpeedFast, 0.4f);

    // Filled with ones first, so that the zeros below must have been written by the call. At rest
    // there is no length to divide by.
    Tovk::vec3 direction(1.0f, 1.0f, 1.0f);
    car->getVelocityVector(direction);
    EXPECT_EQ(direction.x, 0.0f) << "a car at rest has no direction, and no NaN";
    EXPECT_EQ(direction.y, 0.0f);
    EXPECT_EQ(direction.z, 0.0f);
}

TEST_F(Vehicle, TuningFollowsThePlayersLevel)
{
    struct Case
    {
        int level;
        float fraction; ///< level / 6; a locked vehicle is tuned as at level 0.
    };
    // Each tuned value is low + fraction x (high - low). Level 3 gives health 100 + 0.5 x 600 =
    // 400, top speed 26, traction 0.45 and torque factor 1.6.
    const Case cases[] = {{-1, 0.0f}, {0, 0.0f}, {3, 0.5f}, {6, 1.0f}};
    tVehicle* car = spawn(kPlainId);
    for (const Case& c : cases)
    {
        setLevel(kPlainId, c.level);
        // The same car is tuned again for every level, with the refill on, so health follows the
        // maximum up as well as down.
        car->applyTuning(data(kPlainId), true);
        const int dura = static_cast<int>(100.0f + c.fraction * 600.0f);
        EXPECT_EQ(car->getHealth(), dura) << "level " << c.level;
        EXPECT_EQ(car->getMaxHealth(), dura);
        EXPECT_FLOAT_EQ(car->getTopSpeed(), 20.0f + c.fraction * 12.0f);
        EXPECT_FLOAT_EQ(car->getTraction(), 0.3f + c.fraction * 0.3f);
        EXPECT_FLOAT_EQ(car->getPhysicsVehicle()->tuneGetTorqueMul(), 1.0f + c.fraction * 1.2f);
        // The record's armour is 0 at both ends, so no level gives any absorption.
        EXPECT_EQ(car->getDamageAbsorb(), 0);
    }

    car->mHealth = 50;
    setLevel(kPlainId, 0);
    car->applyTuning(data(kPlainId), false);
    EXPECT_EQ(car->getHealth(), 50) << "without refill only the maximum changes";
    EXPECT_EQ(car->getMaxHealth(), 100);

    // Both records have the same zero armour as the plain one. The full absorption comes from the
    // tank flag in one case and from the id alone in the other.
    for (int id : {kTankId, kArmouredId})
    {
        tVehicle* armoured = spawn(id, 30.0f, 30.0f);
        EXPECT_EQ(armoured->getDamageAbsorb(), cActorVehicle::kFullAbsorb) << "vehicle " << id;
    }
}

TEST_F(Vehicle, SprungAndSpinningMeshesNeverOutliveTheirModel)
{
    // The modification's lowest level is 0, so a locked vehicle would get none and the test would
    // have nothing to look at.
    setLevel(kModdedId, 0);
    tVehicle* car = spawn(kModdedId);
    EXPECT_TRUE(car->mSpringMeshes.empty()) << "the hatchback's body has no bull bar";
    // Spawning tunes the car but does not mount the modification; this call does, and it looks for
    // the sprung and spinning meshes anew.
    car->applyChassisTuning();
    ASSERT_NE(car->getChassisModNode(), nullptr);
    ASSERT_EQ(car->mSpringMeshes.size(), 1u) << "the name is matched without case";
    EXPECT_TRUE(car->mSpringMeshes[0].mOnChassisMod);
    EXPECT_FLOAT_EQ(car->mSpringMeshes[0].mAngleLimit, 0.25f);
    ASSERT_EQ(car->mSpinners.size(), 1u);
    EXPECT_EQ(car->mSpinners[0].mAxis, 1) << "spinner_y turns about y";

    // The chassis turns: the bar swings, within its limits.
    car->getPhysicsVehicle()->getChassis()->setAngularVelocity(btVector3(0.0f, 3.0f, 0.0f));
    for (int i = 0; i < 20; ++i)
        car->physicsUpdate(0.01f);
    car->getPhysicsVehicle()->getChassis()->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    car->physicsUpdate(0.01f);
    EXPECT_NE(car->mSpringMeshes[0].mRollAngle, 0.0f);
    EXPECT_LE(std::fabs(car->mSpringMeshes[0].mRollAngle), 0.25f);
    // Both updates write to the meshes in the lists, so this runs them once while the modification
    // is still mounted.
    car->updateSpringMeshes();
    car->updateSpinners(0.1f);

    // A new tuning drops the modification, and with it every mesh that pointed into it.
    car->applyTuning(data(kModdedId), false);
    EXPECT_EQ(car->getChassisModNode(), nullptr);
    EXPECT_TRUE(car->mSpringMeshes.empty());
    EXPECT_TRUE(car->mSpinners.empty());
    car->applyChassisTuning();
    ASSERT_EQ(car->mSpringMeshes.size(), 1u);
    // A record without sprung parts empties the list too, instead of keeping the old entries.
    car->findSpringMeshes(data(kPlainId));
    EXPECT_TRUE(car->mSpringMeshes.empty());
    // An update with an empty list has to do nothing.
    car->updateSpringMeshes();
}

TEST_F(Vehicle, TheChassisModificationIsTheLastOneThePlayersLevelReaches)
{
    // Compares exactly, case included, unlike the vehicle's own search for sprung meshes.
    const auto hasMesh = [](Tovk::cRenderNodeModel* model, const char* name)
    {
        for (int mesh : Tovk::cRenderNodeModel::getSubMeshIDs(model->getHandle(), true))
            if (std::strcmp(model->getMeshName(mesh), name) == 0)
                return true;
        return false;
    };
    struct Case
    {
        int level;
        bool pickup; ///< The pickup's body (with its bull bar), else the hatchback's.
    };
    // Levels 0 and 2 reach only the first entry. From level 3 on both are reached, and the later
    // one in the record wins.
    const Case cases[] = {{0, true}, {2, true}, {3, false}, {6, false}};
    tVehicle* car = spawn(kTwoModsId);
    for (const Case& c : cases)
    {
        setLevel(kTwoModsId, c.level);
        // No applyTuning comes between the rounds, so each call has to replace the modification
        // mounted by the one before.
        car->applyChassisTuning();
        ASSERT_NE(car->getChassisModNode(), nullptr) << "level " << c.level;
        EXPECT_EQ(hasMesh(car->getChassisModNode(), "bullbar"), c.pickup) << "level " << c.level;
        EXPECT_EQ(hasMesh(car->getChassisModNode(), "weapon_holder"), true) << "both bodies have a mount";
    }
    setLevel(kTwoModsId, -1);
    car->applyChassisTuning();
    EXPECT_EQ(car->getChassisModNode(), nullptr) << "a locked vehicle is below every modification";
}

/// What each of the game's vehicles must manage on the test ground at its first level: its speed after
/// three seconds of full throttle from rest on the flat, how far it turns in a second and a half of a
/// fixed steering lock after that, and how high it climbs the north-eastern hill (26 m above its foot)
/// in ten seconds from 15 m short of the foot. Each floor lies a little below what the vehicle does.
struct tDriveFigures
{
    int id;
    float speed; ///< m/s, at least
    float turn;  ///< degrees, at least
    float climb; ///< m, at least
};
// Rows are found by id, so their order is free. A game vehicle without a row here fails the drive
// test.
constexpr tDriveFigures kDriveFigures[] = {
    {0, 20.0f, 55.0f, 20.0f},  // hatchback: the all-rounder
    {3, 22.0f, 80.0f, 20.0f},  // buggy: light, turns in sharply
    {1, 20.0f, 55.0f, 18.0f},  // pickup: four-wheel drive on soft wheels
    {2, 18.0f, 40.0f, 18.0f},  // hauler: heavy, slower to turn, but it gets up
    {12, 14.0f, 35.0f, 20.0f}, // tank: the slowest, climbs steep hills easily
    {13, 25.0f, 55.0f, 18.0f}, // runner: the fastest
};

// The heading about y from the chassis's forward column: 0 facing +z, a quarter of pi x 2 facing
// +x. It jumps between -pi and pi, so a difference of two headings has to be wrapped by the
// caller.
float yawOf(const btTransform& chassis)
{
    const btVector3 forward = chassis.getBasis().getColumn(2);
    return std::atan2(forward.x(), forward.z());
}

TEST_F(Vehicle, EveryGameVehicleStaysOnItsWheelsPullsAwayTurnsAndClimbs)
{
    constexpr float kSteer = 0.2f;   // rad at the steered wheels
    constexpr float kHillX = 150.0f; // the hill's top, 26 m above its foot at 70 m from it
    constexpr float kHillZ = 150.0f;
    // The starting distance from the top: 70 m to the foot and 15 m of run-up before it.
    constexpr float kHillFoot = 85.0f;
    // What is followed for one vehicle during the climb. The start values are ones that the first
    // watched frame replaces: no height lies below -1000, and no up vector has a y above 1.
    struct tRun
    {
        const tDriveFigures* figures = nullptr;
        int id = 0;
        tVehicle* hill = nullptr;
        float hillStart = 0.0f;
        float highest = -1000.0f;
        float lowestUpOnHill = 1.0f;
        bool onTop = false;
    };
    std::vector<tRun> runs;
    for (int index = 0; index < rig->gameData->getNumVehicles(); ++index)
    {
        const cVehicleData* record = rig->gameData->getVehicleByIndex(index);
        if (record->mId >= kPlainId)
            break; // the test records follow the game's
        tRun run;
        run.id = record->mId;
        for (const tDriveFigures& figures : kDriveFigures)
            if (figures.id == record->mId)
                run.figures = &figures;
        EXPECT_NE(run.figures, nullptr) << record->getName() << " has no figures to meet";
        // Each on its own approach to the hill, facing its top.
        const float around = static_cast<float>(runs.size()) * float(M_PI) / 3.0f;
        run.hill = spawn(record->mId, kHillX + kHillFoot * std::sin(around),
                         kHillZ + kHillFoot * std::cos(around), around + float(M_PI));
        ASSERT_NE(run.hill->getPhysicsVehicle(), nullptr);
        runs.push_back(run);
    }
    ASSERT_GE(runs.size(), 6u) << "the game's own vehicles";

    // The hill, all at once from six sides, each watched until it reaches the top.
    rig->steps(60);
    for (tRun& run : runs)
    {
        run.hillStart = run.hill->getPhysicsPosition().y;
        run.hill->setThrottle(1.0f);
    }
    for (int frame = 0; frame < 600; ++frame)
    {
        rig->step();
        for (tRun& run : runs)
        {
            // A vehicle that has reached the top is left out from then on, so what happens on the
            // way down the far side does not count.
            if (run.onTop)
                continue;
            const btTransform hill = run.hill->getPhysicsVehicle()->getMatrix();
            const float dx = float(hill.getOrigin().x()) - kHillX;
            const float dz = float(hill.getOrigin().z()) - kHillZ;
            // Within 12 m of the top, measured across the ground. The frame that gets there is
            // still taken into the two extremes below.
            run.onTop = std::sqrt(dx * dx + dz * dz) < 12.0f;
            // The y of the chassis's up vector is the cosine of its tilt: 1 upright, 0 on its
            // side. The limit of 0.7 used below is about 45 degrees.
            run.lowestUpOnHill = std::min(run.lowestUpOnHill, float(hill.getBasis().getColumn(1).y()));
            run.highest = std::max(run.highest, float(hill.getOrigin().y()));
        }
    }
    for (tRun& run : runs)
    {
        SCOPED_TRACE(run.hill->getVehicleData()->getName());
        run.hill->setThrottle(0.0f);
        const float climbed = run.highest - run.hillStart;
        std::printf("%-10s climbed %4.1f m in 10 s, lowest up %.2f\n",
                    run.hill->getVehicleData()->getName().c_str(), climbed, run.lowestUpOnHill);
        // A vehicle without figures has already failed above; the check keeps the null pointer
        // from being read.
        if (run.figures)
        {
            EXPECT_GE(climbed, run.figures->climb) << "gets up the hill";
        }
        EXPECT_GT(run.lowestUpOnHill, 0.7f) << "and stays on its wheels on the slope";
    }

    // The flat west of the centre, one after another from the same start facing north: three seconds
    // of full throttle, then a second and a half of steering; each is then parked out of the way.
    for (std::size_t i = 0; i < runs.size(); ++i)
    {
        // A second car of each kind is made for the flat; the ones from the hill stay in the
        // world. Every run uses the same start, so the car before has to be out of the way.
        tVehicle* car = spawn(runs[i].id, -200.0f, -45.0f);
        SCOPED_TRACE(car->getVehicleData()->getName());
        ASSERT_NE(car->getPhysicsVehicle(), nullptr);
        float lowestUp = 1.0f;
        // lowestUp is captured by reference, so it covers settling, pulling away and steering
        // together.
        const auto watch = [&](int frames)
        {
            for (int frame = 0; frame < frames; ++frame)
            {
                rig->step();
                const btTransform chassis = car->getPhysicsVehicle()->getMatrix();
                lowestUp = std::min(lowestUp, float(chassis.getBasis().getColumn(1).y()));
            }
        };
        watch(60);
        const Tovk::vec3 start = car->getPhysicsPosition();
        car->setThrottle(1.0f);
        watch(180);
        const Tovk::vec3 end = car->getPhysicsPosition();
        const float moved =
            std::sqrt((end.x - start.x) * (end.x - start.x) + (end.z - start.z) * (end.z - start.z));
        EXPECT_GT(moved, 5.0f) << "three seconds at full throttle from rest";
        // Speed and heading are both read before the wheel is turned, since steering costs speed.
        const float speed = car->getSpeed();
        const float heading = yawOf(car->getPhysicsVehicle()->getMatrix());
        car->setSteerAngle(kSteer);
        // The throttle stays fully open, so this is a turn under power and not a coasting one.
        watch(90);
        float turned = std::fabs(yawOf(car->getPhysicsVehicle()->getMatrix()) - heading);
        // Headings of 170 and -170 degrees differ by 340, which stands for a turn of 20. Turns
        // beyond half a circle would read too small.
        if (turned > float(M_PI))
            turned = 2.0f * float(M_PI) - turned;
        turned *= 180.0f / float(M_PI);
        std::printf("%-10s after 3 s: %5.1f m at %4.1f m/s; turned %3.0f degrees in 1.5 s, lowest up %.2f\n",
                    car->getVehicleData()->getName().c_str(), moved, speed, turned, lowestUp);
        if (runs[i].figures)
        {
            EXPECT_GE(speed, runs[i].figures->speed) << "pulls away briskly";
            EXPECT_GE(turned, runs[i].figures->turn) << "quick to steer";
        }
        // Stricter than on the hill, as the ground is flat: a y of 0.8 is a tilt of about 37
        // degrees.
        EXPECT_GT(lowestUp, 0.8f) << "the car stays on its wheels";
        car->setThrottle(0.0f);
        car->setSteerAngle(0.0f);
        // Parking places 10 m apart along z -250: the first car goes to x -250, the sixth to -200.
        const float x = -250.0f + 10.0f * static_cast<float>(i);
        car->setMatrix(Tovk::vec3(x, world->getGroundHeight(x, -250.0f) + 1.0f, -250.0f), Tovk::quat());
        rig->step();
        EXPECT_LT(car->getPhysicsPosition().z, -200.0f) << "parked";
    }
}

// The record's top speed at the player's level is where the wheels stop gaining: seven seconds of full
// throttle from rest along the flat south-west of the centre take each game vehicle at its first level
// up to its top speed, and never more than a tenth past it, heavy four- and six-wheel drives included.
TEST_F(Vehicle, EveryGameVehicleRunsUpToItsTopSpeedAndNoFurther)
{
    for (int index = 0; index < rig->gameData->getNumVehicles(); ++index)
    {
        const cVehicleData* record = rig->gameData->getVehicleByIndex(index);
        if (record->mId >= kPlainId)
            break;
        SCOPED_TRACE(record->getName());
        // A quarter turn, so the car drives along +x.
        tVehicle* car = spawn(record->mId, -230.0f, -45.0f, float(M_PI) / 2.0f);
        ASSERT_NE(car->getPhysicsVehicle(), nullptr);
        // The lower end of the range is the value for level 0. No level is set in this test, so it
        // relies on how a new player starts.
        const float top = record->mEngineTuning.mTopSpeedMin;
        EXPECT_FLOAT_EQ(car->getTopSpeed(), top) << "a new player's level 0";
        rig->steps(60);
        car->setThrottle(1.0f);
        float fastest = 0.0f;
        for (int frame = 0; frame < 420; ++frame)
        {
            rig->step();
            // The highest speed of the whole run is kept and not the last one, so a brief
            // overshoot would be caught too.
            fastest = std::max(fastest, car->getSpeed());
        }
        std::printf("%-10s top speed %4.1f m/s, reached %4.1f\n", record->getName().c_str(), top, fastest);
        // A tenth of room on either side: a top speed of 20 has to end between 18 and 22.
        EXPECT_GE(fastest, 0.9f * top) << "reaches its top speed";
        EXPECT_LE(fastest, 1.1f * top) << "and keeps to it";
        car->setThrottle(0.0f);
        const float x = -250.0f + 10.0f * static_cast<float>(index);
        car->setMatrix(Tovk::vec3(x, world->getGroundHeight(x, -250.0f) + 1.0f, -250.0f), Tovk::quat());
        rig->step();
    }
}

TEST_F(Vehicle, TheGamesVehicle12IsATankWithItsOwnCannonThatShrugsOffHits)
{
    ASSERT_NE(data(12), nullptr);
    EXPECT_TRUE(data(12)->mIsTank);
    tVehicle* tank = spawn(12);
    // A few frames for the updates to run before the mounted cannon is looked for.
    rig->steps(2);
    EXPECT_NE(tank->getWeaponNode(), nullptr) << "the cannon is mounted without a weapon of the player's";
    EXPECT_EQ(tank->mDamageAbsorb, cActorVehicle::kFullAbsorb);
    EXPECT_FALSE(data(2)->mIsTank) << "the hauler is an ordinary truck";
}

TEST_F(Vehicle, NitroBurnsBehindTheCarUntilItsTimeIsUp)
{
    tVehicle* car = spawn(kPlainId);
    rig->steps(30);
    Tovk::cRenderNodeModel* flame = car->getNitroFlameNode();
    ASSERT_NE(flame, nullptr);
    float lo[3];
    float hi[3];
    flame->getLocalAABB(&lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2]);
    EXPECT_NEAR(hi[2] - lo[2], 0.9f, 0.05f) << "the flame model is loaded";
    // The lowest bit of the node's flags is set while the node is shown; the shield and mount
    // tests read it in the same way.
    EXPECT_EQ(r3dGetNodeFlags(flame->getHandle()) & 1, 0) << "no flame without nitro";

    car->setNitroTime(0.5f, 0);
    // Setting the time only stores it; the flame lights in an update.
    rig->steps(2);
    ASSERT_TRUE(car->isNitroActive());
    EXPECT_NE(r3dGetNodeFlags(flame->getHandle()) & 1, 0);
    // The second matrix is the absolute one, stored by columns, so elements 12 to 14 are the
    // node's place in the world.
    const float* matrix = nullptr;
    flame->getTransformMatrices(nullptr, &matrix);
    ASSERT_NE(matrix, nullptr);
    const btTransform chassis = car->getPhysicsVehicle()->getMatrix();
    const btVector3 offset = btVector3(matrix[12], matrix[13], matrix[14]) - chassis.getOrigin();
    // The hatchback's model is about 4 long: its tail, and the flame, are 2 behind the centre.
    EXPECT_LT(offset.dot(chassis.getBasis().getColumn(2)), -1.5f);

    // With the two steps before, 42 frames or 0.7 s have passed, more than the 0.5 s of nitro.
    rig->steps(40);
    EXPECT_FALSE(car->isNitroActive()) << "half a second of nitro is spent";
    EXPECT_EQ(r3dGetNodeFlags(flame->getHandle()) & 1, 0);
}

TEST_F(Vehicle, ResettingTheSoundsIdlesTheEngineAndLeavesTheCarMoving)
{
    tVehicle* car = spawn(kPlainId);
    Tovk::BulletVehicle* physics = car->getPhysicsVehicle();
    ASSERT_NE(physics->mEngine, nullptr);
    // Gear, revs, speed, wheel spin and steering are all moved off their rest values first.
    // Otherwise neither the reset of the first two nor the keeping of the others would show.
    physics->mEngine->setCurrentGear(2);
    physics->mEngine->mRpm = 5000.0f;
    physics->getChassis()->setLinearVelocity(btVector3(0.0f, 0.0f, 10.0f));
    physics->mWheels[0]->mSpin = 12.0f;
    car->setSteerAngle(0.3f);

    car->resetSounds();
    EXPECT_EQ(physics->mEngine->getCurrentGear(), Tovk::cCarEngine::kNeutralGear);
    EXPECT_FLOAT_EQ(physics->mEngine->mRpm, physics->mEngine->mIdleRpm);
    // From here on: what the reset has to leave alone.
    EXPECT_FLOAT_EQ(physics->getChassis()->getLinearVelocity().z(), 10.0f);
    EXPECT_FLOAT_EQ(physics->mWheels[0]->mSpin, 12.0f);
    EXPECT_FLOAT_EQ(physics->mWheels[0]->mSteerAngle, 0.3f);
}

TEST_F(Vehicle, ACarRolledOverInTheAirIsTurnedBackAtMostToOneRadianASecond)
{
    // Rolled 60 degrees about its forward axis, every wheel off the ground: the roll measure is
    // sin 60 = 0.87, past 0.45, so the spin about the car's z axis is moved by -5.5 x dt and held at -1.
    constexpr float kDt = 1.0f / 64.0f;
    const struct
    {
        float spin;
        float after;
    } cases[] = {{-0.5f, -0.5f - 5.5f * kDt}, {0.5f, 0.5f - 5.5f * kDt}, {-3.0f, -1.0f}, {-0.95f, -1.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.spin);
        tVehicle* car = spawn(kPlainId);
        const Tovk::vec3 at = car->getPosition();
        const Tovk::quat rolled(Tovk::vec3(0.0f, 0.0f, 1.0f), 1.0471976f);
        // Lifted 20 m so that the wheel rays reach no ground; the correction is tested for a car
        // in the air.
        car->setMatrix(Tovk::vec3(at.x, at.y + 20.0f, at.z), rolled);
        rig->step(); // the drawn (interpolated) transform catches up with the move
        Tovk::BulletVehicle* physics = car->getPhysicsVehicle();
        for (const auto& wheel : physics->mWheels)
            ASSERT_FALSE(wheel->mRaycastInfo.isInContact);
        const btMatrix3x3 basis = physics->getMatrix().getBasis();
        // The cases give the spin about the car's own axis, but Bullet keeps angular velocity in
        // world axes, so it is turned by the basis. It is set after the step, which would
        // otherwise change it.
        physics->getChassis()->setAngularVelocity(basis * btVector3(0.0f, 0.0f, c.spin));
        // The vehicle's update is called by itself, without a physics step, so the difference in
        // spin is its doing alone.
        car->update(kDt);
        // The transpose of a rotation is its inverse, which takes the spin back into the car's
        // axes.
        const btVector3 local = basis.transpose() * physics->getChassis()->getAngularVelocity();
        EXPECT_NEAR(local.z(), c.after, 1e-4f);
        // The next case spawns at the same place, so this car leaves the world first.
        world->releaseActor(car);
        rig->step();
    }
}

TEST_F(Vehicle, ATanksWheelsKeepTheirModelsSize)
{
    setLevel(kTankId, 0);
    tVehicle* tank = spawn(kTankId);
    // No fitting to the physics wheel's radius here, unlike the hatchback's wheels, which are
    // scaled to 0.38.
    for (int i = 0; i < tank->getWheelCount(); ++i)
        EXPECT_FLOAT_EQ(tank->getWheelScale(i), 1.0f);
}

TEST_F(Vehicle, ControlsReachTheRayCastModelUnlessDisabled)
{
    tVehicle* car = spawn(kPlainId);
    Tovk::BulletVehicle* physics = car->getPhysicsVehicle();
    car->setThrottle(0.8f);
    car->setBrake(1.0f);
    car->setSteerAngle(0.3f);
    EXPECT_FLOAT_EQ(physics->getThrottle(), 0.8f);
    EXPECT_FLOAT_EQ(car->getLastThrottle(), 0.8f);
    EXPECT_FLOAT_EQ(physics->getBrake(), 1.0f);
    EXPECT_TRUE(car->isBraking()) << "a brake above 0.99 is the full brake";
    // Both front wheels steer with factor 1; the rear ones do not steer.
    EXPECT_FLOAT_EQ(physics->mWheels[0]->mSteerAngle, 0.3f);
    EXPECT_FLOAT_EQ(physics->mWheels[1]->mSteerAngle, 0.3f);
    EXPECT_FLOAT_EQ(physics->mWheels[2]->mSteerAngle, 0.0f);
    EXPECT_FLOAT_EQ(car->getSteerAngle(), 0.3f);

    // The braking flag has two thresholds. 1.0 sets it, 0.0005 clears it, and 0.5 lies between
    // them and leaves it as it was, so the flag does not flicker on a half-pressed brake.
    car->setBrake(0.5f);
    EXPECT_TRUE(car->isBraking()) << "between the two thresholds the last state stays";
    car->setBrake(0.0005f);
    EXPECT_FALSE(car->isBraking());

    // The setters now ignore their values instead of zeroing anything: throttle 0.8, brake 0.0005
    // and steering 0.3 stay in force.
    car->setControlsEnabled(false);
    car->setThrottle(0.1f);
    car->setBrake(1.0f);
    car->setSteerAngle(-0.2f);
    EXPECT_FLOAT_EQ(physics->getThrottle(), 0.8f);
    EXPECT_FLOAT_EQ(physics->getBrake(), 0.0005f);
    EXPECT_FALSE(car->isBraking());
    EXPECT_FLOAT_EQ(physics->mWheels[0]->mSteerAngle, 0.3f);

    // The controls are still disabled at this point, yet stopping the car and giving it nitro both
    // get through.
    car->setStopped(true);
    EXPECT_TRUE(physics->mStopped);
    car->setNitroTime(3.0f, 0);
    EXPECT_FLOAT_EQ(car->getNitroTime(), 3.0f);
    EXPECT_FALSE(car->isNitroActive()) << "nitro lights in the next update";
}

TEST_F(Vehicle, HitsAreAbsorbedBeforeTheDestroyablesRules)
{
    tVehicle* car = spawn(kPlainId);
    struct Case
    {
        int absorb;
        int amount;
        int dealt;
    };
    // What is dealt is the amount less the absorption, never below 0: 30 - 25 = 5 and 30 - 30 = 0.
    // The last two rows go through plain numbers as large as 100000 without any healing coming out
    // of the difference.
    const Case cases[] = {{0, 30, 30}, {25, 30, 5}, {30, 30, 0}, {99999, 500, 0}, {100000, 99999, 0}};
    for (const Case& c : cases)
    {
        // Restored for every case, as the hits would otherwise add up.
        car->mHealth = 1000;
        car->mDamageAbsorb = c.absorb;
        int bonus = 0;
        EXPECT_EQ(car->addDamage(c.amount, car->getPosition(), nullptr, bonus), c.dealt)
            << "absorb " << c.absorb << ", hit " << c.amount;
        EXPECT_EQ(car->getHealth(), 1000 - c.dealt);
    }
}

TEST_F(Vehicle, BlastsFallOffBeyondTheCarsRadius)
{
    tVehicle* car = spawn(kPlainId);
    // A round number in place of the model's own radius, so that the falloff can be worked out by
    // hand.
    car->mRadius = 3.0f;
    car->mDamageAbsorb = 0;
    struct Case
    {
        float distance;
        int dealt; ///< Of 200 within radius 10: k = 1 - max(distance - 3, 0) / 10, 1 above 0.8, 0.1 below it.
    };
    // At 4 m, k = 1 - 1/10 = 0.9, which counts as the full 200. At 8 m it is 0.5, so 100, and at
    // 10 m 0.3, so 60. At 20 m it would be -0.7 and is held at 0.1, so 20.
    const Case cases[] = {{2.0f, 200}, {4.0f, 200}, {8.0f, 100}, {10.0f, 60}, {12.0f, 20}, {20.0f, 20}};
    for (const Case& c : cases)
    {
        car->mHealth = 1000;
        // The distance is an argument of its own, so the blast can be given at the car's position
        // in every case.
        car->inExplosionArea(car->getPosition(), 10.0f, c.distance, 100.0f, 200, false);
        EXPECT_EQ(1000 - car->getHealth(), c.dealt) << "distance " << c.distance;
    }
}

TEST_F(Vehicle, HealingShowsTheRepairLabel)
{
    tVehicle* car = spawn(kPlainId);
    car->mMaxHealth = 1000;
    car->mHealth = 500;
    // addHp takes a share of the maximum, 0.25 x 1000 = 250, whereas addHealth takes points.
    car->addHp(0.25f);
    EXPECT_EQ(car->getHealth(), 750);
    EXPECT_FLOAT_EQ(car->getRepairTimer(), 0.2f);
    car->addHealth(400);
    EXPECT_EQ(car->getHealth(), 1000) << "capped at the maximum";

    Tovk::cLabel* label = car->getRepairLabel();
    ASSERT_NE(label, nullptr);
    // The timer holds 0.2 s. After 0.1 s it still runs and the label shows; the next 0.15 s take
    // it past its end, and the text then depends on whether health is full.
    car->updateHpSlider(0.1f);
    EXPECT_TRUE(car->mRepairLabelShown);
    EXPECT_TRUE(label->getVisible());
    EXPECT_EQ(label->getText(), "REPAIRING");
    car->updateHpSlider(0.15f);
    EXPECT_FALSE(label->getActionByTag(999) == nullptr) << "the ending runs under its tag";
    EXPECT_EQ(label->getText(), "REPAIRED") << "the repair ended at full health";
    // The shown flag drops one update after the ending has started, while the label's own action
    // still runs.
    car->updateHpSlider(0.1f);
    EXPECT_FALSE(car->mRepairLabelShown);

    // Ending below full health fades REPAIRING out instead.
    car->mHealth = 100;
    car->addHealth(10);
    car->updateHpSlider(0.3f);
    EXPECT_EQ(label->getText(), "REPAIRING");
    // The fade is an action of the label, so it is the engine's frames that move it on, not
    // updateHpSlider.
    for (int i = 0; i < 150; ++i)
        rig->engineFrame();
    EXPECT_FALSE(label->getVisible()) << "hidden once its fade has run";

    // At full health neither heal starts the label.
    car->mHealth = car->mMaxHealth;
    // Compared with its value from before, because a heal without effect must not restart the
    // timer.
    const float timer = car->getRepairTimer();
    car->addHealth(10);
    car->addHp(0.5f);
    EXPECT_FLOAT_EQ(car->getRepairTimer(), timer);
    EXPECT_EQ(car->getHealth(), car->getMaxHealth());
}

TEST_F(Vehicle, LavaBurnsNinePerTwentiethOfASecond)
{
    tVehicle* car = spawn(kPlainId);
    car->mHealth = 1000;
    car->mInLava = true;
    // The time adds up across the calls: 0.04 s is short of the 0.05 s mark, and 0.02 s more makes
    // 0.06, which burns once and leaves 0.01.
    car->updateLavaDamage(0.04f);
    EXPECT_EQ(car->getHealth(), 1000);
    car->updateLavaDamage(0.02f);
    EXPECT_EQ(car->getHealth(), 991) << "0.06 s passed the 0.05 s mark";
    car->updateLavaDamage(0.2f);
    EXPECT_EQ(car->getHealth(), 982) << "a long frame burns once and carries the rest";
    // After 0.2 s more and one burn, 0.16 s is left over, so even an update of no length burns
    // again.
    car->updateLavaDamage(0.0f);
    EXPECT_EQ(car->getHealth(), 973);
    car->mInLava = false;
    car->updateLavaDamage(1.0f);
    EXPECT_EQ(car->getHealth(), 973);
}

TEST_F(Vehicle, ShieldFollowsBlinksAndGoes)
{
    tVehicle* car = spawn(kPlainId);
    car->activateShield();
    Tovk::cRenderNodeModel* shield = car->getShieldNode();
    ASSERT_NE(shield, nullptr);
    // One update is needed first, since that is what moves the shield's node to the car.
    car->updateShield(0.05f);
    const float* absolute = nullptr;
    shield->getTransformMatrices(nullptr, &absolute);
    ASSERT_NE(absolute, nullptr);
    EXPECT_NEAR(absolute[12], car->getPosition().x, 1e-4f) << "the shield stands on the car";
    EXPECT_NEAR(absolute[14], car->getPosition().z, 1e-4f);
    EXPECT_TRUE(car->mShieldShown) << "steady until told to blink";

    car->blinkShield();
    // The blink timer starts run out: the first update toggles, then one toggle per 0.1 s of counting.
    const bool expected[] = {false, false, false, true, true, false};
    const float steps[] = {0.0f, 0.05f, 0.06f, 0.0f, 0.2f, 0.0f};
    for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i)
    {
        car->updateShield(steps[i]);
        EXPECT_EQ(car->mShieldShown, expected[i]) << "update " << i;
        // The flag and the node have to agree at every step, so a blink that only changed the flag
        // would fail.
        EXPECT_EQ((r3dGetNodeFlags(shield->getHandle()) & 1) != 0, car->mShieldShown) << "update " << i;
    }
    car->deActivateShield();
    EXPECT_EQ(car->getShieldNode(), nullptr);
}

TEST_F(Vehicle, BlowUpThrowsTheWheelsOnce)
{
    tVehicle* car = spawn(kPlainId);
    Tovk::BulletVehicle* physics = car->getPhysicsVehicle();
    car->blowUp();
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(physics->mWheels[i]->mEnabled) << "wheel " << i;
    EXPECT_EQ(car->getDebris()->getParticles().size(), 4u) << "one flying wheel each";
    // At least 5 m/s upwards; the car has not been stepped since it was spawned, so the speed
    // comes from blowing up.
    EXPECT_GE(physics->getChassis()->getLinearVelocity().y(), 5.0f) << "the wreck is thrown up";
    // This wheel is already off, so the call must neither throw a second one nor fail.
    car->detachWheelWithEffect(2);
    EXPECT_EQ(car->getDebris()->getParticles().size(), 4u) << "a detached wheel emits nothing";

    // The reset puts the wheels back on and clears the flying ones, so no wheel is on the car and
    // in the air at once.
    car->reset();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(physics->mWheels[i]->mEnabled);
    EXPECT_TRUE(car->getDebris()->getParticles().empty()) << "the flying wheels are cleared";
}

/// A description of a long truck with more wheels than the ray-cast model and the vehicle's tables hold.
std::string manyWheels(int count)
{
    std::string xml = R"(<VEHICLE><CHASSIS><SHAPE type="box" mass="900"><POS x="0" y="0.7" z="0"/>
        <SIZE x="1.8" y="0.5" z="9.0"/></SHAPE></CHASSIS><WHEELS>)";
    // Wheels alternate between the two sides, and each pair sits 0.6 m behind the one before: 14
    // wheels make seven rows from z 4.0 back to 0.4.
    for (int i = 0; i < count; ++i)
        xml += "<WHEEL><CONNECTIONPOINT x=\"" + std::string(i % 2 ? "-0.86" : "0.86") + "\" y=\"0.68\" z=\"" +
               std::to_string(4.0f - 0.6f * static_cast<float>(i / 2)) +
               "\"/><SUSPENSION_RESTLENGTH value=\"0.3\"/><STIFFNESS value=\"32\"/><DRIVERATIO value=\"1\"/>"
               "<RADIUS value=\"0.38\"/></WHEEL>";
    return xml + "</WHEELS></VEHICLE>";
}

TEST_F(Vehicle, ADescriptionWithMoreWheelsThanTheTablesHoldIsDrivenAndWrecked)
{
    rig->writeData("vehicles/many_wheels.xml", manyWheels(14));
    std::string truck = record(kPlainId + 10, "");
    // Only the physics file is swapped; the rest stays the hatchback's. The path must be spelled
    // exactly as in record(), since replace throws when find comes back with nothing.
    truck.replace(truck.find("vehicles/hatchback.xml"), std::strlen("vehicles/hatchback.xml"),
                  "vehicles/many_wheels.xml");
    rig->writeData("vehicles/truck.json", "{ \"vehicles\": [ " + truck + " ] }");
    // Loaded after the world was made, which is enough for a car spawned later.
    rig->gameData->loadVehicles("vehicles/truck.json");
    ASSERT_NE(data(kPlainId + 10), nullptr);

    tVehicle* car = spawn(kPlainId + 10);
    // There are two limits of the same name: this one is the ray-cast model's, while the loop
    // below runs over the vehicle's own tables. Entries past the wheels that were kept have to
    // stay null.
    const int kept = Tovk::BulletVehicle::kMaxWheels;
    ASSERT_EQ(car->getWheelCount(), kept) << "the ray-cast model keeps the first wheels of the file";
    car->createSmokeParticles("ignored");
    for (int i = 0; i < cActorVehicle::kMaxWheels; ++i)
    {
        EXPECT_EQ(car->getWheelNode(i) != nullptr, i < kept) << "wheel " << i;
        EXPECT_EQ(car->getWheelParticles(i) != nullptr, i < kept) << "wheel " << i;
    }
    EXPECT_EQ(car->mWheelBones.size(), static_cast<size_t>(kept));
    // Driven before it is wrecked, so every wheel goes through the updates as well as through the
    // set-up.
    car->setThrottle(1.0f);
    rig->steps(30);
    car->blowUp();
    EXPECT_EQ(car->getDebris()->getParticles().size(), static_cast<size_t>(kept)) << "one flying wheel each";
    car->reset();
    for (int i = 0; i < kept; ++i)
        EXPECT_TRUE(car->getPhysicsVehicle()->mWheels[i]->mEnabled) << "wheel " << i;
}

TEST_F(Vehicle, WheelRaysAreDrawnFromTheHardPointToTheGroundOrTheirFullReach)
{
    tVehicle* car = spawn(kPlainId);
    // The car is dropped from 1 m, so the wheels touch the ground only after it has settled.
    rig->steps(60);
    Tovk::BulletVehicle* physics = car->getPhysicsVehicle();
    ASSERT_TRUE(physics->mWheels[0]->mRaycastInfo.isInContact) << "the car stands on the test ground";
    // The prism runs from its origin along its third column, which is the drawn ray.
    const auto drawn = [&](int wheel)
    {
        const float* matrix = nullptr;
        car->mRayDebugNodes[wheel]->getTransformMatrices(&matrix, nullptr);
        return btVector3(matrix[8], matrix[9], matrix[10]);
    };
    // The nodes keep the last drawn ray until this call, so it has to follow the steps whose
    // contacts it is to show.
    car->updateRayDebugRender();
    for (int i = 0; i < car->getWheelCount(); ++i)
    {
        ASSERT_NE(car->mRayDebugNodes[i], nullptr);
        const Tovk::RaycastInfo& ray = physics->mWheels[i]->mRaycastInfo;
        const btVector3 expected = ray.contactPointWS - ray.hardPointWS;
        EXPECT_NEAR(drawn(i).distance(expected), 0.0f, 1e-4f) << "wheel " << i;
        EXPECT_LT(drawn(i).y(), 0.0f) << "the ray points down to the ground";
    }

    // Lifted far above the ground the wheels hang: rest length 0.3 and radius 0.38 of the description.
    const Tovk::vec3 at = car->getPhysicsPosition();
    car->setMatrix(Tovk::vec3(at.x, at.y + 30.0f, at.z), Tovk::quat());
    // The step casts the rays again from the new height; before it the contact data is still that
    // of the ground.
    rig->step();
    ASSERT_FALSE(physics->mWheels[0]->mRaycastInfo.isInContact);
    car->updateRayDebugRender();
    for (int i = 0; i < car->getWheelCount(); ++i)
        EXPECT_NEAR(drawn(i).length(), 0.3f + 0.38f, 1e-4f) << "wheel " << i;
}

TEST_F(Vehicle, WheelDustEffectsByGround)
{
    const char* const* table = cWheelParticleSystems::kGroundParticles;
    // The index is the kind of ground. Kind 0 has an empty name and so no node, and kinds 4 and 5
    // share one effect.
    EXPECT_STREQ(table[0], "");
    EXPECT_STREQ(table[1], "particles/snow_smoke.mote");
    EXPECT_STREQ(table[2], "particles/sand_smoke.mote");
    EXPECT_STREQ(table[3], "particles/grass_smoke.mote");
    EXPECT_STREQ(table[4], "particles/asphalt_smoke.mote");
    EXPECT_STREQ(table[5], "particles/asphalt_smoke.mote");
    EXPECT_STREQ(table[6], "particles/splash.mote");

    tVehicle* car = spawn(kPlainId);
    // The name passed in has no say in the result; the effects come from the table above.
    car->createSmokeParticles("ignored");
    for (int i = 0; i < car->getWheelCount(); ++i)
    {
        cWheelParticleSystems* dust = car->getWheelParticles(i);
        ASSERT_NE(dust, nullptr);
        EXPECT_EQ(dust->getNode(0), nullptr) << "no effect for the empty ground kind";
        for (int kind = 1; kind < cWheelParticleSystems::kGroundKinds; ++kind)
            EXPECT_NE(dust->getNode(kind), nullptr);
    }
}

TEST_F(Vehicle, TheMountAndTheDriverAreShownAsAsked)
{
    tVehicle* car = spawn(kPlainId);
    Tovk::cRenderNodeModel* model = car->getNode();
    ASSERT_NE(model, nullptr);
    // -1 stands for not found, so the two ASSERT_GE checks below stop the test before a missing
    // mesh's flags are read.
    int holder = -1;
    int cabin = -1;
    // The search goes over the model's meshes by exact name, as the mount and the cabin are
    // sub-meshes of the one body.
    for (int mesh : Tovk::cRenderNodeModel::getSubMeshIDs(model->getHandle(), true))
    {
        if (std::strcmp(model->getMeshName(mesh), "weapon_holder") == 0)
            holder = mesh;
        if (std::strcmp(model->getMeshName(mesh), "cabin") == 0)
            cabin = mesh;
    }
    ASSERT_GE(holder, 0) << "the hatchback has a roof mount";
    ASSERT_GE(cabin, 0);
    EXPECT_EQ(r3dGetNodeFlags(holder) & 1, 0) << "the mount is hidden until a weapon stands on it";
    EXPECT_NE(r3dGetNodeFlags(cabin) & 1, 0);
}
} // namespace
