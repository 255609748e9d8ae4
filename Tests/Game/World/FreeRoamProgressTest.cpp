// The free-roam map's completion progress and the maps it unlocks, by percent, by player level and by
// the tier of an owned vehicle.

#include "FreeRoamTestWorld.h"
#include "Support/GameplayWorldRig.h"

#include "Core/gui/widgets/cDockLayout.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Level/cLevel.h"
#include "Game/Level/cNode.h"

#include <gtest/gtest.h>

#include <vector>

using freeroamtest::tWorld;
using testsupport::GameplayWorldRig;

namespace
{

// Maps beside the test ground, each locked at first: by percent of this map's progress (0, 50, 100),
// by player level (3, and 1, which a level unlock never takes) and by vehicle tier.
constexpr const char* kMoreMaps = R"({
    "free":    {"id": 10, "level": "levels/testground.lvl", "unlocktype": "percent", "unlockvalue": 0},
    "half":    {"id": 11, "level": "levels/testground.lvl", "unlocktype": "percent", "unlockvalue": 50},
    "third":   {"id": 12, "level": "levels/testground.lvl", "unlocktype": "level", "unlockvalue": 3},
    "whole":   {"id": 13, "level": "levels/testground.lvl", "unlocktype": "percent", "unlockvalue": 100},
    "tier":    {"id": 14, "level": "levels/testground.lvl", "unlocktype": "vehicletier", "unlockvalue": 2},
    "first":   {"id": 15, "level": "levels/testground.lvl", "unlocktype": "level", "unlockvalue": 1}
})";

struct tProgressRig
{
    tProgressRig() : rig("freeroam-progress")
    {
        rig.writeData("levels/more_maps.json", kMoreMaps);
        rig.gameData->loadMaps("levels/more_maps.json");
        if (!rig.userData->isFreeroamMapUnlocked(GameplayWorldRig::kTestGroundMap))
            rig.userData->unlockFreeroamMap(GameplayWorldRig::kTestGroundMap);
        world = &rig.makeWorldOf<tWorld>();
        world->lockedMaps() = {10, 11, 12, 13, 14, 15};
        // The test ground's own chests, flags and challenges count as found, so that the totals
        // each case sets alone decide the progress.
        for (const Tovk::shared_ptr<cNode>& node : world->getLevel()->getNodes())
        {
            const int uid = int(node->getUid());
            rig.userData->addActorToSet(GameplayWorldRig::kTestGroundMap, uid);
            rig.userData->setChallengeResults(GameplayWorldRig::kTestGroundMap, uid, 1.0f, 1, true);
        }
    }

    GameplayWorldRig rig;
    tWorld* world = nullptr;
};

} // namespace

TEST(FreeRoamProgress, AMapWithNothingToFindHasNoProgressAndUnlocksOnlyTheFreeMapSilently)
{
    tProgressRig r;
    r.world->setTotals(0, 0, 0);
    r.rig.userData->setFreeroamMapProgress(GameplayWorldRig::kTestGroundMap, 77);
    r.world->progressEvent();

    EXPECT_EQ(r.world->mapProgress(), 0);
    EXPECT_EQ(r.rig.userData->getFreeroamMapProgress(GameplayWorldRig::kTestGroundMap), 0);
    EXPECT_TRUE(r.rig.userData->isFreeroamMapUnlocked(10));
    EXPECT_FALSE(r.rig.userData->isFreeroamMapUnlocked(11));
    EXPECT_FALSE(r.rig.userData->isFreeroamMapUnlocked(13));
    EXPECT_FALSE(r.world->mapUnlockPending()); // An unlock value of 0 is no news.
    EXPECT_EQ(r.world->lockedMaps(), (std::vector<int>{11, 12, 13, 14, 15}));
}

TEST(FreeRoamProgress, EverythingFoundUnlocksEveryPercentMapAndAnnouncesTheLastOne)
{
    tProgressRig r;
    // Two chests and a flag on the map, none of them still standing: 1 - 0 / 3 = 100 %.
    r.world->setTotals(2, 1, 0);
    r.world->progressEvent();

    EXPECT_EQ(r.world->mapProgress(), 100);
    EXPECT_EQ(r.rig.userData->getFreeroamMapProgress(GameplayWorldRig::kTestGroundMap), 100);
    for (int id : {10, 11, 13})
        EXPECT_TRUE(r.rig.userData->isFreeroamMapUnlocked(id)) << id;
    EXPECT_TRUE(r.world->mapUnlockPending());
    EXPECT_EQ(r.world->announcedMap(), 13);
    // The others keep their order.
    EXPECT_EQ(r.world->lockedMaps(), (std::vector<int>{12, 14, 15}));
}

TEST(FreeRoamProgress, ADriveFromTheEditorKeepsTheStoredProgress)
{
    tProgressRig r;
    r.world->setTotals(1, 0, 0);
    r.world->setFromEditor(true);
    r.rig.userData->setFreeroamMapProgress(GameplayWorldRig::kTestGroundMap, 12);
    r.world->progressEvent();
    EXPECT_EQ(r.world->mapProgress(), 100);
    EXPECT_EQ(r.rig.userData->getFreeroamMapProgress(GameplayWorldRig::kTestGroundMap), 12);
}

TEST(FreeRoamProgress, ALevelUpInTheDriveUnlocksMapsOfThatLevelFromTwoOn)
{
    tProgressRig r;
    r.world->lockedMaps() = {12, 15};
    const int start = r.rig.userData->getLevel();
    ASSERT_LT(start, 3);
    r.rig.step();
    EXPECT_FALSE(r.rig.userData->isFreeroamMapUnlocked(12));

    while (r.rig.userData->getLevel() < 3)
        r.rig.userData->levelUp();
    r.rig.step(); // The frame's level check sees the new level.
    EXPECT_TRUE(r.rig.userData->isFreeroamMapUnlocked(12));
    EXPECT_EQ(r.world->announcedMap(), 12);
    EXPECT_FALSE(r.rig.userData->isFreeroamMapUnlocked(15));
    EXPECT_EQ(r.world->lockedMaps(), (std::vector<int>{15}));
}

// A map of vehicle tier 2 opens once the player owns a vehicle of tier 1 or more (tier + 1 reaches
// the map's value); a tier-0 car alone keeps it locked.
TEST(FreeRoamProgress, OwningAVehicleOfTheMapsTierUnlocksIt)
{
    tProgressRig r;
    cUserData& progress = *r.rig.userData;
    for (int id : {1, 2, 12, 13})
        ASSERT_LT(progress.getVehicleLevel(id), 0) << "vehicle " << id << " is not owned yet";
    ASSERT_GE(progress.getVehicleLevel(0), 0);
    r.world->checkMapVehicleTierUnlocks();
    EXPECT_FALSE(progress.isFreeroamMapUnlocked(14));

    progress.unlockVehicle(1); // Tier 1.
    ASSERT_GE(progress.getVehicleLevel(1), 0);
    r.world->checkMapVehicleTierUnlocks();
    EXPECT_TRUE(progress.isFreeroamMapUnlocked(14));
    EXPECT_EQ(r.world->announcedMap(), 14);
    EXPECT_EQ(r.world->lockedMaps(), (std::vector<int>{10, 11, 12, 13, 15}));
}

TEST(FreeRoamProgress, PendingAnnouncementsRunInOneFrameAndOnlyTheLastPanelStays)
{
    tProgressRig r;
    r.world->setTotals(0, 0, 0);
    r.world->setPendingAnnouncements(true, true, true, 11);
    r.rig.step();

    Tovk::cWidget* hud = r.rig.hud();
    int panels = 0;
    for (const auto& child : hud->getChildren())
        panels += child.widget->getTag() == cGameWorldFreeRoam::kTagAnnouncement ? 1 : 0;
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(freeroamtest::countText(hud, "map unlocked"), 1);
    for (const char* replaced : {"challenge finished", "chest found", "flag found"})
        EXPECT_EQ(freeroamtest::countText(hud, replaced), 0) << replaced;

    // Nothing is left pending: the next frame adds no panel of its own.
    r.rig.step();
    EXPECT_EQ(freeroamtest::countText(hud, "map unlocked"), 1);
}
