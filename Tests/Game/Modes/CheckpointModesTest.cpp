// The checkpoint hunt and the transport on a chain of checkpoints linked to their portal: the start
// of the chain, the time each checkpoint gives, winning, running out of time, and the passengers.

#include "ModeRig.h"

#include "Game/Actors/Markers/cActorCheckPoint.h"
#include "Game/Actors/Npcs/cActorNpc.h"
#include "Game/Modes/cComponentGMCheckPointHunt.h"
#include "Game/Modes/cComponentGMTaxi.h"
#include "Game/World/cCollisionInfo.h"

#include <cmath>

using Tovk::vec3;
using namespace modetest;

namespace
{

class CheckpointModes : public ModeRig
{
protected:
    /// Three checkpoints in a chain, the first linked to the portal, with the given CPTimes.
    void makeChain(const char* first, const char* second, const char* third)
    {
        makeDrive(
            [=](sLevelBuilder& level)
            {
                cNode_Actor* a = level.add("checkPoint", {20.0f, 0.0f, 0.0f}, {{"CPTime", first}});
                cNode_Actor* b = level.add("checkPoint", {20.0f, 0.0f, 30.0f}, {{"CPTime", second}}, false);
                cNode_Actor* c = level.add("checkPoint", {-20.0f, 0.0f, 30.0f}, {{"CPTime", third}}, false);
                level.chain(a, b);
                level.chain(b, c);
            });
    }

    /// The car drives through the checkpoint.
    void pass(cActorCheckPoint& checkpoint)
    {
        cCollisionInfo info;
        checkpoint.handleHit(info, vehicle);
        rig->step(kFrame);
    }

    cActorCheckPoint* checkpoint(int index) { return challengeActor<cActorCheckPoint>(*world, index); }
};

TEST_F(CheckpointModes, HuntShowsTheChainOneCheckpointAtATimeAndResetsTheTimeToEachCheckpoints)
{
    makeChain("5", "20", "8");
    auto* hunt = start<cComponentGMCheckPointHunt>(eMapGameMode::CheckpointHunt);
    ASSERT_NE(hunt, nullptr);
    ASSERT_NE(checkpoint(2), nullptr);
    // The chain's start is the checkpoint no other one leads to, wherever it stands in the list.
    EXPECT_TRUE(checkpoint(0)->isVisible());
    EXPECT_FALSE(checkpoint(1)->isVisible());
    EXPECT_FALSE(checkpoint(2)->isVisible());
    EXPECT_EQ(hunt->getTimeLeft(), 5.0f);

    // A checkpoint reached during the countdown counts for nothing.
    countDown();
    ASSERT_EQ(hunt->getState(), cComponentGameMode::StateRunning);
    EXPECT_EQ(element(0), "#0077FFTIME LEFT");
    rig->steps(20, kFrame); // 2 s of the 5
    const float before = hunt->getTimeLeft();
    EXPECT_LT(before, 3.2f);
    EXPECT_GT(before, 2.6f);
    pass(*checkpoint(0));
    // 20, not 20 plus what was left (at most the frame of the pass has run off it).
    EXPECT_NEAR(hunt->getTimeLeft(), 20.0f, kFrame + 1e-4f);
    EXPECT_TRUE(checkpoint(1)->isVisible());
    EXPECT_EQ(element(1), "00:20");

    pass(*checkpoint(1));
    EXPECT_NEAR(hunt->getTimeLeft(), 8.0f, kFrame + 1e-4f);
    pass(*checkpoint(2));
    EXPECT_EQ(hunt->getResult(), cComponentGameMode::ResultSuccess);
    EXPECT_EQ(hunt->getState(), cComponentGameMode::StateFinishing);
    EXPECT_EQ(hunt->getFinishingDelay() > 3.8f, true);
    EXPECT_EQ(hunt->getObjIndicator(), nullptr);
    EXPECT_TRUE(world->challengeAnnounced());

    runOut();
    EXPECT_EQ(world->getRunningChallenge(), nullptr);
    EXPECT_TRUE(world->getChallengeActors().empty());
    EXPECT_TRUE(vehicle->isWeaponEnabled());
    EXPECT_GT(cUserData::mSingleton->getChallengeBestTime(cUserData::mSingleton->getCurrentMap(), kPortalUid),
              0.0f);
}

TEST_F(CheckpointModes, HuntRunningOutOfTimeHidesEveryCheckpointAndFailsAfterTwoSeconds)
{
    makeChain("3", "20", "20");
    auto* hunt = start<cComponentGMCheckPointHunt>(eMapGameMode::CheckpointHunt);
    ASSERT_NE(hunt, nullptr);
    countDown();
    rig->steps(31, kFrame);
    ASSERT_EQ(world->getRunningChallenge(), hunt);
    EXPECT_EQ(hunt->getResult(), cComponentGameMode::ResultFailed);
    EXPECT_EQ(hunt->getState(), cComponentGameMode::StateFinishing);
    EXPECT_LE(hunt->getFinishingDelay(), 2.2f);
    EXPECT_GT(hunt->getFinishingDelay(), 1.9f);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(checkpoint(i)->isVisible());
    EXPECT_EQ(challengetest::countText(rig->hud(), "CHALLENGE FAILED!"), 1);
    EXPECT_FALSE(world->challengeAnnounced());

    runOut(30);
    EXPECT_EQ(world->getRunningChallenge(), nullptr);
    EXPECT_TRUE(vehicle->isWeaponEnabled());

    // Another try starts the chain afresh: its start is shown again and its pass counts.
    hunt = start<cComponentGMCheckPointHunt>(eMapGameMode::CheckpointHunt);
    ASSERT_NE(hunt, nullptr);
    ASSERT_NE(checkpoint(2), nullptr);
    EXPECT_TRUE(checkpoint(0)->isVisible());
    EXPECT_FALSE(checkpoint(1)->isVisible());
    EXPECT_EQ(hunt->getTimeLeft(), 3.0f);
    countDown();
    pass(*checkpoint(0));
    EXPECT_TRUE(checkpoint(1)->isVisible());
    EXPECT_NEAR(hunt->getTimeLeft(), 20.0f, kFrame + 1e-4f);
}

TEST_F(CheckpointModes, TransportCountsPassengersLetsThemOutAndShowsTheDistanceWhenUntimed)
{
    makeChain("10", "10", "10");
    auto* taxi = start<cComponentGMTaxi>(eMapGameMode::Transport); // parameter -1: untimed
    ASSERT_NE(taxi, nullptr);
    EXPECT_FALSE(taxi->isTimed());
    EXPECT_EQ(taxi->getPassengers(), 3);
    EXPECT_EQ(taxi->getDescription(), "Transport #FF7535"
                                      "3 passengers#FFFFFF to their #FF7535destinations!#FFFFFF "
                                      "The green arrow will show the way.");
    countDown();
    placeCar({20.0f, 1.0f, -10.0f});
    rig->step(kFrame);
    // The first destination is 10 units away along z, and the car stands 1 unit up.
    EXPECT_EQ(element(0), "#0077FFDISTANCE");
    const vec3 car = world->getPlayerPos();
    const float dx = car.x - 20.0f, dy = car.y, dz = car.z;
    const std::string shown = element(1);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 'm');
    EXPECT_NEAR(std::stoi(shown), std::sqrt(dx * dx + dy * dy + dz * dz), 1.0f);

    // Untimed, the time never runs out.
    rig->steps(120, kFrame);
    EXPECT_EQ(taxi->getState(), cComponentGameMode::StateRunning);

    pass(*checkpoint(0));
    EXPECT_EQ(taxi->getPassengers(), 2);
    cActorNpc* passenger = nullptr;
    for (const auto& actor : world->getActors())
        if (auto* npc = Tovk::dyn_cast<cActorNpc>(actor.get()))
            passenger = npc;
    ASSERT_NE(passenger, nullptr);
    EXPECT_EQ(passenger->getWanderAreaScale().x, 10.0f);
    EXPECT_NEAR(passenger->getRemoveTimer(), 8.0f, 0.2f);
    const vec3 out = passenger->getPosition();
    EXPECT_GE(std::fabs(out.x - world->getPlayerPos().x), 1.5f);

    pass(*checkpoint(1));
    pass(*checkpoint(2));
    EXPECT_EQ(taxi->getResult(), cComponentGameMode::ResultSuccess);
    // The last passenger gets out as the challenge ends, the others where they were delivered.
    rig->step(kFrame);
    ASSERT_EQ(taxi->getState(), cComponentGameMode::StateFinishing);
    int passengers = 0;
    for (const auto& actor : world->getActors())
        passengers += Tovk::dyn_cast<cActorNpc>(actor.get()) ? 1 : 0;
    EXPECT_EQ(passengers, 3);
    runOut();
    EXPECT_EQ(world->getRunningChallenge(), nullptr);
}

TEST_F(CheckpointModes, TimedTransportWithOneDestinationFailsWhenItsTimeIsOut)
{
    makeDrive([](sLevelBuilder& level) { level.add("checkPoint", {20.0f, 0.0f, 0.0f}, {{"CPTime", "2"}}); });
    auto* taxi = start<cComponentGMTaxi>(eMapGameMode::Transport, 0, 1.0f);
    ASSERT_NE(taxi, nullptr);
    EXPECT_TRUE(taxi->isTimed());
    EXPECT_EQ(taxi->getDescription(),
              "Transport the #FF7535passenger#FFFFFF to his #FF7535destination!#FFFFFF "
              "The green arrow will show the way.");
    countDown();
    EXPECT_EQ(element(0), "#0077FFTIME LEFT");
    rig->steps(21, kFrame);
    EXPECT_EQ(taxi->getResult(), cComponentGameMode::ResultFailed);
    runOut(30);
    EXPECT_EQ(world->getRunningChallenge(), nullptr);
}

} // namespace
