/*
 * Answers time queries from the system's clocks until stepping starts, and from then on from
 * atomics that only advancing moves. CPU time bypasses the stepped state.
 */
#include "Platform/PlatformClock.h"

#include <atomic>
#include <ctime>

namespace platform
{
namespace
{
std::atomic<bool> gStepping{false};
std::atomic<int64_t> gSteppedMonotonic{0};
std::atomic<int64_t> gSteppedUnixOffset{0}; ///< Seconds from the stepped monotonic clock to Unix time.

int64_t systemClock(clockid_t id)
{
    timespec now{};
    clock_gettime(id, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}
} // namespace

int64_t PlatformClock::monotonicNanoseconds()
{
    if (gStepping.load(std::memory_order_acquire))
        return gSteppedMonotonic.load(std::memory_order_acquire);
    return systemClock(CLOCK_MONOTONIC);
}

int64_t PlatformClock::unixSeconds()
{
    if (gStepping.load(std::memory_order_acquire))
        return gSteppedUnixOffset.load() + gSteppedMonotonic.load() / 1000000000LL;
    return systemClock(CLOCK_REALTIME) / 1000000000LL;
}

int64_t PlatformClock::threadCpuNanoseconds()
{
    return systemClock(CLOCK_THREAD_CPUTIME_ID);
}

void PlatformClock::startStepping()
{
    int64_t monotonic = systemClock(CLOCK_MONOTONIC);
    gSteppedMonotonic.store(monotonic);
    // Both terms are cut to whole seconds. With monotonic 5.9 s and Unix time 1000 the offset is
    // 995, so an advance of 0.1 s makes unixSeconds() return 1001.
    gSteppedUnixOffset.store(systemClock(CLOCK_REALTIME) / 1000000000LL - monotonic / 1000000000LL);
    // Stored last, with release order: a reader that sees the flag also sees the two values stored
    // above.
    gStepping.store(true, std::memory_order_release);
}

void PlatformClock::advance(int64_t nanoseconds)
{
    gSteppedMonotonic.fetch_add(nanoseconds, std::memory_order_acq_rel);
}

bool PlatformClock::isStepping()
{
    return gStepping.load(std::memory_order_acquire);
}

} // namespace platform
