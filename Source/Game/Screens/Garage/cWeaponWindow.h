#pragma once

#include "Core/gui/widgets/cDockLayout.h"
#include "Game/States/IPanel.h"

namespace Tovk
{
class cButton;
class cWidget;
} // namespace Tovk

class IPanelDock;

/// The weapons panel: two arrows page through the weapons while the scene's camera looks at the weapon
/// stand; the info box gives the weapon's name, level, description and three stat bars, and a button
/// unlocks or upgrades it with gems. The last record of the weapon list is never offered. The in-game
/// menu shows the same panel over the drive. Lives in the GUI tree.
class cWeaponWindow : public Tovk::cDockLayout, public IPanel
{
public:
    static constexpr const char* kPanelName = "weapons";
    static constexpr const char* kBackPanelName = "mainmenu";

    static constexpr long long kTagNext = 101;
    static constexpr long long kTagPrevious = 102;
    static constexpr long long kTagLock = 103;
    static constexpr long long kTagUpgrade = 104; ///< In the info box.
    static constexpr long long kTagInfoBox = 105;

    static constexpr int kPanelZ = 50;
    static constexpr int kFadedZ = 6;
    static constexpr float kLockScale = 0.75f;
    /// Presses of the upgrade button this soon after a purchase are a double tap, not a second order.
    static constexpr float kPurchaseGuardSeconds = 0.5f;

    cWeaponWindow(IPanelDock* dock, int weaponId, bool inGame);
    ~cWeaponWindow() override;

    /// The panel factory of the panel hosts: the weapon on the base scene's stand, or the driven
    /// vehicle's weapon in game.
    static IPanel* makePanel(IPanelDock& dock);

    const char* getOnBackPanelName() override { return kBackPanelName; }
    void onRemove() override;

    void onButtonPressed(Tovk::cButton* button);
    /// Rebuilds the lock picture and the info box for the weapon shown.
    void showPanel();
    void playLevelupAnim();
    /// The controller's back button leaves the panel.
    bool eventHandler(Tovk::cWidget* widget, Tovk::sGuiEvent& event);

    int getWeaponIndex() const { return mWeaponIndex; }
    bool isInGame() const { return mInGame; }

private:
    /// Weapons on offer: every record but the last.
    static int offeredCount();
    void updateArrows();
    void upgrade();
    void tickGuard(float dt);

    IPanelDock* mDock = nullptr; ///< May be null.
    int mWeaponIndex = 0;        ///< In the game data's weapon list.
    bool mInGame = false;
    float mPurchaseGuard = 0.0f; ///< Seconds left in which the upgrade button is not taken.
};
