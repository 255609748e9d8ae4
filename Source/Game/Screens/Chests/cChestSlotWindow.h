#pragma once

#include "Core/gui/widgets/cDockLayout.h"
#include "Core/object/cEvent.h"
#include "Core/object/weak_ptr.h"

namespace Tovk
{
class cButton;
} // namespace Tovk

class IPanelDock;
class cNotEnoughGemsWindow;
class cTutorialLayer;

/// The gems it costs to open a chest now that has `seconds` left to unlock; never below 1.
int getRushPrice(int seconds);

/// The modal "CHESTS" dialog over the player's three chest slots: start unlocking a chest, open the
/// unlocking one at once for gems, claim a ready one (which pushes the chest opening state), or go to
/// the chest shop when every slot is empty. Every way out raises mOnFinished first. Lives in the GUI
/// tree from show() until its own fade-out.
class cChestSlotWindow : public Tovk::cDockLayout
{
public:
    // Tags among the dialog's children (the close button is the box's).
    static constexpr long long kTagDimmer = 999;
    static constexpr long long kTagClose = 12;
    static constexpr long long kTagFirstTimer = 2;  ///< Slots 0..2: 2, 3, 4.
    static constexpr long long kTagFirstButton = 5; ///< 5, 6, 7.
    static constexpr long long kTagFirstChest = 8;  ///< 8, 9, 10.
    static constexpr long long kTagBuy = 11;
    static constexpr long long kTagHintText = 13; ///< In the hint layer.

    static constexpr int kControllerBack = 2;
    static constexpr int kUnlockHintFlag = 0x08; ///< Bit of the player's tutorial flags.
    static constexpr float kUpdateSeconds = 0.1f;
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr const char* kNotificationId = "CHEST_OPEN";
    static constexpr const char* kOpenBoxState = "openbox";
    static constexpr const char* kChestShopPanel = "shop_chests";

    cChestSlotWindow(IPanelDock* dock, bool closeForShop);
    ~cChestSlotWindow() override;

    void show();
    void onButtonPressed(Tovk::cButton* button);
    void onNotEnoughGemsWindowFinished(cNotEnoughGemsWindow* window);
    /// Keeps the slots, timers and buttons current; every 0.1 s.
    void update(float dt);

    cTutorialLayer* getHintLayer() const { return mHintLayer.get(); }

    Tovk::cEvent<cChestSlotWindow*> mOnFinished;

private:
    void createChests();
    void updateSlot(int slot);
    void showFirstTimeHint();
    void close();
    void claim(int slot);
    void startUnlocking(int slot);
    void rush(int slot);

    IPanelDock* mDock = nullptr; ///< The opener; outlives the dialog. May be null.
    int mChestCount = 0;         ///< Held chests when the slots were last built.
    bool mHighlighted = false;   ///< The "CLAIM!" highlight has run.
    float mSlotPressLock = 0.0f; ///< Seconds left in which slot buttons ignore presses.
    Tovk::weak_ptr<cTutorialLayer> mHintLayer;
    bool mCloseForShop = false;
};
