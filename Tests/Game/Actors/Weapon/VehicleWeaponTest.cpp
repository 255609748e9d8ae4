// The player vehicle's weapon in the real world of a drive on the test ground: arming from the weapon
// records, the rate of fire, ammunition, the volley's targets and falloff, the line of fire, the
// turret's turn, the drop of the empty weapon, and a picture of the machine gun firing.

#include "Game/Actors/Vehicle/cActorVehicle.h"

#include "Core/engine/ShareScreenshot.h"
#include "Core/gui/widgets/cWidget.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShapeBox.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/render/cRenderNode.h"
#include "Game/Actors/Base/cActorDestroyable.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/cVehicleData.h"
#include "Game/Data/cWeaponData.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Platform/bgfx/bgfx.h"
#include "Support/GameplayWorldRig.h"
#include "Support/GuiLook.h"
#include "Support/ScreenPixels.h"
#include "Support/ScreenSurface.h"

#include <LinearMath/btTransform.h>
#include <SDL.h>
#include <gtest/gtest.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using Tovk::vec3;

namespace
{
constexpr int kMachineGun = 0;
constexpr int kShotgun = 1;
constexpr float kFrame = 0.0625f; ///< Exact in binary, below the world's 0.1 s clamp.

/// A still destroyable of a chosen side code that keeps the amount of every hit it takes.
class tTarget : public cActorDestroyable
{
public:
    explicit tTarget(int sideCode, const char* model = "")
    {
        mSideCode = sideCode;
        setRenderModelFilename(model);
    }
    int addDamage(int amount, vec3 position, cActorDestroyable* source, int& bonus) override
    {
        hits.push_back(amount);
        return cActorDestroyable::addDamage(amount, position, source, bonus);
    }
    void inExplosionArea(vec3, float, float, float, int damage, bool) override { blasts.push_back(damage); }
    std::vector<int> hits;
    std::vector<int> blasts; ///< Damage of the blasts that reached it.
};

/// A vehicle whose weapon state the tests read.
class tVehicle : public cActorVehicle
{
public:
    using cActorVehicle::mFireInterval;
    using cActorVehicle::mFireTimer;
    using cActorVehicle::mMuzzleFlashMesh;
    using cActorVehicle::mMuzzleForward;
    using cActorVehicle::mMuzzleHeight;
    using cActorVehicle::mRpm;
    using cActorVehicle::mTurretDir;
    using cActorVehicle::mTurretLocalPos;
};

class VehicleWeapon : public testing::Test
{
protected:
    void SetUp() override
    {
        rig = std::make_unique<testsupport::GameplayWorldRig>("weapon");
        world = &rig->makeWorld();
        // The vehicle under test stands away from the world's own car, whose view alone keeps actors
        // live; its targets must stay in the world wherever that view looks.
        world->setVirtualizationOn(false);
        cActorVehicle* driven = world->getPlayerVehicle(0);
        ASSERT_NE(driven, nullptr);
        driven->setWeaponEnabled(false); // only the vehicle under test shoots
        // A vehicle like the player's on a clear patch of the test ground, heading +z, settled before
        // the tests aim.
        vehicle = new tVehicle();
        vehicle->setVehicleData(driven->getVehicleData());
        vehicle->setMatrix(vec3(40.0f, world->getGroundHeight(40.0f, -40.0f) + 1.0f, -40.0f), Tovk::quat());
        rig->addActor(vehicle);
        vehicle->applyTuning(driven->getVehicleData(), true);
        vehicle->setWeaponEnabled(false);
        rig->steps(30, kFrame);
        vehicle->setWeaponEnabled(true);
        world->setPlayState(ePlayState::Running);
        frame = vehicle->getBone()->getMatrix();
    }
    void TearDown() override { rig.reset(); }

    /// A point `ahead` along the body's forward axis and `side` along its side axis, at the body's height.
    vec3 at(float ahead, float side) const
    {
        const btVector3 p =
            frame.getOrigin() + frame.getBasis().getColumn(2) * ahead + frame.getBasis().getColumn(0) * side;
        return vec3(p.x(), p.y(), p.z());
    }

    tTarget* addTarget(vec3 position, int sideCode = eSideCode::ExplodingObject, const char* model = "")
    {
        auto* target = new tTarget(sideCode, model);
        target->setPosition(position);
        rig->addActor(target);
        return target;
    }

    /// One frame with the weapon held, so that the world's target lists hold the actors just added.
    void listTargets()
    {
        const bool enabled = vehicle->isWeaponEnabled();
        vehicle->setWeaponEnabled(false);
        rig->step(kFrame);
        vehicle->setWeaponEnabled(enabled);
    }

    std::unique_ptr<testsupport::GameplayWorldRig> rig;
    cGameWorldFreeRoam* world = nullptr;
    tVehicle* vehicle = nullptr;
    btTransform frame;
};

TEST_F(VehicleWeapon, ArmingTakesTheRecordAtThePlayersLevel)
{
    vehicle->createTurretById(kMachineGun);
    // The record: rpm 300 to 540, ammunition 160 to 320, damage 6 to 18 over six levels; level 0 here.
    EXPECT_EQ(vehicle->getWeaponId(), kMachineGun);
    EXPECT_EQ(vehicle->getWeaponLevel(), 0);
    EXPECT_EQ(vehicle->getAmmo(), 160);
    EXPECT_EQ(vehicle->getMaxAmmo(), 160);
    EXPECT_EQ(vehicle->mRpm, 300);
    EXPECT_FLOAT_EQ(vehicle->mFireInterval, 0.2f);
    ASSERT_NE(vehicle->getWeaponNode(), nullptr);
    EXPECT_GE(vehicle->mMuzzleFlashMesh, 0);
    // The muzzle marker of the model stands 0.24 up and 1.26 ahead.
    EXPECT_NEAR(vehicle->mMuzzleHeight, 0.24f, 1e-5f);
    EXPECT_NEAR(vehicle->mMuzzleForward, 1.26f, 1e-5f);

    vehicle->createTurretById(777); // no such weapon: nothing mounted, the load stays
    EXPECT_EQ(vehicle->getWeaponNode(), nullptr);
    EXPECT_EQ(vehicle->getAmmo(), 160);
    vehicle->handleWeapon(kFrame);
    EXPECT_EQ(vehicle->getAmmo(), 160);
}

TEST_F(VehicleWeapon, ARecordWithoutARateKeepsTheIntervalAndStillFires)
{
    vehicle->createTurretById(kMachineGun);
    ASSERT_FLOAT_EQ(vehicle->mFireInterval, 0.2f);
    // The same record with its rate range emptied, as a data file without "rpm" gives it.
    auto* record = const_cast<cWeaponData*>(cGameData::mSingleton->getWeaponByID(kMachineGun));
    ASSERT_NE(record, nullptr);
    record->mUpgrade.mRpm[0] = 0;
    record->mUpgrade.mRpm[1] = 0;
    vehicle->createTurretById(kMachineGun);
    EXPECT_EQ(vehicle->mRpm, 0);
    EXPECT_FLOAT_EQ(vehicle->mFireInterval, 0.2f);
    tTarget* target = addTarget(at(12.0f, 0.0f));
    listTargets();
    rig->steps(16, kFrame);
    EXPECT_EQ(target->hits.size(), 4u);
}

TEST_F(VehicleWeapon, EveryWeaponTypeArmsByTheIdsTheGameNamesItBy)
{
    // Pickups and the state carried between maps give the type as the id; the tank's cannon is 5 and
    // the tesla coil, whose record holds the bolt's jumps, is 9.
    struct
    {
        int id;
        eWeaponTypes::Enum type;
    } const cases[] = {
        {0, eWeaponTypes::MachineGun}, {1, eWeaponTypes::Shotgun},    {2, eWeaponTypes::RocketLauncher},
        {3, eWeaponTypes::Electric},   {5, eWeaponTypes::TankTurret}, {9, eWeaponTypes::Electric},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        vehicle->createTurretById(c.id);
        EXPECT_EQ(vehicle->getWeaponId(), c.id);
        ASSERT_NE(vehicle->getWeaponNode(), nullptr);
        EXPECT_GT(vehicle->getAmmo(), 0);
        const cWeaponData* weapon = cGameData::mSingleton->getWeaponByID(c.id);
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(weapon->mType, c.type);
    }
    const cWeaponData* tesla = cGameData::mSingleton->getWeaponByID(9);
    EXPECT_GE(tesla->getLevelCount(), 2);
    EXPECT_LT(tesla->mUpgrade.mZapChain[0], tesla->mUpgrade.mZapChain[1]);
}

TEST_F(VehicleWeapon, TheMachineGunFiresAtItsRateAndSpendsOneRoundAVolley)
{
    vehicle->createTurretById(kMachineGun);
    tTarget* target = addTarget(at(12.0f, 0.0f));
    listTargets();
    // 60 / 300 = 0.2 s between volleys; the timer is reset, not carried over, so in frames of 1/16 s a
    // volley fires every fourth frame: frames 1, 5, 9 and 13 of 16.
    rig->steps(16, kFrame);
    ASSERT_EQ(target->hits.size(), 4u);
    for (int hit : target->hits)
        EXPECT_EQ(hit, 6);
    EXPECT_EQ(vehicle->getAmmo(), 156);
    EXPECT_FLOAT_EQ(vehicle->getAmmoNormalized(), 156.0f / 160.0f);
}

TEST_F(VehicleWeapon, NothingFiresOrCountsDownWhileDisabledOrNotPlaying)
{
    vehicle->createTurretById(kMachineGun);
    tTarget* target = addTarget(at(12.0f, 0.0f));
    listTargets();
    rig->step(kFrame);
    ASSERT_EQ(target->hits.size(), 1u);
    const float timer = vehicle->mFireTimer;

    vehicle->setWeaponEnabled(false);
    rig->steps(8, kFrame);
    EXPECT_FLOAT_EQ(vehicle->mFireTimer, timer);
    vehicle->setWeaponEnabled(true);
    world->setPlayState(ePlayState::Garage);
    rig->steps(8, kFrame);
    EXPECT_FLOAT_EQ(vehicle->mFireTimer, timer);
    EXPECT_EQ(target->hits.size(), 1u);
}

TEST_F(VehicleWeapon, AShotgunVolleyFallsOffOverItsTargets)
{
    struct
    {
        const char* what;
        int targets;
        bool boost;
        std::vector<int> first, second;
    } const cases[] = {
        // Base 12 at level 0: trunc(12 x 1, 0.85, 0.7225, 0.614125).
        {"one target", 1, false, {12, 10, 8, 7}, {}},
        {"two targets", 2, false, {12, 10}, {12, 10}},
        // The boost doubles before the factor: trunc(24 x ...). It lasts, so it comes last.
        {"one target, boosted", 1, true, {24, 20, 17, 14}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.boost)
            rig->userData->addPassiveItem(ePassiveItem::DoubleDamage, 60);
        vehicle->createTurretById(kShotgun);
        const int ammo = vehicle->getAmmo();
        tTarget* near = addTarget(at(10.0f, 0.0f));
        tTarget* far = c.targets > 1 ? addTarget(at(11.0f, 0.5f)) : nullptr;
        listTargets();
        rig->step(kFrame);
        EXPECT_EQ(near->hits, c.first);
        if (far)
        {
            EXPECT_EQ(far->hits, c.second);
        }
        EXPECT_EQ(vehicle->getAmmo(), ammo - 1);
        world->releaseActor(near);
        if (far)
            world->releaseActor(far);
        rig->step(kFrame);
    }
}

TEST_F(VehicleWeapon, AZombieTakesItsHitWhenTheTracerArrives)
{
    vehicle->createTurretById(kMachineGun);
    tTarget* zombie = addTarget(at(28.0f, 0.0f), eSideCode::Zombie);
    listTargets();
    rig->step(kFrame);
    EXPECT_TRUE(zombie->hits.empty());
    EXPECT_TRUE(zombie->blasts.empty()); // the tracer flies about 28 / 140 = 0.2 s
    vehicle->setWeaponEnabled(false);
    rig->steps(6, kFrame);
    ASSERT_EQ(zombie->blasts.size(), 1u);
    EXPECT_EQ(zombie->blasts[0], 6);
}

TEST_F(VehicleWeapon, LaunchersFireProjectiles)
{
    for (int weapon : {2, 9, 5})
    {
        SCOPED_TRACE(weapon);
        vehicle->createTurretById(weapon);
        ASSERT_EQ(vehicle->getWeaponId(), weapon);
        // The tesla coil asks a zombie whether it is shocked; an actor with the zombie side code that is
        // not of the zombie class is simply a target.
        tTarget* target =
            addTarget(at(20.0f, 0.0f), weapon == 9 ? eSideCode::Zombie : eSideCode::ExplodingObject);
        listTargets();
        std::vector<const void*> before;
        for (const auto& projectile : world->getProjectiles())
            before.push_back(projectile.get());
        const int ammo = vehicle->getAmmo();
        rig->step(kFrame);
        int fresh = 0; // earlier ones may have landed meanwhile
        for (const auto& projectile : world->getProjectiles())
            if (projectile.get() && std::find(before.begin(), before.end(), projectile.get()) == before.end())
                ++fresh;
        EXPECT_EQ(fresh, 1);
        EXPECT_EQ(vehicle->getAmmo(), ammo - 1);
        EXPECT_TRUE(target->hits.empty()); // the projectile brings the damage
        vehicle->setWeaponEnabled(false);
        world->releaseActor(target);
        rig->step(kFrame);
        vehicle->setWeaponEnabled(true);
    }
}

TEST_F(VehicleWeapon, OnlyZombiesAndExplodingObjectsAheadAreTargets)
{
    vehicle->createTurretById(kMachineGun);
    tTarget* behind = addTarget(at(-5.0f, 0.0f));                      // inside the triangle, behind
    tTarget* wide = addTarget(at(10.0f, 20.0f));                       // beside the triangle
    tTarget* friendly = addTarget(at(8.0f, 0.0f), eSideCode::Default); // no target kind
    tTarget* teamMate = addTarget(at(9.0f, 0.0f), eSideCode::ExplodingObject);
    teamMate->setSide(1);
    listTargets();
    rig->steps(8, kFrame);
    EXPECT_TRUE(behind->hits.empty());
    EXPECT_TRUE(wide->hits.empty());
    EXPECT_TRUE(friendly->hits.empty());
    EXPECT_TRUE(teamMate->hits.empty());
    EXPECT_EQ(vehicle->getAmmo(), vehicle->getMaxAmmo());

    tTarget* ahead = addTarget(at(14.0f, 0.0f));
    listTargets();
    rig->step(kFrame);
    EXPECT_EQ(ahead->hits.size(), 1u);
}

TEST_F(VehicleWeapon, ABulletStopperHidesTheNearerTargetAndTheTurretTurnsToTheNext)
{
    vehicle->createTurretById(kMachineGun);
    // A wall 6 ahead, 2 wide, in the bullet-stopper group the line of fire tests against.
    Tovk::BulletShapeBox shape;
    float size[3] = {2.0f, 12.0f, 0.5f};
    shape.init(btTransform::getIdentity(), size, 0.0f);
    const vec3 wallAt = at(6.0f, 0.0f);
    btTransform wallPlace(frame.getRotation(), btVector3(wallAt.x, wallAt.y, wallAt.z));
    std::unique_ptr<Tovk::BulletRigidBody> wall(
        world->getPhysicsWorld()->createRigidBody(&shape, wallPlace, 0x1000, 0x800));
    ASSERT_NE(wall, nullptr);

    tTarget* hidden = addTarget(at(10.0f, 0.0f));
    tTarget* open = addTarget(at(20.0f, 8.0f)); // the ray to it passes 2.4 to the side of the wall
    listTargets();
    rig->step(kFrame);
    // Aimed at the open one: atan2 of (P - T) in the body's frame, (-8, -20).
    EXPECT_NEAR(vehicle->getTurretTargetYaw(), std::atan2(-8.0f, -20.0f), 1e-3f);
    EXPECT_TRUE(open->hits.empty()); // 0.38 rad off: not yet
    rig->steps(16, kFrame);
    EXPECT_TRUE(hidden->hits.empty());
    EXPECT_FALSE(open->hits.empty());
}

TEST_F(VehicleWeapon, TheTurretTurnsTheShorterWayAtItsRate)
{
    vehicle->createTurretById(kMachineGun);
    vehicle->setTurretYaw(0.1f);
    vehicle->setTurretTargetYaw(6.2f);
    vehicle->updateTurret(0.03125f); // 4 rad/s: an eighth of a radian down through 0
    EXPECT_NEAR(vehicle->getTurretYaw(), 0.1f - 0.125f, 1e-5f);
    vehicle->updateTurret(0.03125f); // reduced into [0, 2 pi) and on to the target
    EXPECT_NEAR(vehicle->getTurretYaw(), 6.2f, 1e-4f);
    // The placed model faces yaw + pi in the body's frame.
    const vec3 dir = vehicle->mTurretDir;
    const btVector3 local = frame.getBasis().transpose() * btVector3(dir.x, dir.y, dir.z);
    EXPECT_NEAR(std::atan2(local.x(), local.z()), std::remainder(6.2f + 3.14159265f, 6.2831853f), 2e-2f);
}

TEST_F(VehicleWeapon, AnAimedTurretFiresAndACrossWiseOneWaits)
{
    struct
    {
        const char* what;
        float yaw;
        bool fires;
    } const cases[] = {
        {"facing it", 3.1415f, true},
        {"a quarter turn off", 3.1415f + 1.5708f, false},
        {"straight away from it", 0.0f, true}, // the test takes the cosine's size
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        vehicle->createTurretById(kMachineGun);
        vehicle->setTurretYaw(c.yaw);
        vehicle->setTurretTargetYaw(c.yaw);
        vehicle->updateTurret(0.0f);
        tTarget* target = addTarget(at(15.0f, 0.0f));
        listTargets();
        vehicle->setTurretYaw(c.yaw);
        vehicle->setTurretTargetYaw(c.yaw);
        vehicle->updateTurret(0.0f);
        const int ammo = vehicle->getAmmo();
        vehicle->handleWeapon(kFrame);
        EXPECT_EQ(target->hits.size(), c.fires ? 1u : 0u);
        EXPECT_EQ(vehicle->getAmmo(), c.fires ? ammo - 1 : ammo);
        world->releaseActor(target);
        rig->step(kFrame);
    }
}

TEST_F(VehicleWeapon, TheEmptyWeaponIsThrownOffAndRefillsDoNotBringItBack)
{
    vehicle->createTurretById(kMachineGun);
    vehicle->addAmmo(-vehicle->getAmmo());
    ASSERT_EQ(vehicle->getAmmo(), 0);
    rig->step(kFrame);
    EXPECT_EQ(vehicle->getWeaponNode(), nullptr);
    EXPECT_EQ(vehicle->getWeaponId(), -1);
    EXPECT_FLOAT_EQ(vehicle->getTurretTargetYaw(), 3.1415f);

    vehicle->addAmmo(0.5f); // half of 160
    EXPECT_EQ(vehicle->getAmmo(), 80);
    tTarget* target = addTarget(at(12.0f, 0.0f));
    rig->steps(8, kFrame);
    EXPECT_TRUE(target->hits.empty());
    EXPECT_EQ(vehicle->getWeaponNode(), nullptr);
    EXPECT_EQ(vehicle->getAmmo(), 80);
}

TEST_F(VehicleWeapon, AmmunitionCapsAtTheFullLoad)
{
    vehicle->createTurretById(kMachineGun);
    vehicle->addAmmo(-100);
    EXPECT_EQ(vehicle->getAmmo(), 60);
    vehicle->addAmmo(0.25f); // trunc(160 x 0.25) = 40
    EXPECT_EQ(vehicle->getAmmo(), 100);
    vehicle->addAmmo(500);
    EXPECT_EQ(vehicle->getAmmo(), 160);
    vehicle->removeTurret();
    EXPECT_EQ(vehicle->getAmmo(), 0);
    EXPECT_EQ(vehicle->getMaxAmmo(), 0);
    EXPECT_FLOAT_EQ(vehicle->getAmmoNormalized(), 0.0f);
}

TEST_F(VehicleWeapon, TheTurretPositionFollowsTheBody)
{
    vehicle->createTurretById(kMachineGun);
    const vec3 mount = vehicle->mTurretLocalPos;
    const btVector3 expected = frame * btVector3(mount.x, mount.y, mount.z);
    const vec3 got = vehicle->getTurretWorldPos();
    EXPECT_NEAR(got.x, expected.x(), 1e-3f);
    EXPECT_NEAR(got.y, expected.y() + 0.24f, 1e-3f);
    EXPECT_NEAR(got.z, expected.z(), 1e-3f);
}

TEST_F(VehicleWeapon, ATankKeepsItsCannonAndTurnsAtHalfTheRate)
{
    // A tank made from the player's vehicle record with the tank flag.
    rig->writeData("vehicles/test_tank.json",
                   R"({ "vehicles": [ { "id": 60, "name": "TANK", "tier": 0, "partCount": 1,
                        "chassismesh": "models/vehicles/hatchback.r3d", "physics": "vehicles/hatchback.xml",
                        "wheelmesh": "models/vehicles/wheel_hatchback.r3d", "wheelphysics": "vehicles/wheel.xml",
                        "turretpos": [0, 1.8, -0.5], "istank": 1 } ] })");
    rig->gameData->loadVehicles("vehicles/test_tank.json");
    cVehicleData* data = rig->gameData->getVehicleByID(60);
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->mIsTank);
    auto* tank = new tVehicle();
    tank->setVehicleData(data);
    tank->setMatrix(vec3(-40.0f, world->getGroundHeight(-40.0f, -40.0f) + 1.0f, -40.0f), Tovk::quat());
    rig->addActor(tank);
    tank->setWeaponEnabled(false);

    tank->createTurretById(kMachineGun);
    EXPECT_EQ(tank->getWeaponId(), 5);
    EXPECT_EQ(tank->getWeaponLevel(), 0);
    tank->createTurretById(kShotgun); // mounted: never replaced
    EXPECT_EQ(tank->getWeaponId(), 5);

    tank->setTurretYaw(1.0f);
    tank->setTurretTargetYaw(2.0f);
    tank->updateTurret(0.125f); // 2 rad/s
    EXPECT_NEAR(tank->getTurretYaw(), 1.25f, 1e-5f);
}

TEST(VehicleWeaponPicture, TheMachineGunFiringAtACrate)
{
    ASSERT_NE(testsupport::GlContext::get(), nullptr);
    testsupport::ScreenSurface screen;
    ASSERT_TRUE(screen.valid()) << SDL_GetError();
    testsupport::GameplayWorldRig rig("weapon-picture");
    bgfx::reset(testsupport::GameplayWorldRig::kWindowWidth, testsupport::GameplayWorldRig::kWindowHeight);
    const testsupport::GuiLook look;
    cGameWorldFreeRoam& world = rig.makeWorld();
    world.onLoadingFinished();
    cActorVehicle* vehicle = world.getPlayerVehicle(0);
    ASSERT_NE(vehicle, nullptr);
    rig.steps(200); // the cover over the start fades away
    world.setPlayState(ePlayState::Running);
    vehicle->createTurretById(kMachineGun);
    const btTransform frame = vehicle->getBone()->getMatrix();
    // Ahead and to the right, so that the turret turns to it and the tracers show beside the car.
    const btVector3 p =
        frame.getOrigin() + frame.getBasis().getColumn(2) * 12.0f - frame.getBasis().getColumn(0) * 6.0f;
    auto* crate = new tTarget(eSideCode::ExplodingObject, "models/props/crate.r3d");
    crate->setPosition(vec3(p.x(), world.getGroundHeight(p.x(), p.z()), p.z()));
    rig.addActor(crate);
    // Until the fourth volley, so that the picture shows the turned turret, its flash and a tracer.
    for (int frame = 0; frame < 240 && crate->hits.size() < 4; ++frame)
        rig.step();
    ASSERT_GE(crate->hits.size(), 4u)
        << "play state " << world.getPlayState() << ", ammo " << vehicle->getAmmo();

    testsupport::ScreenPixels pixels;
    Tovk::takeShareScreenshot(Tovk::tShareScreenshotDelegate(&pixels, &testsupport::ScreenPixels::take));
    for (int frame = 0; frame < 10 && pixels.rgba.empty(); ++frame)
    {
        rig.step();
        bgfx::frame();
    }
    ASSERT_FALSE(pixels.rgba.empty());
    for (std::size_t i = 0; i + 3 < pixels.rgba.size(); i += 4)
        std::swap(pixels.rgba[i], pixels.rgba[i + 2]);
    const std::filesystem::path dir = std::filesystem::path(DT_BINARY_DIR) / "Tests" / "pictures";
    std::filesystem::create_directories(dir);
    stbi_write_png((dir / "weapon_firing.png").string().c_str(), int(pixels.width), int(pixels.height), 4,
                   pixels.rgba.data(), int(pixels.width) * 4);
}

} // namespace
