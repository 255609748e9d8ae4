// The pusher counts each pushed object once and is won at its number; the ring jump is won through
// the ring, once, and its camera trigger only slows the drive.

#include "ModeRig.h"

#include "Game/Actors/Challenges/cActorCHMovingObject.h"
#include "Game/Actors/Challenges/cActorChallengeMesh.h"
#include "Game/Actors/Challenges/cActorChallengeTrigger.h"
#include "Game/Modes/cComponentGMJump.h"
#include "Game/Modes/cComponentGMMoveAround.h"
#include "Game/World/cCollisionInfo.h"
#include "Game/World/eGameCameraMode.h"

#include "Core/render/cRenderNode.h"

using Tovk::vec3;
using namespace modetest;

namespace
{

// Plays a pusher and a ring jump from the countdown to the end, handing hits straight to the
// actors instead of driving into them. A hit goes in through handleHit, a frame is stepped, and
// then the mode's state, the HUD text and the saved score are read back. Each test reads its mode
// before runOut, since the world no longer has a running challenge after that.
class PusherAndRingJump : public ModeRig
{
protected:
    /// The actor touches the trigger for one frame.
    void touch(cActorChallengeTrigger& trigger, Tovk::cActor* other)
    {
        cCollisionInfo info;
        trigger.handleHit(info, other);
        rig->step(kFrame);
    }
};

TEST_F(PusherAndRingJump, PusherWithNoNumberNeedsFiveAndCountsAnObjectOnce)
{
    makeDrive(
        [](sLevelBuilder& level)
        {
            level.add("ChallengeGoal", {20.0f, 0.0f, 20.0f});
            level.add("PushCrate", {10.0f, 1.0f, 10.0f});
        });
    auto* pusher = start<cComponentGMMoveAround>(eMapGameMode::Pusher, 0, 0.0f);
    ASSERT_NE(pusher, nullptr);
    EXPECT_EQ(pusher->getObjectsNeeded(), 5);
    EXPECT_EQ(pusher->getDescription(),
              "#FF7535Push 5 objects#FFFFFF into the area marked with a #FF7535yellow circle!");
    countDown();
    EXPECT_EQ(element(0), "#0077FFOBJECTS LEFT");
    EXPECT_EQ(element(1), "#FFFFFF 5");

    auto* crate = challengeActor<cActorCHMovingObject>(*world);
    auto* goal = challengeActor<cActorChallengeTrigger>(*world);
    ASSERT_NE(crate, nullptr);
    ASSERT_NE(goal, nullptr);
    cCollisionInfo info;
    // The same crate reaches the goal twice, but only the first hit may count: one done, and 5 - 1
    // = 4 left on the HUD.
    crate->handleHit(info, goal);
    crate->handleHit(info, goal);
    rig->step(kFrame);
    EXPECT_EQ(pusher->getObjectsDone(), 1);
    EXPECT_EQ(element(1), "#FFFFFF 4");

    // These reports go straight to the mode, past the crate and its repeated hits. Three of them
    // make 1 + 3 = 4, one short of the target, so the mode must still be running; the next one
    // wins.
    for (int i = 0; i < 3; ++i)
        pusher->onMovingObjCollision();
    rig->step(kFrame);
    EXPECT_EQ(pusher->getState(), cComponentGameMode::StateRunning);
    pusher->onMovingObjCollision();
    rig->step(kFrame);
    EXPECT_EQ(pusher->getResult(), cComponentGameMode::ResultSuccess);
    EXPECT_EQ(pusher->getObjIndicator(), nullptr);
    // Finishing clears the challenge's objects at once.
    EXPECT_TRUE(world->getChallengeActors().empty());
    const cUserData& progress = *cUserData::mSingleton;
    EXPECT_EQ(progress.getChallengeBestScore(progress.getCurrentMap(), kPortalUid), 5);
    runOut();
    EXPECT_EQ(world->getRunningChallenge(), nullptr);
}

TEST_F(PusherAndRingJump, RingJumpIsWonOnceThroughTheRingAndItsCameraTriggerOnlySlowsTheDrive)
{
    makeDrive(
        [](sLevelBuilder& level)
        {
            level.add("ChallengeCameraPoint", {30.0f, 8.0f, 0.0f});
            // This trigger has to come before the goal in the level, because the test fetches the
            // two by index, 0 for the camera trigger and 1 for the goal.
            level.add("ChallengeActionCamTrigger", {0.0f, 2.0f, 20.0f});
            level.add("ChallengeRing", {0.0f, 0.0f, 40.0f});
            level.add("ChallengeGoal", {0.0f, 5.0f, 40.0f});
        });
    auto* jump = start<cComponentGMJump>(eMapGameMode::RingJump, 1);
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->getTriggerPosition().z, 40.0f);
    EXPECT_EQ(jump->getActionCameraPosition().x, 30.0f);
    auto* ring = challengeActor<cActorChallengeMesh>(*world);
    ASSERT_NE(ring, nullptr);
    // The ring's top plus four units.
    EXPECT_NEAR(jump->getBeaconHeight(), ring->getLocalBoundingBoxSize().y + 4.0f, 1e-4f);
    // The ring stands at y 0, so this holds only if it is more than 4 units tall. A bounding box
    // of zero height would pass the check above with a beacon at 4 and be caught here.
    EXPECT_GT(jump->getBeaconHeight(), 8.0f);
    ASSERT_NE(jump->getBeaconNode(), nullptr);
    countDown();

    auto* slowMotion = challengeActor<cActorChallengeTrigger>(*world, 0);
    auto* goal = challengeActor<cActorChallengeTrigger>(*world, 1);
    ASSERT_EQ(slowMotion->getCType(), eChallengeTriggerType::ActionCam);
    ASSERT_EQ(goal->getCType(), eChallengeTriggerType::Basic);
    touch(*slowMotion, vehicle);
    EXPECT_EQ(world->getCameraMode(), eGameCameraMode::Action);
    EXPECT_TRUE(world->isBulletTime());
    EXPECT_EQ(jump->getState(), cComponentGameMode::StateRunning);

    touch(*goal, vehicle);
    EXPECT_EQ(jump->getResult(), cComponentGameMode::ResultSuccess);
    EXPECT_EQ(jump->getState(), cComponentGameMode::StateFinishing);
    EXPECT_EQ(jump->getObjIndicator(), nullptr);
    rig->steps(10, kFrame); // out of the box
    // Read just before the second touch. The delay must go on running down through that touch; a
    // second win that set it anew would not leave it lower.
    const float delay = jump->getFinishingDelay();
    touch(*goal, vehicle); // and through the ring again
    EXPECT_LT(jump->getFinishingDelay(), delay);
    const cUserData& progress = *cUserData::mSingleton;
    // A won ring jump saves a score of 1, where the pusher saves its number of objects.
    EXPECT_EQ(progress.getChallengeBestScore(progress.getCurrentMap(), kPortalUid), 1);
    runOut();
    EXPECT_EQ(world->getRunningChallenge(), nullptr);
}

} // namespace
