// The AI gun truck and the enemy soldier on the real test ground of a drive: the first enemy in range
// draws fire every AttackInterval, a turret fires only once it faces its target, damage starts a
// chase that ends 12 s after the last sighting with the drive back to the unit's own place, and a
// soldier dies under the player's car but not under a zombie. A picture shows them firing at the car.

#include "Core/render/cRenderNodeCamera.h"
#include "Game/Actors/Projectiles/cActorProjectile.h"
#include "Game/Actors/Units/cActorAiVehicle.h"
#include "Game/Actors/Units/cActorEnemySoldier.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/World/cCollisionInfo.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Platform/bgfx/bgfx.h"
#include "Support/GameplayWorldRig.h"
#include "Support/RigPicture.h"
#include "Support/ScreenSurface.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr float kFrame = testsupport::GameplayWorldRig::kFrame;
constexpr float kPi = 3.14159265f;
using Tovk::vec3;

/// A unit that notes the time of each shot.
class tCountingUnit : public cActorAiVehicle
{
public:
    void shoot() override
    {
        shotTimes.push_back(clock);
        cActorAiVehicle::shoot();
    }
    void update(float dt) override
    {
        clock += dt;
        cActorAiVehicle::update(dt);
    }
    std::vector<float> shotTimes;
    float clock = 0.0f;
};

float wrapPi(float a)
{
    while (a > kPi)
        a -= 2.0f * kPi;
    while (a < -kPi)
        a += 2.0f * kPi;
    return a;
}

float flatDistance(const vec3& a, const vec3& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

class AiUnit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world = &rig.makeWorld();
        world->setVirtualizationOn(false);
        car = world->getPlayerVehicle(0);
        ASSERT_NE(car, nullptr);
        play(0.2f);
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

    /// Takes the level's zombies out, so that only a test's own are about.
    void clearZombies()
    {
        for (cActorDestroyable* actor : world->mDestroyables)
            if (actor && actor->getSideCode() == eSideCode::Zombie)
                world->releaseActor(actor);
        play(0.1f);
    }

    /// A truck body without a model, placed on the ground and facing +z.
    template <class T> T* unit(T* made, float x, float z)
    {
        made->setRenderModelFilename("models/Units/raider_truck.r3d");
        made->setPhysicsFilename("models/Units/raider_truck.xml");
        made->setMaxVelocity(0.0f);
        made->setPosition(ground(x, z));
        return made;
    }

    testsupport::GameplayWorldRig rig{"ai-unit"};
    cGameWorldFreeRoam* world = nullptr;
    cActorVehicle* car = nullptr;
};

// The attack timer counts only in range: 2.0 s to the first shot, then one every AttackInterval, the
// body turning toward the car; each shot is a real projectile of the world.
TEST_F(AiUnit, FiresEveryIntervalAtAnEnemyInRangeTurningToIt)
{
    const vec3 at = car->getPosition();
    auto* truck = unit(new tCountingUnit(), at.x + 12.0f, at.z);
    truck->setTurnToTarget(1);
    truck->setAttackInterval(1.5f); // also the timer: the first shot waits 1.5 s in range
    rig.addActor(truck);
    play(5.0f);
    ASSERT_GE(truck->shotTimes.size(), 3u);
    EXPECT_NEAR(truck->shotTimes[0], 1.5f, 0.1f);
    EXPECT_NEAR(truck->shotTimes[1] - truck->shotTimes[0], 1.5f, 0.05f);
    EXPECT_NEAR(truck->shotTimes[2] - truck->shotTimes[1], 1.5f, 0.05f);
    EXPECT_TRUE(truck->isInAttackRange());
    const vec3 car2 = car->getPosition();
    const vec3 own = truck->getPosition();
    const float facing = std::atan2(car2.x - own.x, car2.z - own.z);
    EXPECT_LT(std::fabs(wrapPi(truck->getHeading() - facing)), 0.05f);
    EXPECT_FALSE(world->getProjectiles().empty()) << "the shots are the world's projectiles";
}

// A turret turns at 2.5 rad/s and the shot waits until it is within 0.05 rad of the car: from facing
// straight ahead to straight behind is pi / 2.5 = 1.26 s, although the timer allows a shot at 0.1 s.
TEST_F(AiUnit, ATurretShotWaitsUntilTheTurretFacesTheEnemy)
{
    const vec3 at = car->getPosition();
    auto* truck = unit(new tCountingUnit(), at.x, at.z + 12.0f);
    truck->setTurretFileName("models/Units/raider_turret.r3d");
    truck->setAttackInterval(0.1f);
    rig.addActor(truck);
    play(2.0f);
    ASSERT_FALSE(truck->shotTimes.empty());
    ASSERT_NE(truck->getTurretNode(), nullptr);
    EXPECT_NEAR(truck->shotTimes[0], kPi / cActorAiVehicle::kTurretTurnSpeed, 0.12f);
    // The turret's forward axis points at the car.
    const vec3 toCar = (car->getPosition() - truck->getTurretPos()).normalized();
    EXPECT_GT(truck->getTurretDir().dot(vec3(toCar.x, 0.0f, toCar.z).normalized()), 0.99f);
}

// Only damage from another actor starts a chase; it ends 12 s after the last sighting, and the unit
// then drives back to where it was placed rather than to the world's origin.
TEST_F(AiUnit, AChaseEndsUnseenAndTheUnitDrivesBackToItsPlace)
{
    const vec3 at = car->getPosition();
    const vec3 placed = ground(at.x + 70.0f, at.z + 40.0f);
    auto* truck = unit(new tCountingUnit(), placed.x, placed.z);
    truck->setMaxVelocity(5.0f);
    rig.addActor(truck);
    auto* attacker = new cActorDestroyable();
    attacker->setPosition(ground(placed.x + 100.0f, placed.z));
    rig.addActor(attacker);
    play(0.2f);

    int bonus = 0;
    truck->addDamage(1, placed, nullptr, bonus);
    truck->addDamage(1, placed, truck, bonus);
    EXPECT_EQ(truck->getAiState(), eAiState::Idle) << "no attacker, or itself: no chase";
    truck->addDamage(1, placed, attacker, bonus);
    EXPECT_EQ(truck->getAiState(), eAiState::Chase);
    EXPECT_EQ(truck->getChaseTarget(), attacker);

    // Pushed 8 units off its place during the chase.
    play(6.0f);
    truck->setPosition(ground(placed.x + 8.0f, placed.z));
    play(5.5f);
    EXPECT_EQ(truck->getAiState(), eAiState::Chase) << "11.7 s unseen";
    play(0.6f);
    EXPECT_EQ(truck->getAiState(), eAiState::Idle) << "12.3 s unseen";
    EXPECT_EQ(truck->getChaseTarget(), nullptr);
    EXPECT_TRUE(truck->isMoving());
    EXPECT_NEAR(truck->getGoal().x, placed.x, 0.01f);
    EXPECT_NEAR(truck->getGoal().z, placed.z, 0.01f);

    float farthest = 0.0f;
    for (int i = 0; i < 8 * 60; ++i)
    {
        play(kFrame);
        farthest = std::max(farthest, flatDistance(truck->getPosition(), placed));
    }
    EXPECT_LE(flatDistance(truck->getPosition(), placed), cActorAiVehicle::kArrivedDistance + 0.5f);
    EXPECT_LT(farthest, 11.0f) << "it headed home, not elsewhere";
    EXPECT_FALSE(truck->isMoving());
}

// Of two enemies in range the first in the world's list is attacked, even when the second is nearer;
// a unit of the player's side fights zombies.
TEST_F(AiUnit, AFriendlyUnitAttacksTheFirstZombieInRangeInListOrder)
{
    const vec3 at = car->getPosition();
    const vec3 here = ground(at.x - 60.0f, at.z + 60.0f);
    clearZombies();
    auto zombie = [&](float dx)
    {
        auto* z = new cActorZombie();
        z->setRenderModelFilename("models/Enemies/Zombies/zombie_basic.r3d");
        z->setPhysicsFilename("models/zombies/walker.xml");
        z->setTargetable(true);
        z->setMaxVelocity(0.0f);
        z->setHealth(100000);
        z->setPosition(ground(here.x + dx, here.z));
        rig.addActor(z);
        return z;
    };
    cActorZombie* farther = zombie(15.0f);
    zombie(-8.0f);
    play(0.1f);
    auto* friendly = unit(new tCountingUnit(), here.x, here.z);
    friendly->setSide(1);
    rig.addActor(friendly);
    play(0.3f);
    EXPECT_TRUE(friendly->isInAttackRange());
    EXPECT_NEAR(friendly->getAttackPos().x, farther->getPosition().x, 0.01f);
    EXPECT_TRUE(friendly->isHolding()) << "15 is inside three quarters of the range";

    // Between three quarters of the range (16.5) and the range (22) an idle unit attacks but does not
    // hold, and keeps its route.
    friendly->setPath({here, here});
    farther->setPosition(ground(here.x + 19.0f, here.z));
    play(0.1f);
    EXPECT_TRUE(friendly->isInAttackRange());
    EXPECT_NEAR(friendly->getAttackPos().x, here.x + 19.0f, 0.1f);
    EXPECT_FALSE(friendly->isHolding());
    EXPECT_EQ(friendly->getPath().size(), 2u);
}

// A touch of the player's car kills a soldier at once (applied in its update); a zombie's does nothing.
TEST_F(AiUnit, ASoldierDiesUnderTheCarButNotUnderAZombie)
{
    const vec3 at = car->getPosition();
    auto* soldier = new cActorEnemySoldier();
    soldier->setRenderModelFilename("models/Units/soldier.r3d");
    soldier->setPhysicsFilename("models/zombies/walker.xml");
    soldier->setPosition(ground(at.x + 60.0f, at.z - 40.0f));
    rig.addActor(soldier);
    auto* zombie = new cActorZombie();
    zombie->setPosition(ground(at.x + 90.0f, at.z - 40.0f));
    rig.addActor(zombie);
    play(0.1f);
    EXPECT_EQ(soldier->getHealth(), cActorEnemySoldier::kHealth);
    EXPECT_TRUE(soldier->getTurnToTarget());
    EXPECT_FLOAT_EQ(soldier->getAttackInterval(), 0.5f);

    cCollisionInfo info;
    soldier->handleHit(info, zombie);
    play(0.1f);
    EXPECT_EQ(soldier->getHealth(), cActorEnemySoldier::kHealth);

    Tovk::weak_ptr<cActorEnemySoldier> alive(soldier);
    soldier->handleHit(info, car);
    EXPECT_EQ(soldier->getHealth(), cActorEnemySoldier::kHealth) << "only recorded on contact";
    play(0.2f);
    EXPECT_EQ(alive.get(), nullptr) << "dead and gone from the world";
}

// The gun truck and two soldiers in front of the car fire at it; the picture goes to
// <build>/Tests/pictures/units_firing.png.
TEST(AiUnitPicture, TheTruckAndSoldiersFireAtTheCar)
{
    ASSERT_NE(testsupport::GlContext::get(), nullptr);
    testsupport::ScreenSurface screen;
    ASSERT_TRUE(screen.valid()) << SDL_GetError();
    testsupport::GameplayWorldRig rig("ai-unit-picture");
    cGameWorldFreeRoam& world = testsupport::startPictureDrive(rig);
    const testsupport::CameraAxes axes = testsupport::cameraAxes(world);
    ASSERT_FALSE(HasFailure());
    const vec3 eye = axes.eye;
    const vec3 forward = axes.forward;
    const vec3 side = axes.side;
    auto placeAt = [&](cActorMovingVhc* u, float ahead, float across)
    {
        vec3 p = eye + forward * ahead + side * across;
        p.y = world.getGroundHeight(p.x, p.z);
        u->setPosition(p);
        rig.addActor(u);
    };
    auto* truck = new tCountingUnit();
    truck->setRenderModelFilename("models/Units/raider_truck.r3d");
    truck->setPhysicsFilename("models/Units/raider_truck.xml");
    truck->setTurretFileName("models/Units/raider_turret.r3d");
    truck->setTurretOffset(1.4f);
    truck->setTurretZOffset(-0.9f);
    truck->setShellSpawnOffset(vec3(0.0f, 1.95f, -1.4f));
    truck->setAttackInterval(0.4f);
    truck->setMaxVelocity(0.0f);
    placeAt(truck, 24.0f, -5.0f);
    std::vector<cActorEnemySoldier*> soldiers;
    for (float across : {3.0f, 7.0f})
    {
        auto* s = new cActorEnemySoldier();
        s->setRenderModelFilename("models/Units/soldier.r3d");
        s->setPhysicsFilename("models/zombies/walker.xml");
        s->setAnimFile("models/Units/soldier.clips.json");
        s->setShellSpawnOffset(vec3(0.0f, 1.2f, -0.6f));
        s->setMaxVelocity(0.0f);
        placeAt(s, 16.0f, across);
        soldiers.push_back(s);
    }
    std::vector<bool> fired(soldiers.size(), false);
    for (int i = 0; i < 150; ++i)
    {
        world.setPlayState(ePlayState::Running);
        rig.step();
        for (const Tovk::weak_ptr<cActorProjectile>& shot : world.getProjectiles())
            for (std::size_t n = 0; n < soldiers.size(); ++n)
                if (shot.get() && shot.get()->mOwner.get() == soldiers[n])
                    fired[n] = true;
    }
    EXPECT_FALSE(truck->shotTimes.empty());
    for (std::size_t n = 0; n < soldiers.size(); ++n)
    {
        EXPECT_TRUE(soldiers[n]->isInAttackRange());
        EXPECT_TRUE(fired[n]) << "soldier " << n << ": the first shot comes 2 s in range, then every 0.5 s";
    }
    const testsupport::ScreenPixels picture = testsupport::shootRig(rig, "units_firing");
    EXPECT_FALSE(picture.rgba.empty());
}
} // namespace
