// Level missions and the test ground's mission spots in the real world of a drive: a mission taken at
// a spot, counted, paid and taken again at the other spot; a spot that finds no free slot; and the
// scripted mission's switch, ground mark and report of its result to the world.

#include "Game/Actors/Challenges/cActorGameModePortal.h"
#include "Game/Actors/Missions/cActorMission.h"
#include "Game/Actors/Missions/cActorMissionDependency.h"
#include "Game/Actors/Missions/cActorMissionSpot.h"

#include "../Portals/PanelTaps.h"

#include "Core/object/cClassInfo.h"
#include "Core/object/cClassRegistration.h"
#include "Core/object/cProperty.h"
#include "Core/object/cPropertyActorAction.h"
#include "Core/render/cRenderNode.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Data/cMissionManager.h"
#include "Game/Data/cUserData.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Support/ActionCounter.h"
#include "Support/GameplayWorldRig.h"
#include "r3d-bgfx/r3d.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using paneltest::findText;
using testsupport::ActionCounter;
using Tovk::vec3;

namespace
{

/// The open world with the title its end screen shows.
class tWorld : public cGameWorldFreeRoam
{
public:
    using cGameWorldFreeRoam::cGameWorldFreeRoam;
    // Opens the inherited title text to the tests, which compare it once a result has ended the
    // drive.
    const std::string& endTitle() const { return mEndTitleText; }
};

// Each test gets its own rig and world. The rig owns them, so the raw pointers and the spot list
// are valid only until TearDown. Tests that count slots first empty or fill them all themselves
// instead of relying on what setupMissions leaves.
class Missions : public testing::Test
{
protected:
    void SetUp() override
    {
        rig = std::make_unique<testsupport::GameplayWorldRig>("missions");
        world = &rig->makeWorldOf<tWorld>();
        world->setPlayState(ePlayState::Running);
        vehicle = world->getPlayerVehicle(0);
        // A fatal failure in SetUp keeps the test body from running, so the tests use the vehicle
        // and the mission manager without checking them again.
        ASSERT_NE(vehicle, nullptr);
        // Raised by half a unit so that driveAway puts the car down from slightly above its
        // starting place.
        home = vehicle->getPhysicsPosition() + vec3(0.0f, 0.5f, 0.0f);
        // The tests address the spots by index, so this must keep the order of the world's actor
        // list.
        for (const auto& actor : world->getActors())
            if (auto* spot = Tovk::dyn_cast<cActorMissionSpot>(actor.get()))
                spots.push_back(spot);
        missions = cMissionManager::mSingleton;
        ASSERT_NE(missions, nullptr);
        missions->setupMissions(); // As the splash does at start-up.
        if (!ActionCounter::mClassInfo)
            ActionCounter::registerClass();
    }
    void TearDown() override { rig.reset(); }

    /// The car is put down on the spot, inside the trigger box the level links to it.
    void driveOnto(cActorMissionSpot& spot, int frames = 10)
    {
        // The car is moved in one jump, 2 units to the side of the spot's centre and 1.5 above the
        // ground there. The frames that follow let the trigger notice it and the spot open its
        // panel.
        const vec3 at = spot.getPosition();
        vehicle->setMatrix(vec3(at.x + 2.0f, world->getGroundHeight(at.x, at.z) + 1.5f, at.z),
                           world->getStartOrientation());
        rig->steps(frames);
    }

    void driveAway(int frames = 10)
    {
        // Leaving matters before a second visit: the trigger has to see the car outside before it
        // can enter again.
        vehicle->setMatrix(home, world->getStartOrientation());
        rig->steps(frames);
    }

    /// GET MISSION on the spot's open panel.
    void getMission(cActorMissionSpot& spot)
    {
        // A fatal check here ends only this helper and the calling test runs on, so callers check
        // the panel or the slots themselves afterwards.
        ASSERT_NE(spot.getPanel(), nullptr);
        Tovk::cWidget* button = findText(spot.getPanel(), "GET MISSION");
        ASSERT_NE(button, nullptr);
        paneltest::tap(*rig, button);
    }

    int filledSlots() const
    {
        int filled = 0;
        for (int slot = 0; slot < cMissionManager::kSlotCount; ++slot)
            filled += missions->getMission(slot) ? 1 : 0;
        return filled;
    }

    std::unique_ptr<testsupport::GameplayWorldRig> rig;
    tWorld* world = nullptr;
    cActorVehicle* vehicle = nullptr;
    cMissionManager* missions = nullptr;
    std::vector<cActorMissionSpot*> spots; ///< The test ground's, in level order.
    vec3 home;
};

TEST_F(Missions, AMissionIsTakenAtASpotCountedPaidAndTakenAgainAtTheOther)
{
    ASSERT_EQ(spots.size(), 2u);
    // With all slots emptied, the mission taken below must land in slot 0, and the count of filled
    // slots must be exactly one.
    for (int slot = 0; slot < cMissionManager::kSlotCount; ++slot)
        missions->closeMission(slot);
    rig->step();

    cActorMissionSpot& first = *spots[0];
    // Marker and beam exist while the spot is still usable; without this check the null checks
    // after the mission is taken would prove nothing.
    ASSERT_NE(first.getMarkerNode(), nullptr);
    ASSERT_NE(first.getBeamNode(), nullptr);
    driveOnto(first);
    ASSERT_NE(first.getPanel(), nullptr);
    EXPECT_EQ(first.getPanel()->getTag(), 888);
    getMission(first);
    EXPECT_EQ(first.getPanel(), nullptr);
    ASSERT_NE(missions->getMission(0), nullptr);
    EXPECT_EQ(filledSlots(), 1);
    // The spot has given its mission: dark for the rest of the drive.
    EXPECT_FALSE(first.isEnabled());
    EXPECT_EQ(first.getMarkerNode(), nullptr);
    EXPECT_EQ(first.getBeamNode(), nullptr);
    // Unlike marker and beam, the spot's own node stays in place, so its lowest flag bit is tested
    // instead of a null pointer.
    EXPECT_EQ(r3dGetNodeFlags(first.getNode()->getHandle()) & 1, 0);
    driveAway();
    driveOnto(first);
    EXPECT_EQ(first.getPanel(), nullptr);
    driveAway();

    // Counted on the HUD, then done: the world pays the reward and empties the slot.
    cMission& mission = *missions->getMission(0);
    // The reference points at the mission in slot 0, which is emptied further down. Whatever is
    // needed after that, such as type, goal and reward, is copied out first.
    const eMissionType::Enum type = mission.mType;
    const int goal = mission.mGoal;
    missions->missionEvent(type, 1);
    rig->step();
    // A jump mission counts only a jump of its whole length; every other kind counts this one.
    const int left = type == eMissionType::Jump ? goal : goal - 1;
    EXPECT_EQ(mission.mProgress, goal - left);
    EXPECT_NE(findText(world->getHudDock(), cMissionManager::getMissionText(type, left)), nullptr);
    const int kind = mission.mRewardKind;
    const int amount = mission.mRewardCount;
    cUserData& user = *cUserData::mSingleton;
    // Balances are read before the finishing event, so the checks measure only what this mission
    // pays.
    const int gems = user.getCurrency(eCurrencyType::Gems);
    const int xp = user.getCurrency(eCurrencyType::Experience);
    const int chests = user.getChestCount(false);
    // The whole goal is sent in one event. A jump mission needs that, as the single unit before
    // did not count for it; the other kinds already stand at 1 and reach their goal as well.
    missions->missionEvent(type, goal);
    rig->steps(2);
    EXPECT_EQ(missions->getMission(0), nullptr);
    switch (kind)
    {
    case eMissionReward::Experience:
        EXPECT_EQ(user.getCurrency(eCurrencyType::Experience), xp + amount);
        break;
    case eMissionReward::Gems:
        EXPECT_EQ(user.getCurrency(eCurrencyType::Gems), gems + amount);
        break;
    // Any other reward kind is a chest, and the count rises by one whatever the mission's reward
    // count says.
    default:
        EXPECT_EQ(user.getChestCount(false), chests + 1);
        break;
    }

    // The other spot renews the emptied slot.
    cActorMissionSpot& second = *spots[1];
    driveOnto(second);
    getMission(second);
    EXPECT_NE(missions->getMission(0), nullptr);
    EXPECT_FALSE(second.isEnabled());
}

TEST_F(Missions, ASpotWithNoFreeSlotClosesItsPanelAndStaysUsable)
{
    ASSERT_EQ(spots.size(), 2u);
    // Only the empty slots are renewed; missions already present stay, and no slot is left for the
    // spot to fill.
    for (int slot = 0; slot < cMissionManager::kSlotCount; ++slot)
        if (!missions->getMission(slot))
            missions->renewMission(slot);
    cActorMissionSpot& spot = *spots[0];
    driveOnto(spot);
    getMission(spot);
    EXPECT_EQ(spot.getPanel(), nullptr);
    // A spot goes dark only when it has really given a mission, so after this refusal it keeps its
    // marker and can be used again.
    EXPECT_TRUE(spot.isEnabled());
    EXPECT_NE(spot.getMarkerNode(), nullptr);
    EXPECT_EQ(filledSlots(), cMissionManager::kSlotCount);

    // Leaving closes a panel a tenth of a second later.
    driveAway();
    driveOnto(spot);
    ASSERT_NE(spot.getPanel(), nullptr);
    // Called directly, with the car still on the spot, so that the delay is counted from a known
    // moment. One step of 0.0625 s is below the tenth of a second and the panel stays; two make
    // 0.125 s and it is gone.
    spot.deactivate(0, nullptr);
    rig->step(0.0625f);
    EXPECT_NE(spot.getPanel(), nullptr);
    rig->step(0.0625f);
    EXPECT_EQ(spot.getPanel(), nullptr);
}

TEST_F(Missions, ASpotOpensNothingWhileAChallengeRunsOrOutsideTheOpenWorld)
{
    ASSERT_EQ(spots.size(), 2u);
    cActorMissionSpot& spot = *spots[0];
    // In a world that is not the open map, the level action does nothing.
    auto* loose = new cActorMissionSpot();
    // This spot is never added to a world, so the test owns it and deletes it itself.
    EXPECT_NO_FATAL_FAILURE(loose->activate(0, nullptr));
    EXPECT_EQ(loose->getPanel(), nullptr);
    delete loose;

    // Nothing opens over a running challenge.
    cActorGameModePortal* portal = nullptr;
    for (const auto& actor : world->getActors())
        if (auto* each = Tovk::dyn_cast<cActorGameModePortal>(actor.get()))
            if (each->getGameMode() == eMapGameMode::Survival)
                portal = each;
    ASSERT_NE(portal, nullptr);
    portal->play();
    rig->steps(60); // Past the two start phases.
    ASSERT_NE(world->getRunningChallenge(), nullptr);
    spot.activate(0, nullptr);
    EXPECT_EQ(spot.getPanel(), nullptr);
    world->finishGM();
    rig->steps(3);
    // The challenge must be over before the next activation, or the spot would refuse for the same
    // reason as before.
    ASSERT_EQ(world->getRunningChallenge(), nullptr);

    spot.activate(0, nullptr);
    ASSERT_NE(spot.getPanel(), nullptr);
    spot.activate(0, nullptr); // A second open keeps the one panel.
    // Panels are counted in the dock by their tag, because getPanel returns one pointer and could
    // not reveal a duplicate.
    EXPECT_EQ(paneltest::countTagged(world->getHudDock(), 888), 1);
}

TEST_F(Missions, AScriptedMissionRaisesActivatedOnlyWhenSwitchedOnAndReportsItsResult)
{
    auto* mission = new cActorMission();
    mission->setUID(8101);
    mission->setMissionId(7);
    mission->setShowGroundMark(true);
    mission->setPosition(vec3(20.0f, 0.0f, -30.0f));
    rig->addActor(mission);

    auto* counter = new ActionCounter();
    counter->setUID(8102);
    rig->addActor(counter);
    // The link finds its target by UID, so the counter gets its UID and joins the world before the
    // link is set on the event.
    Tovk::sActorLink link(counter->getUID());
    link.action = static_cast<Tovk::cPropertyActorAction*>(ActionCounter::mClassInfo->getProperty("count"));
    mission->getProperty("Activated")->set(mission, &link);

    // A mission starts switched on, so neither this call nor decCounter raises the event. Only the
    // change from off to on below does, and just once.
    mission->setActive(true); // Already on: nothing.
    mission->decCounter(0, nullptr);
    rig->step();
    EXPECT_EQ(counter->calls, 0);
    mission->deactivate(0, nullptr);
    mission->activate(0, nullptr);
    rig->step();
    EXPECT_EQ(counter->calls, 1);
    EXPECT_EQ(mission->getEventCounter(), 1);

    // The cross lies 0.1 above the ground, and follows a new height offset.
    ASSERT_NE(mission->getGroundMarkNode(), nullptr);
    float x, y, z;
    mission->getGroundMarkNode()->getTransform(&x, &y, &z, nullptr, nullptr, nullptr, nullptr, nullptr,
                                               nullptr);
    // The mission itself was placed at height 0; the mark takes its height from the ground under
    // it plus the offset.
    EXPECT_FLOAT_EQ(y, world->getGroundHeight(20.0f, -30.0f) + 0.1f);
    mission->setGroundMarkHeightOffset(0.5f);
    mission->getGroundMarkNode()->getTransform(&x, &y, &z, nullptr, nullptr, nullptr, nullptr, nullptr,
                                               nullptr);
    // No frame runs between the setter and this reading, so the node must move at once.
    EXPECT_FLOAT_EQ(y, world->getGroundHeight(20.0f, -30.0f) + 0.5f);

    // The drive ends with the mission's result.
    struct sCase
    {
        const char* action;
        const char* title;
    };
    for (const sCase& c :
         {sCase{"missionSuccess", "MISSION COMPLETE"}, sCase{"missionFailed", "MISSION FAILED"}})
    {
        // The previous result ended the drive. Without going back to Running, the second case
        // would pass the play state check before its action did anything.
        world->setPlayState(ePlayState::Running);
        auto* action = dynamic_cast<Tovk::cPropertyActorAction*>(mission->getProperty(c.action));
        ASSERT_NE(action, nullptr) << c.action;
        action->raise(mission, Tovk::eActorEventParamType::Plain, nullptr);
        EXPECT_NE(world->getPlayState(), ePlayState::Running) << c.action;
        EXPECT_EQ(world->endTitle(), c.title) << c.action;
    }
}

TEST(MissionProperties, DefaultsAsTheLevelsExpect)
{
    // Declared before the actors, so it is destroyed after them.
    testsupport::GameplayWorldRig rig("missionprops");
    cActorMission mission;
    cActorMissionDependency dependency;
    cActorMissionSpot spot;
    struct
    {
        Tovk::cObject* object;
        const char* property;
        const char* text;
    } const cases[] = {
        {&mission, "MissionId", "-1"},
        {&mission, "EventCounter", "1"},
        {&mission, "Name", "NONAME"},
        {&mission, "Active", "true"},
        {&mission, "FinishPositionIndicator", "false"},
        {&mission, "ShowIndicator", "true"},
        {&mission, "ShowIndicatorDistance", "100.000000"},
        {&mission, "ShowGroundMark", "false"},
        {&mission, "GroundMarkHeightOffset", "0.100000"},
        {&mission, "RenderFileName", "editor/models/mission.r3d"},
        {&dependency, "MissionId", "-1"},
        {&dependency, "RenderFileName", "editor/models/missionDep.r3d"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.property);
        Tovk::cProperty* property = c.object->getProperty(c.property);
        ASSERT_NE(property, nullptr);
        // Values are compared as text, so floats must match with all six decimals.
        EXPECT_EQ(property->toString(c.object), c.text);
    }
    for (const char* event : {"Activated", "Finished"})
        EXPECT_NE(mission.getProperty(event), nullptr) << event;
    // For actions the property type is checked too, since a property of another type under the
    // same name would give null here.
    for (const char* action : {"decCounter", "activate", "deactivate", "missionFailed", "missionSuccess"})
        EXPECT_NE(dynamic_cast<Tovk::cPropertyActorAction*>(mission.getProperty(action)), nullptr) << action;
    for (const char* event :
         {"LvlStartMissionActivate", "LvlStartMissionInactivate", "LvlStartMissionNotFinished",
          "LvlStartMissionFinished", "LvlStartMissionBefore", "LvlStartM_ActiveOrFinished"})
        EXPECT_NE(dependency.getProperty(event), nullptr) << event;
    for (const char* action : {"activate", "deactivate"})
        EXPECT_NE(dynamic_cast<Tovk::cPropertyActorAction*>(spot.getProperty(action)), nullptr) << action;
}

} // namespace
