/*
 * Reads and writes engine options through one float-valued interface. Switches travel as 1 or 0
 * and integers are rounded on the way in. Most options are just stored, but the log settings are
 * passed on to the log, and a new shadow map size makes the renderer rebuild its shadow buffer. An
 * unknown option sets the engine error in both directions.
 */
#include "r3d-bgfx/modules/EngineConfig.h"

#include "Platform/bgfx/bgfx.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/renderer/Renderer.h"

#include <cmath>
#include <limits>

namespace r3dBgfx
{

namespace
{

/// Nearest integer, ties to even (the default rounding mode).
int roundToInt(float value)
{
    // 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::lrint(value));
}

bool isPowerOfTwo(int n)
{
    // Clearing the lowest set bit leaves 0 only for a power of two: 1024 & 1023 is 0, while 1000 &
    // 999 is 992.
    return n > 0 && (n & (n - 1)) == 0;
}

/// Whether the device can render depth into D16 or D24 and sample it the configured way: with a
/// comparing sampler, or point-sampled with the comparison left to the shader.
bool canMakeShadowMaps(bool pointSampled)
{
    const bgfx::Caps* caps = bgfx::getCaps();
    if (!caps)
        return false;
    if (!pointSampled && (caps->supported & BGFX_CAPS_TEXTURE_COMPARE_LEQUAL) == 0)
        return false;
    return (caps->formats[bgfx::TextureFormat::D16] & BGFX_CAPS_FORMAT_TEXTURE_FRAMEBUFFER) != 0 ||
           (caps->formats[bgfx::TextureFormat::D24] & BGFX_CAPS_FORMAT_TEXTURE_FRAMEBUFFER) != 0;
}

} // namespace

float EngineConfig::getOption(EngineOptions::Enum param)
{
    switch (param)
    {
    case EngineOptions::LogLevelLimit:
        return static_cast<float>(LogLevelLimit);
    case EngineOptions::MessageQueueLength:
        // The log holds this value itself; no copy is kept among the options.
        return static_cast<float>(Modules::log().getMaxNumMessages());
    case EngineOptions::Reserved4:
        return static_cast<float>(Reserved4);
    case EngineOptions::LoadTextures:
        return LoadTextures ? 1.0f : 0.0f;
    case EngineOptions::SnapAnimation:
        return SnapAnimation ? 1.0f : 0.0f;
    case EngineOptions::ShadowMapSize:
        return static_cast<float>(ShadowMapSize);
    case EngineOptions::MaxSamples:
        return static_cast<float>(MaxSamples);
    case EngineOptions::Reserved12:
        return Reserved12 ? 1.0f : 0.0f;
    case EngineOptions::TimeStatistics:
        return TimeStatistics ? 1.0f : 0.0f;
    case EngineOptions::MipSkip:
        return static_cast<float>(MipSkip);
    case EngineOptions::PointSampledShadows:
        return PointSampledShadows ? 1.0f : 0.0f;
    case EngineOptions::ReflectionLodRule:
        return ReflectionLodRule ? 1.0f : 0.0f;
    case EngineOptions::ShaderCompilationMessages:
        return ShaderCompilationMessages ? 1.0f : 0.0f;
    }
    Modules::setError("Invalid param for r3dGetOption");
    // Not a number, because any ordinary value could be a real setting; it compares unequal even
    // to itself, so test it with isnan.
    return std::numeric_limits<float>::quiet_NaN();
}

bool EngineConfig::setOption(EngineOptions::Enum param, float value)
{
    // Any nonzero value, negative or fractional, turns a switch on.
    const bool on = value != 0.0f;
    switch (param)
    {
    case EngineOptions::LogLevelLimit:
        LogLevelLimit = roundToInt(value);
        Modules::log().setLevelLimit(LogLevelLimit);
        return true;
    case EngineOptions::MessageQueueLength:
        Modules::log().setMaxNumMessages(roundToInt(value));
        return true;
    case EngineOptions::Reserved4:
        Reserved4 = roundToInt(value);
        return true;
    case EngineOptions::LoadTextures:
        LoadTextures = on;
        return true;
    case EngineOptions::SnapAnimation:
        SnapAnimation = on;
        return true;
    case EngineOptions::ShadowMapSize:
        // The one known option that can be refused, so its result is passed on.
        return setShadowMapSize(roundToInt(value));
    case EngineOptions::MaxSamples:
        MaxSamples = roundToInt(value);
        return true;
    case EngineOptions::Reserved12:
        Reserved12 = on;
        return true;
    case EngineOptions::TimeStatistics:
        TimeStatistics = on;
        return true;
    case EngineOptions::MipSkip:
        MipSkip = roundToInt(value);
        return true;
    case EngineOptions::PointSampledShadows:
        PointSampledShadows = on;
        return true;
    case EngineOptions::ReflectionLodRule:
        ReflectionLodRule = on;
        return true;
    case EngineOptions::ShaderCompilationMessages:
        ShaderCompilationMessages = on;
        return true;
    }
    Modules::setError("Invalid param for r3dSetOption");
    return false;
}

bool EngineConfig::setShadowMapSize(int size)
{
    // An unchanged size counts as success and leaves the renderer alone.
    if (size == ShadowMapSize)
        return true;
    // The smallest size accepted is 128; a refused size changes nothing.
    if (!isPowerOfTwo(size) || size <= 127)
        return false;
    if (!canMakeShadowMaps(PointSampledShadows))
    {
        // Kept for a device that can make them; drawing goes on without shadows.
        ShadowMapSize = size;
        return false;
    }

    Renderer& renderer = Modules::renderer();
    // The old buffer goes before the new one is made, so the two never exist side by side here.
    renderer.releaseShadowFB();
    if (renderer.createShadowFB(size, size))
    {
        ShadowMapSize = size;
        return true;
    }
    // ShadowMapSize is assigned only after success, so it still holds the previous size and the
    // former buffer can be made again. The caller gets false because the requested size was not
    // reached.
    renderer.createShadowFB(ShadowMapSize, ShadowMapSize);
    return false;
}

} // namespace r3dBgfx
