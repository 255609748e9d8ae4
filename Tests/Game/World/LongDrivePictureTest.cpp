// A drive of many frames on the test ground, none of them handed to the graphics layer until the last:
// each frame must start its recording afresh, so that nothing overflows however long the drive, and
// the last frame still draws whole when it is handed over. Its picture goes to
// <build>/Tests/pictures/long_drive.png.

#include "Support/GameplayWorldRig.h"

#include "Core/engine/ShareScreenshot.h"
#include "Core/gui/manager/sGuiEvent.h"
#include "Game/Gui/cCursor.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Platform/bgfx/Context.h"
#include "Platform/bgfx/bgfx.h"
#include "Support/RigPicture.h"
#include "Support/ScreenPixels.h"
#include "Support/ScreenSurface.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

namespace
{

using testsupport::GameplayWorldRig;

/// Frames past the point where one recording kept for all of them filled its per-view values (4,096
/// of them, some two dozen a frame).
constexpr int kDriveFrames = 300;
/// Every 613th pixel is looked at: a prime stride crosses the rows at a slant.
constexpr std::size_t kSampleStride = 613;
/// A cleared or empty screen holds one colour; the ground, sky, car and HUD give many.
constexpr std::size_t kLeastColours = 16;

/// The first logged line that names the text, or an empty string.
std::string lineWith(const std::string& log, const char* text)
{
    const std::size_t at = log.find(text);
    if (at == std::string::npos)
        return {};
    const std::size_t begin = log.rfind('\n', at);
    const std::size_t end = log.find('\n', at);
    return log.substr(begin == std::string::npos ? 0 : begin + 1,
                      end == std::string::npos ? end : end - begin - 1);
}

} // namespace

TEST(LongDrivePicture, AFrameAfterThreeHundredUndrawnOnesRecordsWithoutOverflowAndDrawsWhole)
{
    ASSERT_NE(testsupport::GlContext::get(), nullptr);
    testsupport::ScreenSurface screen;
    ASSERT_TRUE(screen.valid()) << SDL_GetError();
    GameplayWorldRig rig("long-drive");
    cGameWorldFreeRoam& world = testsupport::startPictureDrive(rig);
    rig.key(Tovk::eGuiEventType::KeyDown, cCursor::kKeyUp); // the car drives off

    testing::internal::CaptureStderr();
    rig.steps(kDriveFrames);
    // The last frame's recording, handed over as the game's loop does right after the frame.
    testsupport::ScreenPixels pixels;
    Tovk::takeShareScreenshot(Tovk::tShareScreenshotDelegate(&pixels, &testsupport::ScreenPixels::take));
    bgfx::frame();
    const std::string log = testing::internal::GetCapturedStderr();
    rig.key(Tovk::eGuiEventType::KeyUp, cCursor::kKeyUp);

    // Every limit of a frame's recording says "... this frame" when it is reached.
    EXPECT_EQ(lineWith(log, "setUniform"), "");
    EXPECT_EQ(lineWith(log, "this frame"), "");
    EXPECT_EQ(world.getPlayState(), ePlayState::Running);
    EXPECT_GT(bgfx::Context::get()->frameDraws(), 0u);
    ASSERT_EQ(pixels.width, GameplayWorldRig::kWindowWidth);
    ASSERT_EQ(pixels.height, GameplayWorldRig::kWindowHeight);
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < pixels.rgba.size(); i += 4 * kSampleStride)
        colours.insert(std::uint32_t(pixels.rgba[i]) << 16 | std::uint32_t(pixels.rgba[i + 1]) << 8 |
                       pixels.rgba[i + 2]);
    EXPECT_GE(colours.size(), kLeastColours);

    // The share screenshot passes on the graphics layer's BGRA order; the picture file wants RGBA.
    for (std::size_t i = 0; i + 3 < pixels.rgba.size(); i += 4)
        std::swap(pixels.rgba[i], pixels.rgba[i + 2]);
    const std::filesystem::path dir = std::filesystem::path(DT_BINARY_DIR) / "Tests" / "pictures";
    std::filesystem::create_directories(dir);
    stbi_write_png((dir / "long_drive.png").string().c_str(), int(pixels.width), int(pixels.height), 4,
                   pixels.rgba.data(), int(pixels.width) * 4);
}
