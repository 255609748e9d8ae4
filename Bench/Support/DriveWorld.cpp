/*
 * Runs the real free-roam world for benchmarks and measures it frame by frame. driveRig builds the
 * window-sized surface and the game once, and the benchmarks then create and delete worlds on that
 * rig. The usual order is to clear the placed zombies, spawn a crowd and call timedFrame
 * repeatedly, collecting its phases for percentile. Main-thread and worker phases are CPU time,
 * while the driver phase is wall time.
 */
#include "DriveWorld.h"

#include "AllocationCounter.h"

#include "Core/engine/cGameEngine.h"
#include "Core/world/eActorWorldState.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Actors/Zombies/cActorZombieSpawnerArea.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Platform/bgfx/Context.h"
#include "Platform/bgfx/bgfx.h"
#include "Support/GlContext.h"
#include "Support/ScreenSurface.h"

#include <GLES2/gl2.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace benchsupport
{
namespace
{
using Clock = std::chrono::steady_clock;

constexpr const char* kWalkerTemplate = "ZombieWalker";

double since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// The calling thread's own CPU seconds: time the machine gives other work is not counted.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}
} // namespace

// The statics are built in this order on the first call and destroyed in reverse, so the rig goes
// before the surface it draws on.
testsupport::GameplayWorldRig& driveRig()
{
    // The surface takes over the current context, so that context must stand before it; made after
    // it, the context would draw into its own small window instead of a screen-sized back buffer.
    testsupport::GlContext::get();
    static testsupport::ScreenSurface screen;
    static testsupport::GameplayWorldRig rig("bench-drive");
    // A static initialiser makes the resize happen once, after the rig exists; later calls leave
    // the back buffer as it is.
    static const bool sized = []
    {
        bgfx::reset(testsupport::GameplayWorldRig::kWindowWidth,
                    testsupport::GameplayWorldRig::kWindowHeight);
        return true;
    }();
    (void)sized;
    return rig;
}

// Without a world the update is skipped and the physics times stay 0, but the engine and the
// graphics layer still run. The allocation count spans the whole frame and all threads, including
// beginFrame and the join, which no timed phase covers.
sFramePhases timedFrame(testsupport::GameplayWorldRig& rig, float dt)
{
    sFramePhases phases;
    const std::uint64_t allocationsBefore = AllocationCounter::count();
    Tovk::cGameEngine& engine = *rig.engine;
    engine.beginFrame();
    double cpu = threadSeconds();
    if (cGameWorldFreeRoam* world = rig.world())
        world->update(dt);
    phases.update = threadSeconds() - cpu;

    cpu = threadSeconds();
    engine.updateAndRender(dt);
    phases.render = threadSeconds() - cpu;
    // The physics task ran beside the drawing; it is joined here, as the next frame's start would.
    engine.joinBackgroundTasks();
    // Read only after the join, when the worker has finished this frame's task and its times are
    // complete.
    if (cGameWorldFreeRoam* world = rig.world())
    {
        phases.physics = world->getPhysicsTaskCpuSeconds();
        phases.physicsWall = world->getPhysicsTaskSeconds();
    }

    // Wall time is used here because glFinish can sleep while GL works, and the thread's CPU clock
    // would miss that.
    const Clock::time_point start = Clock::now();
    bgfx::frame();
    glFinish();
    phases.driver = since(start);
    if (const bgfx::Context* context = bgfx::Context::get())
        phases.draws = context->frameDraws();
    phases.allocations = AllocationCounter::count() - allocationsBefore;
    return phases;
}

// Fills a square grid row by row. For 100 walkers at spacing 3, side is 10 and half is 13.5, so
// they stand from -13.5 to +13.5 around the centre. A count of 5 gives side 3, with rows of three
// and two. With a count of 0 the loop never runs, so side 0 is never a divisor. The height of the
// centre is ignored.
std::vector<cActorZombie*> spawnWalkers(cGameWorldFreeRoam& world, Tovk::vec3 centre, int count,
                                        float spacing, bool virtualizable)
{
    std::vector<cActorZombie*> crowd;
    const int side = int(std::ceil(std::sqrt(double(count))));
    const float half = 0.5f * spacing * float(side - 1);
    for (int i = 0; i < count; ++i)
    {
        const float x = centre.x - half + spacing * float(i % side);
        const float z = centre.z - half + spacing * float(i / side);
        Tovk::cActor* actor =
            world.spawnActorByTemplate(kWalkerTemplate, Tovk::vec3(x, world.getGroundHeight(x, z), z));
        // Only actors that are zombies enter the result, so it can be shorter than count.
        if (auto* zombie = Tovk::dyn_cast<cActorZombie>(actor))
        {
            zombie->setVirtualizationEnabled(virtualizable);
            crowd.push_back(zombie);
        }
    }
    return crowd;
}

int removePlacedZombies(cGameWorldFreeRoam& world)
{
    const auto placed = [](Tovk::cActor* actor)
    { return Tovk::dyn_cast<cActorZombie>(actor) || Tovk::dyn_cast<cActorZombieSpawnerArea>(actor); };
    // Collected first: releasing a virtual entry drops the last reference to its actor.
    std::vector<Tovk::cActor*> live;
    std::vector<Tovk::cActor*> virtualOnes;
    // Actors already released may still be in the list; skipping them keeps them from being
    // released and counted twice.
    for (const auto& actor : world.getActors())
        if (actor->getWorldState() != Tovk::eActorWorldState::Released && placed(actor.get()))
            live.push_back(actor.get());
    for (const sVirtualActor& entry : world.getVirtualActors())
        if (entry.mActive && entry.mActor && placed(entry.mActor.get()))
            virtualOnes.push_back(entry.mActor.get());
    for (Tovk::cActor* actor : live)
        world.releaseActor(actor);
    for (Tovk::cActor* actor : virtualOnes)
        world.releaseVirtualActor(actor);
    // Uses only the sizes, as the collected pointers may no longer be valid after the releases.
    return int(live.size() + virtualOnes.size());
}

// Leaves out virtual zombies and those whose health has dropped below 1 but which are still in the
// world.
int liveZombies(cGameWorldFreeRoam& world)
{
    int count = 0;
    for (const auto& actor : world.getActors())
    {
        const auto* zombie = Tovk::dyn_cast<cActorZombie>(actor.get());
        count +=
            zombie && actor->getWorldState() == Tovk::eActorWorldState::InWorld && zombie->getHealth() >= 1;
    }
    return count;
}

double percentile(std::vector<double> samples, double share)
{
    if (samples.empty())
        return 0.0;
    std::sort(samples.begin(), samples.end());
    const double rank = std::ceil(share * double(samples.size()));
    const size_t index = size_t(std::clamp(rank, 1.0, double(samples.size()))) - 1;
    return samples[index];
}

// A high-water mark that never falls, so it includes whatever ran earlier in the same process.
double peakMemoryMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

} // namespace benchsupport
