// The power-ups on the real test ground of a drive: the death trap's cuts, cadence, reach and end
// (also for levels outside 1 to 3), each kind's effect and end, the vehicle's drive-through, and the
// radial discharge's three nearest zombies. A picture shows a trap at work.

#include "PowerupWorld.h"

#include "Core/physics/BulletRigidBody.h"
#include "Game/Actors/Destructibles/cActorNoiseMaker.h"
#include "Game/Actors/Pickups/cActorPickable.h"
#include "Game/Actors/Powerups/cActorPowerupDeathTrap.h"
#include "Game/Actors/Powerups/cActorPowerupRadialShoot.h"
#include "Game/Actors/Powerups/cActorTimeBubble.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Data/cVehicleData.h"
#include "Game/World/cCollisionInfo.h"
#include "Support/RigPicture.h"
#include "Support/ScreenSurface.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using powerupstest::tPlaying;
using Tovk::vec3;

namespace
{
constexpr float kFrame = tPlaying::kFrame;

bool ended(const Tovk::weak_ptr<Tovk::cActor>& actor)
{
    return !actor.get() || actor->getWorldState() == Tovk::eActorWorldState::Released;
}

template <class T> int countOf(const cGameWorldFreeRoam& world)
{
    int n = 0;
    for (const auto& actor : world.getActors())
        if (Tovk::dyn_cast<T>(actor.get()) && actor->getWorldState() != Tovk::eActorWorldState::Released)
            ++n;
    return n;
}

// A trap's run: the damage of each cut on a zombie inside, the times of the cuts, and when it ended.
struct sTrapRun
{
    std::vector<int> cuts;
    std::vector<float> cutTimes;
    float endedAt = -1.0f;
    int farZombieDamage = 0;
};

sTrapRun runTrap(tPlaying& p, int level, float seconds)
{
    cActorZombie* near = p.zombieAt(8.0f, 0.0f);
    cActorZombie* far = p.zombieAt(0.0f, 30.0f); // Beyond twice the radius: never pulled in.
    p.play(0.2f);
    auto* trap = p.fire<cActorPowerupDeathTrap>("powerupDeathTrap_1", level, p.home);
    EXPECT_NE(trap, nullptr);
    sTrapRun run;
    if (!trap)
        return run;
    const Tovk::weak_ptr<Tovk::cActor> alive(trap);
    int health = near->getHealth();
    const int farStart = far->getHealth();
    float t = 0.0f;
    for (; t < seconds; t += kFrame)
    {
        p.play(kFrame);
        if (near->getHealth() != health)
        {
            run.cuts.push_back(health - near->getHealth());
            run.cutTimes.push_back(t);
            health = near->getHealth();
        }
        if (ended(alive))
        {
            run.endedAt = t;
            break;
        }
    }
    run.farZombieDamage = farStart - far->getHealth();
    return run;
}

void expectTenthOfTheDamageEveryTenthOfASecond(const sTrapRun& run, float life, const std::string& name)
{
    ASSERT_FALSE(run.cuts.empty()) << name;
    for (int cut : run.cuts)
        EXPECT_EQ(cut, 40) << name;
    // The tick counts down by frames: a cut every 0.1 s, late by less than a frame.
    for (size_t i = 1; i < run.cutTimes.size(); ++i)
    {
        const float gap = run.cutTimes[i] - run.cutTimes[i - 1];
        EXPECT_GE(gap, 0.1f - 1e-3f) << name;
        EXPECT_LE(gap, 0.1f + kFrame + 1e-3f) << name;
    }
    EXPECT_NEAR(run.endedAt, life, 2.0f * kFrame) << name;
    EXPECT_GE(run.cutTimes.back(), life - 0.1f - 2.0f * kFrame) << name;
    EXPECT_EQ(run.farZombieDamage, 0) << name;
}
} // namespace

TEST(DeathTrap, ALevelOneTrapCutsZombiesWithinNineUnitsByFortyEveryTenthOfASecondForSixSeconds)
{
    tPlaying p("powerup-deathtrap");
    const sTrapRun run = runTrap(p, 1, 7.0f);
    expectTenthOfTheDamageEveryTenthOfASecond(run, 6.0f, "level 1");
}

// A tier-3 vehicle sets a trap of level 4: it cuts as the table's other column says and ends after the
// shortest trap's six seconds instead of spinning for good.
TEST(DeathTrap, ATrapOfALevelOutsideOneToThreeStillEnds)
{
    for (int level : {0, 4})
    {
        tPlaying p("powerup-deathtrap-other");
        const sTrapRun run = runTrap(p, level, 7.0f);
        expectTenthOfTheDamageEveryTenthOfASecond(run, 6.0f, "level " + std::to_string(level));
    }
}

TEST(DeathTrap, ALevelThreeTrapCutsHarderAndLongerAndPullsZombiesIn)
{
    tPlaying p("powerup-deathtrap-3");
    cActorZombie* pulled = p.zombieAt(15.0f, 0.0f); // Within twice the radius, outside the radius.
    p.play(0.2f);
    auto* trap = p.fire<cActorPowerupDeathTrap>("powerupDeathTrap_1", 3, p.home);
    ASSERT_NE(trap, nullptr);
    p.play(2.0f * kFrame);
    EXPECT_FLOAT_EQ(trap->getDamage(), 800);
    EXPECT_NEAR(trap->getRemainingTime(), 10.0f, 2.0f * kFrame);
    EXPECT_TRUE(trap->isBladeSounding());
    const float before = std::hypot(pulled->getPosition().x - p.home.x, pulled->getPosition().z - p.home.z);
    p.play(1.0f);
    const float after = std::hypot(pulled->getPosition().x - p.home.x, pulled->getPosition().z - p.home.z);
    EXPECT_NEAR(before - after, 5.0f, 0.5f); // 5 units a second towards the trap.
    EXPECT_GT(trap->getBladeAngle(), 700.0f);
}

// Each kind at level 1 fires once, does its work and leaves the world.
TEST(Powerups, EachKindActsAndEnds)
{
    struct Case
    {
        const char* templateName;
        int level;
        std::function<void(tPlaying&)> before;
        std::function<void(tPlaying&, const std::string&)> check; ///< Right after the frame it fired.
    };
    int pickables = 0;
    size_t projectiles = 0;
    cActorZombie* nearZombie = nullptr;
    cActorZombie* farZombie = nullptr;
    const Case cases[] = {
        {"powerupAmmo", 1, [&](tPlaying& p) { pickables = countOf<cActorPickable>(*p.world); },
         [&](tPlaying& p, const std::string& n) {
             EXPECT_EQ(countOf<cActorPickable>(*p.world), pickables + 1)
                 << n << ": its copy flies to the car";
         }},
        {"powerupAvoid", 3, nullptr,
         [&](tPlaying& p, const std::string& n)
         {
             EXPECT_TRUE(p.world->isFleeOn()) << n;
             EXPECT_TRUE(p.world->isAvoidPowerup()) << n;
             p.play(4.0f - 2.0f * kFrame);
             EXPECT_TRUE(p.world->isFleeOn()) << n << ": four seconds at level 3";
             p.play(3.0f * kFrame);
             EXPECT_FALSE(p.world->isFleeOn()) << n;
         }},
        {"powerupBait", 1, nullptr,
         [&](tPlaying& p, const std::string& n)
         {
             cActorBait* bait = nullptr;
             for (const auto& a : p.world->getActors())
                 if (auto* b = Tovk::dyn_cast<cActorBait>(a.get()))
                     bait = b;
             ASSERT_NE(bait, nullptr) << n;
             const float dx = bait->getPosition().x - p.home.x;
             const float dz = bait->getPosition().z - p.home.z;
             EXPECT_TRUE(dx >= 0.5f && dx < 1.0f && dz >= 0.5f && dz < 1.0f) << n << ": " << dx << ", " << dz;
             EXPECT_TRUE(bait->isRunning()) << n;
             EXPECT_EQ(bait->getRenderModelFilename(), "models/gameobjects/landmine.r3d") << n;
             EXPECT_GE(bait->getFlareMesh(), 0) << n << ": the mine's lamp is the flare";
         }},
        {"powerupExplosion", 1,
         [&](tPlaying& p)
         {
             nearZombie = p.zombieAt(3.0f, 0.0f);
             farZombie = p.zombieAt(0.0f, 25.0f);
         },
         [&](tPlaying& p, const std::string& n)
         {
             p.play(0.2f);
             EXPECT_LT(nearZombie->getHealth(), 100000) << n;
             EXPECT_EQ(farZombie->getHealth(), 100000) << n << ": beyond the radius of 10";
         }},
        {"powerupGrenadeBox", 2, [&](tPlaying& p) { projectiles = p.world->projectiles(); },
         [&](tPlaying& p, const std::string& n)
         { EXPECT_EQ(p.world->projectiles(), projectiles + 4) << n << ": four grenades at level 2"; }},
        {"powerupImplosion", 2, nullptr,
         [&](tPlaying& p, const std::string& n)
         {
             ASSERT_EQ(p.world->implosionAreas(), 1u) << n;
             EXPECT_FLOAT_EQ(p.world->implosionArea(0)->mRadius, 13.0f) << n;
             EXPECT_NEAR(p.world->implosionArea(0)->mSeconds, 6.0f, 2.0f * kFrame) << n;
         }},
        {"powerupTimeBubble", 1, nullptr,
         [&](tPlaying& p, const std::string& n) { EXPECT_EQ(countOf<cActorTimeBubble>(*p.world), 1) << n; }},
        {"powerupRadialShoot", 1, [&](tPlaying& p) { nearZombie = p.zombieAt(6.0f, 0.0f); },
         [&](tPlaying& p, const std::string& n)
         {
             // One wave: seven rays to the ground, and the ray with the zombie drawn twice.
             EXPECT_GE(p.world->trails(), 9u) << n;
             p.play(0.5f);
             EXPECT_EQ(nearZombie->getHealth(), 100000 - 250) << n;
         }},
        {"powerupRadialElectric", 1, [&](tPlaying& p) { nearZombie = p.zombieAt(4.0f, 0.0f); },
         [&](tPlaying& p, const std::string& n)
         {
             // The discharge leaves at once; its shock runs on the zombie for 0.1 s (and the rest of
             // the frame it ends in), dealing level 1's 250 in whole points over that time.
             EXPECT_GT(nearZombie->getShockTime(), 0.0f) << n;
             EXPECT_GT(nearZombie->getHealth(), 100000 - 250) << n << ": not all at once";
             p.play(0.1f + 2.0f * kFrame);
             EXPECT_LE(nearZombie->getShockTime(), 0.0f) << n << ": the shock is over";
             const int dealt = 100000 - nearZombie->getHealth();
             EXPECT_GE(dealt, 250) << n;
             EXPECT_LT(dealt, 250 + 2500.0f * kFrame) << n << ": one frame's share at most beyond";
             p.play(0.2f);
             EXPECT_EQ(100000 - nearZombie->getHealth(), dealt) << n << ": nothing after the end";
         }},
    };
    for (const Case& c : cases)
    {
        tPlaying p("powerup-kinds");
        if (c.before)
            c.before(p);
        p.play(0.2f);
        cActorPowerup* powerup = p.fire(c.templateName, c.level, p.home);
        ASSERT_NE(powerup, nullptr) << c.templateName;
        const Tovk::weak_ptr<Tovk::cActor> alive(powerup);
        p.play(kFrame);
        EXPECT_TRUE(ended(alive) || static_cast<cActorPowerup*>(alive.get())->isActivated())
            << c.templateName;
        c.check(p, c.templateName);
        p.play(0.1f);
        EXPECT_TRUE(ended(alive)) << c.templateName << " ends";
    }
}

TEST(Powerups, ARadialShotOfLevelFourFiresNothingAndEnds)
{
    tPlaying p("powerup-radial-4");
    p.play(0.1f);
    const size_t trails = p.world->trails();
    auto* shot = p.fire<cActorPowerupRadialShoot>("powerupRadialShoot", 4, p.home);
    ASSERT_NE(shot, nullptr);
    const Tovk::weak_ptr<Tovk::cActor> alive(shot);
    p.play(3.0f * kFrame);
    EXPECT_EQ(p.world->trails(), trails);
    EXPECT_TRUE(ended(alive));
}

// With nobody in range each wave still draws its eight rays to the ground; level 2 fires two waves
// 0.6 s apart.
TEST(Powerups, ARadialShotWithNoZombieInRangeDrawsEightTrailsEveryWave)
{
    tPlaying p("powerup-radial-empty");
    p.play(0.1f);
    const size_t before = p.world->trails();
    auto* shot = p.fire<cActorPowerupRadialShoot>("powerupRadialShoot", 2, p.home);
    ASSERT_NE(shot, nullptr);
    const Tovk::weak_ptr<Tovk::cActor> alive(shot);
    p.play(kFrame);
    EXPECT_EQ(p.world->trails(), before + 8) << "the first wave";
    EXPECT_EQ(shot->getWavesLeft(), 1);
    p.play(0.5f);
    EXPECT_EQ(shot->getWavesLeft(), 1) << "the second wave waits 0.6 s";
    const size_t firstWaveGone = p.world->trails();
    p.play(0.1f + 2.0f * kFrame);
    EXPECT_EQ(p.world->trails(), firstWaveGone + 8) << "the second wave";
    p.play(2.0f * kFrame);
    EXPECT_TRUE(ended(alive));
}

// Only the player's vehicle moving faster than 1 across the ground sets a power-up off.
TEST(Powerups, DrivingThroughFasterThanACrawlSetsOneOff)
{
    struct Case
    {
        float speed;
        bool fires;
    } cases[] = {{0.9f, false}, {1.0f, false}, {1.5f, true}};
    for (const Case& c : cases)
    {
        tPlaying p("powerup-drive");
        cActorVehicle* car = p.world->getPlayerVehicle(0);
        ASSERT_NE(car, nullptr);
        auto* powerup =
            Tovk::dyn_cast<cActorPowerup>(p.world->spawnActorByTemplate("powerupImplosion", p.home));
        ASSERT_NE(powerup, nullptr);
        p.play(kFrame);
        car->getBone()->setLinearVelocity(
            btVector3(c.speed * 0.6f, 5.0f, c.speed * 0.8f)); // y does not count.
        cCollisionInfo contact;
        const Tovk::weak_ptr<Tovk::cActor> held(powerup); // A power-up that fires may leave at once.
        powerup->handleHit(contact, car);
        p.play(2.0f * kFrame);
        EXPECT_EQ(!held || static_cast<cActorPowerup*>(held.get())->isActivated(), c.fires) << c.speed;
        EXPECT_EQ(p.world->implosionAreas(), c.fires ? 1u : 0u) << c.speed;
    }
}

// Five zombies within the radius: the nearest three are the candidates, and one of them already
// shocked is passed over without the fourth taking its place.
TEST(Powerups, TheRadialDischargeShocksTheThreeNearestZombiesOnly)
{
    tPlaying p("powerup-electric");
    std::vector<cActorZombie*> zombies;
    for (float d : {2.0f, 3.0f, 4.0f, 5.0f, 6.0f})
        zombies.push_back(p.zombieAt(d, 0.0f));
    cActorZombie* outside = p.zombieAt(0.0f, 11.0f);
    p.play(0.2f);
    zombies[1]->startShock(1, 0, 50.0f);
    p.fire("powerupRadialElectric", 2, p.home);
    p.play(kFrame);
    EXPECT_GT(zombies[0]->getShockTime(), 0.0f);
    EXPECT_GT(zombies[2]->getShockTime(), 0.0f);
    EXPECT_GT(zombies[1]->getShockTime(), 1.0f); // Its own shock runs on.
    EXPECT_LE(zombies[3]->getShockTime(), 0.0f);
    EXPECT_LE(zombies[4]->getShockTime(), 0.0f);
    EXPECT_LE(outside->getShockTime(), 0.0f);
}

TEST(PowerupPicture, ADeathTrapAtWork)
{
    ASSERT_NE(testsupport::GlContext::get(), nullptr);
    testsupport::ScreenSurface screen;
    ASSERT_TRUE(screen.valid()) << SDL_GetError();
    testsupport::GameplayWorldRig rig("powerup-picture");
    cGameWorldFreeRoam& world = testsupport::startPictureDrive(rig);
    const testsupport::CameraAxes axes = testsupport::cameraAxes(world);
    auto ground = [&](float along, float across)
    {
        const vec3 at = axes.eye + axes.forward * along + axes.side * across;
        return vec3(at.x, world.getGroundHeight(at.x, at.z), at.z);
    };
    const vec3 trapAt = ground(14.0f, -5.0f);
    for (int i = 0; i < 5; ++i)
    {
        auto* z = new cActorZombie();
        z->setRenderModelFilename("models/Enemies/Zombies/zombie_basic.r3d");
        z->setPhysicsFilename("models/zombies/walker.xml");
        z->setAnimFile("models/Enemies/Zombies/zombie_basic.clips.json");
        z->setMaxVelocity(0.0f);
        z->setHealth(100000);
        const float a = 1.2566f * static_cast<float>(i);
        z->setPosition(ground(14.0f + 3.5f * std::cos(a), -5.0f + 3.5f * std::sin(a)));
        rig.addActor(z);
    }
    auto* trap = Tovk::dyn_cast<cActorPowerup>(world.spawnActorByTemplate("powerupDeathTrap_1", trapAt));
    ASSERT_NE(trap, nullptr);
    trap->setLevel(1);
    trap->setHealth(0);
    for (int i = 0; i < 100; ++i)
    {
        world.setPlayState(ePlayState::Running);
        rig.step();
    }
    std::filesystem::create_directories(std::filesystem::path(DT_BINARY_DIR) / "Tests" / "pictures" /
                                        "powerups");
    const testsupport::ScreenPixels shot = testsupport::shootRig(rig, "powerups/death_trap");
    EXPECT_FALSE(shot.rgba.empty());
}

// The test ground's own implosion power-up south of the road, driven into at speed by the car.
TEST(Powerups, TheMapsPowerupFiresWhenTheCarDrivesIntoIt)
{
    tPlaying p("powerup-map");
    cActorVehicle* car = p.world->getPlayerVehicle(0);
    const float lift = car->getVehicleData() ? car->getVehicleData()->mSpawnHeight : 1.0f;
    // Facing east (+x), so that the power-ups by the road come into view and come back into the world.
    const float half = 0.25f * static_cast<float>(M_PI);
    const Tovk::quat east(0.0f, std::sin(half), 0.0f, std::cos(half));
    const vec3 placed(62.0f, 0.0f, -54.0f); // Where the test ground sets it.
    car->setMatrix(p.ground(placed.x - 10.0f, placed.z) + vec3(0.0f, lift, 0.0f), east);
    p.play(1.0f);
    cActorPowerup* target = nullptr;
    for (const auto& actor : p.world->getActors())
        if (auto* implosion = Tovk::dyn_cast<cActorPowerupImplosion>(actor.get()))
            target = implosion;
    ASSERT_NE(target, nullptr) << "the test ground's implosion power-up";
    const Tovk::weak_ptr<Tovk::cActor> alive(target);
    const vec3 at = target->getPosition();
    EXPECT_NEAR(at.y, p.world->getGroundHeight(at.x, at.z), 0.05f) << "it stands on the ground";
    car->setMatrix(p.ground(at.x - 8.0f, at.z) + vec3(0.0f, lift, 0.0f), east);
    car->getBone()->setLinearVelocity(btVector3(12.0f, 0.0f, 0.0f));
    for (float t = 0.0f; t < 2.0f && p.world->implosionAreas() == 0; t += kFrame)
        p.play(kFrame);
    EXPECT_EQ(p.world->implosionAreas(), 1u);
    p.play(0.1f);
    EXPECT_TRUE(ended(alive));
}
