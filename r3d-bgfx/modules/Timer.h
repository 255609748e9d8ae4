#pragma once

#include <cstdint>

namespace r3dBgfx
{

/// Stop-watch on the monotonic clock that accumulates the time it runs.
class Timer
{
public:
    /// Starting records the start tick; stopping adds the time since then.
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    /// Zeroes the elapsed time and, when running, restarts from now.
    void reset();
    /// Elapsed milliseconds, including the current run when running.
    float getElapsedTimeMS();

private:
    static constexpr double kTicksPerSecond = 1000000000.0; ///< the clock counts nanoseconds

    int64_t _startTime = 0;
    double _elapsedTime = 0.0; ///< seconds
    bool _enabled = false;
};

} // namespace r3dBgfx
