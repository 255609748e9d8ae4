// Each of the six modes entered through its own portal on the test ground, as the player starts it
// from the portal's panel, with the challenge's objects from the map: the checkpoint hunt, the boss
// fight, the pusher and the ring jump won, the rampage and the transport quit half-way once and won
// once; the checkpoint hunt lost to its clock and the boss fight to its leash; survival, the checkpoint
// hunt, the boss fight, the pusher and the ring jump quit half-way; and the world back to normal after
// each. A picture of each HUD while it runs goes to <build>/Tests/pictures/modes/.

#include "ChallengeTestWorld.h"

#include "Core/gui/manager/sGuiEvent.h"
#include "Core/gui/widgets/cButton.h"
#include "Core/object/dyn_cast.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/vehicle/BulletVehicle.h"
#include "Game/Actors/Challenges/cActorCHMovingObject.h"
#include "Game/Actors/Challenges/cActorChallengeMesh.h"
#include "Game/Actors/Challenges/cActorChallengeTrigger.h"
#include "Game/Actors/Challenges/cActorGameModePortal.h"
#include "Game/Actors/Markers/cActorCheckPoint.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Gui/cCursor.h"
#include "Game/Modes/cComponentGMBossFight.h"
#include "Game/Modes/cComponentGMCheckPointHunt.h"
#include "Game/Modes/cComponentGMJump.h"
#include "Game/Modes/cComponentGMMoveAround.h"
#include "Game/Modes/cComponentGMTaxi.h"
#include "Game/Modes/cComponentGMTimeTrial.h"
#include "Game/World/cCollisionInfo.h"
#include "Game/World/ePlayState.h"
#include "Platform/bgfx/bgfx.h"
#include "Support/GuiLook.h"
#include "Support/RigPicture.h"
#include "Support/ScreenSurface.h"

#include <SDL.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

using testsupport::GameplayWorldRig;

/// A rampage's tries at drawing a kind the map holds enough of, and the seconds of its drive at most.
constexpr int kRampageEntries = 40;
constexpr int kRampageSeconds = 400;
/// Zombies within 25 units of the car are in reach of its fire.
constexpr float kCloseSquared = 625.0f;
/// The ring jump's countdown at most, and the frames of its run-up, slowed jump and flight at most.
constexpr int kRingJumpCountdownFrames = 400;
constexpr int kRingJumpFrames = 600;
/// The car reaches 24 m/s on the run-up; entering the goal it flies about 2 units over the shore,
/// within 4 units of the ring's foot.
constexpr float kLeastApproachSpeed = 20.0f;
constexpr float kLeastFlightHeight = 1.0f;
constexpr float kNearTheRingSquared = 16.0f;

class ModesOnTheTestGround : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(testsupport::GlContext::get(), nullptr);
        screen = std::make_unique<testsupport::ScreenSurface>();
        ASSERT_TRUE(screen->valid()) << SDL_GetError();
        rig = std::make_unique<GameplayWorldRig>("modes-map");
        bgfx::reset(GameplayWorldRig::kWindowWidth, GameplayWorldRig::kWindowHeight);
        look = std::make_unique<testsupport::GuiLook>();
        world = &rig->makeWorldOf<challengetest::tWorld>();
        world->useRealModes = true;
        world->onLoadingFinished();
        rig->steps(5);
        world->setPlayState(ePlayState::Running);
    }
    void TearDown() override
    {
        rig.reset();
        look.reset();
        screen.reset();
    }

    /// The player presses START! at the map's portal of the mode; the world starts it 0.75 s later.
    template <class Mode> Mode* enter(int gameMode)
    {
        cActorGameModePortal* portal = nullptr;
        for (const auto& actor : world->getActors())
            if (auto* candidate = Tovk::dyn_cast<cActorGameModePortal>(actor.get());
                candidate && candidate->getGameMode() == gameMode)
                portal = candidate;
        if (!portal)
            return nullptr;
        portalUid = portal->getUID();
        portal->play();
        rig->steps(60);
        return dynamic_cast<Mode*>(world->getRunningChallenge());
    }

    template <class T> int count() const
    {
        int n = 0;
        for (const Tovk::weak_ptr<Tovk::cActor>& actor : world->getChallengeActors())
            if (Tovk::dyn_cast<T>(actor.get()))
                ++n;
        return n;
    }

    /// Past the countdown, a few seconds in, then the picture.
    void shoot(const char* name)
    {
        rig->steps(300);
        EXPECT_EQ(world->getRunningChallenge()->getState(), cComponentGameMode::StateRunning);
        const testsupport::ScreenPixels picture = testsupport::shootRig(*rig, name);
        EXPECT_EQ(picture.width, GameplayWorldRig::kWindowWidth);
    }

    /// A challenge lost by its own rule: it finishes after its failure delay, shows its failure once,
    /// announces nothing, lets the world go back and leaves the best time as it was.
    void expectLostByItsRule(const cComponentGameMode& mode, float failDelay, float bestBefore)
    {
        EXPECT_EQ(mode.getResult(), cComponentGameMode::ResultFailed);
        EXPECT_EQ(mode.getState(), cComponentGameMode::StateFinishing);
        EXPECT_LE(mode.getFinishingDelay(), failDelay);
        EXPECT_GT(mode.getFinishingDelay(), failDelay - 0.1f);
        rig->steps(2);
        EXPECT_EQ(challengetest::countText(rig->hud(), "CHALLENGE FAILED!"), 1);
        EXPECT_FALSE(world->challengeAnnounced());
        rig->steps(180);
        checkTheWorldIsBack();
        const cUserData& progress = *cUserData::mSingleton;
        EXPECT_EQ(progress.getChallengeBestTime(progress.getCurrentMap(), portalUid), bestBefore);
    }

    /// The abort button: the challenge fails and the world lets go of it and its objects.
    void abortAndCheckTheWorldIsBack()
    {
        world->finishGM();
        rig->steps(5);
        checkTheWorldIsBack();
    }

    /// A won challenge: the results, then the world lets go of it and its objects.
    void winAndCheckTheWorldIsBack(cComponentGameMode& mode)
    {
        EXPECT_EQ(mode.getResult(), cComponentGameMode::ResultSuccess);
        EXPECT_TRUE(world->challengeAnnounced());
        rig->steps(360);
        checkTheWorldIsBack();
        const cUserData& progress = *cUserData::mSingleton;
        EXPECT_TRUE(progress.getChallengeBestScore(progress.getCurrentMap(), portalUid) > 0 ||
                    progress.getChallengeBestTime(progress.getCurrentMap(), portalUid) > 0.0f);
    }

    void checkTheWorldIsBack()
    {
        EXPECT_EQ(world->getRunningChallenge(), nullptr);
        EXPECT_TRUE(world->getChallengeActors().empty());
        cActorVehicle* vehicle = world->getPlayerVehicle(0);
        ASSERT_NE(vehicle, nullptr);
        EXPECT_TRUE(vehicle->isWeaponEnabled());
    }

    std::string element(int kind) const
    {
        cComponentGameMode* mode = world->getRunningChallenge();
        return mode ? challengetest::textOf(mode->getGUIElement(kind)) : std::string();
    }

    std::unique_ptr<testsupport::ScreenSurface> screen;
    std::unique_ptr<GameplayWorldRig> rig;
    std::unique_ptr<testsupport::GuiLook> look;
    challengetest::tWorld* world = nullptr;
    int portalUid = -1;
};

TEST_F(ModesOnTheTestGround, Rampage)
{
    auto* mode = enter<cComponentGMTimeTrial>(eMapGameMode::Rampage);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->getChallengeId(), portalUid);
    EXPECT_EQ(count<cActorZombie>(), 8);
    shoot("modes/rampage");
    EXPECT_NE(element(0).find("LEFT"), std::string::npos);
    abortAndCheckTheWorldIsBack();
}

TEST_F(ModesOnTheTestGround, RampageIsWonThroughItsPortal)
{
    // The kind is drawn as the challenge starts. The test ground holds enough plated zombies (armored
    // and heavy) for the hardest count at once, and three exploders of the five asked, the rest coming
    // back as echoes; for the other kinds it holds too few, so the player quits and enters again.
    cComponentGMTimeTrial* mode = nullptr;
    for (int entry = 0; entry < kRampageEntries && !mode; ++entry)
    {
        auto* entered = enter<cComponentGMTimeTrial>(eMapGameMode::Rampage);
        ASSERT_NE(entered, nullptr);
        if (entered->getZombieKind() == eZombieType::Armored ||
            entered->getZombieKind() == eZombieType::Exploding)
            mode = entered;
        else
            abortAndCheckTheWorldIsBack();
    }
    ASSERT_NE(mode, nullptr) << "no winnable kind drawn in " << kRampageEntries << " entries";
    rig->steps(300); // past the countdown
    ASSERT_EQ(mode->getState(), cComponentGameMode::StateRunning);
    cActorVehicle* car = world->getPlayerVehicle(0);
    ASSERT_NE(car, nullptr);
    Tovk::BulletVehicle* physics = car->getPhysicsVehicle();
    ASSERT_NE(physics, nullptr);
    const int kind = mode->getZombieKind();
    const auto living = [&](const cActorZombie* zombie)
    { return zombie && zombie->getZombieType() == kind && zombie->getHealth() > 0; };
    // Each second the car's fire brings down every zombie of the kind in the world and any other that
    // comes close; with none of the kind left it drives to the nearest one out of view, and when the
    // map has none left either it waits for the kills' echoes to bring them back.
    int shots = 0;
    for (int second = 0; second < kRampageSeconds && mode->getResult() == cComponentGameMode::ResultUndecided;
         ++second)
    {
        const Tovk::vec3 at = car->getPosition();
        std::vector<cActorZombie*> targets;
        for (const auto& actor : world->getActors())
            if (auto* zombie = Tovk::dyn_cast<cActorZombie>(actor.get()); zombie && zombie->getHealth() > 0)
            {
                const Tovk::vec3 d(zombie->getPosition().x - at.x, 0.0f, zombie->getPosition().z - at.z);
                if (living(zombie) || d.x * d.x + d.z * d.z < kCloseSquared)
                    targets.push_back(zombie);
            }
        for (cActorZombie* zombie : targets)
        {
            shots += living(zombie) ? 1 : 0;
            world->addDamage(zombie, car, zombie->getHealth() + 1000, zombie->getPosition(), true);
        }
        rig->steps(3);
        if (mode->getResult() != cComponentGameMode::ResultUndecided)
            break;
        const sVirtualActor* nearest = nullptr;
        float nearestSquared = 0.0f;
        for (const sVirtualActor& away : world->getVirtualActors())
            if (away.mActive && living(Tovk::dyn_cast<cActorZombie>(away.mActor.get())))
            {
                const float dx = away.mPosition.x - at.x;
                const float dz = away.mPosition.z - at.z;
                if (!nearest || dx * dx + dz * dz < nearestSquared)
                {
                    nearest = &away;
                    nearestSquared = dx * dx + dz * dz;
                }
            }
        if (nearest)
        {
            const float x = nearest->mPosition.x + 12.0f;
            const float z = nearest->mPosition.z;
            car->setMatrix(Tovk::vec3(x, world->getGroundHeight(x, z) + 1.0f, z), Tovk::quat());
            physics->getChassis()->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        }
        rig->steps(57);
    }
    EXPECT_GE(mode->getKills(), mode->getKillsNeeded());
    EXPECT_LE(mode->getKills(), shots) << "only the kind's deaths count";
    winAndCheckTheWorldIsBack(*mode);
}

TEST_F(ModesOnTheTestGround, CheckpointHunt)
{
    auto* mode = enter<cComponentGMCheckPointHunt>(eMapGameMode::CheckpointHunt);
    ASSERT_NE(mode, nullptr);
    ASSERT_EQ(count<cActorCheckPoint>(), 5);
    // The map's chain starts at the gate by the portal, whose CPTime is 20.
    EXPECT_EQ(mode->getTimeLeft(), 20.0f);
    shoot("modes/checkpoint_hunt");
    EXPECT_EQ(element(0), "#0077FFTIME LEFT");
    // The car drives through the gates in the order the map chains them.
    cActorVehicle* vehicle = world->getPlayerVehicle(0);
    for (int gate = 0; gate < 5 && mode->getResult() == cComponentGameMode::ResultUndecided; ++gate)
    {
        cActorCheckPoint* shown = nullptr;
        for (const Tovk::weak_ptr<Tovk::cActor>& actor : world->getChallengeActors())
            if (auto* checkpoint = Tovk::dyn_cast<cActorCheckPoint>(actor.get());
                checkpoint && checkpoint->isVisible())
                shown = checkpoint;
        ASSERT_NE(shown, nullptr) << "gate " << gate;
        cCollisionInfo info;
        shown->handleHit(info, vehicle);
        rig->steps(2);
    }
    winAndCheckTheWorldIsBack(*mode);
}

TEST_F(ModesOnTheTestGround, Transport)
{
    auto* mode = enter<cComponentGMTaxi>(eMapGameMode::Transport);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->getPassengers(), 3);
    shoot("modes/transport");
    EXPECT_EQ(element(0), "#0077FFDISTANCE");
    abortAndCheckTheWorldIsBack();
}

TEST_F(ModesOnTheTestGround, TransportIsWonThroughItsPortal)
{
    auto* mode = enter<cComponentGMTaxi>(eMapGameMode::Transport);
    ASSERT_NE(mode, nullptr);
    ASSERT_EQ(mode->getPassengers(), 3);
    shoot("modes/transport_drive");
    cActorVehicle* car = world->getPlayerVehicle(0);
    ASSERT_NE(car, nullptr);
    Tovk::BulletVehicle* physics = car->getPhysicsVehicle();
    ASSERT_NE(physics, nullptr);
    // The car arrives at each destination the arrow shows, stops there, and the passenger gets out.
    for (int passenger = 3; passenger > 0; --passenger)
    {
        ASSERT_EQ(mode->getPassengers(), passenger);
        const Tovk::vec3 destination = mode->getDestination();
        car->setMatrix(Tovk::vec3(destination.x, world->getGroundHeight(destination.x, destination.z) + 1.0f,
                                  destination.z),
                       Tovk::quat());
        physics->getChassis()->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        for (int frame = 0; frame < 120 && mode->getPassengers() == passenger; ++frame)
            rig->step();
        ASSERT_EQ(mode->getPassengers(), passenger - 1) << "destination " << 4 - passenger;
        if (passenger > 1)
        {
            EXPECT_EQ(mode->getState(), cComponentGameMode::StateRunning);
            rig->steps(30);
        }
    }
    winAndCheckTheWorldIsBack(*mode);
}

TEST_F(ModesOnTheTestGround, BossFight)
{
    auto* mode = enter<cComponentGMBossFight>(eMapGameMode::BossFight);
    ASSERT_NE(mode, nullptr);
    ASSERT_NE(mode->getBoss(), nullptr);
    shoot("modes/boss_fight");
    EXPECT_EQ(element(0), "#0077FFBOSS HP");
    // The player's fire brings the boss down; the world's death road tells the mode.
    cActorZombie* boss = mode->getBoss();
    world->addDamage(boss, world->getPlayerVehicle(0), boss->getHealth() + 1000, boss->getPosition(), true);
    rig->steps(3);
    winAndCheckTheWorldIsBack(*mode);
}

TEST_F(ModesOnTheTestGround, Pusher)
{
    auto* mode = enter<cComponentGMMoveAround>(eMapGameMode::Pusher);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(count<cActorCHMovingObject>(), 5);
    EXPECT_EQ(count<cActorChallengeTrigger>(), 1);
    shoot("modes/pusher");
    EXPECT_EQ(element(0), "#0077FFOBJECTS LEFT");
    // Each crate pushed into the goal.
    cActorChallengeTrigger* goal = nullptr;
    std::vector<cActorCHMovingObject*> crates;
    for (const Tovk::weak_ptr<Tovk::cActor>& actor : world->getChallengeActors())
    {
        if (auto* trigger = Tovk::dyn_cast<cActorChallengeTrigger>(actor.get()))
            goal = trigger;
        if (auto* crate = Tovk::dyn_cast<cActorCHMovingObject>(actor.get()))
            crates.push_back(crate);
    }
    ASSERT_NE(goal, nullptr);
    for (cActorCHMovingObject* crate : crates)
    {
        cCollisionInfo info;
        crate->handleHit(info, goal);
    }
    rig->steps(2);
    EXPECT_EQ(mode->getObjectsDone(), 5);
    winAndCheckTheWorldIsBack(*mode);
}

TEST_F(ModesOnTheTestGround, RingJump)
{
    auto* mode = enter<cComponentGMJump>(eMapGameMode::RingJump);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(count<cActorChallengeTrigger>(), 2);
    EXPECT_EQ(count<cActorChallengeMesh>(), 1);
    EXPECT_NE(mode->getBeaconNode(), nullptr);
    shoot("modes/ring_jump");
    // Through the ring.
    cActorChallengeTrigger* goal = nullptr;
    for (const Tovk::weak_ptr<Tovk::cActor>& actor : world->getChallengeActors())
        if (auto* trigger = Tovk::dyn_cast<cActorChallengeTrigger>(actor.get());
            trigger && trigger->getCType() == eChallengeTriggerType::Basic)
            goal = trigger;
    ASSERT_NE(goal, nullptr);
    cCollisionInfo info;
    goal->handleHit(info, world->getPlayerVehicle(0));
    // The results panel comes a second of the slowed drive after the win and slides in.
    for (int frame = 0; frame < 900 && challengetest::countText(rig->hud(), "CHALLENGE COMPLETED!") == 0;
         ++frame)
        rig->step();
    ASSERT_EQ(challengetest::countText(rig->hud(), "CHALLENGE COMPLETED!"), 1);
    rig->steps(60);
    testsupport::shootRig(*rig, "modes/ring_jump_won");
    winAndCheckTheWorldIsBack(*mode);
}

TEST_F(ModesOnTheTestGround, RingJumpIsWonByDrivingThroughTheRing)
{
    // The drive starts as the player's first throttle starts it, which lets go of the car's hold.
    world->startPlay();
    auto* mode = enter<cComponentGMJump>(eMapGameMode::RingJump);
    ASSERT_NE(mode, nullptr);
    for (int frame = 0;
         frame < kRingJumpCountdownFrames && mode->getState() == cComponentGameMode::StateCountdown; ++frame)
        rig->step();
    ASSERT_EQ(mode->getState(), cComponentGameMode::StateRunning);
    cActorVehicle* car = world->getPlayerVehicle(0);
    ASSERT_NE(car, nullptr);
    Tovk::BulletVehicle* physics = car->getPhysicsVehicle();
    ASSERT_NE(physics, nullptr);
    const cActorChallengeMesh* ring = nullptr;
    for (const Tovk::weak_ptr<Tovk::cActor>& actor : world->getChallengeActors())
        if (auto* mesh = Tovk::dyn_cast<cActorChallengeMesh>(actor.get()))
            ring = mesh;
    ASSERT_NE(ring, nullptr);

    // Full throttle from the run-up's start, straight up the ramp, with the world's keys only; the
    // slow-motion camera at the ramp's top stretches the flight.
    float topSpeed = 0.0f;
    rig->key(Tovk::eGuiEventType::KeyDown, cCursor::kKeyUp);
    for (int frame = 0; frame < kRingJumpFrames && mode->getResult() == cComponentGameMode::ResultUndecided;
         ++frame)
    {
        rig->step();
        topSpeed = std::max(topSpeed, car->getSpeed());
    }
    const Tovk::vec3 at = car->getPhysicsPosition();
    const int wheelsDown = physics->getWheelsOnGround();
    rig->key(Tovk::eGuiEventType::KeyUp, cCursor::kKeyUp);
    ASSERT_EQ(mode->getResult(), cComponentGameMode::ResultSuccess)
        << "the car ended at " << at.x << " " << at.y << " " << at.z;
    EXPECT_GT(topSpeed, kLeastApproachSpeed);
    // The goal counts in the air, at the ring, not on the ramp.
    EXPECT_EQ(wheelsDown, 0);
    EXPECT_GT(at.y - world->getGroundHeight(at.x, at.z), kLeastFlightHeight);
    const Tovk::vec3 toRing(ring->getPosition().x - at.x, 0.0f, ring->getPosition().z - at.z);
    EXPECT_LT(toRing.x * toRing.x + toRing.z * toRing.z, kNearTheRingSquared);

    for (int frame = 0; frame < 900 && challengetest::countText(rig->hud(), "CHALLENGE COMPLETED!") == 0;
         ++frame)
        rig->step();
    ASSERT_EQ(challengetest::countText(rig->hud(), "CHALLENGE COMPLETED!"), 1);
    winAndCheckTheWorldIsBack(*mode);
}

TEST_F(ModesOnTheTestGround, CheckpointHuntIsLostWhenTheTimeRunsOutBeforeTheFirstGate)
{
    const cUserData& progress = *cUserData::mSingleton;
    auto* mode = enter<cComponentGMCheckPointHunt>(eMapGameMode::CheckpointHunt);
    ASSERT_NE(mode, nullptr);
    ASSERT_EQ(count<cActorCheckPoint>(), 5);
    const float bestBefore = progress.getChallengeBestTime(progress.getCurrentMap(), portalUid);
    rig->steps(300); // past the countdown
    ASSERT_EQ(mode->getState(), cComponentGameMode::StateRunning);
    // The car waits at its place by the portal, short of the first gate, until the gate's time is gone.
    const float timeLeft = mode->getTimeLeft();
    EXPECT_GT(timeLeft, 10.0f);
    int frames = 0;
    for (; frames < 30 * 60 && mode->getResult() == cComponentGameMode::ResultUndecided; ++frames)
        rig->step();
    EXPECT_NEAR(frames * GameplayWorldRig::kFrame, timeLeft, 2.0f * GameplayWorldRig::kFrame);
    int shown = 0;
    for (const Tovk::weak_ptr<Tovk::cActor>& actor : world->getChallengeActors())
        if (auto* checkpoint = Tovk::dyn_cast<cActorCheckPoint>(actor.get());
            checkpoint && checkpoint->isVisible())
            ++shown;
    EXPECT_EQ(shown, 0);
    expectLostByItsRule(*mode, cComponentGMCheckPointHunt::kFailFinishDelay, bestBefore);
}

TEST_F(ModesOnTheTestGround, BossFightIsLostByStayingTooFarFromTheBossForMoreThanFiveSeconds)
{
    const cUserData& progress = *cUserData::mSingleton;
    const int cameraBefore = world->getCameraMode();
    auto* mode = enter<cComponentGMBossFight>(eMapGameMode::BossFight);
    ASSERT_NE(mode, nullptr);
    const float bestBefore = progress.getChallengeBestTime(progress.getCurrentMap(), portalUid);
    rig->steps(300); // past the countdown
    ASSERT_EQ(mode->getState(), cComponentGameMode::StateRunning);
    EXPECT_EQ(world->getCameraMode(), cComponentGMBossFight::kFarChaseCamera);
    cActorZombie* boss = mode->getBoss();
    ASSERT_NE(boss, nullptr);
    cActorVehicle* car = world->getPlayerVehicle(0);
    ASSERT_NE(car, nullptr);
    Tovk::BulletVehicle* physics = car->getPhysicsVehicle();
    ASSERT_NE(physics, nullptr);
    // The car keeps 90 units between itself and the boss, on the side of the map's centre (the boss
    // stands in the south-east corner), however the boss follows.
    const auto runAway = [&]
    {
        const float x = boss->getPosition().x - 90.0f * 0.7071f;
        const float z = boss->getPosition().z + 90.0f * 0.7071f;
        car->setMatrix(Tovk::vec3(x, world->getGroundHeight(x, z) + 1.0f, z), car->getOrientation());
        physics->getChassis()->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rig->step();
    };
    int frames = 0;
    for (; frames < 8 * 60 && mode->getResult() == cComponentGameMode::ResultUndecided; ++frames)
    {
        runAway();
        if (frames == 60)
        {
            EXPECT_GT(mode->getWarningTime(), 0.9f);
            EXPECT_TRUE(mode->getGUIElement(cComponentGameMode::ElementWarning)->getVisible());
        }
    }
    // More than five seconds: the frame that passes 5 s fails on the next look.
    EXPECT_GE(frames, 301);
    EXPECT_LE(frames, 303);
    EXPECT_EQ(world->getCameraMode(), cameraBefore);
    expectLostByItsRule(*mode, cComponentGMBossFight::kFailFinishDelay, bestBefore);
}

TEST_F(ModesOnTheTestGround, QuittingHalfWayEndsTheChallengeUnwonAndGivesTheWorldBack)
{
    // The player aborts two seconds into the run, with the pause menu's ABORT or the challenge panel's
    // abort button; the same world takes each entry after the one before.
    struct Case
    {
        const char* name;
        int gameMode;
        bool fromThePauseMenu;
    } cases[] = {
        {"survival, pause menu", eMapGameMode::Survival, true},
        {"survival, panel", eMapGameMode::Survival, false},
        {"checkpoint hunt, pause menu", eMapGameMode::CheckpointHunt, true},
        {"boss fight, pause menu", eMapGameMode::BossFight, true},
        {"boss fight, panel", eMapGameMode::BossFight, false},
        {"pusher, pause menu", eMapGameMode::Pusher, true},
        {"ring jump, pause menu", eMapGameMode::RingJump, true},
    };
    const cUserData& progress = *cUserData::mSingleton;
    for (const Case& c : cases)
    {
        const int cameraBefore = world->getCameraMode();
        cComponentGameMode* mode = enter<cComponentGameMode>(c.gameMode);
        ASSERT_NE(mode, nullptr) << c.name;
        const float bestTimeBefore = progress.getChallengeBestTime(progress.getCurrentMap(), portalUid);
        const int bestScoreBefore = progress.getChallengeBestScore(progress.getCurrentMap(), portalUid);
        rig->steps(300 + 120); // past the countdown, then two seconds of the run
        ASSERT_EQ(mode->getState(), cComponentGameMode::StateRunning) << c.name;
        ASSERT_EQ(mode->getResult(), cComponentGameMode::ResultUndecided) << c.name;
        const std::vector<Tovk::weak_ptr<Tovk::cActor>> objects = world->getChallengeActors();
        ASSERT_FALSE(objects.empty()) << c.name;

        Tovk::cButton* abort = nullptr;
        if (c.fromThePauseMenu)
        {
            auto* pause =
                rig->guiRoot()->getChildByTagRec<Tovk::cButton>(cGameWorldApocalypse::kTagPauseButton);
            ASSERT_NE(pause, nullptr) << c.name;
            world->onButtonPressed(pause);
            ASSERT_TRUE(world->isPaused()) << c.name;
            Tovk::cWidget* menu = rig->guiRoot()->getChildByTagRec(cGameWorldFreeRoam::kTagPauseMenu);
            ASSERT_NE(menu, nullptr) << c.name;
            abort = menu->getChildByTagRec<Tovk::cButton>(cGameWorldFreeRoam::kTagAbortButton);
            ASSERT_NE(abort, nullptr) << c.name;
            EXPECT_EQ(abort->getLocalizedText(), "ABORT") << c.name << ": not the rescue";
        }
        else
        {
            ASSERT_NE(world->progressPanel(), nullptr) << c.name;
            abort =
                world->progressPanel()->getChildByTagRec<Tovk::cButton>(cGameWorldFreeRoam::kTagAbortButton);
        }
        ASSERT_NE(abort, nullptr) << c.name;
        world->onButtonPressed(abort);
        // The attempt counts as failed, yet a quit is no loss on the screen: the mode finishes with
        // neither result, no failure text and no results, and the world deletes it on the next frame.
        ASSERT_EQ(world->getRunningChallenge(), mode) << c.name;
        EXPECT_TRUE(mode->isFinished()) << c.name;
        EXPECT_EQ(mode->getState(), cComponentGameMode::StateFinishing) << c.name;
        EXPECT_EQ(mode->getResult(), cComponentGameMode::ResultUndecided) << c.name;
        EXPECT_FALSE(world->isPaused()) << c.name;
        rig->steps(5);
        EXPECT_EQ(challengetest::countText(rig->hud(), "CHALLENGE FAILED!"), 0) << c.name;
        EXPECT_EQ(challengetest::countText(rig->hud(), "CHALLENGE COMPLETED!"), 0) << c.name;

        checkTheWorldIsBack();
        EXPECT_FALSE(world->isChallengeStarting()) << c.name;
        EXPECT_EQ(world->progressPanel(), nullptr) << c.name;
        EXPECT_EQ(rig->guiRoot()->getChildByTagRec(cGameWorldFreeRoam::kTagPauseMenu), nullptr) << c.name;
        EXPECT_FALSE(world->challengeAnnounced()) << c.name;
        EXPECT_EQ(rig->hud()->getChildByTagRec(cComponentGameMode::kTagClaimButton), nullptr) << c.name;
        EXPECT_EQ(world->getCameraMode(), cameraBefore) << c.name;
        EXPECT_FALSE(world->isBulletTime()) << c.name;
        cActorVehicle* car = world->getPlayerVehicle(0);
        ASSERT_NE(car, nullptr) << c.name;
        EXPECT_TRUE(car->getControlsEnabled()) << c.name;
        ASSERT_NE(car->getPhysicsVehicle(), nullptr) << c.name;
        EXPECT_FALSE(car->getPhysicsVehicle()->mStopped) << c.name;
        // The challenge's objects are gone, its zombies among them dead where they stood.
        for (const Tovk::weak_ptr<Tovk::cActor>& object : objects)
            if (Tovk::cActor* actor = object.get();
                actor && actor->getWorldState() == Tovk::eActorWorldState::InWorld)
            {
                auto* zombie = Tovk::dyn_cast<cActorZombie>(actor);
                EXPECT_TRUE(zombie && zombie->getHealth() <= 0) << c.name << ": " << actor->getUID();
            }
        EXPECT_EQ(progress.getChallengeBestTime(progress.getCurrentMap(), portalUid), bestTimeBefore)
            << c.name;
        EXPECT_EQ(progress.getChallengeBestScore(progress.getCurrentMap(), portalUid), bestScoreBefore)
            << c.name;
    }
}

} // namespace
