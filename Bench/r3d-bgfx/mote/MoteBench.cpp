// One frame of particle effects: every node of the game's smoke advanced by 1/50 s and drawn
// through one camera. The smoke keeps about 80 puffs alive per node; the counters give the
// particles and draws per frame and the allocations of a steady frame.

#include "../../Support/AllocationCounter.h"
#include "../../Support/OffscreenContext.h"
#include "Platform/bgfx/bgfx.h"
#include "r3d-bgfx/modules/StatManager.h"
#include "r3d-bgfx/mote/ExtMote.h"
#include "r3d-bgfx/r3d.h"
#include "r3d-bgfx/renderer/Renderer.h"
#include "r3d-bgfx/scene/CameraNode.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
constexpr int kTargetSize = 128;
constexpr float kFrame = 0.02f;

/// A surfaceless ES 2.0 context; the camera draws into a texture of its own.
bool makeContext()
{
    return benchsupport::makeOffscreenContext();
}

/// A file of the game's content, found from this source's place in the tree.
std::string content(const std::string& relative)
{
    const std::filesystem::path root = std::filesystem::path(__FILE__).parent_path() / "../../../Content";
    std::ifstream in(root / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int load(int type, const char* name, const std::string& bytes)
{
    const int handle = r3dAddResource(type, name, 0);
    r3dLoadResource(handle, bytes.data(), int(bytes.size()));
    return handle;
}

void DrawSmoke(benchmark::State& state)
{
    if (!makeContext() || !bgfx::init())
    {
        state.SkipWithError("no GL ES 2.0 context");
        return;
    }
    bgfx::reset(kTargetSize, kTargetSize);
    r3dInit(nullptr);
    load(6, "particle.shader", content("r3d/engine/r3d-bgfx/shaders/particle.shader"));
    const int material =
        load(4, "particle.material", content("r3d/engine/r3d-bgfx/materials/particle.material"));
    const int smoke = load(101, "particles/smoke.mote", content("particles/smoke.mote"));
    const std::string pipelineText =
        "View v { Clear { depth = true color = true } DrawRenderable { context = AMBIENT } }";
    const int pipeline = load(8, "bench.pipeline", pipelineText);
    const int camera = r3dAddCameraNode(1, "camera", pipeline);
    const int target = r3dCreateTexture("target", kTargetSize, kTargetSize, 1, 1, 0x20 | 0x200, nullptr);
    r3dSetNodeParamI(camera, r3dBgfx::CameraNodeParams::OutTexResI, target);
    r3dSetNodeParamI(camera, r3dBgfx::CameraNodeParams::ViewportWidthI, kTargetSize);
    r3dSetNodeParamI(camera, r3dBgfx::CameraNodeParams::ViewportHeightI, kTargetSize);
    r3dSetupCameraView(camera, 60.0f, 1.0f, 0.5f, 200.0f);
    r3dSetNodeTransform(camera, 0, 2, 20, 0, 0, 0, 1, 1, 1);

    const int count = int(state.range(0));
    std::vector<int> nodes;
    for (int i = 0; i < count; ++i)
    {
        nodes.push_back(r3dextAddMoteNode(1, "smoke", smoke, "", material));
        r3dSetNodeTransform(nodes.back(), -8.0f + 16.0f * float(i % 4) / 3.0f, 0.0f, -2.0f * float(i / 4), 0,
                            0, 0, 1, 1, 1);
    }
    const auto frame = [&]
    {
        for (int node : nodes)
            r3dextUpdateMote(node, kFrame);
        r3dRender(camera);
        r3dFinalizeFrame();
        bgfx::frame();
    };
    // Two seconds fill every effect up to its steady number of puffs.
    for (int warm = 0; warm < 100; ++warm)
        frame();

    r3dGetStat(r3dBgfx::EngineStats::BatchCount, true);
    r3dGetStat(r3dBgfx::EngineStats::TriangleCount, true);
    const uint64_t before = AllocationCounter::count();
    for (auto _ : state)
        frame();
    const uint64_t allocations = AllocationCounter::count() - before;
    const double frames = double(state.iterations());
    state.counters["allocations/frame"] = double(allocations) / frames;
    state.counters["draws/frame"] = double(r3dGetStat(r3dBgfx::EngineStats::BatchCount, true)) / frames;
    state.counters["particles/frame"] =
        double(r3dGetStat(r3dBgfx::EngineStats::TriangleCount, true)) / 2.0 / frames;
    r3dRelease();
    bgfx::shutdown();
}
BENCHMARK(DrawSmoke)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

} // namespace
