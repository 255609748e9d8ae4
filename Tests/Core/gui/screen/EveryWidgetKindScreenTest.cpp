// One screen with every kind of widget the toolkit has, run by the real engine object: the shell's
// per-frame entry steps a small application that pumps the shell's input into the GUI and runs the
// engine's frame road, which draws the GUI tree and, where the 3D viewport stands in it, a lit mesh
// through the 3D renderer. The system label's text comes from the desktop's ShellBitmap on the real
// Java VM, the 2D particles from one of the game's effect files. The screen is drawn at three window
// sizes, one with a cutout, kept as PNGs under the build's Tests/pictures, and each widget is looked
// for where the layout puts it.
#include "Core/engine/cGameEngine.h"
#include "Core/engine/cTaskManager.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/resources/cImage.h"
#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cCheckbox.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cParticle2D.h"
#include "Core/gui/widgets/cScrollArea.h"
#include "Core/gui/widgets/cSlider.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cSprite9Patch.h"
#include "Core/gui/widgets/cSysLabel.h"
#include "Core/gui/widgets/cViewport3D.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Core/render/cRenderResource.h"
#include "Core/render/cRenderRoot.h"
#include "Core/render/cRenderWorld.h"
#include "Core/shell/Application.h"
#include "Core/shell/Director.h"
#include "Core/shell/EGLView.h"
#include "Core/shell/Event.h"
#include "Core/shell/ShellExports.h"
#include "ScreenSizes.h"
#include "Support/CrateScene.h"
#include "Support/GameFolders.h"
#include "Support/GlContext.h"
#include "Support/JavaVm.h"
#include "WindowPicture.h"
#include "r3d-bgfx/r3d.h"
#include "r3d-bgfx/scene/LightNode.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{

using testsupport::JavaVm;
using namespace Tovk;

/// Every frame of the screen advances the same time, so the pictures do not depend on the machine.
constexpr float kFrameTime = 1.0f / 50.0f;
constexpr int kFinger = sGuiEvent::kFingerSource;
/// The largest window below; the smaller ones draw into its lower-left corner.
constexpr int kSurfaceWidth = 2400;
constexpr int kSurfaceHeight = 1080;

/// The 3D scene's box: lit by the sun from above and the front left, on the sky of the pipeline.
constexpr const char* kCrateMaterial = "Shader = mesh.shader ShaderFlag _F16_DiffuseColor = true "
                                       "float4 matDiffuseCol = [ 0.95, 0.55, 0.15, 1 ]";
/// The forward pipeline's clear colour (0.45, 0.55, 0.65), in bytes.
constexpr std::array<int, 3> kSky = {115, 140, 166};

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The shell's events as the application pumps them into the GUI: the records are the GUI's.
void pumpShellEvents()
{
    cTaskManager::runMainThreadTasks();
    shell::Event event;
    while (shell::Director::sharedDirector()->getEvent(event))
    {
        sGuiEvent guiEvent;
        std::memcpy(static_cast<void*>(&guiEvent), &event, sizeof(event));
        GuiPushEvent(guiEvent);
    }
}

/// What the game's application does in its step, around the engine's frame road.
class ScreenApplication : public shell::Application
{
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    void step(float) override
    {
        cGameEngine* engine = cGameEngine::mSingleton;
        engine->beginFrame();
        pumpShellEvents();
        const unsigned width = engine->getWindowWidth();
        const unsigned height = engine->getWindowHeight();
        bgfx::setViewClear(0, BGFX_CLEAR_COLOR | BGFX_CLEAR_DEPTH, 0x000000FF, 1.0f, 0);
        bgfx::setViewRect(0, 0, 0, uint16_t(width), uint16_t(height));
        bgfx::touch(0);
        engine->updateAndRender(kFrameTime);
    }
};

using screentest::kScreenSizes;
using screentest::sScreenSize;
using screentest::writePicture;

/// A rectangle of the design, centre and size in design units.
struct sBox
{
    float x;
    float y;
    float width;
    float height;
};

// Where the layout below puts each widget.
constexpr sBox kTitleBox = {750, 925, 0, 0}; // its size is the text's
constexpr sBox kParagraphBox = {750, 815, 0, 0};
constexpr sBox kSysLabelBox = {750, 700, 0, 0};
constexpr sBox kButtonBox = {750, 500, 300, 120};
constexpr sBox kScrollBox = {300, 560, 300, 100};
constexpr sBox kParticleBox = {300, 340, 240, 200};
constexpr sBox kViewportBox = {1200, 480, 400, 300};
constexpr sBox kFrameBox = {300, 150, 200, 100};
constexpr sBox kTilesBox = {550, 150, 64, 128};
constexpr sBox kSliderBox = {800, 150, 200, 20};
constexpr sBox kCheckboxBox = {1200, 150, 64, 64};

class EveryWidgetKind : public ::testing::TestWithParam<sScreenSize>
{
protected:
    void SetUp() override
    {
        JavaVm::env();
        JavaVm::registerNatives(
            "com/velmoragames/shell/ShellBitmap",
            {JNINativeMethod{
                const_cast<char*>("nativeInitBitmapDC"), const_cast<char*>("(II[B)V"),
                reinterpret_cast<void*>(&Java_com_velmoragames_shell_ShellBitmap_nativeInitBitmapDC)}});
        gl = testsupport::GlContext::get();
        ASSERT_NE(gl, nullptr);
        useLargeSurface();
        ASSERT_FALSE(HasFatalFailure());
        folders = std::make_unique<testsupport::GameFolders>("screen");
        writeGameData();
        ASSERT_FALSE(HasFatalFailure());

        const sScreenSize& size = GetParam();
        shell::EGLView* view = shell::EGLView::sharedOpenGLView();
        view->setFrameSize(float(size.width), float(size.height));
        shell::Director::sharedDirector()->setOpenGLView(view);
        engine = std::make_unique<cGameEngine>(cGameEngine::kRunTasks);
        application = std::make_unique<ScreenApplication>();
        gui = cGuiManager::mSingleton;
        cWidget::setGlobalMaterial("default.gmt");
        root = new cDockLayout();
        gui->setRootWidget(root.get());
        applyWindow(size);
    }

    void TearDown() override
    {
        if (gui)
            gui->setRootWidget(nullptr);
        cWidget::deleteUnreferencedWidgets();
        root = nullptr;
        scene.world = nullptr; // deletes its camera, light and box
        scene.crate = cRenderResModel();
        scene.pipeline = cRenderResPipeline();
        application.reset();
        engine.reset();
        folders.reset();
        if (surface)
        {
            SDL_GL_MakeCurrent(previousWindow, SDL_GL_GetCurrentContext());
            SDL_DestroyWindow(surface);
        }
    }

    /// The test program's context on a surface as large as the largest window: the camera behind the
    /// 3D viewport and the GUI drawn after it go to the window itself, not to a frame buffer of ours.
    void useLargeSurface()
    {
        previousWindow = SDL_GL_GetCurrentWindow();
        SDL_GLContext context = SDL_GL_GetCurrentContext();
        ASSERT_NE(context, nullptr);
        surface = SDL_CreateWindow("screen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kSurfaceWidth,
                                   kSurfaceHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        ASSERT_EQ(SDL_GL_MakeCurrent(surface, context), 0) << SDL_GetError();
    }

    void writeData(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path path = folders->data() / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    /// The engine reads its materials, pipeline and shader at start; the GUI its fonts and effect.
    void writeGameData()
    {
        const std::filesystem::path source(DT_SOURCE_DIR);
        for (const char* material : {"default.gmt", "premul.gmt", "particle.gmt"})
            writeData(std::string("engine/gui-bgfx/") + material,
                      readFile(source / "Content/gui/engine/gui-bgfx" / material));
        writeData("engine/r3d-bgfx/pipelines/forward.pipeline",
                  readFile(source / "Content/r3d/engine/r3d-bgfx/pipelines/forward.pipeline"));
        writeData("engine/r3d-bgfx/shaders/mesh.shader",
                  readFile(source / "Content/r3d/engine/r3d-bgfx/shaders/mesh.shader"));
        writeData("engine/r3d-bgfx/materials/crate.material", kCrateMaterial);
        writeData("particles/Sparkler.mote",
                  readFile(std::filesystem::path(DT_BINARY_DIR) / "content/particles/Sparkler.mote"));
        const std::filesystem::path fonts = std::filesystem::path(DT_BINARY_DIR) / "data" / "fonts";
        for (const char* name : {"font.fnt", "font.fntx", "font.png", "font_extra.png", "font_big.fnt",
                                 "font_big.fntx", "font_big.png", "font_big_extra.png"})
        {
            const std::string bytes = readFile(fonts / name);
            ASSERT_FALSE(bytes.empty()) << name;
            writeData(std::string("fonts/") + name, bytes);
        }
    }

    /// The window as the application sets it from the view: its frame and its safe-area insets.
    void applyWindow(const sScreenSize& size)
    {
        shell::EGLView* view = shell::EGLView::sharedOpenGLView();
        Java_com_velmoragames_shell_ShellActivity_nativeCutoutChanged(JavaVm::env(), nullptr, size.cutoutLeft,
                                                                      0.0f, 0.0f, 0.0f);
        pumpShellEvents();
        float left = 0, right = 0, top = 0, bottom = 0;
        view->getFrameSafeAreaInset(&left, &right, &top, &bottom);
        engine->setWindowSize(unsigned(size.width), unsigned(size.height));
        gui->setWindow({float(size.width), float(size.height)}, {left, right, top, bottom}, 160);
    }

    /// An image of one colour, or of two side by side, with a texture of its own.
    cImage* image(const char* name, int width, int height, std::array<uint8_t, 4> left,
                  std::array<uint8_t, 4> right)
    {
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
        for (size_t i = 0; i < pixels.size(); i += 4)
        {
            const auto& c = int((i / 4) % size_t(width)) < width / 2 ? left : right;
            std::copy(c.begin(), c.end(), pixels.begin() + long(i));
        }
        cImage* made = gui->addResource<cImage>(name);
        EXPECT_TRUE(made->load(pixels.data(), unsigned(pixels.size()), unsigned(width), unsigned(height),
                               eImageFormat::RGBA8));
        return made;
    }
    cImage* image(const char* name, int width, int height, std::array<uint8_t, 4> colour)
    {
        return image(name, width, height, colour, colour);
    }
    /// Rows above `split` (counted from the top) in one colour, the rest in another.
    cImage* rows(const char* name, int width, int height, int split, std::array<uint8_t, 4> upper,
                 std::array<uint8_t, 4> lower)
    {
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
        for (size_t i = 0; i < pixels.size(); i += 4)
        {
            const auto& c = int((i / 4) / size_t(width)) < split ? upper : lower;
            std::copy(c.begin(), c.end(), pixels.begin() + long(i));
        }
        cImage* made = gui->addResource<cImage>(name);
        EXPECT_TRUE(made->load(pixels.data(), unsigned(pixels.size()), unsigned(width), unsigned(height),
                               eImageFormat::RGBA8));
        return made;
    }

    /// A box lit by the sun, seen from the front above by a camera whose picture fills the box.
    void makeScene(const sScreenSize& size)
    {
        scene.build();
        ASSERT_TRUE(scene.crate.isLoaded());
        ASSERT_TRUE(scene.pipeline.isLoaded());
        // Camera viewports are fractions of the window, counted from its top.
        const float left = size.x0 + (kViewportBox.x - kViewportBox.width / 2) * size.scale;
        const float top = size.y0 + (kViewportBox.y + kViewportBox.height / 2) * size.scale;
        scene.camera->setViewport(left / float(size.width), 1.0f - top / float(size.height),
                                  kViewportBox.width * size.scale / float(size.width),
                                  kViewportBox.height * size.scale / float(size.height));
    }

    /// The screen: a 1500 x 1000 design centred in the safe area, one widget of each kind on it.
    void makeScreen(const sScreenSize& size)
    {
        makeScene(size);
        ASSERT_FALSE(HasFatalFailure());
        layout = new cDockLayout(eDockLayout::FitCenter, {1500, 1000}, true);
        root->addChild(layout, 0);
        // The 3D picture first: everything after it lies over it.
        layout->addChild(new cViewport3D(scene.camera), 0);
        const std::array<uint8_t, 4> red = {255, 0, 0, 255}, green = {0, 255, 0, 255},
                                     blue = {0, 0, 255, 255}, white = {255, 255, 255, 255},
                                     yellow = {255, 220, 0, 255}, grey = {120, 120, 120, 255},
                                     purple = {150, 60, 200, 255};
        const std::array<std::array<uint8_t, 4>, 4> corners = {red, green, blue, white};
        const sGuiVec2 cornerAt[4] = {{50, 50}, {1450, 50}, {50, 950}, {1450, 950}};
        for (int i = 0; i < 4; ++i)
        {
            auto* sprite = new cSprite(
                image(("corner" + std::to_string(i) + ".png").c_str(), 100, 100, corners[size_t(i)]));
            sprite->setPosition(cornerAt[i]);
            layout->addChild(sprite, 1);
        }

        title = new cLabel(cLocalizedString("EVERY WIDGET", FromFLOC), "fonts/font_big.fnt");
        title->setPosition({kTitleBox.x, kTitleBox.y});
        layout->addChild(title, 1);
        paragraph = new cMultiLabel(
            cLocalizedString("Sprites, labels, a button, a #FF8000checkbox#BASE, a slider, a scroll area, "
                             "particles, a 3D view and the system's own font: one design, three windows.",
                             FromFLOC),
            900.0f, "fonts/font.fnt");
        paragraph->setAlignment(eMultiLabelAlign::Center);
        paragraph->setPosition({kParagraphBox.x, kParagraphBox.y});
        layout->addChild(paragraph, 1);
        sysLabel = new cSysLabel("System font: Ag 123", 36);
        sysLabel->mDropShadow = true;
        sysLabel->setDropShadowParams(-2.0f, -2.0f, 0.5f);
        sysLabel->setColor({0.6f, 0.9f, 1.0f});
        sysLabel->setPosition({kSysLabelBox.x, kSysLabelBox.y});
        layout->addChild(sysLabel, 1);

        button = new cButton(image("button.png", 300, 120, yellow), cLocalizedString("PLAY", FromFLOC),
                             gui->loadResource<cFont>("fonts/font_big.fnt", false));
        button->setColor({1.0f, 1.0f, 1.0f});
        button->setPosition({kButtonBox.x, kButtonBox.y});
        button->mOnPressed.addNonManagedHandler(cEvent<cButton*>::tDelegate(this, &EveryWidgetKind::pressed));
        layout->addChild(button, 1);

        // A 300 x 100 window onto a strip of three colours 900 wide, scrolled by 200.
        auto* area = new cScrollArea({kScrollBox.width, kScrollBox.height});
        area->setPosition({kScrollBox.x - kScrollBox.width / 2, kScrollBox.y - kScrollBox.height / 2});
        area->setVirtualContentSize({900, 100}, true);
        area->setScissorEnabled(true);
        layout->addChild(area, 1);
        for (int i = 0; i < 3; ++i)
        {
            auto* part = new cSprite(
                image(("strip" + std::to_string(i) + ".png").c_str(), 300, 100, corners[size_t(i)]));
            part->setPosition({150.0f + 300.0f * float(i), 50.0f});
            area->addChild(part, 0);
        }
        area->setVirtualPosition({200, 0});

        sparks = new cParticle2D("particles/Sparkler.mote", nullptr);
        sparks->setPosition({kParticleBox.x, kParticleBox.y});
        sparks->setEmitterScale(0.5f);
        layout->addChild(sparks, 1);

        auto* frame =
            new cSprite9Patch(image("frame.png", 16, 16, purple), {kFrameBox.width, kFrameBox.height});
        frame->setPosition({kFrameBox.x, kFrameBox.y});
        layout->addChild(frame, 1);
        auto* tiles = new cAnimSprite(image("halves.png", 16, 16, red, blue), {8, 16});
        tiles->setScale(8.0f);
        tiles->setTileIndexInt(1);
        tiles->setPosition({kTilesBox.x, kTilesBox.y});
        layout->addChild(tiles, 1);
        // The track in grey above, the fill in green below it.
        auto* slider = new cSlider(rows("progress.png", 256, 64, 20, grey, {60, 230, 90, 255}),
                                   {0, 0, 200, 20}, {0, 20, 200, 20}, eSliderType::Fill);
        slider->setValue(0.6f);
        slider->setPosition({kSliderBox.x, kSliderBox.y});
        layout->addChild(slider, 1);
        checkbox =
            new cCheckbox(image("checkbox.png", 128, 64, grey, green), {0, 0, 64, 64}, {64, 0, 64, 64});
        checkbox->setPosition({kCheckboxBox.x, kCheckboxBox.y});
        layout->addChild(checkbox, 1);
    }

    void pressed(cButton*) { ++presses; }

    /// One frame through the shell's per-frame entry.
    static void renderFrame()
    {
        Java_com_velmoragames_shell_ShellRenderer_nativeRender(JavaVm::env(), nullptr);
    }

    /// A tap at a design point, in window pixels from the top as the Java view reports it.
    void tap(int id, const sScreenSize& size, float designX, float designY)
    {
        const float x = size.x0 + designX * size.scale;
        const float y = float(size.height) - (size.y0 + designY * size.scale);
        Java_com_velmoragames_shell_ShellRenderer_nativeTouchesBegin(JavaVm::env(), nullptr, id, x, y,
                                                                     kFinger);
        Java_com_velmoragames_shell_ShellRenderer_nativeTouchesEnd(JavaVm::env(), nullptr, id, x, y, kFinger);
    }

    /// The window's pixels, rows from the bottom.
    static std::vector<uint8_t> readWindow(int width, int height)
    {
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    /// The window rectangle of a design box, clipped to the window: x0, y0, x1, y1 (rows from the bottom).
    static std::array<int, 4> windowRect(const sScreenSize& size, const sBox& box)
    {
        auto clampX = [&](float v) { return std::clamp(int(std::lround(v)), 0, size.width); };
        auto clampY = [&](float v) { return std::clamp(int(std::lround(v)), 0, size.height); };
        return {clampX(size.x0 + (box.x - box.width / 2) * size.scale),
                clampY(size.y0 + (box.y - box.height / 2) * size.scale),
                clampX(size.x0 + (box.x + box.width / 2) * size.scale),
                clampY(size.y0 + (box.y + box.height / 2) * size.scale)};
    }

    /// The share of a design box's window pixels that pass the test, 0 for an empty box.
    template <class Test>
    static float share(const std::vector<uint8_t>& pixels, const sScreenSize& size, const sBox& box,
                       Test test)
    {
        const std::array<int, 4> r = windowRect(size, box);
        int hits = 0;
        for (int y = r[1]; y < r[3]; ++y)
            for (int x = r[0]; x < r[2]; ++x)
            {
                const size_t i = (size_t(y) * size_t(size.width) + size_t(x)) * 4;
                hits += test(std::array<int, 3>{pixels[i], pixels[i + 1], pixels[i + 2]}) ? 1 : 0;
            }
        const int area = (r[2] - r[0]) * (r[3] - r[1]);
        return area > 0 ? float(hits) / float(area) : 0.0f;
    }

    static bool notBackground(const std::array<int, 3>& p) { return std::max({p[0], p[1], p[2]}) > 24; }

    /// A widget's box from its content size and position in the design (anchored at its centre).
    static sBox boxOf(const cWidget* widget)
    {
        const sGuiVec2 at = widget->getPosition();
        const sGuiVec2 content = widget->getContentSize();
        return {at.x, at.y, content.x, content.y};
    }

    testsupport::GlContext* gl = nullptr;
    SDL_Window* previousWindow = nullptr;
    SDL_Window* surface = nullptr;
    std::unique_ptr<testsupport::GameFolders> folders;
    std::unique_ptr<cGameEngine> engine;
    std::unique_ptr<ScreenApplication> application;
    cGuiManager* gui = nullptr;
    shared_ptr<cWidget> root;
    cDockLayout* layout = nullptr;
    cLabel* title = nullptr;
    cMultiLabel* paragraph = nullptr;
    cSysLabel* sysLabel = nullptr;
    cButton* button = nullptr;
    cParticle2D* sparks = nullptr;
    cCheckbox* checkbox = nullptr;
    testsupport::CrateScene scene;
    int presses = 0;
};

TEST_P(EveryWidgetKind, EachShowsWhereTheLayoutPutsIt)
{
    const sScreenSize& size = GetParam();
    makeScreen(size);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(title->getFont(), nullptr);
    ASSERT_NE(paragraph->getFont(), nullptr);
    ASSERT_NE(sysLabel->getImage(), nullptr) << "ShellBitmap drew no text";
    ASSERT_NE(sparks->getEmitter(), nullptr);

    // Half a second of sparks; the checkbox and the button are tapped on the way.
    for (int frame = 0; frame < 25; ++frame)
    {
        if (frame == 5)
            tap(1, size, kCheckboxBox.x, kCheckboxBox.y);
        if (frame == 6)
            tap(2, size, kButtonBox.x, kButtonBox.y);
        renderFrame();
    }
    const std::vector<uint8_t> pixels = readWindow(size.width, size.height);
    writePicture(std::string("every-widget-") + size.name, pixels, size.width, size.height);
    EXPECT_TRUE(checkbox->isChecked());
    EXPECT_EQ(presses, 1);

    struct sKind
    {
        const char* name;
        sBox box;
        float least; ///< Share of the box's pixels that must not be background.
    };
    const sKind kinds[] = {
        {"cSprite", {50, 50, 100, 100}, 0.95f},
        // The fit puts the design's far corner where the arithmetic above says.
        {"cDockLayout", {1450, 950, 100, 100}, 0.95f},
        {"cLabel", boxOf(title), 0.15f},
        {"cMultiLabel", boxOf(paragraph), 0.1f},
        {"cSysLabel", boxOf(sysLabel), 0.1f},
        {"cButton", kButtonBox, 0.95f},
        {"cScrollArea", kScrollBox, 0.95f},
        {"cParticle2D", kParticleBox, 0.05f},
        {"cViewport3D", kViewportBox, 0.95f},
        {"cSprite9Patch", kFrameBox, 0.95f},
        {"cAnimSprite", kTilesBox, 0.95f},
        {"cSlider", kSliderBox, 0.95f},
        {"cCheckbox", kCheckboxBox, 0.95f},
    };
    for (const sKind& kind : kinds)
        EXPECT_GE(share(pixels, size, kind.box, notBackground), kind.least) << kind.name;
    EXPECT_EQ(share(pixels, size, {750, 320, 100, 80}, notBackground), 0.0f) << "the gap under the button";

    // The 3D picture is the sky behind a lit box: its faces turned to the sun bright, the others darker.
    auto sky = [](const std::array<int, 3>& p) {
        return std::abs(p[0] - kSky[0]) <= 6 && std::abs(p[1] - kSky[1]) <= 6 &&
               std::abs(p[2] - kSky[2]) <= 6;
    };
    auto crateLit = [](const std::array<int, 3>& p) { return p[0] > 200 && p[0] > p[1] + 60 && p[1] > p[2]; };
    auto crateShaded = [](const std::array<int, 3>& p)
    { return p[0] > 60 && p[0] < 190 && p[0] > p[1] + 30 && p[1] > p[2]; };
    EXPECT_GT(share(pixels, size, kViewportBox, sky), 0.3f);
    EXPECT_GT(share(pixels, size, kViewportBox, crateLit), 0.02f);
    EXPECT_GT(share(pixels, size, kViewportBox, crateShaded), 0.05f);
    // The slider's fill covers its value's share of the track, the rest shows the track.
    auto fill = [](const std::array<int, 3>& p) { return p[1] > 150 && p[0] < 140; };
    EXPECT_NEAR(share(pixels, size, kSliderBox, fill), 0.6f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Windows, EveryWidgetKind, ::testing::ValuesIn(kScreenSizes),
                         screentest::screenSizeName);

} // namespace
