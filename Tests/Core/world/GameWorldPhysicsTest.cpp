// The world's physics task: the fixed-step rule with its one early step, the order of the physics
// updates, the variable step, the real physics world, the task on a worker, and shapes shared
// between worlds.

#include "WorldTestSupport.h"

#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShapeBox.h"
#include "Core/physics/cPhysicsMeshEntry.h"
#include "Core/physics/cPhysicsMeshManager.h"

#include <gtest/gtest.h>

#include "Platform/PlatformClock.h"

#include <chrono>
#include <memory>
#include <thread>

using namespace Tovk;
using namespace worldtest;

namespace
{
using tJournal = std::vector<std::string>;

constexpr float kTolerance = 1e-6f;

class Physics : public testing::Test
{
protected:
    static void SetUpTestSuite() { registerClasses(); }
    tJournal mJournal;
};

/// The task on the job system's workers, also run under the thread checker.
class PhysicsThreaded : public Physics
{
};

struct sStepCase
{
    float accumulator;
    float average;
    int steps;
    float left;
};

constexpr std::int64_t kStepWorkNanoseconds = 20'000'000;
constexpr std::chrono::milliseconds kStepWait{30};

/// Sleeps through its physics update, or computes for a while.
struct tStep : cActor
{
    void physicsUpdate(float) override
    {
        if (sleeps)
        {
            std::this_thread::sleep_for(kStepWait);
            return;
        }
        const std::int64_t start = platform::PlatformClock::threadCpuNanoseconds();
        while (platform::PlatformClock::threadCpuNanoseconds() - start < kStepWorkNanoseconds)
        {
        }
    }
    bool sleeps = true;
};
} // namespace

TEST_F(Physics, FixedStepsTakeTheWholeStepsAndAtMostOneEarlyStep)
{
    const sStepCase cases[] = {
        {0.035f, 3.0f, 3, 0.005f},  // three whole steps; 0.005 is too little for an early one
        {0.009f, 1.0f, 1, -0.001f}, // above 0.8 of a step while fewer than usual: one early step
        {0.0085f, 1.0f, 1, -0.0015f}, {0.0075f, 1.0f, 0, 0.0075f}, // below 0.8 of a step
        {0.0085f, 0.4f, 0, 0.0085f},                               // usually none: no early step
        {0.019f, 5.0f, 2, -0.001f}, // one whole step, then one early step however many are usual
        {0.0f, 3.0f, 0, 0.0f},
    };
    for (const sStepCase& c : cases)
    {
        tFrameRoad road;
        tWorld world(true);
        world.mPhysicsAccumulator = c.accumulator;
        world.mAveragePhysicsSteps = c.average;
        world.physicsTask(0);
        EXPECT_EQ(world.getLastPhysicsSteps(), c.steps) << c.accumulator << " at " << c.average;
        EXPECT_NEAR(world.mPhysicsAccumulator, c.left, kTolerance) << c.accumulator << " at " << c.average;
    }
}

TEST_F(Physics, AFrameAddsItsTimeAndStepsOnTheMainThreadWithoutBackgroundTasks)
{
    tFrameRoad road;
    {
        tWorld world(true);
        world.mAveragePhysicsSteps = 3.0f;
        road.frame(world, 0.035f);
        EXPECT_EQ(world.getLastPhysicsSteps(), 3);
        EXPECT_NEAR(world.mPhysicsAccumulator, 0.005f, kTolerance);
        EXPECT_NEAR(world.getAveragePhysicsSteps(), 3.0f, kTolerance);
    }
    {
        tWorld world(true);
        road.frame(world, 0.009f);
        EXPECT_EQ(world.getLastPhysicsSteps(), 1);
        EXPECT_NEAR(world.mPhysicsAccumulator, -0.001f, kTolerance);
    }
    EXPECT_TRUE(road.registered.empty());
}

TEST_F(Physics, EachStepRunsTheActorsThenTheWorld)
{
    tFrameRoad road;
    tWorld world(true, &mJournal);
    auto* a = new tJournalActor(&mJournal, "a");
    auto* b = new tJournalActor(&mJournal, "b");
    world.addActor(a);
    world.addActor(b);
    mJournal.clear();
    world.setTimeScale(0.5f);
    world.mPhysicsAccumulator = 0.025f;
    world.physicsTask(0);
    const tJournal oneStep = {"a net", "a physics", "b net", "b physics", "world physics"};
    tJournal expected = oneStep;
    expected.insert(expected.end(), oneStep.begin(), oneStep.end());
    expected.push_back("world finished");
    EXPECT_EQ(mJournal, expected);
    EXPECT_EQ(a->physicsDts, (std::vector<float>{0.01f * 0.5f, 0.01f * 0.5f}));
    EXPECT_EQ(b->netDts, a->physicsDts);
    EXPECT_NEAR(world.mPhysicsAccumulator, 0.005f, kTolerance); // the step itself is not scaled
    EXPECT_NEAR(world.getAveragePhysicsSteps(), 1.0f + (2.0f - 1.0f) * 0.1f, kTolerance);
    EXPECT_GE(world.getPhysicsTaskSeconds(), 0.0f);
}

// The task's CPU time leaves out what its thread waited: a step that sleeps takes wall time but
// hardly any CPU, and a step that computes takes both.
TEST_F(Physics, TheTasksCpuTimeLeavesOutWaitsAndHoldsWhatItComputed)
{
    tWorld world(true);
    auto* step = new tStep();
    world.addActor(step);

    world.mPhysicsAccumulator = 0.015f; // one step
    world.physicsTask(0);
    EXPECT_GE(world.getPhysicsTaskSeconds(), 0.03f);
    EXPECT_LT(world.getPhysicsTaskCpuSeconds(), world.getPhysicsTaskSeconds() - 0.02f);

    step->sleeps = false;
    world.mPhysicsAccumulator = 0.015f; // one step
    world.physicsTask(0);
    EXPECT_GE(world.getPhysicsTaskCpuSeconds(), 0.02f);
    EXPECT_LE(world.getPhysicsTaskCpuSeconds(), world.getPhysicsTaskSeconds() + 0.001f);
}

TEST_F(Physics, AVariableStepTakesTheWholeTimeAtOnce)
{
    tFrameRoad road;
    tWorld world(true, &mJournal);
    auto* actor = new tJournalActor(&mJournal, "actor");
    world.addActor(actor);
    mJournal.clear();
    world.mFixedStepMode = false;
    world.mPhysicsAccumulator = 0.037f;
    world.physicsTask(0);
    EXPECT_EQ(mJournal, (tJournal{"actor physics", "world physics", "world finished"}));
    EXPECT_EQ(actor->physicsDts, (std::vector<float>{0.037f}));
    EXPECT_EQ(world.mPhysicsAccumulator, 0.0f);
    EXPECT_EQ(world.getLastPhysicsSteps(), 1);
}

TEST_F(Physics, FixedStepsMoveTheBodiesOfThePhysicsWorld)
{
    tFrameRoad road;
    tWorld world(true);
    BulletShapeBox shape;
    float extents[3] = {0.5f, 0.5f, 0.5f};
    shape.init(btTransform::getIdentity(), extents, 1.0f);
    btTransform start = btTransform::getIdentity();
    start.setOrigin(btVector3(0.0f, 100.0f, 0.0f));
    const short group = 1;
    std::unique_ptr<BulletRigidBody> body(
        world.getPhysicsWorld()->createRigidBody(&shape, start, group, group));
    body->disableDeactivation();
    for (int frame = 0; frame < 25; ++frame)
        road.frame(world, 0.02f); // two fixed steps a frame: 0.5 s in all
    // Fifty steps of 0.01 s hold thirty internal steps of 1/60 s; one may fall either side of the end.
    const float perStep = 9.81f / 60.0f;
    EXPECT_NEAR(body->getLinearVelocity().y(), -30.0f * perStep, perStep * 1.01f);
}

TEST_F(PhysicsThreaded, WithBackgroundTasksTheStepRunsAsAnEngineTaskAfterTheFrame)
{
    tFrameRoad road(2);
    tWorld world(true);
    auto* actor = new tJournalActor(&mJournal, "actor");
    world.addActor(actor);
    world.mAveragePhysicsSteps = 2.0f;
    world.update(0.02f);
    EXPECT_TRUE(actor->physicsDts.empty()); // not stepped inside update
    ASSERT_EQ(road.registered.size(), 1u);
    EXPECT_EQ(road.registered[0].kind, eGameEngineTask::Background);
    EXPECT_EQ(road.registered[0].owner.get(), static_cast<cWeakPtrBase*>(&world));
    road.registered.clear();
    world.mPhysicsAccumulator = 0.0f;

    for (int frame = 0; frame < 3; ++frame)
        road.frame(world, 0.02f);
    road.join();
    EXPECT_EQ(road.startedTasks, 3);
    EXPECT_EQ(actor->physicsDts.size(), 6u); // two steps of each frame's 0.02 s
}

TEST_F(Physics, AWorldThatEndsLeavesSharedShapesToTheBodiesThatStillUseThem)
{
    /// Tells when the cache finally frees it.
    struct tWatchedBox : BulletShapeBox
    {
        explicit tWatchedBox(bool* freed) : mFreed(freed) {}
        ~tWatchedBox() override { *mFreed = true; }
        bool* mFreed;
    };
    cPhysicsMeshManager cache;
    bool freed = false;
    auto* shape = new tWatchedBox(&freed);
    float extents[3] = {1.0f, 1.0f, 1.0f};
    shape->init(btTransform::getIdentity(), extents, 2.0f);
    cPhysicsMeshEntry* entry = cache.addMesh(shape, "crate", false);
    ASSERT_NE(entry, nullptr);

    tFrameRoad road;
    tWorld staying(true);
    std::unique_ptr<BulletRigidBody> body(
        staying.getPhysicsWorld()->createRigidBody(entry->getShape(), btTransform::getIdentity(), 1, 1));
    {
        tWorld ending(true);
        std::unique_ptr<BulletRigidBody> own(
            ending.getPhysicsWorld()->createRigidBody(entry->getShape(), btTransform::getIdentity(), 1, 1));
        own.reset(); // as the actors' destroy steps do before their world goes
    }
    EXPECT_EQ(cache.getEntryCount(), 0u);
    EXPECT_FALSE(freed);
    ASSERT_EQ(shape->getUserCount(), 1);
    EXPECT_NE(shape->getBulletShape(), nullptr);
    for (int frame = 0; frame < 5; ++frame) // the body still collides with the shape it was made from
        road.frame(staying, 0.02f);
    EXPECT_LT(body->getMatrixNow().getOrigin().y(), 0.0f);

    body.reset();
    { // the next world to end finds the shape unused and frees it
        tWorld later(true);
    }
    EXPECT_TRUE(freed);
}
