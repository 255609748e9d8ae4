// The frame profiler on the paths that run every frame: a node's begin and end, and the director's
// ProfileNextFrame, which clears all 128 node entries of the next record of the ring. Times and allocations
// per call.

#include "../../Support/AllocationCounter.h"
#include "Core/engine/Profiler.h"
#include "Core/engine/cTimer.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace
{

using namespace Tovk;

void ProfileBeginEnd(benchmark::State& state)
{
    cTimer timer;
    const int node = ProfileNodeID("bench.beginEnd");
    const std::uint64_t before = AllocationCounter::count();
    for (auto _ : state)
    {
        ProfileBegin(node);
        ProfileEnd(node);
    }
    state.counters["allocs/pair"] = double(AllocationCounter::count() - before) / double(state.iterations());
}
BENCHMARK(ProfileBeginEnd);

void ProfileNextFrameClearsARecord(benchmark::State& state)
{
    cTimer timer;
    ProfileNextFrame();
    const std::uint64_t before = AllocationCounter::count();
    for (auto _ : state)
        ProfileNextFrame();
    state.counters["allocs/frame"] = double(AllocationCounter::count() - before) / double(state.iterations());
}
BENCHMARK(ProfileNextFrameClearsARecord);

} // namespace
