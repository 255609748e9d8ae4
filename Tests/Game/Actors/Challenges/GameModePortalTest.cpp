// The challenge portals of the test ground in the real world of a drive: the panel the circle opens,
// the challenge record START! hands to the world, the first-time hint, the reward and the cup.

#include "Game/Actors/Challenges/cActorGameModePortal.h"
#include "Game/Actors/Portals/cActorPortalSpot.h"

#include "../Portals/PanelTaps.h"

#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/object/cClassInfo.h"
#include "Core/object/cProperty.h"
#include "Core/render/cRenderNode.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Screens/cTutorialLayer.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Support/GameplayWorldRig.h"
#include "r3d-bgfx/r3d.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

using paneltest::findText;
using Tovk::vec3;

namespace
{

// Sixteen of these steps add up to exactly 1.0 without rounding, so a test can say in which frame
// a one-second timer runs out.
constexpr float kStep =
    0.0625f; ///< A binary fraction below the world's 0.1 s cap: timers land on their marks.

// Builds a rig and a world for each test and puts them in play. The raw pointers below are
// borrowed from that rig and go stale when TearDown resets it; GoogleTest makes a new fixture
// object for each test, so nothing carries over.
class GameModePortal : public testing::Test
{
protected:
    void SetUp() override
    {
        rig = std::make_unique<testsupport::GameplayWorldRig>("gmportal");
        world = &rig->makeWorld();
        world->setPlayState(ePlayState::Running);
        vehicle = world->getPlayerVehicle(0);
        ASSERT_NE(vehicle, nullptr);
        // Half a unit above where the car rests, so that leave() lets it drop onto the ground
        // instead of setting it into it.
        home = vehicle->getPhysicsPosition() + vec3(0.0f, 0.5f, 0.0f);
        spot = home + vec3(0.0f, 0.0f, -40.0f);
        // The height from home is only a placeholder. The ground is looked up once x and z are
        // final, and it replaces that height.
        spot.y = world->getGroundHeight(spot.x, spot.z);
    }
    void TearDown() override { rig.reset(); }

    /// The test ground's portal of that mode.
    cActorGameModePortal* levelPortal(int mode)
    {
        // The cast gives null for actors of other classes, which skips them. The first portal with
        // the mode wins, and null comes back when the level has none, so callers assert on the
        // result.
        for (const auto& actor : world->getActors())
            if (auto* portal = Tovk::dyn_cast<cActorGameModePortal>(actor.get()))
                if (portal->getGameMode() == mode)
                    return portal;
        return nullptr;
    }

    /// The car is put down inside the portal's circle and comes to rest there.
    void stopInside(cActorGameModePortal& portal, int frames = 10)
    {
        // The car is dropped from 1.5 units above the portal, and the frames that follow give it
        // time to land and the circle time to notice it. With too few frames the panel would not
        // be open yet.
        vehicle->setMatrix(portal.getPosition() + vec3(0.0f, 1.5f, 0.0f), world->getStartOrientation());
        rig->steps(frames);
    }

    /// The car is put back at the start, far from the portal.
    void leave() { vehicle->setMatrix(home, world->getStartOrientation()); }

    // Sets the fields before the portal enters the world and gives each portal its own UID.
    // Challenge results are stored by map and UID, so a shared number would make one portal look
    // finished through another. Portals made in a loop all stand at the same spot.
    cActorGameModePortal* newPortal(int mode, int difficulty)
    {
        auto* portal = new cActorGameModePortal();
        portal->setUID(nextUid++);
        portal->setGameMode(mode);
        portal->setDifficulty(difficulty);
        portal->setPosition(spot);
        rig->addActor(portal);
        return portal;
    }

    // Gives null while no panel is open, so a test can assert on the button without checking the
    // panel first.
    Tovk::cWidget* startButton(cActorGameModePortal& portal)
    {
        Tovk::cWidget* panel = portal.getPanel();
        return panel ? findText(panel, "START!") : nullptr;
    }

    std::unique_ptr<testsupport::GameplayWorldRig> rig;
    cGameWorldFreeRoam* world = nullptr;
    cActorVehicle* vehicle = nullptr;
    // Counts up from 7001; a UID that a test picks by hand must stay clear of this run.
    int nextUid = 7001;
    vec3 home; ///< Where the car stands at the start.
    vec3 spot; ///< Where new portals go: 40 units behind the car, on the ground.
};

// Walks the whole path once: the car stops, the panel and the hint open, START! is tapped twice,
// and the world holds one challenge record. The tutorial flag is left unset here, unlike in the
// other tests that open panels, because the hint is part of what is checked.
TEST_F(GameModePortal, StoppingInsideShowsTheModeAndStartHandsTheChallengeOnceForADoubleTap)
{
    cActorGameModePortal* portal = levelPortal(eMapGameMode::Survival);
    ASSERT_NE(portal, nullptr);
    EXPECT_EQ(portal->getScaleMod().x, 10.0f);
    ASSERT_EQ(portal->getPanel(), nullptr);

    stopInside(*portal);
    Tovk::cWidget* panel = portal->getPanel();
    ASSERT_NE(panel, nullptr);
    // Later tests count the widgets with this tag in the HUD dock to tell how many panels are
    // open.
    EXPECT_EQ(panel->getTag(), 888);
    EXPECT_EQ(panel->getParent(), world->getHudDock());
    EXPECT_NE(findText(panel, "SURVIVAL"), nullptr);
    auto* difficulty = dynamic_cast<Tovk::cLabel*>(findText(panel, "EASY"));
    ASSERT_NE(difficulty, nullptr);
    EXPECT_EQ(difficulty->getColor().r, 0.0f);
    EXPECT_EQ(difficulty->getColor().g, 1.0f);
    // Never finished: the first completion pays the portal's 10 gems, shown with the gem symbol.
    EXPECT_NE(findText(panel, "REWARD: \x01"
                              "10"),
              nullptr);
    // The picture is not a direct child of the panel: it sits in the box, so the lookup goes
    // through both tags.
    auto* picture = Tovk::dyn_cast<Tovk::cAnimSprite>(panel->getChildByTag(cActorGameModePortal::kTagBox)
                                                          ->getChildByTag(cActorGameModePortal::kTagPicture));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getTileIndexScalar(), 4.0f); // Survival's tile.

    // The first panel comes with the hint, in slow motion, until START! is pressed.
    ASSERT_NE(portal->getTutorialLayer(), nullptr);
    EXPECT_TRUE(world->isBulletTime());

    Tovk::cWidget* start = startButton(*portal);
    ASSERT_NE(start, nullptr);
    // The second tap lands when the first has already closed the panel, and it must not disturb
    // the record checked below.
    paneltest::tap(*rig, start, 2);

    const sChallengeData& started = world->getPendingChallenge();
    EXPECT_EQ(started.mGameMode, eMapGameMode::Survival);
    EXPECT_EQ(started.mPortalId, portal->getUID());
    // A challenge pays one kind of reward, so the experience is 0 when the gems are 10.
    EXPECT_EQ(started.mXpReward, 0);
    EXPECT_EQ(started.mGemReward, 10);
    EXPECT_EQ(started.mDifficulty, 0);
    // Both parameters keep the portal's default of -1, which the properties test below also
    // checks.
    EXPECT_EQ(started.mModeParam, -1.0f);
    EXPECT_EQ(started.mModeParam2, -1.0f);
    EXPECT_EQ(portal->getPanel(), nullptr);
    EXPECT_EQ(portal->getTutorialLayer(), nullptr);
    EXPECT_FALSE(world->isBulletTime());
    // Bit 6 remembers that the hint was seen. Tests that set it beforehand get their panels
    // without the hint and without slow motion.
    EXPECT_NE(cUserData::mSingleton->getTutorialFlags() & (1 << 6), 0);
}

// Runs one portal per table row and compares the tile, the text and the colour. The rows cover
// each mode named here and the difficulties from -1 to 3.
TEST_F(GameModePortal, ThePanelShowsEachModesPictureAndEachDifficultyInItsColour)
{
    cUserData::mSingleton->setTutorialFlags(1 << 6);
    struct sCase
    {
        int mode;
        int tile; ///< Of the mode picture sheet.
        int difficulty;
        const char* difficultyText;
        Tovk::sGuiColor3f colour;
    };
    // The colours are compared exactly, so orange is written as the fractions 118/255 and 33/255
    // in float precision.
    const Tovk::sGuiColor3f green{0.0f, 1.0f, 0.0f}, orange{1.0f, 0.4627451f, 0.12941177f},
        red{1.0f, 0.0f, 0.0f}, white{1.0f, 1.0f, 1.0f};
    // The tile does not follow from the order of the modes, so it is spelled out per row.
    // Difficulties 3 and -1 read EASY like 0 but are white instead of green, and NoMode shares
    // tile 0 with Pusher.
    const sCase cases[] = {
        {eMapGameMode::Survival, 4, 0, "EASY", green},
        {eMapGameMode::Defense, 7, 1, "MEDIUM", orange},
        {eMapGameMode::Rampage, 5, 2, "HARD", red},
        {eMapGameMode::CheckpointHunt, 2, 3, "EASY", white}, // The tutorial difficulty.
        {eMapGameMode::Transport, 1, -1, "EASY", white},
        {eMapGameMode::BossFight, 3, 0, "EASY", green},
        {eMapGameMode::Pusher, 0, 1, "MEDIUM", orange},
        {eMapGameMode::RingJump, 6, 2, "HARD", red},
        {eMapGameMode::NoMode, 0, 0, "EASY", green},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.mode);
        cActorGameModePortal* portal = newPortal(c.mode, c.difficulty);
        // Called directly, as the trigger would, so the car need not move. The panels of earlier
        // rows may still be open, which does no harm because each check asks this row's portal for
        // its own panel.
        portal->activate(0, nullptr);
        ASSERT_NE(portal->getPanel(), nullptr);
        Tovk::cWidget* box = portal->getPanel()->getChildByTag(cActorGameModePortal::kTagBox);
        ASSERT_NE(box, nullptr);
        auto* picture =
            Tovk::dyn_cast<Tovk::cAnimSprite>(box->getChildByTag(cActorGameModePortal::kTagPicture));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getTileIndexScalar(), float(c.tile));
        auto* difficulty =
            dynamic_cast<Tovk::cLabel*>(box->getChildByTag(cActorGameModePortal::kTagDifficulty));
        ASSERT_NE(difficulty, nullptr);
        EXPECT_EQ(difficulty->getText(), c.difficultyText);
        EXPECT_TRUE(difficulty->getColor() == c.colour);
    }
}

// Stores a result for the portal before the car arrives, so the panel must offer the repeat reward
// instead of the 10 gems of a first completion.
TEST_F(GameModePortal, AFinishedChallengeSeenAgainShowsNoHintAndItsXpReward)
{
    cUserData::mSingleton->setTutorialFlags(1 << 6);
    cActorGameModePortal* portal = newPortal(eMapGameMode::Rampage, 2);
    portal->setXpReward(20); // Below one gem's worth: a repeat always pays experience.
    // The result is filed under the current map and this portal's UID, the pair by which the
    // portal finds it again.
    cUserData::mSingleton->setChallengeResults(cUserData::mSingleton->getCurrentMap(), portal->getUID(), 0.0f,
                                               5, true);
    // The roll cannot come out as gems here, since 20 / 35 gives no whole gem. That keeps the
    // expected reward fixed although the roll is random.
    portal->setRandomRewardType();
    stopInside(*portal);
    Tovk::cWidget* panel = portal->getPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(portal->getTutorialLayer(), nullptr);
    EXPECT_FALSE(world->isBulletTime());
    EXPECT_NE(findText(panel, "RAMPAGE"), nullptr);
    auto* difficulty = dynamic_cast<Tovk::cLabel*>(findText(panel, "HARD"));
    ASSERT_NE(difficulty, nullptr);
    // No green at all tells red from the orange, green and white of the other difficulties.
    EXPECT_EQ(difficulty->getColor().g, 0.0f);
    // The literal is split because a hex escape swallows all hex digits after it: in one piece,
    // the 20 would become part of the escape instead of text.
    EXPECT_NE(findText(panel, "REWARD: \x02"
                              "20"),
              nullptr);

    paneltest::tap(*rig, startButton(*portal));
    EXPECT_EQ(world->getPendingChallenge().mXpReward, 20);
    EXPECT_EQ(world->getPendingChallenge().mGemReward, 0);
}

// Uses NoMode and a number outside the modes. The panel still opens with a fallback title, and
// START! closes it but leaves the pending record's mode at 0.
TEST_F(GameModePortal, APortalOfAModeTheGameLacksStartsNothing)
{
    cUserData::mSingleton->setTutorialFlags(1 << 6);
    for (int mode : {int(eMapGameMode::NoMode), 42})
    {
        cActorGameModePortal* portal = newPortal(mode, 0);
        stopInside(*portal);
        ASSERT_NE(portal->getPanel(), nullptr) << mode;
        EXPECT_NE(findText(portal->getPanel(), "WHO KNOWS?"), nullptr) << mode;
        paneltest::tap(*rig, startButton(*portal));
        EXPECT_EQ(world->getPendingChallenge().mGameMode, 0) << mode;
        EXPECT_EQ(portal->getPanel(), nullptr) << mode;
        // The car has to be out of the circle before the next round, so that its return counts as
        // a new entry; the next portal stands at the same spot.
        leave();
        rig->steps(2);
    }
}

// Covers three moments of the circle: an entry before play begins, the one-second delay after
// leaving, and a return within that delay.
TEST_F(GameModePortal, EnteringOutsidePlayOpensNothingAndLeavingClosesThePanelASecondLater)
{
    cUserData::mSingleton->setTutorialFlags(1 << 6);
    cActorGameModePortal* portal = newPortal(eMapGameMode::Pusher, 0);
    world->setPlayState(ePlayState::PreStart);
    stopInside(*portal);
    EXPECT_EQ(portal->getPanel(), nullptr);
    // The car goes out and comes in again, so the check in play starts from a fresh entry and not
    // from one that was already turned down.
    leave();
    rig->steps(5);

    world->setPlayState(ePlayState::Running);
    stopInside(*portal);
    ASSERT_NE(portal->getPanel(), nullptr);
    leave();
    // The circle may need some frames to notice that the car is gone, so the loop waits for the
    // timer to start. The limit of 10 turns a timer that never starts into a failed check instead
    // of an endless loop.
    for (int frame = 0; frame < 10 && portal->getPanelCloseTimer() == 0.0f; ++frame)
        rig->step(kStep);
    // Counted down in the frame that saw the car go.
    EXPECT_FLOAT_EQ(portal->getPanelCloseTimer(), 1.0f - kStep);
    // 15/16 of a second is left. Fourteen steps bring it to 1/16 with the panel still up, and the
    // fifteenth brings it to zero and closes the panel.
    rig->steps(14, kStep);
    EXPECT_NE(portal->getPanel(), nullptr);
    rig->step(kStep);
    EXPECT_EQ(portal->getPanel(), nullptr);
    EXPECT_EQ(paneltest::countTagged(world->getHudDock(), 888), 0);

    // Back in while the closing panel still stands: no second panel opens.
    stopInside(*portal);
    ASSERT_NE(portal->getPanel(), nullptr);
    leave();
    for (int frame = 0; frame < 10 && portal->getPanelCloseTimer() == 0.0f; ++frame)
        rig->step(kStep);
    // Five default frames take less than a tenth of a second, so the old panel cannot have timed
    // out before the car is back.
    stopInside(*portal, 5);
    EXPECT_EQ(paneltest::countTagged(world->getHudDock(), 888), 1);
}

// Starts a challenge from one portal and watches that portal, a second one and a plain portal
// circle. All three must be hidden while it runs, and the second portal and the circle are checked
// again after it ends.
TEST_F(GameModePortal, AChallengeStartedHereHidesThePortalsAndCirclesAndBlocksThePanelsUntilItEnds)
{
    cUserData::mSingleton->setTutorialFlags(1 << 6);
    cActorGameModePortal* portal = levelPortal(eMapGameMode::Survival);
    ASSERT_NE(portal, nullptr);
    world->setVirtualizationOn(false); // The circle behind the car stays a live actor.
    auto* circle = new cActorPortalSpot();
    // Far above the numbers newPortal hands out, so the two cannot meet.
    circle->setUID(7901);
    circle->setRenderModelFilename("models/gameobjects/portal_spot.r3d");
    circle->setPosition(spot);
    rig->addActor(circle);
    cActorGameModePortal* other = newPortal(eMapGameMode::Pusher, 0);
    rig->step();
    ASSERT_NE(circle->getNode(), nullptr);
    EXPECT_NE(r3dGetNodeFlags(circle->getNode()->getHandle()) & 1, 0);

    stopInside(*portal);
    ASSERT_NE(startButton(*portal), nullptr);
    paneltest::tap(*rig, startButton(*portal), 2);
    rig->steps(60); // Past the two start phases.
    ASSERT_NE(world->getRunningChallenge(), nullptr);
    for (cActorGameModePortal* each : {portal, other})
        EXPECT_EQ(r3dGetNodeFlags(each->getSpotNode()->getHandle()) & 1, 0);
    EXPECT_EQ(r3dGetNodeFlags(circle->getNode()->getHandle()) & 1, 0);
    // No portal panel opens over a running challenge, and leaving its circle changes nothing.
    other->activate(0, nullptr);
    // The calls are made directly because the car stands at the other portal. With no panel opened
    // there is nothing to close, so the timer stays at zero.
    EXPECT_EQ(other->getPanel(), nullptr);
    other->deactivate(0, nullptr);
    EXPECT_EQ(other->getPanelCloseTimer(), 0.0f);

    world->finishGM();
    rig->steps(3);
    EXPECT_EQ(world->getRunningChallenge(), nullptr);
    EXPECT_NE(r3dGetNodeFlags(other->getSpotNode()->getHandle()) & 1, 0);
    EXPECT_NE(r3dGetNodeFlags(circle->getNode()->getHandle()) & 1, 0);
}

// Rolls the reward 2000 times for three experience values and counts how often gems come out,
// checking the amount in each record on the way.
TEST_F(GameModePortal, ARepeatedChallengePaysGemsAboutHalfOfTheTime)
{
    // 51 chances in 100 of gems worth XpReward / 35, at least 1; never below 35 experience.
    struct sCase
    {
        int xp;
        int gems;
        int lowest; ///< Of 2000 rolls paying gems.
        int highest;
    };
    // The expected count is 2000 x 0.51 = 1020, and the bounds lie 100 to either side, over four
    // standard deviations of about 22, so chance alone hardly ever fails the test. The gems are
    // whole numbers: 100 / 35 gives 2 and 35 / 35 gives 1, while 34 is below the limit and never
    // pays any.
    for (const sCase& c : {sCase{100, 2, 920, 1120}, sCase{35, 1, 920, 1120}, sCase{34, 0, 0, 0}})
    {
        cActorGameModePortal* portal = newPortal(eMapGameMode::Survival, 0);
        portal->setXpReward(c.xp);
        int gems = 0;
        for (int roll = 0; roll < 2000; ++roll)
        {
            portal->setRandomRewardType();
            if (portal->getRewardType() == cActorGameModePortal::RewardGems)
            {
                ++gems;
                EXPECT_EQ(portal->challengeData().mGemReward, c.gems);
                EXPECT_EQ(portal->challengeData().mXpReward, 0);
            }
            else
            {
                EXPECT_EQ(portal->challengeData().mXpReward, c.xp);
            }
        }
        EXPECT_GE(gems, c.lowest) << c.xp;
        EXPECT_LE(gems, c.highest) << c.xp;
    }
}

// Moves one portal about the car to find the edge of the cup's range, then stores a result and
// checks the marker and the spot. The portal is placed at the car's own height, so the offset
// along z is the whole distance.
TEST_F(GameModePortal, TheCupShowsWithin200UnitsUntilAResultExistsAndTheMarkerTurnsDone)
{
    cActorGameModePortal* portal = newPortal(eMapGameMode::BossFight, 1);
    const vec3 car = vehicle->getPhysicsPosition();
    portal->setPosition(car + vec3(0.0f, 0.0f, 199.0f));
    rig->step();
    EXPECT_TRUE(portal->isOverlayShown());
    ASSERT_NE(portal->getOverlay().getIcon(), nullptr);
    portal->setPosition(car + vec3(0.0f, 0.0f, 201.0f));
    rig->step();
    EXPECT_FALSE(portal->isOverlayShown());

    // Brought back into range before the result is stored, so that the cup can only vanish because
    // of the result and not because of the distance.
    portal->setPosition(car + vec3(0.0f, 0.0f, 150.0f));
    rig->step();
    EXPECT_TRUE(portal->isOverlayShown());
    EXPECT_FALSE(portal->isCompletedBefore());
    cUserData::mSingleton->setChallengeResults(cUserData::mSingleton->getCurrentMap(), portal->getUID(),
                                               42.0f, 0, true);
    rig->steps(2);
    EXPECT_TRUE(portal->isCompletedBefore());
    EXPECT_FALSE(portal->isOverlayShown());
    ASSERT_NE(portal->getMarkerNode(), nullptr);

    // The marker spins 1.5 rad a second 20 units above the portal.
    float x, y, z, rx, ry, rz;
    // Only the difference over one step is compared, because the marker has been turning since it
    // was made. 1.5 x 0.0625 gives 0.09375.
    const float before = portal->getMarkerAngle();
    rig->step(0.0625f);
    EXPECT_FLOAT_EQ(portal->getMarkerAngle() - before, 0.09375f);
    portal->getMarkerNode()->getTransform(&x, &y, &z, &rx, &ry, &rz, nullptr, nullptr, nullptr);
    EXPECT_FLOAT_EQ(y, portal->getPosition().y + 20.0f);

    // The spot lies on the ground under the portal, wherever the portal's own height is.
    const vec3 at = portal->getPosition();
    ASSERT_NE(portal->getSpotNode(), nullptr);
    portal->getSpotNode()->getTransform(&x, &y, &z, &rx, &ry, &rz, nullptr, nullptr, nullptr);
    EXPECT_FLOAT_EQ(x, at.x);
    EXPECT_FLOAT_EQ(y, world->getGroundHeight(at.x, at.y, at.z));
    EXPECT_FLOAT_EQ(z, at.z);
}

// Checks the visible flag of the nodes right after each switch, without a step in between, and
// then lets the marker be replaced while the portal is hidden.
TEST_F(GameModePortal, HidingThePortalHidesItsSpotAndMarkerTheDoneMarkerIncluded)
{
    cActorGameModePortal* portal = newPortal(eMapGameMode::Transport, 1);
    portal->setEnablePortal(false);
    // Flag 1 shows a node; cleared, the node is hidden.
    for (Tovk::cRenderNodeModel* node : {portal->getSpotNode(), portal->getMarkerNode()})
    {
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(r3dGetNodeFlags(node->getHandle()) & 1, 0);
    }
    portal->setEnablePortal(true);
    EXPECT_NE(r3dGetNodeFlags(portal->getSpotNode()->getHandle()) & 1, 0);

    // A challenge's result is stored while the world still hides its portals: the done marker that
    // replaces the open one stays hidden with them until the portal is shown again.
    portal->setEnablePortal(false);
    cUserData::mSingleton->setChallengeResults(cUserData::mSingleton->getCurrentMap(), portal->getUID(), 0.0f,
                                               3, false);
    // The step lets the portal notice the result and swap its marker. The new node has to take
    // over the hidden state instead of starting out visible.
    rig->step();
    ASSERT_TRUE(portal->isCompletedBefore());
    ASSERT_NE(portal->getMarkerNode(), nullptr);
    EXPECT_EQ(r3dGetNodeFlags(portal->getMarkerNode()->getHandle()) & 1, 0);
    portal->setEnablePortal(true);
    EXPECT_NE(r3dGetNodeFlags(portal->getMarkerNode()->getHandle()) & 1, 0);
}

// Reads the defaults through the property table, by the names and in the text form a level would
// use. The portal lives on the stack and is never added to a world; declared after the rig, it is
// destroyed before it.
TEST(GameModePortalProperties, DefaultsAsTheLevelsExpect)
{
    testsupport::GameplayWorldRig rig("gmportalprops");
    cActorGameModePortal portal;
    struct sRow
    {
        const char* name;
        std::string value;
    };
    // Whole numbers print plainly and floats with six decimals, so -1 appears as -1.000000.
    for (const sRow& row :
         {sRow{"XpReward", "100"}, sRow{"GemReward", "10"}, sRow{"GameModeParam", "-1.000000"},
          sRow{"GameMode", "5"}, sRow{"Difficulty", "0"}, sRow{"SecondGMParam", "-1.000000"}})
    {
        Tovk::cProperty* property = portal.getProperty(row.name);
        ASSERT_NE(property, nullptr) << row.name;
        EXPECT_EQ(property->toString(&portal), row.value) << row.name;
    }
    // A mode without an editor name is taken as it is.
    portal.getProperty("GameMode")->fromString(&portal, "4");
    EXPECT_EQ(portal.getGameMode(), 4);
    EXPECT_EQ(cActorGameModePortal::mClassInfo->getParentName(), "cActorTrigger");
}

} // namespace
