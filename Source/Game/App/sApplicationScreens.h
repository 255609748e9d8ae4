#pragma once

#include <functional>

namespace Tovk
{
class IBaseState;
} // namespace Tovk

/// What the application opens that belongs to the game's screens: the rate window, the claim dialog
/// of a rewarded video and the paused drive it resumes afterwards. The screens fill these in when
/// they start; an empty one opens nothing, so until then the rate prompts open no window and the reward
/// of a rewarded video stays pending for the claim dialog.
struct sApplicationScreens
{
    std::function<void()> openRateWindow;
    /// Opens the claim dialog for the reward kind and its two parameters; when it finishes the dialog
    /// calls cApplication::onClaimVideoRewardDialogFinished.
    std::function<void(int reward, int first, int second)> openClaimDialog;
    /// Resumes the paused drive of the registered state "game".
    std::function<void(Tovk::IBaseState& game)> resumeGame;
};
