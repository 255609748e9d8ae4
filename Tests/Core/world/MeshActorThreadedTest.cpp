// A mesh actor falls in a world whose physics steps on a job-system worker while the frames draw:
// the engine's frame road as the game runs it, with the world owned by a state.

#include "Core/engine/cTaskManager.h"
#include "Core/render/cRenderNode.h"
#include "Core/state/IBaseState.h"
#include "Core/world/cActorMesh.h"
#include "MeshActorRig.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace
{

using namespace Tovk;
using meshtest::MeshActorRig;

constexpr float kDropHeight = 10.0f;    ///< m above the ground plane.
constexpr float kPropHalfHeight = 0.5f; ///< m; the prop is a 1 m cube.
constexpr float kFrame = 1.0f / 60.0f;  ///< s.
constexpr int kFrames = 150;            ///< 2.5 s: the fall takes about 1.4 s.
constexpr float kRestTolerance = 0.05f; ///< m.

/// A world with ground that counts on which threads its physics steps ran.
class tWatchedWorld : public cGameWorld
{
public:
    tWatchedWorld() : cGameWorld(false, false, true) { mPhysicsWorld->createPlane(); }
    void physicsUpdate(float dt) override
    {
        cGameWorld::physicsUpdate(dt);
        if (cTaskManager::getThreadID() == 0)
            ++mainThreadSteps;
        else
            ++workerSteps;
    }
    std::atomic<int> workerSteps{0};
    std::atomic<int> mainThreadSteps{0};
};

/// Owns the world from entering to leaving, as the game's states do.
class tPlayState : public IBaseState
{
public:
    void onEnter(const char*, const char*) override
    {
        world = std::make_unique<tWatchedWorld>();
        actor = new cActorMesh();
        actor->setRenderModelFilename(meshtest::kBoxModel);
        actor->setPhysicsFilename("physics/prop.xml");
        actor->setPosition(vec3(0.0f, kDropHeight, 0.0f));
        world->addActor(actor);
        actor->wakeUpBone();
    }
    void update(float dt) override { world->update(dt); }
    void onExit(const char*) override { world.reset(); }
    void onOverride(const char*) override {}
    void onResume(const char*) override {}

    std::unique_ptr<tWatchedWorld> world;
    cActorMesh* actor = nullptr; ///< Owned by the world.
};

using MeshActorThreaded = MeshActorRig;

void waitForWorkerStep(const tWatchedWorld& world)
{
    constexpr auto kPatience = std::chrono::seconds(2);
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (world.workerSteps.load() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST_F(MeshActorThreaded, FallsUnderPhysicsOnAWorkerWhileFramesDraw)
{
    ASSERT_GT(cTaskManager::mSingleton->getWorkerCount(), 0);
    engine->setWindowSize(static_cast<unsigned>(gl->width()), static_cast<unsigned>(gl->height()));
    tPlayState play;
    ASSERT_TRUE(engine->getStateManager().registerState("play", &play));

    std::vector<float> heights;
    for (int i = 0; i < kFrames; ++i)
    {
        engine->beginFrame();
        engine->updateAndRender(kFrame);
        bgfx::frame();
        // On a loaded machine the main thread can reach the next join before any worker wakes and
        // take every step itself; give the first frame's step time to reach a worker.
        if (i == 0)
            waitForWorkerStep(*play.world);
        // Read while the next physics step may already run: the node is the main thread's own.
        const float* relative = nullptr;
        const float* absolute = nullptr;
        play.actor->getNode()->getTransformMatrices(&relative, &absolute);
        heights.push_back(relative[13]);
    }
    engine->beginFrame();

    // A step still queued when the next frame starts is taken by the main thread as it waits.
    EXPECT_GT(play.world->workerSteps.load(), 0);
    EXPECT_GT(play.world->workerSteps.load() + play.world->mainThreadSteps.load(), kFrames / 2);
    for (std::size_t i = 1; i < heights.size(); ++i)
        EXPECT_LE(heights[i], heights[i - 1] + kRestTolerance) << "frame " << i;
    EXPECT_LT(heights[kFrames / 4], kDropHeight - 1.0f);          // well under way after 0.6 s
    EXPECT_NEAR(heights.back(), kPropHalfHeight, kRestTolerance); // resting on the ground
    engine.reset(); // the state leaves and its world goes, after the last step was joined
}

} // namespace
