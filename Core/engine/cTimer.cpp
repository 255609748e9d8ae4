/*
 * Wraps the platform clock: wall time in whole seconds, and a monotonic nanosecond counter whose
 * differences convert to seconds and back.
 */
#include "Core/engine/cTimer.h"

#include "Platform/PlatformClock.h"

namespace Tovk
{

namespace
{
constexpr double kNanosecondsPerSecond = 1e9;
}

int cTimer::getUnixTime()
{
    return static_cast<int>(platform::PlatformClock::unixSeconds());
}

long long cTimer::getUnixDate()
{
    return static_cast<long long>(getUnixTime());
}

long long cTimer::getPC()
{
    return platform::PlatformClock::monotonicNanoseconds();
}

double cTimer::getPCDifference(long long start, long long end)
{
    return static_cast<double>(end - start) / kNanosecondsPerSecond;
}

long long cTimer::convertToPC(double seconds)
{
    // The fraction of a nanosecond is dropped: 1.5 becomes 1500000000.
    return static_cast<long long>(seconds * kNanosecondsPerSecond);
}

} // namespace Tovk
