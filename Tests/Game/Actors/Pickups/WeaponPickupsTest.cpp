// The weapon pickups on the real test ground: a survival stand waits behind its filling ring, shows
// the weapon, is taken by the player's car only, mounts it and comes back after its interval; a stand
// of a locked weapon stays a ghost; a random stand draws only weapons the player owns; a weapon crate
// is taken once and shows the machine gun for a type it does not know.

#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Core/render/cRenderResource.h"
#include "Game/Actors/Pickups/cActorSurvivalWeapon.h"
#include "Game/Actors/Pickups/cActorWeaponCrate.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/cWeaponData.h"
#include "Game/World/cCollisionInfo.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Support/GameplayWorldRig.h"
#include "Support/GuiLook.h"
#include "Support/RigPicture.h"
#include "Support/ScreenSurface.h"
#include "r3d-bgfx/r3d.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>

namespace
{
using Tovk::vec3;
constexpr float kStep = 1.0f / 64.0f;

class WeaponPickup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world = &rig.makeWorld();
        world->setVirtualizationOn(false);
        car = world->getPlayerVehicle(0);
        ASSERT_NE(car, nullptr);
        const vec3 at = car->getPosition();
        home = vec3(at.x + 40.0f, world->getGroundHeight(at.x + 40.0f, at.z + 40.0f) + 1.0f, at.z + 40.0f);
    }

    void play(float seconds)
    {
        for (float t = 0.0f; t < seconds - 1e-6f; t += kStep)
        {
            world->setPlayState(ePlayState::Running);
            rig.step(kStep);
        }
    }

    cActorSurvivalWeapon* stand(int type, float firstDelay = 3.0f, float interval = 3.0f)
    {
        auto* s = new cActorSurvivalWeapon();
        s->setPhysicsFilename("models/gameobjects/weapon_stand.xml");
        s->setWeaponType(type);
        s->setFirstSpawnDelay(firstDelay);
        s->setRespawnInterval(interval);
        s->setPosition(home);
        rig.addActor(s);
        return s;
    }

    /// A contact as the world's contact pass hands it over.
    static void touch(Tovk::cActor& pickup, Tovk::cActor* other)
    {
        cCollisionInfo info;
        pickup.handleHit(info, other);
    }

    /// The model the stand shows, with its node loaded from the data.
    static std::string modelOf(const cActorSurvivalWeapon& actor)
    {
        return actor.hasModelNode() ? actor.modelName() : "no model";
    }

    /// Marker meshes in the world on the ground below the point.
    int markersBelow(const vec3& point) const
    {
        int count = 0;
        for (const auto& actor : world->getActors())
        {
            auto* mesh = dynamic_cast<Tovk::cActorMesh*>(actor.get());
            if (!mesh || mesh->getRenderModelFilename() != cActorWeaponCrate::kMarkerModel ||
                mesh->getWorldState() != Tovk::eActorWorldState::InWorld)
                continue;
            const vec3 at = mesh->getPosition();
            count += std::fabs(at.x - point.x) < 1e-3f && std::fabs(at.z - point.z) < 1e-3f &&
                             std::fabs(at.y - world->getGroundHeight(point.x, point.z)) < 1e-3f
                         ? 1
                         : 0;
        }
        return count;
    }

    testsupport::GameplayWorldRig rig{"weapon-pickups"};
    cGameWorldFreeRoam* world = nullptr;
    cActorVehicle* car = nullptr;
    vec3 home;
};

// The first appearance waits FirstSpawnDelay behind the ring, which fills as the time runs out; the
// stand then has a trigger body; the car takes it, the world mounts the weapon and "Picked" is raised;
// the next appearance waits RespawnInterval.
TEST_F(WeaponPickup, AStandShowsUpIsTakenByTheCarAndComesBack)
{
    cActorSurvivalWeapon* s = stand(0, 1.0f, 2.0f);
    play(kStep);
    EXPECT_TRUE(s->isWaiting());
    EXPECT_EQ(s->getBone(), nullptr) << "nothing to pick before it shows up";
    EXPECT_EQ(modelOf(*s), "vehicles/Weapons/machine_gun_mk3_ghost.r3d");
    ASSERT_NE(s->getTimerNode(), nullptr);
    play(0.5f);
    float fill = -1.0f;
    s->getTimerMaterial().getUniform(cActorSurvivalWeapon::kTimerUniform, &fill, nullptr, nullptr, nullptr);
    EXPECT_NEAR(fill, 0.5f, 0.02f);

    play(0.5f);
    EXPECT_FALSE(s->isWaiting());
    ASSERT_NE(s->getBone(), nullptr);
    EXPECT_EQ(modelOf(*s), "models/weapons/machinegun.r3d");

    // The car put down on the stand touches it through the world's contacts.
    car->removeTurret();
    ASSERT_EQ(car->getWeaponNode(), nullptr);
    car->setMatrix(home, car->getOrientation());
    for (int frame = 0; frame < 32 && !s->isWaiting(); ++frame)
        play(kStep);
    EXPECT_TRUE(s->isWaiting());
    EXPECT_EQ(s->getBone(), nullptr);
    EXPECT_EQ(s->getWorldState(), Tovk::eActorWorldState::InWorld) << "a stand stays for the next pickup";
    EXPECT_NE(car->getWeaponNode(), nullptr) << "the world mounted the weapon";
    EXPECT_FLOAT_EQ(s->getRespawnDuration(), 2.0f);
    EXPECT_EQ(modelOf(*s), "vehicles/Weapons/machine_gun_mk3_ghost.r3d");

    car->setMatrix(home + vec3(20.0f, 0.0f, 0.0f), car->getOrientation());
    play(1.8f);
    EXPECT_TRUE(s->isWaiting());
    play(0.3f);
    EXPECT_FALSE(s->isWaiting());
}

// A zombie touching the stand takes nothing; a locked weapon stays a ghost without a ring or body.
TEST_F(WeaponPickup, OnlyTheCarTakesAStandAndALockedWeaponStaysAGhost)
{
    ASSERT_FALSE(cUserData::mSingleton->isWeaponUnlocked(2));
    cActorSurvivalWeapon* locked = stand(2, 0.5f);
    cActorSurvivalWeapon* open = stand(0, 0.5f);
    play(1.0f);
    EXPECT_TRUE(locked->isWaiting());
    EXPECT_EQ(locked->getBone(), nullptr);
    EXPECT_EQ(locked->getTimerNode(), nullptr);
    EXPECT_EQ(modelOf(*locked), "vehicles/Weapons/rocket_launcher_mk3_ghost.r3d");

    auto* zombie = new cActorZombie();
    zombie->setPosition(home);
    rig.addActor(zombie);
    ASSERT_FALSE(open->isWaiting());
    touch(*open, zombie);
    play(kStep * 2);
    EXPECT_FALSE(open->isWaiting());
    EXPECT_EQ(open->getHealth(), cActorSurvivalWeapon::kHealth);
}

// A random stand draws among the weapons the player owns, again after each pickup.
TEST_F(WeaponPickup, ARandomStandDrawsOnlyOwnedWeapons)
{
    cUserData::mSingleton->purchaseNextWeaponLevel(3);
    ASSERT_TRUE(cUserData::mSingleton->isWeaponUnlocked(0));
    ASSERT_TRUE(cUserData::mSingleton->isWeaponUnlocked(3));
    ASSERT_FALSE(cUserData::mSingleton->isWeaponUnlocked(1));
    cActorSurvivalWeapon* s = stand(ePickupWeaponType::Random, 0.1f, 0.1f);
    EXPECT_TRUE(s->isRandom());
    std::set<int> seen;
    for (int pick = 0; pick < 24; ++pick)
    {
        play(0.2f);
        ASSERT_FALSE(s->isWaiting());
        seen.insert(s->getWeaponType());
        touch(*s, car);
        play(kStep * 2);
        ASSERT_TRUE(s->isWaiting());
    }
    EXPECT_EQ(seen, (std::set<int>{0, 3}));
}

// The stand's model follows the player's weapon level only when the world sees the player level rise:
// a machine gun upgraded to a second model shows it after the next level-up, not before.
TEST_F(WeaponPickup, AStandTakesUpTheWeaponsNewModelWhenThePlayerLevelRises)
{
    cWeaponData* gun = cGameData::mSingleton->getWeaponByType(ePickupWeaponType::MachineGun);
    ASSERT_NE(gun, nullptr);
    ASSERT_EQ(gun->mMks.size(), 1u);
    gun->mMks.push_back({"models/weapons/shotgun.r3d", 1, 1});
    auto geometryOf = [](const cActorSurvivalWeapon& stand) -> std::string
    {
        constexpr int kModelGeometry = 200;
        const Tovk::cRenderNodeModel* node = stand.getNode();
        const char* name =
            node ? r3dGetResName(r3dGetNodeParamI(node->getHandle(), kModelGeometry)) : nullptr;
        return name ? name : "";
    };

    cActorSurvivalWeapon* s = stand(ePickupWeaponType::MachineGun, 0.1f);
    play(0.2f);
    ASSERT_FALSE(s->isWaiting());
    const std::string first = geometryOf(*s);
    ASSERT_FALSE(first.empty());

    cUserData::mSingleton->purchaseNextWeaponLevel(0);
    play(kStep);
    EXPECT_EQ(geometryOf(*s), first) << "the weapon's level alone does not rebuild the stand";
    cUserData::mSingleton->levelUp();
    play(kStep);
    EXPECT_NE(geometryOf(*s), first);
    EXPECT_EQ(modelOf(*s), "models/weapons/shotgun.r3d");
    gun->mMks.pop_back();
}

// A crate is taken once and leaves its marker; an unknown type shows the machine gun.
TEST_F(WeaponPickup, ACrateIsTakenOnceAndKnowsOnlyFourWeapons)
{
    EXPECT_STREQ(cActorWeaponCrate::modelFor(7), "vehicles/Weapons/machine_gun_mk3.r3d");
    EXPECT_STREQ(cActorWeaponCrate::modelFor(2), "vehicles/weapons/rocket_launcher_mk3.r3d");
    auto* crate = new cActorWeaponCrate();
    crate->setPhysicsFilename("models/gameobjects/weapon_stand.xml");
    crate->setWeaponType(7);
    crate->setPosition(home);
    rig.addActor(crate);
    play(kStep);
    EXPECT_TRUE(crate->hasModelNode());
    EXPECT_TRUE(crate->isMarkerPlaced());
    EXPECT_EQ(markersBelow(home), 1);
    const Tovk::weak_ptr<Tovk::cActor> held(crate); // The world may delete it once it is taken.
    touch(*crate, car);
    play(kStep * 2);
    EXPECT_TRUE(!held || held->getWorldState() != Tovk::eActorWorldState::InWorld);
    play(kStep * 2);
    EXPECT_EQ(markersBelow(home), 1) << "the marker stays";
}
/// Mean of red, green and blue over the 5 x 5 pixels around the point where the camera shows `at`.
int brightnessAt(const testsupport::ScreenPixels& picture, Tovk::cRenderNodeCamera& camera, const vec3& at)
{
    float sx = 0.0f;
    float sy = 0.0f;
    EXPECT_TRUE(camera.project(at.x, at.y, at.z, &sx, &sy));
    const float cx = sx * static_cast<float>(picture.width);
    const float cy = sy * static_cast<float>(picture.height);
    int sum = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
        {
            const float x =
                std::clamp(cx + static_cast<float>(dx), 0.0f, static_cast<float>(picture.width - 1));
            const float y =
                std::clamp(cy + static_cast<float>(dy), 0.0f, static_cast<float>(picture.height - 1));
            const unsigned char* p = picture.at({x, y});
            sum += p[0] + p[1] + p[2];
        }
    return sum / 75;
}

// <build>/Tests/pictures/weapon_stand_ring.png: halfway through its wait, the first half of the ring (from
// +z towards +x) shines and the rest is as faint as at the start.
TEST(WeaponStandPicture, TheRingFillsSegmentBySegmentAsTheWaitRunsOut)
{
    ASSERT_NE(testsupport::GlContext::get(), nullptr);
    testsupport::ScreenSurface screen;
    ASSERT_TRUE(screen.valid()) << SDL_GetError();
    testsupport::GameplayWorldRig rig("weapon-stand-ring");
    const testsupport::GuiLook look;
    cGameWorldFreeRoam& world = testsupport::startPictureDrive(rig);
    const testsupport::CameraAxes axes = testsupport::cameraAxes(world);
    // Beside the car's way ahead, clear of the car.
    const vec3 spot =
        axes.eye + vec3(axes.forward.x, 0.0f, axes.forward.z).normalized() * 13.0f + axes.side * 4.0f;
    const vec3 ground(spot.x, world.getGroundHeight(spot.x, spot.z), spot.z);

    auto* s = new cActorSurvivalWeapon();
    s->setPhysicsFilename("models/gameobjects/weapon_stand.xml");
    s->setFirstSpawnDelay(2.0f);
    s->setPosition(ground + vec3(0.0f, 1.0f, 0.0f));
    rig.addActor(s);
    rig.step(1.0f / 64.0f);
    ASSERT_NE(s->getTimerNode(), nullptr);

    // Of the opposite pairs of segments (k lit from 7/16 full, k + 8 not before 9/16), the one that lies
    // most across the view, so that the stand's weapon hides neither.
    constexpr float kSegment = 6.2831853f / 16.0f;
    int across = 0;
    float best = -1.0f;
    for (int k = 0; k < 7; ++k)
    {
        const vec3 way(std::sin(kSegment * static_cast<float>(k)), 0.0f,
                       std::cos(kSegment * static_cast<float>(k)));
        const float sideways = std::fabs(way.dot(axes.side));
        if (sideways > best)
        {
            best = sideways;
            across = k;
        }
    }
    const vec3 way(std::sin(kSegment * static_cast<float>(across)), 0.0f,
                   std::cos(kSegment * static_cast<float>(across)));
    const vec3 lit = ground + way * 1.1f + vec3(0.0f, 0.03f, 0.0f);
    const vec3 unlit = ground - way * 1.1f + vec3(0.0f, 0.03f, 0.0f);

    Tovk::cRenderNodeCamera& camera = *world.getCamera();
    const testsupport::ScreenPixels early = testsupport::shootRig(rig, "weapon_stand_ring_start");
    ASSERT_FALSE(early.rgba.empty());
    const int litEarly = brightnessAt(early, camera, lit);
    const int unlitEarly = brightnessAt(early, camera, unlit);
    for (int i = 0; i < 60; ++i)
    {
        world.setPlayState(ePlayState::Running);
        rig.step(1.0f / 64.0f);
    }
    ASSERT_TRUE(s->isWaiting());
    float fill = -1.0f;
    s->getTimerMaterial().getUniform(cActorSurvivalWeapon::kTimerUniform, &fill, nullptr, nullptr, nullptr);
    ASSERT_GE(fill, 7.0f / 16.0f);
    ASSERT_LT(fill, 8.5f / 16.0f);
    const testsupport::ScreenPixels half = testsupport::shootRig(rig, "weapon_stand_ring");
    ASSERT_FALSE(half.rgba.empty());
    EXPECT_GT(brightnessAt(half, camera, lit), litEarly + 40) << "the first half of the ring is lit";
    EXPECT_NEAR(brightnessAt(half, camera, unlit), unlitEarly, 12) << "the second half is not yet";
}
} // namespace
