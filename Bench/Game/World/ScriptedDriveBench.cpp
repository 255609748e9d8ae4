// A scripted drive over the test ground with 100 walkers around the car: the real free-roam world on
// a screen-sized back buffer, the car driven through the world's keys (full throttle, a turn left
// and a turn right in every eight seconds) at a fixed 1/60 s. The scene is the whole test ground with
// its terrain, pines, props, pickups, mines and barrels, but without the zombies, bosses and zombie
// spawners the map places, so that the only zombies are the bench's walkers. The car outruns walkers
// and kills them, so twice a second, between frames, the crowd within 45 units is topped up to 100
// with new walkers 20 to 40 units around the car, as the map's spawners would; walkers left behind
// may turn virtual. Per frame it measures the world's update, the physics task, the render submission
// (the engine's road into the graphics layer) and the GL driver (the graphics layer's frame() up to a
// finished GL), the draw calls, the allocations and the peak memory. The benchmark's time is our own
// CPU time, the driver's left out: the main thread's CPU time in the update and the render
// submission, and the physics worker's CPU time in the physics task (its wall time, which also holds
// any wait of the worker for a core, is "physics_wall_ms"). Its median should stay within 2 ms and its 99th
// percentile within 4 ms ("own_ms"), with at most 300 draw calls a frame. "crowd_p50" is the median
// crowd within 45 units before each top-up, in the world or virtual, "zombies_p50" the median of
// live zombies in the world anywhere.

#include "../../Support/DriveWorld.h"

#include "Core/gui/manager/sGuiEvent.h"
#include "Core/world/eActorWorldState.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace
{

using testsupport::GameplayWorldRig;

constexpr int kLeftKey = 291;
constexpr int kRightKey = 292;
constexpr int kUpKey = 293;
constexpr int kDownKey = 294;

constexpr int kZombies = 100;
constexpr float kCrowdSpacing = 3.0f; ///< A square of 30 units with the car in its middle.
constexpr float kNear = 45.0f;        ///< Walkers within this distance of the car count as its crowd.
constexpr float kTopUpNearest = 20.0f;
constexpr float kTopUpFarthest = 40.0f;
constexpr int kTopUpPeriod = 30;  ///< Frames.
constexpr int kIntroFrames = 900; ///< At most, until a key has ended the intro.
constexpr int kWarmUpFrames = 60;
constexpr int kFrames = 1800;      ///< 30 s of driving.
constexpr int kScriptPeriod = 480; ///< Frames of one round of the script.
constexpr float kFrame = 1.0f / 60.0f;

void key(cGameWorldFreeRoam& world, int type, int code)
{
    Tovk::sGuiEvent event;
    event.type = type;
    event.setInt(0, code);
    world.eventHandler(nullptr, event);
}

/// Full throttle throughout; left from 2 s to 3 s and right from 6 s to 7 s of every round.
void script(cGameWorldFreeRoam& world, int frame)
{
    if (frame == 0)
        key(world, Tovk::eGuiEventType::KeyDown, kUpKey);
    const int at = frame % kScriptPeriod;
    if (at == 120)
        key(world, Tovk::eGuiEventType::KeyDown, kLeftKey);
    if (at == 180)
        key(world, Tovk::eGuiEventType::KeyUp, kLeftKey);
    if (at == 360)
        key(world, Tovk::eGuiEventType::KeyDown, kRightKey);
    if (at == 420)
        key(world, Tovk::eGuiEventType::KeyUp, kRightKey);
}

/// Walkers within kNear of the car that still stand, in the world or virtual: a walker topped up
/// behind the camera turns virtual at once, and counting only those in the world would top the
/// crowd up again and again until hundreds came back at the camera's next turn.
int crowdNear(cGameWorldFreeRoam& world, Tovk::vec3 car)
{
    const auto near = [car](Tovk::vec3 at)
    {
        const Tovk::vec3 d = at - car;
        return d.x * d.x + d.z * d.z < kNear * kNear;
    };
    int crowd = 0;
    for (const auto& actor : world.getActors())
    {
        auto* zombie = Tovk::dyn_cast<cActorZombie>(actor.get());
        if (zombie && actor->getWorldState() == Tovk::eActorWorldState::InWorld && zombie->getHealth() >= 1)
            crowd += near(zombie->getPosition()) ? 1 : 0;
    }
    for (const sVirtualActor& entry : world.getVirtualActors())
    {
        auto* zombie = entry.mActive ? Tovk::dyn_cast<cActorZombie>(entry.mActor.get()) : nullptr;
        if (zombie && zombie->getHealth() >= 1)
            crowd += near(entry.mPosition) ? 1 : 0;
    }
    return crowd;
}

void topUpCrowd(cGameWorldFreeRoam& world, Tovk::vec3 car, std::mt19937& random)
{
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    std::uniform_real_distribution<float> distance(kTopUpNearest, kTopUpFarthest);
    for (int missing = kZombies - crowdNear(world, car); missing > 0; --missing)
    {
        const float a = angle(random);
        const float r = distance(random);
        benchsupport::spawnWalkers(world, car + Tovk::vec3(r * std::sin(a), 0.0f, r * std::cos(a)), 1, 0.0f,
                                   true);
    }
}

void ScriptedDrive(benchmark::State& state)
{
    GameplayWorldRig& rig = benchsupport::driveRig();
    cGameWorldFreeRoam& world = rig.makeWorld();
    benchsupport::removePlacedZombies(world);
    world.onLoadingFinished();
    benchsupport::timedFrame(rig, kFrame);
    key(world, Tovk::eGuiEventType::KeyDown, kDownKey);
    for (int i = 0; i < kIntroFrames && world.getPlayState() != ePlayState::Running; ++i)
        benchsupport::timedFrame(rig, kFrame);
    key(world, Tovk::eGuiEventType::KeyUp, kDownKey);
    if (world.getPlayState() != ePlayState::Running)
    {
        state.SkipWithError("the intro did not end");
        rig.deleteWorld();
        return;
    }
    const Tovk::vec3 start = world.getStartPosition();
    benchsupport::spawnWalkers(world, start, kZombies, kCrowdSpacing, true);
    for (int i = 0; i < kWarmUpFrames; ++i)
        benchsupport::timedFrame(rig, kFrame);

    std::vector<double> update, physics, physicsWall, render, driver, own, draws, allocations, crowd, zombies;
    std::mt19937 random(4);
    int frame = 0;
    for (auto _ : state)
    {
        if (frame % kTopUpPeriod == 0)
        {
            const Tovk::vec3 car = world.getPlayerVehicle(0)->getPosition();
            crowd.push_back(double(crowdNear(world, car)));
            zombies.push_back(double(benchsupport::liveZombies(world)));
            topUpCrowd(world, car, random);
        }
        script(world, frame++);
        const benchsupport::sFramePhases phases = benchsupport::timedFrame(rig, kFrame);
        state.SetIterationTime(phases.ownCpu());
        update.push_back(phases.update * 1e3);
        physics.push_back(phases.physics * 1e3);
        physicsWall.push_back(phases.physicsWall * 1e3);
        render.push_back(phases.render * 1e3);
        driver.push_back(phases.driver * 1e3);
        own.push_back(phases.ownCpu() * 1e3);
        draws.push_back(double(phases.draws));
        allocations.push_back(double(phases.allocations));
    }
    key(world, Tovk::eGuiEventType::KeyUp, kUpKey);
    rig.deleteWorld();

    const auto report = [&](const char* name, const std::vector<double>& samples)
    {
        state.counters[std::string(name) + "_p50"] = benchsupport::percentile(samples, 0.5);
        state.counters[std::string(name) + "_p99"] = benchsupport::percentile(samples, 0.99);
    };
    report("update_ms", update);
    report("physics_ms", physics);
    report("physics_wall_ms", physicsWall);
    report("render_ms", render);
    report("driver_ms", driver);
    report("own_ms", own);
    report("draws", draws);
    report("allocs", allocations);
    state.counters["draws_max"] = *std::max_element(draws.begin(), draws.end());
    state.counters["own_ms_max"] = *std::max_element(own.begin(), own.end());
    state.counters["peak_mb"] = benchsupport::peakMemoryMb();
    // How many of the 100 were still around the car each half second, before the top-up.
    state.counters["crowd_p50"] = benchsupport::percentile(crowd, 0.5);
    state.counters["zombies_p50"] = benchsupport::percentile(zombies, 0.5);
}
BENCHMARK(ScriptedDrive)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
