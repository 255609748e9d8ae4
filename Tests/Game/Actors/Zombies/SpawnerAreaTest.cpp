// Zombie spawning areas on the real test ground: the position generator, the burst and its limits,
// the delay, repeatable seeds, the ellipse, the zombie trigger and the survival queue.

#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Actors/Zombies/cActorZombieSpawnerArea.h"
#include "Game/Modes/cComponentGameMode.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Support/ChallengeWorld.h"
#include "Support/GameplayWorldRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Adds spawners, triggers and a survival queue to the test world, steps it frame by frame and
// checks which zombies appear, where, and in what state. The fixture first runs one frame and
// notes the map's own zombies in mapZombies; liveZombies leaves those out, so the counts cover
// what a test added itself. spawner() hands back an area that is not yet in the world, which the
// test tunes and then adds, and stepIn runs frames in a chosen play state. Tests that count
// zombies switch virtualization off beforehand, apart from the one about virtualization.
constexpr const char* kWalker = "ZombieWalker";

TEST(SpawnRandom, MultipliesBy16807AndTakesTheHighBits)
{
    // s = s x 16807 mod 2^32, value (s >> 9) / 2^23; worked out by hand from seed 1.
    cSpawnRandom one(1);
    // Each value is 23 bits over a power of two, which a float holds exactly, so these checks ask
    // for equality, not nearness. The first state is 16807, and 16807 >> 9 is 32.
    EXPECT_EQ(one.next(), 32.0f / 8388608.0f);
    EXPECT_EQ(one.next(), 551709.0f / 8388608.0f);
    // The first product past 2^32: 282475249 x 16807 = 4747561509943 wraps to 1622647863, and that
    // shifted by 9 is 3169234.
    EXPECT_EQ(one.next(), 3169234.0f / 8388608.0f);
    EXPECT_EQ(one.next(), 6045451.0f / 8388608.0f);
    // Seed 0 stands for 4046791781: 4046791781 x 16807 mod 2^32 = 3622331107.
    cSpawnRandom zero(0);
    // Multiplying cannot lead out of a state of 0, so seed 0 has to start elsewhere. 3622331107 >>
    // 9 is 7074865, about 0.843 after the division.
    EXPECT_EQ(zero.next(), static_cast<float>(3622331107u >> 9) / 8388608.0f);
}

class SpawnerArea : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world = &rig.makeWorld();
        // The map's own spawners make their zombies in the first frame: those are not counted.
        world->setPlayState(ePlayState::PreStart);
        rig.step();
        // mapZombies is still empty at this call, so liveZombies filters nothing out and returns
        // the map's whole set.
        mapZombies = liveZombies();
    }

    cActorZombieSpawnerArea* spawner(float x, float z, int limit)
    {
        auto* area = new cActorZombieSpawnerArea();
        area->setPosition(Tovk::vec3(x, world->getGroundHeight(x, z), z));
        // The scale is the full width: 20 by 8 gives half sides of 10 in x and 4 in z, the numbers
        // the position checks use.
        area->setScaleMod(Tovk::vec3(20.0f, 1.0f, 8.0f));
        area->setSpawnTemplate(kWalker);
        area->setChildLimit(limit);
        return area;
    }

    /// The live zombies of the world but those of the map itself.
    std::vector<cActorZombie*> liveZombies() const
    {
        std::vector<cActorZombie*> zombies;
        // The order of the world's list is kept, since the tests that pick zombies by index or by
        // front() depend on it.
        for (const Tovk::shared_ptr<Tovk::cActor>& actor : world->getActors())
            if (auto* zombie = Tovk::dyn_cast<cActorZombie>(actor.get()))
                if (std::find(mapZombies.begin(), mapZombies.end(), zombie) == mapZombies.end())
                    zombies.push_back(zombie);
        return zombies;
    }

    /// Where the live zombies were put, in the order they were made.
    std::vector<Tovk::vec3> spawnPoints() const
    {
        std::vector<Tovk::vec3> points;
        for (cActorZombie* zombie : liveZombies())
            points.push_back(zombie->getSpawnPosition());
        return points;
    }

    void stepIn(int playState, int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            // Set before every frame, so that each one starts in the asked state whatever the last
            // one left behind.
            world->setPlayState(playState);
            rig.step();
        }
    }

    testsupport::GameplayWorldRig rig{"spawner"};
    cGameWorldFreeRoam* world = nullptr;
    std::vector<cActorZombie*> mapZombies;
};

TEST_F(SpawnerArea, SpawnsItsLimitAtOnceEvenBeforePlayAndNeverAgain)
{
    // Keeps new zombies among the world's actors, where liveZombies looks; virtual records would
    // be missing from the count.
    world->setVirtualizationOn(false);
    cActorZombieSpawnerArea* area = spawner(0.0f, 30.0f, 3);
    rig.addActor(area);
    stepIn(ePlayState::PreStart);
    const std::vector<cActorZombie*> zombies = liveZombies();
    ASSERT_EQ(zombies.size(), 3u);
    EXPECT_FALSE(area->getSpawnEnabled());
    for (cActorZombie* zombie : zombies)
    {
        EXPECT_FALSE(zombie->getRiseFromGround()) << "no delay, no portal: the units stand at once";
        EXPECT_NE(zombie->getSpawnTemplate(), nullptr);
    }

    // Switching the spawner on again shows that the flag alone brings no second burst.
    area->activate(0, nullptr);
    EXPECT_TRUE(area->getSpawnEnabled());
    stepIn(ePlayState::Running, 3);
    EXPECT_EQ(liveZombies().size(), 3u) << "a spent spawner spawns nothing more";

    cActorZombieSpawnerArea* none = spawner(30.0f, 30.0f, 0);
    rig.addActor(none);
    // Activated as well, so that a cleared flag cannot be the reason why nothing comes.
    none->activate(0, nullptr);
    stepIn(ePlayState::Running, 3);
    EXPECT_EQ(liveZombies().size(), 3u) << "ChildLimit 0 never spawns";
}

TEST_F(SpawnerArea, TheDelayRunsOnlyInPlayAfterItsFirstStep)
{
    world->setVirtualizationOn(false);
    cActorZombieSpawnerArea* area = spawner(0.0f, 30.0f, 2);
    area->setFirstSpawnDelay(1.0f);
    rig.addActor(area);
    stepIn(ePlayState::PreStart, 120); // 2 s, of which only the first step counts
    EXPECT_TRUE(liveZombies().empty());
    stepIn(ePlayState::Running, 54); // 0.9 s more: 0.917 s in all
    EXPECT_TRUE(liveZombies().empty());
    // 1 + 54 + 12 = 67 counted frames of 1/60 s make 1.12 s, seven frames past the delay, so
    // rounding in the summed time cannot decide the result.
    stepIn(ePlayState::Running, 12); // past 1 s
    const std::vector<cActorZombie*> zombies = liveZombies();
    ASSERT_EQ(zombies.size(), 2u);
    for (cActorZombie* zombie : zombies)
        EXPECT_TRUE(zombie->getRiseFromGround()) << "a delayed spawner raises its units from the ground";
}

TEST_F(SpawnerArea, ASeedGivesTheSamePointsAndTheEllipseHoldsThem)
{
    world->setVirtualizationOn(false);
    cActorZombieSpawnerArea* a = spawner(-40.0f, 40.0f, 40);
    cActorZombieSpawnerArea* b = spawner(40.0f, -20.0f, 40);
    a->setSpawnSeed(1234);
    b->setSpawnSeed(1234);
    // Added and stepped alone first, so a's 40 points lead the list and b's take places 40 to 79
    // in the second reading.
    rig.addActor(a);
    stepIn(ePlayState::Running);
    const std::vector<Tovk::vec3> first = spawnPoints();
    rig.addActor(b);
    stepIn(ePlayState::Running);
    const std::vector<Tovk::vec3> both = spawnPoints();
    ASSERT_EQ(first.size(), 40u);
    ASSERT_EQ(both.size(), 80u);
    for (size_t i = 0; i < first.size(); ++i)
    {
        const Tovk::vec3& p = first[i];
        const Tovk::vec3& q = both[40 + i];
        // Taking off each spawner's centre leaves the bare offset: an offset of (3, 1) puts a's
        // unit at (-37, 41) and b's at (43, -19), and both come back to (3, 1). The tolerance
        // covers float rounding, which differs with the coordinates.
        EXPECT_NEAR(p.x + 40.0f, q.x - 40.0f, 1e-3f);
        EXPECT_NEAR(p.z - 40.0f, q.z + 20.0f, 1e-3f);
        // Inside the ellipse of half axes 10 and 4 around the spawner.
        const float ex = (p.x + 40.0f) / 10.0f;
        const float ez = (p.z - 40.0f) / 4.0f;
        // An offset of (6, 3) gives 0.36 + 0.5625 = 0.92 and passes; (9, 3) gives 1.37 and would
        // fail, though the rectangle holds it.
        EXPECT_LE(ex * ex + ez * ez, 1.0f + 1e-4f);
    }
}

TEST_F(SpawnerArea, WithoutTheEllipseUnitsFillTheRectangle)
{
    world->setVirtualizationOn(false);
    cActorZombieSpawnerArea* area = spawner(0.0f, 40.0f, 60);
    area->setCircleSpawn(false);
    area->setSpawnSeed(77);
    rig.addActor(area);
    stepIn(ePlayState::Running);
    const std::vector<Tovk::vec3> points = spawnPoints();
    ASSERT_EQ(points.size(), 60u);
    int corners = 0;
    for (const Tovk::vec3& p : points)
    {
        EXPECT_LE(std::fabs(p.x), 10.0f);
        EXPECT_LE(std::fabs(p.z - 40.0f), 4.0f);
        const float ex = p.x / 10.0f;
        const float ez = (p.z - 40.0f) / 4.0f;
        // Counts a unit that the ellipse would have shut out: one at (9, 43) gives 0.81 + 0.5625 =
        // 1.37 and adds one.
        corners += ex * ex + ez * ez > 1.0f ? 1 : 0;
    }
    // The corners outside the ellipse hold 1 - pi / 4 of the rectangle: about 13 of 60.
    EXPECT_GT(corners, 3);
}

TEST_F(SpawnerArea, AChallengeSpawnerRaisesItsZombiesAndKeepsThemLive)
{
    // Virtualization is on: a free-map spawner's zombies would become virtual records.
    ASSERT_TRUE(world->isVirtualizationOn());
    cActorZombieSpawnerArea* area = spawner(0.0f, 30.0f, 2);
    // The portal number makes this a challenge spawner; zombies from a spawner without one carry
    // -1, which the last loop uses to tell them apart.
    area->setPortalID(4);
    rig.addActor(area);
    stepIn(ePlayState::Running);
    const std::vector<cActorZombie*> zombies = liveZombies();
    ASSERT_EQ(zombies.size(), 2u);
    for (cActorZombie* zombie : zombies)
    {
        EXPECT_EQ(zombie->getPortalID(), 4);
        EXPECT_FALSE(zombie->getVirtualizationEnabled());
        // No delay was set, so the portal alone makes them rise.
        EXPECT_TRUE(zombie->getRiseFromGround());
    }

    // A free-map spawner's zombies go to the world as virtual records (which the world brings back
    // when they are in view) and stay open to virtualization.
    const size_t virtualBefore = world->getVirtualActors().size();
    cActorZombieSpawnerArea* freeMap = spawner(30.0f, 30.0f, 2);
    rig.addActor(freeMap);
    stepIn(ePlayState::Running);
    // Two zombies are made, but the world may already have brought one back, so a single new
    // record is enough.
    EXPECT_GE(world->getVirtualActors().size(), virtualBefore + 1);
    for (cActorZombie* zombie : liveZombies())
        if (zombie->getPortalID() == -1)
        {
            EXPECT_TRUE(zombie->getVirtualizationEnabled());
        }
}

TEST_F(SpawnerArea, ATriggerFiresOnceForAZombieStrictlyInside)
{
    world->setVirtualizationOn(false);
    auto* trigger = new cActorZombieTrigger();
    trigger->setPosition(Tovk::vec3(0.0f, world->getGroundHeight(0.0f, 50.0f), 50.0f));
    // 4 units across means 2 to each side of the centre at (0, 50).
    trigger->setScaleMod(Tovk::vec3(4.0f, 1.0f, 4.0f));
    rig.addActor(trigger);

    auto* onEdge = new cActorZombie();
    // Without speed it cannot walk over the edge during the frames that follow.
    onEdge->setMaxVelocity(0.0f);
    // x = 2 is exactly the half width, so a comparison that took in the border would fire here.
    onEdge->setPosition(Tovk::vec3(2.0f, world->getGroundHeight(2.0f, 50.0f), 50.0f));
    rig.addActor(onEdge);
    stepIn(ePlayState::Running, 3);
    EXPECT_TRUE(trigger->isArmed()) << "on the edge is not inside";

    auto* inside = new cActorZombie();
    inside->setMaxVelocity(0.0f);
    inside->setPosition(Tovk::vec3(1.0f, world->getGroundHeight(1.0f, 51.0f), 51.0f));
    rig.addActor(inside);
    stepIn(ePlayState::Running);
    EXPECT_FALSE(trigger->isArmed()) << "without a game mode it fires once";
}

/// A running mode that counts what its zombie triggers tell it.
class tTriggerMode : public cComponentGameMode
{
public:
    using cComponentGameMode::cComponentGameMode;
    // Only counts and does not call the base version, so entered is the number of calls received.
    void onZombieTriggerEnter() override { ++entered; }
    int entered = 0;
};

TEST(ZombieTrigger, WithAGameModeTellsTheModeEveryFrameAndStaysArmed)
{
    testsupport::GameplayWorldRig rig{"zombietrigger"};
    testsupport::ChallengeWorld& world = rig.makeWorldOf<testsupport::ChallengeWorld>();
    world.setVirtualizationOn(false);
    auto* mode = new tTriggerMode(&world, sChallengeData{});
    world.setRunning(mode);
    auto* trigger = new cActorZombieTrigger();
    trigger->setPosition(Tovk::vec3(0.0f, world.getGroundHeight(0.0f, 50.0f), 50.0f));
    trigger->setScaleMod(Tovk::vec3(4.0f, 1.0f, 4.0f));
    rig.addActor(trigger);
    auto* inside = new cActorZombie();
    inside->setMaxVelocity(0.0f);
    inside->setPosition(Tovk::vec3(1.0f, world.getGroundHeight(1.0f, 51.0f), 51.0f));
    rig.addActor(inside);

    rig.steps(3);
    // One zombie over three frames gives three calls: its presence is reported each frame, not
    // just its entry.
    EXPECT_EQ(mode->entered, 3);
    EXPECT_TRUE(trigger->isArmed());
}

TEST_F(SpawnerArea, SurvivalQueueKeepsClearOfThePlayerAndSpawnsOneAFrame)
{
    auto* area = new cActorSurvivalSpawnArea();
    area->setPosition(Tovk::vec3(0.0f, world->getGroundHeight(0.0f, 60.0f), 60.0f));
    rig.addActor(area);
    // The point to avoid is the area's own position, so the distance of 10 is really put to the
    // test.
    const Tovk::vec3 player(0.0f, 0.0f, 60.0f);
    // Fixes the shared generator, so whatever is drawn from it repeats from run to run.
    srand48(5);
    area->spawn(kWalker, 5, player, 10.0f);
    // A copy, not a reference: the frames below empty the queue, and the last checks still need
    // what was in it.
    const std::vector<cActorSurvivalSpawnArea::sSpawnInfo> queued = area->getSpawnQueue();
    ASSERT_EQ(queued.size(), 5u);
    for (const cActorSurvivalSpawnArea::sSpawnInfo& info : queued)
    {
        const float d = std::sqrt((info.mX - player.x) * (info.mX - player.x) +
                                  (info.mZ - player.z) * (info.mZ - player.z));
        EXPECT_GE(d, 10.0f - 1e-3f);
        EXPECT_EQ(info.mCoinsFactor, 1.0f);
    }
    area->spawn("no such template", 5, player, 10.0f);
    EXPECT_EQ(area->getSpawnQueue().size(), 5u);

    // Far from the avoided point the units stand at whole offsets from -8 to 7 around the base.
    cActorSurvivalSpawnArea spread;
    // Not added to the world, since only the filling of its queue matters. 400 units over 16 whole
    // offsets come to about 25 for each, so both ends can be expected to turn up.
    spread.spawn(kWalker, 400, Tovk::vec3(1000.0f, 0.0f, 1000.0f), 10.0f, Tovk::vec3(10.0f, 0.0f, 20.0f));
    ASSERT_EQ(spread.getSpawnQueue().size(), 400u);
    int lowest = 100;
    int highest = -100;
    for (const cActorSurvivalSpawnArea::sSpawnInfo& info : spread.getSpawnQueue())
    {
        const float k = info.mX - 10.0f;
        EXPECT_EQ(k, std::floor(k));
        EXPECT_GE(info.mZ - 20.0f, -8.0f);
        EXPECT_LE(info.mZ - 20.0f, 7.0f);
        lowest = std::min(lowest, static_cast<int>(k));
        highest = std::max(highest, static_cast<int>(k));
    }
    EXPECT_EQ(lowest, -8);
    EXPECT_EQ(highest, 7);

    world->setVirtualizationOn(false);
    for (int frame = 1; frame <= 5; ++frame)
    {
        stepIn(ePlayState::Running);
        // The queue goes 4, 3, 2, 1, 0; a burst like that of the other spawner would empty it in
        // the first frame.
        EXPECT_EQ(area->getSpawnQueue().size(), static_cast<size_t>(5 - frame));
    }
    // The last queued came first.
    const std::vector<cActorZombie*> zombies = liveZombies();
    ASSERT_EQ(zombies.size(), 5u);
    EXPECT_TRUE(zombies.front()->getRiseFromGround());
    const Tovk::vec3 firstSpawned = zombies.front()->getSpawnPosition();
    EXPECT_NEAR(firstSpawned.x, queued.back().mX, 0.5f);
    EXPECT_NEAR(firstSpawned.z, queued.back().mZ, 0.5f);
}

} // namespace
