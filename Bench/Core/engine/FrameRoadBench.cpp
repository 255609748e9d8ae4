// The engine's frame road with a world whose physics steps 200 boxes falling onto a pile, while the
// main thread spends 4 ms drawing: with the task flag the step runs on a worker during the drawing,
// without it inside the world's update. Frame times, and the allocations of a frame.

#include "../../Support/AllocationCounter.h"
#include "Core/engine/cGameEngine.h"
#include "Core/engine/cTimer.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShapeBox.h"
#include "Core/state/IBaseState.h"
#include "Core/world/cGameWorld.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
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

/// A surfaceless GL ES 2.0 context, current on this thread.
bool makeContext()
{
    static bool made = false;
    if (made)
        return true;
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = getPlatformDisplay
                             ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                             : eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return false;
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count == 0)
        return false;
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    made = context != EGL_NO_CONTEXT && eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
    return made;
}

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
    if (!makeContext())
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
