// The bosses on the real test ground: hard rams above impulse 7000 with their cooldown, the bodies they
// keep and the falls they ignore, the plain boss's knock-away blow, the spitting boss's fans, the
// mother's broods, the throwing boss's pickups, and the yeti's flight with its trail of gems.

#include "KindsWorld.h"

#include "Game/Actors/Pickups/cActorGem.h"
#include "Game/Actors/Projectiles/cActorProjectile.h"
#include "Game/Actors/Zombies/cActorZombieBoss.h"
#include "Game/Actors/Zombies/cActorZombieBossCharger.h"
#include "Game/Actors/Zombies/cActorZombieBossCorrosive.h"
#include "Game/Actors/Zombies/cActorZombieBossMother.h"
#include "Game/Actors/Zombies/cActorZombieBossThrower.h"
#include "Game/Actors/Zombies/cActorZombieYeti.h"
#include "Game/World/Effects/cMeshParticleSystem.h"
#include "Game/World/cCollisionInfo.h"

#include <BulletCollision/NarrowPhaseCollision/btManifoldPoint.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

using kindstest::dressed;
using kindstest::flatDistance;
using kindstest::KindsWorld;

namespace
{
// The rig's default step, which play and playUntil also use when no other is passed, so frame
// counts times kFrame give seconds of play.
constexpr float kFrame = testsupport::GameplayWorldRig::kFrame;

// Hands the boss a made-up contact instead of driving the car into it, so the impulse is exact.
// Only m_appliedImpulse is set after construction; the positions, normal and distance stay zero.
// info points at the local point, so that pointer is good only until ram returns.
void ram(cActorZombie& boss, cActorVehicle& car, float impulse)
{
    btManifoldPoint point(btVector3(0, 0, 0), btVector3(0, 0, 0), btVector3(0, 0, 0), 0.0f);
    point.m_appliedImpulse = impulse;
    cCollisionInfo info;
    info.mPoint = &point;
    boss.handleHit(info, &car);
}

// Each boss goes through the same four rams, with health read a frame after each. At 25 damage it
// goes 5000, 5000, 4975, 4975, 4950; the spitting boss, at 1000, goes 5000, 5000, 4000, 4000,
// 3000.
TEST(Boss, OnlyRamsAboveSevenThousandHurtAndAtMostOnceEveryFifteenHundredths)
{
    KindsWorld w("bossram");
    ASSERT_NE(w.car, nullptr);
    struct tCase
    {
        const char* name;
        cActorZombie* boss;
        int damage;
    } cases[] = {
        {"boss", dressed(new cActorZombieBoss(), "zombie_boss", "models/zombies/boss.xml"), 25},
        {"charging boss",
         dressed(new cActorZombieBossCharger(), "zombie_boss_charger", "models/zombies/boss.xml"), 25},
        {"throwing boss",
         dressed(new cActorZombieBossThrower(), "zombie_boss_thrower", "models/zombies/boss.xml"), 25},
        {"spitting boss",
         dressed(new cActorZombieBossCorrosive(), "zombie_boss_corrosive", "models/zombies/boss.xml"), 1000},
    };
    // The bosses stand in a row at x offsets 60, 75, 90 and 105 from the car, all at z offset 40,
    // well apart from each other and from the car.
    float dx = 60.0f;
    for (const tCase& c : cases)
    {
        // High enough that two counted rams at 1000 each still leave 3000, so no boss dies partway
        // through the sequence.
        c.boss->setHealth(5000);
        c.boss->setMaxVelocity(0.0f);
        w.place(c.boss, dx, 40.0f);
        dx += 15.0f;
    }
    w.play(2);
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        cActorZombie& boss = *c.boss;
        EXPECT_EQ(boss.getCollisionDamage(), c.damage);
        // 7000 and 7000.5 are both exact in a float, so this pair of rams pins the threshold as
        // strictly above 7000.
        ram(boss, *w.car, 7000.0f);
        w.play(1);
        EXPECT_EQ(boss.getHealth(), 5000) << "7000 exactly costs nothing";
        ram(boss, *w.car, 7000.5f);
        w.play(1);
        EXPECT_EQ(boss.getHealth(), 5000 - c.damage);
        ram(boss, *w.car, 9000.0f); // within 0.15 s
        w.play(1);
        EXPECT_EQ(boss.getHealth(), 5000 - c.damage);
        w.play(8); // 10 frames since the ram: past 0.15 s
        ram(boss, *w.car, 9000.0f);
        w.play(1);
        EXPECT_EQ(boss.getHealth(), 5000 - 2 * c.damage);
    }
}

// The plain zombie is the control: it stands just as far along x and gets the same thirty frames,
// so a body kept by the boss alone comes from its kind and not from the distance.
TEST(Boss, KeepsItsBodyFarFromTheCarAndNeverDiesFromAFall)
{
    KindsWorld w("bossbody");
    ASSERT_NE(w.car, nullptr);
    auto* boss =
        w.place(dressed(new cActorZombieBoss(), "zombie_boss", "models/zombies/boss.xml"), 80.0f, 0.0f);
    auto* walker = w.place(dressed(new cActorZombie(), "zombie_basic"), 80.0f, 10.0f);
    w.play(30);
    EXPECT_NE(boss->getBone(), nullptr);
    EXPECT_EQ(walker->getBone(), nullptr) << "a plain zombie far from the car lets its body go";
    const int health = boss->getHealth();
    // Called directly, with health read on both sides and no frame in between, so nothing else can
    // account for a change.
    boss->fallDamage();
    EXPECT_EQ(boss->getHealth(), health);
    EXPECT_FALSE(boss->needsTuneForDifficulty());
    EXPECT_NE(boss->getHpSlider(), nullptr);
}

// Two targets take the same blow: the car, which has a body to push, and a zombie 90 units off
// that has let its body go by the time of the attack.
TEST(Boss, ItsBlowKnocksATargetWithABodyAwayAndSparesOneWithout)
{
    KindsWorld w("bossblow");
    ASSERT_NE(w.car, nullptr);
    auto* boss =
        w.place(dressed(new cActorZombieBoss(), "zombie_boss", "models/zombies/boss.xml"), 3.0f, 0.0f);
    boss->setMaxVelocity(0.0f);
    auto* friendly = w.place(dressed(new cActorZombie(), "zombie_basic"), 90.0f, 0.0f);
    friendly->setSide(1);
    friendly->setMaxVelocity(0.0f);
    w.play(30);
    ASSERT_EQ(friendly->getBone(), nullptr);

    boss->setTargetBrain(w.car);
    // Column 2 of the basis is the boss's local z axis in world space, the direction the push is
    // expected to take.
    const btVector3 forward = boss->getPhysicsTransform().getBasis().getColumn(2);
    // No frame runs between this reading and the one after the attack, so gravity, friction and
    // contacts add nothing and the difference is the blow's own.
    const btVector3 before = w.carVelocity();
    const int carHealth = w.car->getHealth();
    boss->attack();
    EXPECT_EQ(w.car->getHealth(), carHealth - boss->getAttackDamage());
    const btVector3 change = w.carVelocity() - before;
    // The push adds 4 units a second along the boss's forward axis: a boss facing straight down -x
    // would change the car's x velocity by -4 and its z by 0. The vertical part is left unchecked.
    EXPECT_NEAR(change.x(), 4.0f * forward.x(), 1e-3f);
    EXPECT_NEAR(change.z(), 4.0f * forward.z(), 1e-3f);
    EXPECT_EQ(boss->getAnimQueue().getCurrentClipName(), "attack");

    boss->setTargetBrain(friendly);
    const int friendlyHealth = friendly->getHealth();
    boss->attack();
    EXPECT_EQ(friendly->getHealth(), friendlyHealth);
    // No frame has passed since the blows, so the cooldown still stands at the whole interval.
    EXPECT_FLOAT_EQ(boss->getAttackCooldown(), boss->getAttackInterval());
}

TEST(BossSpitter, SpitsAFanWhoseFirstShotFliesStraightAndNothingWithNoProjectiles)
{
    KindsWorld w("bossfan");
    ASSERT_NE(w.car, nullptr);
    auto* boss =
        w.place(dressed(new cActorZombieBossCorrosive(), "zombie_boss_corrosive", "models/zombies/boss.xml"),
                50.0f, 0.0f);
    boss->setMaxVelocity(0.0f);
    w.play(2);
    struct tCase
    {
        int projectiles;
    } cases[] = {{5}, {0}};
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.projectiles);
        boss->setNumProjectiles(c.projectiles);
        boss->setTargetBrain(w.car);
        // New shots are expected at the end of the list, so this old size is also the index of the
        // first shot of the fan.
        const size_t shots = w.world->getProjectiles().size();
        boss->attack();
        EXPECT_EQ(boss->getAnimQueue().getCurrentClipName(), "attack");
        ASSERT_EQ(w.world->getProjectiles().size(), shots + size_t(c.projectiles));
        if (c.projectiles == 0)
            continue;
        // The point shots are expected to leave from: 0.7 up and 2 ahead in the boss's own frame,
        // turned and moved into the world by its transform.
        const btVector3 muzzle = boss->getPhysicsTransform() * btVector3(0.0f, 0.7f, 2.0f);
        const Tovk::vec3 car = w.car->getPosition();
        const btVector3 straight = (btVector3(car.x, car.y, car.z) - muzzle).normalized();
        for (size_t i = shots; i < w.world->getProjectiles().size(); ++i)
        {
            // Read before any frame is stepped, so this is still the launch velocity.
            const btVector3 v = w.world->getProjectiles()[i].get()->getBone()->getLinearVelocity();
            EXPECT_GE(v.length(), 25.0f - 0.01f);
            EXPECT_LT(v.length(), 30.0f + 0.01f);
            if (i == shots)
            {
                // A cosine above 0.9999 allows about 0.8 degrees off the line to the car. The
                // other shots are held only to the speed range, since they spread.
                EXPECT_GT(v.normalized().dot(straight), 0.9999f);
            }
        }
    }
}

TEST(BossMother, CallsUpChildLimitZombiesWithinSevenUnitsNumberOfSpawnsTimesThenHasNoBlow)
{
    KindsWorld w("bossmother");
    ASSERT_NE(w.car, nullptr);
    auto* mother = dressed(new cActorZombieBossMother(), "zombie_mother", "models/zombies/boss.xml");
    mother->setSpawnTemplate("ZombieWalker");
    mother->setChildLimit(3);
    mother->setNumberOfSpawns(2);
    mother->setMaxVelocity(0.0f);
    w.place(mother, 15.0f, 0.0f);
    // The mother is already placed and counts as a zombie herself, so the later growth of 6 is
    // purely her children: 2 broods of 3.
    const int zombies = w.count<cActorZombie>();
    const std::function<bool()> spent = [&] { return mother->getNumberOfSpawns() == 0; };
    w.playUntil(6.0f, spent);
    ASSERT_EQ(mother->getNumberOfSpawns(), 0);
    EXPECT_EQ(w.count<cActorZombie>(), zombies + 6);
    const Tovk::vec3 at = mother->getPosition();
    int near = 0;
    for (const Tovk::shared_ptr<Tovk::cActor>& actor : w.world->getActors())
    {
        auto* child = Tovk::dyn_cast<cActorZombie>(actor.get());
        // The exact class check leaves out kinds derived from cActorZombie. The spawn position is
        // used because the children may have walked on since, while the mother's maximum velocity
        // is 0.
        if (child && child != mother && child->getClass() == cActorZombie::mClassInfo &&
            flatDistance(child->getSpawnPosition(), at) < 7.0f)
            ++near;
    }
    EXPECT_EQ(near, 6);

    // Spent, it hits nothing when it touches its target.
    mother->setTargetBrain(w.car);
    const int health = w.car->getHealth();
    mother->attack();
    EXPECT_EQ(w.car->getHealth(), health);
}

// Makes a new carryable crate that is in no world yet; the caller has to place it.
cActorDestroyable* looseCrate()
{
    auto* crate = new cActorDestroyable();
    crate->setRenderModelFilename("models/props/crate.r3d");
    crate->setPhysicsFilename("models/props/crate_loose.xml");
    crate->setCanBeCarried(true);
    return crate;
}

TEST(BossThrower, TakesUpATouchedPropWithoutTheCarryClipHoldsItLessAndWaitsForItsThrowsCooldown)
{
    KindsWorld w("bossthrower");
    ASSERT_NE(w.car, nullptr);
    auto* boss =
        w.place(dressed(new cActorZombieBossThrower(), "zombie_boss_thrower", "models/zombies/boss.xml"),
                20.0f, 0.0f);
    boss->setMaxVelocity(0.0f);
    // Both crates stand about 4.5 units from the boss, on opposite sides, and the touches are
    // delivered by hand through handleHit.
    auto* first = w.place(looseCrate(), 22.0f, 4.0f);
    auto* second = w.place(looseCrate(), 22.0f, -4.0f);
    w.play(2);
    // Shared by every handleHit below, so it has to live as long as the test does. Its applied
    // impulse stays 0, which makes these touches and not hard rams.
    btManifoldPoint point(btVector3(0, 0, 0), btVector3(0, 0, 0), btVector3(0, 0, 0), 0.0f);
    cCollisionInfo info;
    info.mPoint = &point;

    boss->handleHit(info, first);
    w.play(1);
    ASSERT_EQ(boss->getCarriedObject(), first);
    EXPECT_NEAR(boss->getHoldTimer(), 1.2f - kFrame, 1e-4f) << "1.2 s, one frame of it gone";
    EXPECT_EQ(boss->getTurnSpeed(), 1.2f);
    EXPECT_NE(boss->getAnimQueue().getCurrentClipName(), "carry");

    // It throws at the car 20 units off once the hold is over, and then waits 2 s before it takes another.
    const int frames = w.playUntil(3.0f, [&] { return boss->getCarriedObject() == nullptr; });
    ASSERT_EQ(boss->getCarriedObject(), nullptr);
    EXPECT_NEAR(float(frames) * kFrame, 1.2f, 3.0f * kFrame);
    EXPECT_TRUE(first->isThrown());
    // playUntil stops at the first frame boundary with empty hands, so at most about one frame of
    // the 2 s can have run off.
    EXPECT_NEAR(boss->getThrowCooldown(), 2.0f, kFrame + 1e-4f);
    boss->handleHit(info, second);
    w.play(1);
    EXPECT_EQ(boss->getCarriedObject(), nullptr) << "within the cooldown";
    w.playUntil(3.0f, [&] { return boss->getThrowCooldown() <= 0.0f; });
    // The same touch that was just refused now succeeds, which shows that the cooldown alone stood
    // in the way.
    boss->handleHit(info, second);
    w.play(1);
    EXPECT_EQ(boss->getCarriedObject(), second);
}

TEST(Yeti, FleesFromTheCarForTenSecondsDroppingAGemEveryHalfSecondThenVanishes)
{
    KindsWorld w("yeti");
    ASSERT_NE(w.car, nullptr);
    auto* yeti =
        w.place(dressed(new cActorZombieYeti(), "zombie_yeti", "models/zombies/boss.xml"), -25.0f, 0.0f);
    // Keeps the yeti alive after the world lets it go, because its position is still read at the
    // end.
    const Tovk::shared_ptr<cActorZombieYeti> hold(yeti);
    EXPECT_EQ(yeti->getHealth(), 100000);
    // Frames of 1/64 s, so that the gem timer lands exactly on 0 and drops a gem on every 33rd frame.
    constexpr float kStep = 1.0f / 64.0f;
    w.playUntil(
        1.0f, [&] { return yeti->isFleeing(); }, kStep);
    ASSERT_TRUE(yeti->isFleeing());
    EXPECT_EQ(yeti->getTarget(), w.car);
    // Actors present before the flight are remembered, so gems already lying in the world are not
    // counted as dropped.
    std::set<const Tovk::cActor*> before;
    for (const Tovk::shared_ptr<Tovk::cActor>& actor : w.world->getActors())
        before.insert(actor.get());
    // Every gem that shows up, also one the car or the water takes again before the end.
    std::set<const Tovk::cActor*> dropped;
    const auto collect = [&]
    {
        for (const Tovk::shared_ptr<Tovk::cActor>& actor : w.world->getActors())
            if (Tovk::dyn_cast<cActorGem>(actor.get()) && !before.count(actor.get()))
                dropped.insert(actor.get());
    };
    const float from = flatDistance(yeti->getPosition(), w.carAt);
    const int frames = w.playUntil(
        11.0f,
        [&]
        {
            // playUntil evaluates this before each frame, so gems are gathered once a frame, even
            // those that vanish soon after.
            collect();
            return !w.inWorld(yeti);
        },
        kStep);
    // 640 steps of 1/64 s. The count starts once the yeti is fleeing, not when it is placed.
    EXPECT_EQ(frames, 640) << "10 s";
    // 19 drops, on frames 33, 66, ... 627; a gem that is gone before the next one comes may give its
    // place in memory to it, so one of them can go uncounted.
    collect();
    // A twentieth drop would fall on frame 660, after the yeti has gone at 640.
    EXPECT_GE(dropped.size(), 18u);
    EXPECT_LE(dropped.size(), 19u);
    EXPECT_GT(flatDistance(yeti->getPosition(), w.carAt), from + 20.0f) << "it ran away";
    // It goes in a burst of fifteen flakes of snow, rising where it stood.
    ASSERT_NE(w.world->getMeshParticles(), nullptr);
    int flakes = 0;
    // Counts only particles less than two steps old, rising faster than 3 and within 4 units of
    // the yeti on the ground plane, so older effects elsewhere stay out. Each match adds 1.
    for (const cMeshParticleEntry* particle : w.world->getMeshParticles()->getParticles())
        flakes += particle->mAge < 2.0f * kStep && particle->mVelocity.y > 3.0f &&
                  flatDistance(particle->mPosition, yeti->getPosition()) < 4.0f;
    EXPECT_EQ(flakes, 15);
}

} // namespace
