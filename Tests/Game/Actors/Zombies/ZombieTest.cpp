// The zombie on the real test ground of a drive: sight, chase and attack of a friendly unit (a
// stand-still unit on the player's side, as the commando and the NPCs are), contacts recorded for the
// next update, death into a corpse, and the turn toward a wanted heading.

#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorRagdoll.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/World/cCollisionInfo.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Support/GameplayWorldRig.h"

#include <BulletCollision/NarrowPhaseCollision/btManifoldPoint.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr float kFrame = testsupport::GameplayWorldRig::kFrame;

/// A zombie that counts its attacks.
class tCountingZombie : public cActorZombie
{
public:
    void attack() override
    {
        ++attacks;
        cActorZombie::attack();
    }
    int attacks = 0;
};

cActorZombie* walker(cActorZombie* zombie, cGameWorldFreeRoam& world, float x, float z)
{
    zombie->setRenderModelFilename("models/Enemies/Zombies/zombie_basic.r3d");
    zombie->setAnimFile("models/Enemies/Zombies/zombie_basic.clips.json");
    zombie->setPhysicsFilename("models/zombies/walker.xml");
    zombie->setTargetable(true);
    zombie->setPosition(Tovk::vec3(x, world.getGroundHeight(x, z), z));
    return zombie;
}

/// Steps the world in play for `seconds`, or until `until` holds.
template <class Until> float playUntil(testsupport::GameplayWorldRig& rig, float seconds, Until until)
{
    float elapsed = 0.0f;
    while (elapsed < seconds && !until())
    {
        rig.world()->setPlayState(ePlayState::Running);
        rig.step();
        elapsed += kFrame;
    }
    return elapsed;
}

float flatDistance(const Tovk::vec3& a, const Tovk::vec3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

btManifoldPoint contactWithImpulse(float impulse, float normalY = 0.0f)
{
    btManifoldPoint point(btVector3(0, 0, 0), btVector3(0, 0, 0), btVector3(0.0f, normalY, 0.0f), 0.0f);
    point.m_appliedImpulse = impulse;
    return point;
}

class Zombie : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world = &rig.makeWorld();
        world->setVirtualizationOn(false);
        // A unit of the player's side that stands still, with health to spare.
        friendly = walker(new cActorZombie(), *world, 0.0f, 40.0f);
        friendly->setSide(1);
        friendly->setMaxVelocity(0.0f);
        friendly->setHealth(100000);
        rig.addActor(friendly);
        playUntil(rig, 0.2f, [] { return false; });
    }

    testsupport::GameplayWorldRig rig{"zombie"};
    cGameWorldFreeRoam* world = nullptr;
    cActorZombie* friendly = nullptr;
};

TEST_F(Zombie, StaysIdleBeyondItsSightAndHuntsAFriendWithin)
{
    const Tovk::vec3 car = friendly->getPosition();
    auto* far = static_cast<tCountingZombie*>(walker(new tCountingZombie(), *world, car.x + 80.0f, car.z));
    far->setMaxVelocity(0.0f); // it must not wander into sight
    rig.addActor(far);
    const float sight = far->getSeeRadius();
    ASSERT_GT(sight, 3.0f);
    // 3 units beyond its sight.
    const float beyond = car.x + sight + 3.0f;
    far->setPosition(Tovk::vec3(beyond, world->getGroundHeight(beyond, car.z), car.z));

    playUntil(rig, 2.0f, [] { return false; });
    EXPECT_EQ(far->getTarget(), nullptr);
    EXPECT_NE(far->getState(), eZombieState::Attack);

    // Just inside its sight it turns on the friend, walks up to it and hits it every AttackInterval.
    auto* near = static_cast<tCountingZombie*>(
        walker(new tCountingZombie(), *world, car.x + std::min(sight - 2.0f, 12.0f), car.z));
    near->setMaxVelocity(4.0f);
    near->setAttackInterval(0.5f);
    rig.addActor(near);
    playUntil(rig, 1.0f, [&] { return near->getTarget() != nullptr; });
    EXPECT_EQ(near->getTarget(), friendly);
    EXPECT_EQ(near->getState(), eZombieState::Attack);

    const int healthBefore = friendly->getHealth();
    const float took = playUntil(rig, 12.0f, [&] { return near->attacks >= 3; });
    EXPECT_GE(near->attacks, 3);
    // Walking up from 12 units at up to 4 a second takes time; three hits 0.5 s apart add at least 1 s.
    EXPECT_GT(took, 2.0f);
    EXPECT_LT(flatDistance(near->getPosition(), friendly->getPosition()),
              near->getCollisionRadius() + friendly->getCollisionRadius() + 0.1f);
    // Each hit takes AttackDamage 15.
    EXPECT_LE(friendly->getHealth(), healthBefore - 3 * 15);
    // Hitting stops the walk.
    EXPECT_LT(std::fabs(near->getSpeed()), near->getMaxVelocity());
    EXPECT_EQ(far->getTarget(), nullptr);
}

TEST_F(Zombie, PassiveBeforePlayAndActiveInPlay)
{
    const Tovk::vec3 car = friendly->getPosition();
    cActorZombie* zombie = walker(new cActorZombie(), *world, car.x + 6.0f, car.z);
    rig.addActor(zombie);
    for (int i = 0; i < 30; ++i)
    {
        world->setPlayState(ePlayState::PreStart);
        rig.step();
    }
    EXPECT_TRUE(zombie->isPassive());
    EXPECT_EQ(zombie->getTarget(), nullptr);
    zombie->setTargetBrain(friendly);
    EXPECT_EQ(zombie->getTarget(), nullptr) << "a passive zombie takes no target";

    playUntil(rig, 0.5f, [&] { return zombie->getTarget() != nullptr; });
    EXPECT_FALSE(zombie->isPassive());
    EXPECT_EQ(zombie->getTarget(), friendly);
}

TEST_F(Zombie, OfTwoInSightTheLaterInTheWorldsListBecomesTheTarget)
{
    const Tovk::vec3 car = friendly->getPosition();
    cActorZombie* other = walker(new cActorZombie(), *world, car.x - 3.0f, car.z);
    other->setSide(1);
    other->setMaxVelocity(0.0f);
    other->setHealth(100000);
    rig.addActor(other);
    playUntil(rig, 0.2f, [] { return false; });
    const std::vector<cActorDestroyable*>& candidates = world->mSide1Destroyables;
    const auto at = [&](const cActorDestroyable* actor)
    { return std::find(candidates.begin(), candidates.end(), actor) - candidates.begin(); };
    ASSERT_LT(at(friendly), static_cast<std::ptrdiff_t>(candidates.size()));
    ASSERT_LT(at(other), static_cast<std::ptrdiff_t>(candidates.size()));
    const cActorDestroyable* later = at(friendly) > at(other) ? friendly : other;

    // 6 and 9 units away: both well inside its sight.
    cActorZombie* zombie = walker(new cActorZombie(), *world, car.x + 6.0f, car.z);
    zombie->setMaxVelocity(0.0f);
    rig.addActor(zombie);
    playUntil(rig, 0.5f, [&] { return zombie->getTarget() != nullptr; });
    ASSERT_GT(zombie->getSeeRadius(), 9.5f);
    EXPECT_EQ(zombie->getTarget(), later);
}

TEST_F(Zombie, ContactsAreRecordedAndAppliedAtTheNextUpdate)
{
    struct tCase
    {
        const char* what;
        bool byVehicle;
        float impulse;
        bool isTarget;
        bool dies;
    };
    const tCase cases[] = {
        {"the car above its run-over impulse", true, 70.5f, false, true},
        {"the car at its run-over impulse", true, 70.0f, false, false},
        {"a prop above 50", false, 50.5f, false, true},
        {"a prop at 50", false, 50.0f, false, false},
        {"its target hitting hard", false, 80.0f, true, false},
    };
    // The player's car as a contact partner: only its class and run-over impulse count here.
    auto* vehicle = new cActorVehicle();
    const Tovk::vec3 car = friendly->getPosition();
    float x = 30.0f;
    for (const tCase& c : cases)
    {
        cActorZombie* zombie = walker(new cActorZombie(), *world, car.x + x, car.z + 30.0f);
        // Held here too: a zombie that dies is purged by the world within the step.
        const Tovk::shared_ptr<cActorZombie> hold(zombie);
        x += 4.0f;
        rig.addActor(zombie);
        auto* prop = new cActorDestroyable();
        prop->setPosition(Tovk::vec3(car.x - 30.0f, 0.0f, car.z - 30.0f));
        rig.addActor(prop);
        if (c.isTarget)
            zombie->setTargetBrain(prop);
        btManifoldPoint point = contactWithImpulse(c.impulse);
        cCollisionInfo info;
        info.mPoint = &point;
        zombie->handleHit(info, c.byVehicle ? static_cast<Tovk::cActor*>(vehicle) : prop);
        EXPECT_GT(zombie->getHealth(), 0) << c.what << ": nothing happens inside handleHit";
        world->setPlayState(ePlayState::Running);
        rig.step();
        EXPECT_EQ(zombie->getHealth() <= 0, c.dies) << c.what;
        EXPECT_EQ(zombie->isKilledByVehicle(), c.dies && c.byVehicle) << c.what;
    }
    delete vehicle;
}

TEST_F(Zombie, ACrowdIsPushedApartInTheGridsOrder)
{
    // Seventy walkers packed within a few units: each push moves what the next one reads, so any
    // other order than the grid's leaves other positions, to the last bit.
    const Tovk::vec3 centre = friendly->getPosition() + Tovk::vec3(-30.0f, 0.0f, -30.0f);
    std::vector<cActorZombie*> crowd;
    for (int i = 0; i < 70; ++i)
    {
        const float x = centre.x + 0.37f * float(i % 9) - 1.5f;
        const float z = centre.z + 0.41f * float(i / 9) - 1.5f;
        auto* zombie = new cActorZombie();
        zombie->setPosition(Tovk::vec3(x, world->getGroundHeight(x, z), z));
        rig.addActor(zombie);
        crowd.push_back(zombie);
    }
    world->collectDestroyables();
    cActorZombie* pusher = crowd[40];
    const Tovk::vec3 start = pusher->getPosition();
    ASSERT_TRUE(world->getNonWalkableAreas(start.x, start.z).empty()) << "open ground";
    ASSERT_TRUE(world->mLargeNonWalkableAreas.empty());
    const std::vector<Tovk::cActor*> near = world->getZombies(start.x, start.z);
    ASSERT_GT(near.size(), size_t(2 * cActorZombie::kPushBatch));

    std::vector<Tovk::vec3> before;
    for (cActorZombie* zombie : crowd)
        before.push_back(zombie->getPosition());
    // The rule by hand: every zombie of the grid's list but itself, one after another.
    Tovk::vec3 p = start;
    cActorZombie* lastTouched = nullptr;
    for (Tovk::cActor* actor : near)
    {
        auto* other = Tovk::dyn_cast<cActorZombie>(actor);
        if (other && other != pusher &&
            pusher->collideToCircle(p, pusher->getCollisionRadius(), other, other->getCollisionRadius()))
            lastTouched = other;
    }
    ASSERT_NE(lastTouched, nullptr);
    std::vector<Tovk::vec3> expected;
    for (cActorZombie* zombie : crowd)
        expected.push_back(zombie == pusher ? p : zombie->getPosition());

    for (size_t i = 0; i < crowd.size(); ++i)
        crowd[i]->setPosition(before[i]);
    pusher->setTargetBrain(lastTouched);
    ASSERT_FALSE(pusher->isTouchingTarget());
    pusher->handleCollision(kFrame);
    const btVector3 pushed = pusher->getPhysicsTransform().getOrigin();
    EXPECT_EQ(pushed.x(), p.x);
    EXPECT_EQ(pushed.z(), p.z);
    EXPECT_TRUE(pusher->isTouchingTarget());
    int moved = 0;
    for (size_t i = 0; i < crowd.size(); ++i)
    {
        if (crowd[i] == pusher)
            continue;
        EXPECT_EQ(crowd[i]->getPosition().x, expected[i].x) << i;
        EXPECT_EQ(crowd[i]->getPosition().z, expected[i].z) << i;
        moved += expected[i].x != before[i].x || expected[i].z != before[i].z;
    }
    EXPECT_GT(moved, cActorZombie::kPushBatch) << "pushes in more than one batch";
}

TEST_F(Zombie, DiesIntoACorpseThatGoesAfterSixteenSeconds)
{
    const Tovk::vec3 car = friendly->getPosition();
    cActorZombie* zombie = walker(new cActorZombie(), *world, car.x + 25.0f, car.z + 25.0f);
    // Held here too: the world purges the dead zombie within the step.
    const Tovk::shared_ptr<cActorZombie> hold(zombie);
    rig.addActor(zombie);
    rig.step();
    const Tovk::vec3 at = zombie->getPosition();
    // A blast that kills: the zombie keeps it for the flight of its corpse.
    zombie->inExplosionArea(Tovk::vec3(at.x - 2.0f, at.y, at.z), 30.0f, 2.0f, 150.0f, 1000, true);
    EXPECT_EQ(zombie->getHealth(), 0);
    ASSERT_NE(zombie->getExplosionRecord(), nullptr);
    EXPECT_EQ(zombie->getExplosionRecord()->mForce, 150.0f);

    const int killsBefore = world->getKillCount();
    world->setPlayState(ePlayState::Running);
    rig.step();
    EXPECT_EQ(zombie->getHealth(), cActorDestroyable::kDeathHandled);
    EXPECT_EQ(world->getKillCount(), killsBefore + 1);

    cActorRagdoll* corpse = nullptr;
    for (const Tovk::shared_ptr<Tovk::cActor>& actor : world->getActors())
        if (auto* ragdoll = Tovk::dyn_cast<cActorRagdoll>(actor.get()))
            corpse = ragdoll;
    ASSERT_NE(corpse, nullptr);
    EXPECT_EQ(corpse->getRenderModelFilename(), "models/Enemies/Zombies/zombie_basic.r3d");
    // The walker's head, arms and legs swing; its body does not.
    ASSERT_EQ(corpse->getLimbs().size(), 5u);
    int heads = 0;
    for (const sRagdollPart& limb : corpse->getLimbs())
        if (limb.mName.find("head") != std::string::npos)
        {
            ++heads;
            EXPECT_EQ(limb.mLimitZ, 1.134464f);
        }
        else
        {
            EXPECT_EQ(limb.mLimitZ, 3.1415f);
        }
    EXPECT_EQ(heads, 1);

    Tovk::weak_ptr<cActorRagdoll> watch(corpse);
    playUntil(rig, 15.5f, [] { return false; });
    ASSERT_TRUE(watch.get());
    EXPECT_EQ(watch->getBone(), nullptr) << "a resting corpse gives up its body";
    EXPECT_LT(watch->getSinkDepth(), 0.0f);
    playUntil(rig, 1.0f, [] { return false; });
    EXPECT_FALSE(watch.get()) << "released after 16 s";
}

TEST_F(Zombie, SeesChasesAndHitsThePlayersCar)
{
    cActorVehicle* car = world->getPlayerVehicle(0);
    ASSERT_NE(car, nullptr);
    const Tovk::vec3 at = car->getPosition();
    auto* zombie = static_cast<tCountingZombie*>(walker(new tCountingZombie(), *world, at.x + 80.0f, at.z));
    zombie->setMaxVelocity(0.0f);
    rig.addActor(zombie);
    // Held here too, so that a zombie the car's contact kills can still be read.
    const Tovk::shared_ptr<cActorZombie> hold(zombie);
    const float sight = zombie->getSeeRadius();
    // Standing 3 beyond its sight it never notices the car.
    const float beyond = at.x + sight + 3.0f;
    zombie->setPosition(Tovk::vec3(beyond, world->getGroundHeight(beyond, at.z), at.z));
    playUntil(rig, 1.0f, [] { return false; });
    EXPECT_EQ(zombie->getTarget(), nullptr);

    // Two units inside its sight it turns on the car, walks up and hits it.
    const float inside = car->getPosition().x + sight - 2.0f;
    zombie->setPosition(Tovk::vec3(inside, world->getGroundHeight(inside, at.z), at.z));
    zombie->setMaxVelocity(4.0f);
    zombie->setAttackInterval(0.5f);
    playUntil(rig, 1.0f, [&] { return zombie->getTarget() != nullptr; });
    EXPECT_EQ(zombie->getTarget(), car);
    const int healthBefore = car->getHealth();
    playUntil(rig, 20.0f, [&] { return zombie->attacks >= 2; });
    EXPECT_GE(zombie->attacks, 2);
    EXPECT_LT(car->getHealth(), healthBefore);
    EXPECT_LT(flatDistance(zombie->getPosition(), car->getPosition()), car->getRadius() + 1.0f);
}

TEST_F(Zombie, AChallengeBossTooFarFromHomeRetreatsAndIgnoresEnemiesAtFirst)
{
    struct tCase
    {
        float away;
        bool retreats;
    };
    // Squared distance above 22500 (150 units) from where it was made.
    const tCase cases[] = {{150.5f, true}, {150.0f, false}};
    float z = 80.0f;
    for (const tCase& c : cases)
    {
        cActorZombie* boss = walker(new cActorZombie(), *world, 60.0f, z);
        z += 10.0f;
        boss->setImBoss(true);
        boss->setPortalID(4);
        boss->setHealth(5000);
        rig.addActor(boss);
        const Tovk::vec3 home = boss->getSpawnPosition();
        boss->setTargetBrain(friendly);
        ASSERT_EQ(boss->getState(), eZombieState::Attack);
        boss->setPosition(Tovk::vec3(home.x + c.away, home.y, home.z));
        EXPECT_EQ(boss->updateAttack(kFrame), !c.retreats) << c.away;
        EXPECT_EQ(boss->getState() == eZombieState::Retreating, c.retreats) << c.away;
        if (!c.retreats)
            continue;
        EXPECT_EQ(boss->getTarget(), nullptr);
        EXPECT_EQ(boss->getRetreatTimer(), 15.0f);
        EXPECT_EQ(boss->getGoalPoint().x, home.x);

        // The friend stands right by it while it retreats: for 7.5 s it walks on, then it turns on it.
        boss->setMaxVelocity(0.0f);
        friendly->setPosition(boss->getPosition() + Tovk::vec3(3.0f, 0.0f, 0.0f));
        const float deaf = playUntil(rig, 10.0f, [&] { return boss->getTarget() != nullptr; });
        EXPECT_GT(deaf, 7.4f);
        EXPECT_LT(deaf, 7.6f + kFrame);
        EXPECT_EQ(boss->getTarget(), friendly);
        EXPECT_EQ(boss->getState(), eZombieState::Attack);
    }
}

TEST(ZombieTurn, TurnsTheShortWayAndStopsAtTheWantedHeading)
{
    struct tCase
    {
        float heading;
        float wanted;
        float dt;
        float expected; // within [0, 2 pi) or just below 0
    };
    // TurnSpeed 2 rad/s.
    const tCase cases[] = {
        {0.0f, 1.0f, 0.1f, 0.2f},        // left toward 1
        {0.0f, 0.1f, 0.1f, 0.1f},        // stops at the wanted heading
        {0.2f, 6.2f, 0.1f, 0.0f},        // 6.2 lies 0.283 the other way: turns right
        {6.2f, 0.2f, 0.1f, 6.4f},        // and across 2 pi the other way
        {-1.0f, 5.0f, 0.1f, 5.083185f},  // -1 is 5.283: turns right by 0.2
        {-1.0f, 5.2f, 0.1f, 5.2f},       // and stops at 5.2 within the step
        {3.0f, 3.0f + 3.2f, 0.1f, 2.8f}, // 6.2 is 3.2 ahead, shorter behind
    };
    for (const tCase& c : cases)
    {
        cActorZombie zombie;
        zombie.setTurnSpeed(2.0f);
        zombie.setHeading(c.heading);
        zombie.setWantedHeading(c.wanted);
        zombie.turn(c.dt);
        EXPECT_NEAR(zombie.getHeading(), c.expected, 1e-4f) << c.heading << " -> " << c.wanted;
    }
}

TEST(ZombieDefaults, DrawnPerZombieWithinTheirRanges)
{
    srand48(99);
    for (int i = 0; i < 50; ++i)
    {
        cActorZombie zombie;
        EXPECT_GE(zombie.getMaxVelocity(), 2.8f);
        EXPECT_LT(zombie.getMaxVelocity(), 3.7f);
        EXPECT_GE(zombie.getTurnSpeed(), 1.8f);
        EXPECT_LT(zombie.getTurnSpeed(), 2.8f);
        EXPECT_GE(zombie.getCollisionRadius(), 0.8f);
        EXPECT_LT(zombie.getCollisionRadius(), 1.1f);
        EXPECT_EQ(zombie.getHeading(), zombie.getWantedHeading());
        EXPECT_EQ(zombie.getSideCode(), eSideCode::Zombie);
        EXPECT_EQ(zombie.getHealth(), 100);
        EXPECT_TRUE(zombie.getNonWalkableArea());
    }
}

TEST(ZombieDamage, FallsAndSquishesAsTheRulesSay)
{
    cActorZombie zombie;
    zombie.setHealth(1);
    zombie.fallDamage();
    EXPECT_EQ(zombie.getHealth(), 0) << "a fall always kills";
    zombie.squished();
    EXPECT_FALSE(zombie.isSquished()) << "a dead zombie is not squished again";

    cActorZombie alive;
    alive.squished();
    EXPECT_TRUE(alive.isSquished());
    EXPECT_EQ(alive.getHealth(), 0);

    cActorZombie lusting;
    lusting.setAttackDamage(15);
    EXPECT_EQ(lusting.getDamage(), 15);
    lusting.addBuff(eZombieBuff::BloodLust, 5.0f);
    EXPECT_EQ(lusting.getDamage(), 21); // 15 x 1.4
}

} // namespace
