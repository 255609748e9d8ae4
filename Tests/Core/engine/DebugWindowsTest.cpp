// The core interface's debug windows, toast notifications and the share screenshot, over the real
// engine, its GUI and the GL context.

#include "Core/engine/DebugWindows.h"
#include "Core/engine/ShareScreenshot.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "EngineRig.h"
#include "Platform/PlatformClock.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{

using namespace Tovk;

// Starts a real engine with a GUI root that already has one child, so the tests can check that new
// windows are placed above existing content. It also serves as the button handler and records the
// ids it is given.
class DebugWindowsTest : public enginetest::EngineRig
{
protected:
    void SetUp() override
    {
        EngineRig::SetUp();
        // A fatal failure in the base SetUp() returns from that function alone, so it is checked
        // here before the engine is used.
        if (HasFatalFailure())
            return;
        // The fonts baked by the build are copied into the rig's data before start(), so that the
        // labels find them when the engine loads its files.
        for (const char* file : {"fonts/rpgfont.fixfnt", "fonts/rpgfont.png"})
        {
            std::ifstream baked(std::string(DT_BINARY_DIR) + "/data/" + file, std::ios::binary);
            writeData(file,
                      std::string(std::istreambuf_iterator<char>(baked), std::istreambuf_iterator<char>()));
        }
        start(cGameEngine::kRunTasks);
        gui = cGuiManager::mSingleton;
        root = new cWidget();
        gui->setRootWidget(root);
        root->addChild(new cWidget(), 5); // something already on screen
    }

    void TearDown() override
    {
        // The root belongs to the GUI, so the raw pointer is dropped before the engine is taken
        // down.
        root = nullptr;
        EngineRig::TearDown();
    }

    void onButton(int id) { pressed.push_back(id); }
    // The delegate holds a plain pointer to this fixture, so a window given it must not call back
    // after the test has ended.
    fastdelegate::FastDelegate1<int> handler()
    {
        return fastdelegate::FastDelegate1<int>(this, &DebugWindowsTest::onButton);
    }

    // Looks at direct children and keeps their order, so index 0 is the earliest in the list. The
    // cast also accepts classes derived from T.
    template <class T> static std::vector<T*> childrenOf(cWidget* widget)
    {
        std::vector<T*> found;
        for (const cWidget::sChild& child : widget->getChildren())
            if (T* typed = dynamic_cast<T*>(child.widget.get()))
                found.push_back(typed);
        return found;
    }

    /// Steps the GUI's actions for `seconds` in frames of 0.1 s.
    void run(float seconds)
    {
        // Adding 0.5 rounds to the nearest frame, so 2.7 s gives 27 frames even if the float
        // product falls just below 27.
        for (int i = 0; i < int(seconds * 10.0f + 0.5f); ++i)
            gui->update(0.1f);
    }

    /// Two notifications at one second and a later one; each failed check is named on stderr.
    bool notificationsQueueUp()
    {
        // This runs in a child process that reports through its exit code. Each check therefore
        // prints its own failure and clears ok, and the sequence goes on so that later failures
        // are named too.
        bool ok = true;
        const auto check = [&ok](bool condition, const char* what)
        {
            if (!condition)
                std::fprintf(stderr, "failed: %s\n", what);
            ok = ok && condition;
        };
        addNotification("first %d", 1);
        addNotification("second");
        const std::vector<cDockLayout*> toasts = childrenOf<cDockLayout>(root);
        check(toasts.size() == 2, "two toasts over the root");
        // The code below indexes both toasts, so it cannot go on with another number of them.
        if (toasts.size() != 2)
            return false;
        for (cDockLayout* toast : toasts)
        {
            check(!toast->getVisible(), "a toast starts hidden");
            check(toast->getBaseVirtualSize() == sGuiVec2{960, 640}, "design size 960 x 640");
            const std::vector<cSprite*> bars = childrenOf<cSprite>(toast);
            // The size is tested first, so bars[0] is not touched when the list is empty.
            check(bars.size() == 1 && bars[0]->getScaleXY() == sGuiVec2{200, 4},
                  "a white bar scaled (200, 4)");
        }
        const std::vector<cLabel*> labels = childrenOf<cLabel>(toasts[0]);
        check(labels.size() == 1 && labels[0]->getText() == "first 1", "the formatted text");
        // Held by shared pointers because the first toast is still asked for its parent after it
        // has left the root.
        const shared_ptr<cDockLayout> first(toasts[0]), second(toasts[1]);

        run(0.1f);
        check(first->getVisible(), "the first shows at once");
        check(!second->getVisible(), "the second waits");
        // Brings the total to 2.8 s, between the first toast's end at 2.5 s and the second's start
        // at 3 s, so both limits are checked at one moment.
        run(2.7f); // 2.8 s
        check(first->getParent() == nullptr, "the first is gone after 2.5 s");
        check(!second->getVisible(), "the second still waits at 2.8 s");
        run(0.3f); // 3.1 s
        check(second->getVisible(), "the second shows 3 s after the first");
        check(second->getParent() == root, "and stays");

        // Long after the queue ran dry the next one shows at once.
        platform::PlatformClock::advance(10LL * 1000000000LL);
        // The clock has just been moved on by ten seconds. run() steps the GUI alone, so without
        // that jump this notification would still count as close behind the second.
        addNotification("later");
        // The newest toast is the last child of its kind.
        const shared_ptr<cDockLayout> later(childrenOf<cDockLayout>(root).back());
        run(0.1f);
        check(later->getVisible(), "a notification long after the last shows at once");
        return ok;
    }

    cGuiManager* gui = nullptr;
    cWidget* root = nullptr;
    std::vector<int> pressed;
};

// The design space is 640 x 480 with y pointing up. The top bar covers y 420 to 480 and the bottom
// bar 0 to 60. The middle panel, 150 * 4 by 110 * 4 = 600 x 440 units, leaves a margin of 20 on
// each side.
TEST_F(DebugWindowsTest, WindowsOfEachKindPlaceTheirPanelAndText)
{
    struct sCase
    {
        eWindowType::Enum type;
        sGuiVec2 anchor, position, scale;
        float textY;
    };
    // The white image is 4 x 4 pixels: a bar's scale (160, 15) makes it 640 x 60 design units.
    const sCase cases[] = {
        {eWindowType::Top, {0.5f, 1.0f}, {320, 480}, {160, 15}, 440},
        {eWindowType::Bottom, {0.5f, 0.0f}, {320, 0}, {160, 15}, 40},
        {eWindowType::Enum(0), {0.5f, 0.5f}, {320, 240}, {150, 110}, 440},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(int(c.type));
        cDockLayout* window = newWindow("Hello", c.type, handler());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getParent(), root);
        // The last child in the list is the topmost, and the window has to come after the one
        // added with 5 in SetUp().
        EXPECT_EQ(root->getChildren().back().widget.get(), window) << "over everything else";
        EXPECT_EQ(window->getMode(), eDockLayout::FitCenter);
        EXPECT_EQ(window->getBaseVirtualSize(), (sGuiVec2{640, 480}));

        const std::vector<cSprite*> panels = childrenOf<cSprite>(window);
        ASSERT_EQ(panels.size(), 1u);
        EXPECT_EQ(panels[0]->getImage(), gui->getWhiteImage());
        EXPECT_EQ(panels[0]->getColor(), (sGuiColor3f{0.5f, 0.5f, 0.5f}));
        EXPECT_EQ(panels[0]->getAnchorPoint(), c.anchor);
        EXPECT_EQ(panels[0]->getPosition(), c.position);
        EXPECT_EQ(panels[0]->getScaleXY(), c.scale);

        const std::vector<cLabel*> labels = childrenOf<cLabel>(window);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->getText(), "Hello");
        EXPECT_EQ(labels[0]->getPosition(), (sGuiVec2{320, c.textY}));
        ASSERT_NE(labels[0]->getFont(), nullptr);
        EXPECT_TRUE(labels[0]->getFont()->isLoaded());
        destroyWindow(window);
        EXPECT_EQ(window->getParent(), nullptr);
    }
}

TEST_F(DebugWindowsTest, ATapDismissesItsWindowAndTellsTheHandlerZero)
{
    cDockLayout* window = newWindow("Crashed", eWindowType::TapToDismiss, handler());
    // The message label comes first and the hint second.
    const std::vector<cLabel*> labels = childrenOf<cLabel>(window);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[1]->getText(), "Tap to dismiss");
    EXPECT_EQ(labels[1]->getPosition(), (sGuiVec2{320, 50}));

    // A key press must leave the window open and the handler uncalled; a touch is what closes it.
    sGuiEvent key;
    key.type = eGuiEventType::KeyDown;
    root->handleEventHier(key);
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(window->getParent(), root);

    sGuiEvent touch;
    touch.type = eGuiEventType::TouchBegin;
    // True means the event was consumed, so it does not reach what lies beneath the window.
    EXPECT_TRUE(root->handleEventHier(touch));
    EXPECT_EQ(pressed, std::vector<int>{0});
    // The child added in SetUp() is the one that remains.
    EXPECT_EQ(root->getChildCount(), 1);
}

TEST_F(DebugWindowsTest, ButtonsStackDownwardsAndAPressClosesTheWindow)
{
    cDockLayout* window = newWindow("Choose", eWindowType::Enum(0), handler());
    addButton(window, 7, "Retry");
    addButton(window, 9, "Quit");
    const std::vector<cButton*> buttons = childrenOf<cButton>(window);
    ASSERT_EQ(buttons.size(), 2u);
    // The first button sits at y 250 and each further one 50 units lower, so the second is at 200.
    EXPECT_EQ(buttons[0]->getPosition(), (sGuiVec2{320, 250}));
    EXPECT_EQ(buttons[1]->getPosition(), (sGuiVec2{320, 200}));
    EXPECT_EQ(buttons[1]->getLocalizedText(), "Quit");
    const sGuiVec4 extend = buttons[1]->getTouchExtend();
    EXPECT_EQ((std::vector<float>{extend.x, extend.y, extend.z, extend.w}),
              (std::vector<float>{20, 20, 15, 15}));
    // The scaled height may not exceed the 50-unit spacing, or neighbouring buttons would overlap.
    EXPECT_LE(buttons[0]->getContentSize().y * buttons[0]->getScaleXY().y, 50.0f);

    buttons[1]->raiseOnPressed();
    // The handler gets the id given to addButton(), here 9, and not the button's position in the
    // stack.
    EXPECT_EQ(pressed, std::vector<int>{9});
    EXPECT_EQ(window->getParent(), nullptr);
}

// The notification queue reads the Unix clock, so the clock is frozen; freezing cannot be undone, so
// that part runs in a child process of its own.
TEST_F(DebugWindowsTest, TwoNotificationsAtTheSameSecondShowThreeSecondsApart)
{
    // The threadsafe style starts the test program anew for the child instead of carrying on from
    // a bare fork, which matters because the engine may have threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // _Exit() ends the child without running destructors or exit handlers, so the engine's
    // teardown cannot alter the exit code.
    EXPECT_EXIT(
        {
            platform::PlatformClock::startStepping();
            std::_Exit(notificationsQueueUp() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Records what a screenshot request delivers. Its delegate points at the object itself, so a shot
// has to outlive the request made with it.
struct tShot
{
    void take(const void* pixels, unsigned width, unsigned height)
    {
        const auto* bytes = static_cast<const unsigned char*>(pixels);
        // Copies the picture, 4 bytes per pixel with no padding between rows, so the checks do not
        // depend on the buffer after the call.
        data.assign(bytes, bytes + std::size_t(width) * height * 4);
        // Kept to compare addresses, which shows whether the caller's buffer was passed on or a
        // converted copy.
        handed = pixels;
        this->width = width;
        this->height = height;
        ++calls;
    }
    tShareScreenshotDelegate delegate() { return tShareScreenshotDelegate(this, &tShot::take); }
    std::vector<unsigned char> data;
    const void* handed = nullptr;
    unsigned width = 0, height = 0;
    int calls = 0;
};

TEST_F(DebugWindowsTest, TheShareScreenshotIsTakenOnceAndOthersAreLeftAlone)
{
    tShot shot;
    takeShareScreenshot(shot.delegate());

    // Two rows of two pixels, each row padded to 12 bytes, bottom row first.
    const unsigned char rows[24] = {1, 1, 1, 1, 2, 2, 2, 2, 0, 0, 0, 0, 3, 3, 3, 3, 4, 4, 4, 4, 0, 0, 0, 0};
    // A picture with another name returns false and leaves the request pending, as the call with
    // the right name shows next.
    EXPECT_FALSE(engine->processScreenShot("level_preview", 2, 2, 12, rows, 24, true));
    EXPECT_EQ(shot.calls, 0);

    EXPECT_TRUE(engine->processScreenShot(kShareScreenshotName, 2, 2, 12, rows, 24, true));
    ASSERT_EQ(shot.calls, 1);
    // The top row now comes first and the 4 padding bytes of each row are gone: 24 bytes in, 16
    // out.
    EXPECT_EQ(shot.data, (std::vector<unsigned char>{3, 3, 3, 3, 4, 4, 4, 4, 1, 1, 1, 1, 2, 2, 2, 2}));
    // The name is still claimed, so the result is true, although no request is waiting and the
    // handler is not called again.
    EXPECT_TRUE(engine->processScreenShot(kShareScreenshotName, 2, 2, 12, rows, 24, true));
    EXPECT_EQ(shot.calls, 1) << "one screenshot per request";

    // Tightly packed rows from the top are handed on in place.
    tShot packed;
    takeShareScreenshot(packed.delegate());
    // Three pixels of 4 bytes fill the 12-byte pitch exactly and no flip is asked for, so there is
    // nothing to convert.
    EXPECT_TRUE(engine->processScreenShot(kShareScreenshotName, 3, 2, 12, rows, 24, false));
    ASSERT_EQ(packed.calls, 1);
    EXPECT_EQ(packed.handed, rows);
    EXPECT_EQ(packed.data, std::vector<unsigned char>(rows, rows + 24));

    // Pictures that would be read past the end of their buffer are not handed on: rows shorter
    // than the width, and buffers shorter than the rows, packed or padded.
    struct sShortCase
    {
        unsigned width, height, pitch, size;
        bool yflip;
    };
    // In order: a row needs 16 bytes but the pitch is 8; two rows need 24 bytes of 20; three rows
    // need 2 * 12 + 8 = 32 of 24; two rows need 16 of 12.
    const sShortCase shortCases[] = {
        {4, 2, 8, 16, false}, {3, 2, 12, 20, false}, {2, 3, 12, 24, true}, {2, 2, 8, 12, true}};
    for (const sShortCase& c : shortCases)
    {
        tShot refused;
        takeShareScreenshot(refused.delegate());
        // Returns true even though the picture is refused: the name decides the result, not
        // whether the pixels were usable.
        EXPECT_TRUE(engine->processScreenShot(kShareScreenshotName, c.width, c.height, c.pitch, rows, c.size,
                                              c.yflip));
        EXPECT_EQ(refused.calls, 0) << c.width << " x " << c.height << ", pitch " << c.pitch << ", " << c.size
                                    << " bytes";
    }
    tShot lastRowShort;
    takeShareScreenshot(lastRowShort.delegate());
    // 12 bytes for the first row with its padding and 8 for the second make 20, the smallest
    // buffer that holds this picture.
    EXPECT_TRUE(engine->processScreenShot(kShareScreenshotName, 2, 2, 12, rows, 20, true));
    ASSERT_EQ(lastRowShort.calls, 1) << "the last row needs no padding after it";
    EXPECT_EQ(lastRowShort.data,
              (std::vector<unsigned char>{3, 3, 3, 3, 4, 4, 4, 4, 1, 1, 1, 1, 2, 2, 2, 2}));

    // The real back buffer, cleared to opaque black by the frame.
    tShot back;
    takeShareScreenshot(back.delegate());
    // The picture has to arrive within two frames of the request, and just once.
    frame();
    frame();
    ASSERT_EQ(back.calls, 1);
    EXPECT_EQ(back.width, unsigned(gl->width()));
    EXPECT_EQ(back.height, unsigned(gl->height()));
    // The first pixel's alpha is 255 and its three colour bytes sum to 0, which is opaque black.
    EXPECT_EQ(back.data[3], 255);
    EXPECT_EQ(back.data[0] + back.data[1] + back.data[2], 0);
}

TEST_F(DebugWindowsTest, AnEngineMadeAfterAnotherTakesTheShareScreenshotToo)
{
    // Four different values, so a swapped channel would show in the comparison at the end.
    const unsigned char pixel[4] = {9, 8, 7, 6};
    tShot first;
    takeShareScreenshot(first.delegate());
    EXPECT_TRUE(engine->processScreenShot(kShareScreenshotName, 1, 1, 4, pixel, 4, false));
    EXPECT_EQ(first.calls, 1);

    // The game's engine goes with its activity and a new one is made in the same process.
    root = nullptr;
    // The old engine is destroyed before start() makes the next one, so the two never exist
    // together. The root pointer was cleared first because its widget goes with the old GUI.
    engine.reset();
    start(cGameEngine::kRunTasks);
    tShot second;
    takeShareScreenshot(second.delegate());
    // The same delegate is registered a second time on purpose: one picture must still lead to a
    // single call.
    takeShareScreenshot(second.delegate());
    EXPECT_TRUE(engine->processScreenShot(kShareScreenshotName, 1, 1, 4, pixel, 4, false));
    EXPECT_EQ(second.calls, 1) << "one handler, however often it was asked for";
    EXPECT_EQ(second.data, std::vector<unsigned char>(pixel, pixel + 4));
}

} // namespace
