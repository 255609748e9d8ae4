/*
 * Covers the change from one scene to the next with a loading picture and paces the work behind
 * it. After show, a timer drives update, whose call count picks the stage: raise mOnDeinit to take
 * down the old scene, later free resources and raise mOnLoad, then poll until nothing is left to
 * load. The window then fades out, raises mOnFinished and removes itself. While an opaque picture
 * covers everything, a renderer flag is held on, and each way out has to release it.
 */
#include "Game/Screens/cLoadingWindow.h"

#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiRepeat.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/render/cGuiRenderer.h"
#include "Core/gui/text/cLocalizedString.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/render/cRenderRoot.h"
#include "Game/Audio/cSoundMgr.h"

namespace
{
constexpr Tovk::sGuiVec2 kDesignSize{1500.0f, 1000.0f};
constexpr const char* kBackgroundImage = "images/Chest_Opening_BG.jpg";
constexpr const char* kTitleImage = "images/title.png";
constexpr const char* kIndicatorImage = "images/loading/loading_indicator.png";
constexpr const char* kLoadingText = "LOADING";
constexpr float kCentreX = 750.0f;
constexpr float kTextY = 80.0f;
constexpr float kIndicatorY = 44.0f;
constexpr float kBackgroundOverscan = 1.01f; ///< Hides the edges left by rounding.
constexpr float kIndicatorTurn = 3.0f;       ///< Radians per second, clockwise.
constexpr float kFadeInSeconds = 0.3f;
constexpr float kFadeOutDelay = 0.1f;
constexpr float kFadeOutSeconds = 0.3f;
constexpr float kRemoveDelay = 0.5f;
constexpr long long kFadedTags = 5; ///< Children with tags 0 to this fade out.
constexpr Tovk::eGuiEaseFunction::Enum kLinear = Tovk::eGuiEaseFunction::Linear;

void setLoadBudget(float seconds)
{
    if (Tovk::cRenderRoot* render = Tovk::cRenderRoot::mSingleton)
        render->mLoadBudget = seconds;
}

// The opacity is set to zero first, since the tween only names its end value of 1.
void fadeIn(Tovk::cWidget* widget)
{
    widget->setOpacity(0.0f);
    widget->runAction(
        Tovk::GuiLinearTo(kFadeInSeconds, Tovk::cWidget::getPropertyOpacity(), 1.0f, kLinear, 0.0f));
}
} // namespace

cLoadingWindow::cLoadingWindow() : cDockLayout(Tovk::eDockLayout::FitWidth, kDesignSize, true) {}

// Covers the case of a window destroyed before finish ran: the renderer would otherwise keep the
// flag with no window left to clear it. After a normal finish this does nothing.
cLoadingWindow::~cLoadingWindow()
{
    setCoveringScene(false);
}

void cLoadingWindow::show(eLoadingWindowMode::Enum)
{
    // Modal: nothing behind the window takes input while it is up.
    setEventHandlerNonManaged(tEventHandler(&Tovk::WidgetEventHandler_ReturnTrue));

    auto* background = new Tovk::cSprite(kBackgroundImage);
    background->setAnchorPoint({0.0f, 0.0f});
    background->setPosition({0.0f, 0.0f});
    Tovk::cImage* image = background->getImage();
    // Only a picture hides what lies beneath; without one the scene stays rendered.
    mOpaque = image && image->getWidth() > 0 && image->getHeight() > 0;
    // Stretches the picture to the whole window, each axis by itself: a window 1600 wide and a
    // picture 800 wide give 1.01 * 1600 / 800 = 2.02. The test also keeps a picture without size
    // from causing a division by zero.
    if (mOpaque)
        background->setScaleXY(
            {kBackgroundOverscan * (mWindowMax.x - mWindowMin.x) / float(image->getWidth()),
             kBackgroundOverscan * (mWindowMax.y - mWindowMin.y) / float(image->getHeight())});
    addChild(background, 0, kBackgroundTag);

    auto* title = new Tovk::cSprite(kTitleImage);
    title->setPosition({kCentreX, (mSafeAreaMin.y + mSafeAreaMax.y) * 0.5f});
    addChild(title, 0, kTitleTag);

    auto* text = new Tovk::cLabel(Tovk::cLocalizedString(kLoadingText, Tovk::FromFLOC),
                                  static_cast<Tovk::cFont*>(nullptr));
    text->setPosition({kCentreX, kTextY});
    addChild(text, 0, kTextTag);

    auto* indicator = new Tovk::cSprite(kIndicatorImage);
    indicator->setPosition({kCentreX, kIndicatorY});
    // Each repeat adds 3 radians in one second at constant speed, so a full turn takes about 2.1
    // seconds and no jerk shows between repeats.
    indicator->runAction(new Tovk::cGuiRepeatForever(
        Tovk::GuiLinearBy(1.0f, getPropertyRotation(), kIndicatorTurn, kLinear, 0.0f)));
    addChild(indicator, 0, kIndicatorTag);

    // During the fade-in the old scene still shows through, so covering waits until the background
    // has reached full opacity. Without a fade it can start at once.
    if (sNeedFade)
    {
        fadeIn(background);
        fadeIn(title);
        fadeIn(text);
        schedule(this, &cLoadingWindow::coverScene, kFadeInSeconds, false);
    }
    else
        setCoveringScene(mOpaque);

    Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton;
    if (Tovk::cWidget* root = gui ? gui->getRootWidget() : nullptr)
        root->addChild(this, kZOrder);
    // Screens added later at the top z order still stand below the window.
    setStateEnabled(Tovk::eWidgetFlags::NotInTopOrder, true);

    // This interval only sets the wait before the first update, which then replaces the timer.
    schedule(this, &cLoadingWindow::update, kFirstUpdateSeconds, false);
    sNeedFade = true;
    mFrameCount = 0;
}

void cLoadingWindow::update(float)
{
    // n is the count before this call. If kLoadFrame were 3, calls 1 and 2 would do nothing, call
    // 3 would load and call 4 would be the first to try to finish.
    const int n = mFrameCount++;
    if (n == 0)
    {
        // From now on once per frame.
        unSchedule(this, &cLoadingWindow::update);
        schedule(this, &cLoadingWindow::update, 0.0f, false);
        mOnDeinit.raiseNow();
    }
    else if (n == kLoadFrame)
        startLoading();
    else if (n > kLoadFrame)
        finish();
}

// Runs after the mOnDeinit handlers, so what the old scene has let go can be released before new
// resources come in. The load budget is set before mOnLoad so that it already holds when loading
// begins.
void cLoadingWindow::startLoading()
{
    if (Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton)
        gui->releaseUnusedResources();
    if (cSoundMgr* sounds = cSoundMgr::mSingleton)
        sounds->clearReferences();
    setLoadBudget(kLoadBudget);
    mOnLoad.raiseNow();
}

void cLoadingWindow::finish()
{
    Tovk::cRenderRoot* render = Tovk::cRenderRoot::mSingleton;
    // update keeps calling during the fade-out, and mFinishing makes the rest happen once. Until
    // then each call returns while resources are outstanding; without a render root there is
    // nothing to wait for.
    if (mFinishing || (render && render->hasUnloadedResource()))
        return;
    mFinishing = true;
    // The next scene renders again from here, so its first frames are drawn while still covered.
    setCoveringScene(false);
    for (long long tag = 0; tag <= kFadedTags; ++tag)
        if (Tovk::cWidget* child = getChildByTag(tag))
            child->runAction(new Tovk::cGuiSequence(
                new Tovk::cGuiDelay(kFadeOutDelay),
                Tovk::GuiLinearTo(kFadeOutSeconds, getPropertyOpacity(), 0.0f, kLinear, 0.0f), nullptr));
    // The children are gone from view after 0.1 + 0.3 = 0.4 seconds, so removal at 0.5 does not
    // cut the fade short. Raising either fade time means raising this delay too.
    runAction(new Tovk::cGuiSequence(new Tovk::cGuiDelay(kRemoveDelay), new Tovk::cGuiRemove(), nullptr));
    setLoadBudget(kNoLoadBudget);
    // Raised as the fade-out begins, so handlers run while the window is still in the tree.
    mOnFinished.raiseNow();
}

void cLoadingWindow::coverScene(float)
{
    // The timer repeats, so it is taken off here to make this a single call.
    unSchedule(this, &cLoadingWindow::coverScene);
    // If loading ended before the fade-in did, covering now would hide the new scene behind a
    // window that is already fading out.
    if (!mFinishing)
        setCoveringScene(mOpaque);
}

void cLoadingWindow::setCoveringScene(bool covering)
{
    if (covering == mCoveringScene)
        return;
    Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton;
    Tovk::cGuiRenderer* renderer = gui ? gui->getRenderer() : nullptr;
    // Leaves mCoveringScene unchanged, so a later call tries again instead of taking the flag as
    // set.
    if (!renderer)
        return;
    mCoveringScene = covering;
    const int flags = renderer->getFlags();
    // Changes this one bit and keeps the renderer's other flags as they are.
    renderer->setFlags(covering ? flags | Tovk::eGuiRendererFlags::ClearViewports
                                : flags & ~Tovk::eGuiRendererFlags::ClearViewports);
}
