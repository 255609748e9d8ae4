#define STB_IMAGE_WRITE_IMPLEMENTATION
// An environment set up in a render world: the sun light and the values of the global, bloom and
// final materials; and pictures of the sky of the game's environments.

#include "../../Lightmap/GameContentFixture.h"

#include "Game/Level/Environment/cEnvironmentCache.h"
#include "Game/Level/Environment/sEnvironmentParams.h"
#include "Game/Lightmap/cLightmapper.h"
#include "Support/LightmapCommands.h"

#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Core/render/cRenderResource.h"
#include "Core/render/cRenderWorld.h"
#include "r3d-bgfx/resources/Resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

class EnvironmentSetup : public gametest::GameContentTest
{
protected:
    void TearDown() override
    {
        nodes.clear();
        world = Tovk::shared_ptr<Tovk::cRenderWorld>();
        GameContentTest::TearDown();
    }

    static sEnvironmentParams parsed(std::string text)
    {
        sEnvironmentParams env;
        EXPECT_TRUE(env.parse(text.data(), unsigned(text.size())));
        return env;
    }

    static std::array<float, 4> uniform(const Tovk::cRenderResMaterial& material, const char* name)
    {
        std::array<float, 4> v = {-1, -1, -1, -1};
        EXPECT_TRUE(material.getUniform(name, &v[0], &v[1], &v[2], &v[3])) << name;
        return v;
    }

    static void expectValues(const std::array<float, 4>& got, const std::array<float, 4>& want,
                             const char* what)
    {
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[size_t(i)], want[size_t(i)], 1e-5f) << what << " [" << i << "]";
    }

    Tovk::shared_ptr<Tovk::cRenderWorld> world{new Tovk::cRenderWorld()};
    std::vector<std::unique_ptr<Tovk::cRenderNode>> nodes;
};

constexpr const char* kEnvironment = R"({
    "sunLight": { "altitude": 30, "azimuth": 0, "color": "ff8000", "colorIntensity": 2, "backColor": "102030" },
    "fog": { "distance": 250, "curvePow": 1.5, "color": "336699" },
    "ambientLight": { "bottom_color": "000033", "top_color": "330000", "var_x": 0.25, "var_z": -0.5 },
    "postBloom": { "threshold": 0.75, "offset": 0.1, "greyscale": 0.3, "skydomeIntensity": 0.01 },
    "postFinal": { "r": 0.1, "g": 0.2, "b": 0.3, "scale": 0.9 }
})";

} // namespace

TEST_F(EnvironmentSetup, TheSunAndTheMaterialsTakeTheEnvironment)
{
    sEnvironmentParams env = parsed(kEnvironment);
    nodes.emplace_back(env.setup(world.get(), false));
    auto* sun = static_cast<Tovk::cRenderNodeLight*>(nodes.back().get());
    ASSERT_NE(sun, nullptr);

    float r = 0, g = 0, b = 0;
    sun->getColor(r, g, b);
    EXPECT_FLOAT_EQ(r, 2.0f);
    EXPECT_FLOAT_EQ(g, 2.0f * 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    EXPECT_FLOAT_EQ(sun->getFov(), 0.0f);
    float start = -1, end = -1;
    sun->getAttenuation(start, end);
    EXPECT_FLOAT_EQ(start, 0.0f);
    EXPECT_FLOAT_EQ(end, 1e20f);

    const Tovk::cRenderResMaterial& global = env.mGlobalMaterial;
    ASSERT_TRUE(global.isLoaded());
    // Turned 30 degrees about x: the light's z axis is (0, -sin 30, cos 30), negated.
    expectValues(uniform(global, "uview_sunDirection"), {0.0f, 0.5f, -std::sqrt(3.0f) / 2.0f, 0.0f}, "sun");
    // The light itself shines along its -z axis from the sun down onto the ground: the opposite
    // of the direction towards the sun, on a turn that keeps its axes at right angles.
    const float* relative = nullptr;
    const float* absolute = nullptr;
    sun->getTransformMatrices(&relative, &absolute);
    ASSERT_NE(absolute, nullptr);
    expectValues({-absolute[8], -absolute[9], -absolute[10], absolute[11]},
                 {0.0f, -0.5f, std::sqrt(3.0f) / 2.0f, 0.0f}, "shining");
    expectValues({absolute[4], absolute[5], absolute[6], absolute[7]},
                 {0.0f, std::sqrt(3.0f) / 2.0f, 0.5f, 0.0f}, "light's y axis");
    expectValues({absolute[0], absolute[1], absolute[2], absolute[12]}, {-1.0f, 0.0f, 0.0f, 0.0f},
                 "light's x axis");
    expectValues(uniform(global, "uview_sunColor"), {2.0f, 2.0f * 128.0f / 255.0f, 0.0f, 0.0f}, "colour");
    expectValues(uniform(global, "uview_sunBackColor"), {16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 0.0f},
                 "back");
    expectValues(uniform(global, "uview_lightAmbientBottom"), {0.0f, 0.0f, 0.2f, 0.0f}, "bottom");
    expectValues(uniform(global, "uview_lightAmbientTop"), {0.2f, 0.0f, 0.0f, 0.0f}, "top");
    expectValues(uniform(global, "uview_lightAmbientSideVariance"), {0.25f, -0.5f, 0.0f, 0.0f}, "variance");
    expectValues(uniform(global, "uview_fogDensity"), {0.004f, 1.5f, 0.0f, 0.0f}, "fog");
    expectValues(uniform(global, "uview_fogColor"), {0.2f, 0.4f, 0.6f, 0.0f}, "fog colour");
    // The sky's bloom intensity never falls below 0.05.
    expectValues(uniform(global, "uview_bloomSkydomeIntensity"), {0.05f, 0.0f, 0.0f, 0.0f}, "sky");
    expectValues(uniform(global, "uview_coloringPfxParams"), {0.1f, 0.2f, 0.3f, 0.9f}, "colouring");
    expectValues(uniform(env.mBloomMaterial, "bloomParams"), {0.75f, 0.1f, 0.3f, 0.05f}, "bloom");
    expectValues(uniform(env.mFinalMaterial, "coloringPfxParams"), {0.1f, 0.2f, 0.3f, 0.9f}, "final");

    // The same environment with the level's fog off; a sun turned only about y.
    sEnvironmentParams turned = parsed(R"({"sunLight": {"altitude": 0, "azimuth": 90, "color": "ffffff"},
                                           "fog": {"distance": 50, "curvePow": 2}})");
    nodes.emplace_back(turned.setup(world.get(), true));
    expectValues(uniform(turned.mGlobalMaterial, "uview_sunDirection"), {-1.0f, 0.0f, 0.0f, 0.0f}, "turned");
    expectValues(uniform(turned.mGlobalMaterial, "uview_fogDensity"), {0.0f, 2.0f, 0.0f, 0.0f}, "fog off");
    expectValues(uniform(turned.mGlobalMaterial, "uview_bloomSkydomeIntensity"), {0.05f, 0, 0, 0},
                 "no bloom");
}

namespace
{

int brightness(const std::array<int, 4>& p)
{
    return p[0] + p[1] + p[2];
}

} // namespace

// The sky of each of the game's environments, seen from the ground towards the sun: a picture to
// look at, with the zenith in the top colour, the horizon in the fog colour and the glow around the
// sun brighter than the sky opposite it.
TEST_F(EnvironmentSetup, PicturesOfTheSkyOfTheGameEnvironments)
{
    constexpr int kWidth = 320;
    constexpr int kHeight = 200;
    // The dome model the build makes, loaded by its name as a level loads it.
    std::filesystem::copy(
        std::filesystem::path(DT_BINARY_DIR) / "data/models/sky", folders->data() / "models/sky",
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    cEnvironmentCache cache;
    Tovk::cRenderResModel model(
        cache.get("levels/", "environments/", "default.env")->mSkydomeMeshFilename.c_str(), 0);
    model.loadWithGeometry();
    ASSERT_TRUE(model.isLoaded());
    nodes.emplace_back(new Tovk::cRenderNodeModel(world.get(), model));
    loadQueuedResources();
    Tovk::cRenderResPipeline pipeline = pipelineFromText(
        "sky-test.pipeline", "View sky { Clear { depth = true color = true colorValue = { 1, 0, 1, 1 } }"
                             " SetUniformsAndSamplers { material = renderWorldGlobal.material }"
                             " DrawRenderable { context = AMBIENT } }");

    for (const char* name : {"default.env", "dusk.env"})
    {
        SCOPED_TRACE(name);
        sEnvironmentParams* env = cache.get("levels/", "environments/", name);
        ASSERT_NE(env, nullptr);
        EXPECT_FALSE(env->mSkydomeMeshFilename.empty());
        std::unique_ptr<Tovk::cRenderNode> sun(env->setup(world.get(), false));
        loadQueuedResources();

        // Looking along the sun's heading, a little above the horizon.
        std::array<float, 4> toSun = uniform(env->mGlobalMaterial, "uview_sunDirection");
        const float heading = std::sqrt(toSun[0] * toSun[0] + toSun[2] * toSun[2]);
        Tovk::cRenderNodeCamera camera(world.get(), pipeline, 0);
        camera.setProjection(80.0f, float(kWidth) / float(kHeight), 1.0f, 1000.0f, 0.0f, 0.0f);
        Tovk::matrix4 view;
        Tovk::matrix4SetLookAtTransform(view, 0.0f, 0.0f, 0.0f, toSun[0] / heading, 0.25f, toSun[2] / heading,
                                        0.0f, 1.0f, 0.0f);
        camera.setViewTransform(view);
        const gametest::Picture picture = draw(camera, kWidth, kHeight);
        picture.writePng(std::string("sky_") + std::string(name).substr(0, std::string(name).find('.')));

        // The dome fills the view: no clear colour shows.
        for (int y = 0; y < kHeight; y += 9)
            for (int x = 0; x < kWidth; x += 11)
            {
                const std::array<int, 4> p = picture.at(x, y);
                ASSERT_FALSE(p[0] > 200 && p[1] < 40 && p[2] > 200) << x << ", " << y;
            }
        // The view looks 14 degrees up (atan 0.25) with 40 degrees above and below the middle: a
        // row's height follows from the tangent of its angle.
        const float up = std::atan(0.25f);
        const float halfFov = 40.0f * Tovk::cRenderNode::kDegToRad;
        const auto rowAt = [&](float angle)
        {
            const float ndc = std::tan(angle - up) / std::tan(halfFov);
            return std::clamp(int((1.0f + ndc) * 0.5f * float(kHeight)), 2, kHeight - 3);
        };
        // Just above the horizon the sky is the fog colour.
        const std::array<int, 4> horizon = picture.at(8, rowAt(0.0f) + 2);
        EXPECT_NEAR(horizon[2], env->mFogColor.b * 255.0f, 40.0f);
        EXPECT_NEAR(horizon[1], env->mFogColor.g * 255.0f, 40.0f);
        // At the sun's height, the sun side outshines the sky off to the side.
        const int sunRow = rowAt(env->mSunAltitude * Tovk::cRenderNode::kDegToRad);
        EXPECT_GT(brightness(picture.at(kWidth / 2, sunRow)), brightness(picture.at(4, sunRow)) + 30);
        // Below the horizon the dome turns to the ambient bottom colour.
        const std::array<int, 4> ground = picture.at(kWidth / 2, 1);
        EXPECT_NEAR(ground[2], env->mAmbientBottomColor.b * 255.0f, 30.0f);
    }
}

// The game's post-processing pipeline over the dusk sky: the final pass adds the environment's
// colour and the bloom brightens what lies above its threshold; the lightmap and decal commands
// run in their views on the way.
TEST_F(EnvironmentSetup, PostProcessingTakesTheFinalColourAndTheBloom)
{
    constexpr int kWidth = 256;
    constexpr int kHeight = 160;
    std::filesystem::copy(
        std::filesystem::path(DT_BINARY_DIR) / "data/models/sky", folders->data() / "models/sky",
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    // The lightmapper registers the pipeline's own commands before the pipeline loads.
    cLightmapper lightmapper;
    Tovk::cRenderResModel model("models/sky/skydome.r3d", 0);
    model.loadWithGeometry();
    nodes.emplace_back(new Tovk::cRenderNodeModel(world.get(), model));
    Tovk::cRenderResPipeline pipeline("forwardPost.pipeline", 0);
    root->loadResource(pipeline);
    ASSERT_TRUE(pipeline.isLoaded());

    cEnvironmentCache cache;
    sEnvironmentParams* dusk = cache.get("levels/", "environments/", "dusk.env");
    ASSERT_NE(dusk, nullptr);
    const auto frame = [&](const char* picture)
    {
        std::unique_ptr<Tovk::cRenderNode> sun(dusk->setup(world.get(), false));
        loadQueuedResources();
        Tovk::cRenderNodeCamera camera(world.get(), pipeline, 0);
        camera.setProjection(70.0f, float(kWidth) / float(kHeight), 1.0f, 1000.0f, 0.0f, 0.0f);
        const std::array<float, 4> toSun = uniform(dusk->mGlobalMaterial, "uview_sunDirection");
        Tovk::matrix4 view;
        Tovk::matrix4SetLookAtTransform(view, 0, 0, 0, toSun[0], 0.1f, toSun[2], 0, 1, 0);
        camera.setViewTransform(view);
        const gametest::Picture result = draw(camera, kWidth, kHeight);
        if (picture)
            result.writePng(picture);
        return result;
    };
    const auto mean = [&](const gametest::Picture& p, int channel)
    {
        double sum = 0.0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                sum += p.at(x, y)[size_t(channel)];
        return sum / double(kWidth * kHeight);
    };

    const gametest::Picture graded = frame("post_dusk");
    const sEnvironmentParams saved = *dusk;
    // The final pass covers the whole output: the ground at the bottom, the sky at the top.
    for (const std::array<int, 2>& corner :
         {std::array<int, 2>{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
        EXPECT_GT(brightness(graded.at(corner[0], corner[1])), 30) << corner[0] << ", " << corner[1];
    EXPECT_GT(graded.at(0, kHeight - 1)[2], graded.at(0, 0)[2]);

    // Without bloom (threshold above anything) and without the added colour.
    dusk->mBloomThreshold = 100.0f;
    dusk->mBloomOffset = 0.0f;
    dusk->mFinalR = dusk->mFinalG = dusk->mFinalB = 0.0f;
    const gametest::Picture plain = frame(nullptr);
    // Only the colour: red 0.25 at full scale adds a quarter of the range wherever red is not full.
    dusk->mFinalR = 0.25f;
    dusk->mFinalScale = 1.0f;
    const gametest::Picture tinted = frame(nullptr);
    const std::array<int, 4> high = plain.at(kWidth / 2, kHeight - 3);
    const std::array<int, 4> highTinted = tinted.at(kWidth / 2, kHeight - 3);
    EXPECT_NEAR(highTinted[0] - high[0], std::min(64, 255 - high[0]), 2);
    EXPECT_NEAR(highTinted[2], high[2], 1);

    // The dusk file's bloom brightens the picture around the low sun.
    EXPECT_GT(mean(graded, 0), mean(plain, 0) + 3.0);
    EXPECT_GT(mean(graded, 1), mean(plain, 1));
    *dusk = saved;
}

// A grey box lit by the dusk environment's sun through the game's forward pipeline, seen from the
// sun's side and from the side away from it: the faces turned to the low sun catch its light, the
// faces turned away from it only the ambient light.
TEST_F(EnvironmentSetup, PictureOfABoxLitByTheDuskSun)
{
    constexpr int kWidth = 160;
    constexpr int kHeight = 120;
    constexpr float kHalf = 1.0f;
    using Types = r3dBgfx::ResourceTypes::Enum;

    // Six faces of four vertices with outward normals.
    float* positions = nullptr;
    unsigned* indices = nullptr;
    short* normals = nullptr;
    float* texCoords = nullptr;
    Tovk::cRenderResGeometryData data(24, 36, &positions, &indices, &normals, nullptr, nullptr, &texCoords,
                                      nullptr, nullptr);
    for (int face = 0; face < 6; ++face)
    {
        const int axis = face / 2;
        const float side = face % 2 ? -1.0f : 1.0f;
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int k = 0; k < 4; ++k)
        {
            float* p = positions + (face * 4 + k) * 3;
            p[axis] = side * kHalf;
            p[u] = corners[k][0] * kHalf;
            p[v] = corners[k][1] * kHalf * side;
            short* n = normals + (face * 4 + k) * 3;
            n[0] = n[1] = n[2] = 0;
            n[axis] = short(side * 32767.0f);
            texCoords[(face * 4 + k) * 2] = 0.5f;
            texCoords[(face * 4 + k) * 2 + 1] = 0.5f;
        }
        const unsigned first = unsigned(face * 4);
        const unsigned quad[6] = {first, first + 1, first + 2, first, first + 2, first + 3};
        std::copy(quad, quad + 6, indices + face * 6);
    }
    const int geometry = r3dAddResource(Types::Geometry, "env-box.geo", 0);
    ASSERT_TRUE(r3dLoadResource(geometry, data.getData(), int(data.getSize())));
    const std::string material = "Shader = mesh.shader ShaderFlag _F16_DiffuseColor = true "
                                 "float4 matDiffuseCol = [ 0.7, 0.7, 0.7, 1 ]";
    const int materialHandle = r3dAddResource(Types::Material, "env-box.material", 0);
    ASSERT_TRUE(r3dLoadResource(materialHandle, material.c_str(), int(material.size())));
    const std::string model = "Model m { geometry = env-box.geo Mesh box { material = env-box.material "
                              "batchStart = 0 batchCount = 36 vertRStart = 0 vertREnd = 23 } }";
    const int modelHandle = r3dAddResource(Types::Model, "env-box.r3d", 0);
    ASSERT_TRUE(r3dLoadResource(modelHandle, model.c_str(), int(model.size())));
    nodes.emplace_back(new Tovk::cRenderNodeModel(world.get(), "env-box.r3d", 0));

    cEnvironmentCache cache;
    sEnvironmentParams* dusk = cache.get("levels/", "environments/", "dusk.env");
    ASSERT_NE(dusk, nullptr);
    nodes.emplace_back(dusk->setup(world.get(), true));
    testsupport::registerLightmapCommands();
    Tovk::cRenderResPipeline pipeline("forward.pipeline", 0);
    root->loadResource(pipeline);
    ASSERT_TRUE(pipeline.isLoaded());
    loadQueuedResources();

    const std::array<float, 4> toSun = uniform(dusk->mGlobalMaterial, "uview_sunDirection");
    ASSERT_GT(toSun[1], 0.0f) << "the dusk sun stands above the horizon";
    const float heading = std::sqrt(toSun[0] * toSun[0] + toSun[2] * toSun[2]);
    // From 6 units out along the sun's heading (side 1) or against it (side -1), a little above.
    const auto view = [&](float side, const char* name)
    {
        Tovk::cRenderNodeCamera camera(world.get(), pipeline, 0);
        camera.setProjection(45.0f, float(kWidth) / float(kHeight), 0.5f, 100.0f, 0.0f, 0.0f);
        Tovk::matrix4 m;
        Tovk::matrix4SetLookAtTransform(m, side * 6.0f * toSun[0] / heading, 2.5f,
                                        side * 6.0f * toSun[2] / heading, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
        camera.setViewTransform(m);
        const gametest::Picture picture = draw(camera, kWidth, kHeight);
        picture.writePng(name);
        return picture;
    };
    const gametest::Picture sunSide = view(1.0f, "box_dusk_sun_side");
    const gametest::Picture shadeSide = view(-1.0f, "box_dusk_shade_side");

    // The middle of the picture is the box's centre: a little below it, left and right, lie the two
    // side faces the camera sees.
    const int lit = brightness(sunSide.at(kWidth / 2 - 6, kHeight / 2 - 8)) +
                    brightness(sunSide.at(kWidth / 2 + 6, kHeight / 2 - 8));
    const int shade = brightness(shadeSide.at(kWidth / 2 - 6, kHeight / 2 - 8)) +
                      brightness(shadeSide.at(kWidth / 2 + 6, kHeight / 2 - 8));
    EXPECT_GT(lit, shade + 150) << "the faces turned to the sun are the bright ones";
}
