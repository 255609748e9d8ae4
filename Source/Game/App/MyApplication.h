#pragma once

#include "Core/shell/Application.h"

#include <memory>

namespace Tovk
{
class cConfig;
class cGameEngine;
} // namespace Tovk

/// The game's application object as the shell sees it. Until the game's cApplication exists, it
/// stands in for it: it makes the engine object and the settings store, keeps the GUI window in step
/// with the view, drives the engine's frame road each frame, rebuilds the graphics device after a lost
/// context, and clears the frame to a dusk blue, so that a frame is visibly drawn.
class MyApplication : public shell::Application
{
public:
    /// The title shown in the Java loading window while the graphics are rebuilt.
    static constexpr const char* kGameTitle = "Dusktrail Run";
    static constexpr const char* kTag = "game";
    static constexpr double kFrameInterval = 1.0 / 60.0; ///< Seconds.
    /// The engine runs its per-frame tasks (each world's physics) on the job system.
    static constexpr int kEngineFlags = 1;
    /// The colour a running frame starts from: a dark dusk blue, as RGBA bytes.
    static constexpr unsigned kClearColour = 0x0F121FFF;
    /// The graphics view cleared to kClearColour: the first, drawn before the scenes and the GUI.
    static constexpr unsigned char kClearView = 0;

    MyApplication();
    ~MyApplication() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void step(float dt) override;

    /// The GL context was lost: the next frames rebuild the graphics device from phase 0.
    void startGraphicsReset();
    bool isGraphicsResetPending() const { return mResetPending; }
    /// The phase the next reset frame runs.
    int getResetPhase() const { return mResetPhase; }
    /// What the activity answered at start-up.
    void setCloudSyncDisabled(bool disabled) { mCloudSyncDisabled = disabled; }
    bool isCloudSyncDisabled() const { return mCloudSyncDisabled; }
    /// Input records taken off the queue since start-up.
    unsigned getEventCount() const { return mEventCount; }
    Tovk::cGameEngine* getEngine() const { return mEngine.get(); }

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
    void setGuiWindow();
    void pumpEvents();
    void clearFrame();

    std::unique_ptr<Tovk::cGameEngine> mEngine;
    std::unique_ptr<Tovk::cConfig> mConfig;
    bool mResetPending = false;
    int mResetPhase = 0;
    bool mCloudSyncDisabled = false;
    unsigned mEventCount = 0;
    sInsets mWindowInsets; ///< What the GUI window was last given; it starts without insets.
};
