// How the drive's frame grows with a crowd: 100 and 400 walkers spawned into the real free-roam world
// on the test ground (whose own zombies, bosses and zombie spawners are taken out), in a square at one
// spacing ahead of the car and beyond its sight, so that they idle, wander and push each other apart as a
// pack does until it sees the car. Four times the walkers cover four times the ground. The figure is the
// world's update per frame ("update_us", the benchmark's time); "physics_us" is the world's physics task
// beside it. The 400 crowd's update should cost at most five times the 100 crowd's; compare the two of one
// run.

#include "../../Support/DriveWorld.h"

#include "Core/world/eActorWorldState.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr float kSpacing = 1.5f;  ///< World units between neighbours of the square.
constexpr float kAhead = 90.0f;   ///< From the start to the square's middle, beyond the walkers' sight.
constexpr int kWarmUpFrames = 60; ///< Shaders, models and the walkers' first steps.
constexpr int kFrames = 600;
constexpr float kFrame = 1.0f / 60.0f;

void ZombieCrowdScaling(benchmark::State& state)
{
    const int count = int(state.range(0));
    testsupport::GameplayWorldRig& rig = benchsupport::driveRig();
    cGameWorldFreeRoam& world = rig.makeWorld();
    benchsupport::removePlacedZombies(world);
    world.onLoadingFinished();
    world.setPlayState(ePlayState::Running);
    const Tovk::vec3 start = world.getStartPosition();
    const auto crowd =
        benchsupport::spawnWalkers(world, start + Tovk::vec3(0.0f, 0.0f, kAhead), count, kSpacing, false);
    if (int(crowd.size()) != count)
    {
        state.SkipWithError("the walkers could not be spawned");
        rig.deleteWorld();
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i)
        benchsupport::timedFrame(rig, kFrame);

    double physics = 0.0;
    std::uint64_t allocations = 0;
    for (auto _ : state)
    {
        const benchsupport::sFramePhases phases = benchsupport::timedFrame(rig, kFrame);
        state.SetIterationTime(phases.update);
        physics += phases.physics;
        allocations += phases.allocations;
    }
    int live = 0;
    for (const auto& actor : world.getActors())
        live += Tovk::dyn_cast<cActorZombie>(actor.get()) &&
                actor->getWorldState() == Tovk::eActorWorldState::InWorld;
    const double frames = double(state.iterations());
    state.counters["physics_us"] = physics / frames * 1e6;
    state.counters["allocs/frame"] = double(allocations) / frames;
    state.counters["live_zombies"] = live;
    rig.deleteWorld();
}
BENCHMARK(ZombieCrowdScaling)
    ->Arg(0)
    ->Arg(100)
    ->Arg(400)
    ->Iterations(kFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
