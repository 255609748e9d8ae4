#pragma once

#include "Core/object/weak_ptr.h"
#include "Core/state/IBaseState.h"
#include "Game/World/IPanelDock.h"

#include <functional>
#include <memory>
#include <string>

namespace Tovk
{
class cWidget;
} // namespace Tovk

class IPanel;
class cGameWorldBase;

/// The state "base": the scene between drives. It owns the garage world, which shows the player's
/// vehicle and weapon in the camp, the top information bar and one full-screen menu panel at a time,
/// and is the panels' host: they switch by name, go back, start play and change what the garage shows
/// through its IPanelDock. Main thread only.
class cGSBase : public Tovk::IBaseState, public IPanelDock
{
public:
    static constexpr const char* kName = "base";
    static constexpr const char* kLevelFile = "levels/Grimvale/base.lvl";
    static constexpr float kShadowSplit = 34.0f;
    static constexpr float kLightmapRadius = 34.0f;
    static constexpr const char* kFirstPanel = "mainmenu";
    static constexpr int kNoVehicle = -1;

    /// A panel of the dock, made for its host.
    using tPanelFactory = IPanel* (*)(IPanelDock& dock);
    struct sPanelKind
    {
        const char* name;
        tPanelFactory make; ///< Null while the panel's screen is not part of the game.
    };

    /// The base scene's screens outside the panels. Each is filled in by its screen; an empty one
    /// opens nothing, so the scene runs without it.
    struct sScreens
    {
        /// Makes the top information bar for the dock, shown and added to the GUI tree.
        std::function<Tovk::cWidget*(IPanelDock& dock)> makeTopBar;
        /// Shows or hides the top bar's back button.
        std::function<void(Tovk::cWidget* topBar, bool visible)> showTopBarBack;
        /// Opens the chest slots dialog over the scene.
        std::function<void(IPanelDock& dock)> openChestDialog;
        /// Opens the advertising-consent window.
        std::function<void()> openConsentWindow;
        /// Tells the state "game" that its loading window has finished.
        std::function<void(Tovk::IBaseState& game)> gameLoadingFinished;
    };
    static sScreens msScreens;

    /// A vehicle id that the next entry or resumption shows in the garage; kNoVehicle when none.
    static int mGoToGarage;

    cGSBase();
    ~cGSBase() override;
    cGSBase(const cGSBase&) = delete;
    cGSBase& operator=(const cGSBase&) = delete;

    void onEnter(const char* previous, const char* parameter) override;
    void update(float dt) override;
    void onExit(const char* next) override;
    void onOverride(const char* next) override;
    void onResume(const char* previous) override;

    void changePanel(const char* name) override;
    void back() override;
    const char* getCurrentPanelName() override { return mPanelName.c_str(); }
    void play() override;
    int getSelectedVehicle() override { return mSelectedVehicle; }
    void changeVehicle(int vehicleId) override;
    void applyCarTuning(bool full) override;
    void changeWeapon(int weaponId) override;
    void onWeaponUpgraded() override {}
    void setCameraTarget(ePanelCameraTarget::Enum target) override;
    void setTopInfoPanelVisible(bool visible) override;

    /// Opens the gem shop of the base state when it shows a panel.
    static void goToShopGems();

    void onLoadingDeinit() {}
    void onLoadingFinished() {}

    /// The panels by name, in the order of the panel switch; a screen sets its row's factory here.
    static sPanelKind* findPanelKind(const char* name);

    cGameWorldBase* getWorld() const { return mWorld.get(); }
    IPanel* getPanel() const { return mPanel; }
    Tovk::cWidget* getTopBar() const { return mTopBar.get(); }

private:
    void jumpToGarage();
    bool chestDialogDue() const;

    Tovk::weak_ptr<Tovk::cWidget> mTopBar; ///< Owned by the GUI tree; null outside the state.
    std::unique_ptr<cGameWorldBase> mWorld;
    IPanel* mPanel = nullptr; ///< Owned by the GUI tree; null when none.
    std::string mPanelName = kFirstPanel;
    int mSelectedVehicle = 0;
};
