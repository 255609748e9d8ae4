// A whole scene drawn by the engine's own frame: the game's forward pipeline, mesh shader and
// materials copied from the content into the data folder, a textured ground, a box floating in the
// sun, a figure skinned on the GPU and bent by an animation, a sun with four shadow cascades and three
// coloured lamps. The camera stands in a 3D viewport of the GUI tree and draws into a texture that is
// read back after the frame; the picture goes beside the build output as a PNG.

// The picture writer stays private to this file (the test support has its own copy); the renderer
// fixture below declares it, and its body follows the includes.
#define STB_IMAGE_WRITE_STATIC

#include "../../r3d-bgfx/animation/AnimationFixture.h"
#include "../../r3d-bgfx/renderer/RendererFixture.h"
#include "../engine/EngineRig.h"
#include "Support/CameraPicture.h"

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cViewport3D.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Core/render/cRenderResource.h"
#include "Core/render/cRenderRoot.h"
#include "Core/render/cRenderWorld.h"
#include "r3d-bgfx/r3d.h"
#include "r3d-bgfx/scene/LightNode.h"
#include "r3d-bgfx/scene/ModelNode.h"
#include "r3d-bgfx/scene/SceneManager.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace
{

using namespace Tovk;
using r3dBgfx::Vec3f;
using rendertest::Mesh;
using rendertest::Vertex;

constexpr int kWidth = 256;
constexpr int kHeight = 192;
constexpr float kDegToRad = 0.017453292f;
constexpr int kFigureJoints = 15;
/// A colour target that can be read back.
constexpr int kTargetFlags = 0x20 | 0x200;

/// The geometry file of the mesh, with jointCount identity inverse bind matrices.
std::string geometryText(const Mesh& mesh, int jointCount)
{
    const geotest::Bytes bytes = rendertest::geometryFile(mesh, jointCount);
    return std::string(bytes.data.begin(), bytes.data.end());
}

/// The model text of one mesh over all of the geometry, with the joints given after it.
std::string modelText(const std::string& geometry, const Mesh& mesh, const std::string& material,
                      const std::string& joints = "")
{
    return "Model m { geometry = " + geometry + " Mesh body { material = " + material +
           " batchStart = 0 batchCount = " + std::to_string(mesh.indices.size()) +
           " vertRStart = 0 vertREnd = " + std::to_string(mesh.vertices.size() - 1) + " }" + joints + " }";
}

/// A column of 15 segments up y, each following its own joint; the top edge of each segment leans
/// half on the next joint.
Mesh column()
{
    Mesh mesh;
    for (int s = 0; s < kFigureJoints; ++s)
    {
        const float y0 = 0.4f * float(s);
        const uint32_t base = uint32_t(mesh.vertices.size());
        mesh.quad({-0.5f, y0, 0.0f}, {0.5f, y0, 0.0f}, {0.5f, y0 + 0.4f, 0.0f}, {-0.5f, y0 + 0.4f, 0.0f},
                  {0, 0, 1});
        for (uint32_t v = base; v < base + 4; ++v)
            mesh.vertices[v].joints = {uint8_t(s), 0, 0, 0};
        if (s + 1 < kFigureJoints)
            for (uint32_t v = base + 2; v < base + 4; ++v)
            {
                mesh.vertices[v].joints = {uint8_t(s), uint8_t(s + 1), 0, 0};
                mesh.vertices[v].weights = {128, 128, 0, 0};
            }
    }
    return mesh;
}

/// Two greens in squares of eight pixels.
std::string checkerPng()
{
    constexpr int kSize = 64;
    std::vector<unsigned char> pixels;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const bool light = ((x / 8 + y / 8) % 2) != 0;
            pixels.insert(pixels.end(), {static_cast<unsigned char>(light ? 0x5A : 0x50),
                                         static_cast<unsigned char>(light ? 0x8A : 0x7A),
                                         static_cast<unsigned char>(light ? 0x4A : 0x42), 255});
        }
    std::string bytes;
    stbi_write_png_to_func(
        [](void* context, void* data, int size)
        { static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size)); },
        &bytes, kSize, kSize, 4, pixels.data(), kSize * 4);
    return bytes;
}

class EngineFrameScene : public enginetest::EngineRig
{
protected:
    void SetUp() override
    {
        EngineRig::SetUp();
        if (HasFatalFailure())
            return;
        const std::filesystem::path content = std::filesystem::path(DT_SOURCE_DIR) / "Content";
        std::filesystem::create_directories(folders->data() / "engine");
        std::filesystem::copy(content / "r3d" / "engine" / "r3d-bgfx",
                              folders->data() / "engine" / "r3d-bgfx",
                              std::filesystem::copy_options::recursive);
        writeData("engine/gui-bgfx/default.gmt", readFile(content / "gui/engine/gui-bgfx/default.gmt"));
        writeData("textures/ground.png", checkerPng());
        writeData("engine/r3d-bgfx/materials/box.material",
                  "Shader = mesh.shader ShaderFlag _F16_DiffuseColor = true "
                  "ShaderFlag _F19_ReceiveShadow = true float4 matDiffuseCol = [ 0.7, 0.7, 0.75, 1 ]");

        Mesh ground;
        ground.quad({-30, 0, 30}, {30, 0, 30}, {30, 0, -30}, {-30, 0, -30}, {0, 1, 0}, 8.0f);
        writeData("ground.geo", geometryText(ground, 0));
        writeData("ground.r3d", modelText("ground.geo", ground, "ground.material"));
        Mesh box;
        box.box({-1.5f, 4.0f, -1.5f}, {1.5f, 6.0f, 1.5f});
        writeData("box.geo", geometryText(box, 0));
        writeData("box.r3d", modelText("box.geo", box, "box.material"));
        const Mesh figure = column();
        std::string joints;
        for (int k = 0; k < kFigureJoints; ++k)
            joints += " Joint j" + std::to_string(k) + " { jointIndex = " + std::to_string(k) + " }";
        writeData("figure.geo", geometryText(figure, kFigureJoints));
        writeData("figure.r3d", modelText("figure.geo", figure, "skinned.material", joints));

        // Halfway through, joint k stands 2.5 t² to the side and is turned by -0.22 t, t = k / 14.
        animtest::AnimationFile bend;
        bend.frameCount = 2;
        for (int k = 0; k < kFigureJoints; ++k)
        {
            const float t = float(k) / float(kFigureJoints - 1);
            animtest::Key bent = animtest::atX(5.0f * t * t);
            bent.rot[2] = std::sin(-0.44f * t);
            bent.rot[3] = std::cos(-0.44f * t);
            bend.entities.push_back({"j" + std::to_string(k), {animtest::Key(), bent}});
        }
        const animtest::Bytes bendBytes = bend.write();
        writeData("bend.anim", std::string(bendBytes.data.begin(), bendBytes.data.end()));

        start(cGameEngine::kRunTasks);
        // As the game sets them at its top level of detail: shadow maps compared in the shader.
        r3dSetOption(r3dBgfx::EngineOptions::PointSampledShadows, 1.0f);
        r3dSetShaderPreambles(kShadowDefines, kShadowDefines, kShadowDefines);
        r3dSetPipelinePreamble(kShadowDefines);
        cWidget::setGlobalMaterial("default.gmt");
        gui = cGuiManager::mSingleton;
        root = new cWidget();
        gui->setRootWidget(root);
        world = new cRenderWorld();
    }

    void TearDown() override
    {
        viewport = nullptr;
        camera.reset();
        lights.clear();
        models.clear();
        world = nullptr;
        pipeline = cRenderResPipeline();
        target = cRenderResTexture();
        animation = cRenderResAnimation();
        r3dSetShaderPreambles("", "", "");
        r3dSetPipelinePreamble("");
        EngineRig::TearDown();
    }

    static std::string readFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    cRenderNodeModel& addModel(const char* name)
    {
        models.push_back(std::make_unique<cRenderNodeModel>(world.get(), name, 0));
        return *models.back();
    }

    cRenderNodeLight& addLight(int kind, float r, float g, float b)
    {
        lights.push_back(std::make_unique<cRenderNodeLight>(world.get(), cRenderResMaterial()));
        cRenderNodeLight& light = *lights.back();
        r3dSetNodeParamI(light.getHandle(), r3dBgfx::LightNodeParams::KindI, kind);
        light.setColor(r, g, b);
        return light;
    }

    /// One engine frame with the camera in the GUI tree, then its target read back.
    testsupport::CameraPicture drawFrame()
    {
        frame();
        testsupport::CameraPicture picture;
        picture.rgba.resize(size_t(kWidth) * size_t(kHeight) * 4);
        int format = 0;
        EXPECT_TRUE(r3dReadTexture(target.getHandle(), 0, &picture.width, &picture.height, &format,
                                   picture.rgba.data(), int(picture.rgba.size())));
        // The read is carried out by the frames after it, into the buffer given.
        bgfx::frame();
        bgfx::frame();
        return picture;
    }

    /// Where a world point lands in the target, in pixels from the bottom left.
    std::array<int, 2> pixelOf(const Vec3f& p) const
    {
        float sx = 0.0f, sy = 0.0f;
        EXPECT_TRUE(camera->project(p.x, p.y, p.z, &sx, &sy));
        return {int(std::floor(sx * float(kWidth))), int(std::floor(sy * float(kHeight)))};
    }

    static int brightnessAt(const testsupport::CameraPicture& picture, const std::array<int, 2>& pixel)
    {
        // A 3 x 3 average keeps texture and edge pixels from deciding alone.
        int sum = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
            {
                const std::array<int, 4> c = picture.at(pixel[0] + dx, pixel[1] + dy);
                sum += c[0] + c[1] + c[2];
            }
        return sum / 9;
    }

    static constexpr const char* kShadowDefines = "#define _FLAG_SHADOWMAP\n";

    cGuiManager* gui = nullptr;
    cWidget* root = nullptr;
    cViewport3D* viewport = nullptr;
    shared_ptr<cRenderWorld> world;
    std::vector<std::unique_ptr<cRenderNodeModel>> models;
    std::vector<std::unique_ptr<cRenderNodeLight>> lights;
    std::unique_ptr<cRenderNodeCamera> camera;
    cRenderResPipeline pipeline;
    cRenderResTexture target;
    cRenderResAnimation animation;
};

TEST_F(EngineFrameScene, SunShadowSkinnedFigureAndLampsThroughTheEnginesFrame)
{
    addModel("ground.r3d");
    addModel("box.r3d");
    cRenderNodeModel& figure = addModel("figure.r3d");
    ASSERT_NE(figure.getHandle(), 0);
    figure.setTransform(-7.0f, 0.0f, -4.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);

    cRenderNodeLight& sun = addLight(r3dBgfx::LightKinds::Directional, 0.9f, 0.85f, 0.8f);
    const float splits[4] = {12.0f, 24.0f, 48.0f, 96.0f};
    sun.setShadowParams(4, splits, 0.002f, false, 40.0f);
    r3dSetNodeParamF(sun.getHandle(), r3dBgfx::LightNodeParams::RadiusF, 0, 1000.0f);
    sun.setTransform(0.0f, 30.0f, 0.0f, -55.0f * kDegToRad, 30.0f * kDegToRad, 0.0f, 1.0f, 1.0f, 1.0f);
    cRenderNodeLight& red = addLight(r3dBgfx::LightKinds::Point, 1.0f, 0.1f, 0.1f);
    red.setAttenuation(0.0f, 5.0f);
    red.setTransform(9.0f, 1.0f, 6.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    cRenderNodeLight& blue = addLight(r3dBgfx::LightKinds::Point, 0.1f, 0.2f, 1.0f);
    blue.setAttenuation(0.0f, 5.0f);
    blue.setTransform(-9.0f, 1.0f, 8.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    cRenderNodeLight& green = addLight(r3dBgfx::LightKinds::Point, 0.1f, 1.0f, 0.1f);
    green.setAttenuation(0.0f, 5.0f);
    green.setTransform(6.0f, 1.0f, -9.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);

    testsupport::registerLightmapCommands();
    pipeline = cRenderResPipeline("forward.pipeline", 0);
    animation = cRenderResAnimation("bend.anim", 0);
    target = cRenderResTexture("target", kWidth, kHeight, kTargetFlags);
    cRenderRoot::mSingleton->loadResources(-1.0f);
    ASSERT_TRUE(pipeline.isLoaded());
    ASSERT_TRUE(animation.isLoaded());

    camera = std::make_unique<cRenderNodeCamera>(world.get(), pipeline, 0);
    camera->setOutputTexture(&target);
    camera->setViewport(0.0f, 0.0f, float(kWidth), float(kHeight));
    camera->setProjection(50.0f, float(kWidth) / float(kHeight), 0.5f, 200.0f, 0.0f, 0.0f);
    camera->setTransform(0.0f, 14.0f, 26.0f, -28.0f * kDegToRad, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    viewport = new cViewport3D(camera.get());
    root->addChild(viewport, 1);

    figure.setupAnimStage(0, animation, 0, "", false);
    figure.setAnimParams(0, 0.5f, 1.0f);
    // Flag 8 keeps the pose between the two frames rather than snapping to one of them.
    figure.update(1 | 8);
    auto* figureNode =
        static_cast<r3dBgfx::ModelNode*>(r3dBgfx::Modules::sceneMan().resolveNodeHandle(figure.getHandle()));
    ASSERT_NE(figureNode, nullptr);
    ASSERT_TRUE(figureNode->getMeshes()[0].isGpuSkinned());
    EXPECT_NEAR(figureNode->getSkinMatRows()[3 * 14].w, 2.5f, 1e-3f) << "the top joint, halfway to 5";

    // The first frame compiles what the scene needs; the second is the one looked at.
    drawFrame();
    const testsupport::CameraPicture picture = drawFrame();
    picture.writePng("engine-frame-scene");

    // The box's shadow: its centre carried along the sun's direction down to the ground.
    auto* sunNode =
        static_cast<r3dBgfx::LightNode*>(r3dBgfx::Modules::sceneMan().resolveNodeHandle(sun.getHandle()));
    ASSERT_NE(sunNode, nullptr);
    const Vec3f towards = sunNode->getSpotDirection();
    const Vec3f boxCentre{0.0f, 5.0f, 0.0f};
    const Vec3f shadowPoint = boxCentre + towards * (-boxCentre.y / towards.y);
    const int shaded = brightnessAt(picture, pixelOf(shadowPoint));
    const int under = brightnessAt(picture, pixelOf({0.0f, 0.0f, 0.0f}));
    const int sunSide = brightnessAt(picture, pixelOf({-shadowPoint.x, 0.0f, -shadowPoint.z}));
    EXPECT_LT(shaded * 10, under * 6) << "shadow " << shaded << ", straight under the box " << under;
    EXPECT_LT(shaded * 10, sunSide * 6) << "shadow " << shaded << ", on the sun's side " << sunSide;
    EXPECT_GT(shaded, 60) << "ambient light still reaches the shadow";

    // Each lamp colours the ground under it; the ground between them keeps its own colour.
    const auto colourAt = [&](const Vec3f& p)
    {
        const std::array<int, 2> pixel = pixelOf(p);
        return picture.at(pixel[0], pixel[1]);
    };
    const std::array<int, 4> underRed = colourAt({9.0f, 0.0f, 6.0f});
    const std::array<int, 4> underBlue = colourAt({-9.0f, 0.0f, 8.0f});
    const std::array<int, 4> underGreen = colourAt({6.0f, 0.0f, -9.0f});
    const std::array<int, 4> between = colourAt({0.0f, 0.0f, 8.0f});
    EXPECT_GT(underRed[0], between[0] + 40);
    EXPECT_GT(underBlue[2], between[2] + 40);
    EXPECT_GT(underGreen[1], between[1] + 40);

    // The top segment follows the top joint alone: halfway through, it is turned by -0.44 about z
    // (the key's quaternion holds half of -0.88) and moved 2.5 along x. Its middle, built at height
    // 5.8 above the figure's foot, is carried well to the side of where it was built.
    const float turn = 0.44f;
    const Vec3f bentTop{-7.0f + 2.5f + 5.8f * std::sin(turn), 5.8f * std::cos(turn), -4.0f};
    const std::array<int, 4> bent = colourAt(bentTop);
    EXPECT_GT(bent[0], bent[2] + 60) << "the figure's orange at its bent top";
    const std::array<int, 4> unbent = colourAt({-7.0f, 5.8f, -4.0f});
    EXPECT_LT(unbent[0], unbent[2] + 60) << "nothing of the figure where its top was built";
}

} // namespace
