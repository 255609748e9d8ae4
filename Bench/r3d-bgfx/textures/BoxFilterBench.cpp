// The mip chain an image file gets when it loads: every level below a 1024 x 1024 image built by
// the box filter, for RGBA8 and for one-channel images. Bytes per second count the base level
// read, so the figure compares with the image decoder's own throughput.

#include "r3d-bgfx/textures/BoxFilter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{

constexpr uint32_t kSide = 1024;
constexpr uint32_t kLevels = 11;

void MipChain(benchmark::State& state)
{
    const uint32_t channels = uint32_t(state.range(0));
    const size_t base = size_t(kSide) * kSide * channels;
    // The whole chain takes less than 4 / 3 of the base level.
    std::vector<uint8_t> chain(base * 4 / 3 + 16);
    uint32_t seed = 5;
    for (size_t i = 0; i < base; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        chain[i] = uint8_t(seed >> 24);
    }
    for (auto _ : state)
    {
        size_t written =
            r3dBgfx::BoxFilter::buildChain(chain.data(), chain.size(), kSide, kSide, channels, kLevels);
        benchmark::DoNotOptimize(written);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(base));
}

BENCHMARK(MipChain)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
