#pragma once
// The one clock through which the library reads time. It follows the system's clocks, unless a
// driver (a scripted run) steps it by hand, so that the same input gives the same run.

#include <cstdint>

namespace platform
{

class PlatformClock
{
public:
    /// Nanoseconds of the monotonic clock, or of the stepped clock while it is stepped by hand.
    static int64_t monotonicNanoseconds();
    /// Seconds since 1970 (UTC); the stepped clock advances it by the same amount.
    static int64_t unixSeconds();
    /// Nanoseconds of CPU time the calling thread has used; never stepped, as no driver runs the CPU.
    static int64_t threadCpuNanoseconds();

    /// Freezes the clock; from now on only advance() moves it.
    static void startStepping();
    static void advance(int64_t nanoseconds);
    static bool isStepping();
};

} // namespace platform
