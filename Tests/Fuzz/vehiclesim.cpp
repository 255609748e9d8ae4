// Simple and drivetrain vehicle definitions come from the game data: any text must build a vehicle or
// leave it empty, and the vehicle must then survive a few steps on the ground with its inputs pressed.
// The same text is given to both loaders; each one builds only from its own root element.
#include "Core/engine/cLogger.h"
#include "Core/files/cFileManager.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShapePlane.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/vehicle/BulletSimpleVehicle.h"
#include "Core/vehicle/BulletVehicleSim.h"
#include "Core/vehicle/cSimpleVehicleTemplate.h"

#include <btBulletDynamicsCommon.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace
{

constexpr const char* kDefinitionName = "/vehiclesim.xml";
constexpr int kSteps = 20;
constexpr float kStep = 0.01f; // the game's fixed step: some world steps simulate nothing
constexpr short kGroundGroup = 16;

/// The logger, file manager and a private folder for the file the input becomes. The working folder
/// stays as it is, since the fuzzer's corpus paths may be relative to it.
struct sHarness
{
    sHarness()
    {
        if (!mkdtemp(mFolder))
            __builtin_trap();
        mDefinition = std::string(mFolder) + kDefinitionName;
    }
    ~sHarness()
    {
        std::remove(mDefinition.c_str());
        rmdir(mFolder);
    }
    char mFolder[32] = "/tmp/vehiclesim-XXXXXX";
    std::string mDefinition;
    Tovk::cLogger logger;
    Tovk::cFileManager files;
};

void writeFile(const char* name, const uint8_t* data, size_t size)
{
    FILE* out = std::fopen(name, "wb");
    if (!out)
        __builtin_trap();
    if (size)
        std::fwrite(data, 1, size, out);
    std::fclose(out);
}

void driveSimple(Tovk::PhysicsWorld& world, const btTransform& start, const char* file)
{
    Tovk::cSimpleVehicleTemplate definition;
    definition.load(file);
    btTransform at = start;
    Tovk::BulletSimpleVehicle vehicle(&world);
    vehicle.create(&definition, at);
    if (vehicle.getChassis() && !vehicle.getChassis()->getBody())
        __builtin_trap();
    vehicle.slipEffect(0.1f, 2.0f);
    for (int i = 0; i < kSteps; ++i)
    {
        vehicle.setSteerAngle(0.3f);
        vehicle.addTorqueToWheels(500.0f);
        if (i == kSteps / 2)
            vehicle.setBrake(1.0f);
        world.step(kStep, 1);
        vehicle.update(kStep);
    }
    vehicle.reset();
    vehicle.setGhostMode(true);
}

void driveSim(Tovk::PhysicsWorld& world, const btTransform& start, const char* file)
{
    Tovk::BulletVehicleSim vehicle(&world);
    vehicle.create(file, &world, start);
    if (vehicle.getChassis() && !vehicle.getChassis()->getBody())
        __builtin_trap();
    vehicle.setThrottle(1.0f);
    vehicle.setSteerAxis(0.5f);
    for (int i = 0; i < kSteps; ++i)
    {
        if (i == kSteps / 2)
        {
            vehicle.setBrake(1.0f);
            vehicle.setHandBrake(1.0f);
        }
        world.step(kStep, 1);
        vehicle.update(kStep);
    }
    vehicle.reset();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static sHarness harness;
    const char* file = harness.mDefinition.c_str();
    writeFile(file, data, size);

    Tovk::PhysicsWorld world;
    world.init(Tovk::vec3(0.0f, -9.81f, 0.0f), 10, false, false);
    Tovk::BulletShapePlane groundShape;
    float plane[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    groundShape.init(btTransform::getIdentity(), plane, 0.0f);
    std::unique_ptr<Tovk::BulletRigidBody> ground(
        world.createRigidBody(&groundShape, btTransform::getIdentity(), kGroundGroup, -1));
    btTransform start = btTransform::getIdentity();
    start.setOrigin(btVector3(0.0f, 1.0f, 0.0f));
    driveSimple(world, start, file);
    driveSim(world, start, file);
    ground.reset();
    world.destroy();
    return 0;
}
