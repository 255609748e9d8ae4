#pragma once

#include "Core/object/weak_ptr.h"
#include "Core/state/IBaseState.h"

#include <memory>

namespace Tovk
{
class cButton;
class cRenderNodeCamera;
class cViewport3D;
class cWidget;
} // namespace Tovk

class cMessageBox;

/// The state "splash": finishes the game's start-up over its first frames. It opens the data archive,
/// shows the splash screen and the focus cursor, measures the fill rate once to choose the level of
/// detail, creates the game's managers and registers the game's classes, waits for a cloud load of the
/// progress while one can still arrive, and then changes to "base". Main thread only.
class cGSSplash : public Tovk::IBaseState
{
public:
    static constexpr const char* kName = "splash";
    static constexpr const char* kArchive = "data.tpk";
    static constexpr const char* kAtlas = "images/atlas.json";
    static constexpr const char* kGuiMaterial = "default.gmt";
    static constexpr const char* kPicture = "images/splash/splash.jpg";
    static constexpr const char* kWidePicture = "images/splash/splash_wide.jpg";
    static constexpr const char* kFont = "fonts/font_luckiest.fnt";
    static constexpr const char* kButtonSound = "sounds/button.wav";
    static constexpr const char* kBenchmarkPipeline = "benchmark.pipeline";
    static constexpr const char* kPrecacheShader = "vdyn.shader";
    static constexpr const char* kAdPlaceholderId = "dusktrail-placeholder";
    static constexpr const char* kKeyAutoDetail = "AutoDetail";

    static constexpr float kDesignWidth = 960.0f;
    static constexpr float kDesignHeight = 640.0f;
    static constexpr int kLayoutZ = 100;
    static constexpr int kCursorZ = 16777216; ///< Above every screen.
    static constexpr long long kBackdropTag = 2;
    static constexpr long long kPictureTag = 1;
    static constexpr float kBackdropScale = 1000.0f;
    static constexpr float kWideAspect = 1.55f; ///< Wider than this takes the wide picture.
    static constexpr float kPictureOverscan = 1.001f;
    static constexpr float kButtonVolume = 0.4f;

    static constexpr int kBenchmarkFrames = 30; ///< Entries of the frame-time table.
    static constexpr int kBenchmarkFirstKept = 5;
    static constexpr int kBenchmarkKept = 20;
    static constexpr float kBenchmarkLoad = 500.0f; ///< Fill-screens drawn over the kept frames.
    static constexpr unsigned kBenchmarkCameraFlags = 14;
    static constexpr int kStartupFrame = 3;

    static constexpr float kSyncCheckSeconds = 10.0f;
    static constexpr int kSyncCancelButton = 10;

    cGSSplash();
    ~cGSSplash() override;
    cGSSplash(const cGSSplash&) = delete;
    cGSSplash& operator=(const cGSSplash&) = delete;

    void onEnter(const char* previous, const char* parameter) override;
    void update(float dt) override;
    void onExit(const char* next) override;
    void onOverride(const char* next) override;
    void onResume(const char* previous) override;

    void ShowSplash();
    void preCacheResources();
    void startSync();
    void startGame();
    void pollThreadSchedule(float dt);
    void cancelSyncing(cMessageBox* box);
    void OnButtonPressedGlobal(Tovk::cButton* button);

    /// The picture that covers a screen of that width over height.
    static const char* pictureForAspect(float aspect);
    /// Fill-screens per second of a frame-time table (seconds): it is sorted in place, and the
    /// kBenchmarkKept entries from kBenchmarkFirstKept on are summed.
    static float benchmarkRate(float (&frameTimes)[kBenchmarkFrames]);
    /// 3 above 1400 fill-screens per second, 2 above 1100, 1 above 800, else 0.
    static int detailForBenchmark(float rate);
    /// The lightmapper's shadow strength at a level of detail, clamped to 0..3.
    static float shadowStrengthForDetail(int levelOfDetail);

    /// Frame times of the benchmark, seconds; entry 0 is never written.
    static float msBenchmarkFrameTimes[kBenchmarkFrames];

    Tovk::cWidget* getSplashLayout() const { return mSplashLayout; }
    int getFrameCounter() const { return mFrameCounter; }
    bool isSplashShown() const { return mSplashShown; }
    float getSyncElapsed() const { return mSyncElapsed; }
    float getNextSyncCheck() const { return mNextSyncCheck; }
    cMessageBox* getSyncBox() const { return mSyncBox.get(); }

private:
    void benchmarkStep(int frame, float dt);
    void finishBenchmark();
    void runStartup();
    void createManagers();
    void registerClasses();
    void createBridges();
    void finishSync();

    Tovk::cWidget* mSplashLayout = nullptr; ///< Owned by the GUI tree.
    int mFrameCounter = 0;
    bool mSplashShown = false;
    float mSyncElapsed = 0.0f;                ///< Seconds in the cloud-sync wait.
    float mNextSyncCheck = kSyncCheckSeconds; ///< Wait time at which the wait next acts.
    Tovk::weak_ptr<cMessageBox> mSyncBox;     ///< Owned by the GUI tree while shown.
};
