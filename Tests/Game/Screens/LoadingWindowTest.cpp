/*
 * Drives the loading window with hand-picked time steps and checks when it raises its events, how
 * it fades, what it covers and what it draws. The fixture puts a real render root and its event
 * queues under the GUI rig, and the window advances when the manager is updated. Its three events
 * write their name, the frame number and the current load budget into one log, so a single
 * comparison covers order, timing and budget. Whether a window fades in hangs on a static flag
 * shared by all windows, which the fixture resets before each test.
 */
#include "../Gui/GameGuiRig.h"

#include "Core/gui/render/cGuiRenderer.h"
#include "Core/gui/widgets/WidgetResources.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/object/cEngineEventQueues.h"
#include "Core/render/cRenderRoot.h"
#include "Core/render/eRenderResourceType.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Screens/cLoadingWindow.h"
#include "Support/GameFolders.h"
#include "r3d-bgfx/r3d.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

using gamegui::GameGuiRig;

/// The window over the real render root, whose queue of unloaded resources it waits for.
class LoadingWindow : public GameGuiRig
{
protected:
    void SetUp() override
    {
        GameGuiRig::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        folders = std::make_unique<testsupport::GameFolders>("loading");
        // The queues are set before the render root is built and taken away after it is gone, so
        // they are there for its whole life.
        Tovk::cEngineEventQueues::set(&mainQueue, &afterRender);
        render = std::make_unique<Tovk::cRenderRoot>(nullptr);
        // The sizes and colours matter here: the layout test works out scales from the 300 by 200
        // background, and the picture test tells the pieces apart by colour.
        servePicture("images/Chest_Opening_BG.jpg", 300, 200, {60, 30, 90, 255});
        servePicture("images/title.png", 500, 160, {220, 150, 40, 255}, 8);
        servePicture("images/loading/loading_indicator.png", 48, 48, {250, 250, 250, 255}, 12);
        servePicture("images/Button_200.png", 200, 80, {40, 160, 40, 255});
        servePicture("images/pointer.png", 32, 32, {255, 255, 255, 255});
        // Showing a window sets this static flag and it outlasts the test. Without the reset, the
        // first window of the next test would fade in instead of being opaque at once.
        cLoadingWindow::sNeedFade = false;
    }

    // Widgets go first, while the render root still exists: the manager and the fixture both let
    // go of the root, then the unreferenced widgets are deleted. The render root, the r3d library,
    // the queues and the base follow, and the folders go last.
    void TearDown() override
    {
        manager->setRootWidget(nullptr);
        root = nullptr;
        Tovk::cWidget::deleteUnreferencedWidgets();
        render.reset();
        r3dRelease();
        Tovk::cEngineEventQueues::set(nullptr, nullptr);
        GameGuiRig::TearDown();
        folders.reset();
    }

    /// A window whose three events write into `log`.
    cLoadingWindow* makeWindow()
    {
        // The window is not in the tree until show() is called. The handlers keep a plain pointer
        // to the fixture, which is why TearDown deletes the widgets while the fixture is still
        // whole.
        auto* window = new cLoadingWindow();
        window->mOnDeinit.addNonManagedHandler(Tovk::cEvent<>::tDelegate(this, &LoadingWindow::onDeinit));
        window->mOnLoad.addNonManagedHandler(Tovk::cEvent<>::tDelegate(this, &LoadingWindow::onLoad));
        window->mOnFinished.addNonManagedHandler(Tovk::cEvent<>::tDelegate(this, &LoadingWindow::onFinished));
        return window;
    }

    /// One GUI frame; the log notes the frame number of each event.
    void frame(float dt = 0.2f)
    {
        // Counted before the update, so an event raised in the first update is logged with @1.
        ++frames;
        manager->update(dt);
    }

public:
    // An entry reads like "load@6 budget 0.1": the event, the frame in which it came and the
    // budget at that moment.
    void onDeinit() { log.push_back("deinit@" + std::to_string(frames) + " budget " + budget()); }
    void onLoad() { log.push_back("load@" + std::to_string(frames) + " budget " + budget()); }
    void onFinished() { log.push_back("finished@" + std::to_string(frames) + " budget " + budget()); }

protected:
    // Fixed to one decimal, so that 0.1f becomes "0.1" and -1 becomes "-1.0", where std::to_string
    // would write six decimals.
    std::string budget() const
    {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", render->mLoadBudget);
        return text;
    }

    std::unique_ptr<testsupport::GameFolders> folders;
    Tovk::cEventQueue mainQueue;
    Tovk::cEventQueue afterRender;
    std::unique_ptr<Tovk::cRenderRoot> render;
    std::vector<std::string> log;
    int frames = 0;
};

// Follows one window from show() to its removal. The first update comes in frame 2, the fifth in
// frame 6 raises the load event, frames 7 to 11 wait for the queue, and frame 12 finishes.
TEST_F(LoadingWindow, PacesTheChangeAndWaitsForTheRenderersQueue)
{
    manager->loadResource<Tovk::cImage>("images/pointer.png", false); // held by nothing but the table
    // An entry that stays unloaded until the test loads it by hand, which keeps the window waiting
    // for as long as the test wants.
    const int queued = r3dAddResource(Tovk::eRenderResourceType::Material, "waiting.material", 0);
    ASSERT_NE(queued, 0);
    ASSERT_TRUE(render->hasUnloadedResource());

    cLoadingWindow* window = makeWindow();
    window->show(eLoadingWindowMode::Default);
    EXPECT_EQ(window->mFrameCount, 0);
    // The first 0.25 s stay short of the 0.4 s delay, so no event may come yet.
    frame(0.25f);
    EXPECT_TRUE(log.empty());
    frame(0.25f); // past 0.4 s: the first update
    EXPECT_EQ(log, (std::vector<std::string>{"deinit@2 budget -1.0"}));
    for (int i = 0; i < 3; ++i)
        frame(0.016f); // once a frame from now on
    EXPECT_EQ(log.size(), 1u);
    frame(0.016f);
    // The fifth update cleans up, limits loading and raises the load event.
    EXPECT_EQ(log.back(), "load@6 budget 0.1");
    EXPECT_EQ(manager->findResource<Tovk::cImage>("images/pointer.png"), nullptr);
    EXPECT_NE(manager->findResource<Tovk::cImage>("images/title.png"), nullptr); // shown: kept

    for (int i = 0; i < 5; ++i)
        frame(0.016f);
    EXPECT_EQ(log.size(), 2u); // still waiting for the queued material
    EXPECT_FALSE(window->mFinishing);
    EXPECT_EQ(render->mLoadBudget, 0.1f);

    // Empties the queue by hand; the very next frame has to finish and put the budget back to -1.
    render->loadResource(queued);
    ASSERT_FALSE(render->hasUnloadedResource());
    frame(0.05f);
    EXPECT_EQ(log, (std::vector<std::string>{"deinit@2 budget -1.0", "load@6 budget 0.1",
                                             "finished@12 budget -1.0"}));
    EXPECT_TRUE(window->mFinishing);

    // The pieces fade after 0.1 s over 0.3 s; the window goes at 0.5 s.
    frame(0.1f);
    // This makes 0.25 s since the finish, 0.15 s into the fade of 0.3 s, hence an opacity of 0.5.
    // The next step reaches 0.4 s, where the fade ends.
    frame(0.15f);
    auto* title = window->getChildByTag<Tovk::cSprite>(cLoadingWindow::kTitleTag);
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->getOpacity(), 0.5f, 1e-3f);
    frame(0.15f);
    EXPECT_EQ(title->getOpacity(), 0.0f);
    EXPECT_EQ(window->getChildByTag(cLoadingWindow::kTextTag)->getOpacity(), 0.0f);
    EXPECT_EQ(window->getChildByTag(cLoadingWindow::kBackgroundTag)->getOpacity(), 0.0f);
    EXPECT_EQ(window->getChildByTag(cLoadingWindow::kIndicatorTag)->getOpacity(), 0.0f);
    // At 0.4 s the window is invisible but still in the tree; the 0.11 s that follow take it past
    // 0.5 s.
    EXPECT_EQ(window->getParent(), root.get());
    frame(0.11f);
    EXPECT_EQ(root->getChildCount(), 0);
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(log.size(), 3u); // each event once
}

// One step of 0.45 s passes the delay, so here the updates and the frames have the same numbers.
// Even with an empty queue the finish does not share the fifth update with the load event but
// comes in the sixth.
TEST_F(LoadingWindow, WithNothingQueuedItFinishesOneUpdateAfterTheLoad)
{
    cLoadingWindow* window = makeWindow();
    window->show(eLoadingWindowMode::Default);
    frame(0.45f);
    for (int i = 0; i < 5; ++i)
        frame(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"deinit@1 budget -1.0", "load@5 budget 0.1",
                                             "finished@6 budget -1.0"}));
    EXPECT_EQ(window->mFrameCount, 6);
}

TEST_F(LoadingWindow, TheFirstWindowShowsAtOnceLaterOnesFadeIn)
{
    cLoadingWindow* first = makeWindow();
    first->show(eLoadingWindowMode::Default);
    for (long long tag : {1, 2, 3, 5})
        EXPECT_EQ(first->getChildByTag(tag)->getOpacity(), 1.0f) << tag;
    EXPECT_TRUE(cLoadingWindow::sNeedFade);

    // Shown while the first window is still up; the flag set by that one makes this one fade in.
    cLoadingWindow* second = makeWindow();
    second->show(eLoadingWindowMode::Default);
    for (long long tag : {1, 3, 5})
        EXPECT_EQ(second->getChildByTag(tag)->getOpacity(), 0.0f) << tag;
    // The indicator is the piece left out of the fade-in: it is opaque from the start.
    EXPECT_EQ(second->getChildByTag(cLoadingWindow::kIndicatorTag)->getOpacity(), 1.0f);
    // Half of the 0.3 s fade gives 0.5. The 0.2 s after it reach 0.35 s, past the end, where the
    // opacity must stop at 1.
    frame(0.15f);
    EXPECT_NEAR(second->getChildByTag(cLoadingWindow::kTitleTag)->getOpacity(), 0.5f, 1e-3f);
    frame(0.2f);
    for (long long tag : {1, 3, 5})
        EXPECT_EQ(second->getChildByTag(tag)->getOpacity(), 1.0f) << tag;
}

// The window may set ClearViewports only while nothing beneath can be seen, and must leave the
// renderer's other flags as they are. The comparisons with exactly DropDraws check both at once.
TEST_F(LoadingWindow, ScenesBeneathClearOnlyWhileTheWindowIsWhollyOpaque)
{
    Tovk::cGuiRenderer* renderer = manager->getRenderer();
    ASSERT_NE(renderer, nullptr);
    renderer->setFlags(Tovk::eGuiRendererFlags::DropDraws); // another bit, kept throughout
    const auto clearing = [&]
    { return (renderer->getFlags() & Tovk::eGuiRendererFlags::ClearViewports) != 0; };

    // The first window is opaque at once and stays so until its fade-out, which starts at the finish.
    cLoadingWindow* first = makeWindow();
    first->show(eLoadingWindowMode::Default);
    EXPECT_TRUE(clearing());
    // The first update, then four more up to the load event. The window is still opaque there, and
    // the sixth update, which finishes it, must clear the flag in the same frame.
    frame(0.45f);
    for (int i = 0; i < 4; ++i)
        frame(0.016f);
    EXPECT_TRUE(clearing());
    frame(0.016f);
    ASSERT_TRUE(first->mFinishing);
    EXPECT_FALSE(clearing());
    EXPECT_EQ(renderer->getFlags(), Tovk::eGuiRendererFlags::DropDraws);

    // A later window fades in over 0.3 s, through which the scene beneath still shows.
    cLoadingWindow* second = makeWindow();
    second->show(eLoadingWindowMode::Default);
    EXPECT_FALSE(clearing());
    frame(0.2f);
    EXPECT_FALSE(clearing());
    // At 0.35 s the second window is opaque. The first one, finished just as long ago, is still in
    // the tree until 0.5 s and must not take the flag away again.
    frame(0.15f);
    EXPECT_TRUE(clearing());

    // A window taken away before it finishes leaves the scenes rendering again.
    second->removeFromParent();
    Tovk::cWidget::deleteUnreferencedWidgets();
    EXPECT_FALSE(clearing());
    EXPECT_EQ(renderer->getFlags(), Tovk::eGuiRendererFlags::DropDraws);
    // Takes off the bit that the test itself had set.
    renderer->setFlags(0);
}

TEST_F(LoadingWindow, CoversTheScreenAndStaysAboveLaterScreens)
{
    int pressed = 0;
    // A local struct cannot use the function's local variables, so it carries a pointer to the
    // count.
    struct Counter
    {
        int* count;
        void onPressed(Tovk::cButton*) { ++*count; }
    } counter{&pressed};
    auto* behind = new cButtonNormal(Tovk::cLocalizedString("BEHIND", Tovk::FromFLOC));
    behind->setPosition({640.0f, 360.0f});
    behind->mOnPressed.addNonManagedHandler(
        Tovk::cEvent<Tovk::cButton*>::tDelegate(&counter, &Counter::onPressed));
    root->addChild(behind, 5);

    cLoadingWindow* window = makeWindow();
    window->show(eLoadingWindowMode::Default);
    EXPECT_EQ(window->getZOrder(), 100001);
    EXPECT_TRUE(window->isStateEnabled(Tovk::eWidgetFlags::NotInTopOrder));
    EXPECT_EQ(window->getMode(), Tovk::eDockLayout::FitWidth);

    auto* later = new Tovk::cWidget();
    // Even a widget added later at the top order must come below the window, which therefore stays
    // last in the root's list of children.
    root->addChild(later, Tovk::cWidget::kTopZOrder);
    EXPECT_LT(later->getZOrder(), window->getZOrder());
    EXPECT_EQ(root->getChildren().back().widget.get(), window);

    // The tap lands on the button's position, but the window above has to keep it from getting
    // through.
    tap(640.0f, 360.0f);
    EXPECT_EQ(pressed, 0);

    // 1280 wide is the design's 1500: 1500 / 1280 units a pixel, the safe area 843.75 high.
    auto* background = window->getChildByTag<Tovk::cSprite>(cLoadingWindow::kBackgroundTag);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(Tovk::GuiResourceName(background->getImage()), "images/Chest_Opening_BG.jpg");
    EXPECT_EQ(background->getAnchorPoint().x, 0.0f);
    // The picture is stretched separately each way to 1% more than the area: 1.01 x 1500 / 300 =
    // 5.05 across and 1.01 x 843.75 / 200, about 4.26, up. The height comes from 720 x 1500 / 1280
    // = 843.75.
    EXPECT_NEAR(background->getScaleXY().x, 1.01f * 1500.0f / 300.0f, 1e-3f);
    EXPECT_NEAR(background->getScaleXY().y, 1.01f * 843.75f / 200.0f, 1e-3f);
    auto* title = window->getChildByTag<Tovk::cSprite>(cLoadingWindow::kTitleTag);
    EXPECT_EQ(title->getPosition().x, 750.0f);
    EXPECT_NEAR(title->getPosition().y, 843.75f / 2.0f, 1e-3f);
    auto* text = window->getChildByTag<Tovk::cLabel>(cLoadingWindow::kTextTag);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getText(), "LOADING");
    EXPECT_EQ(text->getPosition().y, 80.0f);
    auto* indicator = window->getChildByTag<Tovk::cSprite>(cLoadingWindow::kIndicatorTag);
    ASSERT_NE(indicator, nullptr);
    // Held, so that it can still be read once the finished window has left the tree.
    const Tovk::shared_ptr<Tovk::cWidget> heldIndicator(indicator);
    EXPECT_EQ(indicator->getPosition().y, 44.0f);
    frame(0.25f);
    frame(0.25f);
    EXPECT_NEAR(indicator->getRotation(), 1.5f, 1e-3f); // 3 radians a second, clockwise
    // One more second adds 3 radians to the 1.5, and the remainder of 4.5 by 3 is 1.5 again.
    for (int i = 0; i < 10; ++i)
        frame(0.1f);
    EXPECT_NEAR(std::fmod(indicator->getRotation(), 3.0f), 1.5f, 1e-2f); // and on, turn after turn
}

TEST_F(LoadingWindow, PictureAt1280x720)
{
    cLoadingWindow* window = makeWindow();
    window->show(eLoadingWindowMode::Default);
    // A first window is opaque at once, and 0.1 s is short of its first update, so the picture
    // shows it complete and not yet fading.
    frame(0.1f);
    // From here on this local name hides the fixture's frame(), so time can no longer be advanced
    // by that name in this test.
    const std::vector<uint8_t> frame = drawWindow();
    writePicture("loading-window-1280x720", frame);
    // The background's purple fills the window, corners included.
    for (auto [x, y] : {std::pair{2, 2}, std::pair{1277, 717}, std::pair{1277, 2}})
    {
        // Red and blue are compared with the served background colour, with 3 steps of tolerance
        // for drawing and filtering.
        const std::array<int, 3> pixel = at(frame, x, y);
        EXPECT_NEAR(pixel[0], 60, 3) << x << "," << y;
        EXPECT_NEAR(pixel[2], 90, 3) << x << "," << y;
    }
    // The title's orange at the window's centre: (750, 421.9) units are (640, 360) pixels.
    const std::array<int, 3> centre = at(frame, 640, 360);
    EXPECT_NEAR(centre[0], 220, 3);
    EXPECT_NEAR(centre[1], 150, 3);
    // The indicator's white 44 units up: 37.5 pixels.
    EXPECT_GT(at(frame, 640, 37)[1], 240);
}

} // namespace
