#pragma once

#include "Core/gui/widgets/cWidget.h"

namespace Tovk
{
class cLabel;
} // namespace Tovk

constexpr int kComboRewardTiers = 10;
/// The highest kill count of each reward tier.
extern const int gComboRewardCounters[kComboRewardTiers];
/// The name shown when a combo of the tier ends.
extern const char* const gComboRewardNames[kComboRewardTiers];

/// A kill-combo counter for the HUD: kills within 2.5 s of each other make a combo, shown from the
/// fifth kill on; when the combo ends its reward name spins in.
class cKillCombo : public Tovk::cWidget
{
public:
    static constexpr float kComboSeconds = 2.5f;
    static constexpr int kShownFrom = 5; ///< Kills before the combo shows and earns a reward.
    static constexpr float kBounceScale = 1.6f;
    static constexpr float kRewardScale = 0.8f;
    static constexpr float kRewardHoldSeconds = 1.5f;
    static constexpr float kSoundVolume = 0.4f;
    static constexpr const char* kSound = "sounds/combo.wav";

    cKillCombo();

    /// The "COMBO" and count labels, hidden until a combo shows; placed from the safe area of the
    /// layout that holds the combo, so it is called once the combo is in that layout.
    void create();
    /// One kill: restarts the combo's time.
    void addToCounter();
    /// Ends the combo when its time runs out.
    void update(float dt);
    /// The tier of the running counter.
    int getComboReward() const;

    Tovk::cLabel* getComboLabel() const { return mComboLabel; }
    Tovk::cLabel* getCountLabel() const { return mCountLabel; }
    int getCounter() const { return mCounter; }
    int getBestCombo() const { return mBestCombo; }
    float getComboTime() const { return mComboTime; }
    int getLastTier() const { return mLastTier; }

private:
    void endCombo();

    Tovk::cLabel* mComboLabel = nullptr; ///< Children, placed from the parent layout's safe area.
    Tovk::cLabel* mCountLabel = nullptr;
    int mCounter = 0;        ///< Kills in the running combo.
    int mBestCombo = 0;      ///< The longest combo so far.
    float mComboTime = 0.0f; ///< s before the combo ends.
    int mLastTier = 0;       ///< Reward tier of the last combo.
};
