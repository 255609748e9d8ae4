#pragma once
// The drive's real world for benchmarks: the free-roam world on the built test ground, made by the
// tests' rig, with crowds of walkers spawned into it and a frame road timed phase by phase.

#include "Support/GameplayWorldRig.h"

#include "Core/math/vec3.h"

#include <cstdint>
#include <vector>

class cActorZombie;
class cGameWorldFreeRoam;

namespace benchsupport
{

/// Wall-clock seconds of one frame's phases.
struct sFramePhases
{
    double update = 0.0;      ///< The world's update: actors, zombies, camera, HUD.
    double physics = 0.0;     ///< The world's physics task's CPU time, on a worker while the frame draws.
    double physicsWall = 0.0; ///< The same task's wall time, with any wait of its thread for a core.
    double render =
        0.0; ///< The engine's road after the update: GUI, queues and drawing into the graphics layer.
    double driver = 0.0;     ///< The graphics layer's frame(), which runs the GL calls, and the GL finish.
    std::uint32_t draws = 0; ///< Draw calls the graphics layer ran in frame().
    std::uint64_t allocations = 0;

    double ownCpu() const { return update + physics + render; }
};

/// The one rig of the benchmark program, made on first use on a screen-sized back buffer: the game
/// starts once per process, so benchmarks make their worlds on it, one after another.
testsupport::GameplayWorldRig& driveRig();

/// One application frame of the rig, as the shell runs it, with each phase timed.
sFramePhases timedFrame(testsupport::GameplayWorldRig& rig, float dt);

/// `count` walkers of the test ground's template in a square of `spacing` centred on `centre`, each
/// on the ground; `virtualizable` false keeps every one live wherever the camera looks.
std::vector<cActorZombie*> spawnWalkers(cGameWorldFreeRoam& world, Tovk::vec3 centre, int count,
                                        float spacing, bool virtualizable);

/// Takes the test ground's own zombies (bosses included) and its zombie spawners out of the world,
/// live and virtual, so that the only zombies left are those a benchmark spawns; the map, its props,
/// mines and barrels stay. Returns how many actors went.
int removePlacedZombies(cGameWorldFreeRoam& world);

/// Live zombies anywhere in the world.
int liveZombies(cGameWorldFreeRoam& world);

/// The value below which `share` (0..1) of the samples lie (nearest rank); 0 for none.
double percentile(std::vector<double> samples, double share);

/// The process's peak resident memory in megabytes.
double peakMemoryMb();

} // namespace benchsupport
