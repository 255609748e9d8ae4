#pragma once

namespace r3dBgfx
{

/// Option ids of r3dGetOption and r3dSetOption. The gaps are no options.
struct EngineOptions
{
    enum Enum : int
    {
        LogLevelLimit = 1,
        MessageQueueLength = 2,
        Reserved4 = 4,
        LoadTextures = 6,
        SnapAnimation = 7,
        ShadowMapSize = 8,
        MaxSamples = 9,
        Reserved12 = 12,
        TimeStatistics = 13,
        MipSkip = 14,
        PointSampledShadows = 15,
        ReflectionLodRule = 16,
        ShaderCompilationMessages = 17
    };
};

/// The renderer's option record; other parts read the members directly.
class EngineConfig
{
public:
    /// Integers as float, booleans as 1 or 0; an unknown id reports an error and gives a quiet NaN.
    float getOption(EngineOptions::Enum param);
    /// Integers are rounded to nearest (ties to even), booleans are value != 0. False for an
    /// unknown id and for a shadow map size that cannot be used.
    bool setOption(EngineOptions::Enum param, float value);

    int LogLevelLimit = 4;                  ///< highest message level the log accepts
    int Reserved4 = 1;                      ///< kept for the caller; nothing reads it
    bool LoadTextures = true;               ///< false: textures named by materials are never loaded
    bool SnapAnimation = true;              ///< take whole animation frames on the fast path
    int ShadowMapSize = 1024;               ///< edge of the square shadow map, texels
    int MaxSamples = 0;                     ///< upper bound for render-target multisampling
    bool Reserved12 = false;                ///< kept for the caller; nothing reads it
    bool TimeStatistics = true;             ///< run the animation, upload and culling timers
    int MipSkip = 0;                        ///< leading mip levels dropped when textures are made
    bool PointSampledShadows = false;       ///< shadow map bound with point filtering, no comparison
    bool ReflectionLodRule = false;         ///< reflection parameters take the sampler's minimum LOD
    bool ShaderCompilationMessages = false; ///< record a message for each compiled combination

private:
    bool setShadowMapSize(int size);
};

} // namespace r3dBgfx
