#pragma once

#include "Core/object/cEvent.h"
#include "Core/shell/Event.h"
#include "Core/shell/FrameStatistics.h"

#include <vector>

namespace Tovk
{
class cWidget;
class cLabel;
} // namespace Tovk

namespace shell
{

class EGLViewProtocol;

/// The frame driver: measures each frame's time, runs the application's step, submits the frame,
/// follows pause and resume with their frame intervals, and keeps the queue of input records that
/// the natives fill and the application empties once per frame. One instance; main thread only.
class Director
{
public:
    /// Activity states, following the Java callbacks.
    enum eActivityState
    {
        kActivityCreated = 1,
        kActivityStarted = 2,
        kActivityResumed = 3,
        kActivityPaused = 4,
        kActivityStopped = 5,
    };

    static constexpr double kDefaultAnimationInterval = 1.0 / 60.0; ///< Seconds between frames.
    static constexpr double kPausedAnimationInterval = 0.25;        ///< Seconds; while paused.
    static constexpr float kMaxDeltaTime = 0.2f;                    ///< Seconds; longer frames are cut.
    /// The smoothing average's weight: this float, not 1/3.
    static constexpr float kSmoothingWeight = 0.33333f;

    /// The one director, created on first use (with the controller dispatcher).
    static Director* sharedDirector();

    virtual float getDeltaTime() const;

    /// One frame: time, the application's step, statistics, submission.
    void frame();
    void calculateDeltaTime();

    /// Seconds between frames; also asks the Java renderer for that interval.
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return mAnimationInterval; }
    void pause();
    void resume();
    bool isPaused() const { return mPaused; }
    void activityStart();
    void activityStop();
    int getActivityState() const { return mActivityState; }
    /// Sends the application to the background (so that it saves) and ends the process.
    void end();

    /// Takes ownership; a previous view is deleted.
    void setOpenGLView(EGLViewProtocol* view);
    EGLViewProtocol* getOpenGLView() const { return mView; }
    void setDeltaTimeSmoothing(bool on) { mDeltaTimeSmoothing = on; }
    void setNextDeltaTimeZero(bool zero) { mNextDeltaTimeZero = zero; }
    void setPausedAnimationInterval(double seconds);
    void setPauseGLThreadOnActivityPaused(bool pause);
    void setDisplayStats(bool on);
    void setRenderingEnabled(bool enabled) { mRenderingEnabled = enabled; }
    bool isRenderingEnabled() const { return mRenderingEnabled; }

    Tovk::cEvent<>& getPauseEvent() { return mPauseEvent; }
    Tovk::cEvent<>& getResumeEvent() { return mResumeEvent; }

    // Input records (filled by the natives, emptied by the application).
    void appendEvent(const Event& event);
    /// Copies the oldest record out and removes it; false when there is none.
    bool getEvent(Event& event);
    /// type 1 (back) appends key 279 down; other types append nothing.
    void dispatchKeypadMSG(int type);
    /// Appends the bytes as Text records of up to 8 bytes each.
    void dispatchInsertText(const char* text, int length);
    void dispatchDeleteBackward();
    void dispatchKeyboardWillShow();
    void dispatchKeyboardWillHide();

private:
    Director();
    virtual ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    void updateStatistics();
    void submitFrame();

    float mDeltaTime = 0.0f; ///< Seconds; of the current frame.
    EGLViewProtocol* mView = nullptr;
    double mAnimationInterval = kDefaultAnimationInterval;
    double mSavedAnimationInterval = kDefaultAnimationInterval;
    double mPausedAnimationInterval = kPausedAnimationInterval;
    bool mDisplayStats = false;
    Tovk::cWidget* mStatsDock = nullptr; ///< Null until statistics are switched on.
    Tovk::cLabel* mStatsLabel = nullptr;
    FrameStatistics mStatistics;
    long long mLastFrameTime = 0; ///< Performance-counter value of the last frame.
    bool mPaused = false;
    Tovk::cEvent<> mPauseEvent;
    Tovk::cEvent<> mResumeEvent;
    int mActivityState = kActivityCreated;
    bool mPauseGLThreadOnActivityPause = true;
    bool mNextDeltaTimeZero = false;
    bool mDeltaTimeSmoothing = false;
    bool mRenderingEnabled = true;

    /// A queue in a growable array: records are read from mFirstEvent on, and the array is emptied
    /// (keeping its capacity) once all are read, so a running frame allocates nothing.
    std::vector<Event> mEvents;
    size_t mFirstEvent = 0;

    static float msOlderDelta;    ///< Seconds; the clamped delta of two frames ago.
    static float msPreviousDelta; ///< Seconds; the clamped delta of the last frame.
};

} // namespace shell
