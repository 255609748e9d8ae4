// The drive on the test ground at each of the four levels of detail the start-up benchmark chooses
// from, set up as the benchmark sets it. The game chooses its level once, before any world is made,
// so each level is drawn by a process of its own, which leaves its pixels, the number of draws of
// its last frame and where the car's shadow must fall in a folder the case names; the pictures go
// to <build>/Tests/pictures/.

#include "Support/GameplayWorldRig.h"

#include "Core/engine/ShareScreenshot.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/App/cApplication.h"
#include "Game/Level/cLevel.h"
#include "Game/Lightmap/cLightmapper.h"
#include "Game/States/cGSSplash.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Platform/bgfx/Context.h"
#include "Platform/bgfx/bgfx.h"
#include "Support/GuiLook.h"
#include "Support/OwnProcess.h"
#include "Support/ScratchFolder.h"
#include "Support/ScreenPixels.h"
#include "Support/ScreenSurface.h"
#include "r3d-bgfx/r3d.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using testsupport::GameplayWorldRig;
using testsupport::ScreenPixels;

constexpr int kLevels = 4;
constexpr int kSettleFrames = 90; ///< The car drops onto the ground and comes to rest.
constexpr int kPatch = 3;         ///< Pixels on each side of a mark whose mean brightness is compared.
constexpr std::size_t kPictureBytes =
    std::size_t(GameplayWorldRig::kWindowWidth) * GameplayWorldRig::kWindowHeight * 4;
/// The level a child process draws, and the folder it leaves its results in.
constexpr const char* kLevelVariable = "DUSKTRAIL_TEST_DETAIL_LEVEL";
constexpr const char* kFolderVariable = "DUSKTRAIL_TEST_DETAIL_FOLDER";

/// A pixel of the picture where the car's shadow falls, or an open patch of ground as far from
/// the car on the sun's side, where no shadow of it can be.
struct Mark
{
    int x = 0;
    int y = 0; ///< Rows from the top.
    bool shaded = false;
};

/// What one level drew.
struct Drawn
{
    std::vector<unsigned char> rgba;
    unsigned draws = 0; ///< Draw calls of the last frame, the shadow map's included.
    std::vector<Mark> marks;
};

/// The shader and pipeline lines stay with the renderer's resources made after them; nothing after
/// this case may find them.
struct PreambleReset
{
    ~PreambleReset()
    {
        r3dSetShaderPreambles("", "", "");
        r3dSetPipelinePreamble("");
    }
};

/// What the benchmark does once it has chosen `level`: the application's renderer set-up, then the
/// lightmapper's shadow strength, which the start-up gives it when it makes it.
void chooseDetail(GameplayWorldRig& rig, int level)
{
    cApplication application;
    application.mLevelOfDetail = level;
    application.setupLevelOfDetail(true);
    rig.lightmapper->setShadowStrength(cGSSplash::shadowStrengthForDetail(level));
}

/// One frame of the game: the application's step, then the frame handed to the graphics layer, which
/// draws what the step recorded and starts the next recording empty.
void drawFrame(GameplayWorldRig& rig)
{
    rig.step();
    bgfx::frame();
}

ScreenPixels shoot(GameplayWorldRig& rig, const std::string& name)
{
    ScreenPixels pixels;
    Tovk::takeShareScreenshot(Tovk::tShareScreenshotDelegate(&pixels, &ScreenPixels::take));
    for (int frame = 0; frame < 10 && pixels.rgba.empty(); ++frame)
        drawFrame(rig);
    // The share screenshot passes on the graphics layer's BGRA order; the picture file wants RGBA.
    for (std::size_t i = 0; i + 3 < pixels.rgba.size(); i += 4)
        std::swap(pixels.rgba[i], pixels.rgba[i + 2]);
    const fs::path dir = fs::path(DT_BINARY_DIR) / "Tests" / "pictures";
    fs::create_directories(dir);
    if (!pixels.rgba.empty())
        stbi_write_png((dir / (name + ".png")).string().c_str(), int(pixels.width), int(pixels.height), 4,
                       pixels.rgba.data(), int(pixels.width) * 4);
    return pixels;
}

fs::path resultFile(const fs::path& folder, int level, const char* extension)
{
    return folder / ("level_" + std::to_string(level) + extension);
}

/// Where the geometry says the car's shadow falls: points of the car's body, between knee and
/// shoulder height over the ground at its middle, followed along the sun's rays down to the
/// terrain, then through the camera onto the screen. Each has a partner as far from the car
/// against the rays, on open ground in full sun.
std::vector<Mark> carShadowMarks(cGameWorldFreeRoam& world)
{
    std::vector<Mark> marks;
    const cActorVehicle* car = world.getPlayerVehicle(0);
    Tovk::cRenderNodeLight* sun = world.getLevel() ? world.getLevel()->getSunRenderNode() : nullptr;
    EXPECT_NE(car, nullptr);
    EXPECT_NE(sun, nullptr);
    if (!car || !sun)
        return marks;
    // The sun shines along its node's -z axis.
    const float* relative = nullptr;
    const float* absolute = nullptr;
    sun->getTransformMatrices(&relative, &absolute);
    const Tovk::vec3 ray(-absolute[8], -absolute[9], -absolute[10]);
    EXPECT_LT(ray.y, -0.05f) << "a sun under the horizon throws no shadow";
    const Tovk::vec3 at = car->getPosition();
    const float ground = world.getGroundHeight(at.x, at.z);
    constexpr float kStep = 0.02f; ///< m along the ray.
    for (float height : {0.7f, 0.8f, 0.9f, 1.0f, 1.1f, 1.2f})
    {
        const Tovk::vec3 body(at.x, ground + height, at.z);
        Tovk::vec3 p = body;
        for (int i = 0; i < 5000 && p.y > world.getGroundHeight(p.x, p.z); ++i)
            p = p + ray * kStep;
        const Tovk::vec3 away = body + (body - p);
        const Tovk::vec3 open(away.x, world.getGroundHeight(away.x, away.z), away.z);
        const Tovk::vec3 points[2] = {p, open};
        for (int k = 0; k < 2; ++k)
        {
            const Tovk::vec3& point = points[k];
            float sx = 0.0f;
            float sy = 0.0f;
            if (!world.getCamera()->project(point.x, point.y, point.z, &sx, &sy))
                continue;
            Mark mark;
            mark.x = int(sx * float(GameplayWorldRig::kWindowWidth));
            mark.y = int((1.0f - sy) * float(GameplayWorldRig::kWindowHeight));
            mark.shaded = k == 0;
            if (mark.x >= kPatch && mark.y >= kPatch &&
                mark.x < int(GameplayWorldRig::kWindowWidth) - kPatch &&
                mark.y < int(GameplayWorldRig::kWindowHeight) - kPatch)
                marks.push_back(mark);
        }
    }
    return marks;
}

/// In the child process for one level: draws the drive after the car came to rest.
void drawLevelHere(int level, const fs::path& folder)
{
    ASSERT_NE(testsupport::GlContext::get(), nullptr);
    testsupport::ScreenSurface screen;
    ASSERT_TRUE(screen.valid()) << SDL_GetError();
    const PreambleReset reset;
    const std::string name = "detail_level_" + std::to_string(level);
    GameplayWorldRig rig(name.c_str());
    bgfx::reset(GameplayWorldRig::kWindowWidth, GameplayWorldRig::kWindowHeight);
    const testsupport::GuiLook look;
    chooseDetail(rig, level);
    cGameWorldFreeRoam& world = rig.makeWorld();
    world.onLoadingFinished();
    for (int frame = 0; frame < kSettleFrames; ++frame)
        drawFrame(rig);
    const std::vector<Mark> marks = carShadowMarks(world);
    const ScreenPixels picture = shoot(rig, name);
    ASSERT_EQ(picture.rgba.size(), kPictureBytes);
    std::ofstream(resultFile(folder, level, ".rgba"), std::ios::binary)
        .write(reinterpret_cast<const char*>(picture.rgba.data()), std::streamsize(picture.rgba.size()));
    std::ofstream(resultFile(folder, level, ".draws")) << bgfx::Context::get()->frameDraws();
    std::ofstream out(resultFile(folder, level, ".marks"));
    for (const Mark& mark : marks)
        out << mark.x << ' ' << mark.y << ' ' << mark.shaded << '\n';
}

/// Draws each level in a child process and reads back what it drew. Returns false in the child,
/// which has drawn its level, and in the parent when a child failed.
bool drawLevels(std::array<Drawn, kLevels>& drawn, const std::vector<int>& levels)
{
    if (const char* level = std::getenv(kLevelVariable))
    {
        const char* folder = std::getenv(kFolderVariable);
        EXPECT_NE(folder, nullptr) << "a child without its folder";
        if (folder)
            drawLevelHere(std::atoi(level), folder);
        return false;
    }
    const fs::path folder = testsupport::scratchFolder("detail-levels");
    setenv(kFolderVariable, folder.c_str(), 1);
    bool complete = true;
    for (int level : levels)
    {
        setenv(kLevelVariable, std::to_string(level).c_str(), 1);
        testsupport::ranInOwnProcess(false);
        std::ifstream pixels(resultFile(folder, level, ".rgba"), std::ios::binary);
        drawn[level].rgba.assign(std::istreambuf_iterator<char>(pixels), std::istreambuf_iterator<char>());
        std::ifstream(resultFile(folder, level, ".draws")) >> drawn[level].draws;
        std::ifstream marks(resultFile(folder, level, ".marks"));
        for (Mark mark; marks >> mark.x >> mark.y >> mark.shaded;)
            drawn[level].marks.push_back(mark);
        EXPECT_EQ(drawn[level].rgba.size(), kPictureBytes) << "level " << level << " left no picture";
        complete = complete && drawn[level].rgba.size() == kPictureBytes;
    }
    unsetenv(kLevelVariable);
    unsetenv(kFolderVariable);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return complete;
}

int brightness(const unsigned char* p)
{
    return p[0] + p[1] + p[2];
}

/// Pixels that `a` draws clearly darker than `b`.
int darkerPixels(const Drawn& a, const Drawn& b)
{
    int count = 0;
    for (std::size_t i = 0; i + 4 <= kPictureBytes; i += 4)
        count += brightness(&a.rgba[i]) + 60 < brightness(&b.rgba[i]);
    return count;
}

} // namespace

TEST(DetailLevelsPicture, EveryLevelDrawsTheDriveAndOnlyTheTopOneAddsTheSunShadowMap)
{
    std::array<Drawn, kLevels> drawn;
    if (!drawLevels(drawn, {0, 1, 2, 3}))
        return;
    for (int level = 0; level < kLevels; ++level)
    {
        std::set<int> colours;
        for (std::size_t i = 0; i + 4 <= kPictureBytes; i += 4 * 97)
            colours.insert(drawn[level].rgba[i] >> 4 << 8 | drawn[level].rgba[i + 1] >> 4 << 4 |
                           drawn[level].rgba[i + 2] >> 4);
        EXPECT_GE(colours.size(), 64u) << "level " << level << ": a drawn drive has many colours";
        EXPECT_GT(drawn[level].draws, 0u) << "level " << level;
    }
    // Below the top level there is no shadow map: the same scene takes the same draws. The top level
    // draws the sun's casters into its map besides.
    EXPECT_EQ(drawn[1].draws, drawn[0].draws);
    EXPECT_EQ(drawn[2].draws, drawn[0].draws);
    EXPECT_GT(drawn[3].draws, drawn[2].draws);
}

/// The mean brightness of the square of pixels around the mark.
int patchBrightness(const Drawn& drawn, const Mark& mark)
{
    int sum = 0;
    for (int dy = -kPatch; dy <= kPatch; ++dy)
        for (int dx = -kPatch; dx <= kPatch; ++dx)
            sum += brightness(&drawn.rgba[(std::size_t(mark.y + dy) * GameplayWorldRig::kWindowWidth +
                                           std::size_t(mark.x + dx)) *
                                          4]);
    return sum / ((2 * kPatch + 1) * (2 * kPatch + 1));
}

TEST(DetailLevelsPicture, TheTopLevelShowsTheSunShadowsTheLevelBelowLacks)
{
    std::array<Drawn, kLevels> drawn;
    if (!drawLevels(drawn, {2, 3}))
        return;
    // The low dusk sun throws long shadows; a thousandth of the screen is far less than the car's.
    EXPECT_GT(darkerPixels(drawn[3], drawn[2]), int(kPictureBytes / 4 / 1000));

    // The car's shadow lies where its body blocks the sun's rays, and only the top level has it.
    // A grass tuft in front may hide a mark; most must show the shadow.
    int shadowMarks = 0;
    int darkened = 0;
    for (const Mark& mark : drawn[3].marks)
    {
        const int top = patchBrightness(drawn[3], mark);
        const int below = patchBrightness(drawn[2], mark);
        if (mark.shaded)
        {
            ++shadowMarks;
            darkened += top * 10 < below * 8;
        }
        else
            EXPECT_NEAR(top, below, below / 10 + 2)
                << "open ground in full sun at " << mark.x << ", " << mark.y;
    }
    EXPECT_GE(shadowMarks, 4) << "the car's shadow lies in the picture";
    EXPECT_GE(darkened * 3, shadowMarks * 2)
        << darkened << " of " << shadowMarks << " marks in the car's shadow";
}
