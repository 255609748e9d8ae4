// The free-roam world's rescue of a stuck car, the wreck with its experience drop and the wait until
// the car is back, and the pause menu and results panel.

#include "FreeRoamTestWorld.h"
#include "Support/GameplayWorldRig.h"

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/vehicle/BulletVehicle.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/cVehicleData.h"
#include "Game/World/ePlayState.h"

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <string>
#include <vector>

using freeroamtest::countText;
using freeroamtest::tWorld;
using testsupport::GameplayWorldRig;

namespace
{

/// Frames of 1/8 s, a binary fraction, so that the countdowns land exactly on their marks.
constexpr float kStep = 0.125f;

int guiManagerRootChildren()
{
    Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton;
    return gui && gui->getRootWidget() ? gui->getRootWidget()->getChildCount() : 0;
}

std::string droppedText(int amount)
{
    return "\x02#FF9A23" + std::to_string(amount) + "#FFFFFF dropped";
}

} // namespace

TEST(FreeRoamWreck, ARescueCountsDownThreeSecondsThenPutsTheCarBackInTheGarage)
{
    GameplayWorldRig rig("freeroam-rescue");
    tWorld& world = rig.makeWorldOf<tWorld>();
    world.setPlayState(ePlayState::Running);
    world.rescue();
    ASSERT_TRUE(world.rescueRunning());

    rig.steps(4, kStep); // 2.5 s left; a second call does not restart it.
    world.rescue();
    EXPECT_FLOAT_EQ(world.rescueCountdown(), 2.5f);
    EXPECT_EQ(countText(rig.hud(), "RESCUE IN 3"), 1); // Shown when the countdown left 3.0.

    rig.steps(5, kStep); // 1.875 s left.
    EXPECT_EQ(countText(rig.hud(), "RESCUE IN 2"), 1);
    const int before = guiManagerRootChildren();
    rig.steps(11, kStep); // 0.5 s left: on the mark, not past it, so no flash yet.
    EXPECT_EQ(countText(rig.hud(), "RESCUE IN 1"), 1);
    EXPECT_TRUE(world.rescueRunning());
    EXPECT_EQ(guiManagerRootChildren(), before);

    rig.step(kStep); // Below 0.5 s: the screen goes black over everything.
    EXPECT_EQ(guiManagerRootChildren(), before + 1);
    EXPECT_TRUE(world.rescueRunning());

    rig.steps(3, kStep); // 0 s left.
    EXPECT_FALSE(world.rescueRunning());
    EXPECT_FLOAT_EQ(world.rescueCountdown(), cGameWorldFreeRoam::kRescueSeconds);
    // Back on its wheels the car stands in the garage panel, which keeps the world in its garage state.
    EXPECT_EQ(world.getPlayState(), ePlayState::Garage);
}

TEST(FreeRoamWreck, ACarSlidingToRestOnItsRoofStartsTheRescueOnItsOwn)
{
    constexpr float kUpsideDownY =
        -0.6f; ///< The chassis's up axis's world y below which it lies upside down.
    constexpr float kStillSpeed = 0.5f;
    constexpr float kSlide = 5.0f; ///< Sideways, along the ground.
    // The car settles where it is let go while the world makes no checks, then slides off; the world's
    // check sees the chassis and speed the last physics step left, which are read here before each frame.
    struct Case
    {
        const char* name;
        float roll; ///< Radians about the car's forward axis.
        int playState;
        bool rescued;
    } cases[] = {{"on its roof", float(M_PI), ePlayState::Running, true},
                 {"on its wheels", 0.0f, ePlayState::Running, false},
                 {"on its roof in the intro", float(M_PI), ePlayState::PreStart, false}};
    for (const Case& c : cases)
    {
        GameplayWorldRig rig("freeroam-overturn");
        tWorld& world = rig.makeWorldOf<tWorld>();
        cActorVehicle* car = world.getPlayerVehicle(0);
        ASSERT_NE(car, nullptr);
        ASSERT_NE(car->getPhysicsVehicle(), nullptr);
        ASSERT_NE(car->getVehicleData(), nullptr);
        Tovk::BulletRigidBody* body = car->getBone();
        ASSERT_NE(body, nullptr);
        const Tovk::vec3 start = world.getStartPosition();
        const float ground = world.getGroundHeight(start.x, start.z);
        car->setMatrix(Tovk::vec3(start.x, ground + car->getVehicleData()->mSpawnHeight + 0.5f, start.z),
                       Tovk::quat(0.0f, 0.0f, std::sin(c.roll * 0.5f), std::cos(c.roll * 0.5f)));
        body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        world.setPlayState(ePlayState::MissionComplete);
        rig.steps(90);
        ASSERT_FALSE(world.rescueRunning()) << c.name;
        const auto up = [&]
        { return float(car->getPhysicsVehicle()->getMatrix().getBasis().getColumn(1).y()); };
        EXPECT_EQ(up() < kUpsideDownY, c.roll > 1.0f) << c.name << ": settled with up " << up();
        body->setLinearVelocity(btVector3(kSlide, 0.0f, 0.0f));
        world.setPlayState(c.playState);

        int startedAt = -1;
        int stillSince = -1;
        for (int frame = 0; frame < 240 && startedAt < 0; ++frame)
        {
            const bool stuck = up() < kUpsideDownY && car->getSpeed() < kStillSpeed;
            if (stuck && stillSince < 0)
                stillSince = frame;
            rig.step();
            if (world.rescueRunning())
                startedAt = frame;
        }
        if (!c.rescued)
        {
            EXPECT_EQ(startedAt, -1) << c.name;
            continue;
        }
        // Not while it still slides, and on the first frame that it lies still upside down.
        ASSERT_GT(stillSince, 0) << c.name << ": the slide comes to rest";
        EXPECT_EQ(startedAt, stillSince) << c.name;
        // The full countdown is still to run, and the next check waits 8 s.
        EXPECT_FLOAT_EQ(world.rescueCountdown(), 3.0f) << c.name;
        EXPECT_FLOAT_EQ(world.stuckCooldown(), 8.0f) << c.name;
        rig.step();
        EXPECT_FLOAT_EQ(world.rescueCountdown(), 3.0f - GameplayWorldRig::kFrame) << c.name;
    }
}

TEST(FreeRoamWreck, AWreckDropsATenthOfTheExperienceAndTheCarComesBackAfterFiveSeconds)
{
    struct Case
    {
        int experience;
        int dropped;
    } cases[] = {{19, 1}, {10, 1}, {9, 0}, {250, 25}};
    for (const Case& c : cases)
    {
        GameplayWorldRig rig("freeroam-wreck");
        tWorld& world = rig.makeWorldOf<tWorld>();
        cUserData& progress = *rig.userData;
        progress.setExperienceThreshold(100000);
        progress.addCurrency(eCurrencyType::Experience, c.experience, 0.0f);
        ASSERT_EQ(progress.getCurrency(eCurrencyType::Experience), c.experience);
        world.setPlayState(ePlayState::Running);

        world.gameEnded();
        EXPECT_EQ(world.getPlayState(), ePlayState::WaitResults) << c.experience;
        EXPECT_EQ(world.getPreviousPlayState(), ePlayState::Running) << c.experience;
        EXPECT_FLOAT_EQ(world.resultsDelay(), cGameWorldFreeRoam::kWreckResultsDelay);
        EXPECT_EQ(progress.getCurrency(eCurrencyType::Experience), c.experience - c.dropped) << c.experience;
        EXPECT_EQ(countText(rig.hud(), droppedText(c.dropped)), c.dropped > 0 ? 1 : 0) << c.experience;

        rig.steps(39, kStep); // 0.125 s left.
        EXPECT_EQ(world.getPlayState(), ePlayState::WaitResults) << c.experience;
        rig.step(kStep);
        EXPECT_EQ(world.getPlayState(), ePlayState::Garage) << c.experience;
    }
}

TEST(FreeRoamWreck, AWreckedCarStandsAtTheNearestStationWithATenthOfItsHealthFiveSecondsLater)
{
    GameplayWorldRig rig("freeroam-wreck-station");
    tWorld& world = rig.makeWorldOf<tWorld>();
    cUserData& progress = *rig.userData;
    progress.setExperienceThreshold(100000);
    progress.addCurrency(eCurrencyType::Experience, 19, 0.0f);
    cActorVehicle* car = world.getPlayerVehicle(0);
    ASSERT_NE(car, nullptr);
    ASSERT_NE(car->getVehicleData(), nullptr);
    const float lift = car->getVehicleData()->mSpawnHeight;
    const int full = car->getMaxHealth();
    ASSERT_GE(full, 10);

    // The car lies wrecked 10 from the second station and 90 from the first.
    const std::vector<Tovk::vec3> stations = {Tovk::vec3(-40.0f, 0.0f, 0.0f), Tovk::vec3(60.0f, 0.0f, 0.0f)};
    world.setStations(stations, std::vector<Tovk::quat>(stations.size(), Tovk::quat(0.0f, 0.0f, 0.0f, 1.0f)));
    const Tovk::vec3 start = world.getStartPosition();
    car->setMatrix(Tovk::vec3(50.0f, start.y + lift, 0.0f), Tovk::quat(0.0f, 0.0f, 0.0f, 1.0f));
    if (Tovk::BulletRigidBody* body = car->getBone())
        body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    car->addHealth(-car->getHealth());
    world.setPlayState(ePlayState::Running);

    world.gameEnded();
    EXPECT_EQ(progress.getCurrency(eCurrencyType::Experience), 18);
    EXPECT_EQ(countText(rig.hud(), droppedText(1)), 1);

    rig.steps(39, kStep); // 4.875 s: still waiting where it was wrecked.
    EXPECT_EQ(world.getPlayState(), ePlayState::WaitResults);
    EXPECT_EQ(car->getHealth(), 0);
    rig.step(kStep); // 5 s.
    const Tovk::vec3 at = car->getPosition();
    EXPECT_NEAR(at.x, 60.0f, 0.05f);
    EXPECT_NEAR(at.z, 0.0f, 0.05f);
    EXPECT_NEAR(at.y, lift, 0.5f); // Placed at the spawn height; one physics step has run since.
    EXPECT_EQ(car->getHealth(), full / 10);
}

TEST(FreeRoamWreck, ThePauseMenuLeavesOutResumeWhileWaitingAfterAWreck)
{
    GameplayWorldRig rig("freeroam-menu");
    tWorld& world = rig.makeWorldOf<tWorld>();
    struct Case
    {
        int playState;
        bool resume;
    } cases[] = {{ePlayState::Running, true}, {ePlayState::WaitResults, false}};
    for (const Case& c : cases)
    {
        world.setPlayState(c.playState);
        world.createIngameMenu();
        Tovk::cWidget* menu = rig.hud()->getChildByTag(cGameWorldFreeRoam::kTagPauseMenu);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getChildByTag(204) != nullptr, c.resume) << c.playState;
        for (int tag : {203, 205, 201})
            EXPECT_NE(menu->getChildByTag(tag), nullptr) << tag;
    }
    // A new menu replaces the old one.
    int menus = 0;
    for (const auto& child : rig.hud()->getChildren())
        menus += child.widget->getTag() == cGameWorldFreeRoam::kTagPauseMenu ? 1 : 0;
    EXPECT_EQ(menus, 1);
}

TEST(FreeRoamWreck, TheResultsPanelOffersTheWayBackToCamp)
{
    GameplayWorldRig rig("freeroam-results");
    tWorld& world = rig.makeWorldOf<tWorld>();
    world.createBaseResults();
    world.createBaseResults();
    Tovk::cWidget* results = rig.hud()->getChildByTag(cGameWorldFreeRoam::kTagResultsParent);
    ASSERT_NE(results, nullptr);
    EXPECT_NE(results->getChildByTagRec(cGameWorldFreeRoam::kTagGarageExitButton), nullptr);
    int parents = 0;
    for (const auto& child : rig.hud()->getChildren())
        parents += child.widget->getTag() == cGameWorldFreeRoam::kTagResultsParent ? 1 : 0;
    EXPECT_EQ(parents, 1); // A second panel replaces the first.
}
