// Vehicle definitions come from the game data: any text, with any geometry file beside it, must build
// a vehicle or leave it empty, and the vehicle must then survive a few steps on the ground. The input
// is the definition, then a zero byte, then the bytes of "hull.phy" (if any), which a convex chassis
// shape may name.
#include "Core/engine/cLogger.h"
#include "Core/files/cFileManager.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShapePlane.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/vehicle/BulletVehicle.h"

#include <btBulletDynamicsCommon.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace
{

constexpr const char* kDefinition = "vehicle.xml";
constexpr const char* kGeometry = "hull.phy";
constexpr int kSteps = 20;
constexpr float kStep = 0.01f;
constexpr short kGroundGroup = 16;

/// The logger, file manager and a private working folder for the files the input becomes.
struct sHarness
{
    sHarness()
    {
        if (!mkdtemp(mFolder) || chdir(mFolder) != 0)
            __builtin_trap();
    }
    ~sHarness()
    {
        std::remove(kDefinition);
        std::remove(kGeometry);
        rmdir(mFolder);
    }
    char mFolder[32] = "/tmp/vehicledef-XXXXXX";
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static sHarness harness;
    const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t xmlSize = split ? static_cast<size_t>(split - data) : size;
    writeFile(kDefinition, data, xmlSize);
    if (split)
        writeFile(kGeometry, split + 1, size - xmlSize - 1);
    else
        std::remove(kGeometry);

    Tovk::PhysicsWorld world;
    world.init(Tovk::vec3(0.0f, -9.81f, 0.0f), 10, false, false);
    Tovk::BulletShapePlane groundShape;
    float plane[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    groundShape.init(btTransform::getIdentity(), plane, 0.0f);
    std::unique_ptr<Tovk::BulletRigidBody> ground(
        world.createRigidBody(&groundShape, btTransform::getIdentity(), kGroundGroup, -1));
    {
        btTransform at = btTransform::getIdentity();
        at.setOrigin(btVector3(0.0f, 1.0f, 0.0f));
        Tovk::BulletVehicle vehicle(&world);
        vehicle.create(kDefinition, at);
        if (vehicle.getChassis() && !vehicle.getChassis()->getBody())
            __builtin_trap();
        vehicle.setThrottle(1.0f);
        vehicle.setSteerAngle(0.3f);
        for (int i = 0; i < kSteps; ++i)
        {
            if (i == kSteps / 2)
                vehicle.setBrake(1.0f);
            world.step(kStep, 1);
            vehicle.update(kStep);
        }
        vehicle.reset();
        vehicle.setGhostMode(true);
    }
    ground.reset();
    world.destroy();
    return 0;
}
