// The garage's display vehicle: its wheels from the vehicle's description, placed and steered, the
// chassis modification of the player's level, the weapon on the mount, and the height of its wheel
// bottoms. It stands in a real world with the game's data and the player's progress.

#include "Game/Actors/Vehicle/cActorGarageVehicle.h"

#include "Core/object/cProperty.h"
#include "Core/render/cRenderNode.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/cVehicleData.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Support/GameplayWorldRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{
// These ids tie the records written in SetUp() to the lookups in the tests. The car and the tank
// share one four-wheel description and differ only in the tank flag.
constexpr int kCarId = 60;
constexpr int kTankId = 61;
constexpr int kBareId = 62;    ///< Its description has no wheels.
constexpr int kManyId = 63;    ///< Fourteen wheels.
constexpr int kTestGunId = 53; ///< After the game's own weapon ids, so that none of them hides it.

// Adds no behaviour. The using-declarations make the inherited members public, so that the tests
// can look at the nodes and counts directly.
class tGarageVehicle : public cActorGarageVehicle
{
public:
    using cActorGarageVehicle::cActorGarageVehicle;
    using cActorGarageVehicle::mChassisModNode;
    using cActorGarageVehicle::mShownTuningLevel;
    using cActorGarageVehicle::mSuspensionFactor;
    using cActorGarageVehicle::mWeaponNode;
    using cActorGarageVehicle::mWheelCount;
    using cActorGarageVehicle::mWheelNodes;
    using cActorGarageVehicle::mWheelScale;
};

// Only the place along x and z varies. The height 0.5, the rest length 0.3 and the radius 0.38 are
// the numbers from which the tests work out their expected heights and scale.
std::string wheel(float x, float z)
{
    return "<WHEEL><CONNECTIONPOINT x=\"" + std::to_string(x) + "\" y=\"0.5\" z=\"" + std::to_string(z) +
           "\"/><SUSPENSION_RESTLENGTH value=\"0.3\"/><RADIUS value=\"0.38\"/></WHEEL>";
}

// The extra text is pasted in after the last field, so it must be empty or begin with its own
// comma. The key "chassismod" is given twice on purpose of the data format: both entries must be
// read for the level cases to pass.
std::string record(int id, const char* physics, const char* extra)
{
    return "{ \"id\": " + std::to_string(id) + R"(, "name": "G", "powerup": "repair",
        "chassismesh": "models/vehicles/hatchback.r3d", "wheelmesh": "models/vehicles/wheel_hatchback.r3d",
        "physics": ")" +
           physics + R"(", "turretpos": [0, 1.5, -0.5],
        "chassismod": { "minlevel": 0, "rendername": "models/props/crate.r3d" },
        "chassismod": { "minlevel": 3, "rendername": "models/props/tree.r3d" })" +
           std::string(extra) + " }";
}

// Each test gets its own world, in which the records and weapons written here are loaded beside
// the player's progress. The tests set a level where it matters, put a vehicle in with show() and
// then examine its nodes.
class GarageVehicle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rig = std::make_unique<testsupport::GameplayWorldRig>("garage-vehicle");
        std::string many = "<VEHICLE><WHEELS>";
        // Fourteen wheels on alternating sides, two more than the display vehicle can hold.
        for (int i = 0; i < 14; ++i)
            many += wheel(i % 2 ? 1.0f : -1.0f, static_cast<float>(i));
        many += "</WHEELS></VEHICLE>";
        // The order matters to the tests: wheels 0 and 1 are at the front (z 1.2), and even
        // indices lie on the negative x side.
        rig->writeData("vehicles/g4.xml", "<VEHICLE><WHEELS>" + wheel(-0.8f, 1.2f) + wheel(0.8f, 1.2f) +
                                              wheel(-0.8f, -1.2f) + wheel(0.8f, -1.2f) +
                                              "</WHEELS></VEHICLE>");
        rig->writeData("vehicles/bare.xml", "<VEHICLE><CHASSIS/></VEHICLE>");
        rig->writeData("vehicles/many.xml", many);
        rig->writeData("vehicles/garage_vehicles.json",
                       "{ \"vehicles\": [ " + record(kCarId, "vehicles/g4.xml", "") + ", " +
                           record(kTankId, "vehicles/g4.xml", R"(, "istank": 1)") + ", " +
                           record(kBareId, "vehicles/bare.xml", "") + ", " +
                           record(kManyId, "vehicles/many.xml", "") + " ] }");
        // The gun has marks at levels 0 and 2 with different models, so the shown mesh tells which
        // mark was picked. The cannon has the id 5 that the tank is expected to carry by itself.
        rig->writeData("vehicles/garage_weapons.json", R"({
            "gun": { "id": 53, "type": "machinegun", "weapontuning": { "maxlevels": 5 },
                     "mks": [ { "meshname": "models/props/crate.r3d", "level": 0 },
                              { "meshname": "models/props/tree.r3d", "level": 2 } ] },
            "cannon": { "id": 5, "type": "tankturret", "weapontuning": { "maxlevels": 1 },
                        "mks": [ { "meshname": "models/weapons/machinegun.r3d", "level": 0 } ] } })");
        // The files must be written before they are loaded, and both are loaded before the world
        // is made.
        rig->gameData->loadVehicles("vehicles/garage_vehicles.json");
        rig->gameData->loadWeapons("vehicles/garage_weapons.json");
        world = &rig->makeWorld();
    }
    void TearDown() override { rig.reset(); }

    // Brings the vehicle to a level from a locked start, with parts enough to pay for the
    // upgrades. Counting from -1 means that level -1 makes no upgrade, level 0 makes one and level
    // 3 makes four.
    void setLevel(int id, int level)
    {
        cUserData& user = *rig->userData;
        user.lockVehicle(id);
        user.addVehiclePart(id, 100000);
        for (int i = -1; i < level; ++i)
            ASSERT_TRUE(user.upgradeVehicle(id));
    }

    // Sets the data and the position before the actor is added, because the tests read its nodes
    // as soon as this returns. The fixture never deletes the vehicle; it is handed to the rig.
    tGarageVehicle* show(int id, bool onlyBuiltIn = false)
    {
        auto* vehicle = new tGarageVehicle(onlyBuiltIn);
        vehicle->setVehicleData(rig->gameData->getVehicleByID(id));
        vehicle->setPosition(Tovk::vec3(0.0f, 0.0f, 0.0f));
        rig->addActor(vehicle);
        return vehicle;
    }

    /// The first mesh name of a node, which tells the model apart.
    static std::string firstMesh(Tovk::cRenderNodeModel* node)
    {
        // A model without meshes gives an empty name instead of reading the front of an empty
        // list.
        std::vector<int> meshes = Tovk::cRenderNodeModel::getSubMeshIDs(node->getHandle(), true);
        return meshes.empty() ? std::string() : node->getMeshName(meshes.front());
    }
    std::string firstMeshOf(const char* model)
    {
        // The node exists only for this call. Loading the model afresh gives the expected name
        // without writing mesh names into the tests.
        Tovk::cRenderNodeModel node(world->getRenderWorld(), model, 0);
        return firstMesh(&node);
    }

    // Gives the node's absolute matrix, sixteen floats of which 12 to 14 are the position and 0 is
    // the x part of the x axis. The pointer starts as null, so a node that fills in nothing can be
    // noticed.
    static const float* placement(Tovk::cRenderNode* node)
    {
        const float* absolute = nullptr;
        node->getTransformMatrices(nullptr, &absolute);
        return absolute;
    }

    // The world pointer comes from the rig and is not owned here, so it is of no use once
    // TearDown() has reset the rig.
    std::unique_ptr<testsupport::GameplayWorldRig> rig;
    cGameWorldFreeRoam* world = nullptr;
};

TEST_F(GarageVehicle, StandsItsWheelsFromTheDescription)
{
    setLevel(kCarId, 0);
    tGarageVehicle* car = show(kCarId);
    ASSERT_EQ(car->mWheelCount, 4);
    // The bottoms lie 0.5 - 0.8 x 0.3 - 0.38 below the body's origin.
    EXPECT_NEAR(car->getCarBottom(), 0.5f - 0.24f - 0.38f, 1e-5f);
    // The wheel model's scale makes it the description's radius.
    float lo[3];
    float hi[3];
    // Half the height of the unscaled box is the model's own radius. A model 1.0 high, for
    // example, would need a scale of 0.38 / 0.5 = 0.76.
    car->mWheelNodes[0]->getLocalAABB(&lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2]);
    EXPECT_NEAR(car->mWheelScale, 0.38f / (0.5f * (hi[1] - lo[1])), 1e-5f);
    const float scale = car->mWheelScale;
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_NE(car->mWheelNodes[i], nullptr);
        const float* m = placement(car->mWheelNodes[i]);
        ASSERT_NE(m, nullptr);
        // The wheel centre hangs at 0.5 - 0.21 = 0.29. This uses 0.7 of the rest length, while
        // getCarBottom() above reckons with 0.8.
        EXPECT_NEAR(m[13], 0.5f - 0.3f * 0.7f, 1e-4f) << "hung by 0.7 of the rest length, wheel " << i;
        const float expectedX = i % 2 ? 0.8f : -0.8f;
        EXPECT_NEAR(m[12], expectedX, 1e-4f);
        // A wheel on the negative side faces the other way: its x axis is reversed.
        EXPECT_NEAR(m[0] / scale, expectedX < 0.0f ? std::cos(3.14f) : 1.0f, 1e-4f) << "wheel " << i;
    }

    // The nodes are read only after refreshWheels(), which carries the new angle over to them.
    car->setSteerAngle(0.4f);
    car->refreshWheels();
    for (int i = 0; i < 4; ++i)
    {
        const float* m = placement(car->mWheelNodes[i]);
        // Wheel 0 stands at 3.14 + 0.4 and wheel 1 at 0.4, while wheels 2 and 3 keep 3.14 and 0.
        // Dividing by the scale leaves the plain cosine of that angle.
        const float turn = (i % 2 ? 0.0f : 3.14f) + (i < 2 ? 0.4f : 0.0f);
        EXPECT_NEAR(m[0] / car->mWheelScale, std::cos(turn), 1e-4f)
            << "only the first two wheels steer, wheel " << i;
    }
}

TEST_F(GarageVehicle, WithoutWheelsOrWithTooManyOfThem)
{
    tGarageVehicle* bare = show(kBareId);
    EXPECT_EQ(bare->mWheelCount, 0);
    EXPECT_EQ(bare->mWheelNodes[0], nullptr);
    // No connection height enters the sum, so the result is -1.8.
    EXPECT_FLOAT_EQ(bare->getCarBottom(), -0.8f - 1.0f) << "the default rest length and radius";

    tGarageVehicle* many = show(kManyId);
    EXPECT_EQ(many->mWheelCount, cActorGarageVehicle::kMaxWheels) << "the first twelve of fourteen are shown";
    for (int i = 0; i < cActorGarageVehicle::kMaxWheels; ++i)
        EXPECT_NE(many->mWheelNodes[i], nullptr) << "wheel " << i;
}

TEST_F(GarageVehicle, ShowsTheChassisModificationOfThePlayersLevel)
{
    const std::string crate = firstMeshOf("models/props/crate.r3d");
    const std::string tree = firstMeshOf("models/props/tree.r3d");
    // If both models had the same first mesh name, the comparisons below could not tell them
    // apart.
    ASSERT_NE(crate, tree);
    struct Case
    {
        int level;
        int shown; ///< The modification's minimum level, -1 none.
    };
    // The modification shown is the one with the highest minimum not above the player's level:
    // level 2 still shows the one for 0, and level 6 shows the one for 3.
    const Case cases[] = {{-1, -1}, {0, 0}, {2, 0}, {3, 3}, {6, 3}};
    for (const Case& c : cases)
    {
        // The level is set before the vehicle is made, and each case puts in a new vehicle instead
        // of changing the last one.
        setLevel(kCarId, c.level);
        tGarageVehicle* car = show(kCarId);
        if (c.shown < 0)
        {
            EXPECT_EQ(car->mChassisModNode, nullptr) << "level " << c.level;
            continue;
        }
        ASSERT_NE(car->mChassisModNode, nullptr) << "level " << c.level;
        EXPECT_EQ(car->mShownTuningLevel, c.shown);
        EXPECT_EQ(firstMesh(car->mChassisModNode), c.shown == 0 ? crate : tree) << "level " << c.level;
    }
}

TEST_F(GarageVehicle, ShowsTheWeaponOnItsMount)
{
    const std::string crate = firstMeshOf("models/props/crate.r3d");
    const std::string tree = firstMeshOf("models/props/tree.r3d");
    // Built by hand instead of with show(), since the weapon and its level have to be set before
    // the actor is added.
    auto* car = new tGarageVehicle();
    car->setVehicleData(rig->gameData->getVehicleByID(kCarId));
    car->setWeaponId(kTestGunId);
    car->setWeaponLevel(2);
    rig->addActor(car);
    ASSERT_NE(car->mWeaponNode, nullptr);
    EXPECT_EQ(firstMesh(car->mWeaponNode), tree) << "the mark of level 2";
    // The car was given no position, so the absolute place of the weapon equals the record's
    // turretpos of 0, 1.5, -0.5.
    const float* m = placement(car->mWeaponNode);
    EXPECT_NEAR(m[13], 1.5f, 1e-4f) << "at the record's mount";
    EXPECT_NEAR(m[14], -0.5f, 1e-4f);

    EXPECT_EQ(show(kCarId, true)->mWeaponNode, nullptr) << "only a tank shows its weapon in that mode";
    // No weapon is set on the tank, yet it must show the model of the cannon from the test's
    // weapon file.
    tGarageVehicle* tank = show(kTankId, true);
    ASSERT_NE(tank->mWeaponNode, nullptr);
    EXPECT_EQ(firstMesh(tank->mWeaponNode), firstMeshOf("models/weapons/machinegun.r3d")) << "weapon 5";
}

TEST_F(GarageVehicle, VehicleIdPropertyLoadsOnlyKnownVehicles)
{
    // Made with the same flag that hides a car's weapon in the test above, but its vehicle is
    // chosen through the property and not by setVehicleData().
    auto* car = new tGarageVehicle(true);
    Tovk::cProperty* id = car->getProperty("VehicleID");
    ASSERT_NE(id, nullptr);
    id->fromString(car, "8");
    EXPECT_EQ(car->getVehicleID(), 0) << "no vehicle 8 in the data: unchanged";
    EXPECT_EQ(car->getRenderModelFilename(), "");
    // A known id takes effect at once: the id and the model name can be read before the actor is
    // in the world.
    id->fromString(car, std::to_string(kCarId).c_str());
    EXPECT_EQ(car->getVehicleID(), kCarId);
    EXPECT_EQ(car->getRenderModelFilename(), "models/vehicles/hatchback.r3d");
    car->setWeaponId(kTestGunId);
    rig->addActor(car);
    EXPECT_NE(car->mWeaponNode, nullptr) << "set by property, the weapon shows on any vehicle";
    EXPECT_FLOAT_EQ(car->mSuspensionFactor, 0.7f);
}
} // namespace
