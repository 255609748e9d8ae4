/*
 * Keeps per-frame counts and timers behind numeric ids. Callers add to the counts and the frame
 * time through incStat and run the timers obtained from getTimer; getStat reads the results and
 * clears them when asked. Memory figures are not stored here but fetched from the resource classes
 * at each read, so reset has no effect on them.
 */
#include "r3d-bgfx/modules/StatManager.h"

#include "r3d-bgfx/geometry/GeometryResource.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/textures/TextureResource.h"

#include <cmath>
#include <limits>

namespace r3dBgfx
{

namespace
{

unsigned roundCount(float value)
{
    // lrint follows the current rounding mode, by default ties to even: 2.5 gives 2 and 3.5 gives
    // 4.
    return static_cast<unsigned>(std::lrint(value));
}

float toMegabytes(uint64_t bytes)
{
    // The first division is an integer one and drops a partial kilobyte; the second is floating,
    // so 1573000 bytes become 1536 KB and then 1.5.
    return static_cast<float>((bytes / 1024) / 1024.0);
}

float readCount(unsigned& count, bool reset)
{
    const float value = static_cast<float>(count);
    if (reset)
        count = 0;
    return value;
}

float readTimer(Timer& timer, bool reset)
{
    // Read before the reset; a running timer keeps running and counts from zero again.
    const float value = timer.getElapsedTimeMS();
    if (reset)
        timer.reset();
    return value;
}

} // namespace

float StatManager::getStat(int param, bool reset)
{
    switch (param)
    {
    case EngineStats::TriangleCount:
        return readCount(_statTriCount, reset);
    case EngineStats::BatchCount:
        return readCount(_statBatchCount, reset);
    case EngineStats::LightPassCount:
        return readCount(_statLightPassCount, reset);
    case EngineStats::FrameTime:
    {
        // This is the sum given to incStat, not the reading of _frameTimer, which callers reach
        // through getTimer.
        const float value = _frameTime;
        if (reset)
            _frameTime = 0.0f;
        return value;
    }
    case EngineStats::AnimationTime:
        return readTimer(_animTimer, reset);
    case EngineStats::GeoUpdateTime:
        return readTimer(_geoUpdateTimer, reset);
    case EngineStats::CullingTime:
        return readTimer(_cullTimer, reset);
    case EngineStats::TextureVMem:
        return toMegabytes(TextureResource::getMemoryUsage());
    case EngineStats::GeometryVMem:
        return toMegabytes(GeometryResource::getMemoryUsage());
    default:
        break;
    }
    Modules::setError("Invalid param for r3dGetStat");
    return std::numeric_limits<float>::quiet_NaN();
}

void StatManager::incStat(int param, float value)
{
    switch (param)
    {
    case EngineStats::TriangleCount:
        _statTriCount += roundCount(value);
        break;
    case EngineStats::BatchCount:
        _statBatchCount += roundCount(value);
        break;
    case EngineStats::LightPassCount:
        _statLightPassCount += roundCount(value);
        break;
    case EngineStats::FrameTime:
        _frameTime += value;
        break;
    default:
        // Other ids, the timer and memory ones included, are ignored without an error.
        break;
    }
}

Timer* StatManager::getTimer(int param)
{
    switch (param)
    {
    case EngineStats::FrameTime:
        return &_frameTimer;
    case EngineStats::AnimationTime:
        return &_animTimer;
    case EngineStats::GeoUpdateTime:
        return &_geoUpdateTimer;
    case EngineStats::CullingTime:
        return &_cullTimer;
    default:
        return nullptr;
    }
}

} // namespace r3dBgfx
