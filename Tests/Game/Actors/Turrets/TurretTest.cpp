// The sentries on the real test ground of a drive: unfolding before the first volley, the field of
// fire and the shotgun's three targets, the blind spot at the muzzle, the garage guard's reach and
// play state, the empty start, the shot kinds, and the reload spot. A picture shows one firing.

#include "Core/render/cRenderNodeCamera.h"
#include "Core/world/sActorLink.h"
#include "Game/Actors/Turrets/cActorConvoyTurret.h"
#include "Game/Actors/Turrets/cActorProtectorTurret.h"
#include "Game/Actors/Turrets/cActorTurret.h"
#include "Game/Actors/Turrets/cActorTurretReloadTrigger.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Platform/bgfx/bgfx.h"
#include "Support/GameplayWorldRig.h"
#include "Support/RigPicture.h"
#include "Support/ScreenSurface.h"

#include "Core/object/cClassInfo.h"
#include "Core/object/cPropertyActorAction.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
constexpr float kFrame = testsupport::GameplayWorldRig::kFrame;
using Tovk::vec3;

class Turret : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world = &rig.makeWorld();
        world->setVirtualizationOn(false);
        const vec3 car = world->getPlayerVehicle(0)->getPosition();
        home = ground(car.x + 60.0f, car.z + 60.0f);
        for (cActorDestroyable* actor : world->mDestroyables)
            if (actor && actor->getSideCode() == eSideCode::Zombie)
                world->releaseActor(actor);
        play(0.1f);
    }

    void play(float seconds, int state = ePlayState::Running)
    {
        for (float t = 0.0f; t < seconds; t += kFrame)
        {
            world->setPlayState(state);
            rig.step();
        }
    }

    vec3 ground(float x, float z) const { return vec3(x, world->getGroundHeight(x, z), z); }

    /// A still zombie at (dx, dz) from the turret.
    cActorZombie* zombieAt(float dx, float dz)
    {
        auto* z = new cActorZombie();
        z->setRenderModelFilename("models/Enemies/Zombies/zombie_basic.r3d");
        z->setPhysicsFilename("models/zombies/walker.xml");
        z->setTargetable(true);
        z->setMaxVelocity(0.0f);
        z->setHealth(100000);
        z->setPosition(ground(home.x + dx, home.z + dz));
        rig.addActor(z);
        return z;
    }

    /// An active sentry at home facing +z.
    template <class T = cActorTurret> T* sentry(int weaponType, bool active = true)
    {
        auto* t = new T();
        t->setPhysicsFilename("models/gameobjects/sentry.xml");
        t->setWeaponType(weaponType);
        t->setActive(active);
        t->setPosition(home);
        rig.addActor(t);
        return t;
    }

    testsupport::GameplayWorldRig rig{"turret"};
    cGameWorldFreeRoam* world = nullptr;
    vec3 home;
};

// The head unfolds from pitch 0.4 at 0.7 a second: no volley before 0.57 s, then one every 60 / 50 s,
// each landing the sentry's damage on the zombie ahead.
TEST_F(Turret, UnfoldsThenFiresVolleysAtAZombieAhead)
{
    cActorZombie* zombie = zombieAt(0.0f, 10.0f);
    play(0.1f);
    cActorTurret* gun = sentry(0);
    float firstVolley = -1.0f;
    for (float t = 0.0f; t < 1.0f; t += kFrame)
    {
        play(kFrame);
        if (firstVolley < 0.0f && gun->getTurretAmmo() < 150)
            firstVolley = t;
    }
    ASSERT_GE(firstVolley, 0.0f);
    EXPECT_NEAR(firstVolley, 0.4f / 0.7f, 0.05f);
    EXPECT_FLOAT_EQ(gun->getHeadPitch(), 0.0f);
    EXPECT_FLOAT_EQ(gun->getFireInterval(), 60.0f / 50.0f);
    play(2.5f);
    EXPECT_EQ(gun->getTurretAmmo(), 150 - 3) << "at 0.57, 1.77 and 2.97 s";
    EXPECT_EQ(zombie->getHealth(), 100000 - 3 * gun->getWeaponDamage());
}

struct sVolleyCase
{
    const char* what;
    int zombies;
    int hit;
};

// A shotgun volley takes up to three targets, each once.
TEST_F(Turret, AShotgunVolleyHitsUpToThreeTargets)
{
    const sVolleyCase cases[] = {{"one zombie", 1, 1}, {"three zombies", 3, 3}, {"four zombies", 4, 3}};
    for (const sVolleyCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<cActorZombie*> zombies;
        for (int i = 0; i < c.zombies; ++i)
            zombies.push_back(
                zombieAt(-3.0f + 2.0f * static_cast<float>(i), 10.0f + 2.0f * static_cast<float>(i)));
        play(0.1f);
        cActorTurret* gun = sentry(2);
        for (float t = 0.0f; t < 1.5f && gun->getTurretAmmo() == 150; t += kFrame)
            play(kFrame);
        play(0.3f); // the shots' flight
        EXPECT_EQ(gun->getTurretAmmo(), 149);
        int hit = 0;
        for (cActorZombie* z : zombies)
            hit += z->getHealth() == 100000 - gun->getWeaponDamage() ? 1 : 0;
        EXPECT_EQ(hit, c.hit);
        world->releaseActor(gun);
        for (cActorZombie* z : zombies)
            world->releaseActor(z);
        play(0.1f);
    }
}

// A zombie within 2 units of the muzzle's reach, or behind, is no target; one out of ammunition
// folds up.
TEST_F(Turret, IgnoresZombiesAtTheMuzzleAndBehindAndFoldsWhenEmpty)
{
    cActorTurret* gun = sentry(0);
    play(0.1f);
    const float blind = std::sqrt(4.0f + gun->getMuzzleForward() * gun->getMuzzleForward());
    zombieAt(0.0f, blind - 0.3f);
    zombieAt(0.0f, -10.0f);
    play(3.0f);
    EXPECT_EQ(gun->getTurretAmmo(), 150);
    EXPECT_TRUE(gun->isIdleLooking()) << "it looks about after 2 s unfolded without a target";

    gun->setCurrentAmmo(0);
    play(1.0f);
    EXPECT_FALSE(gun->getActive());
    EXPECT_FLOAT_EQ(gun->getHeadPitch(), cActorTurret::kRestPitch) << "folded";
    EXPECT_TRUE(gun->isAmmoIndicatorShown());
}

// The garage guard fires all round up to 20 units, and only while the world shows its menu panels.
TEST_F(Turret, TheGarageGuardFiresAllRoundWithinTwentyOnlyInTheMenus)
{
    cActorZombie* behind = zombieAt(0.0f, -15.0f);
    cActorZombie* far = zombieAt(21.0f, 0.0f);
    play(0.1f);
    auto* guard = sentry<cActorProtectorTurret>(1);
    EXPECT_EQ(guard->getTurretRpm(), 300);
    EXPECT_EQ(guard->getWeaponDamage(), 250);
    play(2.0f);
    EXPECT_EQ(guard->getTurretAmmo(), 150) << "not while playing";
    play(2.0f, ePlayState::Garage);
    EXPECT_LT(guard->getTurretAmmo(), 150);
    EXPECT_LT(behind->getHealth(), 100000);
    EXPECT_EQ(far->getHealth(), 100000);
    guard->deactivate("");
    EXPECT_FALSE(guard->getActive());
}

// EmptyStart empties the sentry at its first creation only, not when it comes back to the world.
TEST_F(Turret, EmptyStartCountsOnlyOnTheFirstCreation)
{
    auto* gun = new cActorTurret();
    gun->setPhysicsFilename("models/gameobjects/sentry.xml");
    gun->setWeaponType(0);
    gun->setEmptyStart(true);
    gun->setPosition(home);
    rig.addActor(gun);
    play(0.1f);
    EXPECT_EQ(gun->getTurretAmmo(), 0);
    EXPECT_EQ(gun->getMaxTurretAmmo(), 150);
    gun->reload(0, nullptr);
    EXPECT_EQ(gun->getTurretAmmo(), 150);
    gun->destroy();
    gun->create(world);
    EXPECT_EQ(gun->getTurretAmmo(), 150);
}

// Types two by two give the shot kinds; any other type fires as a machine gun with its model.
TEST(TurretKinds, TheWeaponTypeGivesTheShotKindAndModel)
{
    const struct
    {
        int type;
        int kind;
        const char* model;
    } cases[] = {
        {0, eTurretShot::MachineGun, "sentry_machine_gun.r3d"},
        {1, eTurretShot::MachineGun, "sentry_machine_gun_big.r3d"},
        {2, eTurretShot::Shotgun, "sentry_shotgun.r3d"},
        {3, eTurretShot::Shotgun, "sentry_shotgun_big.r3d"},
        {4, eTurretShot::Rocket, "sentry_rocket_launcher.r3d"},
        {5, eTurretShot::Rocket, "sentry_rocket_launcher_big.r3d"},
        {6, eTurretShot::Tesla, "sentry_tesla.r3d"},
        {7, eTurretShot::Tesla, "sentry_tesla_big.r3d"},
        {9, eTurretShot::MachineGun, "sentry_machine_gun.r3d"},
        {-1, eTurretShot::MachineGun, "sentry_machine_gun.r3d"},
    };
    for (const auto& c : cases)
    {
        cActorTurret turret;
        turret.setWeaponType(c.type);
        EXPECT_EQ(turret.getShotKind(), c.kind) << c.type;
        const std::string model = cActorTurret::modelOf(c.type);
        EXPECT_EQ(model, std::string("models/gameobjects/") + c.model) << c.type;
    }
    cActorTurret turret;
    turret.setTurretAmmo(40);
    EXPECT_EQ(turret.getMaxTurretAmmo(), 40);
}

/// A reload spot whose StayTimerFinished the test links.
class tReloadSpot : public cActorTurretReloadTrigger
{
public:
    void link(int uid)
    {
        Tovk::sActorLink l(uid);
        l.action = dynamic_cast<Tovk::cPropertyActorAction*>(cActorTurret::mClassInfo->getProperty("reload"));
        mStayTimerFinished.add(l);
    }
};

// The spot is usable only with links and only while every linked sentry is at a quarter or less.
TEST_F(Turret, TheReloadSpotOpensOnlyWhenItsSentriesRunLow)
{
    cActorTurret* a = sentry(0, false);
    cActorTurret* b = sentry(0, false);
    // Links name actors by the ids a level gives them.
    a->setUID(900001);
    b->setUID(900002);
    auto* spot = new tReloadSpot();
    spot->setPosition(ground(home.x + 4.0f, home.z));
    rig.addActor(spot);
    play(0.1f);
    EXPECT_FALSE(spot->getActive()) << "no links";
    spot->link(a->getUID());
    spot->link(b->getUID());
    play(0.1f);
    EXPECT_FALSE(spot->getActive()) << "both full";
    a->setCurrentAmmo(37); // 37 / 150 is below a quarter
    play(0.1f);
    EXPECT_FALSE(spot->getActive()) << "one full";
    b->setCurrentAmmo(150 / 4);
    play(0.1f);
    EXPECT_TRUE(spot->getActive());
}

// An active sentry firing at zombies in front of the car; the picture goes to
// <build>/Tests/pictures/sentry_firing.png.
TEST(TurretPicture, ASentryFiresAtZombies)
{
    ASSERT_NE(testsupport::GlContext::get(), nullptr);
    testsupport::ScreenSurface screen;
    ASSERT_TRUE(screen.valid()) << SDL_GetError();
    testsupport::GameplayWorldRig rig("turret-picture");
    cGameWorldFreeRoam& world = testsupport::startPictureDrive(rig);
    const testsupport::CameraAxes axes = testsupport::cameraAxes(world);
    ASSERT_FALSE(HasFailure());
    const vec3 eye = axes.eye;
    const vec3 forward = axes.forward;
    const vec3 side = axes.side;
    auto at = [&](float ahead, float across)
    {
        vec3 p = eye + forward * ahead + side * across;
        p.y = world.getGroundHeight(p.x, p.z);
        return p;
    };
    std::vector<cActorTurret*> guns;
    for (int i = 0; i < 2; ++i)
    {
        auto* gun = new cActorTurret();
        gun->setPhysicsFilename("models/gameobjects/sentry.xml");
        gun->setWeaponType(i == 0 ? 0 : 4);
        gun->setActive(true);
        gun->setPosition(at(11.0f, i == 0 ? -3.5f : 3.5f));
        const float yaw = std::atan2(forward.x, forward.z);
        gun->setOrientation(Tovk::quat(0.0f, std::sin(yaw * 0.5f), 0.0f, std::cos(yaw * 0.5f)));
        rig.addActor(gun);
        guns.push_back(gun);
    }
    for (float across : {-4.0f, 0.0f, 4.0f})
    {
        auto* z = new cActorZombie();
        z->setRenderModelFilename("models/Enemies/Zombies/zombie_basic.r3d");
        z->setPhysicsFilename("models/zombies/walker.xml");
        z->setAnimFile("models/Enemies/Zombies/zombie_basic.clips.json");
        z->setTargetable(true);
        z->setHealth(100000);
        z->setMaxVelocity(0.0f);
        z->setPosition(at(28.0f, across));
        rig.addActor(z);
    }
    for (int i = 0; i < 100; ++i)
    {
        world.setPlayState(ePlayState::Running);
        rig.step();
    }
    EXPECT_LT(guns[0]->getTurretAmmo(), 150);
    const testsupport::ScreenPixels picture = testsupport::shootRig(rig, "sentry_firing");
    EXPECT_FALSE(picture.rgba.empty());
}
} // namespace

namespace
{
// Engaged, the convoy gunner turns to its target point and fires at the zombie near the line to it,
// not at one off the line; disengaged it holds its fire.
TEST_F(Turret, AnEngagedConvoyGunnerFiresAlongItsLine)
{
    cActorZombie* onLine = zombieAt(1.5f, 15.0f);
    cActorZombie* offLine = zombieAt(12.0f, 8.0f);
    play(0.1f);
    auto* gunner = new cActorConvoyTurret();
    gunner->setTurretRenderModelFilename("models/Units/convoy_turret.r3d");
    gunner->setPosition(home);
    rig.addActor(gunner);
    play(0.5f);
    ASSERT_NE(gunner->getNode(), nullptr);
    EXPECT_FLOAT_EQ(gunner->getFireInterval(), 60.0f / 400.0f);
    EXPECT_EQ(onLine->getHealth(), 100000) << "not engaged";

    gunner->setTurretTargetPos(ground(home.x, home.z + 25.0f));
    gunner->setEngage(true);
    play(1.0f);
    EXPECT_LT(onLine->getHealth(), 100000);
    EXPECT_EQ((100000 - onLine->getHealth()) % cActorConvoyTurret::kDamage, 0);
    EXPECT_EQ(offLine->getHealth(), 100000);
}
} // namespace
