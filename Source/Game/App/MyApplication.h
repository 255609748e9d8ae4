#pragma once

#include "Core/shell/Application.h"

/// The game's application object as the shell sees it. Until the game's cApplication and the
/// engine object exist, it keeps the shell running on its own: each frame it applies the calls
/// posted to the main thread, takes the input records off the director's queue and clears the
/// screen, so that a frame is visibly drawn.
class MyApplication : public shell::Application
{
public:
    /// The title shown in the Java loading window while the graphics are rebuilt.
    static constexpr const char* kGameTitle = "Dusktrail Run";
    static constexpr const char* kTag = "game";
    static constexpr double kFrameInterval = 1.0 / 60.0; ///< Seconds.

    MyApplication();
    ~MyApplication() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void step(float dt) override;

    /// The GL context was lost: the next frames rebuild the graphics device from phase 0.
    void startGraphicsReset();
    bool isGraphicsResetPending() const { return mResetPending; }
    /// What the activity answered at start-up.
    void setCloudSyncDisabled(bool disabled) { mCloudSyncDisabled = disabled; }
    bool isCloudSyncDisabled() const { return mCloudSyncDisabled; }
    /// Input records taken off the queue since start-up.
    unsigned getEventCount() const { return mEventCount; }

private:
    /// Safe-area insets in pixels: left, right, top, bottom.
    struct sInsets
    {
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        float bottom = 0.0f;
        bool operator==(const sInsets&) const = default;
    };

    void stepGraphicsReset();
    /// Follows a changed cutout: the window's insets are compared with the view's once a frame.
    void applySafeAreaInsets();
    void pumpEvents();
    void clearScreen(bool renderingEnabled);

    bool mResetPending = false;
    int mResetPhase = 0;
    bool mCloudSyncDisabled = false;
    unsigned mEventCount = 0;
    sInsets mWindowInsets; ///< What the GUI window was last given; it starts without insets.
};
