#include "Core/shell/Director.h"
#include "Core/engine/cTimer.h"
#include "Core/shell/EGLView.h"
#include "Core/shell/FrameStatistics.h"
#include "Platform/PlatformClock.h"
#include "ShellFixture.h"
#include "Support/JavaVm.h"

#include <gtest/gtest.h>

#include <cstring>

using shell::Director;
using shelltest::ShellTest;

namespace
{

constexpr const char* kRendererClass = "com/velmoragames/shell/ShellRenderer";
constexpr long long kNanosecondsPerSecond = 1000000000LL;

int gPauses = 0;
int gResumes = 0;
void countPause()
{
    ++gPauses;
}
void countResume()
{
    ++gResumes;
}

class DirectorTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        platform::PlatformClock::startStepping();
        director()->setDeltaTimeSmoothing(false);
        drawFrame(); // starts the measurement at the stepped clock's time
        application().steps.clear();
    }
    void TearDown() override { director()->resume(); }

    static Director* director() { return Director::sharedDirector(); }
    /// One frame as the launcher draws it: through the Java view and the renderer's native.
    void drawFrame() { EXPECT_TRUE(callViewBoolean("onDrawFrame", "()Z")); }
    void stepAndDraw(double seconds)
    {
        platform::PlatformClock::advance(static_cast<long long>(seconds * kNanosecondsPerSecond));
        drawFrame();
    }
    double javaInterval() { return callStaticDouble(kRendererClass, "getAnimationInterval", "()D"); }

    Tovk::cTimer mTimer;
};

TEST_F(DirectorTest, StallIsCutToAFifthOfASecond)
{
    stepAndDraw(1.0);
    ASSERT_EQ(application().steps.size(), 1u);
    EXPECT_FLOAT_EQ(application().steps[0], 0.2f);
    EXPECT_FLOAT_EQ(mTimer.getDeltaTime(), 0.2f);
    // The raw delta is what was measured, before the cut.
    EXPECT_FLOAT_EQ(mTimer.getRawDeltaTime(), 1.0f);
}

TEST_F(DirectorTest, SmoothingAveragesTheLastThreeClampedFrames)
{
    director()->setDeltaTimeSmoothing(true);
    stepAndDraw(0.016);
    stepAndDraw(0.016);
    stepAndDraw(1.0);
    ASSERT_EQ(application().steps.size(), 3u);
    EXPECT_FLOAT_EQ(application().steps[2], (0.016f + 0.016f + 0.2f) * 0.33333f);
    EXPECT_FLOAT_EQ(mTimer.getRawDeltaTime(), 1.0f);
}

TEST_F(DirectorTest, ClockGoingBackGivesZero)
{
    stepAndDraw(0.5);
    platform::PlatformClock::advance(-kNanosecondsPerSecond);
    drawFrame();
    ASSERT_EQ(application().steps.size(), 2u);
    EXPECT_EQ(application().steps[1], 0.0f);
}

TEST_F(DirectorTest, PauseAndResumeAskJavaForTheirIntervals)
{
    gPauses = 0;
    gResumes = 0;
    const Tovk::cEvent<>::tDelegate onPause(&countPause);
    const Tovk::cEvent<>::tDelegate onResume(&countResume);
    director()->getPauseEvent().addNonManagedHandler(onPause);
    director()->getResumeEvent().addNonManagedHandler(onResume);

    director()->pause();
    EXPECT_DOUBLE_EQ(javaInterval(), 0.25);
    // A second pause raises nothing and keeps the interval saved by the first.
    director()->pause();
    EXPECT_EQ(gPauses, 1);
    EXPECT_EQ(director()->getActivityState(), Director::kActivityPaused);

    stepAndDraw(0.25);
    director()->resume();
    EXPECT_DOUBLE_EQ(javaInterval(), 1.0 / 60.0);
    EXPECT_EQ(gResumes, 1);
    EXPECT_EQ(director()->getDeltaTime(), 0.0f);
    EXPECT_EQ(director()->getActivityState(), Director::kActivityResumed);

    // The first frame after the resume measures from the resume, not from before the pause.
    stepAndDraw(0.01);
    EXPECT_FLOAT_EQ(application().steps.back(), 0.01f);

    director()->resume(); // not paused: only the state
    EXPECT_EQ(gResumes, 1);
    director()->getPauseEvent().removeHandler(onPause);
    director()->getResumeEvent().removeHandler(onResume);
}

TEST_F(DirectorTest, LifeCycleNativesFollowTheActivity)
{
    const int background = application().backgroundCalls;
    const int foreground = application().foregroundCalls;
    callActivity("onStart", "()V");
    EXPECT_EQ(director()->getActivityState(), Director::kActivityStarted);
    callActivity("onPause", "()V");
    EXPECT_EQ(application().backgroundCalls, background + 1);
    callActivity("onResume", "()V");
    EXPECT_EQ(application().foregroundCalls, foreground + 1);

    // Stopping pauses the Java GL thread: no frames until the view resumes.
    callActivity("onStop", "()V");
    EXPECT_EQ(director()->getActivityState(), Director::kActivityStopped);
    EXPECT_TRUE(callViewBoolean("isGLThreadPaused", "()Z"));
    EXPECT_FALSE(callViewBoolean("onDrawFrame", "()Z"));
    callActivity("onResume", "()V");
    EXPECT_TRUE(callViewBoolean("onDrawFrame", "()Z"));
}

TEST_F(DirectorTest, GLThreadStaysUpWhenTheSettingSaysSo)
{
    director()->setPauseGLThreadOnActivityPaused(false);
    EXPECT_FALSE(callViewBoolean("isPauseGLThreadOnActivityPause", "()Z"));
    callActivity("onStop", "()V");
    EXPECT_FALSE(callViewBoolean("isGLThreadPaused", "()Z"));
    director()->setPauseGLThreadOnActivityPaused(true);
    EXPECT_TRUE(callViewBoolean("isPauseGLThreadOnActivityPause", "()Z"));
    callActivity("onResume", "()V");
}

TEST_F(DirectorTest, PausedIntervalChangeAppliesAtOnceWhilePaused)
{
    director()->setPausedAnimationInterval(0.5);
    EXPECT_DOUBLE_EQ(javaInterval(), 1.0 / 60.0); // running: kept for the next pause
    director()->pause();
    EXPECT_DOUBLE_EQ(javaInterval(), 0.5);
    director()->setPausedAnimationInterval(0.25);
    EXPECT_DOUBLE_EQ(javaInterval(), 0.25);
    director()->resume();
    EXPECT_DOUBLE_EQ(javaInterval(), 1.0 / 60.0);
}

TEST_F(DirectorTest, NextDeltaTimeZeroSkipsOneFrame)
{
    director()->setNextDeltaTimeZero(true);
    stepAndDraw(0.1);
    stepAndDraw(0.1);
    ASSERT_EQ(application().steps.size(), 2u);
    EXPECT_EQ(application().steps[0], 0.0f);
    EXPECT_FLOAT_EQ(application().steps[1], 0.1f);
}

TEST_F(DirectorTest, ResumeBeforeAViewExistsDoesNothing)
{
    director()->setOpenGLView(nullptr);
    const int foreground = application().foregroundCalls;
    callActivity("onResume", "()V");
    EXPECT_EQ(application().foregroundCalls, foreground);

    shell::EGLView* view = shell::EGLView::sharedOpenGLView();
    view->setFrameSize(shelltest::kFrameWidth, shelltest::kFrameHeight);
    director()->setOpenGLView(view);
    callActivity("onResume", "()V");
    EXPECT_EQ(application().foregroundCalls, foreground + 1);
}

TEST(FrameStatistics, ColourWarnsOfSlowFrames)
{
    struct Case
    {
        float fps;
        float largestMs;
        float g;
        float b;
    };
    const Case cases[] = {
        {60.0f, 16.0f, 1.0f, 1.0f}, // white
        {57.9f, 15.0f, 1.0f, 0.2f}, // yellow: rate
        {60.0f, 21.0f, 1.0f, 0.2f}, // yellow: one long frame
        {60.0f, 41.0f, 0.3f, 0.3f}, // red: one very long frame
        {27.9f, 10.0f, 0.3f, 0.3f}, // red: rate
    };
    for (const Case& c : cases)
    {
        const shell::FrameStatistics::sColour colour = shell::FrameStatistics::colourFor(c.fps, c.largestMs);
        EXPECT_EQ(colour.r, 1.0f);
        EXPECT_EQ(colour.g, c.g) << c.fps << " fps, " << c.largestMs << " ms";
        EXPECT_EQ(colour.b, c.b) << c.fps << " fps, " << c.largestMs << " ms";
    }
}

TEST(FrameStatistics, ReportsEveryHalfSecond)
{
    shell::FrameStatistics statistics;
    int frames = 0;
    // 1/64 s adds up exactly: 32 frames make 0.5 s, the 33rd goes past it.
    while (!statistics.addFrame(0.015625f))
        ++frames;
    EXPECT_EQ(frames + 1, 33);

    shell::FrameStatistics::sFigures figures;
    figures.guiTextureMegabytes = 1.5f;
    figures.guiDrawCalls = 12.0f;
    figures.textureMegabytes = 40.0f;
    figures.geometryMegabytes = 3.5f;
    figures.triangles = 33.0f * 1024.0f * 3.0f + 900.0f; // 3.03K a frame, shown truncated
    figures.drawCalls = 33.0f * 7.0f + 25.0f;            // 7.76 a frame, integer division
    char text[shell::FrameStatistics::kTextSize];
    statistics.format(figures, text);
    EXPECT_STREQ(text, "64.0 fps(avg 15.6ms, max 15.6ms) tex2d:1.5MB call2d:12 tex3d:40.0MB geom3d:3.5MB "
                       "tris3d:3K call3d:7");

    statistics.restart();
    EXPECT_FALSE(statistics.addFrame(0.015625f));
    EXPECT_EQ(statistics.getFrameCount(), 1);
}

} // namespace
