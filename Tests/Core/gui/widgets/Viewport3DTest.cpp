// The 3D viewport over the real engine and GL context: a camera's picture lands where the viewport
// stands in the GUI tree, with the widgets after it drawn over it. The window is written as a PNG
// beside the test's build output.

#include "../../engine/EngineRig.h"

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/render/cGuiRenderer.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cViewport3D.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Core/render/cRenderResource.h"
#include "Core/render/cRenderRoot.h"
#include "Core/render/cRenderWorld.h"
#include "WidgetDrawRig.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace
{

using namespace Tovk;

// The cameras clear their viewports to blue or red; nothing else is in their scenes.
constexpr const char* kPipeline =
    "View clear { Clear { depth = true color = true colorValue = { 0.0, 0.0, 1.0, 1.0 } } }";
constexpr const char* kRedPipeline =
    "View clear { Clear { depth = true color = true colorValue = { 1.0, 0.0, 0.0, 1.0 } } }";

std::string sourceFile(const char* relative)
{
    std::ifstream in(std::string(DT_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Viewport3D : public enginetest::EngineRig
{
protected:
    void SetUp() override
    {
        EngineRig::SetUp();
        if (HasFatalFailure())
            return;
        writeData("engine/gui-bgfx/default.gmt", sourceFile("Content/gui/engine/gui-bgfx/default.gmt"));
        writeData("engine/r3d-bgfx/pipelines/clear.pipeline", kPipeline);
        writeData("engine/r3d-bgfx/pipelines/clearred.pipeline", kRedPipeline);
        start(cGameEngine::kRunTasks);
        gui = cGuiManager::mSingleton;
        cWidget::setGlobalMaterial("default.gmt");
        root = new cWidget();
        gui->setRootWidget(root);
    }

    void TearDown() override
    {
        camera.reset();
        redCamera.reset();
        world = nullptr;
        pipeline = cRenderResPipeline();
        redPipeline = cRenderResPipeline();
        root = nullptr;
        EngineRig::TearDown();
    }

    /// A plain sprite of the white image tinted, covering width x height pixels centred at (x, y).
    cSprite* patch(float x, float y, float width, float height, sGuiColor3f colour)
    {
        cSprite* sprite = new cSprite(gui->getWhiteImage());
        sprite->setPosition({x, y});
        sprite->setScaleXY({width / 4.0f, height / 4.0f});
        sprite->setColor(colour);
        return sprite;
    }

    void makeCamera()
    {
        pipeline = cRenderResPipeline("clear.pipeline", 0);
        cRenderRoot::mSingleton->loadResources(-1.0f);
        world = new cRenderWorld();
        camera =
            std::make_unique<cRenderNodeCamera>(world.get(), pipeline, cRenderNodeCamera::RelativeViewport);
        // The middle half of the window across, all of it up.
        camera->setViewport(0.25f, 0.0f, 0.5f, 1.0f);
    }

    /// A second camera clearing the window's top left quarter to red (camera viewports count from the top).
    void makeRedCamera()
    {
        redPipeline = cRenderResPipeline("clearred.pipeline", 0);
        cRenderRoot::mSingleton->loadResources(-1.0f);
        redCamera = std::make_unique<cRenderNodeCamera>(world.get(), redPipeline,
                                                        cRenderNodeCamera::RelativeViewport);
        redCamera->setViewport(0.0f, 0.0f, 0.5f, 0.5f);
    }

    void writePng(const char* name) const
    {
        const int w = gl->width(), h = gl->height();
        std::vector<unsigned char> rows(std::size_t(w) * std::size_t(h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const auto p = gl->readPixel(x, y);
                std::copy(p.begin(), p.end(),
                          rows.begin() +
                              long((std::size_t(h - 1 - y) * std::size_t(w) + std::size_t(x)) * 4));
            }
        const std::filesystem::path dir = std::filesystem::path(DT_BINARY_DIR) / "Tests" / "pictures";
        std::filesystem::create_directories(dir);
        stbi_write_png((dir / name).string().c_str(), w, h, 4, rows.data(), w * 4);
    }

    static int red(const std::array<unsigned char, 4>& p) { return p[0]; }
    static int green(const std::array<unsigned char, 4>& p) { return p[1]; }
    static int blue(const std::array<unsigned char, 4>& p) { return p[2]; }

    cGuiManager* gui = nullptr;
    cWidget* root = nullptr;
    cRenderResPipeline pipeline;
    cRenderResPipeline redPipeline;
    shared_ptr<cRenderWorld> world;
    std::unique_ptr<cRenderNodeCamera> camera;
    std::unique_ptr<cRenderNodeCamera> redCamera;
};

TEST_F(Viewport3D, TheCameraDrawsInsideItsViewportUnderTheWidgetsAfterIt)
{
    makeCamera();
    const float w = float(gl->width()), h = float(gl->height());
    // The viewport, and a green bar after it in the middle, over a window cleared to black.
    auto* viewport = new cViewport3D(camera.get());
    EXPECT_FALSE(viewport->getActive()) << "the viewport takes no input";
    EXPECT_EQ(viewport->getAnchorPoint(), (sGuiVec2{0.5f, 0.5f}));
    root->addChild(viewport, 1);
    root->addChild(patch(w / 2, h / 2, 8, h, {0, 1, 0}), 2);

    frame();
    writePng("viewport3d.png");
    const int y = gl->height() / 2;
    const auto left = gl->readPixel(4, y);   // outside the camera's viewport
    const auto scene = gl->readPixel(20, y); // inside it, beside the bar
    const auto bar = gl->readPixel(32, y);   // the bar drawn after the viewport
    const auto right = gl->readPixel(60, y);
    EXPECT_EQ(blue(left), 0) << "the camera draws only inside its viewport";
    EXPECT_EQ(blue(right), 0);
    EXPECT_GT(blue(scene), 200) << "the camera's picture";
    EXPECT_LT(red(scene) + green(scene), 10);
    EXPECT_GT(green(bar), 200) << "the bar drawn after the viewport lies over the picture";
    EXPECT_LT(blue(bar), 50);
}

TEST_F(Viewport3D, WidgetsBeforeTheViewportLieUnderThePictureAndThoseAfterItOver)
{
    makeCamera();
    const float w = float(gl->width()), h = float(gl->height());
    // A yellow band across the whole window before the viewport, a green bar after it.
    root->addChild(patch(w / 2, h / 2, w, 8, {1, 1, 0}), 0);
    root->addChild(new cViewport3D(camera.get()), 1);
    root->addChild(patch(w / 2, h / 2, 8, h, {0, 1, 0}), 2);

    // The second frame finds the views the first one left behind.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        frame();
        const int y = gl->height() / 2;
        const auto outside = gl->readPixel(4, y); // the band where the camera does not draw
        const auto covered = gl->readPixel(20, y);
        const auto bar = gl->readPixel(32, y);
        EXPECT_GT(red(outside), 200) << "the band shows outside the picture";
        EXPECT_GT(green(outside), 200);
        EXPECT_GT(blue(covered), 200) << "the picture covers the band drawn before it";
        EXPECT_LT(red(covered) + green(covered), 10);
        EXPECT_GT(green(bar), 200) << "the bar drawn after the viewport covers the picture";
        EXPECT_LT(red(bar) + blue(bar), 50);
    }
    writePng("viewport3d-under.png");
}

TEST_F(Viewport3D, EachViewportCoversWhatCameBeforeItInTheTree)
{
    makeCamera();
    makeRedCamera();
    const float w = float(gl->width()), h = float(gl->height());
    // Blue picture in the middle half, then green over the whole window, then a red picture in
    // the top left quarter, then a white square at the window's centre.
    root->addChild(new cViewport3D(camera.get()), 0);
    root->addChild(patch(w / 2, h / 2, w, h, {0, 1, 0}), 1);
    root->addChild(new cViewport3D(redCamera.get()), 2);
    root->addChild(patch(w / 2, h / 2, 8, 8, {1, 1, 1}), 3);

    frame();
    writePng("viewport3d-two.png");
    const int lower = gl->height() / 4, upper = gl->height() * 3 / 4;
    const auto overBlue = gl->readPixel(40, lower);
    const auto underRed = gl->readPixel(20, upper);
    const auto centre = gl->readPixel(gl->width() / 2, gl->height() / 2);
    EXPECT_GT(green(overBlue), 200) << "the green sheet covers the first picture";
    EXPECT_LT(blue(overBlue), 50);
    EXPECT_GT(red(underRed), 200) << "the second picture covers the green sheet";
    EXPECT_LT(green(underRed) + blue(underRed), 10);
    EXPECT_GT(red(centre) + green(centre) + blue(centre), 3 * 200) << "the last widget is on top";

    root->removeAllChildren();
    root->addChild(patch(w / 2, h / 2, w, h, {0, 1, 0}), 0);
    frame();
    EXPECT_EQ(gui->getRenderer()->getView(), 30) << "without a viewport the GUI stays in its own view";
    EXPECT_GT(green(gl->readPixel(20, upper)), 200);
}

TEST_F(Viewport3D, WithoutACameraOrWithViewportsClearedNoSceneIsDrawn)
{
    makeCamera();
    const float w = float(gl->width()), h = float(gl->height());
    root->addChild(patch(w / 2, h / 2, w, h, {1, 0, 0}), 0);
    root->addChild(new cViewport3D(), 1);
    frame();
    EXPECT_GT(red(gl->readPixel(20, gl->height() / 2)), 200) << "no camera, no picture";

    root->removeAllChildren();
    root->addChild(new cViewport3D(camera.get()), 1);
    gui->getRenderer()->setFlags(eGuiRendererFlags::ClearViewports);
    frame();
    const auto cleared = gl->readPixel(20, gl->height() / 2);
    gui->getRenderer()->setFlags(0);
    EXPECT_EQ(int(cleared[0]) + cleared[1] + cleared[2], 0)
        << "the scene is not rendered; the screen is cleared to black";
}

// Without a camera the viewport leaves the GUI's batches and transforms alone.
TEST(Viewport3DDrawing, WithoutACameraTheBatchesStayAsTheyWere)
{
    widgettest::cQuadRecorder recorder;
    recorder.model.back().translation(5.0f, 7.0f);
    cViewport3D viewport;
    viewport.draw(&recorder);
    EXPECT_TRUE(recorder.quadCalls.empty());
    EXPECT_EQ(recorder.model.size(), 1u);
    EXPECT_EQ(recorder.model.back().m02, 5.0f) << "no reset";
}

} // namespace
