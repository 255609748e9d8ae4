// The engine's frame road with a world whose physics steps 200 boxes falling onto a pile, while the
// main thread spends 4 ms drawing: with the task flag the step runs on a worker during the drawing,
// without it inside the world's update. Frame times, and the allocations of a frame.

#include "../../Support/AllocationCounter.h"
#include "../../Support/OffscreenContext.h"
#include "Core/engine/cGameEngine.h"
#include "Core/engine/cTimer.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShapeBox.h"
#include "Core/state/IBaseState.h"
#include "Core/world/cGameWorld.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

using namespace Tovk;

constexpr int kBoxes = 200;
constexpr int kColumns = 10;
constexpr float kFrame = 1.0f / 60.0f; ///< s of game time per frame.
constexpr double kDrawSeconds = 0.004; ///< What the main thread spends on the frame's drawing.
constexpr int kWarmUpFrames = 30;

/// Busy work standing in for the frame's drawing, so that it holds a core as drawing does.
void draw()
{
    const long long start = cTimer::getPC();
    while (cTimer::getPCDifference(start, cTimer::getPC()) < kDrawSeconds)
    {
    }
}

/// A world of boxes dropped in columns onto the ground.
class cBoxWorld : public cGameWorld
{
public:
    cBoxWorld() : cGameWorld(false, false, true)
    {
        mPhysicsWorld->createPlane();
        float size[3] = {1.0f, 1.0f, 1.0f};
        mShape.init(btTransform::getIdentity(), size, 1.0f);
        for (int i = 0; i < kBoxes; ++i)
        {
            const btVector3 place(float(i % kColumns) * 1.5f, 1.0f + float(i / kColumns) * 1.2f, 0.0f);
            mBodies.emplace_back(mPhysicsWorld->createRigidBody(
                &mShape, btTransform(btQuaternion::getIdentity(), place), 1, -1));
        }
    }
    ~cBoxWorld() override
    {
        destroy();
        mBodies.clear();
    }

private:
    BulletShapeBox mShape;
    std::vector<std::unique_ptr<BulletRigidBody>> mBodies;
};

class cBoxState : public IBaseState
{
public:
    void onEnter(const char*, const char*) override { world = std::make_unique<cBoxWorld>(); }
    void update(float dt) override { world->update(dt); }
    void onExit(const char*) override { world.reset(); }
    void onOverride(const char*) override {}
    void onResume(const char*) override {}

    std::unique_ptr<cBoxWorld> world;
};

void FrameRoadWithPhysics(benchmark::State& state)
{
    // The engine opens its audio device too: the null driver stands in for one.
    setenv("ALSOFT_DRIVERS", "null", 0);
    if (!benchsupport::makeOffscreenContext())
    {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    const int flags = int(state.range(0));
    cBoxState boxes;
    uint64_t allocations = 0;
    {
        cGameEngine engine(flags);
        engine.getStateManager().registerState("boxes", &boxes);
        auto frame = [&engine]
        {
            engine.beginFrame();
            engine.updateAndRender(kFrame);
            draw();
            bgfx::frame();
        };
        for (int i = 0; i < kWarmUpFrames; ++i)
            frame();
        const uint64_t before = AllocationCounter::count();
        for (auto _ : state)
            frame();
        allocations = AllocationCounter::count() - before;
        engine.beginFrame();
    }
    state.counters["allocs/frame"] = double(allocations) / double(state.iterations());
}
BENCHMARK(FrameRoadWithPhysics)
    ->ArgName("runTasks")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
