// A real loss of the GL context: the old context is destroyed and a new one made on the same window,
// then the engine rebuilds the device one phase a frame and the same picture comes back.

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/render/cGuiMaterial.h"
#include "Core/gui/render/cGuiRenderer.h"
#include "Core/gui/render/sGuiRenderQuad.h"
#include "Core/gui/resources/cImage.h"
#include "Core/gui/widgets/cWidget.h"
#include "Core/render/cRenderResource.h"
#include "EngineRig.h"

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
constexpr int kPictureSize = 4;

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

using GraphicsReset = EngineRig;

TEST_F(GraphicsReset, LostContextComesBackWithTheSamePicture)
{
    writeData("engine/gui-bgfx/default.gmt", sourceFile("Content/gui/engine/gui-bgfx/default.gmt"));
    writeData("pictures/solid.png", solidPng(kRed, kGreen, kBlue));
    start(cGameEngine::kRunTasks);
    cGuiManager* gui = cGuiManager::mSingleton;
    cImage* image = gui->loadResource<cImage>("pictures/solid.png", false);
    cGuiMaterial* material = gui->loadResource<cGuiMaterial>("default.gmt", false);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(material, nullptr);
    ASSERT_TRUE(image->isLoaded());
    ASSERT_TRUE(material->isValid());
    cWidget* root = new cWidget();
    gui->setRootWidget(root);
    root->addChild(new tPictureWidget(image, material, static_cast<float>(gl->width()),
                                      static_cast<float>(gl->height())),
                   0);

    frame();
    const auto before = gl->readPixel(gl->width() / 2, gl->height() / 2);
    // Within the rounding of the blend.
    EXPECT_NEAR(before[0], kRed, 2);
    EXPECT_NEAR(before[1], kGreen, 2);
    EXPECT_NEAR(before[2], kBlue, 2);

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

    frame();
    const auto after = gl->readPixel(gl->width() / 2, gl->height() / 2);
    EXPECT_EQ(after, before);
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
