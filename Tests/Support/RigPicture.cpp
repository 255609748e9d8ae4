#include "Support/RigPicture.h"

#include "Core/engine/ShareScreenshot.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Platform/bgfx/bgfx.h"
#include "Support/GameplayWorldRig.h"

// The writer's functions stay private to this file: test programs that write pictures of their own
// carry their own copy.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

namespace testsupport
{

namespace
{
constexpr int kFramesToWait = 10;
} // namespace

ScreenPixels shootRig(GameplayWorldRig& rig, const char* name)
{
    bgfx::frame();
    ScreenPixels pixels;
    Tovk::takeShareScreenshot(Tovk::tShareScreenshotDelegate(&pixels, &ScreenPixels::take));
    for (int frame = 0; frame < kFramesToWait && pixels.rgba.empty(); ++frame)
    {
        rig.step();
        bgfx::frame();
    }
    // The share screenshot passes on the graphics layer's BGRA order; the picture file wants RGBA.
    for (std::size_t i = 0; i + 3 < pixels.rgba.size(); i += 4)
        std::swap(pixels.rgba[i], pixels.rgba[i + 2]);
    // A name may hold folders of its own ("modes/rampage"): they are made with the file.
    const std::filesystem::path file =
        std::filesystem::path(DT_BINARY_DIR) / "Tests" / "pictures" / (std::string(name) + ".png");
    std::filesystem::create_directories(file.parent_path());
    if (!pixels.rgba.empty())
        stbi_write_png(file.string().c_str(), int(pixels.width), int(pixels.height), 4, pixels.rgba.data(),
                       int(pixels.width) * 4);
    return pixels;
}

cGameWorldFreeRoam& startPictureDrive(GameplayWorldRig& rig)
{
    bgfx::reset(GameplayWorldRig::kWindowWidth, GameplayWorldRig::kWindowHeight);
    cGameWorldFreeRoam& world = rig.makeWorld();
    world.setVirtualizationOn(false);
    world.onLoadingFinished();
    rig.steps(30);
    return world;
}

CameraAxes cameraAxes(cGameWorldFreeRoam& world)
{
    Tovk::cRenderNodeCamera* camera = world.getCamera();
    if (!camera)
    {
        ADD_FAILURE() << "the drive has no camera";
        return {};
    }
    const Tovk::vec3 forward = (Tovk::vec3() - camera->getEyeDir()).normalized();
    return {camera->getEyePos(), forward, forward.cross(camera->getEyeUpDir()).normalized()};
}

} // namespace testsupport
