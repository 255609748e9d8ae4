// The defence challenge's mounted gun on the real test ground: the aim's limits, firing at its rate
// into the ground while held, only the nearest of three zombies on the aim line hit by each shot, the
// grenade's speed from the aim's pitch, and a picture of the gun with its gunner.

#include "Core/physics/BulletRigidBody.h"
#include "Game/Actors/Projectiles/cActorProjectile.h"
#include "Game/Actors/Turrets/cActorTDefenseTurret.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Support/GameplayWorldRig.h"
#include "Support/RigPicture.h"
#include "Support/ScreenSurface.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using Tovk::vec3;
constexpr float kStep = 1.0f / 64.0f; ///< A binary fraction, so that 0.125 s is exactly eight frames.

class DefenseTurret : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world = &rig.makeWorld();
        world->setVirtualizationOn(false);
        const vec3 car = world->getPlayerVehicle(0)->getPosition();
        home = ground(car.x - 60.0f, car.z + 60.0f);
        for (cActorDestroyable* actor : world->mDestroyables)
            if (actor && actor->getSideCode() == eSideCode::Zombie)
                world->releaseActor(actor);
        play(0.1f);
    }

    void play(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += kStep)
        {
            world->setPlayState(ePlayState::Running);
            rig.step(kStep);
        }
    }

    vec3 ground(float x, float z) const { return vec3(x, world->getGroundHeight(x, z), z); }

    /// A gun at home with the mount unturned: it aims along -z.
    cActorTDefenseTurret* gun(int rate = cActorTDefenseTurret::kDefaultRate)
    {
        auto* t = new cActorTDefenseTurret();
        t->setTurretRenderModelFilename("vehicles/Convoy_gunner/gunner_machinegun.r3d");
        t->setPosition(home);
        t->setRate(rate);
        rig.addActor(t);
        return t;
    }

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

    testsupport::GameplayWorldRig rig{"defense-turret"};
    cGameWorldFreeRoam* world = nullptr;
    vec3 home;
};

struct sDragCase
{
    const char* what;
    float dx;
    float dy;
    float yaw;
    float pitch;
};

// A drag turns the aim by five radians a unit; the yaw stops at ±1.2 and the pitch at -1 and 0.8.
TEST_F(DefenseTurret, DraggingTurnsTheAimWithinItsLimits)
{
    const sDragCase cases[] = {
        {"a small drag", 0.1f, -0.05f, 0.5f, -0.25f},
        {"far right and up", 2.0f, 2.0f, 1.2f, 0.8f},
        {"far left and down", -2.0f, -2.0f, -1.2f, -1.0f},
    };
    cActorTDefenseTurret* t = gun();
    for (const sDragCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        t->moveTurret(-t->getAimYaw() / 5.0f, -t->getAimPitch() / 5.0f);
        t->moveTurret(c.dx, c.dy);
        EXPECT_NEAR(t->getAimYaw(), c.yaw, 1e-5f);
        EXPECT_NEAR(t->getAimPitch(), c.pitch, 1e-5f);
    }
    // A positive pitch tips the gun down; the yaw turns it about the vertical.
    t->moveTurret(-t->getAimYaw() / 5.0f, (0.8f - t->getAimPitch()) / 5.0f);
    play(kStep);
    EXPECT_LT(t->getTurretDir().y, 0.0f);
    EXPECT_NEAR(t->getTurretDir().z, -std::cos(0.8f), 1e-3f) << "the mount's -z faces out";
}

// Held with nothing under the aim, the gun still fires at its rate: at 480 a minute one shot every
// eight frames of 1/64 s, so 16 in two seconds, none once it is let go.
TEST_F(DefenseTurret, HeldItFiresAtItsRateIntoTheGround)
{
    cActorTDefenseTurret* t = gun(480);
    EXPECT_FLOAT_EQ(t->getFireInterval(), 0.125f);
    t->moveTurret(0.0f, 0.16f); // Tipped down so that the shots meet the ground.
    play(kStep);
    t->setEngage(true);
    int shots = 0;
    for (int frame = 0; frame < 128; ++frame)
    {
        play(kStep);
        shots += t->getGunnerOffset() == cActorTDefenseTurret::kGunnerRecoil ? 1 : 0;
    }
    EXPECT_EQ(shots, 16);
    t->setEngage(false);
    for (int frame = 0; frame < 32; ++frame)
    {
        play(kStep);
        EXPECT_NE(t->getGunnerOffset(), cActorTDefenseTurret::kGunnerRecoil);
    }
}

// Three zombies on the aim line: each shot of the machine gun hits only the nearest.
TEST_F(DefenseTurret, EachShotHitsOnlyTheNearestZombieOnTheLine)
{
    cActorZombie* near = zombieAt(0.0f, -8.0f);
    cActorZombie* middle = zombieAt(0.0f, -12.0f);
    cActorZombie* far = zombieAt(0.0f, -16.0f);
    play(0.2f);
    cActorTDefenseTurret* t = gun();
    play(kStep);
    t->setEngage(true);
    play(0.5f);
    t->setEngage(false);
    play(0.3f); // The last tracers' flight.
    EXPECT_LT(near->getHealth(), 100000);
    EXPECT_EQ(middle->getHealth(), 100000);
    EXPECT_EQ(far->getHealth(), 100000);
}

// The grenade is lobbed at the cross-hair at 12 × (1 - pitch): 24 at the highest aim, 2.4 at the lowest,
// along the horizontal of the line from the gunner's hands to a point 1 above the cross-hair.
TEST_F(DefenseTurret, AGrenadeLeavesFasterTheHigherTheGunAims)
{
    cActorTDefenseTurret* t = gun();
    struct sThrow
    {
        float pitch;
        float speed;
    };
    for (const sThrow c : {sThrow{-1.0f, 24.0f}, sThrow{0.8f, 2.4f}})
    {
        SCOPED_TRACE(c.pitch);
        t->moveTurret(0.0f, (c.pitch - t->getAimPitch()) / 5.0f);
        play(kStep);
        ASSERT_NEAR(t->getAimPitch(), c.pitch, 1e-5f);
        const size_t before = world->getProjectiles().size();
        t->throwGrenade();
        ASSERT_EQ(world->getProjectiles().size(), before + 1);
        cActorProjectile* grenade = world->getProjectiles().back().get();
        ASSERT_NE(grenade, nullptr);
        ASSERT_NE(grenade->getBone(), nullptr);
        // The unturned mount puts the hands 0.55 above its origin.
        vec3 d = t->getCrossHairPos() + vec3(0.0f, 1.0f, 0.0f) - (home + vec3(0.0f, 0.55f, 0.0f));
        d.normalize();
        const btVector3 v = grenade->getBone()->getLinearVelocity();
        EXPECT_NEAR(v.x(), d.x * c.speed, 0.05f);
        EXPECT_NEAR(v.z(), d.z * c.speed, 0.05f);
        EXPECT_GT(v.y(), 0.0f);
        world->releaseActor(grenade);
        play(kStep);
    }
}

// The gun with its gunner in front of the camera, firing at a zombie; the picture goes to
// <build>/Tests/pictures/defense_turret.png.
TEST(DefenseTurretPicture, TheGunAndItsGunner)
{
    ASSERT_NE(testsupport::GlContext::get(), nullptr);
    testsupport::ScreenSurface screen;
    ASSERT_TRUE(screen.valid()) << SDL_GetError();
    testsupport::GameplayWorldRig rig("defense-turret-picture");
    cGameWorldFreeRoam& world = testsupport::startPictureDrive(rig);
    const testsupport::CameraAxes axes = testsupport::cameraAxes(world);
    ASSERT_FALSE(HasFailure());
    auto at = [&](float ahead, float across)
    {
        vec3 p = axes.eye + axes.forward * ahead + axes.side * across;
        p.y = world.getGroundHeight(p.x, p.z);
        return p;
    };
    auto* t = new cActorTDefenseTurret();
    t->setTurretRenderModelFilename("vehicles/Convoy_gunner/gunner_machinegun.r3d");
    t->setPosition(at(7.0f, 0.0f));
    // The gun faces the mount's -z: turn the mount so that the gun looks across the view.
    const float yaw = std::atan2(axes.side.x, axes.side.z) + 3.14159265f;
    const Tovk::quat mount(0.0f, std::sin(yaw * 0.5f), 0.0f, std::cos(yaw * 0.5f));
    t->setOrientation(mount);
    t->setTurretLocalOri(mount);
    rig.addActor(t);
    t->moveTurret(0.1f, 0.0f);
    t->setEngage(true);
    for (int i = 0; i < 40; ++i)
    {
        world.setPlayState(ePlayState::Running);
        rig.step();
    }
    const testsupport::ScreenPixels picture = testsupport::shootRig(rig, "defense_turret");
    EXPECT_FALSE(picture.rgba.empty());
}
} // namespace
