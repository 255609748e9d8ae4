/*
 * Accumulates running time in seconds from a nanosecond clock, moving the open span into the total
 * at each stop or read.
 */
#include "r3d-bgfx/modules/Timer.h"

#include "Platform/PlatformClock.h"

namespace r3dBgfx
{

void Timer::setEnabled(bool enabled)
{
    // Starting a running timer does nothing, so the span already open is not lost.
    if (enabled && !_enabled)
    {
        _startTime = platform::PlatformClock::monotonicNanoseconds();
        _enabled = true;
    }
    else if (!enabled && _enabled)
    {
        _elapsedTime += static_cast<double>(platform::PlatformClock::monotonicNanoseconds() - _startTime) /
                        kTicksPerSecond;
        _enabled = false;
    }
}

void Timer::reset()
{
    _elapsedTime = 0.0;
    if (_enabled)
        _startTime = platform::PlatformClock::monotonicNanoseconds();
}

float Timer::getElapsedTimeMS()
{
    if (_enabled)
    {
        const int64_t now = platform::PlatformClock::monotonicNanoseconds();
        _elapsedTime += static_cast<double>(now - _startTime) / kTicksPerSecond;
        // Moving the start forward keeps this span from being added again by the next read or
        // stop.
        _startTime = now;
    }
    return static_cast<float>(_elapsedTime * 1000.0);
}

} // namespace r3dBgfx
