// The new player's car driven over the test ground through the world's keys: it pulls away, steers,
// stays on its wheels, brakes with its lights on, and sounds its engine; a picture of the drive goes
// to <build>/Tests/pictures/vehicle_drive.png.

#include "Game/Actors/Vehicle/cActorVehicle.h"

#include "Core/audio/cSoundSource.h"
#include "Core/engine/ShareScreenshot.h"
#include "Core/gui/manager/sGuiEvent.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/vehicle/BulletVehicle.h"
#include "Core/vehicle/BulletWheel.h"
#include "Game/Data/cUserData.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Platform/bgfx/bgfx.h"
#include "Support/GameplayWorldRig.h"
#include "Support/ScreenPixels.h"
#include "Support/ScreenSurface.h"
#include "r3d-bgfx/r3d.h"

#include <SDL.h>
#include <gtest/gtest.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
using testsupport::GameplayWorldRig;

// The codes that this test sends for throttle, brake and steering to the left.
constexpr int kUp = 293;
constexpr int kDown = 294;
constexpr int kLeft = 291;

// Hands the event straight to the world, without a window or an input queue. A key counts as held
// until its KeyUp is sent, so each press below needs its release.
void key(cGameWorldFreeRoam& world, int type, int code)
{
    Tovk::sGuiEvent event;
    event.type = type;
    event.setInt(0, code);
    world.eventHandler(nullptr, event);
}

// Returned by value, so a transform kept from before a drive does not change as the car moves.
btTransform chassis(cActorVehicle& car)
{
    return car.getPhysicsVehicle()->getChassis()->getMatrix();
}

float heading(cActorVehicle& car)
{
    const btVector3 forward = chassis(car).getBasis().getColumn(2);
    return std::atan2(forward.x(), forward.z());
}

/// Steps the world in play, keeping the car's readings of the worst moment.
struct tDrive
{
    // Both are references, so the rig and the car must outlive the drive.
    GameplayWorldRig& rig;
    cActorVehicle& car;
    float lowestUp = 1.0f; ///< The chassis's up axis's y: 1 upright, 0 on its side.

    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            rig.step();
            // Taken after every step, so that a short tilt in the middle of a run is not missed.
            lowestUp = std::min(lowestUp, float(chassis(car).getBasis().getColumn(1).y()));
        }
    }
};

TEST(VehicleDrive, TheFirstCarDrivesSteersAndBrakesOnTheTestGround)
{
    ASSERT_NE(testsupport::GlContext::get(), nullptr);
    // Declared before the rig, so it is destroyed after it.
    testsupport::ScreenSurface screen;
    ASSERT_TRUE(screen.valid()) << SDL_GetError();
    GameplayWorldRig rig("vehicle-drive");
    bgfx::reset(GameplayWorldRig::kWindowWidth, GameplayWorldRig::kWindowHeight);
    ASSERT_EQ(rig.userData->getVehicle(), 0) << "a new player drives vehicle 0";
    cGameWorldFreeRoam& world = rig.makeWorld();
    world.onLoadingFinished();
    cActorVehicle* car = world.getPlayerVehicle(0);
    ASSERT_NE(car, nullptr);
    ASSERT_NE(car->getPhysicsVehicle(), nullptr);
    tDrive drive{rig, *car};
    // A key ends the intro and play starts.
    drive.frames(5);
    // The key stays down until the play state changes, for at most 900 frames, so an intro that
    // never ends fails the check below instead of hanging the test.
    key(world, Tovk::eGuiEventType::KeyDown, kDown);
    for (int frame = 0; frame < 900 && world.getPlayState() != ePlayState::Running; ++frame)
        drive.frames(1);
    // Released before play goes on, since the same key is the brake.
    key(world, Tovk::eGuiEventType::KeyUp, kDown);
    ASSERT_EQ(world.getPlayState(), ePlayState::Running) << "the intro ends";
    // Time for the car to come to rest on its suspension before its starting place is taken.
    drive.frames(120);
    EXPECT_EQ(car->getPhysicsVehicle()->getWheelsOnGround(), 4) << "the car settles on its four wheels";

    const btVector3 start = chassis(*car).getOrigin();
    const btVector3 forward = chassis(*car).getBasis().getColumn(2);
    key(world, Tovk::eGuiEventType::KeyDown, kUp);
    drive.frames(180);
    const btVector3 after = chassis(*car).getOrigin();
    // Only the distance along the first heading counts, so sliding sideways would not pass for
    // pulling away.
    const float ahead = (after - start).dot(forward);
    const float speed = car->getSpeed();
    std::printf("after 3 s of throttle: %.1f m ahead at %.1f m/s, gear %d\n", ahead, speed,
                car->getCurrentGear());
    EXPECT_GT(ahead, 20.0f) << "pulls away briskly";
    EXPECT_GT(speed, 10.0f);
    int driven = 0;
    EXPECT_GT(car->getWheelAngvel(driven), 10.0f) << "the driven wheels roll forward";
    const cEngineSoundSim& engine = car->getEngineSound();
    // The recordings fade in and out with revs and load, so one of them may rightly be silent. The
    // loudest tells whether anything is heard, and entries without a sound are skipped.
    float loudest = 0.0f;
    for (const cEngineSoundSrcSim* source : engine.getSources())
        if (source->mSource)
            loudest = std::max(loudest, source->mSource->getVolume());
    EXPECT_GT(loudest, 0.01f) << "the engine is heard";

    const float before = heading(*car);
    // The throttle is still held, so the car is steered at speed.
    key(world, Tovk::eGuiEventType::KeyDown, kLeft);
    drive.frames(90);
    key(world, Tovk::eGuiEventType::KeyUp, kLeft);
    // The two angles may lie on either side of the jump at pi. From 3.0 to -3.0 the plain
    // difference is 6.0, but the turn is 2 pi - 6.0, about 0.28.
    float turned = std::fabs(heading(*car) - before);
    if (turned > float(M_PI))
        turned = 2.0f * float(M_PI) - turned;
    std::printf("turned %.0f degrees in 1.5 s, lowest up %.2f\n", turned * 180.0f / float(M_PI),
                drive.lowestUp);
    // 0.8 radians is about 46 degrees. An up value of 0.7 likewise means a lean of about 46
    // degrees.
    EXPECT_GT(turned, 0.8f) << "quick to steer";
    EXPECT_GT(drive.lowestUp, 0.7f) << "hard to roll";

    // The throttle is let go before the brake is pressed, so the two do not work against each
    // other.
    key(world, Tovk::eGuiEventType::KeyUp, kUp);
    key(world, Tovk::eGuiEventType::KeyDown, kDown);
    drive.frames(10);
    EXPECT_TRUE(car->isBraking());
    Tovk::cRenderNodeModel* model = car->getNode();
    // Stays at -1 if the model has no mesh of that name, which the assertion below catches before
    // the index is used.
    int light = -1;
    for (int mesh : Tovk::cRenderNodeModel::getSubMeshIDs(model->getHandle(), true))
        if (std::strcmp(model->getMeshName(mesh), "brake_light") == 0)
            light = mesh;
    ASSERT_GE(light, 0);
    // The lamp is judged by the lowest bit of its node flags, which must be set now and clear
    // again after the brake is released.
    EXPECT_NE(r3dGetNodeFlags(light) & 1, 0) << "the brake lights glow while braking";
    // Held on, the brake stops the car and then backs it up, as the pedal does in the game.
    float slowest = car->getSpeed();
    // These 80 frames and the 10 above make 90, or one and a half seconds. The lowest speed is
    // kept because the car may already be moving again by the last frame.
    for (int frame = 0; frame < 80; ++frame)
    {
        drive.frames(1);
        slowest = std::min(slowest, car->getSpeed());
    }
    std::printf("slowest within 1.5 s of braking: %.1f m/s\n", slowest);
    EXPECT_LT(slowest, 2.0f) << "stops within a second and a half";
    key(world, Tovk::eGuiEventType::KeyUp, kDown);
    drive.frames(30);
    EXPECT_EQ(r3dGetNodeFlags(light) & 1, 0) << "and go out when the brake is let go";
    // Rolling on after the stop, the chase camera behind it.
    key(world, Tovk::eGuiEventType::KeyDown, kUp);
    drive.frames(90);
    testsupport::ScreenPixels pixels;
    // The delegate points at the local pixels object, which therefore has to live until the
    // picture has arrived.
    Tovk::takeShareScreenshot(Tovk::tShareScreenshotDelegate(&pixels, &testsupport::ScreenPixels::take));
    // The picture may take some frames to arrive, so the world is stepped and frames are submitted
    // until it is there, ten times at most.
    for (int frame = 0; frame < 10 && pixels.rgba.empty(); ++frame)
    {
        rig.step();
        bgfx::frame();
    }
    // Swaps the first and third byte of each pixel, as the PNG writer expects red first: 10, 20,
    // 30, 255 becomes 30, 20, 10, 255. The bound of i + 3 leaves an incomplete last pixel alone.
    for (std::size_t i = 0; i + 3 < pixels.rgba.size(); i += 4)
        std::swap(pixels.rgba[i], pixels.rgba[i + 2]);
    const std::filesystem::path dir = std::filesystem::path(DT_BINARY_DIR) / "Tests" / "pictures";
    std::filesystem::create_directories(dir);
    // Checked before writing, so that an empty picture is never passed to the PNG writer.
    ASSERT_FALSE(pixels.rgba.empty());
    stbi_write_png((dir / "vehicle_drive.png").string().c_str(), int(pixels.width), int(pixels.height), 4,
                   pixels.rgba.data(), int(pixels.width) * 4);

    // The lowest value covers everything run through drive.frames(), so this also takes in the
    // braking and the second start.
    EXPECT_GT(drive.lowestUp, 0.7f);
}
} // namespace
