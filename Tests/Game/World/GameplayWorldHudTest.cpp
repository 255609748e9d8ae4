#include "GameplayWorldTestWorld.h"

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cWidget.h"
#include "Game/Screens/cTopInfoPanel.h"
#include "Game/States/IPanel.h"
#include "Game/States/cGSBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using worldtest::tGameplayRig;
using worldtest::tGameplayWorld;

namespace
{

std::vector<std::string> gPanelLog;

/// Panels come with their widget base first or second; the world finds the widget either way.
class tWidgetFirstPanel : public Tovk::cDockLayout, public IPanel
{
public:
    tWidgetFirstPanel(const char* name, const char* back)
        : cDockLayout(Tovk::eDockLayout::FitCenter, {1500, 1000}, true), mName(name), mBack(back)
    {
        gPanelLog.push_back("made " + mName);
        Tovk::cGuiManager::mSingleton->getRootWidget()->addChild(this, 50);
    }
    const char* getOnBackPanelName() override { return mBack; }
    void onBackAction() override { gPanelLog.push_back("back " + mName); }
    void onRemove() override
    {
        gPanelLog.push_back("removed " + mName);
        removeFromParent();
    }

private:
    std::string mName;
    const char* mBack;
};

class tPanelFirstPanel : public IPanel, public Tovk::cDockLayout
{
public:
    explicit tPanelFirstPanel(const char* name)
        : cDockLayout(Tovk::eDockLayout::FitCenter, {1500, 1000}, true), mName(name)
    {
        gPanelLog.push_back("made " + mName);
        Tovk::cGuiManager::mSingleton->getRootWidget()->addChild(this, 50);
    }
    const char* getOnBackPanelName() override { return nullptr; } // A panel may give no name at all.
    void onBackAction() override { gPanelLog.push_back("back " + mName); }
    void onRemove() override
    {
        gPanelLog.push_back("removed " + mName);
        removeFromParent();
    }

private:
    std::string mName;
};

/// "garage" and "credits" (back to the settings) come with the widget first, "settings" with the
/// panel first, while it lives.
struct tTestPanels
{
    tTestPanels()
    {
        gPanelLog.clear();
        cGSBase::findPanelKind("garage")->make = [](IPanelDock&) -> IPanel*
        { return new tWidgetFirstPanel("garage", ""); };
        cGSBase::findPanelKind("credits")->make = [](IPanelDock&) -> IPanel*
        { return new tWidgetFirstPanel("credits", "settings"); };
        cGSBase::findPanelKind("settings")->make = [](IPanelDock&) -> IPanel*
        { return new tPanelFirstPanel("settings"); };
    }
    ~tTestPanels()
    {
        for (const char* name : {"garage", "credits", "settings"})
            cGSBase::findPanelKind(name)->make = nullptr;
    }
};

Tovk::cButton* button(long long tag)
{
    static Tovk::shared_ptr<Tovk::cButton> made;
    made = Tovk::shared_ptr<Tovk::cButton>(new Tovk::cButton());
    made->setTag(tag);
    return made.get();
}

} // namespace

TEST(GameplayPause, OnlyARunningOrStartingDriveThatIsNotPausedPauses)
{
    tGameplayRig rig("hud-pause");
    tGameplayWorld& w = *rig.world;
    struct Case
    {
        int playState;
        bool pauses;
    } cases[] = {{ePlayState::PreStart, true},         {ePlayState::Running, true},
                 {ePlayState::MissionComplete, false}, {ePlayState::MissionFailed, false},
                 {ePlayState::WaitResults, false},     {ePlayState::Garage, false}};
    for (const Case& c : cases)
    {
        w.mPaused = false;
        w.mPlayState = c.playState;
        w.pauseGame(false);
        EXPECT_EQ(w.isPaused(), c.pauses) << c.playState;
    }
}

TEST(GameplayPause, TheMenuComesOnceAndGoesWithTheResume)
{
    tGameplayRig rig("hud-menu");
    tGameplayWorld& w = *rig.world;
    w.mPlayState = ePlayState::Running;
    w.mThrottleId = 4;
    w.pauseGame(true);
    EXPECT_TRUE(w.isPaused());
    Tovk::cWidget* const first = w.mIngameMenu;
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(w.mThrottleId, -1); // The controls let go.

    w.pauseGame(true); // Already paused: no second menu.
    EXPECT_EQ(w.mIngameMenu, first);

    Tovk::shared_ptr<Tovk::cWidget> menu(w.mIngameMenu);
    w.resumeGame();
    EXPECT_FALSE(w.isPaused());
    EXPECT_EQ(w.mIngameMenu, nullptr);
    EXPECT_EQ(menu->getParent(), nullptr);

    w.resumeGame(); // Not paused: nothing.
    EXPECT_FALSE(w.isPaused());

    w.pauseGame(false); // Without the menu.
    EXPECT_TRUE(w.isPaused());
    EXPECT_EQ(w.mIngameMenu, nullptr);
}

TEST(GameplayHudButtons, TheMenuButtonsPauseResumeAndCloseTheMenu)
{
    tGameplayRig rig("hud-buttons");
    tGameplayWorld& w = *rig.world;
    w.mPlayState = ePlayState::Running;
    w.onButtonPressed(button(200));
    EXPECT_TRUE(w.isPaused());
    EXPECT_NE(w.mIngameMenu, nullptr);
    w.onButtonPressed(button(209)); // Closes the menu; the world stays paused.
    EXPECT_EQ(w.mIngameMenu, nullptr);
    EXPECT_TRUE(w.isPaused());
    w.onButtonPressed(button(204));
    EXPECT_FALSE(w.isPaused());
    w.onButtonPressed(button(199)); // Outside the HUD's tags: ignored.
    w.onButtonPressed(button(221));
    EXPECT_FALSE(w.isPaused());
    EXPECT_EQ(w.mIngameMenu, nullptr);
}

TEST(GameplayHudButtons, TheCameraButtonTogglesTheFarChase)
{
    tGameplayRig rig("hud-camera");
    tGameplayWorld& w = *rig.world;
    struct Case
    {
        int from;
        int to;
    } cases[] = {{0, 1}, {1, 0}, {2, 0}, {3, 0}, {5, 0}};
    for (const Case& c : cases)
    {
        w.mCameraMode = c.from;
        w.onButtonPressed(button(210));
        EXPECT_EQ(w.mCameraMode, c.to) << c.from;
    }
}

TEST(GameplayResults, AMissionSuccessEndsARunningDriveOnce)
{
    tGameplayRig rig("hud-results");
    tGameplayWorld& w = *rig.world;
    w.mPlayState = ePlayState::Running;
    w.missionSuccess(0);
    // Success first, then the end of the drive takes over and waits for the results.
    EXPECT_EQ(w.getPreviousPlayState(), ePlayState::MissionComplete);
    EXPECT_EQ(w.getPlayState(), ePlayState::WaitResults);
    w.missionFailed(0); // Too late: the drive already ended.
    EXPECT_EQ(w.getPreviousPlayState(), ePlayState::MissionComplete);
}

TEST(GameplayResults, AMissionFailsOnlyWhileTheDriveRuns)
{
    tGameplayRig rig("hud-results-b");
    tGameplayWorld& w = *rig.world;
    w.mPlayState = ePlayState::PreStart;
    w.missionFailed(0);
    EXPECT_EQ(w.getPlayState(), ePlayState::PreStart);
    w.mPlayState = ePlayState::Running;
    w.missionFailed(0);
    EXPECT_EQ(w.getPreviousPlayState(), ePlayState::MissionFailed);
    EXPECT_EQ(w.getPlayState(), ePlayState::WaitResults);
}

TEST(GameplayPanels, BackWithoutABackPanelResumesTheDrive)
{
    tTestPanels panels;
    tGameplayRig rig("hud-panels");
    tGameplayWorld& w = *rig.world;
    w.mPlayState = ePlayState::Running;
    w.changePanel("garage");
    EXPECT_EQ(w.getPlayState(), ePlayState::Garage);
    EXPECT_EQ(w.mCameraMode, eGameCameraMode::GarageView);
    EXPECT_NE(w.mGarageTopPanel, nullptr);
    EXPECT_FALSE(w.mHudDock->getVisible());
    auto* garage = dynamic_cast<Tovk::cWidget*>(w.mCurrentPanel);
    ASSERT_NE(garage, nullptr);
    for (long long tag : {0, 2, 3}) // Weapons, play and shop.
        EXPECT_NE(garage->getChildByTag(tag), nullptr) << tag;

    w.changePanel("settings");
    w.back(); // The settings give a null back panel.
    EXPECT_EQ(gPanelLog, (std::vector<std::string>{"made garage", "made settings", "removed garage",
                                                   "back settings", "removed settings"}));
    EXPECT_EQ(w.mCurrentPanel, nullptr);
    EXPECT_EQ(w.mGarageTopPanel, nullptr);
    EXPECT_EQ(w.getPlayState(), ePlayState::Running);
    EXPECT_EQ(w.mCameraMode, eGameCameraMode::Chase); // The camera from before the garage.
    EXPECT_TRUE(w.mHudDock->getVisible());
}

TEST(GameplayPanels, BackFollowsTheBackPanelAndAnUnknownNameLeavesNoPanel)
{
    tTestPanels panels;
    tGameplayRig rig("hud-panels-b");
    tGameplayWorld& w = *rig.world;
    w.mPlayState = ePlayState::Garage;
    w.changePanel("credits");
    w.back();
    EXPECT_EQ(gPanelLog,
              (std::vector<std::string>{"made credits", "back credits", "removed credits", "made settings"}));
    EXPECT_NE(w.mCurrentPanel, nullptr);
    EXPECT_EQ(w.getPlayState(), ePlayState::Garage);

    w.changePanel("no such panel");
    EXPECT_EQ(gPanelLog.back(), "removed settings");
    EXPECT_EQ(w.mCurrentPanel, nullptr);
    w.back(); // In the garage without a panel nothing happens.
    EXPECT_EQ(w.getPlayState(), ePlayState::Garage);
}

TEST(GameplayPanels, TheMainMenuOverADriveIsTheGarage)
{
    tTestPanels panels;
    tGameplayRig rig("hud-mainmenu");
    tGameplayWorld& w = *rig.world;
    w.mPlayState = ePlayState::Running;
    w.changePanel("mainmenu"); // Where the garage's way back leads.
    EXPECT_EQ(gPanelLog, (std::vector<std::string>{"made garage"}));
    EXPECT_EQ(w.getPlayState(), ePlayState::Garage);
    auto* garage = dynamic_cast<Tovk::cWidget*>(w.mCurrentPanel);
    ASSERT_NE(garage, nullptr);
    for (long long tag : {0, 2, 3}) // Weapons, play and shop.
        EXPECT_NE(garage->getChildByTag(tag), nullptr) << tag;
}

// A drive can end with its garage open; the garage's top bar, which hangs from the GUI root and whose
// shop and settings buttons ask the world, must go with the world instead of staying pressable.
TEST(GameplayPanels, AWorldThatGoesWithItsGarageOpenTakesTheGaragesTopBarAlong)
{
    tTestPanels panels;
    tGameplayRig rig("hud-garage-gone");
    tGameplayWorld& w = *rig.world;
    w.mPlayState = ePlayState::Running;
    w.changePanel("garage");
    ASSERT_NE(w.mGarageTopPanel, nullptr);
    const Tovk::shared_ptr<Tovk::cWidget> bar(w.mGarageTopPanel);
    ASSERT_NE(bar->getParent(), nullptr);
    rig.rig.deleteWorld();
    EXPECT_EQ(bar->getParent(), nullptr);
}

TEST(GameplayPanels, ALockedVehicleKeepsThePlayerInTheGarage)
{
    tTestPanels panels;
    tGameplayRig rig("hud-locked");
    tGameplayWorld& w = *rig.world;
    w.changePanel("garage");
    w.mCurrentVehicleId = 1; // Not owned.
    w.play();
    EXPECT_EQ(w.getPlayState(), ePlayState::Garage);
    EXPECT_NE(w.mCurrentPanel, nullptr);
}

// The free-roam world restarts as a rescue; the gameplay world's own restart rebuilds the level.
TEST(GameplayRestart, BuildsTheDriveAgainBeforePlay)
{
    tGameplayRig rig("hud-restart");
    tGameplayWorld& w = *rig.world;
    // The first frame brings the level's start marker to life; in the next few the station's guard turret,
    // switched off while no garage is open, leaves the live actors.
    rig.rig.steps(4);
    const std::size_t actors = w.getActors().size();
    w.mPlayState = ePlayState::Running;
    w.pauseGame(true);
    w.mCameraMode = eGameCameraMode::Action;
    w.mYawOffset = 0.6f;
    w.cGameWorldApocalypse::restart();
    EXPECT_FALSE(w.isPaused());
    EXPECT_EQ(w.mIngameMenu, nullptr);
    EXPECT_EQ(w.getPlayState(), ePlayState::PreStart);
    EXPECT_EQ(w.mCameraMode, eGameCameraMode::Chase);
    EXPECT_EQ(w.mYawOffset, 0.0f);
    EXPECT_EQ(w.getKillCount(), 0);
    ASSERT_NE(w.getDrivenVehicle(), nullptr);
    EXPECT_EQ(w.getPlayerVehicles().size(), 1u);
    rig.rig.steps(4);
    EXPECT_EQ(w.getActors().size(), actors); // The level's actors once again, not twice.
}
