#include "r3d-bgfx/renderer/Renderer.h"

#include "r3d-bgfx/modules/Modules.h"

#include <cstdint>

namespace r3dBgfx
{

namespace
{
constexpr uintptr_t kScratchAlignment = 16;
/// Render target with less-or-equal depth comparison.
constexpr uint32_t kShadowMapFlags = BGFX_TEXTURE_RT | BGFX_TEXTURE_COMPARE_LEQUAL;
} // namespace

Renderer::Renderer() = default;

Renderer::~Renderer()
{
    releaseShadowFB();
}

bool Renderer::init()
{
    // Without a running graphics device nothing the renderer needs can be made.
    if (!bgfx::getCaps())
        return false;

    Modules::stats().getTimer(EngineStats::FrameTime)->setEnabled(true);

    const uint32_t size = static_cast<uint32_t>(Modules::config().ShadowMapSize);
    if (!createShadowFB(size, size))
        Modules::log().write(LogLevel::Error, "Failed to create shadow map");
    return true;
}

void Renderer::reset(bool release)
{
    if (release)
        releaseShadowFB();
    else
        init();
}

void Renderer::finalizeFrame()
{
    StatManager& stats = Modules::stats();
    Timer* frameTimer = stats.getTimer(EngineStats::FrameTime);
    stats.getStat(EngineStats::FrameTime, true);
    stats.incStat(EngineStats::FrameTime, frameTimer->getElapsedTimeMS());
    frameTimer->reset();
}

unsigned char* Renderer::useScratchBuf(uint32_t size)
{
    if (size > _scratchBufSize)
    {
        _scratchBuf.reset(new unsigned char[size + kScratchAlignment - 1]);
        _scratchBufSize = size;
    }
    const uintptr_t address = reinterpret_cast<uintptr_t>(_scratchBuf.get());
    const uintptr_t aligned = (address + kScratchAlignment - 1) & ~(kScratchAlignment - 1);
    return _scratchBuf.get() + (aligned - address);
}

bool Renderer::createShadowFB(uint32_t width, uint32_t height)
{
    releaseShadowFB();
    _shadowMapWidth = width;
    _shadowMapHeight = height;

    const bgfx::Caps* caps = bgfx::getCaps();
    if (!caps || (caps->supported & BGFX_CAPS_TEXTURE_COMPARE_LEQUAL) == 0)
        return false;
    const bgfx::TextureFormat::Enum format = getPreferredDepthFormat();
    if (format == bgfx::TextureFormat::Count)
        return false;

    const bgfx::TextureHandle texture = bgfx::createTexture2D(
        static_cast<uint16_t>(width), static_cast<uint16_t>(height), 1, format, kShadowMapFlags);
    if (!bgfx::isValid(texture))
        return false;
    _shadowFrameBuffer = bgfx::createFrameBuffer(1, &texture, true);
    if (!bgfx::isValid(_shadowFrameBuffer))
    {
        bgfx::destroyTexture(texture);
        return false;
    }
    return true;
}

void Renderer::releaseShadowFB()
{
    if (bgfx::isValid(_shadowFrameBuffer))
    {
        bgfx::destroyFrameBuffer(_shadowFrameBuffer);
        _shadowFrameBuffer = {bgfx::kInvalidHandle};
    }
}

bgfx::TextureFormat::Enum Renderer::getPreferredDepthFormat()
{
    const bgfx::Caps* caps = bgfx::getCaps();
    if (!caps)
        return bgfx::TextureFormat::Count;
    // The map is rendered into and then sampled, so it must be both a texture and an attachment.
    constexpr uint8_t kNeeded = BGFX_CAPS_FORMAT_TEXTURE_2D | BGFX_CAPS_FORMAT_TEXTURE_FRAMEBUFFER;
    for (bgfx::TextureFormat::Enum format : {bgfx::TextureFormat::D16, bgfx::TextureFormat::D24,
                                             bgfx::TextureFormat::D32, bgfx::TextureFormat::D32F})
    {
        if ((caps->formats[format] & kNeeded) == kNeeded)
            return format;
    }
    return bgfx::TextureFormat::Count;
}

} // namespace r3dBgfx
