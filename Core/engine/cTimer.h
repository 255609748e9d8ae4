#pragma once

#include "Core/object/cSingleton.h"

namespace Tovk
{

/// The engine clock: the frame's delta times, written by the director, and the performance counter.
class cTimer : public cSingleton<cTimer>
{
public:
    static int getUnixTime();
    static long long getUnixDate();
    /// Monotonic nanoseconds.
    static long long getPC();
    /// Seconds from one counter value to another.
    static double getPCDifference(long long start, long long end);
    static long long convertToPC(double seconds);

    float getDeltaTime() const { return mDeltaTime; }
    float getRawDeltaTime() const { return mRawDeltaTime; }
    void setDeltaTime(float deltaTime) { mDeltaTime = deltaTime; }
    void setRawDeltaTime(float rawDeltaTime) { mRawDeltaTime = rawDeltaTime; }

private:
    float mDeltaTime = 0.0f;    ///< Seconds, after the director's clamp and smoothing.
    float mRawDeltaTime = 0.0f; ///< Seconds, as measured.
};

} // namespace Tovk
