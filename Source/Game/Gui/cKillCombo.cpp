/*
 * Counts kills against a timer and shows the running combo in two labels that are kept and reused.
 * Each kill refills the timer in addToCounter; update runs it down and calls endCombo once it is
 * spent, which hides the labels, shows the reward and clears the counter. Kills are counted even
 * before create has made the labels.
 */
#include "Game/Gui/cKillCombo.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/audio/cSoundSource.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/object/dyn_cast.h"
#include "Game/Gui/GuiHelpers.h"

using namespace Tovk;

const int gComboRewardCounters[kComboRewardTiers] = {5, 10, 20, 50, 100, 200, 300, 400, 500, 100000};
const char* const gComboRewardNames[kComboRewardTiers] = {
    "GOOD", "AWESOME", "AMAZING", "SUPERB", "MASTER", "EPIC", "MASTER", "GODLIKE", "MONSTROUS!", "CHEAT?"};

namespace
{
constexpr const char* kSmallFont = "fonts/font.fnt";
constexpr const char* kBigFont = "fonts/font_big.fnt";
const sGuiColor3f kComboColour{255.0f / 255.0f, 106.0f / 255.0f, 0.0f};
constexpr float kRightInset = 80.0f;
constexpr float kComboDrop = 120.0f; ///< Below the safe top.
constexpr float kCountDrop = 155.0f;
constexpr float kRewardDrop = 185.0f;

/// The right and top edges of the safe area of the layout that holds the combo.
sGuiVec2 safeTopRight(cWidget* combo)
{
    // Without a dock layout as parent, the combo's own size stands in for the safe area.
    if (auto* layout = dyn_cast<cDockLayout>(combo->getParent()))
        return layout->mSafeAreaMax;
    return combo->getContentSize();
}

cLabel* makeLabel(const char* text, const char* font, const sGuiVec2& position)
{
    auto* label = new cLabel(cLocalizedString(text, FromFLOC), font);
    label->setPosition(position);
    return label;
}
} // namespace

cKillCombo::cKillCombo() = default;

void cKillCombo::create()
{
    const sGuiVec2 corner = safeTopRight(this);
    mComboLabel = makeLabel("COMBO", kSmallFont, {corner.x - kRightInset, corner.y - kComboDrop});
    mCountLabel = makeLabel("", kBigFont, {corner.x - kRightInset, corner.y - kCountDrop});
    for (cLabel* label : {mComboLabel, mCountLabel})
    {
        label->setColor(kComboColour);
        label->setVisible(false);
        addChild(label, 0);
    }
}

void cKillCombo::addToCounter()
{
    mComboTime = kComboSeconds;
    ++mCounter;
    if (mCounter < kShownFrom || !mCountLabel || !mComboLabel)
        return;
    mCountLabel->setVisible(true);
    // The next kill can cut a bounce short, so scale and actions are reset before a new one
    // starts.
    mCountLabel->setScale(1.0f);
    mCountLabel->stopAllActions();
    AnimateBounceScale(mCountLabel, kBounceScale);
    mCountLabel->setText(LocalizedStringPrintf("%d", mCounter));
    mComboLabel->setVisible(true);
}

void cKillCombo::update(float dt)
{
    // Zero means no combo is running; without this return endCombo would run every frame.
    if (mComboTime <= 0.0f)
        return;
    mComboTime -= dt;
    if (mComboTime <= 0.0f)
    {
        mComboTime = 0.0f;
        endCombo();
    }
}

void cKillCombo::endCombo()
{
    if (mComboLabel)
        mComboLabel->setVisible(false);
    if (mCountLabel)
        mCountLabel->setVisible(false);
    if (mCounter >= kShownFrom)
    {
        // The tier, the reward and the best combo all read the counter, so it is cleared last.
        mLastTier = getComboReward();
        const sGuiVec2 corner = safeTopRight(this);
        cLabel* reward = makeLabel("", kBigFont, {corner.x - kRightInset, corner.y - kRewardDrop});
        reward->setText(LocalizedStringPrintf("%s", gComboRewardNames[mLastTier]));
        reward->setScale(kRewardScale);
        addChild(reward, 0);
        AnimateSpriteSpinEffect(reward, 0.0f, kRewardHoldSeconds, true);
        if (cAudioEngine* audio = cAudioEngine::mSingleton)
            if (cSoundSource* sound = audio->playSound2D(kSound, 0))
                sound->setVolume(kSoundVolume);
    }
    if (mCounter > mBestCombo)
        mBestCombo = mCounter;
    mCounter = 0;
}

int cKillCombo::getComboReward() const
{
    // Takes the first tier whose limit is not below the counter: 5 kills give tier 0, 6 give tier
    // 1, and 12 pass over 5 and 10 to stop at 20, tier 2. A counter above the last limit falls
    // back to tier 0.
    for (int tier = 0; tier < kComboRewardTiers; ++tier)
        if (gComboRewardCounters[tier] >= mCounter)
            return tier;
    return 0;
}
