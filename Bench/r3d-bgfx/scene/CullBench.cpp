// One culling pass of the visibility scene: n renderables spread over a grid, three frustums (a
// camera and two parented shadow cascades). The pass is linear in the items; the counter checks
// that a steady pass allocates nothing once the visible list has grown.

#include "../../Support/AllocationCounter.h"
#include "r3d-bgfx/scene/Scene.h"
#include "r3d-bgfx/scene/SceneNode.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

std::vector<r3dBgfx::Plane> boxPlanes(float lo, float hi)
{
    using r3dBgfx::Plane;
    return {Plane(-1, 0, 0, lo), Plane(1, 0, 0, -hi), Plane(0, -1, 0, lo),
            Plane(0, 1, 0, -hi), Plane(0, 0, -1, lo), Plane(0, 0, 1, -hi)};
}

void Cull(benchmark::State& state)
{
    const int count = int(state.range(0));
    r3dBgfx::Scene scene;
    r3dBgfx::SceneNode node(2);
    for (int i = 0; i < count; ++i)
    {
        const int handle = scene.addRenderableNode(&node, nullptr, 2, 1);
        // Spread over the same 100 x 100 square whatever the count, so that the share of visible
        // items stays the same.
        const float x = float((i * 37) % 100) - 50.0f;
        const float z = float((i * 7919 / 100) % 100) - 50.0f;
        scene.updateRenderableNode(handle, r3dBgfx::BoundingBox({x, 0, z}, {x + 0.5f, 1, z + 0.5f}));
    }
    r3dBgfx::sFrustumList frustums;
    frustums.add(boxPlanes(-25, 25).data(), 1, -1);
    frustums.add(boxPlanes(-10, 10).data(), 1, 0);
    frustums.add(boxPlanes(-40, 0).data(), 1, 0);

    scene.collectRenderables(frustums, nullptr);
    const uint64_t before = AllocationCounter::count();
    for (auto _ : state)
    {
        scene.collectRenderables(frustums, nullptr);
        benchmark::DoNotOptimize(scene.getVisibleRenderables().data());
    }
    state.counters["allocations"] = double(AllocationCounter::count() - before);
    state.counters["visible"] = double(scene.getVisibleRenderables().size());
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}
BENCHMARK(Cull)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
