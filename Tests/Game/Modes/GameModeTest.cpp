// The game-mode base on the test ground: the countdown and the held car, the reward and its text,
// the HUD elements and the warning blink, the results reported to the progress and kept through a
// save, and a mode whose world is gone.

#include "ChallengeTestWorld.h"

#include "Core/files/cConfig.h"
#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/vehicle/BulletVehicle.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/App/cApplication.h"
#include "Game/App/cGameUserDataServices.h"
#include "Game/Data/cUserData.h"
#include "Game/World/cGameWorldFreeRoamGui.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <string>

using namespace challengetest;
using testsupport::GameplayWorldRig;

namespace
{

constexpr int kPortal = 77;

sChallengeData record(int xp, int gems)
{
    return sChallengeData{eMapGameMode::Survival, kPortal, xp, gems, 1, 0.0f, 0.0f};
}

/// The countdown label's text; empty without one.
std::string countdownText(const cComponentGameMode& mode)
{
    return mode.getCountdownLabel() ? mode.getCountdownLabel()->getText() : "";
}

} // namespace

TEST(GameMode, TheCountdownShowsThreeTwoOneGoAndLetsTheCarGoAtGo)
{
    gLog = sModeLog();
    GameplayWorldRig rig("gamemode-countdown");
    tWorld& world = rig.makeWorldOf<tWorld>();
    cActorVehicle* car = world.getPlayerVehicle(0);
    ASSERT_NE(car, nullptr);
    ASSERT_NE(car->getPhysicsVehicle(), nullptr);

    tMode mode(&world, record(10, 0));
    mode.setup();
    EXPECT_TRUE(car->getPhysicsVehicle()->mStopped);
    EXPECT_FALSE(car->isWeaponEnabled());

    // Frames of 0.5 s from 4.0: the shown value is the countdown truncated, GO below 1.
    struct Mark
    {
        float left;
        const char* shown;
        int value; ///< What the process keeps as the value shown last; a sound plays when it changes.
        bool released;
    } marks[] = {{3.5f, "3", 3, false}, {3.0f, "3", 3, false}, {2.5f, "2", 2, false}, {2.0f, "2", 2, false},
                 {1.5f, "1", 1, false}, {1.0f, "1", 1, false}, {0.5f, "GO", 0, true}};
    for (const Mark& m : marks)
    {
        mode.update(0.5f);
        EXPECT_FLOAT_EQ(mode.getCountdown(), m.left);
        EXPECT_EQ(mode.getState(), cComponentGameMode::StateCountdown) << m.left;
        EXPECT_EQ(countdownText(mode), m.shown) << m.left;
        EXPECT_EQ(cComponentGameMode::mShown321Value, m.value) << m.left;
        EXPECT_EQ(mode.isControlEnabled(), m.released) << m.left;
        EXPECT_EQ(!car->getPhysicsVehicle()->mStopped, m.released) << m.left;
        EXPECT_FALSE(car->isWeaponEnabled()) << m.left;
    }
    // One label, in the middle of the HUD, changed in place.
    EXPECT_EQ(countText(rig.hud(), "GO"), 1);
    EXPECT_EQ(countText(rig.hud(), "1"), 0);

    mode.update(0.5f);
    EXPECT_EQ(mode.getState(), cComponentGameMode::StateRunning);
    EXPECT_FLOAT_EQ(mode.getCountdown(), 0.0f);
    EXPECT_EQ(mode.getCountdownLabel(), nullptr);
    EXPECT_EQ(countText(rig.hud(), "GO"), 0);
    EXPECT_TRUE(car->isWeaponEnabled());
    EXPECT_EQ(gLog.checks, 1); // the running state is checked in the frame that starts it
    mode.update(0.5f);
    EXPECT_EQ(gLog.checks, 2);
    mode.destroy();
}

TEST(GameMode, AModeDestroyedInItsCountdownLetsTheCarGoAndArmsIt)
{
    GameplayWorldRig rig("gamemode-early");
    tWorld& world = rig.makeWorldOf<tWorld>();
    cActorVehicle* car = world.getPlayerVehicle(0);
    ASSERT_NE(car, nullptr);
    tMode mode(&world, record(10, 0));
    mode.setup();
    mode.update(1.0f);
    EXPECT_EQ(countdownText(mode), "3");
    const Tovk::weak_ptr<Tovk::cWidget> label(mode.getCountdownLabel());
    mode.destroy();
    EXPECT_FALSE(car->getPhysicsVehicle()->mStopped);
    EXPECT_TRUE(car->isWeaponEnabled());
    EXPECT_EQ(mode.getCountdownLabel(), nullptr);
    rig.step();
    EXPECT_EQ(label.get(), nullptr);
}

TEST(GameMode, TheRecordGivesTheRewardAndTheRegistryModeItsEmptyState)
{
    GameplayWorldRig rig("gamemode-record");
    tWorld& world = rig.makeWorldOf<tWorld>();
    struct Case
    {
        int xp;
        int gems;
        int reward;
        bool inGems;
        std::string text; ///< The reward font draws 1 as the gem and 2 as the experience glyph.
    } cases[] = {{0, 5, 5, true,
                  "Reward \x01"
                  "5 "},
                 {7, 3, 7, false,
                  "Reward \x02"
                  "7"},
                 {-2, 0, 0, true,
                  "Reward \x01"
                  "0 "}};
    for (const Case& c : cases)
    {
        tMode mode(&world, record(c.xp, c.gems));
        EXPECT_EQ(mode.getReward(), c.reward) << c.xp;
        EXPECT_EQ(mode.isRewardInGems(), c.inGems) << c.xp;
        EXPECT_EQ(mode.rewardText(), c.text) << c.xp;
        EXPECT_EQ(mode.getChallengeId(), kPortal);
        EXPECT_EQ(mode.getDifficulty(), 1);
    }
    tMode mode(&world, record(1, 0));
    EXPECT_EQ(mode.getNextObjectID(), 99999);
    EXPECT_EQ(mode.getNextObjectID(), 100000);
    EXPECT_EQ(mode.getFirstCompletion(), -1);
    EXPECT_FLOAT_EQ(mode.getCountdown(), 4.0f);
    EXPECT_FLOAT_EQ(mode.getResultsDelay(), -1.0f);

    cComponentGameMode empty;
    EXPECT_EQ(empty.getChallengeId(), -1);
    EXPECT_EQ(empty.getReward(), 100);
    EXPECT_FLOAT_EQ(empty.getCountdown(), -1.0f);
    EXPECT_EQ(empty.getNextObjectID(), 0);
    EXPECT_EQ(empty.getDescription(), "PLEASE WRITE DESCRIPTION!");
    EXPECT_TRUE(empty.canDropResources());
    EXPECT_FLOAT_EQ(empty.getZombieSeeRadius(3), -1.0f);

    for (int id = -1; id <= 10; ++id)
        EXPECT_EQ(cComponentGameMode::isPlayableMode(id), id >= 1 && id <= 9 && id != 4) << id;
}

TEST(GameMode, FinishingWithNoDelayFailsEvenAfterASuccessWasSet)
{
    gLog = sModeLog();
    GameplayWorldRig rig("gamemode-finish");
    tWorld& world = rig.makeWorldOf<tWorld>();
    tMode mode(&world, record(10, 0));
    mode.setResult(cComponentGameMode::ResultSuccess);
    mode.finish(0.0f);
    EXPECT_EQ(mode.getResult(), cComponentGameMode::ResultFailed);
    EXPECT_EQ(mode.getState(), cComponentGameMode::StateFinishing);
    EXPECT_EQ(gLog.completions, 0);
    EXPECT_FALSE(world.challengeAnnounced());
    // The next frame ends it, handing it back to the world.
    mode.update(0.1f);
    EXPECT_EQ(mode.getState(), cComponentGameMode::StateDone);
    EXPECT_EQ(mode.getLastState(), cComponentGameMode::StateDone);
    EXPECT_EQ(mode.getLastResult(), cComponentGameMode::ResultFailed);
}

TEST(GameMode, TheHudElementsStandInTheirPlacesAndTheWarningBlinks)
{
    GameplayWorldRig rig("gamemode-hud");
    tWorld& world = rig.makeWorldOf<tWorld>();
    Tovk::cWidget* dock = rig.hud();
    ASSERT_NE(dock, nullptr);
    const FreeRoamGui::sEdges edges = FreeRoamGui::edges(dock);

    tMode mode(&world, record(10, 0));
    mode.createGUIElement(0, Tovk::cLocalizedString("KILLS 0"));
    mode.createGUIElement(1, Tovk::cLocalizedString("TIME 60"));
    mode.createGUIElement(2, Tovk::cLocalizedString("GET BACK!"));
    mode.createGUIElement(3, "images/challenge.png", Tovk::sGuiVec2{300.0f, 400.0f});
    mode.createGUIElement(3, Tovk::cLocalizedString("ignored"));
    ASSERT_NE(mode.getGUIElement(0), nullptr);
    ASSERT_NE(mode.getGUIElement(1), nullptr);
    ASSERT_NE(mode.getGUIElement(2), nullptr);
    ASSERT_NE(mode.getGUIElement(3), nullptr);
    EXPECT_FLOAT_EQ(mode.getGUIElement(0)->getPosition().y, edges.top - 105.0f);
    EXPECT_FLOAT_EQ(mode.getGUIElement(1)->getPosition().y, edges.top - 140.0f);
    EXPECT_FLOAT_EQ(mode.getGUIElement(0)->getPosition().x, 750.0f);
    EXPECT_FLOAT_EQ(mode.getGUIElement(2)->getPosition().y, edges.bottom + 250.0f);
    EXPECT_FLOAT_EQ(mode.getGUIElement(3)->getPosition().x, 300.0f);
    EXPECT_FALSE(mode.getGUIElement(2)->getVisible()); // the warning waits for its time
    EXPECT_EQ(countText(dock, "ignored"), 0);

    mode.updateGUIElement(0, Tovk::cLocalizedString("KILLS 4"));
    EXPECT_EQ(textOf(mode.getGUIElement(0)), "KILLS 4");

    // The warning turns over each time another 0.3 s of its time has passed, and goes when it is up.
    Tovk::cWidget* warning = mode.getGUIElement(2);
    mode.setWarningTime(1.0f);
    const bool shown[] = {false, false, true, true, false, false, false, true};
    for (int frame = 0; frame < 8; ++frame)
    {
        mode.updateGUI(0.125f);
        EXPECT_EQ(warning->getVisible(), shown[frame]) << frame;
    }
    mode.setWarningTime(0.0f);
    mode.updateGUI(0.125f);
    EXPECT_FALSE(warning->getVisible());

    // Hidden for the world's panels, then back after a delay: only the elements the mode made.
    mode.hideIngameGUI();
    EXPECT_FALSE(mode.getGUIElement(0)->getVisible());
    EXPECT_FALSE(mode.getGUIElement(3)->getVisible());
    mode.showIngameGUI(0.5f);
    mode.start();
    mode.update(0.25f);
    EXPECT_FALSE(mode.getGUIElement(0)->getVisible());
    mode.update(0.25f);
    EXPECT_TRUE(mode.getGUIElement(0)->getVisible());
    EXPECT_TRUE(mode.getGUIElement(3)->getVisible());

    mode.hideGUI();
    for (int kind = 0; kind < cComponentGameMode::kElementCount; ++kind)
        EXPECT_EQ(mode.getGUIElement(kind), nullptr) << kind;
    EXPECT_EQ(countText(dock, "KILLS 4") + countText(dock, "TIME 60") + countText(dock, "GET BACK!"), 0);

    // A note that fades away by itself after 2.5 s.
    mode.showInfo("TOO FAR");
    EXPECT_EQ(countText(dock, "TOO FAR"), 1);
    rig.steps(19, 0.125f);
    EXPECT_EQ(countText(dock, "TOO FAR"), 1);
    rig.steps(3, 0.125f);
    EXPECT_EQ(countText(dock, "TOO FAR"), 0);
}

TEST(GameMode, ScoresAndTimesGoToTheProgressAndTheBestSurvivesARestart)
{
    GameplayWorldRig rig("gamemode-best");
    cApplication application; // a better result is saved through it, as the game installs it
    auto config =
        std::make_unique<Tovk::cConfig>(cApplication::kConfigFileName, Tovk::cConfig::getBuildKey());
    cGameUserDataServices services;
    rig.userData->setServices(&services);
    tWorld& world = rig.makeWorldOf<tWorld>();
    const int map = rig.userData->getCurrentMap();
    {
        tMode first(&world, record(10, 0));
        first.sendResultsScore(40);
        EXPECT_EQ(first.getFirstCompletion(), 1);
        first.sendResultsTime(31.5f);
        EXPECT_EQ(first.getFirstCompletion(), 1); // the score alone left the best time unset
    }

    // A new start of the game reads the stored progress, not what lives in memory.
    rig.deleteWorld();
    config = std::make_unique<Tovk::cConfig>(cApplication::kConfigFileName, Tovk::cConfig::getBuildKey());
    ASSERT_TRUE(config->load());
    rig.userData.reset();
    rig.userData = std::make_unique<cUserData>(&services);
    rig.userData->loadFromConfig();
    EXPECT_EQ(rig.userData->getChallengeBestScore(map, kPortal), 40);
    EXPECT_FLOAT_EQ(rig.userData->getChallengeBestTime(map, kPortal), 31.5f);

    tWorld& again = rig.makeWorldOf<tWorld>();
    tMode second(&again, record(10, 0));
    second.sendResultsScore(25);
    EXPECT_EQ(second.getFirstCompletion(), 0);
    second.sendResultsTime(40.0f);
    EXPECT_EQ(second.getFirstCompletion(), 0);
    EXPECT_EQ(rig.userData->getChallengeBestScore(map, kPortal), 40);
    EXPECT_FLOAT_EQ(rig.userData->getChallengeBestTime(map, kPortal), 31.5f);
}

TEST(GameMode, AModeOutlivingItsWorldDoesNothing)
{
    GameplayWorldRig rig("gamemode-noworld");
    tWorld& world = rig.makeWorldOf<tWorld>();
    tMode mode(&world, record(10, 0));
    mode.setup();
    mode.update(1.0f);
    rig.deleteWorld();
    EXPECT_EQ(mode.getWorld(), nullptr);
    mode.update(4.0f);
    EXPECT_EQ(mode.getState(), cComponentGameMode::StateCountdown);
    mode.createGUIElement(0, Tovk::cLocalizedString("X"));
    EXPECT_EQ(mode.getGUIElement(0), nullptr);
    mode.finish(1.0f);
    mode.createResults();
    mode.createResultsGUI();
    mode.sendResultsScore(3);
    EXPECT_EQ(mode.getFirstCompletion(), -1);
    mode.destroy();
}
