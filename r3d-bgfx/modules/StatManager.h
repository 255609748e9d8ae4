#pragma once

#include "r3d-bgfx/modules/Timer.h"

namespace r3dBgfx
{

/// Statistic ids of r3dGetStat.
struct EngineStats
{
    enum Enum : int
    {
        TriangleCount = 100,
        BatchCount = 101,
        LightPassCount = 102,
        FrameTime = 103,     ///< milliseconds of the last whole frame
        AnimationTime = 104, ///< milliseconds, accumulated until read with reset
        GeoUpdateTime = 105, ///< milliseconds, accumulated until read with reset
        TextureVMem = 109,   ///< megabytes
        GeometryVMem = 110,  ///< megabytes
        CullingTime = 111    ///< milliseconds, accumulated until read with reset
    };
};

class StatManager
{
public:
    /// An unknown id reports an error and gives a quiet NaN.
    float getStat(int param, bool reset);
    /// Counts take the value rounded to nearest; the frame time takes it as it is.
    void incStat(int param, float value);
    /// The frame, animation, upload or culling timer; null for any other id.
    Timer* getTimer(int param);

private:
    unsigned _statTriCount = 0;
    unsigned _statBatchCount = 0;
    unsigned _statLightPassCount = 0;
    Timer _frameTimer;
    Timer _animTimer;
    Timer _geoUpdateTimer;
    Timer _cullTimer;
    float _frameTime = 0.0f; ///< milliseconds
};

} // namespace r3dBgfx
