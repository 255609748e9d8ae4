// A real loss of the GL context: the old context is destroyed and a new one made on the same window,
// then the engine rebuilds the device one phase a frame and the same picture comes back: the GUI's
// textures and the 3D scene that a viewport draws inside the GUI tree.

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/render/cGuiMaterial.h"
#include "Core/gui/render/cGuiRenderer.h"
#include "Core/gui/render/sGuiRenderQuad.h"
#include "Core/gui/resources/cImage.h"
#include "Core/gui/widgets/cViewport3D.h"
#include "Core/gui/widgets/cWidget.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Core/render/cRenderResource.h"
#include "Core/render/cRenderRoot.h"
#include "Core/render/cRenderWorld.h"
#include "EngineRig.h"
#include "Support/CrateScene.h"
#include "r3d-bgfx/r3d.h"
#include "r3d-bgfx/scene/LightNode.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace
{

using namespace Tovk;
using enginetest::EngineRig;

constexpr unsigned char kRed = 200, kGreen = 40, kBlue = 90;
constexpr unsigned char kCrateRed = 60, kCrateGreen = 200, kCrateBlue = 40;
constexpr int kPictureSize = 4;
/// Pixels compared across the window, in each direction.
constexpr int kSamples = 8;
/// The box's texture decides its colour, so the texture must come back with the geometry.
constexpr const char* kCrateMaterial =
    "Shader = mesh.shader Sampler albedoMap { map = pictures/crate.png mipmaps = false }";

std::string solidPng(unsigned char r, unsigned char g, unsigned char b)
{
    std::vector<unsigned char> pixels;
    for (int i = 0; i < kPictureSize * kPictureSize; ++i)
        pixels.insert(pixels.end(), {r, g, b, 255});
    std::string bytes;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<size_t>(size));
        },
        &bytes, kPictureSize, kPictureSize, 4, pixels.data(), kPictureSize * 4);
    return bytes;
}

std::string sourceFile(const char* relative)
{
    std::ifstream in(std::string(DT_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Covers the window with one picture from a file, so that its texture must be loaded again.
class tPictureWidget : public cWidget
{
public:
    tPictureWidget(cImage* image, cGuiMaterial* material, float width, float height)
        : mImage(image), mMaterial(material), mWidth(width), mHeight(height)
    {
    }
    void draw(cGuiRenderer* renderer) override
    {
        sGuiRenderQuad quad{0.0f, 0.0f, 0.0f, 0.0f, mWidth, mHeight, 1.0f, 1.0f};
        renderer->draw(&quad, 1, mImage, sGuiColor3f{1.0f, 1.0f, 1.0f}, 1.0f, mMaterial, 0.0f);
    }

private:
    cImage* mImage;
    cGuiMaterial* mMaterial;
    float mWidth;
    float mHeight;
};

struct tResetEvents : public cWeakPtrBase
{
    void onReset(bool releasing) { seen.push_back(releasing); }
    std::vector<bool> seen;
};

/// A grid of pixels over the whole window.
std::vector<std::array<unsigned char, 4>> samplePicture(const testsupport::GlContext& gl)
{
    std::vector<std::array<unsigned char, 4>> pixels;
    for (int j = 0; j < kSamples; ++j)
        for (int i = 0; i < kSamples; ++i)
            pixels.push_back(gl.readPixel((2 * i + 1) * gl.width() / (2 * kSamples),
                                          (2 * j + 1) * gl.height() / (2 * kSamples)));
    return pixels;
}

using GraphicsReset = EngineRig;

TEST_F(GraphicsReset, LostContextComesBackWithTheSamePicture)
{
    writeData("engine/gui-bgfx/default.gmt", sourceFile("Content/gui/engine/gui-bgfx/default.gmt"));
    writeData("pictures/solid.png", solidPng(kRed, kGreen, kBlue));
    writeData("pictures/crate.png", solidPng(kCrateRed, kCrateGreen, kCrateBlue));
    writeData("engine/r3d-bgfx/pipelines/forward.pipeline",
              sourceFile("Content/r3d/engine/r3d-bgfx/pipelines/forward.pipeline"));
    writeData("engine/r3d-bgfx/shaders/mesh.shader",
              sourceFile("Content/r3d/engine/r3d-bgfx/shaders/mesh.shader"));
    writeData("engine/r3d-bgfx/materials/crate.material", kCrateMaterial);
    start(cGameEngine::kRunTasks);
    cGuiManager* gui = cGuiManager::mSingleton;
    cImage* image = gui->loadResource<cImage>("pictures/solid.png", false);
    cGuiMaterial* material = gui->loadResource<cGuiMaterial>("default.gmt", false);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(material, nullptr);
    ASSERT_TRUE(image->isLoaded());
    ASSERT_TRUE(material->isValid());
    testsupport::CrateScene scene;
    scene.build();
    scene.camera->setViewport(0.5f, 0.0f, 0.5f, 1.0f); // the right half of the window
    ASSERT_TRUE(scene.crate.isLoaded());
    ASSERT_TRUE(scene.pipeline.isLoaded());
    cWidget* root = new cWidget();
    gui->setRootWidget(root);
    root->addChild(new tPictureWidget(image, material, static_cast<float>(gl->width() / 2),
                                      static_cast<float>(gl->height())),
                   0);
    root->addChild(new cViewport3D(scene.camera), 1);

    frame();
    const auto before = samplePicture(*gl);
    const auto left = gl->readPixel(gl->width() / 4, gl->height() / 2);
    // Within the rounding of the blend.
    EXPECT_NEAR(left[0], kRed, 2);
    EXPECT_NEAR(left[1], kGreen, 2);
    EXPECT_NEAR(left[2], kBlue, 2);
    // The box in the middle of the right half has its texture's hue; the sky around it has none.
    const auto box = gl->readPixel(3 * gl->width() / 4, gl->height() / 2);
    EXPECT_GT(box[1], box[0] + 40);
    EXPECT_GT(box[1], box[2] + 40);
    const auto sky = gl->readPixel(gl->width() - 3, gl->height() - 3);
    EXPECT_GT(sky[2], sky[1]);

    ASSERT_TRUE(gl->recreate());
    // Queued while the device is rebuilt and never to load: it counts as done, so the last phase ends.
    const cRenderResTexture missing("textures/missing.png", 0);
    tResetEvents events;
    engine->mDeviceResetEvent.addHandler(&events, &tResetEvents::onReset);
    std::vector<int> phases;
    int phase = cGameEngine::kResetRestartDevice;
    bool complete = false;
    for (int frames = 0; frames < 10 && !complete; ++frames)
    {
        phases.push_back(phase);
        complete = engine->resetGraphicsDevice(phase);
        bgfx::frame();
    }
    EXPECT_EQ(phases, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(events.seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(image->isLoaded());
    int past = 7;
    EXPECT_TRUE(engine->resetGraphicsDevice(past)); // a phase past the last is complete

    // The pipeline's values reach the new device with the first draw after them.
    frame();
    frame();
    EXPECT_EQ(samplePicture(*gl), before);
    EXPECT_FALSE(missing.isLoaded());
}

/// A background engine task that takes a while and notes when it has finished.
struct tSlowStep : public cWeakPtrBase
{
    void run(int)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        finished = true;
    }
    std::atomic<bool> finished{false};
};

TEST_F(GraphicsReset, RebuildWaitsForTheRunningPhysicsStep)
{
    // While the device is rebuilt no beginFrame comes to join the step of the last drawn frame.
    start(cGameEngine::kRunTasks);
    tSlowStep step;
    engine->registerTask(eGameEngineTask::Background, &step,
                         sGameEngineTask::tDelegate(&step, &tSlowStep::run));
    frame();
    ASSERT_FALSE(step.finished); // still on its worker as the frame ends
    int phase = cGameEngine::kResetRestartDevice;
    EXPECT_FALSE(engine->resetGraphicsDevice(phase));
    EXPECT_TRUE(step.finished);
    EXPECT_EQ(engine->getBackgroundGroup(), 0u);
    while (!engine->resetGraphicsDevice(phase))
        bgfx::frame();
    EXPECT_EQ(phase, cGameEngine::kResetReloadResources);
}

} // namespace
