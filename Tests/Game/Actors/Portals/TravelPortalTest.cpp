// The travel portals between the open maps in the real world of a drive: the TRAVEL panel of the test
// ground's portal to the frozen lake, bought with gems (and not bought with too few), the journey
// there and back through the portal home, the first-time hint and the HUD icon's name.

#include "Game/Actors/Portals/cActorPortal.h"
#include "Game/Actors/Portals/cActorPortalSpot.h"

#include "PanelTaps.h"

#include "Core/gui/widgets/cLabel.h"
#include "Core/object/cClassInfo.h"
#include "Core/object/cProperty.h"
#include "Core/object/cPropertyActorAction.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/sMapData.h"
#include "Game/Screens/Dialogs/cNotEnoughGemsWindow.h"
#include "Game/Screens/cTutorialLayer.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Support/GameplayWorldRig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using paneltest::findText;
using Tovk::vec3;

namespace
{

// Map ids, compared with cActorPortal::getMapId() and the user's current map. A fresh drive begins
// on the test ground.
constexpr int kTestGround = 4;
constexpr int kFrostmere = 5; ///< Unlocked at 20 % of progress, or for 40 gems.
// Still locked in a fresh profile, so the table test below can rewrite its map data and see a
// locked panel each time.
constexpr int kCinderpit = 6;

// Each test gets its own rig, a profile and a running world. Panels are opened either by driving
// the car into a portal or by calling activate() directly, and buttons are pressed with
// paneltest::tap().
class TravelPortal : public testing::Test
{
protected:
    void SetUp() override
    {
        // The rig comes first: its data folder receives the copied level, and the user singleton
        // is read only once it exists.
        rig = std::make_unique<testsupport::GameplayWorldRig>("travel");
        // The rig brings the test ground; the frozen lake's level comes from the same build.
        namespace fs = std::filesystem;
        // rfind with position 0 can match only at the start of the name, so this copies the files
        // whose names begin with "frostmere". They must be in place before a test travels there
        // and calls start() again.
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(DT_BINARY_DIR) / "levels"))
            if (entry.path().filename().string().rfind("frostmere", 0) == 0)
                fs::copy_file(entry.path(), rig->folders->data() / "levels" / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
        user = cUserData::mSingleton;
        ASSERT_NE(user, nullptr);
        start();
    }
    void TearDown() override { rig.reset(); }

    /// A drive on the player's current map.
    void start()
    {
        // The old world goes before the new one is made, so portal, panel and vehicle pointers
        // from before are dead afterwards. A test that calls start() again has to look its portals
        // up anew.
        rig->deleteWorld();
        world = &rig->makeWorld();
        world->setPlayState(ePlayState::Running);
        vehicle = world->getPlayerVehicle(0);
        // Inside SetUp a fatal failure here also keeps the test body from running.
        ASSERT_NE(vehicle, nullptr);
    }

    // The first portal in the world that leads to this map, or null when there is none.
    cActorPortal* portalTo(int map)
    {
        for (const auto& actor : world->getActors())
            if (auto* portal = Tovk::dyn_cast<cActorPortal>(actor.get()))
                if (portal->getMapId() == map)
                    return portal;
        return nullptr;
    }

    /// The car is put down in the portal's green circle, inside the trigger box the level links to it.
    void driveInto(cActorPortal& portal)
    {
        const vec3 at = portal.getPosition();
        // The height comes from the ground under the portal, not from the portal's own y, and 1.5
        // above it keeps the car from starting inside the terrain. The panel is opened by the
        // world during the following steps, not by a call from the test.
        vehicle->setMatrix(vec3(at.x, world->getGroundHeight(at.x, at.z) + 1.5f, at.z),
                           world->getStartOrientation());
        rig->steps(10);
    }

    // Looked up afresh on each call, panel to box to button, so no pointer is kept while the panel
    // changes. Null when the panel is closed.
    Tovk::cWidget* button(cActorPortal& portal)
    {
        Tovk::cWidget* box =
            portal.getPanel() ? portal.getPanel()->getChildByTag(cActorPortal::kTagBox) : nullptr;
        return box ? box->getChildByTag(cActorPortal::kTagButton) : nullptr;
    }

    // The progress text is a sibling of the button in the same box, so the panel must be open.
    std::string progressText(cActorPortal& portal)
    {
        return paneltest::textOf(button(portal)->getParent()->getChildByTag(cActorPortal::kTagProgress));
    }

    // Owns the world that the raw pointers below look into. start() replaces world and vehicle,
    // while user stays the same across drives.
    std::unique_ptr<testsupport::GameplayWorldRig> rig;
    cUserData* user = nullptr;
    cGameWorldFreeRoam* world = nullptr;
    cActorVehicle* vehicle = nullptr;
};

// One button is tapped three times with three outcomes: the gem offer with 39 gems, the purchase
// with 40, and the journey once the map is unlocked.
TEST_F(TravelPortal, ALockedMapIsBoughtWithGemsOnlyWhenThePlayerHasThemThenTravelledTo)
{
    ASSERT_FALSE(user->isFreeroamMapUnlocked(kFrostmere));
    cActorPortal* portal = portalTo(kFrostmere);
    ASSERT_NE(portal, nullptr);
    driveInto(*portal);
    ASSERT_NE(portal->getPanel(), nullptr);
    EXPECT_EQ(portal->getPanel()->getTag(), 888);
    Tovk::cWidget* panel = portal->getPanel();
    // findText compares the whole string, so the colour codes and control characters have to match
    // exactly.
    EXPECT_NE(findText(panel, "BONUS \x02 #FF9A23+10%"), nullptr);
    EXPECT_NE(findText(panel, "DIFFICULTY: #FF6A00MEDIUM"), nullptr);
    EXPECT_NE(findText(panel, "Reach #00D92E20%#FFFFFF progress to unlock for #00D92EFREE."), nullptr);
    EXPECT_EQ(paneltest::textOf(button(*portal)), "Unlock");
    // The literal is split because a hex escape swallows every hex digit after it: "\x0140" would
    // be read as one character code instead of \x01 followed by "40".
    EXPECT_NE(findText(button(*portal), "\x01"
                                        "40"),
              nullptr);
    EXPECT_EQ(progressText(*portal), "LOCKED");
    EXPECT_EQ(portal->getTutorialLayer(), nullptr); // The hint is for a map that can be entered.

    // 39 gems are one short: the shop is offered and nothing is spent.
    user->spendCurrency(eCurrencyType::Gems, user->getCurrency(eCurrencyType::Gems));
    // The balance was just emptied, so it is exactly 39 whatever the profile started with, against
    // a price of 40.
    user->addCurrency(eCurrencyType::Gems, 39, 0.0f);
    paneltest::tap(*rig, button(*portal));
    EXPECT_EQ(user->getCurrency(eCurrencyType::Gems), 39);
    EXPECT_FALSE(user->isFreeroamMapUnlocked(kFrostmere));
    EXPECT_NE(rig->guiRoot(), nullptr);
    // The offer is a direct child of the GUI root, not part of the portal's panel.
    cNotEnoughGemsWindow* offer = nullptr;
    for (const auto& child : Tovk::cGuiManager::mSingleton->getRootWidget()->getChildren())
        if (auto* window = dynamic_cast<cNotEnoughGemsWindow*>(child.widget.get())) // Not a reflected class.
            offer = window;
    ASSERT_NE(offer, nullptr);
    offer->removeFromParent(); // The player closes the offer.
    rig->step();
    EXPECT_EQ(rig->callback.nextLevels, 0);
    // Closing the offer leaves the portal's panel open, so the next tap needs no new drive into
    // the circle.
    ASSERT_NE(portal->getPanel(), nullptr);

    // With one more the map is bought; the panel stays, now to travel.
    user->addCurrency(eCurrencyType::Gems, 1, 0.0f);
    // 39 + 1 = 40 gems, exactly the price, so the balance ends at 0.
    paneltest::tap(*rig, button(*portal));
    EXPECT_EQ(user->getCurrency(eCurrencyType::Gems), 0);
    EXPECT_TRUE(user->isFreeroamMapUnlocked(kFrostmere));
    ASSERT_NE(portal->getPanel(), nullptr);
    EXPECT_EQ(paneltest::textOf(button(*portal)), "TRAVEL");
    EXPECT_EQ(findText(button(*portal), "\x01"
                                        "40"),
              nullptr);
    EXPECT_EQ(progressText(*portal), "progress 0%");
    // Buying does not travel by itself; that takes another tap.
    EXPECT_EQ(rig->callback.nextLevels, 0);
    ASSERT_NE(portal->getOverlay().getNameLabel(), nullptr);

    // The journey shows as one more nextLevels call with the user's current map already switched.
    // The rig only counts the call, and this test loads no new level.
    paneltest::tap(*rig, button(*portal));
    EXPECT_EQ(rig->callback.nextLevels, 1);
    EXPECT_EQ(user->getCurrentMap(), kFrostmere);
}

TEST_F(TravelPortal, AnUnlockedMapLeadsThereAndThePortalHomeLeadsBack)
{
    user->unlockFreeroamMap(kFrostmere);
    cActorPortal* there = portalTo(kFrostmere);
    ASSERT_NE(there, nullptr);
    driveInto(*there);
    ASSERT_NE(there->getPanel(), nullptr);
    EXPECT_EQ(paneltest::textOf(button(*there)), "TRAVEL");
    EXPECT_NE(findText(there->getPanel(), "#00D92EUNLOCKED"), nullptr);
    // The first TRAVEL panel comes with the hint, in slow motion.
    ASSERT_NE(there->getTutorialLayer(), nullptr);
    EXPECT_TRUE(world->isBulletTime());
    // A single tap on TRAVEL both ends the hint with its slow motion and starts the journey.
    paneltest::tap(*rig, button(*there));
    EXPECT_EQ(there->getTutorialLayer(), nullptr);
    EXPECT_FALSE(world->isBulletTime());
    // Bit 5, value 32, is written out here, so a hint that marks itself as seen under another bit
    // fails.
    EXPECT_NE(user->getTutorialFlags() & (1 << 5), 0);
    EXPECT_EQ(rig->callback.nextLevels, 1);
    ASSERT_EQ(user->getCurrentMap(), kFrostmere);

    // The world is rebuilt by hand for the user's new current map; from here on the portal found
    // before is gone.
    start(); // The game state's next level: the frozen lake.
    cActorPortal* home = portalTo(kTestGround);
    ASSERT_NE(home, nullptr);
    EXPECT_NE(portalTo(6), nullptr); // The way on to the lava field, still locked.
    driveInto(*home);
    ASSERT_NE(home->getPanel(), nullptr);
    EXPECT_EQ(home->getTutorialLayer(), nullptr); // Seen once.
    paneltest::tap(*rig, button(*home));
    // The counter lives in the rig, not in the world, so it runs on across both journeys.
    EXPECT_EQ(rig->callback.nextLevels, 2);
    ASSERT_EQ(user->getCurrentMap(), kTestGround);

    start();
    EXPECT_NE(portalTo(kFrostmere), nullptr);
}

// The map is unlocked directly on the user data while the world runs, and the icon has to pick
// that up without the portal being made again.
TEST_F(TravelPortal, AMapUnlockedByProgressGetsItsNameOnTheIconAndLeavingClosesThePanel)
{
    cActorPortal* portal = portalTo(kFrostmere);
    ASSERT_NE(portal, nullptr);
    rig->step();
    ASSERT_NE(portal->getOverlay().getIcon(), nullptr);
    EXPECT_EQ(portal->getOverlay().getNameLabel(), nullptr);
    user->unlockFreeroamMap(kFrostmere);
    // One frame is run so that the overlay can follow the unlock before its label is checked.
    rig->step();
    EXPECT_TRUE(portal->isTargetUnlocked());
    ASSERT_NE(portal->getOverlay().getNameLabel(), nullptr);
    EXPECT_EQ(portal->getOverlay().getNameLabel()->getText(), "frostmere");
    EXPECT_TRUE(portal->getOverlay().mEdgeTracking);

    driveInto(*portal);
    ASSERT_NE(portal->getPanel(), nullptr);
    // Back at the start position the car is out of the circle, which has to close the panel
    // without any tap.
    vehicle->setMatrix(world->getStartPosition() + vec3(0.0f, 1.5f, 0.0f), world->getStartOrientation());
    // At most 10 frames of 0.0625 s, 0.625 s in all, ending as soon as the panel is gone. If it is
    // still open after that, the next check fails.
    for (int frame = 0; frame < 10 && portal->getPanel(); ++frame)
        rig->step(0.0625f);
    EXPECT_EQ(portal->getPanel(), nullptr);
    EXPECT_EQ(portal->getTutorialLayer(), nullptr);
    // Nobody tapped the hint away here, so leaving the circle must also end its slow motion.
    EXPECT_FALSE(world->isBulletTime());
}

// Runs one portal per table row, with the map's data changed beforehand, and compares the panel's
// texts.
TEST_F(TravelPortal, ALockedPanelNamesTheMapsUnlockRuleDifficultyAndBonus)
{
    sMapData* map = cGameData::mSingleton->getMapByID(kCinderpit);
    ASSERT_NE(map, nullptr);
    ASSERT_FALSE(user->isFreeroamMapUnlocked(kCinderpit));
    // The first four fields are written into the map data; the last three are the texts the panel
    // must then show.
    struct sCase
    {
        eMapUnlockType::Enum type;
        int value;
        int difficulty;
        float bonus;
        const char* rule;
        const char* difficultyText;
        const char* bonusText;
    };
    // The bonus is a fraction shown as a percentage: 0.25 reads "+25%". Difficulties 0, 2 and 3
    // read easy, hard and insane.
    const sCase cases[] = {
        {eMapUnlockType::Percent, 30, 0, 0.25f, "Reach #00D92E30%#FFFFFF progress to unlock for #00D92EFREE.",
         "DIFFICULTY: #00D922EASY", "BONUS \x02 #FF9A23+25%"},
        {eMapUnlockType::Level, 5, 2, 0.5f,
         "Requires player #FF4935level 5#FFFFFF to unlock for #00D92EFREE.", "DIFFICULTY: #FF4635HARD",
         "BONUS \x02 #FF9A23+50%"},
        {eMapUnlockType::VehicleTier, 3, 3, 0.0f, "Get a #00D92ETier 3 vehicle#FFFFFF to unlock this map.",
         "DIFFICULTY: #FF47E3INSANE", "BONUS \x02 #FF9A23+0%"},
        // A difficulty the panel has no word for reads as easy; a negative bonus as none.
        {eMapUnlockType::Level, 2, 7, -0.5f,
         "Requires player #FF4935level 2#FFFFFF to unlock for #00D92EFREE.", "DIFFICULTY: #00D922EASY",
         "BONUS \x02 #FF9A23+0%"},
    };
    int uid = 9401;
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.rule);
        // The shared map entry is changed in place, so this has to happen before the portal opens
        // its panel.
        map->mUnlockType = c.type;
        map->mUnlockValue = c.value;
        map->mMapDifficulty = c.difficulty;
        map->mBonusXp = c.bonus;
        auto* portal = new cActorPortal();
        portal->setUID(uid++);
        portal->setMapId(kCinderpit);
        rig->addActor(portal);
        // Activated directly, without the car or a frame in between: the panel exists as soon as
        // the call returns.
        portal->activate(0, nullptr);
        Tovk::cWidget* panel = portal->getPanel();
        ASSERT_NE(panel, nullptr);
        // The search starts at this portal's own panel, so panels left open by earlier rows cannot
        // supply a match.
        EXPECT_NE(findText(panel, c.rule), nullptr);
        EXPECT_NE(findText(panel, c.difficultyText), nullptr);
        EXPECT_NE(findText(panel, c.bonusText), nullptr);
        EXPECT_EQ(paneltest::textOf(button(*portal)), "Unlock");
    }
}

// With an id that has no map data, neither a frame nor an activation may create anything on the
// screen.
TEST_F(TravelPortal, APortalToNoMapHasNoIconAndOpensNothing)
{
    auto* portal = new cActorPortal();
    portal->setUID(9301);
    portal->setMapId(99);
    rig->addActor(portal);
    rig->step();
    EXPECT_EQ(portal->getOverlay().getIcon(), nullptr);
    portal->activate(0, nullptr);
    EXPECT_EQ(portal->getPanel(), nullptr);
}

TEST(TravelPortalProperties, DefaultsAsTheLevelsExpect)
{
    // Declared before the portal and therefore destroyed after it. The portal itself is never
    // added to a world.
    testsupport::GameplayWorldRig rig("travelprops");
    cActorPortal portal;
    // Without a value from the level the portal leads to no map.
    EXPECT_EQ(portal.getProperty("MapId")->toString(&portal), "-1");
    EXPECT_EQ(portal.getProperty("RenderFileName")->toString(&portal), "editor/models/mission.r3d");
    // The cast gives null both for a missing property and for one of another type, so each name
    // must exist and be an actor action.
    for (const char* action : {"activate", "deactivate"})
        EXPECT_NE(dynamic_cast<Tovk::cPropertyActorAction*>(portal.getProperty(action)), nullptr) << action;
    EXPECT_EQ(cActorPortalSpot::mClassInfo->getParentName(), "cActorDestroyable");
}

} // namespace
