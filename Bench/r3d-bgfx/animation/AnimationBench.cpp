// The controller's cost per animated node: the blend of two stages on one layer against the
// snapped path that copies one baked matrix per node, over a 60-joint skeleton.

#include "Platform/bgfx/bgfx.h"
#include "r3d-bgfx/animation/AnimationController.h"
#include "r3d-bgfx/animation/AnimationResource.h"
#include "r3d-bgfx/modules/Modules.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int kJoints = 60;
constexpr uint32_t kFrames = 30;

/// A surfaceless ES 2.0 context for the renderer's services to start on.
bool makeContext()
{
    // The static result is computed once, so both benchmarks share one context and a failed
    // attempt is not repeated.
    static const bool made = []
    {
        // The last argument 0 keeps a value already set in the environment. Mesa has to see the
        // variable before the display is initialised.
        setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay)
            return false;
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr) ||
            !eglBindAPI(EGL_OPENGL_ES_API))
            return false;
        const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        return context != EGL_NO_CONTEXT && eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
    }();
    return made;
}

void put(std::vector<uint8_t>& bytes, const void* p, size_t n)
{
    const uint8_t* b = static_cast<const uint8_t*>(p);
    bytes.insert(bytes.end(), b, b + n);
}

void putU32(std::vector<uint8_t>& bytes, uint32_t v)
{
    put(bytes, &v, 4);
}

/// An animation of every joint turning and moving a little from frame to frame.
std::vector<uint8_t> skeletonAnimation(float phase)
{
    // Layout: a 4-byte tag, three 32-bit numbers, then per joint a 256-byte name, one zero byte
    // and 30 keys of 40 bytes. That makes 16 + 60 * 1457 = 87436 bytes.
    std::vector<uint8_t> bytes;
    put(bytes, "H3DA", 4);
    putU32(bytes, 3);
    putU32(bytes, kJoints);
    putU32(bytes, kFrames);
    for (int j = 0; j < kJoints; ++j)
    {
        char name[256] = {};
        std::snprintf(name, sizeof(name), "joint%d", j);
        put(bytes, name, sizeof(name));
        bytes.push_back(0);
        for (uint32_t f = 0; f < kFrames; ++f)
        {
            // Each joint runs one frame ahead of the joint before it: with phase 0, joint 2 at
            // frame 3 has the angle 0.5.
            const float angle = phase + 0.1f * float(f + uint32_t(j));
            // Four values of a unit quaternion about y, which is why the angle is halved, then a
            // position and a scale of 1. Joint 5 at frame 10 sits at (5, 1, 0).
            const float key[10] = {
                0, std::sin(angle * 0.5f), 0, std::cos(angle * 0.5f), float(j), 0.1f * float(f), 0, 1, 1, 1};
            put(bytes, key, sizeof(key));
        }
    }
    return bytes;
}

// The smallest node the controller can drive. The matrix is handed out by reference, so a pose
// written through it lands in the joint; the parent pointer does not own.
class Joint : public r3dBgfx::IAnimatableNode
{
public:
    Joint(std::string name, Joint* parent) : mName(std::move(name)), mParent(parent) {}
    const std::string& getANName() override { return mName; }
    r3dBgfx::IAnimatableNode* getANParent() override { return mParent; }
    r3dBgfx::Matrix4f& getANRelTransRef() override { return mTransform; }

private:
    std::string mName;
    Joint* mParent;
    r3dBgfx::Matrix4f mTransform;
};

void animateSkeleton(benchmark::State& state, bool blended)
{
    // The order matters: bgfx needs a current GL context, and the modules start on top of bgfx.
    if (!makeContext() || !bgfx::init() || !r3dBgfx::Modules::init(nullptr))
    {
        state.SkipWithError("no renderer");
        return;
    }
    {
        // Both runs use the same settings; they differ in the second stage and in the argument of
        // animate(). Everything built in this block is destroyed before the modules are released
        // below.
        r3dBgfx::Modules::config().TimeStatistics = false;
        r3dBgfx::Modules::config().SnapAnimation = true;
        r3dBgfx::AnimationResource walk("walk", 0), run("run", 0);
        const std::vector<uint8_t> walkBytes = skeletonAnimation(0.0f), runBytes = skeletonAnimation(1.0f);
        walk.load(reinterpret_cast<const char*>(walkBytes.data()), int(walkBytes.size()));
        run.load(reinterpret_cast<const char*>(runBytes.data()), int(runBytes.size()));
        // Growing the vector moves the pointers but not the joints, so the parent pointers stay
        // valid. The joints form one chain 60 deep, and their names must equal those written by
        // skeletonAnimation().
        std::vector<std::unique_ptr<Joint>> joints;
        for (int j = 0; j < kJoints; ++j)
            joints.push_back(std::make_unique<Joint>("joint" + std::to_string(j),
                                                     j ? joints[size_t(j - 1)].get() : nullptr));
        r3dBgfx::AnimationController controller;
        for (auto& joint : joints)
            controller.registerNode(joint.get());
        controller.setupAnimStage(0, &walk, 0, "", false);
        if (blended)
            controller.setupAnimStage(1, &run, 0, "", false);
        float time = 0.0f;
        for (auto _ : state)
        {
            // The uneven step makes the time fall between whole frames. The first pass asks for
            // 0.37 on stage 0 and 0.481 on stage 1, with weights that add up to 1.
            time += 0.37f;
            controller.setAnimParams(0, time, 0.6f);
            if (blended)
                controller.setAnimParams(1, time * 1.3f, 0.4f);
            benchmark::DoNotOptimize(controller.animate(!blended));
        }
        // Rate and invert together give seconds per node: 1000 iterations in 6 ms are 60000 nodes,
        // so 1e-7 s, which is 100 ns.
        state.counters["ns per node"] = benchmark::Counter(
            double(state.iterations()) * kJoints, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    r3dBgfx::Modules::release();
    bgfx::shutdown();
}

void AnimateTwoStagesBlended(benchmark::State& state)
{
    animateSkeleton(state, true);
}

void AnimateOneStageSnapped(benchmark::State& state)
{
    animateSkeleton(state, false);
}

} // namespace

BENCHMARK(AnimateTwoStagesBlended);
BENCHMARK(AnimateOneStageSnapped);
