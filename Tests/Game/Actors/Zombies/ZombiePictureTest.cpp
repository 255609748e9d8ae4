// A picture of walkers on the test ground, seen through the drive's camera;
// kept as a PNG under the build's Tests/pictures for a look by eye.

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "Core/render/cRenderNodeCamera.h"
#include "Core/render/cRenderResource.h"
#include "Core/render/cRenderRoot.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Platform/bgfx/bgfx.h"
#include "Support/GameplayWorldRig.h"
#include "r3d-bgfx/r3d.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

constexpr int kWidth = 480;
constexpr int kHeight = 320;

/// The camera's view, rows from the bottom.
std::vector<uint8_t> draw(Tovk::cRenderNodeCamera& camera, const char* targetName)
{
    const int target = r3dCreateTexture(targetName, kWidth, kHeight, 1, 1, 0x20 | 0x200, nullptr);
    const Tovk::cRenderResTexture texture(target);
    camera.setOutputTexture(&texture);
    camera.setViewport(0.0f, 0.0f, float(kWidth), float(kHeight));
    camera.render();
    r3dFinalizeFrame();
    std::vector<uint8_t> rgba(size_t(kWidth) * size_t(kHeight) * 4);
    int width = 0;
    int height = 0;
    int format = 0;
    EXPECT_TRUE(r3dReadTexture(target, 0, &width, &height, &format, rgba.data(), int(rgba.size())));
    bgfx::frame();
    bgfx::frame();
    camera.setOutputTexture(nullptr);
    return rgba;
}

void writePng(const std::vector<uint8_t>& rgba, const std::string& name)
{
    const fs::path dir = fs::path(DT_BINARY_DIR) / "Tests" / "pictures";
    fs::create_directories(dir);
    std::vector<uint8_t> flipped(rgba.size());
    const size_t row = size_t(kWidth) * 4;
    for (int y = 0; y < kHeight; ++y)
        std::copy(rgba.begin() + long(size_t(y) * row), rgba.begin() + long(size_t(y + 1) * row),
                  flipped.begin() + long(size_t(kHeight - 1 - y) * row));
    stbi_write_png((dir / (name + ".png")).string().c_str(), kWidth, kHeight, 4, flipped.data(), int(row));
}

/// The drive's camera hangs low over the car at the start; for the pictures it stands 9 units back and
/// 4 up from the point, looking across it toward +x and a little down.
void lookAcross(Tovk::cRenderNodeCamera& camera, const Tovk::vec3& at, float ground)
{
    const float fx = 1.0f / std::sqrt(1.0f + 0.35f * 0.35f);
    const float fy = -0.35f * fx;
    // Columns: right (+z), up, back (against the view), the eye.
    const float eye[16] = {0.0f, 0.0f, 1.0f, 0.0f,        -fy,           fx,   0.0f, 0.0f, -fx,
                           -fy,  0.0f, 0.0f, at.x - 9.0f, ground + 4.0f, at.z, 1.0f};
    camera.setTransformMatrix(eye);
}

void settle(testsupport::GameplayWorldRig& rig, int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        rig.world()->setPlayState(ePlayState::Running);
        rig.step();
        while (!Tovk::cRenderRoot::mSingleton->loadResources(1.0f))
        {
        }
    }
}

TEST(ZombiePicture, WalkersStandOnTheGroundInTheCamerasView)
{
    testsupport::GameplayWorldRig rig("zombiepicture");
    cGameWorldFreeRoam& world = rig.makeWorld();
    world.setVirtualizationOn(false);
    cActorVehicle* car = world.getPlayerVehicle(0);
    ASSERT_NE(car, nullptr);
    ASSERT_NE(world.getCamera(), nullptr);
    world.onLoadingFinished();
    settle(rig, 30);
    const float* view = nullptr;
    world.getCamera()->getTransformMatrices(nullptr, &view);
    ASSERT_NE(view, nullptr);
    const float reach = view[13] / std::max(0.1f, view[9]); // along the view axis down to y = 0
    const Tovk::vec3 at(view[12] - view[8] * reach, 0.0f, view[14] - view[10] * reach);
    lookAcross(*world.getCamera(), at, world.getGroundHeight(at.x, at.z));
    const std::vector<uint8_t> empty = draw(*world.getCamera(), "zombies-empty");

    // A crowd of walkers near the car; they cannot walk, so they stand.
    std::vector<cActorZombie*> walkers;
    for (int row = -2; row <= 2; ++row)
        for (int column = -2; column <= 2; ++column)
        {
            const float x = at.x + 2.5f * float(row);
            const float z = at.z + 2.5f * float(column);
            auto* zombie = new cActorZombie();
            zombie->setRenderModelFilename("models/Enemies/Zombies/zombie_basic.r3d");
            zombie->setAnimFile("models/Enemies/Zombies/zombie_basic.clips.json");
            zombie->setPosition(Tovk::vec3(x, world.getGroundHeight(x, z), z));
            zombie->setMaxVelocity(0.0f);
            rig.addActor(zombie);
            walkers.push_back(zombie);
        }
    settle(rig, 3);
    lookAcross(*world.getCamera(), at, world.getGroundHeight(at.x, at.z));
    const std::vector<uint8_t> crowd = draw(*world.getCamera(), "zombies-crowd");
    writePng(crowd, "zombies-on-the-test-ground");

    // The walkers in view cover part of the picture that showed the ground before.
    int changed = 0;
    for (size_t i = 0; i < crowd.size(); i += 4)
    {
        const int d = std::abs(int(crowd[i]) - int(empty[i])) +
                      std::abs(int(crowd[i + 1]) - int(empty[i + 1])) +
                      std::abs(int(crowd[i + 2]) - int(empty[i + 2]));
        changed += d > 60 ? 1 : 0;
    }
    EXPECT_GT(changed, kWidth * kHeight / 200) << "walkers show in the view";
    // They stand on the ground, not sunk into it or floating.
    for (cActorZombie* zombie : walkers)
    {
        const Tovk::vec3 p = zombie->getPosition();
        EXPECT_NEAR(p.y - world.getGroundHeight(p.x, p.z), zombie->getGroundOffset(), 0.05f);
        EXPECT_LT(std::fabs(zombie->getGroundOffset()), 0.5f);
    }
}

} // namespace
