#pragma once

#include "Core/gui/widgets/cDockLayout.h"
#include "Game/States/IPanel.h"

namespace Tovk
{
class cButton;
class cWidget;
} // namespace Tovk

class IPanelDock;
class cMessageBox;

/// The base scene's first panel: the row of big buttons along the bottom (play, chests, garage,
/// weapons, shop) and the news and more-games buttons at the top left. It keeps its badges current
/// (upgradable vehicles, held chests, unseen news, the opening chest's countdown) and answers the
/// back key with a quit dialog. Lives in the GUI tree; the dock that made it only switches it away.
class cMainMenuWindow : public Tovk::cDockLayout, public IPanel
{
public:
    static constexpr const char* kPanelName = "mainmenu";

    // Tags among the panel's children (or a button's, where noted).
    static constexpr long long kTagPlay = 2;
    static constexpr long long kTagOpenChest = 3;
    static constexpr long long kTagGarage = 4;
    static constexpr long long kTagWeapons = 5;
    static constexpr long long kTagShop = 6;
    static constexpr long long kTagAchievements = 7;    ///< Handled, though no button carries it.
    static constexpr long long kTagChestBadge = 8;      ///< In the open-chest button.
    static constexpr long long kTagChestCount = 9;      ///< In the chest badge.
    static constexpr long long kTagChestCountdown = 10; ///< In the open-chest button.
    static constexpr long long kTagClaimFlare = 12;     ///< In the open-chest button.
    static constexpr long long kTagOurGames = 15;
    static constexpr long long kTagNews = 16;
    static constexpr long long kTagNewsBadge = 17; ///< In the news button.
    static constexpr long long kTagNewsCount = 18; ///< In the news badge.
    static constexpr long long kTagGpPopup = 19;   ///< On the GUI root.
    static constexpr int kActionChestClaim = 11;   ///< Action tag of the open-chest button's pulse.

    static constexpr float kUpdateSeconds = 0.1f;
    static constexpr int kPanelZ = 50;
    static constexpr int kFadedZ = 6;
    static constexpr float kFadeOutSeconds = 0.3f;
    static constexpr int kFirstFreeRoamMap = 4;
    static constexpr int kWelcomeShownFlag = 0x80; ///< Bit of the player's tutorial flags.
    static constexpr int kExitYes = 2;
    static constexpr int kExitNo = 0;
    static constexpr int kMaxBadgeCount = 9;

    explicit cMainMenuWindow(IPanelDock* dock);
    ~cMainMenuWindow() override;

    /// The panel factory of the base scene's dock.
    static IPanel* makePanel(IPanelDock& dock);

    void onRemove() override;

    void onButtonPressed(Tovk::cButton* button);
    /// Badges and the chest countdown; every 0.1 s while the panel lives.
    void update(float dt);
    /// The back key and the controller's back button open the quit dialog.
    bool eventHandler(Tovk::cWidget* widget, Tovk::sGuiEvent& event);
    void onExitDialogFinished(cMessageBox* box);
    /// Closes the tag-19 popup on a touch outside the widget; every event is taken.
    bool eventGpHandler(Tovk::cWidget* widget, Tovk::sGuiEvent& event);
    void closeGPSettings();

    IPanelDock* getDock() const { return mDock; }
    int getLastNewsCount() const { return mLastNewsCount; }

private:
    void createBottomRow();
    void pulsePlay(Tovk::cWidget* play);
    void addGarageBadge(Tovk::cWidget* garage);
    void addChestWidgets(Tovk::cWidget* openChest);
    void createNewsButtons(float topBarHeight);
    void showWelcome();
    void openQuitDialog();
    void updateNewsBadge();
    void updateChestCountdown();
    void updateHeldChests();
    void startClaimPulse(Tovk::cWidget* openChest);
    void stopClaimPulse(Tovk::cWidget* openChest);

    int mLastNewsCount = 0;      ///< Unseen news shown at the previous update.
    IPanelDock* mDock = nullptr; ///< The host, until the panel leaves it.
};
