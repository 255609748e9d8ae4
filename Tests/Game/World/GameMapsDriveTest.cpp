// The small maps in the real free-roam world: each drives away from its start, and each meets the car
// with its own kind of water: the frozen lake carries it, the lava burns it, the marsh's channel
// closes over it. A picture of each drive goes to <build>/Tests/pictures/.

#include "FreeRoamTestWorld.h"
#include "Support/GameplayWorldRig.h"

#include "Core/engine/ShareScreenshot.h"
#include "Core/gui/manager/sGuiEvent.h"
#include "Core/physics/BulletRigidBody.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Data/cUserData.h"
#include "Game/Level/cLevel.h"
#include "Game/Terrain/cHeightmap.h"
#include "Game/Terrain/cLevelComponent_Heightmap.h"
#include "Game/World/ePlayState.h"
#include "Platform/bgfx/bgfx.h"
#include "Support/OwnProcess.h"
#include "Support/ScreenPixels.h"
#include "Support/ScreenSurface.h"

#include <SDL.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

namespace
{

namespace fs = std::filesystem;
using freeroamtest::tWorld;
using testsupport::GameplayWorldRig;
using Tovk::vec3;

constexpr int kKeyUp = 293;
constexpr float kDropHeight = 3.0f; ///< Above the water, where the car is let go over the deepest point.

enum class eWater
{
    Ice,
    Lava,
    Plain,
};

struct sMapCase
{
    const char* level; ///< The level's name: its files in the build's levels folder start with it.
    int mapId;
    eWater water;
};

/// The rig's data folder gets the map's level files beside the test ground's.
void copyLevel(GameplayWorldRig& rig, const char* level)
{
    const fs::path built = fs::path(DT_BINARY_DIR) / "levels";
    for (const fs::directory_entry& entry : fs::directory_iterator(built))
        if (entry.is_regular_file() && entry.path().filename().string().rfind(level, 0) == 0)
            fs::copy_file(entry.path(), rig.folders->data() / "levels" / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
}

void shoot(GameplayWorldRig& rig, const std::string& name)
{
    testsupport::ScreenPixels pixels;
    Tovk::takeShareScreenshot(Tovk::tShareScreenshotDelegate(&pixels, &testsupport::ScreenPixels::take));
    for (int frame = 0; frame < 10 && pixels.rgba.empty(); ++frame)
    {
        rig.step();
        bgfx::frame();
    }
    // The share screenshot passes on the graphics layer's BGRA order; the picture file wants RGBA.
    for (std::size_t i = 0; i + 3 < pixels.rgba.size(); i += 4)
        std::swap(pixels.rgba[i], pixels.rgba[i + 2]);
    const fs::path dir = fs::path(DT_BINARY_DIR) / "Tests" / "pictures";
    fs::create_directories(dir);
    ASSERT_FALSE(pixels.rgba.empty());
    stbi_write_png((dir / (name + ".png")).string().c_str(), int(pixels.width), int(pixels.height), 4,
                   pixels.rgba.data(), int(pixels.width) * 4);
}

void key(cGameWorldFreeRoam& world, int type, int code)
{
    Tovk::sGuiEvent event;
    event.type = type;
    event.setInt(0, code);
    world.eventHandler(nullptr, event);
}

/// The world position of the map's lowest height sample: the bottom of its deepest water.
vec3 deepestPoint(const cHeightmap& ground)
{
    const float* heights = ground.getHeights();
    const unsigned count = ground.getWidth() * ground.getLength();
    const unsigned lowest = unsigned(std::min_element(heights, heights + count) - heights);
    const float cell = ground.getCellSize();
    const float x = (float(lowest % ground.getWidth()) - float(ground.getWidth() - 1) * 0.5f) * cell;
    const float z = (float(lowest / ground.getWidth()) - float(ground.getLength() - 1) * 0.5f) * cell;
    return vec3(x, heights[lowest], z);
}

/// Drives the car off the map's start, then lets it go over the map's deepest water.
void driveAndDrop(const sMapCase& map)
{
    ASSERT_NE(testsupport::GlContext::get(), nullptr);
    testsupport::ScreenSurface screen;
    ASSERT_TRUE(screen.valid()) << SDL_GetError();
    GameplayWorldRig rig((std::string("map-") + map.level).c_str());
    bgfx::reset(GameplayWorldRig::kWindowWidth, GameplayWorldRig::kWindowHeight);
    copyLevel(rig, map.level);
    // As a portal from the test ground would: the start linked to the way home is the one taken.
    rig.userData->enterMap(map.mapId);
    tWorld& world = rig.makeWorldOf<tWorld>();
    ASSERT_FALSE(rig.callback.exitsToBase) << "the map's level did not load";
    cActorVehicle* car = world.getPlayerVehicle(0);
    ASSERT_NE(car, nullptr);
    world.onLoadingFinished();
    rig.steps(5);

    const vec3 start = car->getPhysicsPosition();
    key(world, Tovk::eGuiEventType::KeyDown, kKeyUp);
    rig.steps(180);
    key(world, Tovk::eGuiEventType::KeyUp, kKeyUp);
    const vec3 driven = car->getPhysicsPosition();
    EXPECT_EQ(world.getPlayState(), ePlayState::Running);
    EXPECT_GT(std::hypot(driven.x - start.x, driven.z - start.z), 10.0f) << "the car left its start";
    shoot(rig, std::string("map_") + map.level);

    // Over the deepest water, let go and left to settle.
    const auto* terrain = world.getLevel()->getComponent<cLevelComponent_Heightmap>();
    ASSERT_NE(terrain, nullptr);
    const float water = terrain->getWaterLevel();
    const vec3 bottom = deepestPoint(*terrain->getHeightmap());
    ASSERT_LT(bottom.y, water - 2.0f);
    car->setMatrix(vec3(bottom.x, water + kDropHeight, bottom.z), Tovk::quat(0.0f, 0.0f, 0.0f, 1.0f));
    if (Tovk::BulletRigidBody* body = car->getBone())
        body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    const int healthBefore = car->getHealth();
    rig.steps(180);
    const vec3 settled = car->getPhysicsPosition();

    switch (map.water)
    {
    case eWater::Ice:
        // The ice carries the car at the water's level, dry and unburnt.
        EXPECT_GT(settled.y, water - 0.3f);
        EXPECT_FALSE(car->isUnderwater());
        EXPECT_FALSE(car->isInLava());
        EXPECT_EQ(car->getHealth(), healthBefore);
        break;
    case eWater::Lava:
        // The car sinks into the lava, which burns it while it is in.
        EXPECT_LT(settled.y, water);
        EXPECT_TRUE(car->isInLava());
        EXPECT_LT(car->getHealth(), healthBefore);
        break;
    case eWater::Plain:
        // Plain water closes over the car on the channel's floor, and does it no harm.
        EXPECT_LT(settled.y, water - 1.0f);
        EXPECT_TRUE(car->isUnderwater());
        EXPECT_FALSE(car->isInLava());
        EXPECT_EQ(car->getHealth(), healthBefore);
        break;
    }
}

} // namespace

// Each map is a game started afresh, with a screen of its own.
TEST(GameMapsDrive, TheFrozenLakeCarriesTheCar)
{
    if (!testsupport::ranInOwnProcess(false))
        driveAndDrop({"frostmere", 5, eWater::Ice});
}

TEST(GameMapsDrive, TheLavaBurnsTheCar)
{
    if (!testsupport::ranInOwnProcess(false))
        driveAndDrop({"cinderpit", 6, eWater::Lava});
}

TEST(GameMapsDrive, TheMarshChannelClosesOverTheCar)
{
    if (!testsupport::ranInOwnProcess(false))
        driveAndDrop({"saltmarsh", 7, eWater::Plain});
}
