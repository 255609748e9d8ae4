// The NPCs on the real test ground: the survivor wanders inside its area around where it was last
// put, the person to rescue flags the car that ran it over and its arrival home, the base scene's
// walker walks its line and leaves, the bench sitter gestures only after 10 s, and every unit class
// is registered under the class it is. A picture shows survivors walking.

#include "Core/object/cClassInfo.h"
#include "Core/object/cClassManager.h"
#include "Core/object/cProperty.h"
#include "Core/object/dyn_cast.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Core/render/cRenderRoot.h"
#include "Game/Actors/Npcs/cActorMenuBenchSitter.h"
#include "Game/Actors/Npcs/cActorMenuNpc.h"
#include "Game/Actors/Npcs/cActorNpc.h"
#include "Game/Actors/Npcs/cActorRescueNpc.h"
#include "Game/Actors/Units/cActorAiVehicle.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/World/cCollisionInfo.h"
#include "Game/World/cGameWorldBase.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Platform/bgfx/bgfx.h"
#include "Support/CameraPicture.h"
#include "Support/GameplayWorldRig.h"
#include "Support/OwnProcess.h"
#include "Support/RigPicture.h"
#include "Support/ScreenSurface.h"
#include "r3d-bgfx/r3d.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
constexpr float kFrame = testsupport::GameplayWorldRig::kFrame;
using Tovk::vec3;

class Npc : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world = &rig.makeWorld();
        world->setVirtualizationOn(false);
        car = world->getPlayerVehicle(0);
        const vec3 at = car->getPosition();
        home = ground(at.x + 60.0f, at.z + 60.0f);
        for (cActorDestroyable* actor : world->mDestroyables)
            if (actor && actor->getSideCode() == eSideCode::Zombie)
                world->releaseActor(actor);
        play(0.1f);
    }

    void play(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += kFrame)
        {
            world->setPlayState(ePlayState::Running);
            rig.step();
        }
    }

    vec3 ground(float x, float z) const { return vec3(x, world->getGroundHeight(x, z), z); }

    template <class T> T* person(T* made, const vec3& at, const char* model = "models/Units/survivor")
    {
        made->setRenderModelFilename((std::string(model) + ".r3d").c_str());
        made->setAnimFile((std::string(model) + ".clips.json").c_str());
        made->setPosition(at);
        return made;
    }

    testsupport::GameplayWorldRig rig{"npc"};
    cGameWorldFreeRoam* world = nullptr;
    cActorVehicle* car = nullptr;
    vec3 home;
};

/// The relative matrix of the joint of that name anywhere below the node; null without one.
const float* jointMatrix(int node, const char* name)
{
    for (int i = 0;; ++i)
    {
        const int child = r3dGetNodeChild(node, i);
        if (child == 0)
            return nullptr;
        const char* childName = r3dGetNodeParamStr(child, 1);
        if (childName && std::string(childName) == name)
        {
            const float* relative = nullptr;
            r3dGetNodeTransMats(child, &relative, nullptr);
            return relative;
        }
        if (const float* below = jointMatrix(child, name))
            return below;
    }
}

// Moved after it was placed, the survivor wanders around its new place: every walk target lies in
// the rectangle there, and over half a minute it walks about inside it.
TEST_F(Npc, ASurvivorWandersInsideItsAreaAroundWhereItWasMoved)
{
    auto* npc = person(new cActorNpc(), ground(home.x - 40.0f, home.z));
    npc->setPhysicsFilename("models/zombies/walker.xml");
    npc->setWanderAreaScale(vec3(8.0f, 1.0f, 6.0f));
    npc->setPosition(home);
    EXPECT_EQ(npc->getWanderCentre(), home);
    for (int i = 0; i < 200; ++i)
    {
        npc->findNewTarget();
        EXPECT_GE(npc->getWalkTarget().x, home.x - 4.0f);
        EXPECT_LT(npc->getWalkTarget().x, home.x + 4.0f);
        EXPECT_GE(npc->getWalkTarget().z, home.z - 3.0f);
        EXPECT_LT(npc->getWalkTarget().z, home.z + 3.0f);
        EXPECT_EQ(npc->getWalkTarget().y, 0.0f);
    }
    rig.addActor(npc);
    float walked = 0.0f;
    vec3 last = home;
    bool wandered = false;
    for (int i = 0; i < 30 * 60; ++i)
    {
        play(kFrame);
        const vec3 p = npc->getPosition();
        walked += std::hypot(p.x - last.x, p.z - last.z);
        last = p;
        EXPECT_LT(std::fabs(p.x - home.x), 4.0f + 2.5f);
        EXPECT_LT(std::fabs(p.z - home.z), 3.0f + 2.5f);
        wandered = wandered || npc->getState() == eZombieState::Wander;
    }
    EXPECT_TRUE(wandered);
    EXPECT_GT(walked, 4.0f) << "it walked";
    EXPECT_EQ(npc->getTarget(), nullptr) << "it never looks for enemies";
}

// The car's hit marks the person to rescue as run over, a zombie's does not; once run over it no
// longer snaps round to its leader. Without a leader it has arrived within 2.5 of home.
TEST_F(Npc, ThePersonToRescueFlagsTheCarAndItsArrivalHome)
{
    auto* rescue = person(new cActorRescueNpc(), home, "models/Units/survivor_red");
    rescue->setPhysicsFilename("models/zombies/walker.xml");
    rig.addActor(rescue);
    auto* zombie = new cActorZombie();
    zombie->setPosition(ground(home.x + 50.0f, home.z));
    rig.addActor(zombie);
    play(0.1f);
    cCollisionInfo info;
    rescue->handleHit(info, zombie);
    EXPECT_FALSE(rescue->isRunOver());
    rescue->setTarget(car);
    rescue->turnToTarget();
    const vec3 p = rescue->getPosition();
    const vec3 c = car->getPosition();
    EXPECT_NEAR(rescue->getHeading(), std::atan2(c.x - p.x, c.z - p.z), 1e-4f);
    rescue->handleHit(info, car);
    EXPECT_TRUE(rescue->isRunOver());
    rescue->setHeading(0.25f);
    rescue->turnToTarget();
    EXPECT_FLOAT_EQ(rescue->getHeading(), 0.25f);
    rescue->clearTarget();

    const struct
    {
        float away;
        bool arrived;
    } cases[] = {{2.4f, true}, {2.6f, false}};
    for (const auto& k : cases)
    {
        auto* runner = person(new cActorRescueNpc(), home, "models/Units/survivor_red");
        runner->setStartDelay(0.0f);
        runner->setMaxVelocity(0.0f);
        runner->setHomePoint(vec3(home.x + k.away, home.y, home.z));
        runner->move(kFrame);
        EXPECT_EQ(runner->hasArrived(), k.arrived) << k.away;
        delete runner;
    }
}

// The walker walks its line along the ground at its speed and leaves at the end; one given a line of
// no length leaves at its first update, and one placed by a level crosses 20 units along its facing.
TEST_F(Npc, TheBaseSceneWalkerWalksItsLineAndLeaves)
{
    auto* still = person(new cActorMenuNpc(), home);
    still->setWanderParams(home, home, 1.0f, 0.0f);
    Tovk::weak_ptr<cActorMenuNpc> stillAlive(still);
    rig.addActor(still);
    play(3 * kFrame);
    EXPECT_EQ(stillAlive.get(), nullptr);

    auto* walker = person(new cActorMenuNpc(), home);
    const float yaw = 0.5f; // about +y
    walker->setOrientation(Tovk::quat(0.0f, std::sin(yaw * 0.5f), 0.0f, std::cos(yaw * 0.5f)));
    Tovk::weak_ptr<cActorMenuNpc> alive(walker);
    rig.addActor(walker);
    play(5.0f);
    ASSERT_NE(alive.get(), nullptr);
    const vec3 p = walker->getPosition();
    EXPECT_NEAR(p.x - home.x, 5.0f * std::sin(yaw), 0.2f);
    EXPECT_NEAR(p.z - home.z, 5.0f * std::cos(yaw), 0.2f);
    EXPECT_NEAR(p.y, world->getGroundHeight(p.x, p.z) - walker->getFootOffset(), 0.01f);
    EXPECT_NE(walker->getAnimQueue().getCurrentClipName().find("walk"), std::string::npos);
    play(15.5f);
    EXPECT_EQ(alive.get(), nullptr) << "20 units at 1 a second";
}

// No gesture before 10 s; just after, the sitter is in a gesture, and idles again when it is done.
TEST_F(Npc, TheBenchSitterGesturesOnlyAfterTenSeconds)
{
    auto* sitter = person(new cActorMenuBenchSitter(), home, "models/Units/bench_sitter");
    rig.addActor(sitter);
    play(9.8f);
    EXPECT_EQ(sitter->getAnimQueue().getCurrentClipName(), "idle");
    play(0.4f);
    EXPECT_NE(sitter->getAnimQueue().getCurrentClipName(), "idle");
    EXPECT_LT(sitter->getGestureTimer(), 0.5f);
    const char* gestures[] = {"sit", "waving", "shrug", "lookright", "lookright"};
    for (int roll = 0; roll < cActorMenuBenchSitter::kGestureCount; ++roll)
    {
        sitter->gesture(roll);
        EXPECT_EQ(sitter->getAnimQueue().getCurrentClipName(), gestures[roll]);
    }
}

// The clips pose the skeleton: the bench sitter's idle clip lowers its hips from their rest height of
// 0.95 by 0.45 onto the bench, and the walker's stride swings its legs 26 degrees either way.
TEST_F(Npc, ThePeoplesClipsPoseTheirJoints)
{
    // Clip lists are read once per process and keep the animations of the engine that read them, so a
    // case that looks at poses runs in a process whose only engine is its own.
    if (testsupport::ranInOwnProcess(false))
        return;
    auto* sitter = person(new cActorMenuBenchSitter(), home, "models/Units/bench_sitter");
    auto* walker = person(new cActorMenuNpc(), home + vec3(3.0f, 0.0f, 0.0f));
    walker->setWanderParams(walker->getPosition(), walker->getPosition() + vec3(0.0f, 0.0f, 30.0f), 1.0f,
                            0.0f);
    rig.addActor(sitter);
    rig.addActor(walker);
    play(0.2f);
    ASSERT_TRUE(sitter->hasModelNode());
    ASSERT_TRUE(walker->hasModelNode());
    const float* hips = jointMatrix(sitter->getNode()->getHandle(), "hips");
    ASSERT_NE(hips, nullptr);
    EXPECT_NEAR(hips[13], 0.5f, 0.01f);

    float widestSwing = 0.0f;
    for (int frame = 0; frame < 60; ++frame)
    {
        play(kFrame);
        const float* leg = jointMatrix(walker->getNode()->getHandle(), "l_leg");
        ASSERT_NE(leg, nullptr);
        // A turn about x by a leaves cos a in the matrix's y column.
        widestSwing = std::max(widestSwing, std::acos(std::min(1.0f, leg[5])));
    }
    EXPECT_NEAR(widestSwing, 26.0f * 3.14159265f / 180.0f, 0.05f);
}

// Each class is registered under the class it derives from: the base scene's walker is a destroyable,
// not a zombie, so the zombie's properties and casts do not reach it.
TEST(UnitRegistration, EveryUnitClassStandsUnderItsOwnParent)
{
    const struct
    {
        const char* name;
        const char* parent;
    } cases[] = {
        {"cActorAiVehicle", "cActorMovingVhc"},
        {"cActorEnemySoldier", "cActorAiVehicle"},
        {"cActorCommando", "cActorZombie"},
        {"cActorNpc", "cActorZombie"},
        {"cActorRescueNpc", "cActorZombie"},
        {"cActorTurret", "cActorDestroyable"},
        {"cActorProtectorTurret", "cActorTurret"},
        {"cActorTurretReloadTrigger", "cActorActivityTrigger"},
        {"cActorConvoyTurret", "cActor"},
        {"cActorMenuNpc", "cActorDestroyable"},
        {"cActorMenuBenchSitter", "cActorDestroyable"},
    };
    testsupport::GameplayWorldRig rig("unit-registration");
    for (const auto& c : cases)
    {
        Tovk::cClassInfo* info = Tovk::cClassManager::getClassInfo(c.name);
        ASSERT_NE(info, nullptr) << c.name;
        EXPECT_EQ(info->getParentName(), c.parent) << c.name;
    }
    Tovk::cObject* walker = Tovk::cClassManager::getClassInfo("cActorMenuNpc")->create();
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(Tovk::dyn_cast<cActorZombie>(walker), nullptr);
    EXPECT_NE(Tovk::dyn_cast<cActorDestroyable>(walker), nullptr);
    EXPECT_EQ(walker->getClass()->getProperty("ZombieType"), nullptr);
    delete walker;

    // TurnToTarget is a flag; a later ProtectArea link replaces one, a later Waypoint does not.
    cActorAiVehicle truck;
    Tovk::cProperty* turn = truck.getClass()->getProperty("TurnToTarget");
    ASSERT_NE(turn, nullptr);
    turn->fromString(static_cast<Tovk::cObject*>(&truck), "5");
    EXPECT_EQ(truck.getTurnToTarget(), 1);
    turn->fromString(static_cast<Tovk::cObject*>(&truck), "-3");
    EXPECT_EQ(truck.getTurnToTarget(), 0);
    truck.addWaypoint(Tovk::cActorRef(11));
    truck.addWaypoint(Tovk::cActorRef(12));
    EXPECT_EQ(truck.getWaypointUID(), 11);
    truck.addProtectArea(Tovk::cActorRef(21));
    truck.addProtectArea(Tovk::cActorRef(22));
    EXPECT_EQ(truck.getProtectAreaUID(), 22);
}

// Two survivors wander beside the car; the picture goes to <build>/Tests/pictures/survivors.png.
TEST(NpcPicture, SurvivorsWalkBesideTheCar)
{
    // Clip lists are read once per process and keep the animations of the engine that read them, so a
    // case that looks at poses runs in a process whose only engine is its own.
    if (testsupport::ranInOwnProcess(false))
        return;
    ASSERT_NE(testsupport::GlContext::get(), nullptr);
    testsupport::ScreenSurface screen;
    ASSERT_TRUE(screen.valid()) << SDL_GetError();
    testsupport::GameplayWorldRig rig("npc-picture");
    cGameWorldFreeRoam& world = testsupport::startPictureDrive(rig);
    const testsupport::CameraAxes axes = testsupport::cameraAxes(world);
    ASSERT_FALSE(HasFailure());
    const vec3 eye = axes.eye;
    const vec3 forward = axes.forward;
    const vec3 side = axes.side;
    std::vector<cActorNpc*> npcs;
    for (int i = 0; i < 3; ++i)
    {
        vec3 p = eye + forward * (9.0f + 2.0f * float(i)) + side * (-3.0f + 3.0f * float(i));
        p.y = world.getGroundHeight(p.x, p.z);
        auto* npc = new cActorNpc();
        const char* model = i == 1 ? "models/Units/survivor_red" : "models/Units/survivor";
        npc->setRenderModelFilename((std::string(model) + ".r3d").c_str());
        npc->setAnimFile((std::string(model) + ".clips.json").c_str());
        npc->setPhysicsFilename("models/zombies/walker.xml");
        npc->setWanderAreaScale(vec3(6.0f, 1.0f, 6.0f));
        npc->setPosition(p);
        rig.addActor(npc);
        npcs.push_back(npc);
    }
    int walking = 0;
    std::vector<bool> walked(npcs.size(), false);
    for (int i = 0; i < 240; ++i)
    {
        world.setPlayState(ePlayState::Running);
        rig.step();
        for (std::size_t n = 0; n < npcs.size(); ++n)
            walked[n] = walked[n] || npcs[n]->getState() == eZombieState::Wander;
    }
    for (bool w : walked)
        walking += w ? 1 : 0;
    const testsupport::ScreenPixels picture = testsupport::shootRig(rig, "survivors");
    EXPECT_FALSE(picture.rgba.empty());
    EXPECT_GT(walking, 0);
}
} // namespace

namespace
{
namespace fs = std::filesystem;

// The camp between drives holds its two bench sitters and its two walkers, who cross the yard on the
// ground and leave at the end of their 20 units.
TEST(BaseSceneNpcs, TheCampsSittersStayAndItsWalkersCrossTheYard)
{
    // Clip lists are read once per process and keep the animations of the engine that read them, so a
    // case that looks at poses runs in a process whose only engine is its own.
    if (testsupport::ranInOwnProcess(false))
        return;
    testsupport::GameplayWorldRig rig("base-npcs");
    const fs::path built = fs::path(DT_BINARY_DIR) / "levels" / "Grimvale";
    fs::create_directories(rig.folders->data() / "levels" / "Grimvale");
    for (const fs::directory_entry& entry : fs::directory_iterator(built))
        fs::copy_file(entry.path(), rig.folders->data() / "levels" / "Grimvale" / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
    cGameWorldBase camp("levels/Grimvale/base.lvl", 34.0f, 34.0f);
    auto inCamp = [&](auto* type)
    {
        std::vector<decltype(type)> found;
        for (const Tovk::shared_ptr<Tovk::cActor>& actor : camp.getActors())
            if (auto* match = Tovk::dyn_cast<std::remove_pointer_t<decltype(type)>>(actor.get()))
                found.push_back(match);
        return found;
    };
    for (int i = 0; i < 3; ++i)
    {
        camp.update(kFrame);
        // The models and clips load at the engine's frame, as in the game.
        while (!Tovk::cRenderRoot::mSingleton->loadResources(1.0f))
        {
        }
    }
    const auto sitters = inCamp(static_cast<cActorMenuBenchSitter*>(nullptr));
    const auto walkers = inCamp(static_cast<cActorMenuNpc*>(nullptr));
    EXPECT_EQ(sitters.size(), 2u);
    ASSERT_EQ(walkers.size(), 2u);
    std::vector<vec3> starts;
    for (cActorMenuNpc* walker : walkers)
        starts.push_back(walker->getPosition());
    for (int i = 0; i < 5 * 60; ++i)
        camp.update(kFrame);
    // The camp's camera draws the yard with its people into <build>/Tests/pictures/camp_npcs.png.
    camp.update(kFrame);
    testsupport::drawCamera(*camp.getCamera(), "camp-npcs", 960, 640).writePng("camp_npcs", true);
    for (std::size_t i = 0; i < walkers.size(); ++i)
    {
        const vec3 p = walkers[i]->getPosition();
        EXPECT_NEAR(std::hypot(p.x - starts[i].x, p.z - starts[i].z), 5.0f + kFrame, 0.3f);
        EXPECT_NEAR(p.y, camp.getGroundHeight(p.x, p.z) - walkers[i]->getFootOffset(), 0.01f);
    }
    for (int i = 0; i < 17 * 60; ++i)
        camp.update(kFrame);
    camp.purgeActors(); // the safe point of the frame, where released actors leave
    EXPECT_TRUE(inCamp(static_cast<cActorMenuNpc*>(nullptr)).empty()) << "both walked off";
    EXPECT_EQ(inCamp(static_cast<cActorMenuBenchSitter*>(nullptr)).size(), 2u);
}
} // namespace
