// The gameplay world's life cycle and frame road on the real free-roam world over the test ground:
// what a paused frame leaves alone, the warm-up nodes and the weapon models kept, the gravity of the map's
// kind (and of the map a drive falls back to), the handlers it leaves on the director, a level without
// terrain, the focus cursor it hides for the drive only, and the timers of the frame road.

#include "Support/GameplayWorldRig.h"

#include "Core/gui/manager/cGuiFocusHandler.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/render/cRenderResource.h"
#include "Core/shell/Director.h"
#include "Core/world/cActor.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Level/cLevel.h"
#include "Game/World/cGameWorldFreeRoam.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

/// The free-roam world with its frame-road state in reach of the tests.
class tRoadWorld : public cGameWorldFreeRoam
{
public:
    using cGameWorldFreeRoam::cGameWorldFreeRoam;

    void setPaused(bool paused) { mPaused = paused; }
    float viewTime() const { return mViewTime; }
    int warmUpCountdown() const { return mWarmUpCountdown; }
    size_t warmUpNodes() const { return mWarmUpNodes.size(); }
    const std::vector<Tovk::cRenderResource>& keptModels() const { return mModels; }
    float invulnerableTime() const { return mInvulnerableTime; }
    void startBulletTime(float seconds, float scale)
    {
        mBulletTime = true;
        mBulletTimeRemaining = seconds;
        mBulletTimeScale = scale;
        setTimeScale(scale);
    }
    float bulletTimeRemaining() const { return mBulletTimeRemaining; }
};

/// Counts its frames and keeps the time each step was given.
class tCountingActor : public Tovk::cActor
{
public:
    void update(float dt) override
    {
        ++updates;
        lastUpdate = dt;
    }
    void updateUI(float dt) override
    {
        ++uiUpdates;
        lastUi = dt;
    }

    int updates = 0;
    int uiUpdates = 0;
    float lastUpdate = 0.0f;
    float lastUi = 0.0f;
};

/// Keeps only whether it is switched on, as the game's focus cursor does.
class tFocusSwitch : public Tovk::cGuiFocusHandler
{
public:
    void setFocusedWidget(Tovk::cWidget*, bool) override {}
    void setEnabled(bool on) override { enabled = on; }
    bool getEnabled() override { return enabled; }

    bool enabled = true;
};

class GameplayWorld : public testing::Test
{
protected:
    void SetUp() override { rig = std::make_unique<testsupport::GameplayWorldRig>("gameplay"); }
    void TearDown() override { rig.reset(); }

    /// The game data's maps: one per gravity, all on the test ground, and the default map 4.
    void writeMaps(const char* defaultGravity)
    {
        std::string maps = "{";
        const char* names[] = {"earth", "moon", "jupiter"};
        for (int id = 0; id < 3; ++id)
            maps += std::string("\"m") + std::to_string(id) + "\": {\"id\": " + std::to_string(id + 10) +
                    ", \"level\": \"levels/testground.lvl\", \"gravity\": \"" + names[id] + "\"},";
        maps +=
            std::string("\"fallback\": {\"id\": 4, \"level\": \"levels/testground.lvl\", \"gravity\": \"") +
            defaultGravity + "\"}}";
        rig->writeData("levels/maps.json", maps);
        rig->gameData = std::make_unique<cGameData>();
        ASSERT_TRUE(rig->gameData->loadMaps("levels/maps.json"));
    }

    std::unique_ptr<testsupport::GameplayWorldRig> rig;
};

TEST_F(GameplayWorld, APausedFrameChangesNothing)
{
    tRoadWorld& world = rig->makeWorldOf<tRoadWorld>();
    auto* actor = new tCountingActor();
    rig->addActor(actor);
    rig->step();
    const float viewTime = world.viewTime();
    const int countdown = world.warmUpCountdown();
    const int updates = actor->updates;
    const int uiUpdates = actor->uiUpdates;

    world.setPaused(true);
    rig->steps(5, 0.05f);
    EXPECT_EQ(world.viewTime(), viewTime);
    EXPECT_EQ(world.warmUpCountdown(), countdown);
    EXPECT_EQ(actor->updates, updates);
    EXPECT_EQ(actor->uiUpdates, uiUpdates);

    // Paused frames leave no physics time behind: the first frame back steps its own 0.035 s (and
    // at most the part of a step left from before), not the quarter second that passed.
    world.setPaused(false);
    rig->step(0.035f);
    EXPECT_GE(world.getLastPhysicsSteps(), 3);
    EXPECT_LE(world.getLastPhysicsSteps(), 4);
    EXPECT_NEAR(world.viewTime(), viewTime + 0.035f, 1e-6f);
    EXPECT_EQ(actor->updates, updates + 1);
}

TEST_F(GameplayWorld, AnEndedWorldRefusesItsFrame)
{
    tRoadWorld& world = rig->makeWorldOf<tRoadWorld>();
    rig->step();
    const float viewTime = world.viewTime();
    world.destroy();
    testing::internal::CaptureStderr();
    rig->step();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Cannot update: GameWorld already destroyed"), std::string::npos) << log;
    EXPECT_EQ(world.viewTime(), viewTime);
}

TEST_F(GameplayWorld, ActorsStepWithTheWorldsTimeScaleAndTheirGuiWithTheFrameTime)
{
    tRoadWorld& world = rig->makeWorldOf<tRoadWorld>();
    auto* actor = new tCountingActor();
    rig->addActor(actor);
    world.startBulletTime(10.0f, 0.25f);
    rig->step(0.04f);
    EXPECT_NEAR(actor->lastUpdate, 0.01f, 1e-6f);
    EXPECT_NEAR(actor->lastUi, 0.04f, 1e-6f);
}

TEST_F(GameplayWorld, AnActorBackFromVirtualGetsItsGuiStepInThatFrameAndItsUpdateInTheNext)
{
    // The road brings virtual actors back after the actors' update and before their GUI step.
    tRoadWorld& world = rig->makeWorldOf<tRoadWorld>();
    rig->step();
    ASSERT_NE(world.getDrivenVehicle(), nullptr);
    auto* actor = new tCountingActor();
    actor->setPosition(world.getDrivenVehicle()->getPhysicsPosition() + Tovk::vec3(5.0f, 0.0f, 0.0f));
    world.addActorAsVirtual(actor, 1.0f); // beside the vehicle: in view whatever the camera does
    rig->step();
    EXPECT_EQ(actor->getWorldState(), Tovk::eActorWorldState::InWorld);
    EXPECT_EQ(actor->updates, 0);
    EXPECT_EQ(actor->uiUpdates, 1);
    rig->step();
    EXPECT_EQ(actor->updates, 1);
    EXPECT_EQ(actor->uiUpdates, 2);
}

TEST_F(GameplayWorld, BulletTimeEndsWhenItsTimeIsUsedUp)
{
    tRoadWorld& world = rig->makeWorldOf<tRoadWorld>();
    world.startBulletTime(0.1f, 0.1f);
    rig->steps(2, 0.04f);
    EXPECT_TRUE(world.isBulletTime());
    EXPECT_NEAR(world.bulletTimeRemaining(), 0.02f, 1e-5f);
    EXPECT_FLOAT_EQ(world.getTimeScale(), 0.1f);
    rig->step(0.04f);
    EXPECT_FALSE(world.isBulletTime());
    EXPECT_EQ(world.bulletTimeRemaining(), 0.0f);
    EXPECT_EQ(world.getTimeScale(), 1.0f);
}

TEST_F(GameplayWorld, TheWarmUpNodesLiveForTwoFramesAfterTheLevel)
{
    tRoadWorld& world = rig->makeWorldOf<tRoadWorld>();
    EXPECT_EQ(world.warmUpNodes(), 28u);
    EXPECT_EQ(world.warmUpCountdown(), 2);
    rig->step();
    EXPECT_EQ(world.warmUpNodes(), 28u);
    rig->step();
    EXPECT_EQ(world.warmUpNodes(), 0u);
    rig->step();
    EXPECT_EQ(world.warmUpCountdown(), 0);
}

// A phone's assets are found only by their exact letter case: the weapon models the drive keeps, the orb
// and the four ghosts, are all in the data by the names it asks for, in the one weapons folder.
TEST_F(GameplayWorld, TheWeaponModelsTheDriveKeepsAreInTheDataByTheirExactNames)
{
    tRoadWorld& world = rig->makeWorldOf<tRoadWorld>();
    int weapons = 0;
    for (const Tovk::cRenderResource& model : world.keptModels())
    {
        const std::string name = model.getName();
        if (name.rfind("vehicles/", 0) != 0)
            continue;
        ++weapons;
        EXPECT_EQ(name.rfind("vehicles/Weapons/", 0), 0u) << name;
        EXPECT_TRUE(std::filesystem::is_regular_file(rig->folders->data() / name)) << name;
    }
    EXPECT_EQ(weapons, 5);
}

TEST_F(GameplayWorld, GravityFollowsTheMapsKindAndTheFallbackMapsForAnUnknownId)
{
    writeMaps("moon");
    struct Case
    {
        int mapId;
        float gravity;
    };
    const Case cases[] = {
        {10, -11.0f}, // earth
        {11, -5.6f},  // moon
        {12, -16.0f}, // jupiter
        {4, -5.6f},   // the default map, here of the moon
        {77, -5.6f},  // no such map: the level and the gravity are the default map's
    };
    for (const Case& c : cases)
    {
        rig->userData->enterMap(c.mapId);
        tRoadWorld& world = rig->makeWorldOf<tRoadWorld>();
        ASSERT_NE(world.getPhysicsWorld(), nullptr);
        EXPECT_NEAR(world.getPhysicsWorld()->getGravity().y(), c.gravity, 1e-6f) << "map " << c.mapId;
        EXPECT_FALSE(world.hasLevelFailed()) << "map " << c.mapId;
        rig->deleteWorld();
    }
}

TEST_F(GameplayWorld, ALevelWithoutTerrainGoesBackToTheMenu)
{
    rig->writeData("levels/maps.json", R"({"void": {"id": 4, "level": "levels/missing.lvl"}})");
    rig->gameData = std::make_unique<cGameData>();
    ASSERT_TRUE(rig->gameData->loadMaps("levels/maps.json"));
    tRoadWorld& world = rig->makeWorldOf<tRoadWorld>();
    EXPECT_TRUE(world.hasLevelFailed());
    EXPECT_EQ(rig->callback.exitsToBase, 1);
    rig->steps(3); // the frames until the menu takes over run on an empty world
    EXPECT_EQ(world.getLevel()->getNodeCount(), 0);
}

TEST_F(GameplayWorld, TheWorldTakesItsHandlersOffTheDirector)
{
    // The director lives for the process; a handler left behind would keep a slot for a world
    // that is gone.
    shell::Director* director = shell::Director::sharedDirector();
    Tovk::cEvent<>* events[] = {&director->getPauseEvent(), &director->getResumeEvent()};
    rig->makeWorldOf<tRoadWorld>();
    size_t withWorld[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        withWorld[i] = events[i]->getSlotCount();
        EXPECT_GE(withWorld[i], 1u);
    }
    rig->deleteWorld();
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(events[i]->getSlotCount(), withWorld[i] - 1) << (i == 0 ? "pause" : "resume");
    director->getPauseEvent().raiseNow();
    director->getResumeEvent().raiseNow();
}

TEST_F(GameplayWorld, TheDriveHidesTheFocusCursorAndTheMenusAfterItGetItBack)
{
    Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton;
    ASSERT_NE(gui, nullptr);
    tFocusSwitch cursor;
    Tovk::cGuiFocusHandler* before = gui->getFocusHandler();
    gui->setFocusHandler(&cursor);
    rig->makeWorldOf<tRoadWorld>();
    EXPECT_FALSE(cursor.enabled);
    rig->deleteWorld();
    EXPECT_TRUE(cursor.enabled);
    gui->setFocusHandler(before);
}

TEST_F(GameplayWorld, InvulnerabilityRunsOutAfterItsSeconds)
{
    tRoadWorld& world = rig->makeWorldOf<tRoadWorld>();
    world.setInvulnerableMode(true, 2.45f);
    EXPECT_TRUE(world.isInvulnerable());
    rig->steps(24, 0.1f);
    EXPECT_TRUE(world.isInvulnerable());
    EXPECT_NEAR(world.invulnerableTime(), 0.05f, 1e-4f);
    rig->step(0.1f);
    EXPECT_FALSE(world.isInvulnerable());
    EXPECT_EQ(world.invulnerableTime(), 0.0f);
}

TEST_F(GameplayWorld, AnOutsidePauseBeforeTheStartStartsPlayBehindThePause)
{
    tRoadWorld& world = rig->makeWorldOf<tRoadWorld>();
    ASSERT_EQ(world.getPlayState(), ePlayState::PreStart);
    world.onExternalPause();
    EXPECT_TRUE(world.isPaused());
    EXPECT_EQ(world.getPlayState(), ePlayState::Running);
    EXPECT_NE(world.getCameraMode(), eGameCameraMode::Intro);
    rig->step();
    world.onExternalResume();
    EXPECT_EQ(world.getPlayState(), ePlayState::Running) << "the game runs on once the menu lets it";
}

TEST_F(GameplayWorld, InvulnerabilityArmoursTheVehicleAndTakesTheArmourBack)
{
    tRoadWorld& world = rig->makeWorldOf<tRoadWorld>();
    cActorVehicle* vehicle = world.getDrivenVehicle();
    ASSERT_NE(vehicle, nullptr);
    world.setInvulnerableMode(true, 2.0f);
    EXPECT_EQ(vehicle->getArmour(), 99999);
    EXPECT_NE(vehicle->getShieldNode(), nullptr);
    world.setInvulnerableMode(true, 1.0f); // already on: only the time changes
    EXPECT_EQ(vehicle->getArmour(), 99999);
    world.setInvulnerableMode(false, 0.0f);
    EXPECT_EQ(vehicle->getArmour(), 0);
    EXPECT_EQ(vehicle->getShieldNode(), nullptr);
}

TEST_F(GameplayWorld, TheAvoidPowerupClearsWhenItsTimeIsUp)
{
    tRoadWorld& world = rig->makeWorldOf<tRoadWorld>();
    world.setAvoidPowerup(true, 0.25f);
    rig->steps(2, 0.1f);
    EXPECT_TRUE(world.isAvoidPowerup());
    rig->step(0.1f);
    EXPECT_FALSE(world.isAvoidPowerup());
}

} // namespace
