// A screen's widgets driven as the Java shell drives the game: touches, keys and controller buttons
// enter through the shell's native entry points, wait in the director's queue and reach the GUI as
// the application pumps them. The same design is drawn at three window sizes, one with a cutout, and
// kept as PNGs under the build's Tests/pictures for a look by eye.
#include "../render/GuiRig.h"

#include "Core/engine/cTaskManager.h"
#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cCheckbox.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cScrollArea.h"
#include "Core/gui/widgets/cSlider.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cSprite9Patch.h"
#include "Core/shell/ControllerDispatcher.h"
#include "Core/shell/Director.h"
#include "Core/shell/EGLView.h"
#include "Core/shell/Event.h"
#include "Core/shell/ShellExports.h"
#include "ScreenSizes.h"
#include "Support/JavaVm.h"
#include "WindowPicture.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

using testsupport::JavaVm;
using Tovk::cButton;
using Tovk::cCheckbox;
using Tovk::cSlider;
using Tovk::cSprite;
using Tovk::cWidget;
using Tovk::sGuiVec2;

// The window that SetUp gives each test. Touch positions in the button and slider tests are worked
// out from it, so a change here moves them off their widgets.
constexpr float kWindowWidth = 1280.0f;
constexpr float kWindowHeight = 720.0f;
constexpr int kFinger = Tovk::sGuiEvent::kFingerSource;
constexpr int kAndroidKeyA = 29; ///< The shell gives it to the game as 'a'.
constexpr int kEngineKeyA = 97;
constexpr int kControllerId = 5;
constexpr int kAndroidButtonX = 99; ///< The standard layout's X.

// Sends input the whole way: a native call fills the director's queue, pump moves the records to
// the GUI, and the widgets under root react. Nothing queued reaches a widget before pump runs, so
// a test pumps between its native calls and its checks.
class ScreenThroughShell : public guitest::GuiRig
{
protected:
    void SetUp() override
    {
        JavaVm::env();
        shell::ControllerDispatcher::create();
        GuiRig::SetUp();
        // The rig loads the material in its SetUp, so this can only come after it; widgets made by
        // the tests then draw with it.
        Tovk::cWidget::setGlobalMaterial(material);
        shell::EGLView* view = shell::EGLView::sharedOpenGLView();
        view->setFrameSize(kWindowWidth, kWindowHeight);
        shell::Director::sharedDirector()->setOpenGLView(view);
        // No insets here: the whole window is safe area.
        manager->setWindow({kWindowWidth, kWindowHeight}, {0, 0, 0, 0}, 160);
        root = new cWidget();
        manager->setRootWidget(root);
        // Empties the queue, so a test starts with only its own input in it.
        pump();
    }

    /// The application's event pump: the shell's records are the GUI's, byte for byte.
    void pump()
    {
        // Tasks run before the queue is drained, so an event that a task posts is still handled in
        // this same pump.
        Tovk::cTaskManager::runMainThreadTasks();
        shell::Event event;
        while (shell::Director::sharedDirector()->getEvent(event))
        {
            Tovk::sGuiEvent guiEvent;
            // Copies the record as raw bytes, so the two event structs must keep the same size and
            // field order: a field added to one has to be added to the other.
            std::memcpy(static_cast<void*>(&guiEvent), &event, sizeof(event));
            Tovk::GuiPushEvent(guiEvent);
        }
    }

    // The natives as the Java renderer calls them; y counts from the window's top.
    static void touchBegin(int id, float x, float y)
    {
        // The id ties a touch's begin, moves and end together; the tests use a new one for each
        // touch.
        Java_com_velmoragames_shell_ShellRenderer_nativeTouchesBegin(JavaVm::env(), nullptr, id, x, y,
                                                                     kFinger);
    }
    static void touchEnd(int id, float x, float y)
    {
        Java_com_velmoragames_shell_ShellRenderer_nativeTouchesEnd(JavaVm::env(), nullptr, id, x, y, kFinger);
    }
    static void touchMove(int id, float x, float y)
    {
        // Unlike begin and end, the move entry point takes arrays, one slot per finger. One finger
        // moves here, so each array has a single element, filled before the call.
        JNIEnv* env = JavaVm::env();
        testsupport::LocalRef<jintArray> ids(env->NewIntArray(1));
        testsupport::LocalRef<jfloatArray> xs(env->NewFloatArray(1));
        testsupport::LocalRef<jfloatArray> ys(env->NewFloatArray(1));
        env->SetIntArrayRegion(ids, 0, 1, &id);
        env->SetFloatArrayRegion(xs, 0, 1, &x);
        env->SetFloatArrayRegion(ys, 0, 1, &y);
        Java_com_velmoragames_shell_ShellRenderer_nativeTouchesMove(env, nullptr, ids, xs, ys, kFinger);
    }

public:
    /// The launcher's calls into the Java controller class, which reports them to the natives.
    static void callController(const char* method, const char* signature, ...)
    {
        // The variable arguments must match the JNI signature in number and type, since
        // CallVoidMethodV reads them as the signature says with no check: "(II)V" needs exactly
        // two ints.
        JNIEnv* env = JavaVm::env();
        testsupport::LocalRef<jclass> type(env->FindClass("com/utils/GameControllerInput"));
        testsupport::LocalRef<jobject> input(env->CallStaticObjectMethod(
            type, env->GetStaticMethodID(type, "getInstance", "()Lcom/utils/GameControllerInput;")));
        // Checked before the next lookup, because most JNI calls must not be made while an
        // exception is pending.
        JavaVm::expectNoException("GameControllerInput.getInstance");
        va_list args;
        va_start(args, signature);
        env->CallVoidMethodV(input, env->GetMethodID(type, method, signature), args);
        va_end(args);
        JavaVm::expectNoException(method);
    }

    // Public because a test is a class derived from this one, and C++ does not let it form
    // &ScreenThroughShell::pressed for a protected member.
    void pressed(cButton*) { ++presses; }

protected:
    cWidget* root = nullptr;
    // Starts at 0 for each test, as GoogleTest makes a new fixture object every time.
    int presses = 0;
};

TEST_F(ScreenThroughShell, TapKeyAndControllerButtonPressTheButton)
{
    // 100 x 50 around (200, 200) from the bottom: the window's rows 495..545 from the top.
    cButton* button = new cButton(solidImage("button.png", 100, 50, {0, 255, 0, 255}),
                                  Tovk::cLocalizedString("", Tovk::FromFLOC), nullptr);
    button->setPosition({200, 200});
    // One call binds both shortcuts, the key and the controller button; the test tries each in
    // turn.
    button->setShortcut(kEngineKeyA, shell::eControllerButton::X);
    // The handler holds a pointer to this fixture, which outlives the manager: TearDown drops the
    // manager before the fixture is destroyed.
    button->mOnPressed.addNonManagedHandler(
        Tovk::cEvent<cButton*>::tDelegate(this, &ScreenThroughShell::pressed));
    root->addChild(button, 0);

    // Touch rows count from the top: 720 - 520 = 200 from the bottom, the button's centre. The
    // finger lifts 2 pixels away and it is still a tap.
    touchBegin(1, 200, 520);
    touchEnd(1, 202, 522);
    pump();
    EXPECT_EQ(presses, 1) << "a tap on the button";

    // Row 400 is 320 from the bottom, well above the button's top edge at 225, so the count stays.
    touchBegin(2, 200, 400);
    touchEnd(2, 200, 400);
    pump();
    EXPECT_EQ(presses, 1) << "a tap 120 rows above it";

    EXPECT_TRUE(
        Java_com_velmoragames_shell_ShellRenderer_nativeKeyDown(JavaVm::env(), nullptr, kAndroidKeyA));
    Java_com_velmoragames_shell_ShellRenderer_nativeKeyUp(JavaVm::env(), nullptr, kAndroidKeyA);
    pump();
    EXPECT_EQ(presses, 2) << "the button's own key";

    // The controller is announced under its id before its buttons are used.
    callController("onControllerConnected", "(III)V", kControllerId, 0, 0);
    callController("onButtonDown", "(II)V", kControllerId, kAndroidButtonX);
    pump();
    // Counted while the button is still down: a controller press fires on the way down, not on
    // release.
    EXPECT_EQ(presses, 3) << "the controller's X";
    EXPECT_TRUE(button->isHeld());
    callController("onButtonUp", "(II)V", kControllerId, kAndroidButtonX);
    pump();
    EXPECT_FALSE(button->isHeld());
    // Leaves no controller connected for the tests that follow.
    callController("onControllerDisconnected", "(I)V", kControllerId);
    pump();
}

TEST_F(ScreenThroughShell, DragMovesTheSlider)
{
    // A 200 x 20 track centred at (640, 360): node x is window x - 540, every row 350..370.
    cSlider* slider = new cSlider(solidImage("slider.png", 256, 64, {255, 255, 255, 255}), {0, 0, 200, 20},
                                  {0, 20, 180, 20}, Tovk::eSliderType::Fill);
    // The middle of the 1280 x 720 window, so the row is 360 whether counted from the top or the
    // bottom.
    slider->setPosition({640, 360});
    root->addChild(slider, 0);

    // Touching the track sets the value at once, with no drag needed: 50 of 200 is 0.25.
    touchBegin(3, 540 + 50, 360);
    pump();
    EXPECT_FLOAT_EQ(slider->getValue(), 50.0f / 200.0f);
    // The finger also drifts 2 rows, which does not matter; only x sets the value, 150 of 200
    // being 0.75.
    touchMove(3, 540 + 150, 362);
    pump();
    EXPECT_FLOAT_EQ(slider->getValue(), 150.0f / 200.0f);
    touchEnd(3, 540 + 150, 362);
    pump();
    // Lifting the finger leaves the value where the drag put it.
    EXPECT_FLOAT_EQ(slider->getValue(), 150.0f / 200.0f);
}

using screentest::kScreenSizes;
using screentest::sScreenSize;
using screentest::writePicture;

constexpr std::array<uint8_t, 4> kRed = {255, 0, 0, 255};
constexpr std::array<uint8_t, 4> kGreen = {0, 255, 0, 255};
constexpr std::array<uint8_t, 4> kBlue = {0, 0, 255, 255};
constexpr std::array<uint8_t, 4> kYellow = {255, 255, 0, 255};
constexpr std::array<uint8_t, 4> kWhite = {255, 255, 255, 255};
// A texel of 255 through a quad batch: the half-scale group colour (127) times the batch colour 2.
constexpr int kFull = 254;

// Draws a whole screen into an offscreen picture for each window size and keeps the parent's input
// path, so one test can check both the pixels and the taps of the same layout.
class ScreenPictures : public ScreenThroughShell, public ::testing::WithParamInterface<sScreenSize>
{
protected:
    /// The window as the application sets it from the view: its frame and its safe-area insets.
    void applyWindow(const sScreenSize& size)
    {
        shell::EGLView* view = shell::EGLView::sharedOpenGLView();
        view->setFrameSize(float(size.width), float(size.height));
        // Only the left side has a cutout; the other three insets are 0.
        Java_com_velmoragames_shell_ShellActivity_nativeCutoutChanged(JavaVm::env(), nullptr, size.cutoutLeft,
                                                                      0.0f, 0.0f, 0.0f);
        // Pumped before the insets are read, so whatever the cutout call queued has been handled
        // by then.
        pump();
        float left = 0, right = 0, top = 0, bottom = 0;
        view->getFrameSafeAreaInset(&left, &right, &top, &bottom);
        // Insets go in the order left, right, top, bottom, the same as getFrameSafeAreaInset fills
        // them.
        manager->setWindow({float(size.width), float(size.height)}, {left, right, top, bottom}, 160);
    }

    /// One GUI frame into a picture of the window's size; rows from the bottom.
    std::vector<uint8_t> drawWindow(int width, int height)
    {
        bgfx::FrameBufferHandle target =
            bgfx::createFrameBuffer(uint16_t(width), uint16_t(height), bgfx::TextureFormat::RGBA8);
        // View 0 clears the picture; the GUI draws in a view of its own.
        bgfx::setViewFrameBuffer(0, target);
        // Both views must point at the target: with only view 0 redirected, the GUI would be drawn
        // elsewhere and the picture stay black.
        bgfx::setViewFrameBuffer(Tovk::cGuiRendererBgfx::kGuiView, target);
        bgfx::setViewClear(0, BGFX_CLEAR_COLOR | BGFX_CLEAR_DEPTH, 0x000000FF, 1.0f, 0);
        bgfx::setViewRect(0, 0, 0, uint16_t(width), uint16_t(height));
        // View 0 has no draws of its own; without the touch bgfx would skip it and its clear.
        bgfx::touch(0);
        manager->draw();
        // Submits the GUI's draws before the readback is asked for.
        bgfx::frame();
        // Filled with 0xCD so that pixels the readback did not write cannot pass for the black
        // background.
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 0xCD);
        const uint32_t readyAt = bgfx::readTexture(bgfx::getTexture(target), pixels.data());
        // The copy lands in pixels only once this frame number is reached, so the vector must not
        // be returned or resized earlier.
        while (bgfx::frame() < readyAt)
        {
        }
        // An invalid handle sends a view back to the default back buffer. Both views are released
        // before the target is destroyed, or later frames would still refer to it.
        bgfx::setViewFrameBuffer(0, bgfx::FrameBufferHandle{bgfx::kInvalidHandle});
        bgfx::setViewFrameBuffer(Tovk::cGuiRendererBgfx::kGuiView,
                                 bgfx::FrameBufferHandle{bgfx::kInvalidHandle});
        bgfx::destroyFrameBuffer(target);
        return pixels;
    }

    /// A baked font of the build, with its page, served to the manager under fonts/.
    void serveBakedFont(const std::string& name)
    {
        // A font needs both files under one stem: "font" gives fonts/font.fnt and fonts/font.png.
        for (const char* suffix : {".fnt", ".png"})
        {
            std::ifstream in(std::filesystem::path(DT_BINARY_DIR) / "data" / "fonts" / (name + suffix),
                             std::ios::binary);
            files["fonts/" + name + suffix] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            // Empty means the file could not be read: the build has to have baked the fonts before
            // this test runs.
            ASSERT_FALSE(files["fonts/" + name + suffix].empty()) << name << suffix;
        }
    }

    /// Pixels of the window's rectangle [x0, x1) x [y0, y1) (rows from the bottom) that are not black.
    static int litPixels(const std::vector<uint8_t>& pixels, int width, int x0, int y0, int x1, int y1)
    {
        int lit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
                // The OR of the channels is never below the largest one, so a pixel of (0, 200, 0)
                // counts and a faint (8, 8, 8) does not. Coordinates are not clamped: the
                // rectangle must lie inside the picture.
                lit += (pixels[i] | pixels[i + 1] | pixels[i + 2]) > 16 ? 1 : 0;
            }
        return lit;
    }

    cSprite* addSprite(cWidget* parent, const char* name, std::array<uint8_t, 4> colour, float x, float y)
    {
        // The image is entered in the manager's table under its name, so each sprite is given a
        // different one.
        cSprite* sprite = new cSprite(solidImage(name, 100, 100, colour));
        sprite->setPosition({x, y});
        parent->addChild(sprite, 0);
        return sprite;
    }
};

TEST_P(ScreenPictures, DesignFitsTheSafeAreaAndTheButtonTakesItsTap)
{
    const sScreenSize& size = GetParam();
    // The design is 1500 x 1000 units, scaled as a whole and centred in the window's safe area.
    // Positions below are in these units, with y from the bottom.
    Tovk::cDockLayout* layout = new Tovk::cDockLayout(Tovk::eDockLayout::FitCenter, {1500, 1000}, true);
    root->addChild(layout, 0);
    // 100 x 100 squares centred 50 in from each corner of the design.
    addSprite(layout, "red.png", kRed, 50, 50);
    addSprite(layout, "green.png", kGreen, 1450, 50);
    addSprite(layout, "blue.png", kBlue, 50, 950);
    addSprite(layout, "white.png", kWhite, 1450, 950);
    cButton* button = new cButton(solidImage("button.png", 300, 120, kYellow),
                                  Tovk::cLocalizedString("", Tovk::FromFLOC), nullptr);
    button->setPosition({750, 500});
    button->mOnPressed.addNonManagedHandler(
        Tovk::cEvent<cButton*>::tDelegate(this, &ScreenThroughShell::pressed));
    layout->addChild(button, 0);
    // Below the button: a 9-part frame, a sheet sprite on its second tile, a checkbox, a progress bar.
    std::vector<uint8_t> halves(16 * 16 * 4);
    // i counts bytes, so i / 4 is the pixel and % 16 its column: i = 36 is pixel 9, column 9, in
    // the blue right half.
    for (size_t i = 0; i < halves.size(); i += 4)
    {
        const bool leftHalf = (i / 4) % 16 < 8;
        const auto& c = leftHalf ? kRed : kBlue;
        std::copy(c.begin(), c.end(), halves.begin() + long(i));
    }
    Tovk::cImage* sheet = manager->addResource<Tovk::cImage>("halves.png");
    ASSERT_TRUE(sheet->load(halves.data(), unsigned(halves.size()), 16, 16, Tovk::eImageFormat::RGBA8));
    Tovk::cSprite9Patch* frame = new Tovk::cSprite9Patch(solidImage("frame.png", 16, 16, kGreen), {200, 100});
    frame->setPosition({300, 250});
    layout->addChild(frame, 0);
    // Tiles of 8 x 16 cut the 16 x 16 sheet into two, red at index 0 and blue at index 1. Scaled
    // by 8, the sprite covers 64 x 128 units.
    Tovk::cAnimSprite* tiles = new Tovk::cAnimSprite(sheet, {8, 16});
    tiles->setScale(8.0f);
    tiles->setTileIndexInt(1);
    tiles->setPosition({550, 250});
    layout->addChild(tiles, 0);
    cCheckbox* checkbox =
        new cCheckbox(solidImage("checkbox.png", 128, 64, kWhite), {0, 0, 64, 64}, {64, 0, 64, 64});
    checkbox->setPosition({1200, 250});
    layout->addChild(checkbox, 0);
    cSlider* progress = new cSlider(solidImage("progress.png", 256, 64, kYellow), {0, 0, 200, 20},
                                    {0, 20, 180, 20}, Tovk::eSliderType::Fill);
    progress->setPosition({900, 250});
    progress->setValue(0.5f);
    layout->addChild(progress, 0);
    // At the left: a 200 x 100 scroll area whose 600-wide strip shows only inside it.
    Tovk::cScrollArea* area = new Tovk::cScrollArea({200, 100});
    // The position is the area's lower-left corner: it shows x 100..300 and y 400..500 of the
    // design.
    area->setPosition({100, 400});
    area->setVirtualContentSize({600, 100}, true);
    area->setScissorEnabled(true);
    layout->addChild(area, 0);
    cSprite* strip = addSprite(area, "strip.png", kWhite, 0, 0);
    // The 100 x 100 image becomes 600 x 50. Centred at (300, 50) inside the area, it would span x
    // 100..700 and y 425..475 of the design if nothing cut it.
    strip->setScaleXY({6.0f, 0.5f});
    strip->setPosition({300, 50});
    // Above it: one line of text and a paragraph in the baked fonts.
    serveBakedFont("font");
    // Both fonts are in the file map before the labels that name them are made.
    serveBakedFont("font_big");
    Tovk::cLabel* title =
        new Tovk::cLabel(Tovk::cLocalizedString("ALL WIDGETS", Tovk::FromFLOC), "fonts/font_big.fnt");
    title->setPosition({750, 800});
    layout->addChild(title, 0);
    Tovk::cMultiLabel* text = new Tovk::cMultiLabel(
        Tovk::cLocalizedString("Three windows, one design: each fits its safe area.", Tovk::FromFLOC), 500.0f,
        "fonts/font.fnt");
    text->setPosition({750, 680});
    layout->addChild(text, 0);
    ASSERT_NE(title->getFont(), nullptr);
    ASSERT_NE(text->getFont(), nullptr);
    // Set after the widgets are in place, so the layout has to refit from the 1280 x 720 that
    // SetUp gave it.
    applyWindow(size);

    const std::vector<uint8_t> pixels = drawWindow(size.width, size.height);
    // Written before the checks, so a failing run leaves its picture to look at as well.
    writePicture(std::string("screen-") + size.name, pixels, size.width, size.height);
    // The colour at a design position. x0 and y0 are where the design's lower-left corner lies in
    // the window: with x0 = 100, y0 = 0 and a scale of 0.5, design (1450, 50) is pixel (825, 25).
    // Rows count from the bottom, as in drawWindow's picture.
    auto at = [&](float designX, float designY)
    {
        const int x = int(size.x0 + designX * size.scale);
        const int y = int(size.y0 + designY * size.scale);
        const size_t i = (size_t(y) * size_t(size.width) + size_t(x)) * 4;
        return std::array<uint8_t, 4>{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    };
    EXPECT_PIXEL_NEAR(at(50, 50), kFull, 0, 0);
    EXPECT_PIXEL_NEAR(at(1450, 50), 0, kFull, 0);
    EXPECT_PIXEL_NEAR(at(50, 950), 0, 0, kFull);
    EXPECT_PIXEL_NEAR(at(1450, 950), kFull, kFull, kFull);
    EXPECT_PIXEL_NEAR(at(750, 500), kFull, kFull, 0);
    EXPECT_PIXEL_NEAR(at(300, 250), 0, kFull, 0);
    // Blue proves the second tile is shown; the first would be red.
    EXPECT_PIXEL_NEAR(at(550, 250), 0, 0, kFull);
    EXPECT_PIXEL_NEAR(at(1200, 250), kFull, kFull, kFull);
    // Both parts of the bar are cut from one plain yellow image, so this shows that it is drawn,
    // not how full it is.
    EXPECT_PIXEL_NEAR(at(900, 250), kFull, kFull, 0);
    // Inside the scroll area and on the strip.
    EXPECT_PIXEL_NEAR(at(200, 450), kFull, kFull, kFull);
    {
        SCOPED_TRACE("the strip beyond its scroll area");
        // Still on the strip's span of x 100..700 but past the area's right edge at 300, so only
        // the scissor keeps it black.
        EXPECT_PIXEL_NEAR(at(350, 450), 0, 0, 0);
    }
    {
        SCOPED_TRACE("the title's glyphs");
        const sGuiVec2 box = title->getContentSize();
        // The title is centred on (750, 800), so half its content size to each side gives its box,
        // converted to window pixels corner by corner. One lit pixel is enough: the check is that
        // glyphs are drawn, not their shapes.
        EXPECT_GT(litPixels(pixels, size.width, int(size.x0 + (750 - box.x / 2) * size.scale),
                            int(size.y0 + (800 - box.y / 2) * size.scale),
                            int(size.x0 + (750 + box.x / 2) * size.scale),
                            int(size.y0 + (800 + box.y / 2) * size.scale)),
                  0);
    }
    {
        SCOPED_TRACE("between the squares");
        EXPECT_PIXEL_NEAR(at(10, 500), 0, 0, 0);
    }
    // The probe lies 4 pixels left of the design, so it needs a margin at least that wide; with
    // less, its column would be negative and the index wrong.
    if (size.x0 >= 4.0f)
    {
        SCOPED_TRACE("left of the design");
        EXPECT_PIXEL_NEAR(at(-4.0f / size.scale, 50), 0, 0, 0);
    }

    // The tap comes in window pixels from the top.
    const float tapX = size.x0 + 750.0f * size.scale;
    // The layout counts rows from the bottom and touches from the top, so y is flipped by the
    // window's height.
    const float tapY = float(size.height) - (size.y0 + 500.0f * size.scale);
    touchBegin(7, tapX, tapY);
    touchEnd(7, tapX, tapY);
    pump();
    // Exactly one press: the tap found the button through the same scale and insets that placed it
    // on the picture.
    EXPECT_EQ(presses, 1);

    const float boxX = size.x0 + 1200.0f * size.scale;
    const float boxY = float(size.height) - (size.y0 + 250.0f * size.scale);
    touchBegin(8, boxX, boxY);
    touchEnd(8, boxX, boxY);
    pump();
    // The checkbox started unchecked and its two pictures are both white, so only its state can
    // show that the tap arrived.
    EXPECT_TRUE(checkbox->isChecked()) << "a tap on the checkbox";
}

// Runs the test once for each entry of kScreenSizes. A new entry must also give the right x0, y0
// and scale, since each probe and tap above is worked out from them.
INSTANTIATE_TEST_SUITE_P(Windows, ScreenPictures, ::testing::ValuesIn(kScreenSizes),
                         screentest::screenSizeName);

} // namespace
