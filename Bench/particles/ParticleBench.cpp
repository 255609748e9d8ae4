// One frame of a particle layer: moving, ageing and filling the quads of every particle. The cost
// per particle should stay flat as the count grows, so 40,000 particles may cost at most 4.5 times
// 10,000.
#include "particles/EmitterTestFixture.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{

using namespace MoteTest;

constexpr float kStep = 1.0f / 60.0f;

/// An immortal layer of `count` particles that move and wiggle, drawn through a recording device.
struct Effect
{
    RecordingDevice device;
    CMoteQuadBatch batch;
    std::unique_ptr<CMoteParticleEmitterPrototype> prototype = MakePrototype();
    std::unique_ptr<CMoteParticleEmitter> emitter;
    float time = 0.0f;

    explicit Effect(int count)
    {
        batch.Init(&device, 0);
        CMoteParticleLayerPrototype& layer = prototype->GetLayer(0);
        layer.m_nFlags |=
            CMoteParticleLayerPrototype::FLAG_BURST | CMoteParticleLayerPrototype::FLAG_IMMORTAL;
        layer.m_nBurstCount = count;
        layer.m_Velocity.CreateOneKey(2.0f);
        layer.m_MotionRandomness.CreateOneKey(1.0f);
        layer.m_Spin.CreateOneKey(0.5f);
        prototype->m_EmissionRange.CreateOneKey(6.283f);
        emitter = std::make_unique<CMoteParticleEmitter>(prototype.get(), &batch);
        emitter->Prepare(0.0f, kStep, 0, 0, 0, 1);
    }

    void Frame()
    {
        time += kStep;
        emitter->Move(time, kStep);
        emitter->Prepare(time, kStep, 0, 0, 0, 1);
        device.draws.clear();
        device.uploads.clear();
        device.blends.clear();
        device.textures.clear();
        benchmark::DoNotOptimize(emitter->Render());
    }
};

void ParticleStepAndFill(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Effect effect(count);
    double seconds = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        effect.Frame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_particle"] = seconds * 1e9 / (static_cast<double>(state.iterations()) * count);
}
BENCHMARK(ParticleStepAndFill)->Arg(10000)->Arg(40000)->Unit(benchmark::kMicrosecond);

/// Both sizes in turn within one run, so the ratio does not depend on the machine's load.
void ParticleGrowthRatio(benchmark::State& state)
{
    Effect small(10000);
    Effect large(40000);
    double smallSeconds = 0.0;
    double largeSeconds = 0.0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        small.Frame();
        smallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        large.Frame();
        largeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["large_over_small"] = smallSeconds > 0.0 ? largeSeconds / smallSeconds : 0.0;
    state.counters["ns_per_particle_large"] =
        largeSeconds * 1e9 / (static_cast<double>(state.iterations()) * 40000.0);
}
BENCHMARK(ParticleGrowthRatio)->Unit(benchmark::kMillisecond);

} // namespace
