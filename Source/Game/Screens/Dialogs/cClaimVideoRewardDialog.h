#pragma once

#include "Core/gui/widgets/cDockLayout.h"
#include "Core/object/cEvent.h"

namespace Tovk
{
class cButton;
class cSprite9Patch;
} // namespace Tovk

/// What a watched rewarded video gives.
namespace eVideoAdReward
{
enum Enum
{
    Gems = 1,
    Powerup = 2,
    Time = 3, ///< Minutes off the opening chest's timer.
    Booster = 4,
};
} // namespace eVideoAdReward

/// Shows the reward of a watched video and grants it on CLAIM: gems fly out one by one (each in the
/// progress as soon as the press is saved), a power-up or a booster is added, or the opening chest's
/// timer is cut. The progress is saved on the press. Modal; removes itself after the press.
class cClaimVideoRewardDialog : public Tovk::cDockLayout
{
public:
    static constexpr long long kTagClaim = 2;
    static constexpr float kGemInterval = 0.25f; ///< Seconds between two flying gems.
    static constexpr float kGemCreditDelay = 1.0f;
    static constexpr float kGemLayerSeconds = 3.0f;

    cClaimVideoRewardDialog(eVideoAdReward::Enum type, int item, int amount);
    ~cClaimVideoRewardDialog() override;

    void show();
    void onButtonPressed(Tovk::cButton* button);

    Tovk::cEvent<cClaimVideoRewardDialog*> mOnFinished;
    Tovk::cSprite9Patch* mDialog = nullptr; ///< The frame; a child of the dialog.
    eVideoAdReward::Enum mRewardType = eVideoAdReward::Gems;
    int mItem = 0;   ///< The power-up or booster.
    int mAmount = 0; ///< Gems, power-ups or minutes.

private:
    void addRewardPicture();
    void flyGems();
    void grant();
    bool mClaimed = false;
};
