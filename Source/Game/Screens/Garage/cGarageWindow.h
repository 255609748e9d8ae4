#pragma once

#include "Core/gui/widgets/cDockLayout.h"
#include "Game/States/IPanel.h"

namespace Tovk
{
class cButton;
class cWidget;
} // namespace Tovk

class IPanelDock;

/// The garage: two breathing arrows page through the player vehicles while the scene shows the one
/// chosen; the info box along the bottom gives its name, tier, level, parts and three stat bars, and a
/// button unlocks it once enough parts are held, raises its level with held parts, or buys the parts
/// missing to the next level with gems. The power-up button tells what the vehicle's power-up does.
/// The in-game menu shows the same panel over the drive. Lives in the GUI tree.
class cGarageWindow : public Tovk::cDockLayout, public IPanel
{
public:
    static constexpr const char* kPanelName = "garage";
    static constexpr const char* kBackPanelName = "mainmenu";

    static constexpr long long kTagNext = 101;
    static constexpr long long kTagPrevious = 102;
    static constexpr long long kTagLock = 103;
    static constexpr long long kTagUpgrade = 105; ///< In the info box.
    static constexpr long long kTagInfoBox = 106; ///< Also the description box of vehicles 12 and 13.
    static constexpr long long kTagPowerup = 107; ///< In the info box.
    static constexpr long long kTagPowerupClose = 108;
    static constexpr long long kTagBackdrop = 999;

    static constexpr int kIndestructibleVehicle = 12;
    static constexpr int kInvulnerableVehicle = 13;
    static constexpr int kTopTier = 9;
    static constexpr int kPanelZ = 50;
    static constexpr int kFadedZ = 6;
    static constexpr float kUpdateSeconds = 0.1f;
    /// Presses of the upgrade button this soon after a purchase are a double tap, not a second order.
    static constexpr float kPurchaseGuardSeconds = 0.5f;

    cGarageWindow(IPanelDock* dock, bool inGame);
    ~cGarageWindow() override;

    /// The panel factory of the panel hosts: in game when the host is not the base scene.
    static IPanel* makePanel(IPanelDock& dock);

    const char* getOnBackPanelName() override { return kBackPanelName; }
    void onRemove() override;

    /// Position of the vehicle among the player vehicles of the game data, or -1.
    static int getVehicleIndex(int vehicleId);

    void onButtonPressed(Tovk::cButton* button);
    /// Rebuilds the lock picture and the info box for the selected vehicle.
    void showUnlockParts();
    /// The arrows' visibility and their badges of upgradable vehicles on each side.
    void updatePrevNextButtons();
    /// Rebuilds when the selected vehicle or its parts changed; every 0.1 s.
    void update(float dt);
    void playLevelupAnim();
    void showPowerupInfoWindow();
    /// The controller's back button leaves the panel.
    bool eventHandler(Tovk::cWidget* widget, Tovk::sGuiEvent& event);

    bool isInGame() const { return mInGame; }
    int getShownState() const { return mShownState; }

private:
    static int shownStateOf(int vehicleId);
    void showDescription(Tovk::cWidget* box, int vehicleId, bool owned, float o);
    void showPartsBar(Tovk::cWidget* box, float barX, int vehicleId, int level);
    void showStats(Tovk::cWidget* box, int vehicleId, int level, float o);
    void showPowerupButton(Tovk::cWidget* box, int vehicleId, float o);
    void upgrade(int vehicleId);
    void tickGuard(float dt);

    IPanelDock* mDock = nullptr; ///< The host, until the panel leaves it.
    int mShownState = 0;         ///< (vehicle id << 24) | parts held, at the last rebuild.
    bool mInGame = false;
    float mPurchaseGuard = 0.0f; ///< Seconds left in which the upgrade button is not taken.
};
