#pragma once

#include "Core/gui/widgets/cDockLayout.h"
#include "Core/object/cEvent.h"

#include <cstdint>

/// How a loading window is opened; every mode looks and paces the same.
namespace eLoadingWindowMode
{
enum Enum : int
{
    Default = 0,
};
} // namespace eLoadingWindowMode

/// Covers a change of scene and paces it: mOnDeinit 0.4 s after show() (drop the old scene), mOnLoad
/// four frames later (start the next one), and mOnFinished once the renderer has nothing left to load,
/// when the window fades away. Meanwhile resource loading is held to a budget per frame, so frames
/// keep coming and the indicator keeps turning. While the window is wholly opaque the 3D viewports
/// beneath it clear instead of rendering their scenes, which nobody could see.
class cLoadingWindow : public Tovk::cDockLayout
{
public:
    static constexpr long long kBackgroundTag = 1;
    static constexpr long long kIndicatorTag = 2;
    static constexpr long long kTitleTag = 3;
    static constexpr long long kTextTag = 5;
    static constexpr int kZOrder = 100001;
    static constexpr float kFirstUpdateSeconds = 0.4f;
    static constexpr int kLoadFrame = 4;       ///< The update, counted from 0, that raises mOnLoad.
    static constexpr float kLoadBudget = 0.1f; ///< Seconds of resource loading per frame while waiting.
    static constexpr float kNoLoadBudget = -1.0f;

    cLoadingWindow();
    ~cLoadingWindow() override;

    /// Builds the window, puts it above every screen and starts its updates.
    void show(eLoadingWindowMode::Enum mode);
    /// The scheduled step.
    void update(float dt);

    Tovk::cEvent<> mOnDeinit;
    Tovk::cEvent<> mOnLoad;
    Tovk::cEvent<> mOnFinished;
    int32_t mFrameCount = 0; ///< Updates run so far.
    bool mFinishing = false; ///< The fade-out has started.

    /// Set by every show(); the process's first window appears at once, later ones fade in.
    static inline bool sNeedFade = false;

private:
    void startLoading();
    void finish();
    /// Once the fade-in is over: the window hides everything beneath it.
    void coverScene(float dt);
    void setCoveringScene(bool covering);

    bool mOpaque = false;        ///< The background picture is there to cover the screen.
    bool mCoveringScene = false; ///< The renderer's viewports are told to clear.
};
