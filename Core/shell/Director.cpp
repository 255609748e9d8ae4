/*
 * Runs one frame at a time: the elapsed time is measured, cut and optionally smoothed, handed to
 * the application's step, and the draw commands are then submitted and the view swapped. Pausing
 * and resuming exchange the frame interval, and resuming restarts the clock so that the gap before
 * it does not reach the step as a long delta. The statistics label is refreshed only when its
 * measuring window fills. The single director is made on first request, with the controller
 * dispatcher right after it.
 */
#include "Core/shell/Director.h"

#include "Core/engine/Profiler.h"
#include "Core/engine/cLogger.h"
#include "Core/engine/cTimer.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/eWidgetFlags.h"
#include "Core/shell/Application.h"
#include "Core/shell/ControllerDispatcher.h"
#include "Core/shell/EGLViewProtocol.h"
#include "Core/shell/JniWrappers.h"
#include "Platform/bgfx/bgfx.h"
#include "r3d-bgfx/r3d.h"

#include <algorithm>
#include <cstdlib>

namespace shell
{

namespace
{
Director* gSharedDirector = nullptr;
constexpr const char* kCategory = "game";

// The statistics label: over everything, in the fixed font, a little in from the left edge.
constexpr int kStatsZOrder = 100000;
constexpr const char* kStatsFont = "fonts/rpgfont.fixfnt";
constexpr float kStatsLeft = 30.0f; ///< Pixels.
constexpr float kStatsOpacity = 0.8f;
// The renderer's statistics the label shows, read with reset so they sum over its window.
constexpr int kTriangleStat = 100;
constexpr int kDrawCallStat = 101;
constexpr int kTextureMemoryStat = 109;  ///< Megabytes.
constexpr int kGeometryMemoryStat = 110; ///< Megabytes.
} // namespace

// Both start at zero, so the first smoothed frames come out short: an initial 0.03 s frame gives
// about 0.01 s.
float Director::msOlderDelta = 0.0f;
float Director::msPreviousDelta = 0.0f;

Director* Director::sharedDirector()
{
    if (!gSharedDirector)
    {
        gSharedDirector = new Director();
        // After the director exists: the dispatcher's Java side may report controllers at once.
        ControllerDispatcher::create();
    }
    return gSharedDirector;
}

Director::Director() = default;

Director::~Director()
{
    delete mView;
}

float Director::getDeltaTime() const
{
    return mDeltaTime;
}

void Director::frame()
{
    // The time comes first because the step receives this frame's delta, and the swap must follow
    // the submission. With rendering disabled the step and the submission still run; just the swap
    // is left out.
    calculateDeltaTime();
    if (Application* application = Application::sharedApplication())
        application->step(mDeltaTime);
    updateStatistics();
    submitFrame();
    if (mView && mRenderingEnabled)
        mView->swapBuffers();
    Tovk::ProfileNextFrame();
}

void Director::calculateDeltaTime()
{
    Tovk::cTimer* timer = Tovk::cTimer::mSingleton;
    const long long now = timer ? Tovk::cTimer::getPC() : 0;
    float delta = 0.0f;
    // The request covers a single frame and is cleared here. The clock below still moves on, so
    // the skipped time is not counted later.
    if (mNextDeltaTimeZero)
        mNextDeltaTimeZero = false;
    else if (timer)
        delta = std::max(0.0f, static_cast<float>(Tovk::cTimer::getPCDifference(mLastFrameTime, now)));
    // The timer's raw value is stored before the cut and the smoothing: without smoothing, a 0.5 s
    // stall is raw 0.5 but reaches the step as 0.2.
    if (timer)
        timer->setRawDeltaTime(delta);
    delta = std::min(delta, kMaxDeltaTime);
    if (mDeltaTimeSmoothing)
    {
        const float current = delta;
        // The history keeps cut but unsmoothed deltas; storing the average would feed it back into
        // itself. With 0.02, 0.02 and a current 0.05 the result is about 0.03.
        delta = (msOlderDelta + msPreviousDelta + current) * kSmoothingWeight;
        msOlderDelta = msPreviousDelta;
        msPreviousDelta = current;
    }
    if (timer)
        timer->setDeltaTime(delta);
    mDeltaTime = delta;
    mLastFrameTime = now;
}

void Director::updateStatistics()
{
    if (!mStatsLabel)
        return;
    // False until the window is full; the label keeps its last text meanwhile.
    if (!mStatistics.addFrame(mDeltaTime))
        return;
    FrameStatistics::sFigures figures;
    if (const Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton)
    {
        figures.guiTextureMegabytes = gui->getStat(Tovk::eGuiStat::ImageMemory);
        figures.guiDrawCalls = gui->getStat(Tovk::eGuiStat::DrawCalls);
    }
    figures.textureMegabytes = r3dGetStat(kTextureMemoryStat, true);
    figures.geometryMegabytes = r3dGetStat(kGeometryMemoryStat, true);
    figures.triangles = r3dGetStat(kTriangleStat, true);
    figures.drawCalls = r3dGetStat(kDrawCallStat, true);
    char text[FrameStatistics::kTextSize];
    mStatistics.format(figures, text);
    mStatsLabel->setLocalizedText(text);
    const FrameStatistics::sColour colour =
        FrameStatistics::colourFor(mStatistics.getFramesPerSecond(), mStatistics.getLargestMilliseconds());
    mStatsLabel->setColor(Tovk::sGuiColor3f{colour.r, colour.g, colour.b});
    mStatistics.restart();
}

void Director::submitFrame()
{
    // The frame's draw commands run here, on this thread. Before the engine starts the graphics
    // layer (and after it stops it) there is nothing to submit.
    if (bgfx::getRendererType() != bgfx::RendererType::Null)
        bgfx::frame();
}

void Director::setAnimationInterval(double seconds)
{
    mAnimationInterval = seconds;
    // Restarting the clock here keeps the time before the change out of the next delta.
    mLastFrameTime = Tovk::cTimer::mSingleton ? Tovk::cTimer::getPC() : 0;
    if (Application* application = Application::sharedApplication())
        application->setAnimationInterval(seconds);
}

void Director::pause()
{
    mActivityState = kActivityPaused;
    // A second pause must stop here: with 1/60 saved and 0.25 in force, going on would save 0.25,
    // and resume() would then keep the slow rate.
    if (mPaused)
        return;
    mPauseEvent.raiseNow();
    mSavedAnimationInterval = mAnimationInterval;
    setAnimationInterval(mPausedAnimationInterval);
    mPaused = true;
}

void Director::resume()
{
    mActivityState = kActivityResumed;
    if (!mPaused)
        return;
    // mPaused is still true while the event is raised and changes only after the interval is
    // restored.
    mResumeEvent.raiseNow();
    setAnimationInterval(mSavedAnimationInterval);
    mLastFrameTime = Tovk::cTimer::mSingleton ? Tovk::cTimer::getPC() : 0;
    mPaused = false;
    mDeltaTime = 0.0f;
}

void Director::activityStart()
{
    mActivityState = kActivityStarted;
}

void Director::activityStop()
{
    mActivityState = kActivityStopped;
    if (mPauseGLThreadOnActivityPause)
        pauseGLThreadJNI();
}

void Director::end()
{
    if (Application* application = Application::sharedApplication())
        application->applicationDidEnterBackground();
    std::exit(0);
}

void Director::setOpenGLView(EGLViewProtocol* view)
{
    // Setting the same view again must not reach the delete, which would leave mView dangling.
    // Deleting the shared EGLView also clears its shared pointer, so sharedOpenGLView() builds a
    // new one afterwards.
    if (view == mView)
        return;
    delete mView;
    mView = view;
}

void Director::setPausedAnimationInterval(double seconds)
{
    if (seconds == mPausedAnimationInterval)
        return;
    mPausedAnimationInterval = seconds;
    // The new interval takes effect at once only in the paused activity state; otherwise it waits
    // for a pause() that starts from the running state.
    if (mActivityState == kActivityPaused)
        setAnimationInterval(seconds);
}

void Director::setPauseGLThreadOnActivityPaused(bool pause)
{
    Tovk::cLogger::logInternal(Tovk::eLogSeverity::ImportantInfo, kCategory,
                               "shell::Director::setPauseGLThreadOnActivityPaused(%s)",
                               pause ? "true" : "false");
    if (pause == mPauseGLThreadOnActivityPause)
        return;
    mPauseGLThreadOnActivityPause = pause;
    setPauseGLThreadOnActivityPauseJNI(pause);
}

void Director::setDisplayStats(bool on)
{
    if (!on)
    {
        if (mDisplayStats)
        {
            if (mStatsDock)
                mStatsDock->removeFromParent();
            // Both pointers are dropped together: a null label stops updateStatistics(), and a
            // null dock lets a later call build them anew.
            mStatsDock = nullptr;
            mStatsLabel = nullptr;
            mStatistics.restart();
        }
        mDisplayStats = false;
        return;
    }
    mDisplayStats = true;
    // Before the GUI has a root there is nowhere to put the label; a later call makes it.
    Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton;
    Tovk::cWidget* root = gui ? gui->getRootWidget() : nullptr;
    if (mStatsDock || !root)
        return;
    auto* dock = new Tovk::cDockLayout(Tovk::eDockLayout::Unscaled, Tovk::sGuiVec2{0.0f, 0.0f}, false);
    dock->setStateEnabled(Tovk::eWidgetFlags::NotInTopOrder, true);
    root->addChild(dock, kStatsZOrder);
    Tovk::cFont* font = gui->loadResource<Tovk::cFont>(kStatsFont, false);
    auto* label = new Tovk::cLabel();
    label->setFont(font);
    label->setAnchorPoint(Tovk::sGuiVec2{0.0f, 0.0f});
    label->setPosition(Tovk::sGuiVec2{kStatsLeft, 0.0f});
    label->setOpacity(kStatsOpacity);
    dock->addChild(label, 0);
    mStatsDock = dock;
    mStatsLabel = label;
}

} // namespace shell
