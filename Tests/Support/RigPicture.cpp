#include "Support/RigPicture.h"

#include "Core/engine/ShareScreenshot.h"
#include "Platform/bgfx/bgfx.h"
#include "Support/GameplayWorldRig.h"

// The writer's functions stay private to this file: test programs that write pictures of their own
// carry their own copy.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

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
    const std::filesystem::path dir = std::filesystem::path(DT_BINARY_DIR) / "Tests" / "pictures";
    std::filesystem::create_directories(dir);
    if (!pixels.rgba.empty())
        stbi_write_png((dir / (std::string(name) + ".png")).string().c_str(), int(pixels.width),
                       int(pixels.height), 4, pixels.rgba.data(), int(pixels.width) * 4);
    return pixels;
}

} // namespace testsupport
