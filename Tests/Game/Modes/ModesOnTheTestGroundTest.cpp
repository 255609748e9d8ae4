// Each of the six modes entered through its own portal on the test ground, as the player starts it
// from the portal's panel, with the challenge's objects from the map: the checkpoint hunt, the boss
// fight, the pusher and the ring jump won, the rampage and the transport quit half-way once and won
// once, and the world back to normal after each. A picture of each HUD while it runs goes to
// <build>/Tests/pictures/modes/.

#include "ChallengeTestWorld.h"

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

} // namespace
