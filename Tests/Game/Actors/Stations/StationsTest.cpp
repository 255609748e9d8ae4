// The garage station and the rescue area on the real test ground of a drive: the station's panel and
// first-time hint when the car comes in, its spot fading, ENTER opening the garage with the vehicle
// respawned and the linked guard turret on only while the garage is open, and nothing over a running
// challenge; a person walking from a clear rescue circle to the car, a circle with a zombie near that
// stays red and sends nobody, a person turning back when a zombie comes near and replaced after giving
// up. Pictures show the station's panel.

#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/object/cClassInfo.h"
#include "Core/object/cPropertyActorAction.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/sActorLink.h"
#include "Game/Actors/Challenges/cActorGameModePortal.h"
#include "Game/Actors/Npcs/cActorRescueNpc.h"
#include "Game/Actors/Stations/cActorHealingTrigger.h"
#include "Game/Actors/Stations/cActorRescue.h"
#include "Game/Actors/Triggers/cActorTimer.h"
#include "Game/Actors/Turrets/cActorProtectorTurret.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/cVehicleData.h"
#include "Game/Screens/cTutorialLayer.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Support/GameplayWorldRig.h"
#include "Support/GuiLook.h"
#include "Support/RigPicture.h"
#include "Support/ScreenSurface.h"
#include "r3d-bgfx/r3d.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <filesystem>
#include <string>

using Tovk::vec3;

namespace
{
// The unit in which play() counts time: play(3.0f * kFrame) is three steps of the world.
constexpr float kFrame = testsupport::GameplayWorldRig::kFrame;

// Each test gets its own rig and world, cleared of the map's zombies. Actors are placed by offsets
// from home, and time passes through play(), which keeps foreign zombies away before every step.
// Actors made with new go to rig.addActor(), and the tests don't delete them.
class Stations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world = &rig.makeWorld();
        // Home is about 72 units from the car's starting place (40 in x, 60 in z), and the actors
        // there must be simulated whether or not the camera is near.
        world->setVirtualizationOn(false);
        for (cActorDestroyable* actor : world->mDestroyables)
            if (actor && actor->getSideCode() == eSideCode::Zombie)
                world->releaseActor(actor);
        const vec3 car = world->getPlayerVehicle(0)->getPosition();
        home = ground(car.x + 40.0f, car.z - 60.0f);
        // Comes after home is set, because play() measures the distance of foreign zombies from
        // it.
        play(0.1f);
    }

    void play(float seconds)
    {
        // The small slack absorbs the rounding of the summed t, which could otherwise add a step.
        // A time that is not a whole number of frames is rounded up to the next one.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame)
        {
            // Only PreStart is pushed on to Running. Garage is left as it is, or the test could
            // not watch the station while the garage is open.
            if (world->getPlayState() == ePlayState::PreStart)
                world->setPlayState(ePlayState::Running);
            clearForeignZombies();
            rig.step();
        }
    }

    // The map's walkers come back into the world as the camera nears them; near home only the test's
    // own zombie may stand.
    void clearForeignZombies()
    {
        // 900 is 30 units squared. While ownZombie is null, every zombie within that range goes.
        for (cActorDestroyable* actor : world->mDestroyables)
            if (actor && actor != ownZombie && actor->getSideCode() == eSideCode::Zombie &&
                (actor->getPosition() - home).lengthSquared() < 900.0f)
                world->releaseActor(actor);
    }

    vec3 ground(float x, float z) const { return vec3(x, world->getGroundHeight(x, z), z); }
    // The height is sampled at the shifted point, not taken from home, so actors stand on the
    // ground on a slope too.
    vec3 at(float dx, float dz) const { return ground(home.x + dx, home.z + dz); }

    /// The car standing still at (dx, dz) from home.
    void parkCar(float dx, float dz)
    {
        cActorVehicle* car = world->getPlayerVehicle(0);
        // Without vehicle data the car is set down from one unit above the ground.
        const float lift = car->getVehicleData() ? car->getVehicleData()->mSpawnHeight : 1.0f;
        car->setMatrix(at(dx, dz) + vec3(0.0f, lift, 0.0f), Tovk::quat(0.0f, 0.0f, 0.0f, 1.0f));
        // Speed left from earlier steps would carry the car off the spot, so both velocities are
        // cleared after the move.
        car->getBone()->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        car->getBone()->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    }

    bool hudHasText(const char* text) const { return findText(rig.hud(), text); }

    // Searches depth first for a label whose whole text matches; a part of the text is not enough.
    // A null widget counts as not found, so a missing HUD gives false.
    static bool findText(const Tovk::cWidget* widget, const std::string& text)
    {
        if (!widget)
            return false;
        if (auto* label = dynamic_cast<const Tovk::cLabel*>(widget); label && label->getText() == text)
            return true;
        for (const auto& child : widget->getChildren())
            if (findText(child.widget.get(), text))
                return true;
        return false;
    }

    testsupport::GameplayWorldRig rig{"stations"};
    cGameWorldFreeRoam* world = nullptr;
    vec3 home;
    // Set this before the next play() after adding a zombie near home, or clearForeignZombies()
    // releases it as one of the map's. Set it back to null once the zombie is released, so that no
    // stale address is compared.
    cActorDestroyable* ownZombie = nullptr;
};

TEST_F(Stations, TheCarComingInOpensThePanelAndEnterOpensTheGarageWithTheGuardOnWhileItIsOpen)
{
    // With no flags set, the hint counts as not yet seen, which this visit needs.
    cUserData::mSingleton->setTutorialFlags(0);
    auto* guard = new cActorProtectorTurret();
    guard->setPhysicsFilename("models/gameobjects/sentry.xml");
    guard->setWeaponType(1);
    // The guard starts switched off, so that finding it on later shows the station's doing.
    guard->setActive(false);
    guard->setPosition(at(8.0f, 0.0f));
    guard->setUID(910001);
    rig.addActor(guard);
    auto* station = new cActorHealingTrigger();
    station->setPosition(home);
    // The station refers to the guard by UID, so this number must equal the one given to setUID
    // above.
    station->addNextWaypoint(Tovk::cActorRef(910001));
    rig.addActor(station);
    parkCar(-30.0f, 0.0f);
    play(0.5f);
    ASSERT_EQ(station->getPanel(), nullptr);
    EXPECT_FLOAT_EQ(station->getSpotAlpha(), 1.0f);

    parkCar(0.0f, 0.0f);
    play(0.3f);
    ASSERT_NE(station->getPanel(), nullptr);
    EXPECT_TRUE(station->isPlayerInside());
    EXPECT_EQ(station->getPanel()->getTag(), cActorHealingTrigger::kTagPanel);
    EXPECT_TRUE(hudHasText("GARAGE STATION"));
    ASSERT_NE(station->getTutorialLayer(), nullptr) << "the first visit shows the hint";
    EXPECT_TRUE(world->isBulletTime());
    play(0.5f);
    EXPECT_LT(station->getSpotAlpha(), 1.0f) << "the spot fades while the car stands in it";
    // An open panel is not enough to switch the guard on; that waits for the Garage play state.
    EXPECT_FALSE(guard->getActive());

    auto* enter =
        dynamic_cast<Tovk::cButton*>(station->getPanel()->getChildByTag(cActorHealingTrigger::kTagEnter));
    ASSERT_NE(enter, nullptr);
    // The vehicle goes to the nearest of the map's garage stations, as a respawn does.
    const vec3 carBefore = world->getPlayerVehicle(0)->getPosition();
    const cActorHealingTrigger* nearest = nullptr;
    for (const auto& actor : world->getActors())
        if (auto* other = Tovk::dyn_cast<cActorHealingTrigger>(actor.get()); other && other != station)
            if (!nearest || (other->getPosition() - carBefore).lengthSquared() <
                                (nearest->getPosition() - carBefore).lengthSquared())
                nearest = other;
    ASSERT_NE(nearest, nullptr) << "the test ground's stations";
    // The handler is called directly, without any input event. The play state, the car's place and
    // the hint are checked before another step runs.
    station->onButtonPressed(enter);
    EXPECT_EQ(world->getPlayState(), ePlayState::Garage);
    const vec3 carAfter = world->getPlayerVehicle(0)->getPosition();
    // Only x and z are compared, as the car's height differs from the station's.
    EXPECT_NEAR(carAfter.x, nearest->getPosition().x, 0.5f);
    EXPECT_NEAR(carAfter.z, nearest->getPosition().z, 0.5f);
    EXPECT_EQ(station->getTutorialLayer(), nullptr);
    EXPECT_NE(cUserData::mSingleton->getTutorialFlags() & cActorHealingTrigger::kTutorialFlag, 0);
    EXPECT_FALSE(world->isBulletTime());
    play(3.0f * kFrame);
    EXPECT_TRUE(guard->getActive()) << "the guard turret is on while the garage panel is open";
    EXPECT_TRUE(station->isTurretActive());

    // Stands in for leaving the garage; the station has to notice the changed play state by
    // itself.
    world->setPlayState(ePlayState::Running);
    play(2.0f * kFrame);
    EXPECT_FALSE(guard->getActive()) << "and off as soon as play resumes";
    EXPECT_FALSE(station->isTurretActive());
}

TEST_F(Stations, LeavingTheStationClosesThePanelAndTheSpotFadesBackIn)
{
    cUserData::mSingleton->setTutorialFlags(cActorHealingTrigger::kTutorialFlag);
    auto* station = new cActorHealingTrigger();
    station->setPosition(home);
    rig.addActor(station);
    parkCar(0.0f, 0.0f);
    // Longer than the one-second fade, so the alpha must have stopped at exactly 0.
    play(1.2f);
    ASSERT_NE(station->getPanel(), nullptr);
    EXPECT_EQ(station->getTutorialLayer(), nullptr) << "the hint shows only once";
    EXPECT_FLOAT_EQ(station->getSpotAlpha(), 0.0f) << "the spot fades out within a second";
    parkCar(-30.0f, 0.0f);
    play(0.3f);
    EXPECT_EQ(station->getPanel(), nullptr);
    EXPECT_FALSE(station->isPlayerInside());
    play(1.0f);
    EXPECT_FLOAT_EQ(station->getSpotAlpha(), 1.0f);
}

// A challenge has the map to itself: a station the car drives into opens nothing and its spot is
// hidden until the challenge is over.
TEST_F(Stations, AStationOpensNothingAndHidesItsSpotWhileAChallengeRuns)
{
    cActorGameModePortal* portal = nullptr;
    for (const auto& actor : world->getActors())
        if (auto* each = Tovk::dyn_cast<cActorGameModePortal>(actor.get()))
            if (each->getGameMode() == eMapGameMode::Survival)
                portal = each;
    ASSERT_NE(portal, nullptr) << "the test ground's survival portal";
    portal->play();
    play(1.0f); // Past the two start phases.
    ASSERT_NE(world->getRunningChallenge(), nullptr);
    ASSERT_EQ(world->getPlayState(), ePlayState::Running) << "the challenge is played, so only it holds";

    auto* station = new cActorHealingTrigger();
    const vec3 car = world->getPlayerVehicle(0)->getPosition();
    // The station is put under the car, at ground height, instead of the car being moved to home.
    station->setPosition(ground(car.x, car.z));
    rig.addActor(station);
    play(0.3f);
    ASSERT_NE(station->getSpotNode(), nullptr);
    // The car is noticed inside, so the missing panel is down to the challenge and not to
    // distance.
    EXPECT_TRUE(station->isPlayerInside());
    EXPECT_EQ(station->getPanel(), nullptr);
    // Bit 0 of the node's flags is read as visible.
    EXPECT_EQ(r3dGetNodeFlags(station->getSpotNode()->getHandle()) & 1, 0) << "the spot is hidden";

    world->finishGM();
    play(3.0f * kFrame);
    ASSERT_EQ(world->getRunningChallenge(), nullptr);
    EXPECT_NE(r3dGetNodeFlags(station->getSpotNode()->getHandle()) & 1, 0) << "and shown again after it";
}

/// A rescue area whose Rescued the test links to a timer's activate.
class tRescue : public cActorRescue
{
public:
    // The uid must belong to a cActorTimer, because the action is looked up by name in that
    // class's properties.
    void link(int uid)
    {
        Tovk::sActorLink l(uid);
        l.action =
            dynamic_cast<Tovk::cPropertyActorAction*>(cActorTimer::mClassInfo->getProperty("activate"));
        getRescuedEvent().add(l);
    }
};

TEST_F(Stations, APersonWalksFromAClearRescueCircleToTheCarAndIsRescued)
{
    auto* witness = new cActorTimer();
    // Starts inactive, so that it can serve as proof: once active, the Rescued event has reached
    // it.
    witness->setActive(false);
    witness->setPosition(at(0.0f, 20.0f));
    witness->setUID(910101);
    rig.addActor(witness);
    auto* area = new tRescue();
    area->setNpcTemplate("RescueSurvivor");
    area->setPosition(home);
    area->link(910101);
    rig.addActor(area);
    parkCar(6.0f, 0.0f);
    play(0.5f);
    EXPECT_FALSE(area->areZombiesNear());
    // The colours are only compared, as the change need not be complete after half a second.
    EXPECT_GT(area->getGreen(), area->getRed()) << "a clear circle turns green";
    ASSERT_NE(area->getNpc(), nullptr) << "the car inside the circle calls the person";
    EXPECT_TRUE(area->getNpc()->hasTarget());

    // The car is parked again before each frame so that it cannot drift while the person walks.
    // The loop gives up after 15 seconds, and the check below then fails.
    for (float t = 0.0f; t < 15.0f && !area->isRescued(); t += kFrame)
    {
        parkCar(6.0f, 0.0f);
        play(kFrame);
    }
    EXPECT_TRUE(area->isRescued());
    EXPECT_EQ(area->getAreaNode(), nullptr) << "the circle is gone";
    EXPECT_EQ(area->getNpc(), nullptr);
    EXPECT_TRUE(witness->getActive()) << "Rescued was raised";
}

TEST_F(Stations, ARescueCircleWithAZombieNearStaysRedAndSendsNobody)
{
    auto* zombie = new cActorZombie();
    zombie->setRenderModelFilename("models/Enemies/Zombies/zombie_basic.r3d");
    zombie->setPhysicsFilename("models/zombies/walker.xml");
    // No speed and very high health keep the zombie at its place for the whole test.
    zombie->setMaxVelocity(0.0f);
    zombie->setHealth(100000);
    zombie->setPosition(at(-8.0f, 0.0f));
    rig.addActor(zombie);
    ownZombie = zombie;
    auto* area = Tovk::dyn_cast<cActorRescue>(world->spawnActorByTemplate("RescueArea", home));
    ASSERT_NE(area, nullptr);
    // The car is inside the circle, at the distance that calls a person in the test above, so only
    // the zombie can be holding one back.
    parkCar(6.0f, 0.0f);
    play(1.0f);
    EXPECT_TRUE(area->areZombiesNear());
    EXPECT_FLOAT_EQ(area->getRed(), 1.0f);
    EXPECT_FLOAT_EQ(area->getGreen(), 0.0f);
    EXPECT_EQ(area->getNpc(), nullptr);
    EXPECT_FALSE(area->isRescued());
}

// A person on the way turns back when a zombie comes near the circle; one that gets home gives up and
// goes, and a new one comes out once the circle is clear again.
TEST_F(Stations, APersonTurnsBackWhenAZombieComesNearAndOneWhoGivesUpIsReplaced)
{
    auto* area = new cActorRescue();
    area->setNpcTemplate("RescueSurvivor");
    area->setPosition(home);
    rig.addActor(area);
    // Twice as far as in the rescue test, so that after three seconds the person is still on the
    // way.
    parkCar(12.0f, 0.0f);
    play(3.0f);
    cActorRescueNpc* first = area->getNpc();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->hasTarget());
    // The person may leave the world during the test, so later checks go through this weak pointer
    // and not through first.
    const Tovk::weak_ptr<Tovk::cActor> firstAlive(first);
    // Someone still within home reach could give up at once, and turning back could not be told
    // from arriving.
    ASSERT_GT((first->getPosition() - home).lengthSquared(), cActorRescueNpc::kHomeReachSquared)
        << "the person has left the circle's centre";

    auto* zombie = new cActorZombie();
    zombie->setRenderModelFilename("models/Enemies/Zombies/zombie_basic.r3d");
    zombie->setPhysicsFilename("models/zombies/walker.xml");
    zombie->setMaxVelocity(0.0f);
    zombie->setHealth(100000);
    zombie->setPosition(at(-8.0f, 0.0f));
    rig.addActor(zombie);
    ownZombie = zombie;
    play(2.0f * kFrame);
    EXPECT_TRUE(area->areZombiesNear());
    EXPECT_FALSE(first->hasTarget()) << "the person turns back";
    EXPECT_NEAR(first->getHomePoint().x, home.x, 1e-3f);
    EXPECT_NEAR(first->getHomePoint().z, home.z, 1e-3f);

    // Ends when the area lets go of its person, or after five seconds at most.
    for (float t = 0.0f; t < 5.0f && firstAlive.get() && area->getNpc(); t += kFrame)
    {
        parkCar(12.0f, 0.0f);
        play(kFrame);
    }
    EXPECT_EQ(area->getNpc(), nullptr) << "home again, the person gives up";
    EXPECT_FALSE(area->isRescued());

    world->releaseActor(zombie);
    ownZombie = nullptr;
    // A few frames let the released zombie and the person who gave up leave the world before the
    // weak pointer is checked.
    play(3.0f * kFrame);
    EXPECT_FALSE(firstAlive.get()) << "the one who gave up has left the world";
    parkCar(12.0f, 0.0f);
    play(0.5f);
    ASSERT_NE(area->getNpc(), nullptr) << "a new person comes out";
    EXPECT_TRUE(area->getNpc()->hasTarget());
}

TEST(StationsPicture, TheGarageStationPanel)
{
    ASSERT_NE(testsupport::GlContext::get(), nullptr);
    testsupport::ScreenSurface screen;
    ASSERT_TRUE(screen.valid()) << SDL_GetError();
    testsupport::GameplayWorldRig rig("stations-picture");
    const testsupport::GuiLook look;
    cGameWorldFreeRoam& world = testsupport::startPictureDrive(rig);
    // The hint counts as seen, which keeps its layer out of the picture.
    cUserData::mSingleton->setTutorialFlags(cActorHealingTrigger::kTutorialFlag);
    cActorVehicle* car = world.getPlayerVehicle(0);
    ASSERT_NE(car, nullptr);
    auto* station = new cActorHealingTrigger();
    const vec3 at = car->getPosition();
    station->setPosition(vec3(at.x, world.getGroundHeight(at.x, at.z), at.z));
    rig.addActor(station);
    for (int i = 0; i < 100; ++i)
    {
        // Set before every step, so the world is in Running whatever state the last step left;
        // play() in the fixture only moves on from PreStart.
        world.setPlayState(ePlayState::Running);
        rig.step();
    }
    EXPECT_NE(station->getPanel(), nullptr);
    std::filesystem::create_directories(std::filesystem::path(DT_BINARY_DIR) / "Tests" / "pictures" /
                                        "stations");
    const testsupport::ScreenPixels shot = testsupport::shootRig(rig, "stations/garage_station");
    // Checks only that a picture was taken; its content is compared with nothing.
    EXPECT_FALSE(shot.rgba.empty());
}
} // namespace
