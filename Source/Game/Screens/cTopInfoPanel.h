#pragma once

#include "Core/gui/render/cGuiMaterial.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/object/cEvent.h"
#include "Core/object/shared_ptr.h"

#include <cstdint>

namespace Tovk
{
class cButton;
} // namespace Tovk

class IPanelDock;

/// Where a top information panel stands.
namespace eScreenMode
{
enum Enum : int
{
    BaseMenus = 0, ///< Above the base scene's menu panels.
    DriveHud = 1,  ///< Over the drive, part of the HUD.
    GameMenus = 2, ///< Above the in-game menu panels.
};
} // namespace eScreenMode

/// The bar along the top of the screen: the player's level with the experience bar, the gem and chest
/// counts, the timed boosters and, by place, a back, a shop and a settings button. A level-up happens
/// here: when the experience reaches the threshold and a chest slot is free, the panel takes the
/// experience, grants the level's reward chest, raises the threshold, levels the player up and plays
/// the level-up animation; while every chest slot is full it says so with a blinking text.
class cTopInfoPanel : public Tovk::cDockLayout
{
public:
    static constexpr long long kRootTag = 950001;
    // Tags among the panel's children.
    static constexpr long long kTagXpBar = 2;
    static constexpr long long kTagXpText = 3; ///< On the experience bar.
    static constexpr long long kTagBack = 7;
    static constexpr long long kTagShop = 8;
    static constexpr long long kTagGems = 9;
    static constexpr long long kTagChests = 10;
    static constexpr long long kTagSettings = 11;
    static constexpr long long kTagBooster0 = 12;
    static constexpr long long kTagBooster1 = 13;
    static constexpr long long kTagLevel = 14;
    static constexpr long long kTagNextReward = 15;
    static constexpr long long kTagBoosterTimer = 1; ///< In a booster icon.
    static constexpr int kActionHalted = 1;          ///< Action tag of the experience text's blink.

    static constexpr float kUpdateSeconds = 0.1f;
    static constexpr int kChestSlots = 3;
    static constexpr int kFirstThreshold = 150;
    static constexpr int kSecondThreshold = 300;
    static constexpr int kMaxThreshold = 10000;
    static constexpr float kChestFlightSeconds = 0.25f;    ///< The reward chest's last move.
    static constexpr float kHudChestFlightSeconds = 0.75f; ///< The same on the drive's HUD.
    static constexpr float kWeaponShowSeconds = 3.5f;

    cTopInfoPanel(IPanelDock* dock, eScreenMode::Enum mode);
    ~cTopInfoPanel() override;

    void show();
    void hide();
    void setBackVisible(bool visible);
    void setSettingsVisible(bool visible);
    /// The end of the experience bar's filled part in the panel's space, as if the bar stood centred.
    Tovk::sGuiVec2 getXpSliderProgressPos();

    /// Counts, boosters and the level-up animation's clock; every 0.1 s.
    void update(float dt);
    /// The experience bar and its text, and the level-up when it is due.
    void updateProgressBar();
    /// The HUD's picture of the chest the next level grants.
    void updateNextLevelupReward();
    void startLevelUpAnim(float delay, int chestType);
    void stopLevelUpAnim();
    void onButtonPressed(Tovk::cButton* button);

    /// The chest type (0 basic, 1 rare, 2 epic) that reaching `newLevel` grants.
    static int levelUpChestType(int newLevel);
    /// The experience threshold that follows `threshold` after a level-up.
    static int nextXpThreshold(int threshold);

    eScreenMode::Enum getMode() const { return mMode; }
    IPanelDock* getDock() const { return mDock; }
    float getLevelUpTime() const { return mLevelUpTime; }

    Tovk::shared_ptr<Tovk::cGuiMaterial> mGreyMaterial; ///< Drawn on inactive booster icons.
    IPanelDock* mDock = nullptr;                        ///< May be null.
    Tovk::cEvent<cTopInfoPanel*> mOnBack;               ///< After the back button asked the dock to go back.
    int32_t mLastChestCount = 0;                        ///< Filled slots seen by the last updateProgressBar.
    int32_t mGems = 0;                                  ///< On display.
    int32_t mChests = 0;                                ///< On display.
    eScreenMode::Enum mMode = eScreenMode::BaseMenus;
    float mLevelUpTime = 0.0f; ///< s left of the running level-up animation; 0 when none runs.

private:
    void createBackButton(float top);
    void createCounters(float top);
    void createSettingsButton(float right, float top);
    void createLevelAndBar(float top);
    void updateBooster(int item, long long tag);
    void placeBooster(int item, Tovk::cWidget* icon);
    void showHalted(Tovk::cWidget* text);
    void animateBarAndLevel(float y, float seconds);
    float safeLeft() const { return mSafeAreaMin.x; }
    float safeRight() const { return mSafeAreaMax.x; }
    float safeTop() const { return mSafeAreaMax.y; }
};

/// The duration of the last level-up's chest flight, handed to its animation.
extern float chestAnimDelay;
