#pragma once

#include "Core/gui/manager/sGuiEvent.h"
#include "Core/object/weak_ptr.h"
#include "Core/state/IBaseState.h"
#include "Game/Screens/Chests/ChestPrizeRoll.h"
#include "Game/World/IPanelDock.h"

namespace Tovk
{
class cButton;
class cDockLayout;
class cWidget;
} // namespace Tovk

class cChestSlotWindow;

/// One row of the chest sheet: where a closed (rows 0..2) or opened (rows 3..5, type + 3) chest's
/// picture lies and where the chest and its badge stand.
struct sChestTile
{
    float x, y;          ///< Tile offset in the sheet, pixels.
    float width, height; ///< Tile size, pixels.
    float dx, dy;        ///< The chest's offset from its place.
    float badgeX, badgeY;
    float extra1, extra2;
};

extern const sChestTile gChestTiles[6];

/// The state "openbox": the opening of one claimed chest over everything. The chest bursts open,
/// then one card per prize flies out and counts its value up from the old holding to the new one, and
/// last an overview of all prizes is shown. The prizes are rolled and saved on entry, before anything
/// is shown. Taps move it on; after the overview it offers the chest slots or pops itself. It is the
/// panel host of the chest slots dialog opened over it, and does nothing for it but that.
class cGSOpenBox : public Tovk::IBaseState, public IPanelDock
{
public:
    static constexpr const char* kName = "openbox";

    // Tags inside the screen.
    static constexpr long long kTagBackdrop = 999;
    static constexpr long long kTagChest = 100;
    static constexpr long long kTagCard = 101;
    static constexpr long long kTagValue = 102;
    static constexpr long long kTagParts = 103;
    static constexpr long long kTagBar = 104;
    static constexpr long long kTagBadge = 105;
    static constexpr long long kTagBadgeNumber = 106;

    static constexpr int kIdle = -1;
    static constexpr float kEntryTapLock = 1.5f;
    static constexpr float kOverviewTapLock = 0.8f;
    static constexpr float kOpenChestAt = 0.5f;
    static constexpr float kFirstCardAt = 1.0f;
    static constexpr float kCardFlight = 0.5f;  ///< Phase 0.
    static constexpr float kCardDetails = 1.2f; ///< Phase 1.
    static constexpr float kCardDone = 2.0f;    ///< Phase 2.

    cGSOpenBox();
    ~cGSOpenBox() override;

    void onEnter(const char* previous, const char* parameter) override;
    void update(float dt) override;
    void onExit(const char* next) override;
    void onOverride(const char*) override {}
    void onResume(const char*) override {}

    const char* getCurrentPanelName() override { return ""; }
    void changePanel(const char*) override {}
    void back() override {}
    void play() override {}
    int getSelectedVehicle() override { return 0; }
    void changeVehicle(int) override {}
    void applyCarTuning(bool) override {}
    void changeWeapon(int) override {}
    void onWeaponUpgraded() override {}
    void setCameraTarget(ePanelCameraTarget::Enum) override {}
    void setTopInfoPanelVisible(bool) override {}

    /// The next step: finishes the running card and shows the next, then the overview, then leaves.
    void nextPhase();
    bool onTouch(Tovk::cWidget* widget, Tovk::sGuiEvent& event);
    void onChestSlotWindowFinished(cChestSlotWindow* window);
    void onFreeUpgradePressed(Tovk::cButton* button);

    Tovk::cDockLayout* getScreen() const { return mScreen.get(); }
    int getPhase() const { return mPhase; }
    float getTapLock() const { return mTapLock; }
    const sChestContents& getPrizesToShow() const { return mPrizes; }

private:
    void openChestTile(float);
    void firstCard(float);
    void buildChest();
    void showPrize(const sChestContents& contents, bool overview);
    void addCardContents(Tovk::cWidget* card, const sChestPrize& prize, bool overview);
    void showCardDetails();
    void showNewHolding();
    void retireCard();
    void leave();
    Tovk::cWidget* chest() const;

    sChestContents mPrizes;   ///< Still to show; a record is emptied once its values are updated.
    float mPhaseTime = 0.0f;  ///< Seconds since the current card phase began.
    int mPhase = kIdle;       ///< kIdle, or the card phase 0..2.
    int mCurrentPrize = 0;    ///< The record on the current card.
    float mTapLock = 0.0f;    ///< Seconds until taps count.
    sChestContents mOverview; ///< The whole roll for the overview; cleared once shown.
    Tovk::weak_ptr<Tovk::cDockLayout> mScreen;
    int mChestType = sChestSlot::Normal;
    bool mLeaving = false; ///< The pop is queued: further taps of the same frame must not pop again.
};
