// A frame's rewrite of the two dynamic effect meshes: the lightning ribbons at their full load of 24
// lines in 100 quads, and the tyre marks of a four-wheeled vehicle driving a wavy line. Both only
// rewrite mapped vertex data in place, so a frame must make no allocation.

#include "../../Support/AllocationCounter.h"
#include "../../Support/OffscreenContext.h"
#include "Game/World/Effects/cSkidmarkRenderer.h"
#include "Game/World/Effects/cTeslaRenderer.h"
#include "Platform/bgfx/bgfx.h"
#include "r3d-bgfx/r3d.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{

constexpr int kTargetSize = 64;

// The context has to exist before bgfx::init, and the short circuit keeps that order. On false
// r3dInit has not run, so the caller must return without calling stopRenderer.
bool startRenderer(benchmark::State& state)
{
    if (!benchsupport::makeOffscreenContext() || !bgfx::init())
    {
        state.SkipWithError("no GL ES 2.0 context");
        return false;
    }
    bgfx::reset(kTargetSize, kTargetSize);
    r3dInit(nullptr);
    return true;
}

// Shuts down in the reverse order of startRenderer: r3d goes first, while bgfx is still up.
void stopRenderer()
{
    r3dRelease();
    bgfx::shutdown();
}

void TeslaFrame(benchmark::State& state)
{
    if (!startRenderer(state))
        return;
    {
        // The inner block destroys the effect renderer before stopRenderer takes r3d and bgfx down
        // beneath it.
        cTeslaRenderer tesla(100);
        const Tovk::vec3 camera(0.0f, 3.0f, -20.0f);
        auto frame = [&]
        {
            tesla.beginUpdate(1.0f / 60.0f, camera);
            for (int line = 0; line < 25; ++line)
                tesla.addLine(Tovk::vec3(float(line), 0.0f, 0.0f),
                              Tovk::vec3(float(line) + 1.0f, 6.0f, 2.0f));
            tesla.endUpdate();
        };
        // One frame runs before the counter is read, so allocations of the first use stay out of
        // allocs/frame.
        frame();
        const std::uint64_t before = AllocationCounter::count();
        for (auto _ : state)
            frame();
        state.counters["allocs/frame"] =
            double(AllocationCounter::count() - before) / double(state.iterations());
        state.counters["quads"] = double(tesla.getQuadCount());
    }
    stopRenderer();
}
BENCHMARK(TeslaFrame)->Unit(benchmark::kMicrosecond);

void SkidmarkFrame(benchmark::State& state)
{
    if (!startRenderer(state))
        return;
    {
        // Scoped like the tesla renderer, so that it is gone before stopRenderer.
        cSkidmarkRenderer skid(4, 100, 0.2f, 2.0f);
        float z = 0.0f;
        auto frame = [&]
        {
            // z is kept between frames and iterations, so the vehicle drives on without a jump
            // back. At 0.5 a frame the sine repeats after about 126 units, or some 251 frames.
            z += 0.5f;
            const float x = 3.0f * std::sin(z * 0.05f);
            // The remainder picks the side and the quotient the axle: wheel 3 lies 1.6 across and
            // 2.5 along from wheel 0.
            for (int wheel = 0; wheel < 4; ++wheel)
                skid.updateWheelPos(
                    wheel, Tovk::vec3(x + float(wheel % 2) * 1.6f, 0.15f, z + float(wheel / 2) * 2.5f),
                    Tovk::vec3(), 0);
            // Ends the frame once, after all four wheels have been moved.
            skid.endUpdate();
        };
        frame();
        const std::uint64_t before = AllocationCounter::count();
        for (auto _ : state)
            frame();
        state.counters["allocs/frame"] =
            double(AllocationCounter::count() - before) / double(state.iterations());
    }
    stopRenderer();
}
BENCHMARK(SkidmarkFrame)->Unit(benchmark::kMicrosecond);

} // namespace
