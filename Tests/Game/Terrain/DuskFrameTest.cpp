// The game's post-processing pipeline over whole frames: the final pass covers the camera's whole
// target at any size, and the 257 x 257 test level drawn as the game draws it (its terrain component,
// the dusk environment with its sky, the lightmapper, bloom and the final pass), from the ground and
// from above. The pictures go to the build's Tests/pictures.

#include "../Lightmap/GameContentFixture.h"

#include "Core/math/matrix4.h"
#include "Core/object/cObject.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Core/world/cGameWorld.h"
#include "Game/App/cApplication.h"
#include "Game/Level/Environment/sEnvironmentParams.h"
#include "Game/Level/GameClasses.h"
#include "Game/Level/cLevel.h"
#include "Game/Level/cResourceProject.h"
#include "Game/Lightmap/cLightmapper.h"
#include "Game/Terrain/cHeightmap.h"
#include "Game/Terrain/cLevelComponent_Heightmap.h"
#include "r3d-bgfx/modules/EngineConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace
{

namespace fs = std::filesystem;

int brightness(const std::array<int, 4>& pixel)
{
    return (pixel[0] + pixel[1] + pixel[2]) / 3;
}

class DuskFrame : public gametest::GameContentTest
{
};

// An empty world through the whole pipeline: the scene target holds only the clear colour of the
// pipeline's clear view, (0.45, 0.55, 0.65), far below the bloom's default threshold of 1, and the
// final material's defaults add no colour and keep the white vignette, so every pixel of the output
// must be that colour, whatever the output's size and whether the pipeline's buffers follow it.
TEST_F(DuskFrame, FinalPassCoversTheWholeTarget)
{
    cLightmapper lightmapper; // registers the pipeline's lightmap and decal commands
    Tovk::cRenderResPipeline pipeline("forwardPost.pipeline", 0);
    root->loadResource(pipeline);
    ASSERT_TRUE(pipeline.isLoaded());
    loadQueuedResources();
    Tovk::shared_ptr<Tovk::cRenderWorld> world(new Tovk::cRenderWorld());

    // 0.45 x 255 = 114.75, 0.55 x 255 = 140.25, 0.65 x 255 = 165.75.
    const std::array<int, 3> expected = {115, 140, 166};
    const struct
    {
        int width, height;
        unsigned flags;
    } cases[] = {
        {480, 300, 0u},
        {480, 300, Tovk::cRenderNodeCamera::BuffersFollowViewport},
        {200, 320, 0u},
        {200, 320, Tovk::cRenderNodeCamera::BuffersFollowViewport},
    };
    for (const auto& c : cases)
    {
        Tovk::cRenderNodeCamera camera(world.get(), pipeline, c.flags);
        const gametest::Picture picture = draw(camera, c.width, c.height);
        ASSERT_EQ(picture.width, c.width);
        ASSERT_EQ(picture.height, c.height);
        int wrong = 0;
        std::array<int, 2> firstWrong = {-1, -1};
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
            {
                const std::array<int, 4> p = picture.at(x, y);
                bool ok = true;
                for (size_t i = 0; i < 3; ++i)
                    ok = ok && std::abs(p[i] - expected[i]) <= 2;
                if (!ok && wrong++ == 0)
                    firstWrong = {x, y};
            }
        EXPECT_EQ(wrong, 0) << c.width << " x " << c.height << " flags " << c.flags << ": first at "
                            << firstWrong[0] << ", " << firstWrong[1];
    }
}

/// The test level as the build writes it with the dusk environment, its terrain in the mixed
/// mode the gameplay world uses, and its sky dome.
class DuskLevel : public DuskFrame
{
protected:
    void SetUp() override
    {
        DuskFrame::SetUp();
        if (HasFatalFailure())
            return;
        // The game's top level of detail: the sun's shadow cascades, colouring, vignette and bloom.
        const std::string preamble =
            cApplication::buildDetailPreamble(cApplication::kTopLevelOfDetail, "", "");
        r3dSetShaderPreambles(preamble.c_str(), preamble.c_str(), preamble.c_str());
        r3dSetPipelinePreamble(preamble.c_str());
        r3dSetOption(r3dBgfx::EngineOptions::ShadowMapSize, float(cApplication::kShadowMapSize));
        r3dSetOption(r3dBgfx::EngineOptions::PointSampledShadows, 1.0f);

        // The level writer's output: the level file, its two baked textures and its sun maps.
        const fs::path built = fs::path(DT_BINARY_DIR);
        fs::create_directories(folders->data() / "levels");
        for (const fs::directory_entry& entry : fs::directory_iterator(built / "levels"))
            if (entry.path().filename().string().rfind("testground", 0) == 0)
                fs::copy_file(entry.path(), folders->data() / "levels" / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
        if (!fs::exists(folders->data() / "models/sky/skydome.r3d"))
            fs::copy(built / "data/models/sky", folders->data() / "models/sky",
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);

        // The level file names its component and node classes, which must be known to read it.
        static std::once_flag registered;
        std::call_once(registered,
                       []
                       {
                           Tovk::cObject::registerClass();
                           Tovk::cGameWorld::registerClasses();
                           registerGameClasses();
                       });
        project = std::make_unique<cResourceProject>("levels/");
        lightmapper = std::make_unique<cLightmapper>();
        world = std::make_unique<Tovk::cGameWorld>(false, false, false);
        level = std::make_unique<cLevel>(world.get(), false);
        ASSERT_TRUE(level->loadFromFile("levels/testground.lvl"));
        level->setEnvironmentName("dusk.env");
        terrain = level->getComponent<cLevelComponent_Heightmap>();
        ASSERT_NE(terrain, nullptr);
        terrain->setTerrainLODMode(eTerrainLODMode::Both);
        level->create();
        ASSERT_NE(level->getSkydomeRenderNode(), nullptr);
        environment = project->getEnvironmentParams("dusk.env");
        ASSERT_NE(environment, nullptr);

        pipeline = Tovk::cRenderResPipeline("forwardPost.pipeline", 0);
        root->loadResource(pipeline);
        ASSERT_TRUE(pipeline.isLoaded());
        loadQueuedResources();
    }

    void TearDown() override
    {
        level.reset();
        world.reset();
        lightmapper.reset();
        project.reset();
        r3dSetShaderPreambles("", "", "");
        r3dSetPipelinePreamble("");
        GameContentTest::TearDown();
    }

    /// One frame from eye towards target as the gameplay world draws it: the terrain's detail near
    /// the camera, the lightmap around the point looked at.
    gametest::Picture frame(const std::array<float, 3>& eye, const std::array<float, 3>& target, int width,
                            int height)
    {
        Tovk::cRenderNodeCamera camera(world->getRenderWorld(), pipeline,
                                       Tovk::cRenderNodeCamera::BuffersFollowViewport);
        camera.setProjection(kFov, float(width) / float(height), 0.5f, 1000.0f, 0.0f, 0.0f);
        Tovk::matrix4 transform;
        Tovk::matrix4SetLookAtTransform(transform, eye[0], eye[1], eye[2], target[0], target[1], target[2],
                                        0.0f, 1.0f, 0.0f);
        camera.setViewTransform(transform);
        level->setSkydomePos(Tovk::vec3(eye[0], level->getSkydomePos().y, eye[2]));
        terrain->updateForCamera(Tovk::vec3(eye[0], eye[1], eye[2]), 250.0f);
        lightmapper->update(&camera);
        loadQueuedResources();
        return draw(camera, width, height);
    }

    static constexpr float kFov = 55.0f;

    std::unique_ptr<cResourceProject> project;
    std::unique_ptr<cLightmapper> lightmapper;
    std::unique_ptr<Tovk::cGameWorld> world;
    std::unique_ptr<cLevel> level;
    cLevelComponent_Heightmap* terrain = nullptr;
    sEnvironmentParams* environment = nullptr;
    Tovk::cRenderResPipeline pipeline;
};

/// Every pixel is a colour: no black holes where a pass drew nothing or a shader made NaN.
void expectNoHoles(const gametest::Picture& picture, const char* name)
{
    int black = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            black += brightness(picture.at(x, y)) < 6 ? 1 : 0;
    EXPECT_EQ(black, 0) << name;
}

// From the ground at the yard's edge, looking east past the lake along the low sun's light: sky
// above the horizon, the ground below, and the far ground brightened by the fog towards its colour.
TEST_F(DuskLevel, FromTheGround)
{
    constexpr int kWidth = 480, kHeight = 300;
    const float groundY = terrain->getHeightmap()->getHeight(-40.0f, -30.0f);
    const std::array<float, 3> eye = {-40.0f, groundY + 3.0f, -30.0f};
    // Level with the eye, so that the horizon runs across the picture's middle.
    const std::array<float, 3> target = {60.0f, groundY + 3.0f, 20.0f};
    const gametest::Picture picture = frame(eye, target, kWidth, kHeight);
    picture.writePng("dusk_frame_ground");
    expectNoHoles(picture, "ground");

    // Rows from the bottom: the top rows are sky, brighter and bluer than the near ground at the
    // bottom, which the low sun lights only dimly.
    const std::array<int, 4> sky = picture.at(kWidth / 2, kHeight - 4);
    const std::array<int, 4> near = picture.at(kWidth / 2, 3);
    EXPECT_GT(brightness(sky), brightness(near)) << "sky " << sky[0] << "," << sky[1] << "," << sky[2];
    // The sky above the horizon is warm or violet across the whole top row, never the grass's green.
    for (int x = 0; x < kWidth; x += 8)
    {
        const std::array<int, 4> top = picture.at(x, kHeight - 1);
        EXPECT_GT(top[0], top[1]) << "sky at column " << x;
    }
    // The fog: ground just below the horizon lies hundreds of units away and comes closer to the fog
    // colour than the ground at the camera's feet.
    const std::array<float, 3> fog = {environment->mFogColor.r * 255.0f, environment->mFogColor.g * 255.0f,
                                      environment->mFogColor.b * 255.0f};
    const auto distance = [&](const std::array<int, 4>& p) {
        return std::abs(float(p[0]) - fog[0]) + std::abs(float(p[1]) - fog[1]) +
               std::abs(float(p[2]) - fog[2]);
    };
    const std::array<int, 4> far = picture.at(kWidth / 2, kHeight / 2 - 6);
    EXPECT_LT(distance(far), distance(near)) << "far " << far[0] << "," << far[1] << "," << far[2] << " near "
                                             << near[0] << "," << near[1] << "," << near[2];
    EXPECT_GT(brightness(far), brightness(near));
}

// From above the middle of the level, looking down at the lake and the hills under the low sun.
TEST_F(DuskLevel, FromAbove)
{
    constexpr int kWidth = 480, kHeight = 300;
    const gametest::Picture picture = frame({-120.0f, 90.0f, -130.0f}, {20.0f, 0.0f, 10.0f}, kWidth, kHeight);
    picture.writePng("dusk_frame_above");
    expectNoHoles(picture, "above");
    // The horizon is out of sight: the top row is far ground and sky, the bottom near ground; both
    // are lit colours, the far one brightened by the fog.
    EXPECT_GT(brightness(picture.at(kWidth / 2, kHeight - 2)), brightness(picture.at(kWidth / 2, 1)));
}

} // namespace
