// The free-roam world's side of a challenge: entering a portal and the two start phases, the
// challenge's actors found through the level's script links, the checkpoint chain, winning, losing
// and aborting with the world back to normal each time, and the entries the world refuses.

#include "ChallengeTestWorld.h"

#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/vehicle/BulletVehicle.h"
#include "Game/Actors/Base/cActorVirtualObject.h"
#include "Game/Actors/Markers/cActorCheckPoint.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Data/cMissionManager.h"
#include "Game/Data/cUserData.h"
#include "Game/Level/cResourceProject.h"
#include "Game/World/cGameWorldFreeRoamGui.h"
#include "Game/World/ePlayState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace challengetest;
using Tovk::vec3;

namespace
{

constexpr float kStep = 0.125f; ///< A binary fraction, so that the delays land on their marks.
constexpr int kPortal = 10;
constexpr int kOtherPortal = 20;

const char* const kTemplates = R"({
    "test": {
        "GameModePortal": {"class": "cActorVirtualObject"},
        "thing": {"class": "cActorVirtualObject"},
        "checkPoint": {"class": "cActorCheckPoint"},
        "carPos": {"class": "cActorSpecialPoint", "Type": 0},
        "walker": {
            "class": "cActorZombie",
            "RenderModelFilename": "models/Enemies/Zombies/zombie_basic.r3d",
            "PhysicsFilename": "models/zombies/walker.xml",
            "AnimFile": "models/Enemies/Zombies/zombie_basic.clips.json",
            "Targetable": 1,
            "Health": 100
        }
    }
})";

/// The first widget under `root` whose text is `text`.
Tovk::cWidget* findText(Tovk::cWidget* root, const std::string& text)
{
    if (!root)
        return nullptr;
    if (textOf(root) == text)
        return root;
    for (const auto& child : root->getChildren())
        if (Tovk::cWidget* found = findText(child.widget.get(), text))
            return found;
    return nullptr;
}

sChallengeData challenge(int mode, int portal = kPortal)
{
    return sChallengeData{mode, portal, 0, 5, 0, 0.0f, 0.0f};
}

class ChallengeFlow : public testing::Test
{
protected:
    void SetUp() override
    {
        gLog = sModeLog();
        rig = std::make_unique<testsupport::GameplayWorldRig>("challengeflow");
        rig->writeData("levels/nodes.json", kTemplates);
        rig->project.reset();
        rig->project = std::make_unique<cResourceProject>("levels/");
    }
    void TearDown() override
    {
        rig.reset();
        gBuildLevel = nullptr;
    }

    tWorld& make(std::function<void(cLevel&)> build)
    {
        gBuildLevel = std::move(build);
        return rig->makeWorldOf<tWorld>();
    }
    /// A portal with a car position and a walker linked to it, far from the start.
    tWorld& makeArena()
    {
        tWorld& world = make(
            [](cLevel& level)
            {
                cNode_Actor* portal = addNode(level, "GameModePortal", kPortal, vec3(30, 0, 30));
                cNode_Actor* car = addNode(level, "carPos", 11, vec3(40, 1, 30));
                cNode_Actor* walker = addNode(level, "walker", 12, vec3(-50, 0, -50));
                link(level, car, portal, 100);
                link(level, walker, portal, 101);
            });
        world.setVirtualizationOn(false);
        return world;
    }
    /// Frames until the world has made the mode; false after 2 s without one.
    bool startChallenge(tWorld& world, int mode = eMapGameMode::Survival)
    {
        world.enterPortal(challenge(mode));
        for (int i = 0; i < 16 && !world.getRunningChallenge(); ++i)
            rig->step(kStep);
        return world.getRunningChallenge() != nullptr;
    }
    void runToEnd(tWorld& world)
    {
        for (int i = 0; i < 80 && world.getRunningChallenge(); ++i)
            rig->step(kStep);
    }
    /// No mode, no challenge actors, no challenge HUD, the car free and armed.
    void expectBackToNormal(tWorld& world)
    {
        EXPECT_EQ(world.getRunningChallenge(), nullptr);
        EXPECT_FALSE(world.isChallengeStarting());
        EXPECT_EQ(world.progressPanel(), nullptr);
        EXPECT_TRUE(world.challengeUids().empty());
        EXPECT_EQ(countText(rig->hud(), "GO"), 0);
        cActorVehicle* car = world.getPlayerVehicle(0);
        ASSERT_NE(car, nullptr);
        ASSERT_NE(car->getPhysicsVehicle(), nullptr);
        EXPECT_FALSE(car->getPhysicsVehicle()->mStopped);
        EXPECT_TRUE(car->isWeaponEnabled());
    }

    std::unique_ptr<testsupport::GameplayWorldRig> rig;
};

} // namespace

TEST_F(ChallengeFlow, EntryBrakesAtHalfASecondAndMakesTheModeWithItsHudAtThreeQuarters)
{
    tWorld& world = makeArena();
    cUserData& progress = *rig->userData;
    const int map = progress.getCurrentMap();
    ASSERT_EQ(progress.getChallengeAttemptCount(map, kPortal), cUserData::kMaxChallengeAttempts);
    cActorVehicle* car = world.getPlayerVehicle(0);
    ASSERT_NE(car, nullptr);

    world.enterPortal(challenge(eMapGameMode::Survival));
    EXPECT_TRUE(world.isChallengeStarting());
    EXPECT_EQ(world.getPendingChallenge().mPortalId, kPortal);
    // In frames of 1/16 s, which the world takes whole: a schedule fires once its time is past.
    constexpr float kShortStep = 0.0625f;
    rig->steps(12, kShortStep); // 0.75 s
    EXPECT_EQ(world.getRunningChallenge(), nullptr);
    rig->step(kShortStep);
    ASSERT_NE(world.mode(), nullptr);
    EXPECT_EQ(gLog.made, 1);
    EXPECT_FALSE(world.isChallengeStarting());

    // The challenge's start is counted in the progress.
    EXPECT_EQ(progress.getChallengeAttemptCount(map, kPortal), cUserData::kMaxChallengeAttempts - 1);
    // The abort control, the mode's name with its description, and the held car on its position.
    ASSERT_NE(world.progressPanel(), nullptr);
    EXPECT_NE(world.progressPanel()->getChildByTag(cGameWorldFreeRoam::kTagChallengeInner), nullptr);
    EXPECT_NE(world.progressPanel()->getChildByTagRec(cGameWorldFreeRoam::kTagAbortButton), nullptr);
    EXPECT_EQ(countText(world.progressPanel(), "TAP TO"), 1);
    EXPECT_EQ(countText(world.progressPanel(), "ABORT"), 1);
    Tovk::cWidget* intro = rig->hud()->getChildByTag(cGameWorldFreeRoam::kTagChallengeIntro);
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(countText(intro, "SURVIVAL"), 1);
    EXPECT_EQ(countText(intro, "DRIVE AROUND"), 1);
    EXPECT_TRUE(car->getPhysicsVehicle()->mStopped);
    EXPECT_FALSE(car->isWeaponEnabled());
    EXPECT_NEAR(car->getPosition().x, 40.0f, 0.01f);
    EXPECT_NEAR(car->getPosition().z, 30.0f, 0.01f);

    // The intro slides away by itself: up in 0.5 s, 4.4 s on screen, down in 0.3 s.
    rig->steps(40, kStep); // 5 s
    EXPECT_NE(rig->hud()->getChildByTag(cGameWorldFreeRoam::kTagChallengeIntro), nullptr);
    rig->steps(3, kStep); // 5.375 s, past the 5.2 s
    EXPECT_EQ(rig->hud()->getChildByTag(cGameWorldFreeRoam::kTagChallengeIntro), nullptr);
}

TEST_F(ChallengeFlow, ThePortalsRefuseAModeWithoutAClassAndASecondEntryBeforeTheFirstStarts)
{
    tWorld& world = makeArena();
    for (int mode : {0, int(eMapGameMode::NoMode), 10, -1})
    {
        world.enterPortal(challenge(mode));
        EXPECT_FALSE(world.isChallengeStarting()) << mode;
        rig->steps(8, kStep);
        EXPECT_EQ(world.getRunningChallenge(), nullptr) << mode;
    }
    EXPECT_EQ(gLog.made, 0);

    // A second portal entered in the same window makes no second mode; the first one's record stands.
    world.enterPortal(challenge(eMapGameMode::Rampage));
    rig->steps(2, kStep);
    world.enterPortal(challenge(eMapGameMode::Survival, kOtherPortal));
    rig->steps(12, kStep);
    ASSERT_NE(world.mode(), nullptr);
    EXPECT_EQ(gLog.made, 1);
    EXPECT_EQ(world.mode()->getGameMode(), eMapGameMode::Rampage);
    EXPECT_EQ(world.mode()->getChallengeId(), kPortal);
    // And one while a challenge runs is ignored.
    world.enterPortal(challenge(eMapGameMode::Survival, kOtherPortal));
    EXPECT_FALSE(world.isChallengeStarting());
}

TEST_F(ChallengeFlow, TheChallengesActorsAreTheNodesWithAPathOfLinksToThePortal)
{
    tWorld& world = make(
        [](cLevel& level)
        {
            cNode_Actor* portal = addNode(level, "GameModePortal", kPortal, vec3(0, 0, 0));
            cNode_Actor* other = addNode(level, "GameModePortal", kOtherPortal, vec3(10, 0, 0));
            cNode_Actor* direct = addNode(level, "thing", 1, vec3(1, 0, 0));
            cNode_Actor* second = addNode(level, "thing", 2, vec3(2, 0, 0));
            cNode_Actor* viaPortal = addNode(level, "thing", 3, vec3(3, 0, 0));
            cNode_Actor* elsewhere = addNode(level, "thing", 4, vec3(4, 0, 0));
            addNode(level, "thing", 5, vec3(5, 0, 0));
            cNode_Actor* never = addNode(level, "thing", 6, vec3(6, 0, 0), {{"SpawnChance", "0"}});
            cNode_Actor* always = addNode(level, "thing", 7, vec3(7, 0, 0), {{"SpawnChance", "100"}});
            link(level, direct, portal, 100);
            link(level, second, direct, 101);
            link(level, viaPortal, other, 102);
            link(level, other, portal, 103);
            link(level, elsewhere, other, 104);
            link(level, never, portal, 105);
            link(level, always, portal, 106);
        });
    // Linked through the other portal, 3 and 4 belong to this one's challenge; 5 has no links at all.
    for (int run = 0; run < 3; ++run)
    {
        world.createGMNodes(kPortal);
        std::vector<int> uids = world.challengeUids();
        std::sort(uids.begin(), uids.end());
        EXPECT_EQ(uids, (std::vector<int>{1, 2, 3, 4, 7})) << run;
        auto* node = static_cast<cNode_Actor*>(world.level()->getNodeByIndex(2));
        EXPECT_STREQ(node->getPropertyValue("PortalID", ""), "10");
        world.clearGMNodes();
        EXPECT_TRUE(world.challengeUids().empty());
        rig->step(kStep);
    }
    // The other portal's challenge holds what reaches it, this portal's nodes included.
    world.createGMNodes(kOtherPortal);
    std::vector<int> uids = world.challengeUids();
    std::sort(uids.begin(), uids.end());
    EXPECT_EQ(uids, (std::vector<int>{1, 2, 3, 4, 7}));
}

TEST_F(ChallengeFlow, TheCheckpointChainRunsFromThePortalAndNeverBack)
{
    // portal - A, then the loop A - B - C - A, and a branch A - D that comes after B in A's links.
    tWorld& world = make(
        [](cLevel& level)
        {
            cNode_Actor* portal = addNode(level, "GameModePortal", kPortal, vec3(0, 0, 0));
            cNode_Actor* a = addNode(level, "checkPoint", 1, vec3(10, 0, 0));
            cNode_Actor* b = addNode(level, "checkPoint", 2, vec3(20, 0, 0));
            cNode_Actor* c = addNode(level, "checkPoint", 3, vec3(30, 0, 0));
            cNode_Actor* d = addNode(level, "checkPoint", 4, vec3(40, 0, 0));
            link(level, a, portal, 100);
            link(level, a, b, 101);
            link(level, a, d, 102);
            link(level, b, c, 103);
            link(level, c, a, 104);
        });
    world.createGMNodes(kPortal);
    auto next = [&](int index)
    {
        auto* node = static_cast<cNode_Actor*>(world.level()->getNodeByIndex(index));
        auto* checkPoint = dynamic_cast<cActorCheckPoint*>(node->getActor());
        return checkPoint ? checkPoint->getNextWaypointUID() : -100;
    };
    // B is not sent back to A, nor C to B; A keeps B over D, and C's way on to A ends the chain.
    EXPECT_EQ(next(1), 2);
    EXPECT_EQ(next(2), 3);
    EXPECT_EQ(next(3), 1);
    EXPECT_EQ(next(4), Tovk::cActorRef::kNone);
}

TEST_F(ChallengeFlow, AWonChallengeEndsFourSecondsLaterAndTheWorldIsBackToNormal)
{
    tWorld& world = makeArena();
    ASSERT_TRUE(startChallenge(world));
    EXPECT_EQ(world.challengeUids().size(), 2u);
    rig->steps(33, kStep); // past the countdown
    ASSERT_EQ(world.mode()->getState(), cComponentGameMode::StateRunning);

    world.mode()->outcome = eOutcome::Win;
    rig->step(kStep);
    EXPECT_EQ(gLog.completions, 1);
    EXPECT_TRUE(world.challengeAnnounced());
    EXPECT_EQ(world.progressPanel(), nullptr); // the results take its place
    EXPECT_EQ(world.popupAmount(), 5);
    rig->steps(31, kStep); // 3.875 s after the win
    ASSERT_NE(world.getRunningChallenge(), nullptr);
    EXPECT_FALSE(world.getRunningChallenge()->isFinished());
    rig->step(kStep); // 4 s: the challenge ends, and its mode goes with the next frame
    ASSERT_NE(world.getRunningChallenge(), nullptr);
    EXPECT_TRUE(world.getRunningChallenge()->isFinished());
    EXPECT_TRUE(world.challengeUids().empty());
    rig->step(kStep);
    EXPECT_EQ(world.getRunningChallenge(), nullptr);
    EXPECT_EQ(gLog.finishes, 1);
    // The walker was killed with the challenge, telling the mode while it still ran.
    EXPECT_EQ(gLog.zombieDeaths, 1);
    expectBackToNormal(world);
    // The results panel stays until it is claimed.
    EXPECT_NE(rig->hud()->getChildByTagRec(cComponentGameMode::kTagClaimButton), nullptr);
}

TEST_F(ChallengeFlow, TheChallengesZombiesStayPassiveThroughTheCountdownAndWakeWhenItRuns)
{
    tWorld& world = makeArena();
    ASSERT_TRUE(startChallenge(world));
    auto* walker = dynamic_cast<cActorZombie*>(world.getActorByUID(12));
    ASSERT_NE(walker, nullptr);
    // In play, so that only the countdown holds the walker.
    world.setPlayState(ePlayState::Running);
    rig->step(kStep);
    ASSERT_EQ(world.mode()->getState(), cComponentGameMode::StateCountdown);
    EXPECT_TRUE(walker->isPassive());
    rig->steps(33, kStep);
    ASSERT_EQ(world.mode()->getState(), cComponentGameMode::StateRunning);
    rig->step(kStep);
    EXPECT_FALSE(walker->isPassive());
}

TEST_F(ChallengeFlow, ALostChallengeEndsTwoSecondsLaterWithoutResults)
{
    tWorld& world = makeArena();
    ASSERT_TRUE(startChallenge(world));
    rig->steps(33, kStep);
    world.mode()->outcome = eOutcome::Lose;
    rig->step(kStep);
    EXPECT_EQ(world.mode()->getResult(), cComponentGameMode::ResultFailed);
    rig->steps(16, kStep);
    ASSERT_NE(world.getRunningChallenge(), nullptr);
    EXPECT_TRUE(world.getRunningChallenge()->isFinished());
    rig->step(kStep);
    EXPECT_EQ(world.getRunningChallenge(), nullptr);
    EXPECT_EQ(gLog.completions, 0);
    EXPECT_FALSE(world.challengeAnnounced());
    EXPECT_EQ(rig->hud()->getChildByTagRec(cComponentGameMode::kTagClaimButton), nullptr);
    expectBackToNormal(world);
}

TEST_F(ChallengeFlow, AbortingFailsARunningChallengeAndOnlyClearsAnEndedOne)
{
    // When the player quits, at each point of the challenge: the pause menu's abort or leaving the drive.
    struct Case
    {
        const char* name;
        int framesAfterStart;
        eOutcome outcome;
        bool exit;
        int completions;
    } cases[] = {
        {"abort in the countdown", 8, eOutcome::None, false, 0},
        {"abort while running", 40, eOutcome::None, false, 0},
        {"abort after the win", 40, eOutcome::Win, false, 1},
        {"abort after the loss", 40, eOutcome::Lose, false, 0},
        {"exit in the countdown", 8, eOutcome::None, true, 0},
    };
    for (const Case& c : cases)
    {
        if (&c != cases)
        {
            TearDown();
            SetUp();
        }
        tWorld& world = makeArena();
        ASSERT_TRUE(startChallenge(world)) << c.name;
        rig->steps(c.framesAfterStart, kStep);
        world.mode()->outcome = c.outcome;
        rig->step(kStep);
        const int finishesBefore = gLog.finishes;
        const int resultBefore = world.mode()->getResult();
        if (c.exit)
            world.handleExit();
        else
            world.restart();
        cComponentGameMode* mode = world.getRunningChallenge();
        ASSERT_NE(mode, nullptr) << c.name; // deleted on the next frame
        EXPECT_TRUE(mode->isFinished()) << c.name;
        if (resultBefore == cComponentGameMode::ResultUndecided)
            EXPECT_EQ(gLog.finishes, finishesBefore + 1) << c.name;
        else
            EXPECT_EQ(gLog.finishes, finishesBefore) << c.name;
        EXPECT_EQ(mode->getResult(), resultBefore) << c.name;
        rig->steps(40, kStep);
        EXPECT_EQ(gLog.completions, c.completions) << c.name;
        EXPECT_EQ(gLog.zombieDeaths, 1) << c.name;
        expectBackToNormal(world);
    }
}

TEST_F(ChallengeFlow, AnAbortBeforeTheModeExistsCancelsTheStart)
{
    tWorld& world = makeArena();
    world.enterPortal(challenge(eMapGameMode::Survival));
    rig->steps(2, kStep);
    world.restart(); // with no mode yet, the pause menu's button rescues the car
    rig->steps(16, kStep);
    EXPECT_EQ(gLog.made, 0);
    EXPECT_EQ(world.getRunningChallenge(), nullptr);
    EXPECT_FALSE(world.isChallengeStarting());
    // The portals take the next entry.
    world.enterPortal(challenge(eMapGameMode::Survival));
    EXPECT_TRUE(world.isChallengeStarting());
}

TEST_F(ChallengeFlow, AWreckDuringTheChallengeLosesItOnce)
{
    tWorld& world = makeArena();
    ASSERT_TRUE(startChallenge(world));
    rig->steps(33, kStep);
    world.gameEnded();
    world.gameEnded();
    EXPECT_EQ(gLog.finishes, 1);
    EXPECT_EQ(world.mode()->getResult(), cComponentGameMode::ResultFailed);
    EXPECT_FLOAT_EQ(world.mode()->getFinishingDelay(), 2.0f);
}

TEST_F(ChallengeFlow, TheResultsPanelComesASecondAfterTheWinAndItsClaimPaysOnce)
{
    tWorld& world = makeArena();
    cUserData& progress = *rig->userData;
    Tovk::cWidget* dock = rig->hud();
    ASSERT_TRUE(startChallenge(world));
    rig->steps(33, kStep);
    world.mode()->outcome = eOutcome::Win;
    rig->step(kStep);
    EXPECT_EQ(world.popupAmount(), 5);
    EXPECT_FLOAT_EQ(world.mode()->getResultsDelay(), 1.0f);
    rig->steps(7, kStep);
    EXPECT_EQ(dock->getChildByTagRec(cComponentGameMode::kTagClaimButton), nullptr);
    rig->step(kStep);
    EXPECT_NE(dock->getChildByTag(cComponentGameMode::kTagResultsDialog), nullptr);
    EXPECT_NE(dock->getChildByTag(cComponentGameMode::kTagResultsCover), nullptr);
    EXPECT_NE(dock->getChildByTag(cComponentGameMode::kTagResultsHeader), nullptr);
    EXPECT_EQ(countText(dock, "CHALLENGE COMPLETED!"), 1);
    EXPECT_EQ(countText(dock, "Reward \x01"
                              "5 "),
              1);
    auto* claim = dynamic_cast<Tovk::cButton*>(dock->getChildByTagRec(cComponentGameMode::kTagClaimButton));
    ASSERT_NE(claim, nullptr);
    EXPECT_EQ(claim->getLocalizedText(), "CLAIM");

    // Claimed after the challenge has ended: the panel outlives its mode.
    rig->steps(30, kStep);
    ASSERT_EQ(world.getRunningChallenge(), nullptr);
    const int gemsBefore = progress.getCurrency(eCurrencyType::Gems);
    world.onButtonPressed(claim);
    EXPECT_EQ(dock->getChildByTag(cComponentGameMode::kTagResultsDialog), nullptr);
    EXPECT_EQ(dock->getChildByTag(cComponentGameMode::kTagResultsCover), nullptr);
    EXPECT_EQ(dock->getChildByTag(cComponentGameMode::kTagResultsHeader), nullptr);
    EXPECT_EQ(dock->getChildByTag(cComponentGameMode::kTagRewardLabel), nullptr);
    EXPECT_EQ(world.popupAmount(), 0);
    // A second press that still arrives (a queued touch, a key) finds nothing left to pay.
    auto* late = new Tovk::cButton();
    dock->addChild(late, 0, cComponentGameMode::kTagClaimButton);
    world.onButtonPressed(late);
    rig->steps(40, kStep);
    EXPECT_EQ(progress.getCurrency(eCurrencyType::Gems), gemsBefore + 5);
}

TEST_F(ChallengeFlow, AChallengeZombieAwayOutOfSightIsTakenAwayWithItsChallenge)
{
    tWorld& world = makeArena();
    world.setVirtualizationOn(true);
    ASSERT_TRUE(startChallenge(world));
    auto virtualWalker = [&]
    {
        for (const sVirtualActor& entry : world.getVirtualActors())
            if (entry.mActive && entry.mActor && entry.mActor->getUID() == 12)
                return true;
        return false;
    };
    for (int i = 0; i < 40 && !virtualWalker(); ++i)
        rig->step(kStep);
    ASSERT_TRUE(virtualWalker()); // far from the car, out of the view
    world.restart();
    rig->steps(4, kStep);
    // Nobody sees it die out there: it goes, rather than coming back after its challenge.
    EXPECT_FALSE(virtualWalker());
    EXPECT_EQ(gLog.zombieDeaths, 0);
    expectBackToNormal(world);
}

TEST_F(ChallengeFlow, AMissionSpotFillsTheFirstFreeSlotAndTheHudPaysADoneMissionByItsKind)
{
    tWorld& world = makeArena();
    cMissionManager& missions = *cMissionManager::mSingleton;
    missions.setupMissions(); // as the game's start does
    cUserData& progress = *rig->userData;
    Tovk::cWidget* hud = rig->hud();
    for (int slot = 0; slot < cMissionManager::kSlotCount; ++slot)
        missions.closeMission(slot);
    rig->step(kStep);

    // Each spot takes the first free slot and says what it pays; with none free it says so and refuses.
    for (int slot = 0; slot < cMissionManager::kSlotCount; ++slot)
    {
        EXPECT_TRUE(world.missionSpot(nullptr)) << slot;
        const cMission* mission = missions.getMission(slot);
        ASSERT_NE(mission, nullptr) << slot;
        const char* words[] = {"XP", "GEM", "POWERUP", "CHEST"};
        const std::string reward =
            "REWARD " + std::to_string(mission->mRewardCount) + " " + words[mission->mRewardKind];
        EXPECT_NE(findText(hud, reward), nullptr) << slot;
    }
    EXPECT_NE(findText(hud, "NEW MISSION"), nullptr);
    EXPECT_EQ(findText(hud, "NO MORE SLOTS"), nullptr);
    EXPECT_FALSE(world.missionSpot(nullptr));
    EXPECT_NE(findText(hud, "NO MORE SLOTS"), nullptr);

    // One line per slot, 36 apart below the top, each starting 40 in from the left edge.
    rig->step(kStep);
    const FreeRoamGui::sEdges edges = FreeRoamGui::edges(hud);
    for (int slot = 0; slot < cMissionManager::kSlotCount; ++slot)
    {
        const cMission& mission = *missions.getMission(slot);
        Tovk::cWidget* line =
            findText(hud, cMissionManager::getMissionText(mission.mType, mission.mGoal - mission.mProgress));
        ASSERT_NE(line, nullptr) << slot;
        EXPECT_FLOAT_EQ(line->getPosition().y, edges.top - 20.0f - 36.0f * slot) << slot;
        EXPECT_FLOAT_EQ(line->getPosition().x - line->getContentSize().x * 0.5f, edges.left + 40.0f) << slot;
    }

    // A done mission is paid at once by its kind and its slot closed; the next spot fills that slot.
    struct Case
    {
        int kind;
        const char* text;
        int xp;
        int gems;
        int chests;
    } cases[] = {
        {eMissionReward::Experience, "REWARD 7 XP", 7, 0, 0},
        {eMissionReward::Gems, "REWARD 7 GEM", 0, 7, 0},
        {eMissionReward::Chest, "REWARD 7 CHEST", 0, 0, 1},
    };
    for (const Case& c : cases)
    {
        cMission& mission = *missions.getMission(1);
        mission.mRewardKind = c.kind;
        mission.mRewardCount = 7;
        mission.mProgress = mission.mGoal;
        mission.mCompleted = true;
        const int xp = progress.getCurrency(eCurrencyType::Experience);
        const int gems = progress.getCurrency(eCurrencyType::Gems);
        const int chests = progress.getChestCount(true);
        rig->step(kStep);
        EXPECT_EQ(missions.getMission(1), nullptr) << c.text;
        EXPECT_NE(findText(hud, "MISSION COMPLETE"), nullptr) << c.text;
        EXPECT_NE(findText(hud, c.text), nullptr) << c.text;
        EXPECT_EQ(progress.getCurrency(eCurrencyType::Experience), xp + c.xp) << c.text;
        EXPECT_EQ(progress.getCurrency(eCurrencyType::Gems), gems + c.gems) << c.text;
        EXPECT_EQ(progress.getChestCount(true), chests + c.chests) << c.text;
        EXPECT_TRUE(world.missionSpot(nullptr)) << c.text;
        EXPECT_NE(missions.getMission(1), nullptr) << c.text;
        rig->steps(32, kStep); // the notes fade away after 3 s
        EXPECT_EQ(findText(hud, c.text), nullptr) << c.text;
    }
}

TEST_F(ChallengeFlow, ActorsMadeDuringTheChallengeJoinItNumberedFromTheModeAndGoWithIt)
{
    tWorld& world = makeArena();
    auto* early = new cActorVirtualObject();
    world.addActor(early);
    world.addGMNode(early, true); // no challenge yet: it joins with its own number
    EXPECT_EQ(early->getUID(), 0);
    world.clearGMNodes();

    ASSERT_TRUE(startChallenge(world));
    const size_t fromLevel = world.challengeUids().size();
    auto* first = new cActorVirtualObject();
    auto* second = new cActorVirtualObject();
    auto* kept = new cActorVirtualObject();
    kept->setUID(5);
    for (cActorVirtualObject* actor : {first, second, kept})
        world.addActor(actor);
    world.addGMNode(first, true);
    world.addGMNode(second, true);
    world.addGMNode(kept, false);
    EXPECT_EQ(first->getUID(), 99999);
    EXPECT_EQ(second->getUID(), 100000);
    EXPECT_EQ(kept->getUID(), 5);
    EXPECT_EQ(world.challengeUids().size(), fromLevel + 3);
    world.deleteGMNode(100000);
    std::vector<int> uids = world.challengeUids();
    EXPECT_EQ(std::count(uids.begin(), uids.end(), 100000), 0);
    EXPECT_EQ(uids.size(), fromLevel + 2);

    // A mode's own widget goes into the progress panel's inner box under its tag.
    auto* counter = new Tovk::cWidget();
    world.addComponentToChallengeGUI(counter, 44);
    Tovk::cWidget* inner = world.progressPanel()->getChildByTag(cGameWorldFreeRoam::kTagChallengeInner);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getChildByTag(44), counter);

    // Ending the challenge takes the joined actors with it, but not the one taken off its list.
    world.restart();
    rig->steps(4, kStep);
    const auto alive = [&](const Tovk::cActor* actor)
    {
        for (const auto& entry : world.getActors())
            if (entry.get() == actor)
                return true;
        return false;
    };
    EXPECT_FALSE(alive(first));
    EXPECT_FALSE(alive(kept));
    EXPECT_TRUE(alive(second));
    expectBackToNormal(world);
}
